// The window program's start-up check that libcurl does TLS with OpenSSL, on
// a hit (the cached answer still holds: the identities of the files it rests
// on are compared) and on a miss (the program starts itself as a child that
// loads libcurl and answers), each against the least such a step can cost:
// reading a small file, and starting a process that does nothing.

#include "corebenchmain.h"
#include "translate/tlscheck.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The program whose check this is; its child is what a miss waits for.
const QString Program = QStringLiteral(PARLINO_EXE);

bool Check(const QString& cacheFile)
{
    return CachedTlsCheck(cacheFile, {Program, QStringLiteral("/etc/ld.so.cache")},
                          [] { return ProbeTlsInChild(Program); });
}

// A cache file written by one check, in a folder of its own.
struct TCache
{
    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("tls-check"));
    bool OpenSsl = Check(File);
};

void BM_ReadSmallFileBaseline(benchmark::State& state)
{
    const TCache cache;
    for (auto _ : state) {
        QFile file(cache.File);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("no cache file was written");
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(BM_ReadSmallFileBaseline)->Unit(benchmark::kMicrosecond);

void BM_TlsCheckCacheHit(benchmark::State& state)
{
    const TCache cache;
    if (!cache.OpenSsl)
        state.SkipWithError("libcurl does not do TLS with OpenSSL here");
    for (auto _ : state)
        benchmark::DoNotOptimize(Check(cache.File));
}
BENCHMARK(BM_TlsCheckCacheHit)->Unit(benchmark::kMicrosecond);

void BM_StartEmptyProcessBaseline(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("true"));
    for (auto _ : state) {
        QProcess child;
        child.start(program, {});
        child.waitForFinished();
    }
}
BENCHMARK(BM_StartEmptyProcessBaseline)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TlsCheckCacheMiss(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tls-check"));
    for (auto _ : state) {
        QFile::remove(file);
        benchmark::DoNotOptimize(Check(file));
    }
}
BENCHMARK(BM_TlsCheckCacheMiss)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
