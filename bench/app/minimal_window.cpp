#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

// Shows an empty 739 by 555 window and ends once it has been painted for the
// first time, the point at which parlino ends under its "quit-on-show" hook;
// with --stay it stays open, as parlino does. With --text the window holds
// one label: the least any window that draws text pays, for Qt's font
// database (all installed fonts) and the first font's loading come with it.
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
    const QStringList arguments = QCoreApplication::arguments();
    TMinimalWindow window;
    window.FStay = arguments.contains(QStringLiteral("--stay"));
    if (arguments.contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("Translate from :"), &window);
        label->move(15, 12);
    }
    window.resize(739, 555);
    window.show();
    return app.exec();
}
