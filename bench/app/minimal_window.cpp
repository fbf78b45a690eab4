#include <QApplication>
#include <QTimer>
#include <QWidget>

// Shows an empty 739 by 555 window and ends once it has been painted for the
// first time, the point at which parlino ends under its "quit-on-show" hook;
// with --stay it stays open, as parlino does.
class TMinimalWindow final : public QWidget
{
public:
    bool FStay = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (!FDone && !FStay) {
            FDone = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool FDone = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TMinimalWindow window;
    window.FStay = QCoreApplication::arguments().contains(QStringLiteral("--stay"));
    window.resize(739, 555);
    window.show();
    return app.exec();
}
