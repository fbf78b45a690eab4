// Holds the X11 CLIPBOARD selection for the clipboard tests. It starts silent,
// like a hung program: it takes the selection and never answers a request
// for it. Commands on standard input, one a line:
//   sync          answers "requests N", N being the requests it has had
//   answer TEXT   takes the selection anew and answers with TEXT from now on
// Each command is answered with one line once done; end of input ends it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* Connection = nullptr;
xcb_window_t Window = 0;

xcb_atom_t Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool TakeSelection(xcb_atom_t selection)
{
    xcb_set_selection_owner(Connection, Window, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(Connection, xcb_get_selection_owner(Connection, selection), nullptr);
    const bool owned = reply && reply->owner == Window;
    std::free(reply);
    return owned;
}

void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main()
{
    Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    Window = xcb_generate_id(Connection);
    xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = Atom("CLIPBOARD");
    const xcb_atom_t targets = Atom("TARGETS");
    const xcb_atom_t utf8 = Atom("UTF8_STRING");
    const xcb_atom_t atomType = Atom("ATOM");
    if (!TakeSelection(clipboard))
        return 1;
    Say("ready");

    int requests = 0;
    bool answering = false;
    std::string text;
    std::string input;
    auto handleEvents = [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(Connection)) {
            if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
                ++requests;
                const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                if (answering) {
                    xcb_atom_t property = request->property;
                    if (request->target == targets) {
                        const xcb_atom_t offered[] = {targets, utf8, XCB_ATOM_STRING};
                        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                            atomType, 32, 3, offered);
                    } else if (request->target == utf8 || request->target == XCB_ATOM_STRING) {
                        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                            request->target, 8, text.size(), text.data());
                    } else {
                        property = XCB_ATOM_NONE;
                    }
                    xcb_selection_notify_event_t notify{};
                    notify.response_type = XCB_SELECTION_NOTIFY;
                    notify.time = request->time;
                    notify.requestor = request->requestor;
                    notify.selection = request->selection;
                    notify.target = request->target;
                    notify.property = property;
                    xcb_send_event(Connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&notify));
                    xcb_flush(Connection);
                }
            }
            std::free(event);
        }
    };

    pollfd fds[2] = {{xcb_get_file_descriptor(Connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (::poll(fds, 2, -1) >= 0) {
        if (xcb_connection_has_error(Connection))
            return 1;
        handleEvents();
        if (!(fds[1].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            return 0;
        input.append(buffer, got);
        for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
            const std::string command = input.substr(0, end);
            if (command == "sync") {
                // A round trip: every request made before it has reached us.
                std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
                handleEvents();
                Say("requests " + std::to_string(requests));
            } else if (command.rfind("answer ", 0) == 0) {
                text = command.substr(7);
                answering = true;
                Say(TakeSelection(clipboard) ? "owner" : "lost");
            }
        }
    }
    return 1;
}
