#include "platform/dbusservice.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QFileInfo>

const QString TDBusService::ServiceName = QStringLiteral("io.github.norvanesys.Parlino");
const QString TDBusService::ObjectPath = QStringLiteral("/io/github/norvanesys/Parlino");
const QString TDBusService::InterfaceName = QStringLiteral("io.github.norvanesys.Parlino");
const QString TDBusService::InvalidArgsError = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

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
    FRequests.TranslateSelection();
}

void TDBusService::TranslateClipboard()
{
    FRequests.TranslateClipboard();
}

void TDBusService::TranslateText(const QString& text)
{
    const QString refusal = FRequests.TranslateText(text);
    if (!refusal.isEmpty() && calledFromDBus())
        sendErrorReply(InvalidArgsError, refusal);
}

void TDBusService::Show()
{
    FRequests.Show();
}

bool SessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}
