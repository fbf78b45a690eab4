#include "app/application.h"
#include "app/frm_Main.h"
#include "app/selectiontranslator.h"
#include "app/startup.h"
#include "inikeys.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/inifile.h"
#include "settings/settings.h"
#include "testserver.h"

#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

// The whole Wayland route in a real desktop: a headless Plasma session
// (tests/wayland/run.sh: KWin, the desktop portal and its KDE backend on a
// private bus). The program re-runs itself inside that session.

namespace {

constexpr int SkipCode = 77;

// Evdev codes: Ctrl, Alt, E; and Shift alone, which types nothing.
const QStringList CtrlAltE{QStringLiteral("29"), QStringLiteral("56"), QStringLiteral("18")};
const QStringList ShiftKey{QStringLiteral("42")};

// What the session needs, and the package that brings it.
QString MissingPiece()
{
    const struct
    {
        const char* Path;
        const char* Package;
    } files[] = {
        {"/usr/bin/kwin_wayland", "kwin-wayland"},
        {"/usr/libexec/xdg-desktop-portal", "xdg-desktop-portal"},
        {"/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde", "xdg-desktop-portal-kde"},
        {"/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so", "qtwayland5"},
        {"/usr/share/plasma-wayland-protocols/fake-input.xml", "plasma-wayland-protocols"},
    };
    for (const auto& file : files) {
        if (!QFileInfo::exists(QString::fromLatin1(file.Path)))
            return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(file.Path),
                                                 QString::fromLatin1(file.Package));
    }
    const QString qt6Plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(qt6Plugin))
        return qt6Plugin + QStringLiteral(" (qt6-wayland)");
    for (const char* program : {"wayland-scanner", "gcc", "pkg-config", "dbus-daemon", "gdbus"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    }
    QProcess pkgConfig;
    pkgConfig.start(QStringLiteral("pkg-config"),
                    {QStringLiteral("--exists"), QStringLiteral("wayland-client")});
    if (!pkgConfig.waitForFinished() || pkgConfig.exitCode() != 0)
        return QStringLiteral("wayland-client.pc (libwayland-dev)");
    return QString();
}

// A program that owns the primary selection and the clipboard, as a text
// editor with a selection would. Wayland takes a selection only from the
// focused window after an input event, so it sets them at the first key.
class TSelectionOwner final : public QWidget
{
public:
    explicit TSelectionOwner(const QString& text) : FText(text)
    {
        setWindowTitle(QStringLiteral("selection owner"));
        resize(200, 100);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QWidget::keyPressEvent(event);
        if (FOwned)
            return;
        FOwned = true;
        QGuiApplication::clipboard()->setText(FText, QClipboard::Selection);
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard, not the selection"),
                                              QClipboard::Clipboard);
        std::printf("owned\n");
        std::fflush(stdout);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && !FReady) {
            FReady = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
        return QWidget::event(event);
    }

private:
    QString FText;
    bool FReady = false;
    bool FOwned = false;
};

int RunSelectionOwner(int argc, char** argv, const QString& text)
{
    QApplication app(argc, argv);
    TSelectionOwner owner(text);
    owner.show();
    return app.exec();
}

} // namespace

class TestWaylandShortcut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void portalShortcutTranslatesTheSelection();

private:
    bool FakeKeys(const QStringList& codes);
    bool WaitForLine(QProcess& process, const QByteArray& line);

    std::unique_ptr<TTestHttpsServer> FServer;
    QTemporaryDir FDir;
    QPointer<TfrmMain> FWindow;
    QProcess FOwner;
};

void TestWaylandShortcut::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestWaylandShortcut::cleanup()
{
    FOwner.kill();
    FOwner.waitForFinished();
    delete FWindow.data();
    FServer.reset();
}

bool TestWaylandShortcut::FakeKeys(const QStringList& codes)
{
    QProcess fakekey;
    fakekey.start(qEnvironmentVariable("WL_FAKEKEY"), codes);
    return QTest::qWaitFor([&fakekey] { return fakekey.state() == QProcess::NotRunning; }, 10000) &&
           fakekey.exitCode() == 0;
}

bool TestWaylandShortcut::WaitForLine(QProcess& process, const QByteArray& line)
{
    return QTest::qWaitFor(
        [&process, &line] {
            while (process.canReadLine()) {
                if (process.readLine().trimmed() == line)
                    return true;
            }
            return false;
        },
        10000);
}

void TestWaylandShortcut::portalShortcutTranslatesTheSelection()
{
    FServer = std::make_unique<TTestHttpsServer>();
    FServer->SetHandler([](const TRecordedRequest&) { return TReply::Json(R"([[["Hallo Wayland","x"]]])"); });
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    WriteStringKey(Settings.IniPath, QStringLiteral("General"), QStringLiteral("FromLang"),
                   QStringLiteral("en"));
    WriteStringKey(Settings.IniPath, QStringLiteral("General"), QStringLiteral("ToLang"),
                   QStringLiteral("de"));
    // One request counted: the dictionary card's is tested elsewhere.
    WriteStringKey(Settings.IniPath, QStringLiteral("General"), QStringLiteral("Dictionary"),
                   QStringLiteral("0"));
    FWindow = new TfrmMain();
    TSelectionTranslator* translator = CreateSelectionTranslator(*FWindow);
    Settings.ServiceBaseUrl = FServer->BaseUrl();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    // The portal binds Ctrl+Alt+E (KDE's backend keeps it in
    // kglobalshortcutsrc under the session token).
    QTRY_COMPARE_WITH_TIMEOUT(translator->ShortcutState(), TSelectionTranslator::TShortcutState::Active,
                              10000);

    // Another program takes the focus and selects text.
    FOwner.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--own-selection"), QStringLiteral("Hello Wayland")});
    QVERIFY(WaitForLine(FOwner, "ready"));
    QVERIFY(FakeKeys(ShiftKey));
    QVERIFY(WaitForLine(FOwner, "owned"));
    QVERIFY(!FWindow->isActiveWindow());

    QVERIFY(FakeKeys(CtrlAltE));
    QTRY_COMPARE_WITH_TIMEOUT(FServer->Requests().size(), 1, 10000);
    QVERIFY2(FServer->Requests().constFirst().RequestLine.contains("&q=Hello+Wayland&"),
             FServer->Requests().constFirst().RequestLine.constData());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello Wayland"));
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Wayland"));
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--own-selection") == 0)
        return RunSelectionOwner(argc, argv, QString::fromUtf8(argv[2]));
    if (qEnvironmentVariableIsEmpty("WL_FAKEKEY")) {
        if (const QString missing = MissingPiece(); !missing.isEmpty()) {
            std::printf("SKIP: the headless Wayland session needs %s\n", qPrintable(missing));
            return SkipCode;
        }
        // Into the session, with the same arguments.
        std::vector<char*> args{const_cast<char*>(PARLINO_WAYLAND_SESSION)};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        std::perror(PARLINO_WAYLAND_SESSION);
        return 1;
    }
    TApplication app(argc, argv);
    TestWaylandShortcut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_waylandshortcut.moc"
