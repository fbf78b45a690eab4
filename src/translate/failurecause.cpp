#include "translate/failurecause.h"

#include <QStringList>
#include <array>

namespace {

// The service's failure in plain words.
QString ServiceCause(const THttpError& failure, const TFailureContext& context)
{
    const QString& host = context.ServiceHost;
    const QString& detail = failure.Detail();
    switch (failure.Kind()) {
    case THttpFailureKind::Resolve:
        return QStringLiteral("Could not reach %1: its name could not be resolved (no network?)").arg(host);
    case THttpFailureKind::Connect:
        return QStringLiteral("Could not reach %1: %2").arg(host, detail);
    case THttpFailureKind::ProxyResolve:
        return QStringLiteral("The proxy %1 could not be found").arg(context.Proxy);
    case THttpFailureKind::ProxyConnect:
        return QStringLiteral("The proxy %1 did not answer").arg(context.Proxy);
    case THttpFailureKind::ProxyRefused:
        return QStringLiteral("The proxy %1 refused the connection: %2").arg(context.Proxy, detail);
    case THttpFailureKind::ProxyAnswered:
        if (failure.Status().Code == 407)
            return QStringLiteral("The proxy %1 asks for a user name and password (407)").arg(context.Proxy);
        return QStringLiteral("The proxy %1 refused the connection (%2)")
            .arg(context.Proxy)
            .arg(failure.Status().Code);
    case THttpFailureKind::ProxyNotProxy:
        return QStringLiteral("The proxy %1 did not answer as a proxy").arg(context.Proxy);
    case THttpFailureKind::TimedOut:
        return QStringLiteral("No answer within %1 s").arg(failure.Seconds());
    case THttpFailureKind::Broken:
        if (detail == QLatin1String(ConnectionResetDetail))
            return QStringLiteral("The connection was reset before the answer was complete");
        [[fallthrough]];
    case THttpFailureKind::Closed:
        return detail.isEmpty()
                   ? QStringLiteral("The connection was closed before the answer was complete")
                   : QStringLiteral("The connection was closed before the answer was complete: %1")
                         .arg(detail);
    case THttpFailureKind::Status: {
        const THttpStatus& status = failure.Status();
        return QStringLiteral("The service answered HTTP %1 %2")
            .arg(status.Code)
            .arg(status.Reason)
            .trimmed();
    }
    case THttpFailureKind::Tls:
        return QStringLiteral("The secure connection to %1 failed: %2").arg(host, detail);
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
    QString cause;
    if (!context.ProxyProblem.isEmpty())
        cause = QStringLiteral("The proxy settings are not in use: ") + context.ProxyProblem;
    else if (failure)
        cause = ServiceCause(*failure, context);
    else
        cause = QStringLiteral("The answer was not a translation");
    if (offlineFailure.isEmpty())
        return cause;
    cause += QStringLiteral(". Offline: ") + offlineFailure;
    if (offlineMissing) {
        const QString package = DebianPairPackage(context.SourceLang, context.TargetLang);
        if (!package.isEmpty())
            cause += QStringLiteral(" Debian's package %1 may translate this pair.").arg(package);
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
