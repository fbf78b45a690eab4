#pragma once

#include "translate/parse.h"
#include "translate/translationworker.h"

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

// Why a job did not come to a translation, in one or two short sentences for
// the status bar; empty when it did.
QString FailureCause(const TJobResult& result, const TParseResult& parsed, const TFailureContext& context);

// The Debian package of an Apertium pair between the two languages, in
// Parlino's codes; empty when Debian ships none.
QString DebianPairPackage(const QString& sourceLang, const QString& targetLang);
