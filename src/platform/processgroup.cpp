#include "platform/processgroup.h"

#include <QProcess>
#include <array>
#include <atomic>
#include <pthread.h>
#include <unistd.h>
#include <utility>

namespace {

// One slot for each child running at the same time: the window runs one
// translation at a time, the terminal tool one, the tests a few.
constexpr std::size_t MaxRecorded = 32;
std::array<std::atomic<pid_t>, MaxRecorded> Recorded{};
std::atomic<bool> Ending{false};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");

sigset_t TerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, sig);
    return set;
}

extern "C" void OnSignalEndWithChildren(int sig)
{
    EndChildProcessGroups();
    // SA_RESETHAND has restored the default action; the signal, held back
    // while this handler runs, ends the program once it returns.
    ::raise(sig);
}

} // namespace

void StartInOwnProcessGroup(QProcess& process)
{
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        // Held back by TChildGroupRecord in the thread that forked; the
        // mask would outlive the exec.
        const sigset_t set = TerminationSignals();
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    });
}

bool KillProcessGroup(qint64 leader)
{
    return leader > 0 && ::kill(-static_cast<pid_t>(leader), SIGKILL) == 0;
}

TChildGroupRecord::TChildGroupRecord()
{
    const sigset_t set = TerminationSignals();
    FBlocked = ::pthread_sigmask(SIG_BLOCK, &set, &FOldMask) == 0;
}

TChildGroupRecord::~TChildGroupRecord()
{
    if (FSlot >= 0)
        Recorded[static_cast<std::size_t>(FSlot)].store(0);
    LetSignalsIn();
}

void TChildGroupRecord::Record(qint64 leader)
{
    if (leader > 0 && FSlot < 0) {
        const auto pid = static_cast<pid_t>(leader);
        // The child forms its group before exec; forming it from here too
        // means the group exists once it is recorded. After the exec this
        // fails harmlessly.
        ::setpgid(pid, pid);
        for (std::size_t i = 0; i < MaxRecorded; ++i) {
            pid_t free = 0;
            if (Recorded[i].compare_exchange_strong(free, pid)) {
                FSlot = static_cast<int>(i);
                break;
            }
        }
        // Recorded first, then the flag looked at, while EndChildProcessGroups
        // does the opposite: one of the two sees the other.
        if (Ending.load())
            KillProcessGroup(pid);
    }
    LetSignalsIn();
}

void TChildGroupRecord::LetSignalsIn()
{
    if (std::exchange(FBlocked, false))
        ::pthread_sigmask(SIG_SETMASK, &FOldMask, nullptr);
}

void EndChildProcessGroups() noexcept
{
    Ending.store(true);
    for (const std::atomic<pid_t>& slot : Recorded) {
        const pid_t leader = slot.load();
        if (leader > 0)
            ::kill(-leader, SIGKILL);
    }
}

void EndChildrenWithProgramOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnSignalEndWithChildren;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old = {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(sig, &action, nullptr);
    }
}
