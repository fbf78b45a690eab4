#include "translate/fallback.h"

#include "translate/engine.h"
#include "translate/offlineengine.h"
#include "translate/onlineengine.h"
#include "translate/outcome.h"

namespace {

bool SaysRateLimit(const QString& reason)
{
    return reason.contains(QLatin1String("rate limit"), Qt::CaseInsensitive) ||
           reason.contains(QLatin1String("too many requests"), Qt::CaseInsensitive);
}

} // namespace

bool FallsBack(const THttpError& error)
{
    switch (FailureKindOf(error)) {
    case TFailureKind::Unreachable:
    case TFailureKind::TimedOut:
    case TFailureKind::Closed:
        return true;
    case TFailureKind::Refused:
        // 429 and 503 ask to come back later; a 403 only when it says so.
        return error.Status().Code != 403 || SaysRateLimit(error.Status().Reason);
    case TFailureKind::Status:
    case TFailureKind::Tls:
    case TFailureKind::Unreadable:
    case TFailureKind::Other:
        break;
    }
    return false;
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
