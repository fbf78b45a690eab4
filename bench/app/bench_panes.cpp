// Placing and reading back a large text in a pane, against QTextDocument's own
// plain-text load and export of the same text in the same run; and filling a
// shown pane with many short lines, 400,000 against 40,000, where the time
// should grow with the number of lines as it does for Qt's own plain-text
// load into the same pane.

#include "panes/paneedit.h"
#include "panes/panes.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

// About 2 MiB in 40,000 lines of mixed words, CR LF separated.
QString LargeText()
{
    const QStringList words{QStringLiteral("translation"), QStringLiteral("pane"),
                            QStringLiteral("Übersetzung"), QStringLiteral("línea"),
                            QStringLiteral("текст"),       QStringLiteral("of"),
                            QStringLiteral("window"),      QStringLiteral("\t")};
    QString text;
    text.reserve(2 * 1024 * 1024);
    for (int line = 0; line < 40000; ++line) {
        QString l;
        for (int w = 0; l.size() < 50; ++w)
            l += words.at((line * 7 + w * 3) % words.size()) + QLatin1Char(' ');
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text;
}

const QString& Text()
{
    static const QString text = LargeText();
    return text;
}

void BM_PlainTextBaseline(benchmark::State& state)
{
    QPlainTextEdit edit;
    QString plain = Text();
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (auto _ : state) {
        edit.document()->setPlainText(plain);
        QString back = edit.document()->toPlainText();
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * Text().size() * 2);
}
BENCHMARK(BM_PlainTextBaseline)->Unit(benchmark::kMillisecond);

void BM_ShowTextInPaneThenPaneText(benchmark::State& state)
{
    TPaneEdit pane(ResultPane, true, nullptr);
    for (auto _ : state) {
        ShowTextInPane(pane, Text());
        QString back = PaneText(pane);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * Text().size() * 2);
}
BENCHMARK(BM_ShowTextInPaneThenPaneText)->Unit(benchmark::kMillisecond);

// A file of two-letter lines, as in the report of a window that froze.
QString ShortLines(qsizetype lines)
{
    QString text;
    text.reserve(lines * 3);
    for (qsizetype i = 0; i < lines; ++i)
        text += QStringLiteral("ab\n");
    return text;
}

// Until the window could take input again: the text placed, laid out and the
// pane painted. `place` puts the text into the shown pane.
template <typename Place> void FillShownPane(benchmark::State& state, Place place)
{
    const QString text = ShortLines(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* pane = new TPaneEdit(SourcePane, false, nullptr);
        pane->resize(600, 400);
        pane->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        place(*pane, text);
        QCoreApplication::processEvents();
        pane->repaint();
        state.PauseTiming();
        delete pane;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Qt's own plain-text load of the same lines into the same pane.
void BM_QtManyLinesBaseline(benchmark::State& state)
{
    FillShownPane(state, [](TPaneEdit& pane, const QString& text) { pane.setPlainText(text); });
}
BENCHMARK(BM_QtManyLinesBaseline)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_QtManyLines(benchmark::State& state)
{
    FillShownPane(state, [](TPaneEdit& pane, const QString& text) { pane.setPlainText(text); });
}
BENCHMARK(BM_QtManyLines)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_ManyLinesBaseline(benchmark::State& state)
{
    FillShownPane(state, [](TPaneEdit& pane, const QString& text) { ShowTextInPane(pane, text); });
}
BENCHMARK(BM_ManyLinesBaseline)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ManyLines(benchmark::State& state)
{
    FillShownPane(state, [](TPaneEdit& pane, const QString& text) { ShowTextInPane(pane, text); });
}
BENCHMARK(BM_ManyLines)->Arg(400000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
