// shortcut_reference: the least a program pays between a global key and a
// translation. It grabs Ctrl+Alt+<letter> on the root window, and at each
// press reads the PRIMARY selection and makes the request Parlino makes for
// it, over one kept libcurl handle (the connection stays open, as Parlino's
// does), then writes "translation shown at <ns>" (the steady clock) on
// standard error; "shortcut ready" once it holds the key. bench/shortcut.sh
// runs it beside the program.
//   shortcut_reference <letter>   (PARLINO_SERVICE_URL and PARLINO_CA_FILE set)

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <memory>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

size_t Collect(char* data, size_t size, size_t count, void* answer)
{
    static_cast<std::string*>(answer)->append(data, size * count);
    return size * count;
}

struct TSelectionReader
{
    xcb_connection_t* C;
    xcb_window_t Window;
    xcb_atom_t Utf8;
    xcb_atom_t Property;

    // The selection's text as UTF-8, as a client asks any owner for it.
    std::string Read(xcb_timestamp_t time) const
    {
        xcb_convert_selection(C, Window, XCB_ATOM_PRIMARY, Utf8, Property, time);
        xcb_flush(C);
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(C),
                                                                             &std::free);
            if (!event)
                return {};
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.get());
            if (notify->property == XCB_ATOM_NONE)
                return {};
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(C, xcb_get_property(C, 1, Window, Property, XCB_ATOM_ANY, 0, 1 << 20),
                                       nullptr),
                &std::free);
            if (!reply)
                return {};
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<size_t>(xcb_get_property_value_length(reply.get())));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strlen(argv[1]) != 1) {
        std::fprintf(stderr, "usage: shortcut_reference <letter>\n");
        return 2;
    }
    const char* base = std::getenv("PARLINO_SERVICE_URL");
    const char* authority = std::getenv("PARLINO_CA_FILE");
    if (!base || !authority)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols, static_cast<xcb_keysym_t>(argv[1][0])), &std::free);
    xcb_key_symbols_free(symbols);
    if (!codes || *codes == XCB_NO_SYMBOL)
        return 1;
    const xcb_keycode_t key = *codes;
    const auto modifiers = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    const std::array<std::uint16_t, 4> lockStates{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                  XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    for (const std::uint16_t locks : lockStates) {
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(c, xcb_grab_key_checked(c, 1, screen->root,
                                                      static_cast<std::uint16_t>(modifiers | locks), key,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            &std::free);
        if (error) {
            std::fprintf(stderr, "shortcut_reference: the key is taken\n");
            return 1;
        }
    }
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    const TSelectionReader selection{c, window, Atom(c, "UTF8_STRING"), Atom(c, "SHORTCUT_REFERENCE")};
    xcb_flush(c);

    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return 1;
    CURL* curl = curl_easy_init();
    if (!curl)
        return 1;
    curl_easy_setopt(curl, CURLOPT_CAINFO, authority);
    curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    std::fprintf(stderr, "shortcut ready\n");
    std::fflush(stderr);

    while (
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_wait_for_event(c), &std::free}) {
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            continue;
        const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event.get());
        const std::string text = selection.Read(press->time);
        char* q = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
        const std::string url =
            std::string(base) + "/translate_a/single?client=gtx&dt=t&q=" + q + "&sl=auto&tl=de";
        curl_free(q);
        std::string answer;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        if (curl_easy_perform(curl) != CURLE_OK || answer.empty())
            std::fprintf(stderr, "shortcut_reference: the request failed\n");
        else
            std::fprintf(stderr, "translation shown at %lld\n", NowNs());
        std::fflush(stderr);
    }
    curl_easy_cleanup(curl);
    xcb_disconnect(c);
    return 0;
}
