#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Small helpers shared by the tests: lists from literals, whole files, and a
// child program run to its end.

// A list from UTF-8 literals.
QStringList Names(std::initializer_list<const char*> names);

// The whole file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Replaces the file with `content`; false when it was not all written.
[[nodiscard]] bool WriteFile(const QString& path, const QByteArray& content);

// What a child program did. ExitCode stays -1 when it did not end in time.
struct TRun
{
    bool Finished = false;
    QProcess::ExitStatus Status = QProcess::NormalExit;
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

inline constexpr int RunTimeoutMs = 30'000;

// Starts `program` on `process` (already set up: environment, files, child
// modifier), gives it `input` and the end of its standard input unless the
// process reads a file, and waits for it to end.
TRun RunProgram(QProcess& process, const QString& program, const QStringList& args,
                const QByteArray& input = QByteArray(), int timeoutMs = RunTimeoutMs);
TRun RunProgram(const QString& program, const QStringList& args, const QByteArray& input = QByteArray(),
                int timeoutMs = RunTimeoutMs);
