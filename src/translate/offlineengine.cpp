#include "translate/offlineengine.h"

#include "translate/childprocess.h"
#include "translate/request.h"

#include <utility>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw TEngineError(message.toStdString());
}

// The first line of what the child said on standard error, if anything.
QString FirstErrorLine(const QByteArray& tail)
{
    for (const QByteArray& line : tail.split('\n')) {
        const QString text = QString::fromUtf8(line).simplified();
        if (!text.isEmpty())
            return text.left(300);
    }
    return QString();
}

} // namespace

TOfflineEngine::TOfflineEngine(QString program) : FProgram(std::move(program)) {}

TApertiumPairs TOfflineEngine::Pairs() const
{
    return TApertiumPairs::Installed(FProgram, &FAborted);
}

bool TOfflineEngine::Covers(const QString& sourceLang, const QString& targetLang) const
{
    return !Pairs().ModeFor(sourceLang, targetLang).isEmpty();
}

void TOfflineEngine::Abort()
{
    FAborted = true;
}

QString TOfflineEngine::Translate(const QString& text, const QString& sourceLang, const QString& targetLang)
{
    if (sourceLang == QLatin1String("auto"))
        Fail(QStringLiteral("Offline translation needs the source language; it cannot detect it."));
    const QString mode = Pairs().ModeFor(sourceLang, targetLang);
    if (FAborted)
        Fail(QStringLiteral("The offline translation was cancelled."));
    if (mode.isEmpty())
        throw TOfflineMissingError(QStringLiteral("No Apertium language pair is installed for %1 to %2.")
                                       .arg(sourceLang, targetLang)
                                       .toStdString());

    TChildLimits limits;
    limits.Timeout = FTimeout;
    limits.MaxOutput = FMaxOutput;
    limits.Abort = &FAborted;
    // -u: unknown words come through as they are, without a mark.
    const TChildRun run = RunChild(FProgram, {QStringLiteral("-u"), mode}, ToUtf8(text), limits);
    switch (run.End) {
    case TChildRun::Exited:
        break;
    case TChildRun::NotFound:
        throw TOfflineMissingError("Apertium is not installed.");
    case TChildRun::FailedToStart:
        Fail(QStringLiteral("Unable to start Apertium: %1").arg(run.StartError));
    case TChildRun::Crashed:
        Fail(QStringLiteral("Apertium stopped unexpectedly."));
    case TChildRun::TimedOut:
        Fail(
            QStringLiteral("Apertium gave no translation within %1 seconds.").arg(FTimeout.count() / 1000.0));
    case TChildRun::TooLarge:
        Fail(QStringLiteral("Apertium's translation is larger than %1 bytes.").arg(FMaxOutput));
    case TChildRun::Aborted:
        Fail(QStringLiteral("The offline translation was cancelled."));
    }
    if (run.ExitCode != 0) {
        const QString said = FirstErrorLine(run.ErrorTail);
        Fail(said.isEmpty() ? QStringLiteral("Apertium ended with status %1.").arg(run.ExitCode)
                            : QStringLiteral("Apertium failed: %1").arg(said));
    }
    const QString translation = QString::fromUtf8(run.Output);
    // An empty pane would pass for a translation of nothing.
    if (translation.trimmed().isEmpty())
        Fail(QStringLiteral("Apertium gave no translation."));
    return translation;
}
