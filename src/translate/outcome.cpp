#include "translate/outcome.h"

#include "lang/programtexts.h"
#include "translate/failurecause.h"
#include "translate/fallback.h"
#include "translate/httpclient.h"
#include "translate/parse.h"

#include <optional>

namespace {

// How much of an answer that is no translation the detail keeps: enough to
// recognise an error page, not the 32 MiB an answer may have.
constexpr qsizetype MaxAnswerDetail = 4096;

TOutcome Failed(TFailureKind kind, QString cause, QString detail)
{
    return TFailure{kind, ShownText(kind), std::move(cause), std::move(detail)};
}

} // namespace

const QString& ShownText(TFailureKind kind)
{
    switch (kind) {
    case TFailureKind::TimedOut:
        return ResultErrors::TimedOut;
    case TFailureKind::Closed:
        return ResultErrors::ConnectionClosed;
    case TFailureKind::Refused:
        return ResultErrors::EngineDisabled;
    case TFailureKind::Unreachable:
    case TFailureKind::Status:
    case TFailureKind::Tls:
    case TFailureKind::Unreadable:
    case TFailureKind::Other:
        break;
    }
    return ResultErrors::ParseFailed;
}

TFailureKind FailureKindOf(const THttpError& error)
{
    switch (error.Kind()) {
    case THttpFailureKind::Resolve:
    case THttpFailureKind::Connect:
    case THttpFailureKind::ProxyResolve:
    case THttpFailureKind::ProxyConnect:
    case THttpFailureKind::ProxyRefused:
    case THttpFailureKind::ProxyAnswered:
    case THttpFailureKind::ProxyNotProxy:
    case THttpFailureKind::Broken:
        return TFailureKind::Unreachable;
    case THttpFailureKind::TimedOut:
        return TFailureKind::TimedOut;
    case THttpFailureKind::Closed:
        return TFailureKind::Closed;
    case THttpFailureKind::Status: {
        // Refused or rate-limited: the same to the user, whatever the reason
        // phrase says.
        const int code = error.Status().Code;
        return code == 403 || code == 429 || code == 503 ? TFailureKind::Refused : TFailureKind::Status;
    }
    case THttpFailureKind::Tls:
        return TFailureKind::Tls;
    case THttpFailureKind::Other:
        break;
    }
    return TFailureKind::Other;
}

const QString& TOutcome::StatusText() const
{
    if (const TTranslation* translation = Translation())
        return translation->Notice;
    return Failure()->Cause;
}

bool TOutcome::ExchangeFailed() const
{
    const TFailure* failure = Failure();
    return failure && failure->Kind != TFailureKind::Unreadable;
}

QString OfflineNotice(const THttpError& serviceFailure, const TFailureContext& context)
{
    // In the words the status bar uses for the same failure without Apertium.
    return ProgramText(ProgramTextId::OfflineNotice)
        .arg(FailureCause(&serviceFailure, context, QString(), false));
}

TOutcome DecideOutcome(TFetchOutcome fetched, const TFailureContext& context)
{
    if (fetched.ServiceFailure) {
        const THttpError& error = *fetched.ServiceFailure;
        if (fetched.Offline)
            return TTranslation{std::move(*fetched.Offline), TEngineId::Apertium,
                                OfflineNotice(error, context), QString()};
        return Failed(FailureKindOf(error),
                      FailureCause(&error, context, fetched.OfflineFailure, fetched.OfflineMissing),
                      error.Text());
    }
    if (std::optional<TParsedAnswer> parsed = ParseAnswer(fetched.Answer))
        return TTranslation{std::move(parsed->Translation), TEngineId::Service, QString(),
                            context.SourceLang == QLatin1String("auto") ? parsed->SourceLang : QString()};
    return Failed(TFailureKind::Unreadable, FailureCause(nullptr, context, QString(), false),
                  QString::fromUtf8(fetched.Answer.first(qMin(fetched.Answer.size(), MaxAnswerDetail))));
}

TOutcome InternalFailure(const char* what)
{
    return Failed(TFailureKind::Other,
                  ProgramText(ProgramTextId::InternalFailure).arg(QString::fromUtf8(what)), QString());
}
