#pragma once

#include "translate/apertiumpairs.h"
#include "translate/engine.h"

#include <atomic>
#include <chrono>

// The offline engine cannot take the text because something is not
// installed: Apertium itself, or a pair for the two languages.
class TOfflineMissingError final : public TEngineError
{
public:
    using TEngineError::TEngineError;
};

// Apertium, run as a child process for each translation: the text on its
// standard input, the translation on its standard output, unknown words
// without marks. Line ends pass through as they are.
class TOfflineEngine final : public ITranslateEngine
{
public:
    explicit TOfflineEngine(QString program = QStringLiteral("apertium"));

    // Throws TEngineError: no pair for the languages (or an "auto" source),
    // Apertium missing, failing, silent, too slow or too talkative.
    QString Translate(const QString& text, const QString& sourceLang, const QString& targetLang) override;

    // Ends a running translation at once, and every later one before it
    // starts: the owner calls it when it goes away.
    void Abort() override;

    // The installed pairs, listed once per run.
    TApertiumPairs Pairs() const;

    // Whether some installed pair serves the languages.
    bool Covers(const QString& sourceLang, const QString& targetLang) const;

    // Defaults: 30 s, and 32 MiB of output, as much as a service answer.
    void SetTimeout(std::chrono::milliseconds timeout) { FTimeout = timeout; }
    void SetMaxOutputSize(qsizetype bytes) { FMaxOutput = bytes; }

private:
    QString FProgram;
    std::atomic<bool> FAborted{false};
    std::chrono::milliseconds FTimeout{30'000};
    qsizetype FMaxOutput = qsizetype{32} * 1024 * 1024;
};
