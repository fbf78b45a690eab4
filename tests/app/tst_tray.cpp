#include "app/application.h"
#include "app/artwork.h"
#include "app/frm_Main.h"
#include "app/selectiontranslator.h"
#include "app/startup.h"
#include "app/trayicon.h"
#include "boxanswer.h"
#include "desktophost.h"
#include "events.h"
#include "fakehttpclient.h"
#include "inikeys.h"
#include "panes/paneedit.h"
#include "platform/traypresence.h"
#include "platform/traywatch.h"
#include "settings/settings.h"

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QMenu>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/types.h>

namespace {

// The window's state after a show, close or minimise comes back from the
// window manager through the X server, and the program may react to it:
// long enough for that round trip, so that a state compared afterwards is
// one that stayed.
constexpr int WindowManagerRoundTripMs = 50;

bool TrayPresent()
{
    return QSystemTrayIcon::isSystemTrayAvailable() && X11TrayOwned().value_or(true);
}

// An X server with a system tray on it, started for this test program only.
// Its processes die with the program.
class TTrayHost
{
public:
    ~TTrayHost() { StopTray(); }

    bool StartServer()
    {
        if (!FDesktop.StartXServer())
            return Fail(FDesktop.Reason());
        FDisplay = FDesktop.Display();
        return true;
    }

    QByteArray Display() const { return FDisplay; }

    void StartTray()
    {
        if (FTray <= 0 && !FDisplay.isEmpty())
            FTray = TDesktopHost::Spawn({"trayer", "--edge", "top", "--align", "right", "--height", "24"});
    }

    void StopTray() { Stop(FTray); }

    // After the application exists: whether the tray took its selection.
    bool WaitForTray(bool present)
    {
        return QTest::qWaitFor([present] { return TrayPresent() == present; }, 5000);
    }

    bool Running() const { return FTray > 0; }
    const char* Reason() const { return FReason.constData(); }
    void SetReason(const char* reason) { FReason = reason; }

private:
    bool Fail(const char* reason)
    {
        FReason = reason;
        return false;
    }

    static void Stop(pid_t& pid) { TDesktopHost::Stop(pid); }

    TDesktopHost FDesktop;
    pid_t FTray = -1;
    QByteArray FDisplay;
    QByteArray FReason = "no tray host was started";
};

TTrayHost* Host = nullptr;

// QSKIP ends only the function it is in.
#define NEED_TRAY()                                                                                          \
    do {                                                                                                     \
        if (!TrayPresent())                                                                                  \
            QSKIP(Host->Reason());                                                                           \
    } while (false)

// The tray icon's message as a balloon shows it (the XEmbed tray's way; with
// a notification service on the bus Qt sends it there instead): its texts,
// or nothing while none shows.
QStringList ShownNotice()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("QBalloonTip") || !widget->isVisible())
            continue;
        QStringList texts;
        for (const QLabel* label : widget->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    }
    return {};
}

void HideNotice()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QBalloonTip"))
            widget->hide();
    }
}

enum class TState
{
    Shown,
    Hidden,
    Ended,
};

} // namespace

Q_DECLARE_METATYPE(TState)

class TestTray : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void globeDrawnAtEachSize_data();
    void globeDrawnAtEachSize();
    void iconHintAndMenu();

    void withoutTray_data();
    void withoutTray();

    void stateTable_data();
    void stateTable();
    void restoreKeepsSizeAndReloadsSettings();
    void clickRaisesWindowBehindOthers();
    void startsInTray();
    void startInTrayReportsProxyError();
    void selectionTranslatorStartsInTheTray();
    void trayLostWhileHidden();
    void trayLostWhileStartedInTheTray();
    void caretStopsInTheTray_data();
    void caretStopsInTheTray();
    void watchFollowsTheTrayOwner();
    void watchStartedWithoutTray();
    void firstHideToTrayNotifiesOnce_data();
    void firstHideToTrayNotifiesOnce();

private:
    TfrmMain* MakeWindow();
    bool ShowWindow();
    void Store(const QString& section, const QString& key, const QString& value)
    {
        WriteStringKey(Settings.IniPath, section, key, value);
    }
    TState State() const;

    QTemporaryDir FDir;
    TfrmMain* FWindow = nullptr;
    std::unique_ptr<QSignalSpy> FClosed;
};

void TestTray::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
}

void TestTray::cleanup()
{
    HideNotice();
    FClosed.reset();
    delete FWindow;
    FWindow = nullptr;
    // A test that took the tray away gives it back to the next one.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        Host->StartTray();
        Host->WaitForTray(true);
    }
}

TfrmMain* TestTray::MakeWindow()
{
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    FClosed = std::make_unique<QSignalSpy>(FWindow, &TfrmMain::Closed);
    return FWindow;
}

bool TestTray::ShowWindow()
{
    if (!FWindow)
        MakeWindow();
    FWindow->show();
    FWindow->activateWindow();
    return QTest::qWaitForWindowActive(FWindow);
}

TState TestTray::State() const
{
    if (!FClosed->isEmpty())
        return TState::Ended;
    return FWindow->isVisible() && !FWindow->isMinimized() ? TState::Shown : TState::Hidden;
}

void TestTray::globeDrawnAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 26, 48})
        QTest::addRow("%d px", size) << size;
}

void TestTray::globeDrawnAtEachSize()
{
    QFETCH(int, size);
    const QIcon icon = TTrayIcon::GlobeIcon();
    QVERIFY(!icon.availableSizes().isEmpty());
    // Rendered from the vector art at exactly that size, not scaled from
    // another one.
    const QImage drawn = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage art = ArtPixmap(QStringLiteral("globe"), {size, size}, 1.0)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(drawn, art);
}

void TestTray::iconHintAndMenu()
{
    MakeWindow();
    TTrayIcon* icon = FWindow->Controls().CoolTrayIcon1;
    QVERIFY(icon);
    QCOMPARE(icon->objectName(), QStringLiteral("CoolTrayIcon1"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Parlino"));
    QVERIFY(!icon->icon().isNull());
    QCOMPARE(icon->contextMenu(), FWindow->Controls().pmHelp);
    QStringList items;
    for (const QAction* action : FWindow->Controls().pmHelp->actions()) {
        if (!action->isSeparator() && action->isVisible())
            items << action->text();
    }
    QCOMPARE(items,
             QStringList({QStringLiteral("Open"), QStringLiteral("Options"), QStringLiteral("Visit Home"),
                          QStringLiteral("Contact Us"), QStringLiteral("About"), QStringLiteral("Close")}));
}

void TestTray::withoutTray_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<TState>("state");
    QTest::addColumn<bool>("minimized");
    // A hidden window would be out of reach: the program behaves as a plain
    // window does.
    QTest::newRow("close request ends") << "close" << TState::Ended << false;
    QTest::newRow("minimize stays minimized") << "minimize" << TState::Hidden << true;
    QTest::newRow("minimize after startup shows the window") << "start minimized" << TState::Shown << false;
}

void TestTray::withoutTray()
{
    QFETCH(QString, step);
    QFETCH(TState, state);
    QFETCH(bool, minimized);
    if (TrayPresent()) {
        Host->StopTray();
        QVERIFY(Host->WaitForTray(false));
    }
    if (step == QLatin1String("start minimized")) {
        Store(QStringLiteral("General"), QStringLiteral("Minimize"), QStringLiteral("1"));
        MakeWindow();
        QVERIFY(FWindow->ShowMainForm());
        QVERIFY(ShowWindow());
    } else {
        QVERIFY(ShowWindow());
        if (step == QLatin1String("close"))
            FWindow->close();
        else
            FWindow->showMinimized();
    }
    QTest::qWait(WindowManagerRoundTripMs);
    QCOMPARE(State(), state);
    QCOMPARE(FWindow->isMinimized(), minimized);
    if (minimized)
        QVERIFY(FWindow->isVisible());
}

void TestTray::stateTable_data()
{
    QTest::addColumn<TState>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<TState>("to");
    const auto shown = TState::Shown;
    const auto hidden = TState::Hidden;
    const auto ended = TState::Ended;
    QTest::newRow("shown, minimize") << shown << "minimize" << hidden;
    QTest::newRow("shown, close request") << shown << "close" << hidden;
    QTest::newRow("shown, Close in the menu") << shown << "menu close" << ended;
    QTest::newRow("shown, session ends") << shown << "session end" << ended;
    QTest::newRow("hidden, Open in the menu") << hidden << "menu open" << shown;
    QTest::newRow("hidden, click") << hidden << "click" << shown;
    QTest::newRow("hidden, double-click") << hidden << "double-click" << shown;
    QTest::newRow("hidden, close request") << hidden << "close" << hidden;
    QTest::newRow("hidden, Close in the menu") << hidden << "menu close" << ended;
    QTest::newRow("hidden, session ends") << hidden << "session end" << ended;
}

void TestTray::stateTable()
{
    QFETCH(TState, from);
    QFETCH(QString, action);
    QFETCH(TState, to);
    NEED_TRAY();
    QVERIFY(ShowWindow());
    if (from == TState::Hidden) {
        FWindow->close();
        QCOMPARE(State(), TState::Hidden);
    }

    if (action == QLatin1String("minimize"))
        FWindow->showMinimized();
    else if (action == QLatin1String("close"))
        FWindow->close();
    else if (action == QLatin1String("menu close"))
        FWindow->Controls().miClose->trigger();
    else if (action == QLatin1String("session end")) {
        // Log-off: the session manager's question, then the close.
        FWindow->SessionEnding();
        FWindow->close();
    } else if (action == QLatin1String("menu open"))
        FWindow->Controls().miOpen->trigger();
    else if (action == QLatin1String("click"))
        emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::Trigger);
    else if (action == QLatin1String("double-click"))
        emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::DoubleClick);

    QTRY_COMPARE(State(), to);
    QTest::qWait(WindowManagerRoundTripMs);
    QCOMPARE(State(), to);
    // The icon stays in every state but the end; the window shows only when
    // shown (no task-bar button otherwise).
    if (to != TState::Ended)
        QVERIFY(FWindow->Controls().CoolTrayIcon1->isVisible());
    if (to == TState::Shown) {
        QVERIFY(QTest::qWaitForWindowActive(FWindow));
        // The window's own focus: with no window manager on the test server,
        // a window mapped again does not always get the keyboard back.
        QCOMPARE(FWindow->focusWidget(), FWindow->Controls().E1);
    }
}

void TestTray::restoreKeepsSizeAndReloadsSettings()
{
    NEED_TRAY();
    QVERIFY(ShowWindow());
    FWindow->resize(900, 640);
    QTRY_COMPARE(FWindow->size(), QSize(900, 640));
    QSignalSpy shown(FWindow, &TfrmMain::Shown);
    FWindow->showMinimized();
    QTRY_VERIFY(!FWindow->isVisible());

    // Settings changed while it was hidden come in with the window.
    Store(QStringLiteral("General"), QStringLiteral("FontSize"), QStringLiteral("20"));
    emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    QVERIFY(!FWindow->isMinimized());
    QCOMPARE(FWindow->size(), QSize(900, 640));
    QVERIFY(shown.count() >= 1);
    QCOMPARE(Settings.FontSize, 20);
    QCOMPARE(FWindow->focusWidget(), FWindow->Controls().E1);
}

void TestTray::clickRaisesWindowBehindOthers()
{
    NEED_TRAY();
    QVERIFY(ShowWindow());
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.resize(400, 300);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!FWindow->isActiveWindow());
    emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
}

void TestTray::startsInTray()
{
    NEED_TRAY();
    Store(QStringLiteral("General"), QStringLiteral("Minimize"), QStringLiteral("1"));
    Store(QStringLiteral("General"), QStringLiteral("DisplayLanguageCode"), QStringLiteral("de"));
    Store(QStringLiteral("General"), QStringLiteral("FontSize"), QStringLiteral("18"));
    Store(QStringLiteral("Connection"), QStringLiteral("NoProxy"), QStringLiteral("0"));
    Store(QStringLiteral("Connection"), QStringLiteral("Address"), QStringLiteral("proxy.example"));
    Store(QStringLiteral("Connection"), QStringLiteral("Port"), QStringLiteral("3128"));
    MakeWindow();
    QVERIFY(!FWindow->ShowMainForm());
    QVERIFY(Settings.Minimize);
    // Only the program shows its window, from here or from what it queued.
    DeliverPostedEvents();
    QVERIFY(!FWindow->isVisible());
    QVERIFY(FWindow->Controls().CoolTrayIcon1->isVisible());
    // Settings, interface language and proxy are in place while hidden.
    QCOMPARE(Settings.FontSize, 18);
    QCOMPARE(FWindow->Controls().miOpen->text(), QStringLiteral("&\u00D6ffnen"));
    QCOMPARE(FWindow->HTTP().Proxy().Server, QStringLiteral("proxy.example"));

    emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    QTRY_COMPARE(QApplication::focusWidget(), FWindow->Controls().E1);
}

void TestTray::startInTrayReportsProxyError()
{
    NEED_TRAY();
    Store(QStringLiteral("General"), QStringLiteral("Minimize"), QStringLiteral("1"));
    Store(QStringLiteral("Connection"), QStringLiteral("NoProxy"), QStringLiteral("0"));
    Store(QStringLiteral("Connection"), QStringLiteral("Address"), QStringLiteral("proxy.example"));
    Store(QStringLiteral("Connection"), QStringLiteral("Port"), QStringLiteral("abc"));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    MakeWindow();
    QVERIFY(!FWindow->ShowMainForm());
    QTRY_COMPARE(box.FText, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QVERIFY(!FWindow->isVisible());
    QVERIFY(FClosed->isEmpty());
}

void TestTray::selectionTranslatorStartsInTheTray()
{
    NEED_TRAY();
    Store(QStringLiteral("General"), QStringLiteral("Minimize"), QStringLiteral("1"));
    MakeWindow();
    QVERIFY(!FWindow->ShowMainForm());
    // No first paint comes: it starts once the event loop runs.
    const TSelectionTranslator* translator = CreateSelectionTranslator(*FWindow);
    QVERIFY(!translator->Started());
    QTRY_VERIFY(translator->Started());
    QVERIFY(!FWindow->isVisible());
}

void TestTray::trayLostWhileHidden()
{
    NEED_TRAY();
    if (!Host->Running())
        QSKIP("the tray of this session is not one the test can stop");
    QVERIFY(ShowWindow());
    FWindow->close();
    QCOMPARE(State(), TState::Hidden);
    // Its panel gone, the program must not stay out of reach.
    Host->StopTray();
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->isVisible(), 5000);
    // A panel that comes back shows the icon again, and the window can go
    // back to it.
    Host->StartTray();
    QVERIFY(Host->WaitForTray(true));
    QTRY_VERIFY(!FWindow->Controls().CoolTrayIcon1->geometry().isEmpty());
    FWindow->close();
    QCOMPARE(State(), TState::Hidden);
}

void TestTray::trayLostWhileStartedInTheTray()
{
    NEED_TRAY();
    if (!Host->Running())
        QSKIP("the tray of this session is not one the test can stop");
    Store(QStringLiteral("General"), QStringLiteral("Minimize"), QStringLiteral("1"));
    MakeWindow();
    QVERIFY(!FWindow->ShowMainForm());
    DeliverPostedEvents();
    QVERIFY(!FWindow->isVisible());
    Host->StopTray();
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->isVisible(), 5000);
}

void TestTray::caretStopsInTheTray_data()
{
    QTest::addColumn<bool>("activated");
    QTest::newRow("window was active") << true;
    // Shown where the window manager keeps the focus elsewhere.
    QTest::newRow("window never active") << false;
}

void TestTray::caretStopsInTheTray()
{
    QFETCH(bool, activated);
    NEED_TRAY();
    const int blink = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (blink <= 0)
        QSKIP("the caret does not blink here");
    MakeWindow();
    const auto blinking = [this, blink] {
        for (QObject* part : FWindow->Controls().E1->findChildren<QObject*>()) {
            for (const QAbstractEventDispatcher::TimerInfo& timer :
                 QAbstractEventDispatcher::instance()->registeredTimers(part)) {
                if (timer.interval == blink)
                    return true;
            }
        }
        return false;
    };
    if (activated) {
        QVERIFY(ShowWindow());
    } else {
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow));
        QVERIFY(!FWindow->isActiveWindow());
    }
    QVERIFY(blinking());
    FWindow->close();
    QCOMPARE(State(), TState::Hidden);
    QTRY_VERIFY(!blinking());
}

void TestTray::watchFollowsTheTrayOwner()
{
    NEED_TRAY();
    if (!Host->Running())
        QSKIP("the tray of this session is not one the test can stop");
    TTrayWatch watch;
    QSignalSpy lost(&watch, &TTrayWatch::Lost);
    QSignalSpy appeared(&watch, &TTrayWatch::Appeared);
    QVERIFY(watch.Start());
    QVERIFY(watch.Watching());

    Host->StopTray();
    QTRY_VERIFY(!lost.isEmpty());
    QVERIFY(appeared.isEmpty());
    Host->StartTray();
    QTRY_VERIFY(!appeared.isEmpty());

    // Stopped, it reports nothing more, not even what was already on its way.
    lost.clear();
    appeared.clear();
    Host->StopTray();
    watch.Stop();
    QVERIFY(Host->WaitForTray(false));
    // The owner's answer came after any event of the change.
    DeliverPostedEvents();
    QCoreApplication::processEvents();
    DeliverPostedEvents();
    QVERIFY(lost.isEmpty());
    QVERIFY(!watch.Watching());
}

void TestTray::watchStartedWithoutTray()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the tray is watched on X11 only");
    if (TrayPresent()) {
        if (!Host->Running())
            QSKIP("the tray of this session is not one the test can stop");
        Host->StopTray();
        QVERIFY(Host->WaitForTray(false));
    }
    // A tray gone before the watch began is reported all the same, once.
    TTrayWatch watch;
    QSignalSpy lost(&watch, &TTrayWatch::Lost);
    QVERIFY(watch.Start());
    QVERIFY(lost.isEmpty());
    QTRY_COMPARE(lost.count(), 1);
    QSignalSpy appeared(&watch, &TTrayWatch::Appeared);
    Host->StartTray();
    QTRY_VERIFY(!appeared.isEmpty());
    QCOMPARE(lost.count(), 1);
}

void TestTray::firstHideToTrayNotifiesOnce_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("quitItem");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString english = QStringLiteral("Parlino keeps running in the tray. To quit, choose "
                                           "\u201C%1\u201D in the tray icon's menu or press Ctrl+Q.");
    QTest::newRow("never shown") << QString() << QString() << QStringLiteral("Close")
                                 << QStringLiteral("Parlino is still running") << english;
    QTest::newRow("never shown, German")
        << QString() << QStringLiteral("de") << QStringLiteral("Schlie\u00DFen")
        << QStringLiteral("Parlino l\u00E4uft weiter")
        << QStringLiteral(
               "Parlino l\u00E4uft im Infobereich weiter. Zum Beenden w\u00E4hlen Sie \u201E%1\u201C im "
               "Men\u00FC des Symbols oder dr\u00FCcken Sie Strg+Q.");
    QTest::newRow("shown before") << QStringLiteral("1") << QString() << QString() << QString() << QString();
}

void TestTray::firstHideToTrayNotifiesOnce()
{
    QFETCH(QString, stored);
    QFETCH(QString, language);
    QFETCH(QString, quitItem);
    QFETCH(QString, title);
    QFETCH(QString, text);
    NEED_TRAY();
    if (!stored.isEmpty())
        Store(QStringLiteral("General"), QStringLiteral("TrayNoticeShown"), stored);
    if (!language.isEmpty())
        Store(QStringLiteral("General"), QStringLiteral("DisplayLanguageCode"), language);
    QVERIFY(ShowWindow());
    // Minimizing to the tray is the user's own choice: no notice.
    FWindow->showMinimized();
    QTRY_COMPARE(State(), TState::Hidden);
    QVERIFY(ShownNotice().isEmpty());
    emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::Trigger);
    QTRY_COMPARE(State(), TState::Shown);

    FWindow->close();
    QCOMPARE(State(), TState::Hidden);
    if (quitItem.isEmpty()) {
        QVERIFY(ShownNotice().isEmpty());
        return;
    }
    const QStringList notice = ShownNotice();
    QCOMPARE(notice.size(), 2);
    QCOMPARE(notice.at(0), title);
    QCOMPARE(notice.at(1), text.arg(quitItem));
    QVERIFY(ReadBoolKey(Settings.IniPath, QStringLiteral("General"), QStringLiteral("TrayNoticeShown")));
    HideNotice();

    // Once: neither the next close nor the next start brings it again.
    emit FWindow->Controls().CoolTrayIcon1->activated(QSystemTrayIcon::Trigger);
    QTRY_COMPARE(State(), TState::Shown);
    FWindow->close();
    QCOMPARE(State(), TState::Hidden);
    QVERIFY(ShownNotice().isEmpty());
    delete FWindow;
    FWindow = nullptr;
    Settings.TrayNoticeShown = false;
    QVERIFY(ShowWindow());
    FWindow->close();
    QCOMPARE(State(), TState::Hidden);
    QVERIFY(ShownNotice().isEmpty());
}

int main(int argc, char** argv)
{
    TTrayHost host;
    Host = &host;
    // The tray tests need an X server with a tray; the rest run anywhere.
    if (host.StartServer()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", host.Display());
        // The XEmbed tray of the X server, not one of the desktop's bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        host.StartTray();
    }
    TApplication app(argc, argv);
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !host.WaitForTray(true))
        host.SetReason("trayer did not show a tray on Xvfb");
    TestTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray.moc"
