#include "platform/dbusservice.h"

#include "platform/sharedlibrary.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <limits>

const QString TDBusService::ServiceName = QStringLiteral("io.github.norvanesys.Parlino");
const QString TDBusService::ObjectPath = QStringLiteral("/io/github/norvanesys/Parlino");
const QString TDBusService::InterfaceName = QStringLiteral("io.github.norvanesys.Parlino");
const QString TDBusService::InvalidArgsError = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

namespace {

constexpr int AnswerSentTimeoutMs = 1000;

// WORKAROUND: Qt 6.4 D-Bus over libdbus. libdbus stops reading a connection
// while 63 MiB or more of the messages it received are alive, and reads on
// once they are freed. Qt frees a call's message on the thread that handled
// it, here the main thread, and libdbus re-enables its watch from there;
// Qt's socket notifier belongs to Qt's D-Bus thread and refuses ("Socket
// notifiers cannot be enabled or disabled from another thread"), so the
// connection would never read again: one TranslateText of 63 MiB ended the
// entry, and the bus thread then held up the program's exit. The connection
// therefore never stops reading; the bus daemon bounds what it forwards.
void KeepReading(const QDBusConnection& bus)
{
    using TSetMaxReceivedSize = void (*)(void* connection, long size);
    // Qt D-Bus has loaded libdbus already; this only looks the function up.
    static const auto setMaxReceivedSize = reinterpret_cast<TSetMaxReceivedSize>(
        SharedLibrarySymbol(OpenSharedLibrary("libdbus-1.so.3"), "dbus_connection_set_max_received_size"));
    if (setMaxReceivedSize && bus.internalPointer())
        setMaxReceivedSize(bus.internalPointer(), std::numeric_limits<long>::max());
}

} // namespace

TDBusService::TDBusService(IOutsideRequests& requests, QObject* parent) : QObject(parent), FRequests(requests)
{}

TDBusService::~TDBusService()
{
    Unregister();
}

bool TDBusService::Register(const QDBusConnection& bus, QString* error)
{
    Unregister();
    FBus = bus;
    const auto fail = [this, error](const QString& reason) {
        Unregister();
        if (error)
            *error = reason;
        return false;
    };
    if (!FBus.isConnected())
        return fail(QStringLiteral("there is no session bus"));
    KeepReading(FBus);
    FObject = FBus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots);
    if (!FObject)
        return fail(QStringLiteral("the object %1 is published already").arg(ObjectPath));
    FName = FBus.registerService(ServiceName);
    if (!FName)
        return fail(QStringLiteral("the name %1 is taken").arg(ServiceName));
    return true;
}

void TDBusService::Unregister()
{
    if (FName)
        FBus.unregisterService(ServiceName);
    if (FObject)
        FBus.unregisterObject(ObjectPath);
    FName = false;
    FObject = false;
}

void TDBusService::TranslateSelection()
{
    AnswerThen([this] { FRequests.TranslateSelection(); });
}

void TDBusService::TranslateClipboard()
{
    AnswerThen([this] { FRequests.TranslateClipboard(); });
}

void TDBusService::TranslateText(const QString& text)
{
    const QString refusal = FRequests.TextRefusal(text);
    if (!refusal.isEmpty()) {
        if (calledFromDBus())
            sendErrorReply(InvalidArgsError, refusal);
        return;
    }
    AnswerThen([this, text] { FRequests.TranslateText(text); });
}

void TDBusService::Show()
{
    AnswerThen([this] { FRequests.Show(); });
}

void TDBusService::AnswerThen(std::function<void()> work)
{
    if (!calledFromDBus()) {
        work();
        return;
    }
    setDelayedReply(true);
    const QDBusConnection bus = connection();
    bus.send(message().createReply());
    // Qt sends from its bus thread, in order: the bus daemon answers a ping
    // sent after the answer only once it has read the answer. A daemon that
    // does not answer holds the work up for a second at most.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    auto* sent = new QDBusPendingCallWatcher(bus.asyncCall(ping, AnswerSentTimeoutMs), this);
    connect(sent, &QDBusPendingCallWatcher::finished, this,
            [work = std::move(work)](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                work();
            });
}

bool SessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

bool AskRunningCopyToShow(int timeoutMs)
{
    if (!SessionBusConfigured())
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // NoAutoStart: an activatable service file must not start another copy.
    QDBusMessage call = QDBusMessage::createMethodCall(TDBusService::ServiceName, TDBusService::ObjectPath,
                                                       TDBusService::InterfaceName, QStringLiteral("Show"));
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}
