// window_rss: the memory of the window over its life. Shows the main window,
// then translates through it against the server at PARLINO_SERVICE_URL,
// printing the resident set size in KiB 2 s after the window shows, after the
// first translation and after the hundredth:
//   window_rss            -> <shown> <after 1> <after 100>
// With a folder written by bench/bigtext.py (the server answering with its
// answer.json), it translates that big text 80 times instead, placing it in
// the source pane before each round as a paste would, every other time with
// one more line, so that both panes change:
//   window_rss <folder>   -> <shown> <after 60> <after 80> <most after 61 to 80>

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
#include <algorithm>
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

QString ReadUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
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

    const bool big = argc > 1;
    const QString folder = big ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString text = big ? ReadUtf8(folder + QStringLiteral("/text.txt")) : QStringLiteral("Hello world");
    const QString expected =
        big ? ReadUtf8(folder + QStringLiteral("/shown.txt")) : QStringLiteral("Hallo Welt");
    const int rounds = big ? 80 : 100;
    const int first = big ? 60 : 1;
    ShowTextInPane(*window.Controls().E1, text);
    window.SelectByCode(window.Controls().cmbFromLang, QStringLiteral("en"));
    window.SelectByCode(window.Controls().cmbToLang, QStringLiteral("de"));
    long afterFirst = -1;
    long most = -1;
    for (int i = 1; i <= rounds; ++i) {
        if (big)
            ShowTextInPane(*window.Controls().E1, i % 2 ? text : text + QStringLiteral("\r\nThe end."));
        window.Controls().btnTrans->click();
        while (!window.Controls().btnTrans->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The finished worker goes, as in the window's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reading a big pane back costs; the first and the last round show
        // that every translation came.
        if ((!big || i == 1 || i == rounds) && PaneText(*window.Controls().E2) != expected) {
            std::fprintf(stderr, "window_rss: translation %d failed: %s\n", i,
                         PaneText(*window.Controls().E2).left(200).toUtf8().constData());
            return 1;
        }
        if (i == first)
            afterFirst = RssKib();
        if (big && i > first)
            most = std::max(most, RssKib());
    }
    Wait(200);
    if (big)
        std::printf("%ld %ld %ld %ld\n", shown, afterFirst, RssKib(), most);
    else
        std::printf("%ld %ld %ld\n", shown, afterFirst, RssKib());
    return 0;
}
