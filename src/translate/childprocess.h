#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>

// Bounds for one run of a helper program.
struct TChildLimits
{
    std::chrono::milliseconds Timeout{30'000};
    // Standard output beyond this ends the run.
    qsizetype MaxOutput = qsizetype{32} * 1024 * 1024;
    // Set from any thread to end the run soon.
    const std::atomic<bool>* Abort = nullptr;
};

struct TChildRun
{
    enum TEnd
    {
        Exited,
        NotFound,
        FailedToStart,
        Crashed,
        TimedOut,
        TooLarge,
        Aborted,
    };
    TEnd End = FailedToStart;
    int ExitCode = -1;
    QByteArray Output;
    // The end of standard error, for a message.
    QByteArray ErrorTail;
    // The system's reason for FailedToStart.
    QString StartError;
};

// Runs `program` (looked up on PATH unless it holds a slash) with `arguments`
// as a list, no shell in between, `input` on its standard input. The child
// and everything it starts are killed when a limit ends the run, or when
// EndChildProcessGroups() (platform/processgroup.h) is called as the program
// ends. Runs a local event loop, so any thread with one (every QThread) may
// call it.
TChildRun RunChild(const QString& program, const QStringList& arguments, const QByteArray& input,
                   const TChildLimits& limits);
