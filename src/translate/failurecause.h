#pragma once

#include "translate/httpclient.h"

#include <QString>

// What the user's request went through: the service's host and the proxy
// ("host:port", empty without one).
struct TFailureContext
{
    QString ServiceHost;
    QString Proxy;
    // Why the configured proxy is not in use, when it is not.
    QString ProxyProblem;
    QString SourceLang;
    QString TargetLang;
};

// Why the service gave no translation, in one or two short sentences for the
// status bar: `failure` is how the exchange failed, or null when an answer
// came that is not a translation. `offlineFailure` says why the offline
// engine could not help, when it was asked; `offlineMissing` that it could
// not because Apertium or the pair is not installed.
QString FailureCause(const THttpError* failure, const TFailureContext& context, const QString& offlineFailure,
                     bool offlineMissing);

// The Debian package of an Apertium pair between the two languages, in
// Parlino's codes; empty when Debian ships none.
QString DebianPairPackage(const QString& sourceLang, const QString& targetLang);
