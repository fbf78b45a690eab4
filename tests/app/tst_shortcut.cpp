#include "app/application.h"
#include "app/frm_Main.h"
#include "app/frm_Options.h"
#include "app/selectiontranslator.h"
#include "app/startup.h"
#include "boxanswer.h"
#include "desktophost.h"
#include "inikeys.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "platform/dbusservice.h"
#include "platform/globalshortcut.h"
#include "settings/inifile.h"
#include "settings/settings.h"
#include "testfiles.h"
#include "testserver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

TDesktopHost* Host = nullptr;
bool HaveX = false;
bool HaveBus = false;

const QString General = QStringLiteral("General");
const QString DBusCall = QStringLiteral("io.github.norvanesys.Parlino.TranslateSelection");

// Another X client: a program that may hold a key before Parlino does.
class TOtherClient
{
public:
    TOtherClient() : FConnection(xcb_connect(nullptr, nullptr)) {}
    ~TOtherClient() { xcb_disconnect(FConnection); }
    TOtherClient(const TOtherClient&) = delete;
    TOtherClient& operator=(const TOtherClient&) = delete;

    // Whether this client could grab the key (and keeps it if so).
    bool Grab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(FConnection);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        xcb_key_symbols_free(symbols);
        if (!codes)
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        xcb_generic_error_t* error =
            xcb_request_check(FConnection, xcb_grab_key_checked(FConnection, 1, root, modifiers, codes[0],
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(codes);
        const bool grabbed = error == nullptr;
        std::free(error);
        return grabbed;
    }

private:
    xcb_connection_t* FConnection;
};

constexpr xcb_keysym_t KeysymE = 0x65;
constexpr xcb_keysym_t KeysymF9 = 0xffc6;
constexpr xcb_keysym_t KeysymPeriod = 0x2e;
constexpr std::uint16_t CtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

bool HaveProgram(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

QByteArray QueryOf(const TRecordedRequest& request)
{
    const QByteArray line = request.RequestLine;
    const qsizetype start = line.indexOf("&q=");
    if (start < 0)
        return {};
    return line.mid(start + 3, line.indexOf('&', start + 3) - start - 3);
}

} // namespace

class TestShortcut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusal_data();
    void refusal();

    void startsAfterTheFirstPaint();
    void keyTranslatesTheSelection_data();
    void keyTranslatesTheSelection();
    void emptySelectionTakesTheClipboard();
    void nothingSelectedOnlyShowsTheWindow();
    void tooLongSelectionIsRefused();
    void takenKeyIsReportedOnce();
    void unusableSettingIsReportedOnce_data();
    void unusableSettingIsReportedOnce();
    void emptySettingTurnsItOff();
    void changedSettingMovesTheGrab();
    void grabEndsWithTheWindow();
    void layoutChangeKeepsTheLetter();

    void dbusMethodsTranslate_data();
    void dbusMethodsTranslate();
    void dbusShowBringsTheWindowBack();
    void dbusRefusesBadText_data();
    void dbusRefusesBadText();
    void dbusRefusesTooManyLinesWithoutABox();
    void dbusAnswersAfterABigCall();

private:
    bool MakeWindow(bool show = true);
    TSelectionTranslator* Translator() const { return FTranslator; }
    void Store(const QString& key, const QString& value)
    {
        WriteStringKey(Settings.IniPath, General, key, value);
    }
    // Makes a separate program own the selection; it serves it until cleanup.
    bool Own(const char* selection, const QString& text);
    bool Press(const char* keys);
    QByteArray WaitForQuery();
    // gdbus, as a desktop's shortcut settings would run it.
    QProcess* CallDBus(const QString& method, const QStringList& arguments = {});
    // A call from a connection of its own, as a script would make it, for
    // texts too long for a command line; the answer, or an error.
    QDBusMessage CallEntry(const QString& method, const QVariantList& arguments, int timeoutMs);

    std::unique_ptr<TTestHttpsServer> FServer;
    QTemporaryDir FDir;
    QPointer<TfrmMain> FWindow;
    QPointer<TSelectionTranslator> FTranslator;
    QList<QProcess*> FOwners;
};

void TestShortcut::initTestCase()
{
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestShortcut::init()
{
    FServer = std::make_unique<TTestHttpsServer>();
    FServer->SetHandler([](const TRecordedRequest&) { return TReply::Json(R"([[["Hallo","Hello"]]])"); });
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    Store(QStringLiteral("FromLang"), QStringLiteral("en"));
    Store(QStringLiteral("ToLang"), QStringLiteral("de"));
    // These count and hold the translation's own request; the dictionary
    // card's second request has its own tests (tst_dictionarywindow).
    Store(QStringLiteral("Dictionary"), QStringLiteral("0"));
}

void TestShortcut::cleanup()
{
    for (QProcess* owner : std::as_const(FOwners)) {
        owner->kill();
        owner->waitForFinished();
        delete owner;
    }
    FOwners.clear();
    delete FWindow.data();
    FServer.reset();
}

bool TestShortcut::MakeWindow(bool show)
{
    FWindow = new TfrmMain();
    FTranslator = CreateSelectionTranslator(*FWindow);
    Settings.ServiceBaseUrl = FServer->BaseUrl();
    if (!show)
        return true;
    FWindow->show();
    return QTest::qWaitForWindowExposed(FWindow);
}

bool TestShortcut::Own(const char* selection, const QString& text)
{
    auto* owner = new QProcess;
    FOwners.append(owner);
    owner->start(QStringLiteral("xclip"),
                 {QStringLiteral("-quiet"), QStringLiteral("-selection"), QString::fromLatin1(selection)});
    if (!owner->waitForStarted())
        return false;
    owner->write(text.toUtf8());
    owner->closeWriteChannel();
    // Owned once another client can read it back.
    return QTest::qWaitFor(
        [selection, &text] {
            const TRun read =
                RunProgram(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                     QString::fromLatin1(selection)});
            return QString::fromUtf8(read.Out) == text;
        },
        5000);
}

bool TestShortcut::Press(const char* keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
    // The window keeps handling events while the key goes in.
    return QTest::qWaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, 10000) &&
           xdotool.exitCode() == 0;
}

QByteArray TestShortcut::WaitForQuery()
{
    if (!QTest::qWaitFor([this] { return !FServer->Requests().isEmpty(); }, 10000))
        return {};
    return QueryOf(FServer->Requests().constFirst());
}

QProcess* TestShortcut::CallDBus(const QString& method, const QStringList& arguments)
{
    auto* gdbus = new QProcess(this);
    gdbus->start(QStringLiteral("gdbus"),
                 QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                             TDBusService::ServiceName, QStringLiteral("--object-path"),
                             TDBusService::ObjectPath, QStringLiteral("--method"),
                             TDBusService::InterfaceName + QLatin1Char('.') + method} +
                     arguments);
    return gdbus;
}

QDBusMessage TestShortcut::CallEntry(const QString& method, const QVariantList& arguments, int timeoutMs)
{
    static int connections = 0;
    const QString name = QStringLiteral("client%1").arg(++connections);
    QDBusMessage reply;
    {
        QDBusConnection client = QDBusConnection::connectToBus(QString::fromUtf8(Host->BusAddress()), name);
        QDBusMessage call = QDBusMessage::createMethodCall(
            TDBusService::ServiceName, TDBusService::ObjectPath, TDBusService::InterfaceName, method);
        call.setArguments(arguments);
        const QDBusPendingCall pending = client.asyncCall(call, timeoutMs);
        // The window keeps handling events while the call is under way.
        if (QTest::qWaitFor([&pending] { return pending.isFinished(); }, timeoutMs + 5000))
            reply = pending.reply();
    }
    QDBusConnection::disconnectFromBus(name);
    return reply;
}

#define NEED_X()                                                                                             \
    do {                                                                                                     \
        if (!HaveX)                                                                                          \
            QSKIP(Host->Reason());                                                                           \
        if (!HaveProgram("xdotool") || !HaveProgram("xclip"))                                                \
            QSKIP("xdotool and xclip are needed to press keys and own selections");                          \
    } while (false)

#define NEED_BUS()                                                                                           \
    do {                                                                                                     \
        if (!HaveX || !HaveBus)                                                                              \
            QSKIP(Host->Reason());                                                                           \
        if (!HaveProgram("gdbus") || !HaveProgram("xclip"))                                                  \
            QSKIP("gdbus and xclip are needed to call in and own selections");                               \
    } while (false)

void TestShortcut::refusal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");

    const QString empty = QStringLiteral("The text is empty.");
    const QString longLine =
        QStringLiteral("A line of the text is longer than the source pane takes (65535 characters).");
    const QString large = QStringLiteral("The text is larger than Parlino takes (64 MiB).");
    QTest::newRow("empty") << QString() << empty;
    QTest::newRow("blank") << QStringLiteral(" \r\n\t ") << empty;
    QTest::newRow("text") << QStringLiteral("Hello") << QString();
    QTest::newRow("longest line") << QString(65535, u'x') << QString();
    QTest::newRow("line too long") << QStringLiteral("a\r\n") + QString(65536, u'x') + QStringLiteral("\r\nb")
                                   << longLine;
    // Lines as the pane counts them: a final line end starts none.
    const QString tooMany = QStringLiteral("The text has more lines than the source pane takes (500000).");
    QTest::newRow("most lines") << QStringLiteral("a\r\n").repeated(500000) << QString();
    QTest::newRow("a line more") << QStringLiteral("a\n").repeated(500000) + u'a' << tooMany;
    QTest::newRow("empty lines too") << u'a' + QString(500000, QChar::ParagraphSeparator) + u'b' << tooMany;
    QTest::newRow("long lines, each short enough")
        << QString(60000, u'x') + QStringLiteral("\r\n") + QString(60000, u'y') + QChar::ParagraphSeparator +
               QString(60000, u'z')
        << QString();
    // 64 MiB of UTF-8 in lines of 1024 bytes, ä two bytes each; a byte more
    // is too much.
    const QString wide = QString(511, QChar(0xE4)) + QStringLiteral("a\n");
    QTest::newRow("64 MiB with ä") << wide.repeated(64 * 1024) << QString();
    QTest::newRow("64 MiB with ä and a byte") << wide.repeated(64 * 1024) + u'a' << large;
}

void TestShortcut::refusal()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QCOMPARE(TSelectionTranslator::Refusal(text), refusal);
}

void TestShortcut::startsAfterTheFirstPaint()
{
    NEED_BUS();
    QVERIFY(MakeWindow(false));
    TSelectionTranslator* translator = Translator();
    QVERIFY(translator);
    // Built, not yet painted: nothing is asked of the X server or the bus.
    QCoreApplication::processEvents();
    QCOMPARE(translator->ShortcutState(), TSelectionTranslator::TShortcutState::Off);
    QVERIFY(!translator->DBusRegistered());
    TOtherClient other;
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QTRY_COMPARE(translator->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    QVERIFY(translator->DBusRegistered());
    QVERIFY(!other.Grab(KeysymE, CtrlAlt));
}

void TestShortcut::keyTranslatesTheSelection_data()
{
    QTest::addColumn<QString>("locks");
    QTest::newRow("no lock") << QString();
    QTest::newRow("CapsLock") << QStringLiteral("Caps_Lock");
    QTest::newRow("NumLock") << QStringLiteral("Num_Lock");
    QTest::newRow("CapsLock and NumLock") << QStringLiteral("Caps_Lock Num_Lock");
}

void TestShortcut::keyTranslatesTheSelection()
{
    QFETCH(QString, locks);
    NEED_X();
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    // The window waits hidden, with other text in its panes.
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("earlier text"));
    FWindow->hide();
    QVERIFY(Own("primary", QStringLiteral("Hello world")));
    const QStringList lockKeys = locks.split(u' ', Qt::SkipEmptyParts);
    for (const QString& lock : lockKeys)
        QVERIFY(Press(lock.toLatin1().constData()));
    QVERIFY(Press("ctrl+alt+e"));
    // Lock keys toggle: pressed again, they are off for the next test.
    for (const QString& lock : lockKeys)
        QVERIFY(Press(lock.toLatin1().constData()));

    QCOMPARE(WaitForQuery(), QByteArray("Hello+world"));
    QVERIFY(FWindow->isVisible());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello world"));
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo"));
    QCOMPARE(FServer->Requests().size(), 1);
}

void TestShortcut::emptySelectionTakesTheClipboard()
{
    NEED_X();
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    QVERIFY(Own("clipboard", QStringLiteral("From the clipboard")));
    QVERIFY(Press("ctrl+alt+e"));
    QCOMPARE(WaitForQuery(), QByteArray("From+the+clipboard"));
}

void TestShortcut::nothingSelectedOnlyShowsTheWindow()
{
    NEED_X();
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("earlier text"));
    FWindow->hide();
    QVERIFY(Press("ctrl+alt+e"));
    // The window comes back, and in the same step would have started a job.
    QTRY_VERIFY(FWindow->isVisible());
    QVERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("earlier text"));
    QVERIFY(FServer->Requests().isEmpty());
}

void TestShortcut::tooLongSelectionIsRefused()
{
    NEED_X();
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("earlier text"));
    FWindow->hide();
    QVERIFY(Own("primary", QString(70000, u'x')));
    QVERIFY(Press("ctrl+alt+e"));
    QTRY_VERIFY(FWindow->isVisible());
    QVERIFY(
        FWindow->Controls().Bar->currentMessage().startsWith(QStringLiteral("A line of the text is longer")));
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("earlier text"));
    QVERIFY(!FWindow->Translating());
}

void TestShortcut::takenKeyIsReportedOnce()
{
    NEED_X();
    TOtherClient other;
    QVERIFY(other.Grab(KeysymE, CtrlAlt));
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Unavailable);
    const QString message = FWindow->Controls().Bar->currentMessage();
    QVERIFY2(message.contains(QStringLiteral("Ctrl+Alt+E")) &&
                 message.contains(QStringLiteral("another program holds it")) && message.contains(DBusCall),
             qPrintable(message));
    // Longer than the bar: whole in its tooltip; and the Shortcut page says
    // the key is taken.
    QCOMPARE(FWindow->Controls().Bar->toolTip(), message);
    {
        TfrmOptions options(FWindow);
        QCOMPARE(options.labShortcutRefused->text(),
                 QStringLiteral("Parlino cannot use this shortcut: another program holds it."));
    }
    // Shown again: the same state is not reported again.
    FWindow->Controls().Bar->showMessage(QStringLiteral("other news"));
    FWindow->hide();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QCoreApplication::processEvents();
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), QStringLiteral("other news"));
}

void TestShortcut::unusableSettingIsReportedOnce_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("no key") << QStringLiteral("Ctrl+Alt+");
    QTest::newRow("unknown modifier") << QStringLiteral("Hyper+E");
    QTest::newRow("not a key") << QStringLiteral("Translate please");
    QTest::newRow("two combinations") << QStringLiteral("Ctrl+A, Ctrl+B");
    QTest::newRow("a bare letter") << QStringLiteral("E");
    QTest::newRow("a letter with Shift") << QStringLiteral("Shift+E");
    // Taken from every program, these would stop working in all of them.
    QTest::newRow("Return alone") << QStringLiteral("Return");
    QTest::newRow("Backspace with Shift") << QStringLiteral("Shift+Backspace");
    QTest::newRow("an arrow") << QStringLiteral("Left");
}

void TestShortcut::unusableSettingIsReportedOnce()
{
    QFETCH(QString, setting);
    NEED_X();
    Store(QStringLiteral("TranslateShortcut"), setting);
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Unavailable);
    const QString message = FWindow->Controls().Bar->currentMessage();
    QVERIFY2(message.contains(QLatin1Char('"') + setting + QLatin1Char('"')) &&
                 message.contains(QStringLiteral("not a key combination")),
             qPrintable(message));
    // Nothing was grabbed, not even the default.
    TOtherClient other;
    QVERIFY(other.Grab(KeysymE, CtrlAlt));
    FWindow->Controls().Bar->showMessage(QStringLiteral("other news"));
    FWindow->hide();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QCoreApplication::processEvents();
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), QStringLiteral("other news"));
}

void TestShortcut::emptySettingTurnsItOff()
{
    NEED_X();
    Store(QStringLiteral("TranslateShortcut"), QString());
    QVERIFY(MakeWindow());
    TSelectionTranslator* translator = Translator();
    // The D-Bus entry still comes; it tells that setting-up has run.
    QTRY_VERIFY(!HaveBus || translator->DBusRegistered());
    QCoreApplication::processEvents();
    QCOMPARE(translator->ShortcutState(), TSelectionTranslator::TShortcutState::Off);
    QVERIFY(FWindow->Controls().Bar->currentMessage().isEmpty());
    TOtherClient other;
    QVERIFY(other.Grab(KeysymE, CtrlAlt));
}

void TestShortcut::changedSettingMovesTheGrab()
{
    NEED_X();
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    // As the Options dialog does: the file changes while a modal dialog is
    // open, and the window reloads its settings when it closes.
    Store(QStringLiteral("TranslateShortcut"), QStringLiteral("Meta+Shift+F9"));
    {
        QDialog dialog(FWindow);
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
    }
    LoadSettings();
    TOtherClient other;
    QTRY_VERIFY(other.Grab(KeysymE, CtrlAlt));
    QCOMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    QVERIFY(!other.Grab(KeysymF9, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
    QVERIFY(Own("primary", QStringLiteral("moved")));
    QVERIFY(Press("super+shift+F9"));
    QCOMPARE(WaitForQuery(), QByteArray("moved"));
}

void TestShortcut::grabEndsWithTheWindow()
{
    NEED_X();
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    TOtherClient other;
    QVERIFY(!other.Grab(KeysymE, CtrlAlt));
    delete FWindow.data();
    QVERIFY(other.Grab(KeysymE, CtrlAlt));
}

void TestShortcut::layoutChangeKeepsTheLetter()
{
    NEED_X();
    if (!HaveProgram("setxkbmap"))
        QSKIP("setxkbmap (x11-xkb-utils) is needed to change the keyboard layout");
    QVERIFY(MakeWindow());
    QTRY_COMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    auto* shortcut = Translator()->findChild<IGlobalShortcut*>();
    QVERIFY(shortcut);
    QSignalSpy bound(shortcut, &IGlobalShortcut::Bound);
    const auto restore = qScopeGuard([] { RunProgram(QStringLiteral("setxkbmap"), {QStringLiteral("us")}); });
    // Dvorak has E where QWERTY has D, and a full stop where QWERTY has E.
    QCOMPARE(RunProgram(QStringLiteral("setxkbmap"), {QStringLiteral("dvorak")}).ExitCode, 0);
    QTRY_VERIFY(!bound.isEmpty());
    QCOMPARE(Translator()->ShortcutState(), TSelectionTranslator::TShortcutState::Active);
    QVERIFY(Own("primary", QStringLiteral("Dvorak")));
    QVERIFY(Press("ctrl+alt+e"));
    QCOMPARE(WaitForQuery(), QByteArray("Dvorak"));
    // The key that gave E before is free again.
    TOtherClient other;
    QVERIFY(other.Grab(KeysymPeriod, CtrlAlt));
}

void TestShortcut::dbusMethodsTranslate_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("query");

    QTest::newRow("TranslateSelection")
        << QStringLiteral("TranslateSelection") << QStringList() << QByteArray("selected");
    QTest::newRow("TranslateClipboard")
        << QStringLiteral("TranslateClipboard") << QStringList() << QByteArray("copied");
    QTest::newRow("TranslateText") << QStringLiteral("TranslateText")
                                   << QStringList{QStringLiteral("'Good day'")} << QByteArray("Good+day");
}

void TestShortcut::dbusMethodsTranslate()
{
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, query);
    NEED_BUS();
    QVERIFY(MakeWindow());
    QTRY_VERIFY(Translator()->DBusRegistered());
    FWindow->hide();
    QVERIFY(Own("primary", QStringLiteral("selected")));
    QVERIFY(Own("clipboard", QStringLiteral("copied")));
    QProcess* gdbus = CallDBus(method, arguments);
    QTRY_COMPARE(gdbus->state(), QProcess::NotRunning);
    QCOMPARE(gdbus->exitCode(), 0);
    QCOMPARE(WaitForQuery(), query);
    QVERIFY(FWindow->isVisible());
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo"));
}

void TestShortcut::dbusShowBringsTheWindowBack()
{
    NEED_BUS();
    QVERIFY(MakeWindow());
    QTRY_VERIFY(Translator()->DBusRegistered());
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("earlier text"));
    FWindow->hide();
    QVERIFY(Own("primary", QStringLiteral("selected")));
    QProcess* gdbus = CallDBus(QStringLiteral("Show"));
    QTRY_COMPARE(gdbus->state(), QProcess::NotRunning);
    QCOMPARE(gdbus->exitCode(), 0);
    QTRY_VERIFY(FWindow->isVisible());
    QVERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("earlier text"));
}

void TestShortcut::dbusRefusesBadText_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QStringLiteral("''") << QStringLiteral("The text is empty.");
    QTest::newRow("blank") << QStringLiteral("'  '") << QStringLiteral("The text is empty.");
    QTest::newRow("line too long") << QLatin1Char('\'') + QString(65536, u'x') + QLatin1Char('\'')
                                   << QStringLiteral("A line of the text is longer");
}

void TestShortcut::dbusRefusesBadText()
{
    QFETCH(QString, argument);
    QFETCH(QString, reason);
    NEED_BUS();
    QVERIFY(MakeWindow());
    QTRY_VERIFY(Translator()->DBusRegistered());
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("earlier text"));
    FWindow->hide();
    QProcess* gdbus = CallDBus(QStringLiteral("TranslateText"), {argument});
    QTRY_COMPARE(gdbus->state(), QProcess::NotRunning);
    QVERIFY(gdbus->exitCode() != 0);
    const QString error = QString::fromUtf8(gdbus->readAllStandardError());
    QVERIFY2(error.contains(TDBusService::InvalidArgsError) && error.contains(reason), qPrintable(error));
    // Nothing changed: the window stays hidden, the pane keeps its text.
    QVERIFY(!FWindow->isVisible());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("earlier text"));
    QVERIFY(!FWindow->Translating());
    QVERIFY(FServer->Requests().isEmpty());
}

void TestShortcut::dbusRefusesTooManyLinesWithoutABox()
{
    NEED_BUS();
    QVERIFY(MakeWindow());
    QTRY_VERIFY(Translator()->DBusRegistered());
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("earlier text"));
    FWindow->hide();
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    const QDBusMessage reply =
        CallEntry(QStringLiteral("TranslateText"), {QStringLiteral("a\n").repeated(MaxPaneLines + 1)}, 25000);
    QVERIFY2(box.FText.isEmpty(), qPrintable(box.FText));
    QCOMPARE(reply.errorName(), TDBusService::InvalidArgsError);
    QCOMPARE(reply.errorMessage(),
             QStringLiteral("The text has more lines than the source pane takes (500000)."));
    QVERIFY(!FWindow->isVisible());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("earlier text"));
}

void TestShortcut::dbusAnswersAfterABigCall()
{
    NEED_BUS();
    QVERIFY(MakeWindow());
    QTRY_VERIFY(Translator()->DBusRegistered());
    // libdbus stops reading a connection while 63 MiB of what it received
    // is alive; a text that size shows it. One line too long for the pane:
    // refused at once, it costs no pane filling.
    const QDBusMessage big =
        CallEntry(QStringLiteral("TranslateText"), {QString(63 * 1024 * 1024, u'x')}, 60000);
    QCOMPARE(big.errorName(), TDBusService::InvalidArgsError);
    // The next call is answered, not left to time out.
    const QDBusMessage next = CallEntry(QStringLiteral("TranslateText"), {QString()}, 5000);
    QCOMPARE(next.errorName(), TDBusService::InvalidArgsError);
    QCOMPARE(next.errorMessage(), QStringLiteral("The text is empty."));
}

int main(int argc, char** argv)
{
    TDesktopHost host;
    Host = &host;
    HaveX = host.StartXServer();
    if (HaveX) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        HaveBus = host.StartSessionBus();
    }
    if (!HaveBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    // Outside a Wayland session, whatever the machine runs.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    TApplication app(argc, argv);
    TestShortcut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shortcut.moc"
