#include "testfiles.h"

#include <QFile>

QStringList Names(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* name : names)
        out << QString::fromUtf8(name);
    return out;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size() &&
           file.flush();
}

TRun RunProgram(QProcess& process, const QString& program, const QStringList& args, const QByteArray& input,
                int timeoutMs)
{
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs))
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs))
        return {};
    return {true, process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

TRun RunProgram(const QString& program, const QStringList& args, const QByteArray& input, int timeoutMs)
{
    QProcess process;
    return RunProgram(process, program, args, input, timeoutMs);
}
