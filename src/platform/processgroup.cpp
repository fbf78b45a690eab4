#include "platform/processgroup.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

void StartInOwnProcessGroup(QProcess& process)
{
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool KillProcessGroup(qint64 leader)
{
    return leader > 0 && ::kill(-static_cast<pid_t>(leader), SIGKILL) == 0;
}
