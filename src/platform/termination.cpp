#include "platform/termination.h"

#include "platform/processgroup.h"

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t SignalSeen = 0;

// Ample for the window to close and the event loop to return, also in a
// sanitizer build; a fraction of a second is usual.
constexpr unsigned GraceSeconds = 5;

extern "C" void OnTerminationSignal(int)
{
    // Apertium ends with the program, whatever the program does next.
    EndChildProcessGroups();
    if (SignalSeen)
        EndProcessNow();
    SignalSeen = 1;
    const int savedErrno = errno;
    ::alarm(GraceSeconds);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

extern "C" void OnGraceOver(int)
{
    EndProcessNow();
}

void Install(int sig, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

} // namespace

void EndProcessNow()
{
    EndChildProcessGroups();
    ::_exit(0);
}

void HandleTerminationSignals(QObject* context, std::function<void()> onSignal)
{
    if (SignalPipe[0] >= 0)
        return;
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        char buffer[16];
        while (::read(SignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        onSignal();
    });

    Install(SIGALRM, OnGraceOver);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        Install(sig, OnTerminationSignal);
}
