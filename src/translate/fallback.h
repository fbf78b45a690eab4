#pragma once

#include "translate/httpclient.h"

#include <QString>

// What kept the service from translating, as far as doing without it goes.
enum class TServiceFailure
{
    // No answer at all: no name, no route, no connection, no proxy.
    Unreachable,
    TimedOut,
    // The peer closed the connection without a complete answer.
    Closed,
    // 429, 503, or a 403 that says it is a rate limit: come back later.
    RateLimited,
    // Any other refusal or status, a cancelled request, an answer too large.
    Other,
};

TServiceFailure ClassifyServiceFailure(const THttpError& error);

// Whether a translation that failed this way may be done offline instead. A
// refusal that is not about the rate (the service turned this client away)
// and an answer that came but does not read are shown as they are.
bool FallsBack(TServiceFailure failure);
bool FallsBack(const THttpError& error);

// Why the service was not used, for the user: the fixed text of a known
// failure, otherwise the client's own message, which says more than the
// parse-failure text would.
QString FallbackReason(const THttpError& error);

// What the status bar and the command-line tool say about an offline result.
QString OfflineNotice(const QString& reason);
