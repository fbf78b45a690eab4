#include "app/startup.h"

#include "app/application.h"
#include "app/frm_Main.h"
#include "app/messagebox.h"
#include "app/product.h"
#include "app/selectiontranslator.h"
#include "app/testhooks.h"
#include "app/translationrun.h"
#include "panes/paneedit.h"
#include "platform/companions.h"
#include "platform/dbusservice.h"
#include "platform/instancelock.h"
#include "platform/programfolder.h"
#include "platform/termination.h"
#include "settings/settings.h"
#include "translate/tlscheck.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// How long a second start waits for the running copy to answer its request
// to show the window; the user has already seen the box by then.
constexpr int RunningCopyAnswerMs = 2000;

// Reports each time the window comes back from being minimized.
class TReportRestore final : public QObject
{
public:
    explicit TReportRestore(TfrmMain* window) : QObject(window), FWindow(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWindow && event->type() == QEvent::WindowStateChange &&
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
            !(FWindow->windowState() & Qt::WindowMinimized))
            TestHooks::Report(QStringLiteral("restored"));
        return false;
    }

private:
    TfrmMain* FWindow;
};

// Ends the program once the window has been painted for the first time.
class TQuitAfterPaint final : public QObject
{
public:
    explicit TQuitAfterPaint(TfrmMain* window) : QObject(window), FWindow(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWindow && event->type() == QEvent::Paint && !FDone) {
            FDone = true;
            QTimer::singleShot(0, FWindow, [w = FWindow] {
                w->SessionEnding();
                w->close();
            });
        }
        return false;
    }

private:
    TfrmMain* FWindow;
    bool FDone = false;
};

// Writes when a translation has been painted in the result pane, for the
// shortcut benchmark: the paint after a completion, and the flush that ends
// it, come before the next event.
class TShownStamp final : public QObject
{
public:
    explicit TShownStamp(TfrmMain& window) : QObject(&window), FWindow(&window)
    {
        FPane = window.Controls().E2->viewport();
        window.installEventFilter(this);
        FPane->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWindow && event->type() == WM_TRANSLATE_DONE) {
            // A failure's text is no translation.
            FArmed = static_cast<const TJobEvent*>(event)->Outcome.Translation() != nullptr;
        } else if (watched == FPane && event->type() == QEvent::Paint && FArmed) {
            FArmed = false;
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "translation shown at %lld\n",
                             static_cast<long long>(std::chrono::nanoseconds(now).count()));
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    QObject* FWindow;
    QObject* FPane;
    bool FArmed = false;
};

// When the selection translator starts and re-reads the shortcut, from the
// window's events.
class TTranslatorTiming final : public QObject
{
public:
    TTranslatorTiming(TfrmMain& window, TSelectionTranslator& translator)
        : QObject(&translator), FTranslator(translator)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !FTranslator.Started()) {
            QTimer::singleShot(0, &FTranslator, &TSelectionTranslator::Start);
        } else if (event->type() == QEvent::WindowUnblocked && FTranslator.Started()) {
            // The Options dialog has closed; the window reloads the settings
            // before the event loop runs again.
            QTimer::singleShot(0, &FTranslator, &TSelectionTranslator::ApplyShortcut);
        }
        return false;
    }

private:
    TSelectionTranslator& FTranslator;
};

} // namespace

TSelectionTranslator* CreateSelectionTranslator(TfrmMain& window)
{
    auto* translator = new TSelectionTranslator(window, &window);
    new TTranslatorTiming(window, *translator);
    // A window that starts in the tray paints nothing.
    if (!window.isVisible() && !window.ShowMainForm())
        QTimer::singleShot(0, translator, &TSelectionTranslator::Start);
    QObject::connect(&window, &TfrmMain::Shown, translator, &TSelectionTranslator::ApplyShortcut);
    return translator;
}

bool CoreFilesPresent(const QString& exeDir, bool tlsAvailable)
{
    return !FindCompanionFile(exeDir, BusyAnimationFile).isEmpty() && tlsAvailable &&
           !FindCompanionFile(exeDir, SoundFile).isEmpty();
}

int RunParlino(int argc, char** argv)
{
    // The child that answers the TLS check for a start that found no valid
    // cached answer; it needs no window system.
    if (qEnvironmentVariableIsSet(TlsProbeVariable))
        return RunTlsProbe();

    // Outlive the application object, which holds the signal handling.
    QPointer<TfrmMain> mainWindow;
    bool mainLoopRunning = false;
    TApplication app(argc, argv);

    // A termination signal ends the program whatever it shows. The main window
    // closes as the tray menu's Close does; but inside a dialog, a message box
    // or a menu (each runs a loop of its own), or before the main loop, the
    // code that opened it would go on with an answer the user never gave (a
    // question's default) once its loop is left, and might write: the process
    // ends at once instead.
    HandleTerminationSignals(&app, [&mainWindow, &mainLoopRunning] {
        if (!mainWindow || !mainLoopRunning || QThread::currentThread()->loopLevel() > 1)
            EndProcessNow();
        mainWindow->SessionEnding();
        mainWindow->close();
    });

    // A lock that cannot be taken at all (no runtime directory) does not keep
    // the user from working; only a copy that holds it does.
    TInstanceLock instanceLock;
    if (instanceLock.Acquire(QStringLiteral("OneCopyMutex_Parlino")) ==
        TInstanceLock::TResult::HeldElsewhere) {
        ShowMessageBox(QStringLiteral("The program has been running."), mkInformation);
        // Starting it again asked for the window: the running copy brings it
        // forward. Without a session bus, or from a copy that does not
        // answer, the box is all.
        const bool shown = AskRunningCopyToShow(RunningCopyAnswerMs);
        TestHooks::Report(shown ? QStringLiteral("running copy shown")
                                : QStringLiteral("running copy not reached"));
        return 0;
    }

    if (!CoreFilesPresent(ProgramFolder(), HttpTlsAvailableCached())) {
        ShowMessageBox(QStringLiteral("Unable to load the core files. Please re-install Parlino."),
                       mkInformation);
        return 0;
    }

    // Decided before the window exists: its construction already reads the
    // file when the window is to start hidden.
    Settings.IniPath = DefaultIniPath();
    TfrmMain frmMain;
    mainWindow = &frmMain;
    QObject::connect(&frmMain, &TfrmMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    TSelectionTranslator* translator = CreateSelectionTranslator(frmMain);

    if (qEnvironmentVariableIsSet("PARLINO_TEST_HOOKS")) {
        if (TestHooks::Enabled(QStringLiteral("time-shown"))) {
            new TShownStamp(frmMain);
            QObject::connect(translator, &TSelectionTranslator::ShortcutStateChanged, &app,
                             [](TSelectionTranslator::TShortcutState state) {
                                 if (state == TSelectionTranslator::TShortcutState::Active) {
                                     std::fprintf(stderr, "shortcut ready\n");
                                     std::fflush(stderr);
                                 }
                             });
        }
        QObject::connect(&frmMain, &TfrmMain::Shown, &app, [&frmMain] {
            TestHooks::Report(QStringLiteral("shown"));
            if (TestHooks::Enabled(QStringLiteral("throw"))) {
                QTimer::singleShot(0, &frmMain, [] { throw std::runtime_error("Provoked error"); });
            }
            if (TestHooks::Enabled(QStringLiteral("quit-on-show")))
                frmMain.installEventFilter(new TQuitAfterPaint(&frmMain));
        });
        frmMain.installEventFilter(new TReportRestore(&frmMain));
        if (TestHooks::Enabled(QStringLiteral("minimize-on-show"))) {
            QObject::connect(
                &frmMain, &TfrmMain::Shown, &frmMain,
                [&frmMain] {
                    QTimer::singleShot(0, &frmMain, [&frmMain] {
                        frmMain.showMinimized();
                        TestHooks::Report(QStringLiteral("minimized"));
                    });
                },
                Qt::SingleShotConnection);
        }
    }

    // With "Minimize after startup" and a tray the window waits there, hidden.
    if (frmMain.ShowMainForm())
        frmMain.show();
    else
        TestHooks::Report(QStringLiteral("in tray"));
    // The first event the main loop itself delivers.
    QTimer::singleShot(0, &app, [&mainLoopRunning] { mainLoopRunning = true; });
    app.exec();
    mainLoopRunning = false;
    TestHooks::Report(QStringLiteral("ended"));
    return 0;
}
