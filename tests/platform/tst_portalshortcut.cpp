#include "desktophost.h"
#include "platform/globalkey.h"
#include "platform/portalshortcut.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// TPortalShortcut against a fake desktop portal on a private session bus: the
// calls it makes, and what it does with refusals and odd answers.

namespace {

TDesktopHost* Host = nullptr;
bool HaveBus = false;

const QString PortalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// How the fake answers each call.
struct TScript
{
    // A D-Bus error instead of a request handle.
    bool CreateSessionError = false;
    uint CreateSessionResponse = 0;
    bool CreateSessionGivesHandle = true;
    uint BindResponse = 0;
};

class TFakeSession final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")

public:
    int Closes = 0;

public slots:
    void Close() { ++Closes; }
};

class TFakePortal final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)

public:
    explicit TFakePortal(const QDBusConnection& bus) : FBus(bus) {}
    uint version() const { return 1; }

    TScript Script;
    QVariantMap CreateOptions;
    TPortalShortcutList CreateShortcuts;
    QString BoundSession;
    TPortalShortcutList BoundShortcuts;
    int BindCalls = 0;
    QString SessionPath;
    TFakeSession Session;

    void EmitActivated(const QString& session, const QString& id, const QVariantMap& options)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            TPortalShortcut::PortalPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
            QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0) << options;
        FBus.send(signal);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        if (Script.CreateSessionError) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not for you"));
            return {};
        }
        CreateOptions = options;
        options.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> CreateShortcuts;
        const QString sender = SenderPath();
        SessionPath = TPortalShortcut::PortalPath + QStringLiteral("/session/") + sender + QLatin1Char('/') +
                      options.value(QStringLiteral("session_handle_token")).toString();
        FBus.registerObject(SessionPath, &Session, QDBusConnection::ExportAllSlots);
        const QString request = RequestPath(options);
        QVariantMap results;
        if (Script.CreateSessionGivesHandle)
            results.insert(QStringLiteral("session_handle"), SessionPath);
        Respond(request, Script.CreateSessionResponse, results);
        return QDBusObjectPath(request);
    }

    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<TPortalShortcutEntry>& shortcuts, const QString& parentWindow,
                                  const QVariantMap& options)
    {
        Q_UNUSED(parentWindow);
        ++BindCalls;
        BoundSession = session.path();
        BoundShortcuts = shortcuts;
        const QString request = RequestPath(options);
        TPortalShortcutList listed;
        for (TPortalShortcutEntry entry : std::as_const(BoundShortcuts)) {
            entry.Properties = {
                {QStringLiteral("description"), entry.Properties.value(QStringLiteral("description"))},
                {QStringLiteral("trigger_description"), QStringLiteral("Ctrl+Alt+E")}};
            listed.append(entry);
        }
        Respond(request, Script.BindResponse, {{QStringLiteral("shortcuts"), QVariant::fromValue(listed)}});
        return QDBusObjectPath(request);
    }

private:
    QString SenderPath() const
    {
        QString sender = message().service();
        return sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    QString RequestPath(const QVariantMap& options) const
    {
        return TPortalShortcut::PortalPath + QStringLiteral("/request/") + SenderPath() + QLatin1Char('/') +
               options.value(QStringLiteral("handle_token")).toString();
    }

    // After the method's answer, as a portal that asks the user would.
    void Respond(const QString& request, uint response, const QVariantMap& results)
    {
        QTimer::singleShot(0, this, [this, request, response, results] {
            QDBusMessage signal =
                QDBusMessage::createSignal(request, RequestInterface, QStringLiteral("Response"));
            signal << response << results;
            FBus.send(signal);
        });
    }

    QDBusConnection FBus;
};

} // namespace

Q_DECLARE_METATYPE(TScript)

class TestPortalShortcut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void triggerText_data();
    void triggerText();
    void noPortal();
    void bindsWithTheSessionToken();
    void refusals_data();
    void refusals();
    void activatedCarriesTheToken();
    void closeEndsTheSession();

private:
    bool StartPortal();
    bool WaitForEnd(QSignalSpy& bound, QSignalSpy& failed)
    {
        return QTest::qWaitFor([&] { return !bound.isEmpty() || !failed.isEmpty(); }, 10000);
    }

    std::unique_ptr<QDBusConnection> FPortalBus;
    std::unique_ptr<TFakePortal> FPortal;
    std::unique_ptr<TPortalShortcut> FShortcut;
};

void TestPortalShortcut::init()
{
    if (!HaveBus)
        QSKIP(Host->Reason());
    FShortcut = std::make_unique<TPortalShortcut>(QDBusConnection::sessionBus());
}

void TestPortalShortcut::cleanup()
{
    FShortcut.reset();
    if (FPortalBus) {
        FPortalBus->unregisterService(PortalName);
        FPortalBus->unregisterObject(TPortalShortcut::PortalPath);
        if (FPortal && !FPortal->SessionPath.isEmpty())
            FPortalBus->unregisterObject(FPortal->SessionPath);
        QDBusConnection::disconnectFromBus(FPortalBus->name());
    }
    FPortal.reset();
    FPortalBus.reset();
}

bool TestPortalShortcut::StartPortal()
{
    static int connections = 0;
    FPortalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        QString::fromUtf8(Host->BusAddress()), QStringLiteral("portal%1").arg(++connections)));
    FPortal = std::make_unique<TFakePortal>(*FPortalBus);
    return FPortalBus->registerObject(TPortalShortcut::PortalPath, FPortal.get(),
                                      QDBusConnection::ExportAllSlots |
                                          QDBusConnection::ExportAllProperties) &&
           FPortalBus->registerService(PortalName);
}

void TestPortalShortcut::triggerText_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("default") << QStringLiteral("Ctrl+Alt+E") << QStringLiteral("CTRL+ALT+e");
    QTest::newRow("all modifiers") << QStringLiteral("Meta+Ctrl+Alt+Shift+T")
                                   << QStringLiteral("SHIFT+CTRL+ALT+LOGO+t");
    QTest::newRow("function key alone") << QStringLiteral("F12") << QStringLiteral("F12");
    QTest::newRow("named key") << QStringLiteral("Ctrl+PgDown") << QStringLiteral("CTRL+Next");
    QTest::newRow("sign") << QStringLiteral("Ctrl+/") << QStringLiteral("CTRL+slash");
    QTest::newRow("digit") << QStringLiteral("Alt+1") << QStringLiteral("ALT+1");
}

void TestPortalShortcut::triggerText()
{
    QFETCH(QString, setting);
    QFETCH(QString, trigger);
    const std::optional<TGlobalKey> key = ParseGlobalKey(setting);
    QVERIFY(key);
    QCOMPARE(PortalTrigger(*key), trigger);
}

void TestPortalShortcut::noPortal()
{
    QSignalSpy bound(FShortcut.get(), &TPortalShortcut::Bound);
    QSignalSpy failed(FShortcut.get(), &TPortalShortcut::Failed);
    FShortcut->Bind(QStringLiteral("translate-selection"), QStringLiteral("Translate"),
                    QStringLiteral("CTRL+ALT+e"));
    QVERIFY(WaitForEnd(bound, failed));
    QVERIFY(bound.isEmpty());
    QCOMPARE(failed.value(0).value(0).toString(),
             QStringLiteral("the desktop portal offers no global shortcuts"));
}

void TestPortalShortcut::bindsWithTheSessionToken()
{
    QVERIFY(StartPortal());
    QSignalSpy bound(FShortcut.get(), &TPortalShortcut::Bound);
    QSignalSpy failed(FShortcut.get(), &TPortalShortcut::Failed);
    FShortcut->Bind(QStringLiteral("translate-selection"), QStringLiteral("Translate"),
                    QStringLiteral("CTRL+ALT+e"));
    QVERIFY(WaitForEnd(bound, failed));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(bound.value(0).value(0).toString(), QStringLiteral("Ctrl+Alt+E"));

    QCOMPARE(FPortal->CreateOptions.value(QStringLiteral("session_handle_token")).toString(),
             QStringLiteral("parlino"));
    // The shortcut in CreateSession's options too, for KDE's backend.
    for (const TPortalShortcutList& list : {FPortal->CreateShortcuts, FPortal->BoundShortcuts}) {
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].Id, QStringLiteral("translate-selection"));
        QCOMPARE(list[0].Properties.value(QStringLiteral("description")).toString(),
                 QStringLiteral("Translate"));
        QCOMPARE(list[0].Properties.value(QStringLiteral("preferred_trigger")).toString(),
                 QStringLiteral("CTRL+ALT+e"));
    }
    QCOMPARE(FPortal->BoundSession, FPortal->SessionPath);
}

void TestPortalShortcut::refusals_data()
{
    QTest::addColumn<TScript>("script");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("bindCalls");

    TScript script;
    script.CreateSessionError = true;
    QTest::newRow("CreateSession fails")
        << script << QStringLiteral("the desktop portal refused CreateSession: not for you") << 0;
    script = {};
    script.CreateSessionResponse = 1;
    QTest::newRow("session cancelled")
        << script << QStringLiteral("the desktop refused a shortcut session") << 0;
    script = {};
    script.CreateSessionResponse = 2;
    QTest::newRow("session failed") << script
                                    << QStringLiteral("the desktop could not open a shortcut session") << 0;
    script = {};
    script.CreateSessionGivesHandle = false;
    QTest::newRow("no session handle") << script << QStringLiteral("the desktop portal gave no session") << 0;
    script = {};
    script.BindResponse = 1;
    QTest::newRow("binding cancelled") << script << QStringLiteral("the desktop refused the shortcut") << 1;
    script = {};
    script.BindResponse = 2;
    QTest::newRow("binding failed") << script << QStringLiteral("the desktop could not bind the shortcut")
                                    << 1;
}

void TestPortalShortcut::refusals()
{
    QFETCH(TScript, script);
    QFETCH(QString, reason);
    QFETCH(int, bindCalls);
    QVERIFY(StartPortal());
    FPortal->Script = script;
    QSignalSpy bound(FShortcut.get(), &TPortalShortcut::Bound);
    QSignalSpy failed(FShortcut.get(), &TPortalShortcut::Failed);
    FShortcut->Bind(QStringLiteral("translate-selection"), QStringLiteral("Translate"),
                    QStringLiteral("CTRL+ALT+e"));
    QVERIFY(WaitForEnd(bound, failed));
    QVERIFY(bound.isEmpty());
    QCOMPARE(failed.value(0).value(0).toString(), reason);
    QCOMPARE(FPortal->BindCalls, bindCalls);
}

void TestPortalShortcut::activatedCarriesTheToken()
{
    QVERIFY(StartPortal());
    QSignalSpy bound(FShortcut.get(), &TPortalShortcut::Bound);
    QSignalSpy failed(FShortcut.get(), &TPortalShortcut::Failed);
    QSignalSpy activated(FShortcut.get(), &TPortalShortcut::Activated);
    FShortcut->Bind(QStringLiteral("translate-selection"), QStringLiteral("Translate"),
                    QStringLiteral("CTRL+ALT+e"));
    QVERIFY(WaitForEnd(bound, failed));
    QVERIFY(!bound.isEmpty());
    // Another id, another session: not this shortcut. The signals arrive in
    // order, so the last one shows that the others have been handled.
    FPortal->EmitActivated(FPortal->SessionPath, QStringLiteral("other-shortcut"), {});
    FPortal->EmitActivated(TPortalShortcut::PortalPath + QStringLiteral("/session/x/y"),
                           QStringLiteral("translate-selection"), {});
    FPortal->EmitActivated(FPortal->SessionPath, QStringLiteral("translate-selection"),
                           {{QStringLiteral("activation_token"), QStringLiteral("token-1")}});
    FPortal->EmitActivated(FPortal->SessionPath, QStringLiteral("translate-selection"), {});
    QTRY_COMPARE(activated.size(), 2);
    QCOMPARE(activated[0].value(0).toString(), QStringLiteral("token-1"));
    QCOMPARE(activated[1].value(0).toString(), QString());
}

void TestPortalShortcut::closeEndsTheSession()
{
    QVERIFY(StartPortal());
    QSignalSpy bound(FShortcut.get(), &TPortalShortcut::Bound);
    QSignalSpy failed(FShortcut.get(), &TPortalShortcut::Failed);
    QSignalSpy activated(FShortcut.get(), &TPortalShortcut::Activated);
    FShortcut->Bind(QStringLiteral("translate-selection"), QStringLiteral("Translate"),
                    QStringLiteral("CTRL+ALT+e"));
    QVERIFY(WaitForEnd(bound, failed));
    const QString session = FPortal->SessionPath;
    FShortcut->Close();
    QTRY_COMPARE(FPortal->Session.Closes, 1);
    FPortal->EmitActivated(session, QStringLiteral("translate-selection"), {});
    // A round trip through the bus after the signal: it has been delivered.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    QCoreApplication::processEvents();
    QVERIFY(activated.isEmpty());
}

int main(int argc, char** argv)
{
    TDesktopHost host;
    Host = &host;
    HaveBus = host.StartSessionBus();
    QCoreApplication app(argc, argv);
    TestPortalShortcut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portalshortcut.moc"
