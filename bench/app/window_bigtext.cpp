// window_bigtext: a big text translated through the main window, one round for
// every line read from standard input, against the server at
// PARLINO_SERVICE_URL (which answers with <folder>/answer.json, written by
// bench/bigtext.py). Prints "ready" once the source pane holds <folder>/text.txt
// and a first translation came back as <folder>/shown.txt. Then, for each line
// "press", Translate pressed with the text in the source pane; for each line
// "text", the text handed to the window from outside (as the shortcut and
// D-Bus do), every other time with one more line, so that it is placed anew.
// Each round prints the time to the result shown, the window thread's
// processor time in it and the whole process's, in milliseconds:
//   <wall> <window thread cpu> <process cpu>
// bench/bigtext.sh drives it, taking turns with curl.
//   window_bigtext <folder>

#include "app/frm_Main.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

namespace {

QString ReadUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Waits until the result is in and painted, and the finished worker gone, as
// the window's event loop would have it before the next text comes.
void WaitShown(TfrmMain& window)
{
    while (!window.Controls().btnTrans->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The offscreen platform says at every text from outside that it cannot
// raise the window.
void QuietAboutRaise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("does not support raise()")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietAboutRaise);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_bigtext <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString text = ReadUtf8(folder + QStringLiteral("/text.txt"));
    const QString shown = ReadUtf8(folder + QStringLiteral("/shown.txt"));
    if (text.isEmpty() || shown.isEmpty()) {
        std::fprintf(stderr, "window_bigtext: no text in %s\n", argv[1]);
        return 1;
    }
    QTemporaryDir dir;
    Settings.IniPath = dir.filePath(QStringLiteral("Parlino.ini"));
    TfrmMain window;
    window.show();
    ShowTextInPane(*window.Controls().E1, text);
    window.SelectByCode(window.Controls().cmbFromLang, QStringLiteral("en"));
    window.SelectByCode(window.Controls().cmbToLang, QStringLiteral("de"));
    window.Controls().btnTrans->click();
    WaitShown(window);
    if (PaneText(*window.Controls().E2) != shown) {
        std::fprintf(stderr, "window_bigtext: the translation did not come back: %s\n",
                     PaneText(*window.Controls().E2).left(200).toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    const QString longer = text + QStringLiteral("\r\nThe end.");
    bool useLonger = true;
    std::string line;
    while (std::getline(std::cin, line)) {
        const bool fromOutside = line == "text";
        QElapsedTimer timer;
        const double cpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double processCpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        timer.start();
        if (fromOutside) {
            window.TranslateText(useLonger ? longer : text);
            useLonger = !useLonger;
        } else {
            window.Controls().btnTrans->click();
        }
        if (window.Controls().btnTrans->isEnabled()) {
            std::fprintf(stderr, "window_bigtext: no translation started\n");
            return 1;
        }
        WaitShown(window);
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%.3f %.3f %.3f\n", wall, CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu,
                    CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpu);
        std::fflush(stdout);
    }
    return 0;
}
