#include "platform/globalshortcut.h"

#include "platform/dbusservice.h"
#include "platform/globalshortcut_x11.h"
#include "platform/portalshortcut.h"

IGlobalShortcut* MakeGlobalShortcut(const QString& id, const QString& description, QObject* parent)
{
    // A Wayland session decides even for a program on XWayland: the key grab
    // there sees only the keys of X11 windows.
    if (TPortalShortcut::WaylandSession()) {
        // Without a configured bus, libdbus would start one of its own.
        const QDBusConnection bus =
            SessionBusConfigured() ? QDBusConnection::sessionBus() : QDBusConnection(QString());
        return new TPortalShortcut(bus, id, description, parent);
    }
    if (TX11GlobalShortcut::Available())
        return new TX11GlobalShortcut(parent);
    return nullptr;
}
