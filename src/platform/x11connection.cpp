#include "platform/x11connection.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

xcb_connection_t* X11Connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::optional<std::uint32_t> X11ExistingAtom(const QByteArray& name)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const TX11Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr));
    if (!atom)
        return std::nullopt;
    return atom->atom;
}

std::optional<std::uint32_t> X11SelectionOwner(const QByteArray& selection)
{
    const std::optional<std::uint32_t> atom = X11ExistingAtom(selection);
    // Nobody can own a selection whose name the server has never seen.
    if (!atom || *atom == XCB_ATOM_NONE)
        return atom;
    xcb_connection_t* connection = X11Connection();
    const TX11Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, *atom), nullptr));
    if (!owner)
        return std::nullopt;
    return owner->owner;
}
