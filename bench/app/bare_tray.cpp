#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

// A tray icon and nothing else: what any Qt program waiting in the tray costs
// while nothing happens (bench/idle.sh's baseline).
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkYellow);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.show();
    return app.exec();
}
