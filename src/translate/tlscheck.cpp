#include "translate/tlscheck.h"

#include "platform/basedirs.h"
#include "platform/privatefiles.h"
#include "platform/programfolder.h"
#include "platform/sharedlibrary.h"
#include "translate/curlloader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <cstdio>

namespace {

const QByteArray CacheHeader = QByteArrayLiteral("Parlino TLS check 1");
// A few lines in practice; anything larger is not a cache of ours.
constexpr qint64 MaxCacheSize = 64 * 1024;

QString FileLine(const QString& path)
{
    const std::optional<TFileIdentity> id = FileIdentityOf(path);
    if (!id)
        return QString();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(id->Device)
        .arg(id->Inode)
        .arg(id->Size)
        .arg(id->ModifiedNs)
        .arg(path);
}

// Whether the file named in `line` is still the one the line describes.
bool FileLineHolds(const QString& line)
{
    qsizetype at = -1;
    for (int field = 0; field < 4; ++field) {
        at = line.indexOf(QLatin1Char(' '), at + 1);
        if (at < 0)
            return false;
    }
    const QString path = line.mid(at + 1);
    return !path.isEmpty() && FileLine(path) == line;
}

// What else decides which libcurl the dynamic loader finds.
QStringList KeyLines()
{
    return {QStringLiteral("library ") + QString::fromLocal8Bit(CurlLibraryName()),
            QStringLiteral("path ") + qEnvironmentVariable("LD_LIBRARY_PATH"),
            QStringLiteral("preload ") + qEnvironmentVariable("LD_PRELOAD")};
}

// The answer in the cache file; nullopt when there is none to trust. `writable`
// tells whether a new answer may take the file's place: a FIFO, a device or a
// folder there is not ours to replace.
std::optional<bool> ReadCache(const QString& cacheFile, bool* writable)
{
    // Without blocking: a FIFO would wait for a writer for ever.
    const TFileContent file = ReadRegularFile(cacheFile, MaxCacheSize);
    *writable = file.Status != TFileContent::NotRegular;
    if (file.Status != TFileContent::Read)
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.Bytes).split(QLatin1Char('\n'));
    const QStringList keys = KeyLines();
    // Header, keys, answer, at least one file, and the final empty piece.
    if (lines.size() < keys.size() + 4 || lines.first() != QString::fromLatin1(CacheHeader) ||
        !lines.last().isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (lines.at(i + 1) != keys.at(i))
            return std::nullopt;
    }
    const QString answer = lines.at(keys.size() + 1);
    if (answer != QLatin1String("openssl 1") && answer != QLatin1String("openssl 0"))
        return std::nullopt;
    for (qsizetype i = keys.size() + 2; i < lines.size() - 1; ++i) {
        if (!FileLineHolds(lines.at(i)))
            return std::nullopt;
    }
    return answer == QLatin1String("openssl 1");
}

void WriteCache(const QString& cacheFile, bool usesOpenSsl, const QStringList& fileLines)
{
    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    QSaveFile file(cacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QStringList lines{QString::fromLatin1(CacheHeader)};
    lines += KeyLines();
    lines << (usesOpenSsl ? QStringLiteral("openssl 1") : QStringLiteral("openssl 0"));
    lines += fileLines;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.commit();
}

} // namespace

int RunTlsProbe()
{
    const QStringList before = LoadedSharedObjects();
    TCurlApi api;
    QString error;
    if (!LoadCurlApi(CurlLibraryName(), &api, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const bool usesOpenSsl = CurlUsesOpenSsl(api);
    // libcurl and what it brought with it; everything, should it have been
    // loaded already.
    const QSet<QString> old(before.cbegin(), before.cend());
    QStringList files;
    const QStringList after = LoadedSharedObjects();
    for (const QString& path : after) {
        if (!old.contains(path))
            files << path;
    }
    if (files.isEmpty())
        files = after;
    QByteArray out = usesOpenSsl ? QByteArrayLiteral("openssl 1\n") : QByteArrayLiteral("openssl 0\n");
    for (const QString& path : std::as_const(files)) {
        const QString line = FileLine(path);
        if (!line.isEmpty())
            out += line.toUtf8() + '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<TTlsProbeAnswer> ParseTlsProbeAnswer(const QByteArray& output)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    if (lines.size() < 3 || !lines.last().isEmpty())
        return std::nullopt;
    lines.removeLast();
    TTlsProbeAnswer answer;
    if (lines.first() == QLatin1String("openssl 1"))
        answer.UsesOpenSsl = true;
    else if (lines.first() != QLatin1String("openssl 0"))
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).count(QLatin1Char(' ')) < 4)
            return std::nullopt;
        answer.FileLines << lines.at(i);
    }
    return answer;
}

std::optional<TTlsProbeAnswer> ProbeTlsInChild(const QString& program)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(TlsProbeVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {});
    if (!child.waitForFinished(15000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return ParseTlsProbeAnswer(child.readAllStandardOutput());
}

bool CachedTlsCheck(const QString& cacheFile, const QStringList& extraFiles,
                    const std::function<std::optional<TTlsProbeAnswer>()>& probe)
{
    bool writable = false;
    if (const std::optional<bool> cached = ReadCache(cacheFile, &writable))
        return *cached;
    // Taken before the child looks, so a change meanwhile shows next time.
    QStringList extraLines;
    for (const QString& path : extraFiles) {
        const QString line = FileLine(path);
        if (!line.isEmpty())
            extraLines << line;
    }
    const std::optional<TTlsProbeAnswer> answer = probe();
    if (!answer)
        return false;
    if (writable)
        WriteCache(cacheFile, answer->UsesOpenSsl, extraLines + answer->FileLines);
    return answer->UsesOpenSsl;
}

bool HttpTlsAvailableCached()
{
    const QString program = ProgramFile();
    const QString cacheFile = CacheHome() + QStringLiteral("/Parlino/tls-check");
    return CachedTlsCheck(cacheFile, {program, QStringLiteral("/etc/ld.so.cache")},
                          [&program] { return ProbeTlsInChild(program); });
}
