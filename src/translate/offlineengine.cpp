#include "translate/offlineengine.h"

#include "lang/programtexts.h"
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
    using enum ProgramTextId;
    if (sourceLang == QLatin1String("auto"))
        Fail(ProgramText(OfflineNeedsSource));
    const QString mode = Pairs().ModeFor(sourceLang, targetLang);
    if (FAborted)
        Fail(ProgramText(OfflineCancelled));
    if (mode.isEmpty())
        throw TOfflineMissingError(ProgramText(OfflineNoPair).arg(sourceLang, targetLang).toStdString());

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
        throw TOfflineMissingError(ProgramText(OfflineNotInstalled).toStdString());
    case TChildRun::FailedToStart:
        Fail(ProgramText(OfflineCannotStart).arg(run.StartError));
    case TChildRun::Crashed:
        Fail(ProgramText(OfflineStopped));
    case TChildRun::TimedOut:
        Fail(ProgramText(OfflineTimedOut).arg(FTimeout.count() / 1000.0));
    case TChildRun::TooLarge:
        Fail(ProgramText(OfflineTooLarge).arg(FMaxOutput));
    case TChildRun::Aborted:
        Fail(ProgramText(OfflineCancelled));
    }
    if (run.ExitCode != 0) {
        const QString said = FirstErrorLine(run.ErrorTail);
        Fail(said.isEmpty() ? ProgramText(OfflineExitStatus).arg(run.ExitCode)
                            : ProgramText(OfflineFailed).arg(said));
    }
    const QString translation = QString::fromUtf8(run.Output);
    // An empty pane would pass for a translation of nothing.
    if (translation.trimmed().isEmpty())
        Fail(ProgramText(OfflineNoTranslation));
    return translation;
}
