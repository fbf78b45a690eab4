#include "translate/fallback.h"

#include "translate/engine.h"
#include "translate/offlineengine.h"
#include "translate/onlineengine.h"
#include "translate/parse.h"

namespace {

bool SaysRateLimit(const QString& reason)
{
    return reason.contains(QLatin1String("rate limit"), Qt::CaseInsensitive) ||
           reason.contains(QLatin1String("too many requests"), Qt::CaseInsensitive);
}

} // namespace

TServiceFailure ClassifyServiceFailure(const THttpError& error)
{
    if (error.Unreachable())
        return TServiceFailure::Unreachable;
    const QString text = error.Text();
    if (text == QLatin1String(HttpFailures::TimedOut))
        return TServiceFailure::TimedOut;
    if (text == QLatin1String(HttpFailures::ConnectionClosed))
        return TServiceFailure::Closed;
    const std::optional<THttpStatus> status = ReadHttpStatus(error.what());
    if (status && (status->Code == 429 || status->Code == 503 ||
                   (status->Code == 403 && SaysRateLimit(status->Reason))))
        return TServiceFailure::RateLimited;
    return TServiceFailure::Other;
}

bool FallsBack(TServiceFailure failure)
{
    switch (failure) {
    case TServiceFailure::Unreachable:
    case TServiceFailure::TimedOut:
    case TServiceFailure::Closed:
    case TServiceFailure::RateLimited:
        return true;
    case TServiceFailure::Other:
        break;
    }
    return false;
}

bool FallsBack(const THttpError& error)
{
    return FallsBack(ClassifyServiceFailure(error));
}

QString FallbackReason(const THttpError& error)
{
    const QString shown = ParseTranslation(error.Text()).Error;
    if (!shown.isEmpty() && shown != ResultErrors::ParseFailed)
        return shown;
    return error.Text().simplified();
}

QString OfflineNotice(const QString& reason)
{
    return QStringLiteral("Offline translation (Apertium): ") + reason;
}

TFetchOutcome FetchWithFallback(TOnlineEngine& online, ITranslateEngine* offline, const QString& text,
                                const QString& sourceLang, const QString& targetLang)
{
    TFetchOutcome outcome;
    try {
        outcome.Answer = online.FetchAnswer(text, sourceLang, targetLang);
        return outcome;
    } catch (const THttpError& failure) {
        outcome.ServiceFailure = failure;
    }
    if (!offline || !FallsBack(*outcome.ServiceFailure))
        return outcome;
    try {
        outcome.Offline = offline->Translate(text, sourceLang, targetLang);
    } catch (const TOfflineMissingError& e) {
        outcome.OfflineFailure = QString::fromUtf8(e.what());
        outcome.OfflineMissing = true;
    } catch (const std::exception& e) {
        // No pair, no Apertium, or it failed: the service's failure is what
        // the user needs to hear about.
        outcome.OfflineFailure = QString::fromUtf8(e.what());
    }
    return outcome;
}
