#pragma once

#include "platform/globalshortcut.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QString>
#include <QVariantMap>

class QDBusArgument;

// One entry of the portal's shortcut lists (D-Bus a(sa{sv})): the id, and
// properties such as "description" and "preferred_trigger".
struct TPortalShortcutEntry
{
    QString Id;
    QVariantMap Properties;
};
using TPortalShortcutList = QList<TPortalShortcutEntry>;
Q_DECLARE_METATYPE(TPortalShortcutEntry)
QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcutEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcutEntry& entry);

// A global shortcut through the desktop portal
// (org.freedesktop.portal.GlobalShortcuts), the way in on Wayland, where a
// program may not grab keys itself. Bind opens a session and binds one
// shortcut with the key as the preferred trigger; the desktop decides the
// key, and may ask the user.
class TPortalShortcut final : public IGlobalShortcut
{
    Q_OBJECT

public:
    // The portal's well-known name and object.
    static const QString PortalService;
    static const QString PortalPath;
    // The token of the session: always the same one, because desktops keep
    // the bindings of a session under it (KDE names the shortcut's owner
    // after it) and a new token would find its key held by the old one.
    static const QString SessionToken;

    // `id` and `description` name the shortcut in the desktop's list.
    TPortalShortcut(const QDBusConnection& bus, const QString& id, const QString& description,
                    QObject* parent = nullptr);
    ~TPortalShortcut() override;

    // Whether the program runs in a Wayland session.
    static bool WaylandSession();

    // Starts the exchange; it ends in Bound or Failed. Closes an earlier
    // session first.
    void Bind(const TGlobalKey& key) override;
    // Closes the session; the shortcut stops.
    void Release() override;

private slots:
    void CreateSessionResponse(uint response, const QVariantMap& results);
    void BindShortcutsResponse(uint response, const QVariantMap& results);
    void PortalActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                         const QVariantMap& options);

private:
    void CreateSession();
    void BindShortcuts();
    // Sends a portal call that answers through a Request object, listening
    // to the object's path before the call so that no answer is missed.
    void CallWithRequest(const QString& method, const QVariantList& arguments, const QString& handleToken,
                         const char* responseSlot);
    QString RequestPath(const QString& handleToken) const;
    void ListenToRequest(const QString& path, const char* responseSlot);
    void StopListening();
    void Fail(const QString& reason);
    TPortalShortcutList Shortcuts() const;
    void Close();

    QDBusConnection FBus;
    QString FId;
    QString FDescription;
    QString FPreferredTrigger;
    QString FSessionHandle;
    QString FRequestPath;
    const char* FResponseSlot = nullptr;
    bool FListeningToActivated = false;
    int FCalls = 0;
    // Bumped by every Bind and Close: an answer to an older exchange is
    // dropped.
    int FGeneration = 0;
};
