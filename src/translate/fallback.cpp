#include "translate/fallback.h"

#include "translate/engine.h"
#include "translate/offlineengine.h"
#include "translate/onlineengine.h"
#include "translate/parse.h"

#include <QRegularExpression>

namespace {

// The status code and reason phrase of the client's text for a refused
// answer: its status line ("HTTP/1.1 429 Too Many Requests"), or
// "HTTP status 429" when the server sent none.
bool ReadStatus(const QString& text, int& code, QString& reason)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("HTTP(?:/[0-9.]{1,3}| status) ([0-9]{3})(?: (.*))?")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    code = match.captured(1).toInt();
    reason = match.captured(2);
    return true;
}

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
    int code = 0;
    QString reason;
    if (ReadStatus(text, code, reason) &&
        (code == 429 || code == 503 || (code == 403 && SaysRateLimit(reason))))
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
