#include "../translate/corebenchmain.h"
#include "settings/inifile.h"
#include "settings/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// What a translation pays to remember the language pair: the file rewritten
// each time (locked, read, a new file flushed to disk and renamed over the
// old one), against a write only when the pair changed, which reads the
// file; reading it is the baseline. The file lies beside the benchmark, on
// the disk the build is on: a temporary folder may be in memory, where a
// flush costs nothing.
namespace {

struct TSettingsFile
{
    TSettingsFile() : Dir(QCoreApplication::applicationDirPath() + QStringLiteral("/settings-XXXXXX"))
    {
        Path = QDir(Dir.path()).filePath(QStringLiteral("Parlino.ini"));
        Pair.FromLang = QStringLiteral("en");
        Pair.ToLang = QStringLiteral("de");
        Pair.FontSize = 14;
        WriteSettings(Path, Pair,
                      {TSettingKey::FromLang, TSettingKey::ToLang, TSettingKey::AutoRun,
                       TSettingKey::DisplayLanguageCode, TSettingKey::FontSize, TSettingKey::NoProxy,
                       TSettingKey::Address, TSettingKey::Port});
    }

    QTemporaryDir Dir;
    QString Path;
    TParams Pair;
};

void BM_ReadSettingsBaseline(benchmark::State& state)
{
    TSettingsFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(TIniSnapshot::Read(file.Path));
}
BENCHMARK(BM_ReadSettingsBaseline)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RememberSamePair(benchmark::State& state)
{
    TSettingsFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WriteChangedSettings(file.Path, file.Pair, {TSettingKey::FromLang, TSettingKey::ToLang}));
}
BENCHMARK(BM_RememberSamePair)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RewritePair(benchmark::State& state)
{
    TSettingsFile file;
    for (auto _ : state)
        WriteSettings(file.Path, file.Pair, {TSettingKey::FromLang, TSettingKey::ToLang});
}
BENCHMARK(BM_RewritePair)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
