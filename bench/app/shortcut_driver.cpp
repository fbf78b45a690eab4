// shortcut_driver: presses two programs' global keys from one running X
// client (XTest) and times each press to the program's "translation shown
// at <ns>" line on standard error (the steady clock, as CLOCK_MONOTONIC).
// Each program writes "shortcut ready" once it holds its key.
//   shortcut_driver <rounds> <letter A> <command A> <letter B> <command B> [behind]
// Each command runs under /bin/sh with the driver's environment and grabs
// Ctrl+Alt+<letter>. The driver waits until both keys are grabbed, warms both
// up, then presses each once a round, the order alternating, and writes one
// line a round: "<ms A> <ms B>". Other lines the programs write are passed
// on to standard error. With "behind", a window of the driver's own covers
// the screen and has the keyboard focus before every press, as the program
// the user selected text in would: a program that shows its answer must come
// forward first.

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xcbext.h>

namespace {

constexpr int WarmUpPresses = 3;
constexpr int StampTimeoutMs = 15000;
constexpr int ReadyTimeoutMs = 60000;
constexpr xcb_keysym_t KeysymControlL = 0xffe3;
constexpr xcb_keysym_t KeysymAltL = 0xffe9;

long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// XTEST FakeInput, sent as the protocol describes it: libxcb-xtest's headers
// are not part of the build's packages.
xcb_extension_t XTestExtension = {"XTEST", 0};

struct TFakeInputRequest
{
    std::uint8_t MajorOpcode;
    std::uint8_t MinorOpcode;
    std::uint16_t Length;
    std::uint8_t Type;
    std::uint8_t Detail;
    std::uint8_t Pad0[2];
    std::uint32_t Time;
    xcb_window_t Root;
    std::uint8_t Pad1[8];
    std::int16_t RootX;
    std::int16_t RootY;
    std::uint8_t Pad2[7];
    std::uint8_t DeviceId;
};
static_assert(sizeof(TFakeInputRequest) == 36);

void FakeKey(xcb_connection_t* c, std::uint8_t type, xcb_keycode_t code)
{
    TFakeInputRequest request{};
    request.Type = type;
    request.Detail = code;
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t protocol{2, &XTestExtension, 2, 1};
    xcb_send_request(c, 0, parts + 2, &protocol);
}

xcb_keycode_t Keycode(xcb_key_symbols_t* symbols, xcb_keysym_t sym)
{
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols, sym),
                                                               &std::free);
    return codes && *codes != XCB_NO_SYMBOL ? *codes : 0;
}

struct TTarget
{
    pid_t Pid = -1;
    int Output = -1;
    std::string Pending;
    xcb_keycode_t Key = 0;
};

TTarget Spawn(const char* command)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    TTarget target;
    target.Pid = ::fork();
    if (target.Pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    target.Output = fds[0];
    return target;
}

// What follows `marker` on the next line the target writes that holds it;
// lines before it are passed on.
std::optional<long long> NextMarked(TTarget& target, const std::string& marker, int timeoutMs)
{
    const long long deadline = NowNs() + timeoutMs * 1'000'000LL;
    for (;;) {
        for (std::size_t end; (end = target.Pending.find('\n')) != std::string::npos;) {
            const std::string line = target.Pending.substr(0, end);
            target.Pending.erase(0, end + 1);
            const std::size_t at = line.find(marker);
            if (at != std::string::npos)
                return std::atoll(line.c_str() + at + marker.size());
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        const long long left = (deadline - NowNs()) / 1'000'000;
        pollfd wait{target.Output, POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::read(target.Output, buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        target.Pending.append(buffer, static_cast<std::size_t>(got));
    }
}

// A window over the whole screen, mapped; none without `wanted`.
xcb_window_t MakeCover(xcb_connection_t* c, const xcb_screen_t* screen, bool wanted)
{
    if (!wanted)
        return XCB_NONE;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t background = screen->white_pixel;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, &background);
    xcb_map_window(c, window);
    return window;
}

// Brings the cover to the top with the keyboard focus, and waits until the
// server has done it.
void Cover(xcb_connection_t* c, xcb_window_t cover)
{
    if (cover == XCB_NONE)
        return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, cover, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, cover, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Milliseconds from the press to the stamp; negative when none came.
double Press(xcb_connection_t* c, xcb_keycode_t control, xcb_keycode_t alt, xcb_window_t cover,
             TTarget& target)
{
    Cover(c, cover);
    // Both settle before the press: focus, the status bar, the paint.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long long start = NowNs();
    FakeKey(c, XCB_KEY_PRESS, control);
    FakeKey(c, XCB_KEY_PRESS, alt);
    FakeKey(c, XCB_KEY_PRESS, target.Key);
    FakeKey(c, XCB_KEY_RELEASE, target.Key);
    FakeKey(c, XCB_KEY_RELEASE, alt);
    FakeKey(c, XCB_KEY_RELEASE, control);
    xcb_flush(c);
    const std::optional<long long> stamp = NextMarked(target, "translation shown at ", StampTimeoutMs);
    return stamp ? static_cast<double>(*stamp - start) / 1e6 : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool behind = argc == 7 && std::strcmp(argv[6], "behind") == 0;
    if ((argc != 6 && !behind) || std::strlen(argv[2]) != 1 || std::strlen(argv[4]) != 1) {
        std::fprintf(
            stderr,
            "usage: shortcut_driver <rounds> <letter A> <command A> <letter B> <command B> [behind]\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "shortcut_driver: no X server\n");
        return 1;
    }
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> xtest(
        xcb_query_extension_reply(c, xcb_query_extension(c, 5, "XTEST"), nullptr), &std::free);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "shortcut_driver: the X server has no XTEST\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    const xcb_keycode_t control = Keycode(symbols, KeysymControlL);
    const xcb_keycode_t alt = Keycode(symbols, KeysymAltL);
    std::array<TTarget, 2> targets{Spawn(argv[3]), Spawn(argv[5])};
    targets[0].Key = Keycode(symbols, static_cast<xcb_keysym_t>(argv[2][0]));
    targets[1].Key = Keycode(symbols, static_cast<xcb_keysym_t>(argv[4][0]));
    xcb_key_symbols_free(symbols);
    const auto stop = [&targets] {
        for (TTarget& target : targets) {
            if (target.Pid > 0) {
                ::kill(target.Pid, SIGTERM);
                ::waitpid(target.Pid, nullptr, 0);
            }
        }
    };
    if (!control || !alt || !targets[0].Key || !targets[1].Key || targets[0].Pid <= 0 ||
        targets[1].Pid <= 0) {
        std::fprintf(stderr, "shortcut_driver: no keys or no programs\n");
        stop();
        return 1;
    }

    // A program grabs its key once it has started (Parlino after its first
    // paint) and says so. Trying a grab of our own to see whether the key is
    // taken could take it from the program at the moment it asks.
    for (TTarget& target : targets) {
        if (!NextMarked(target, "shortcut ready", ReadyTimeoutMs)) {
            std::fprintf(stderr, "shortcut_driver: a key was never grabbed\n");
            stop();
            return 1;
        }
    }
    const xcb_window_t cover = MakeCover(c, screen, behind);
    for (int i = 0; i < WarmUpPresses; ++i) {
        for (TTarget& target : targets) {
            if (Press(c, control, alt, cover, target) < 0) {
                std::fprintf(stderr, "shortcut_driver: no translation was shown\n");
                stop();
                return 1;
            }
        }
    }
    for (int round = 0; round < rounds; ++round) {
        std::array<double, 2> ms{};
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            ms[which] = Press(c, control, alt, cover, targets[which]);
            if (ms[which] < 0) {
                std::fprintf(stderr, "shortcut_driver: no translation was shown\n");
                stop();
                return 1;
            }
        }
        std::printf("%.3f %.3f\n", ms[0], ms[1]);
        std::fflush(stdout);
    }
    stop();
    xcb_disconnect(c);
    return 0;
}
