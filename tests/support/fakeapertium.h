#pragma once

#include "testfiles.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// A fake `apertium` for tests, put first on PATH for the life of the object.
// It records the arguments and standard input it got and how often it was
// asked for its pairs, then does what `behaviour` says.

namespace FakeApertium {

using namespace Qt::StringLiterals;

// A port nothing listens on: the connection is refused at once.
inline const QString Unreachable = u"https://127.0.0.1:1"_s;

// Whether the real Apertium with its English-Spanish pair is installed.
inline bool RealPairInstalled()
{
    if (QStandardPaths::findExecutable(u"apertium"_s).isEmpty())
        return false;
    QProcess list;
    list.start(u"apertium"_s, {u"-l"_s});
    return list.waitForFinished(10'000) && list.readAllStandardOutput().contains("eng-spa");
}

// Whether a process still runs; a zombie waiting for its parent does not.
inline bool Running(qint64 pid)
{
    const QByteArray stat = ReadFile(u"/proc/%1/stat"_s.arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat.at(end + 2) != 'Z';
}

// What the fake Apertium does once it has recorded its arguments and read
// its input.
inline const QByteArray Translates = R"(printf 'ES:'; cat "$dir/stdin")";
inline const QByteArray Fails = R"(echo "Error: the pair is broken" >&2; echo "more detail" >&2; exit 3)";
inline const QByteArray SaysNothing = "exit 0";
inline const QByteArray Crashes = "kill -SEGV $$";
// A child of the script that never ends: the whole group must go.
inline const QByteArray Hangs = R"(sleep 600 & echo $! > "$dir/child"; wait)";
inline const QByteArray Floods = R"(yes 'flood flood flood' & echo $! > "$dir/child"; wait)";

// The fake itself, in a folder of its own.
class TFakeApertium
{
public:
    explicit TFakeApertium(const QByteArray& behaviour, const QByteArray& pairs = "  eng-spa\n  spa-eng\n")
    {
        FOldPath = qgetenv("PATH");
        const QString script = FDir.filePath(u"apertium"_s);
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("#!/bin/sh\n"
                   "dir=$(dirname \"$0\")\n"
                   "if [ \"$1\" = -l ]; then echo x >> \"$dir/listings\"; printf '" +
                   pairs +
                   "'; exit 0; fi\n"
                   "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
                   "cat > \"$dir/stdin\"\n" +
                   behaviour + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(FDir.path()) + ':' + FOldPath);
    }
    ~TFakeApertium() { qputenv("PATH", FOldPath); }

    QString Path(const QString& name) const { return FDir.filePath(name); }
    QByteArray Args() const { return ReadFile(Path(u"args"_s)); }
    QByteArray Input() const { return ReadFile(Path(u"stdin"_s)); }
    bool Translated() const { return QFile::exists(Path(u"args"_s)); }
    int Listings() const { return int(ReadFile(Path(u"listings"_s)).count('\n')); }
    qint64 Child() const { return ReadFile(Path(u"child"_s)).trimmed().toLongLong(); }

private:
    QTemporaryDir FDir;
    QByteArray FOldPath;
};

} // namespace FakeApertium
