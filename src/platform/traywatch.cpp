#include "platform/traywatch.h"

#include "platform/x11connection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

// Desktops run one screen per display; its tray selection is screen 0's.
const QByteArray TraySelection = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");

constexpr std::uint32_t OwnerEvents = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;

} // namespace

TTrayWatch::TTrayWatch(QObject* parent) : QObject(parent) {}

TTrayWatch::~TTrayWatch()
{
    Stop();
}

bool TTrayWatch::Start()
{
    if (FWatching)
        return true;
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    // Qt has agreed on the XFixes version for this connection; asking again
    // with another version would change it under Qt, so it is not asked.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return false;
    if (FSelection == 0) {
        // Created if need be: the tray may not have started yet.
        const TX11Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(TraySelection.size()),
                            TraySelection.constData()),
            nullptr));
        if (!atom)
            return false;
        FSelection = atom->atom;
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    FNotifyEvent = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // Installed before the events are asked for, so that none is missed.
    QCoreApplication::instance()->installNativeEventFilter(this);
    const TX11Reply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_xfixes_select_selection_input_checked(connection, FRoot, FSelection, OwnerEvents)));
    if (error) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        return false;
    }
    FWatching = true;
    // The events tell only of changes from now on: a tray that went away
    // before is told by its owner, asked after the events were.
    const std::optional<std::uint32_t> owner = X11SelectionOwner(TraySelection);
    if (owner && *owner == 0)
        Report(false);
    return true;
}

void TTrayWatch::Stop()
{
    if (!FWatching)
        return;
    FWatching = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // The connection lives as long as the application object.
    if (xcb_connection_t* connection = X11Connection()) {
        xcb_xfixes_select_selection_input(connection, FRoot, FSelection, 0);
        xcb_flush(connection);
    }
}

void TTrayWatch::Report(bool owned)
{
    // From the event loop, not from inside Qt's handling of X events: a
    // listener may show a window or stop the watch. One stopped before then
    // reports nothing.
    QMetaObject::invokeMethod(
        this,
        [this, owned] {
            if (!FWatching)
                return;
            if (owned)
                emit Appeared();
            else
                emit Lost();
        },
        Qt::QueuedConnection);
}

bool TTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!FWatching || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != FNotifyEvent)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != FSelection || notify->window != FRoot)
        return false;
    Report(notify->owner != XCB_NONE);
    // Qt looks at selection notifications too (the clipboard's, the
    // compositor's); this one is left to it.
    return false;
}
