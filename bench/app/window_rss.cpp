// window_rss: the memory of the window over its life. Shows the main window,
// then translates through it against the server at PARLINO_SERVICE_URL,
// printing the resident set size in KiB 2 s after the window shows, after the
// first translation and after the hundredth:
//   <shown> <after 1> <after 100>

#include "app/frm_Main.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

long RssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms - int(timer.elapsed()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Settings.IniPath = dir.filePath(QStringLiteral("Parlino.ini"));
    TfrmMain window;
    window.show();
    Wait(2000);
    const long shown = RssKib();

    ShowTextInPane(*window.Controls().E1, QStringLiteral("Hello world"));
    window.SelectByCode(window.Controls().cmbFromLang, QStringLiteral("en"));
    window.SelectByCode(window.Controls().cmbToLang, QStringLiteral("de"));
    long afterFirst = -1;
    for (int i = 1; i <= 100; ++i) {
        window.Controls().btnTrans->click();
        while (!window.Controls().btnTrans->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (window.Controls().E2->toPlainText() != QStringLiteral("Hallo Welt")) {
            std::fprintf(stderr, "window_rss: translation %d failed: %s\n", i,
                         window.Controls().E2->toPlainText().toUtf8().constData());
            return 1;
        }
        if (i == 1)
            afterFirst = RssKib();
    }
    Wait(200);
    std::printf("%ld %ld %ld\n", shown, afterFirst, RssKib());
    return 0;
}
