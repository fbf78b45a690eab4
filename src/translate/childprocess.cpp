#include "translate/childprocess.h"

#include "platform/processgroup.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr qsizetype MaxErrorTail = 4096;
// How often a run looks at the abort flag.
constexpr std::chrono::milliseconds AbortPoll{20};

void KeepTail(QByteArray& tail, const QByteArray& more)
{
    tail += more;
    if (tail.size() > MaxErrorTail)
        tail.remove(0, tail.size() - MaxErrorTail);
}

} // namespace

TChildRun RunChild(const QString& program, const QStringList& arguments, const QByteArray& input,
                   const TChildLimits& limits)
{
    TChildRun run;
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        run.End = TChildRun::NotFound;
        return run;
    }
    if (limits.Abort && *limits.Abort) {
        run.End = TChildRun::Aborted;
        return run;
    }

    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    StartInOwnProcessGroup(process);

    QEventLoop loop;
    bool ended = false;
    const auto endRun = [&](TChildRun::TEnd end) {
        if (ended)
            return;
        ended = true;
        run.End = end;
        loop.quit();
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        run.Output += process.readAllStandardOutput();
        if (run.Output.size() > limits.MaxOutput)
            endRun(TChildRun::TooLarge);
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop,
                     [&] { KeepTail(run.ErrorTail, process.readAllStandardError()); });
    QObject::connect(&process, &QProcess::finished, &loop, [&](int exitCode, QProcess::ExitStatus status) {
        run.ExitCode = exitCode;
        endRun(status == QProcess::NormalExit ? TChildRun::Exited : TChildRun::Crashed);
    });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            run.StartError = process.errorString();
            endRun(TChildRun::FailedToStart);
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { endRun(TChildRun::TimedOut); });
    QTimer abortPoll;
    QObject::connect(&abortPoll, &QTimer::timeout, &loop, [&] {
        if (limits.Abort && *limits.Abort)
            endRun(TChildRun::Aborted);
    });

    // Kept to the end of the run, past the kill below: a termination signal's
    // handler finds the group for as long as it may live.
    TChildGroupRecord record;
    process.start(QIODevice::ReadWrite);
    const qint64 pid = process.processId();
    record.Record(pid);
    if (!ended) {
        // A child that never reads its input must not hold up the rest: QProcess
        // writes from the event loop and closes the channel once all is written.
        process.write(input);
        process.closeWriteChannel();
        deadline.start(limits.Timeout);
        if (limits.Abort)
            abortPoll.start(AbortPoll);
        loop.exec();
    }

    if (process.state() != QProcess::NotRunning) {
        if (!KillProcessGroup(pid))
            process.kill();
        process.waitForFinished(5'000);
    } else {
        // Whatever the child left running in the background.
        KillProcessGroup(pid);
    }
    if (run.End == TChildRun::Exited) {
        // What arrived together with the end of the process.
        run.Output += process.readAllStandardOutput();
        KeepTail(run.ErrorTail, process.readAllStandardError());
        if (run.Output.size() > limits.MaxOutput)
            run.End = TChildRun::TooLarge;
    }
    if (run.End == TChildRun::TooLarge)
        run.Output.clear();
    return run;
}
