#pragma once

#include <QtGlobal>
#include <csignal>

class QProcess;

// Makes the child that `process` starts next the leader of a process group of
// its own. A child that is a shell pipeline (Apertium's is) can then be ended
// as a whole: killing only the shell would leave its stages running.
void StartInOwnProcessGroup(QProcess& process);

// Kills every process of the group that `leader` leads; false when there is
// no such group (yet: the child may not have formed it). A group id is not
// reused while any member lives, so this is safe after the leader has ended.
bool KillProcessGroup(qint64 leader);

// Keeps a started child's group where EndChildProcessGroups() finds it, from
// the start to the end of the run. Made before the child is started: until
// Record(), the termination signals wait in this thread, so that a handler
// never misses a child that already exists. The child itself starts with
// them let through again (StartInOwnProcessGroup).
class TChildGroupRecord final
{
public:
    TChildGroupRecord();
    ~TChildGroupRecord();
    TChildGroupRecord(const TChildGroupRecord&) = delete;
    TChildGroupRecord& operator=(const TChildGroupRecord&) = delete;

    // `leader`: the started child's process id, or 0 when it did not start.
    void Record(qint64 leader);

private:
    void LetSignalsIn();

    sigset_t FOldMask;
    bool FBlocked = false;
    int FSlot = -1;
};

// Kills the group of every recorded child, and of every child recorded from
// now on, for a program that is ending: no child may outlive it. Only
// async-signal-safe calls, so a termination signal's handler may call it.
void EndChildProcessGroups() noexcept;

// For the terminal tool: SIGTERM, SIGINT and SIGHUP end the child groups and
// then the program, as the signal would have without a handler. A signal the
// program was started with ignored stays ignored.
void EndChildrenWithProgramOnSignals();
