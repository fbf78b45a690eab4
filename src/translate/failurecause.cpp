#include "translate/failurecause.h"

#include "lang/programtexts.h"

#include <QStringList>
#include <array>

namespace {

// The service's failure in plain words.
QString ServiceCause(const THttpError& failure, const TFailureContext& context)
{
    using enum ProgramTextId;
    const QString& host = context.ServiceHost;
    const QString& proxy = context.Proxy;
    const QString& detail = failure.Detail();
    switch (failure.Kind()) {
    case THttpFailureKind::Resolve:
        return ProgramText(CauseResolve).arg(host);
    case THttpFailureKind::Connect:
        return ProgramText(CauseConnect).arg(host, detail);
    case THttpFailureKind::ProxyResolve:
        return ProgramText(CauseProxyResolve).arg(proxy);
    case THttpFailureKind::ProxyConnect:
        return ProgramText(CauseProxyConnect).arg(proxy);
    case THttpFailureKind::ProxyRefused:
        return ProgramText(CauseProxyRefused).arg(proxy, detail);
    case THttpFailureKind::ProxyAnswered:
        if (failure.Status().Code == 407)
            return ProgramText(CauseProxyAuthentication).arg(proxy);
        return ProgramText(CauseProxyStatus).arg(proxy, QString::number(failure.Status().Code));
    case THttpFailureKind::ProxyNotProxy:
        return ProgramText(CauseProxyNotProxy).arg(proxy);
    case THttpFailureKind::TimedOut:
        return ProgramText(CauseTimedOut).arg(failure.Seconds());
    case THttpFailureKind::Broken:
        if (detail == QLatin1String(ConnectionResetDetail))
            return ProgramText(CauseReset);
        [[fallthrough]];
    case THttpFailureKind::Closed:
        return detail.isEmpty() ? ProgramText(CauseClosed) : ProgramText(CauseClosedBecause).arg(detail);
    case THttpFailureKind::Status: {
        const THttpStatus& status = failure.Status();
        return ProgramText(CauseStatus).arg(QString::number(status.Code), status.Reason).trimmed();
    }
    case THttpFailureKind::Tls:
        return ProgramText(CauseTls).arg(host, detail);
    case THttpFailureKind::Other:
        break;
    }
    QString text = failure.Text().simplified();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString FailureCause(const THttpError* failure, const TFailureContext& context, const QString& offlineFailure,
                     bool offlineMissing)
{
    using enum ProgramTextId;
    QString cause;
    if (!context.ProxyProblem.isEmpty())
        cause = ProgramText(CauseProxyUnused).arg(context.ProxyProblem);
    else if (failure)
        cause = ServiceCause(*failure, context);
    else
        cause = ProgramText(CauseNotTranslation);
    if (offlineFailure.isEmpty())
        return cause;
    cause = ProgramText(CauseAndOffline).arg(cause, offlineFailure);
    if (offlineMissing) {
        const QString package = DebianPairPackage(context.SourceLang, context.TargetLang);
        if (!package.isEmpty())
            cause += QLatin1Char(' ') + ProgramText(CauseDebianPackage).arg(package);
    }
    return cause;
}

QString DebianPairPackage(const QString& sourceLang, const QString& targetLang)
{
    // Debian 12's Apertium pairs between Parlino's languages; most translate
    // both ways, and the installed pair says which way it goes.
    struct TPackage
    {
        const char* Name;
        const char* First;
        const char* Second;
    };
    static constexpr std::array<TPackage, 34> packages{{
        {"apertium-afr-nld", "af", "nl"}, {"apertium-bel-rus", "be", "ru"}, {"apertium-cat-ita", "ca", "it"},
        {"apertium-spa-ita", "es", "it"}, {"apertium-dan-nor", "da", "no"}, {"apertium-swe-dan", "sv", "da"},
        {"apertium-swe-nor", "sv", "no"}, {"apertium-en-gl", "en", "gl"},   {"apertium-es-gl", "es", "gl"},
        {"apertium-pt-gl", "pt", "gl"},   {"apertium-eng-cat", "en", "ca"}, {"apertium-eng-spa", "en", "es"},
        {"apertium-eo-ca", "eo", "ca"},   {"apertium-eo-en", "eo", "en"},   {"apertium-eo-es", "eo", "es"},
        {"apertium-eo-fr", "eo", "fr"},   {"apertium-es-pt", "es", "pt"},   {"apertium-es-ro", "es", "ro"},
        {"apertium-fr-es", "fr", "es"},   {"apertium-eu-en", "eu", "en"},   {"apertium-eu-es", "eu", "es"},
        {"apertium-fra-cat", "fr", "ca"}, {"apertium-por-cat", "pt", "ca"}, {"apertium-spa-cat", "es", "ca"},
        {"apertium-hbs-eng", "sr", "en"}, {"apertium-hbs-mkd", "sr", "mk"}, {"apertium-hbs-slv", "sr", "sl"},
        {"apertium-ind-zlm", "id", "ms"}, {"apertium-isl-eng", "is", "en"}, {"apertium-isl-swe", "is", "sv"},
        {"apertium-mkd-bul", "mk", "bg"}, {"apertium-mkd-eng", "mk", "en"}, {"apertium-rus-ukr", "ru", "uk"},
        {"apertium-urd-hin", "ur", "hi"},
    }};
    // Serbo-Croatian serves Serbian, Croatian and Bosnian alike.
    const auto base = [](const QString& code) {
        return code == QLatin1String("hr") || code == QLatin1String("bs") ? QStringLiteral("sr") : code;
    };
    const QString a = base(sourceLang);
    const QString b = base(targetLang);
    for (const TPackage& p : packages) {
        const QString first = QLatin1String(p.First);
        const QString second = QLatin1String(p.Second);
        if ((a == first && b == second) || (a == second && b == first))
            return QLatin1String(p.Name);
    }
    return QString();
}
