#include "platform/portalshortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

const QString TPortalShortcut::PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString TPortalShortcut::PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString TPortalShortcut::SessionToken = QStringLiteral("parlino");

namespace {

const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Response codes of org.freedesktop.portal.Request.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

QString ObjectPathText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.Id << entry.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.Id >> entry.Properties;
    argument.endStructure();
    return argument;
}

TPortalShortcut::TPortalShortcut(const QDBusConnection& bus, const QString& id, const QString& description,
                                 QObject* parent)
    : IGlobalShortcut(parent), FBus(bus), FId(id), FDescription(description)
{
    qDBusRegisterMetaType<TPortalShortcutEntry>();
    qDBusRegisterMetaType<TPortalShortcutList>();
}

TPortalShortcut::~TPortalShortcut()
{
    Close();
}

bool TPortalShortcut::WaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void TPortalShortcut::Bind(const TGlobalKey& key)
{
    Close();
    FPreferredTrigger = PortalTrigger(key);
    if (!FBus.isConnected()) {
        Fail(QStringLiteral("there is no session bus to reach the desktop portal"));
        return;
    }
    // The interface first: a portal without it answers CreateSession with an
    // unknown-method error, but one without any portal would only time out.
    QDBusMessage get = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << ShortcutsInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation = FGeneration](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                if (generation != FGeneration)
                    return;
                const QDBusPendingReply<QDBusVariant> reply = *watcher;
                if (reply.isError()) {
                    Fail(QStringLiteral("the desktop portal offers no global shortcuts"));
                    return;
                }
                CreateSession();
            });
}

TPortalShortcutList TPortalShortcut::Shortcuts() const
{
    QVariantMap properties{{QStringLiteral("description"), FDescription}};
    if (!FPreferredTrigger.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), FPreferredTrigger);
    return {{FId, properties}};
}

void TPortalShortcut::CreateSession()
{
    const QString token = QStringLiteral("parlino_session_%1").arg(++FCalls);
    // WORKAROUND: KDE's portal backend 5.27 binds only the shortcuts listed in
    // CreateSession's options and ignores those of BindShortcuts; backends
    // that follow the published interface ignore the extra key.
    const QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("session_handle_token"), SessionToken},
        {QStringLiteral("shortcuts"), QVariant::fromValue(Shortcuts())},
    };
    CallWithRequest(QStringLiteral("CreateSession"), {options}, token,
                    SLOT(CreateSessionResponse(uint, QVariantMap)));
}

void TPortalShortcut::CreateSessionResponse(uint response, const QVariantMap& results)
{
    StopListening();
    if (response != ResponseSuccess) {
        Fail(response == ResponseCancelled ? QStringLiteral("the desktop refused a shortcut session")
                                           : QStringLiteral("the desktop could not open a shortcut session"));
        return;
    }
    FSessionHandle = ObjectPathText(results.value(QStringLiteral("session_handle")));
    if (FSessionHandle.isEmpty()) {
        Fail(QStringLiteral("the desktop portal gave no session"));
        return;
    }
    FListeningToActivated =
        FBus.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                     SLOT(PortalActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    BindShortcuts();
}

void TPortalShortcut::BindShortcuts()
{
    const QString token = QStringLiteral("parlino_bind_%1").arg(++FCalls);
    const QVariantMap options{{QStringLiteral("handle_token"), token}};
    CallWithRequest(QStringLiteral("BindShortcuts"),
                    {QVariant::fromValue(QDBusObjectPath(FSessionHandle)), QVariant::fromValue(Shortcuts()),
                     QString(), options},
                    token, SLOT(BindShortcutsResponse(uint, QVariantMap)));
}

void TPortalShortcut::BindShortcutsResponse(uint response, const QVariantMap& results)
{
    StopListening();
    if (response != ResponseSuccess) {
        Fail(response == ResponseCancelled ? QStringLiteral("the desktop refused the shortcut")
                                           : QStringLiteral("the desktop could not bind the shortcut"));
        return;
    }
    QString trigger;
    const QVariant listed = results.value(QStringLiteral("shortcuts"));
    if (listed.canConvert<QDBusArgument>()) {
        TPortalShortcutList bound;
        listed.value<QDBusArgument>() >> bound;
        for (const TPortalShortcutEntry& entry : std::as_const(bound)) {
            if (entry.Id == FId)
                trigger = entry.Properties.value(QStringLiteral("trigger_description")).toString();
        }
    }
    emit Bound(trigger);
}

void TPortalShortcut::PortalActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                      const QVariantMap& options)
{
    if (session.path() != FSessionHandle || id != FId)
        return;
    emit Activated(options.value(QStringLiteral("activation_token")).toString());
}

QString TPortalShortcut::RequestPath(const QString& handleToken) const
{
    QString sender = FBus.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + handleToken;
}

void TPortalShortcut::ListenToRequest(const QString& path, const char* responseSlot)
{
    StopListening();
    FRequestPath = path;
    FResponseSlot = responseSlot;
    FBus.connect(PortalService, FRequestPath, RequestInterface, QStringLiteral("Response"), this,
                 FResponseSlot);
}

void TPortalShortcut::StopListening()
{
    if (FRequestPath.isEmpty())
        return;
    FBus.disconnect(PortalService, FRequestPath, RequestInterface, QStringLiteral("Response"), this,
                    FResponseSlot);
    FRequestPath.clear();
    FResponseSlot = nullptr;
}

void TPortalShortcut::CallWithRequest(const QString& method, const QVariantList& arguments,
                                      const QString& handleToken, const char* responseSlot)
{
    ListenToRequest(RequestPath(handleToken), responseSlot);
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, method, responseSlot, generation = FGeneration](QDBusPendingCallWatcher*) {
            watcher->deleteLater();
            if (generation != FGeneration)
                return;
            const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
            if (reply.isError()) {
                StopListening();
                Fail(
                    QStringLiteral("the desktop portal refused %1: %2").arg(method, reply.error().message()));
                return;
            }
            // Portals older than the handle_token rule choose the path
            // themselves.
            if (reply.value().path() != FRequestPath)
                ListenToRequest(reply.value().path(), responseSlot);
        });
}

void TPortalShortcut::Release()
{
    Close();
}

void TPortalShortcut::Fail(const QString& reason)
{
    Close();
    emit Failed(reason);
}

void TPortalShortcut::Close()
{
    ++FGeneration;
    StopListening();
    if (FListeningToActivated) {
        FBus.disconnect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                        SLOT(PortalActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        FListeningToActivated = false;
    }
    if (!FSessionHandle.isEmpty() && FBus.isConnected()) {
        FBus.send(QDBusMessage::createMethodCall(PortalService, FSessionHandle,
                                                 QStringLiteral("org.freedesktop.portal.Session"),
                                                 QStringLiteral("Close")));
    }
    FSessionHandle.clear();
}
