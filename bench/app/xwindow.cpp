// xwindow: the X11 steps bench/idle.sh needs, without a window manager.
//   xwindow tray         waits until a system tray owns its selection
//   xwindow close <pid> [ms]
//                        waits for the mapped top-level window of process
//                        <pid>, gives it the keyboard focus as a window
//                        manager would, waits <ms> more (0), asks it to close
//                        (WM_DELETE_WINDOW, as a window manager's close button
//                        does) and waits until it is unmapped
// Each gives up after 20 s with exit status 1. Polls every 20 ms: a bench
// helper that runs before the measurement, never during it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <xcb/xcb.h>

namespace {

struct TFree
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

template <class F> bool WaitFor(F done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool Mapped(xcb_connection_t* c, xcb_window_t window)
{
    const TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect;
}

std::optional<xcb_window_t> MappedWindowOf(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom,
                                           long pid)
{
    const TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const TReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4)
            continue;
        const auto owner = *static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
        if (owner == static_cast<uint32_t>(pid) && Mapped(c, children[i]))
            return children[i];
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const bool tray = argc == 2 && std::strcmp(argv[1], "tray") == 0;
    const bool close = (argc == 3 || argc == 4) && std::strcmp(argv[1], "close") == 0;
    if (!tray && !close) {
        std::fprintf(stderr, "usage: xwindow tray | xwindow close <pid> [ms]\n");
        return 2;
    }
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xwindow: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    bool done = false;
    if (tray) {
        const xcb_atom_t selection = Atom(c, "_NET_SYSTEM_TRAY_S0");
        done = WaitFor([&] {
            const TReply<xcb_get_selection_owner_reply_t> owner(
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
            return owner && owner->owner != XCB_NONE;
        });
    } else {
        const long pid = std::strtol(argv[2], nullptr, 10);
        const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
        std::optional<xcb_window_t> window;
        if (WaitFor([&] { return (window = MappedWindowOf(c, root, pidAtom, pid)).has_value(); })) {
            // What a window manager does with a new window: it gets the
            // keyboard, and the program sees itself active.
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, *window, XCB_CURRENT_TIME);
            xcb_flush(c);
            if (argc == 4)
                std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(argv[3], nullptr, 10)));
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = *window;
            event.type = Atom(c, "WM_PROTOCOLS");
            event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, *window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            xcb_flush(c);
            done = WaitFor([&] { return !Mapped(c, *window); });
        }
    }
    xcb_disconnect(c);
    if (!done)
        std::fprintf(stderr, "xwindow: gave up after 20 s\n");
    return done ? 0 : 1;
}
