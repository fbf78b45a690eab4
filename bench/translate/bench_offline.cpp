// An offline translation of 1 KiB of English through Parlino's engine, against
// `apertium -u eng-spa` run directly on the same text in the same run, and the
// same on one word, which shows how much of a run is start-up.

#include "corebenchmain.h"
#include "translate/offlineengine.h"

#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

// About 1 KiB of plain English prose, lines joined with CR LF as Parlino
// sends them.
QString EnglishText()
{
    const QStringList sentences{
        QStringLiteral("The train to the city leaves from the main station every morning at seven."),
        QStringLiteral("Where is the nearest pharmacy, and is it open on Sunday afternoon?"),
        QStringLiteral("My brother works in a small library near the old bridge."),
        QStringLiteral("We would like a table for four people by the window, please."),
        QStringLiteral("The weather was cold and wet, so we stayed at home and read books."),
        QStringLiteral("Please send me the report before the meeting on Thursday."),
    };
    QString text;
    for (int i = 0; text.toUtf8().size() < 1024; ++i)
        text += sentences[i % sentences.size()] + (i % 3 == 2 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    return text.trimmed();
}

bool PairInstalled(benchmark::State& state)
{
    static const bool installed =
        !TOfflineEngine().Pairs().ModeFor(QStringLiteral("en"), QStringLiteral("es")).isEmpty();
    if (!installed)
        state.SkipWithError("Apertium with its English-Spanish pair is not installed");
    return installed;
}

void BM_ApertiumDirectBaseline(benchmark::State& state)
{
    if (!PairInstalled(state))
        return;
    const QByteArray input = EnglishText().toUtf8();
    const QString apertium = QStandardPaths::findExecutable(QStringLiteral("apertium"));
    for (auto _ : state) {
        QProcess process;
        process.start(apertium, {QStringLiteral("-u"), QStringLiteral("eng-spa")});
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60'000);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_ApertiumDirectBaseline)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_OfflineEngine(benchmark::State& state)
{
    if (!PairInstalled(state))
        return;
    const QString text = EnglishText();
    TOfflineEngine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Translate(text, QStringLiteral("en"), QStringLiteral("es")));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_OfflineEngine)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The same run of Apertium on one word: how much of a run is the start of its
// pipeline (a dozen processes loading their data). Keeping one pipeline alive
// would save that much per request, but Apertium 3.8's null-flush mode (-z)
// does not reach through its blank-handling stages (apertium-wblank-attach and
// -detach hold their output until the end of the input), so a kept-alive
// pipeline answers only when its input is closed.
void BM_ApertiumDirectOneWord(benchmark::State& state)
{
    if (!PairInstalled(state))
        return;
    const QString apertium = QStandardPaths::findExecutable(QStringLiteral("apertium"));
    for (auto _ : state) {
        QProcess process;
        process.start(apertium, {QStringLiteral("-u"), QStringLiteral("eng-spa")});
        process.write("station");
        process.closeWriteChannel();
        process.waitForFinished(60'000);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
BENCHMARK(BM_ApertiumDirectOneWord)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    // The engine waits for its child in an event loop of the calling thread.
    return RunCoreBenchmarks(argc, argv);
}
