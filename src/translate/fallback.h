#pragma once

#include "translate/httpclient.h"

#include <QByteArray>
#include <QString>
#include <optional>

class ITranslateEngine;
class TOnlineEngine;

// Whether a translation whose exchange failed this way may be done offline
// instead: no answer at all (no name, no route, no connection, no proxy), a
// time limit, a closed connection, and 429, 503 or a 403 that says it is a
// rate limit (come back later). A refusal that is not about the rate (the
// service turned this client away) and an answer that came but does not
// read are shown as they are.
bool FallsBack(const THttpError& error);

// What one request came to: the service's answer, or its failure and what
// the offline engine made of the text instead.
struct TFetchOutcome
{
    // The service's answer as it came, unread; empty when it failed.
    QByteArray Answer;
    // Set when the service could not be used.
    std::optional<THttpError> ServiceFailure;
    // The offline translation, when the service failed in a way that falls
    // back and the offline engine could take the text.
    std::optional<QString> Offline;
    // Why the offline engine could not help, when it was asked.
    QString OfflineFailure;
    // It could not because Apertium or the pair is not installed.
    bool OfflineMissing = false;
};

// The service first; for a failure that falls back, `offline` (none turns
// falling back off). Errors other than the service's own propagate.
TFetchOutcome FetchWithFallback(TOnlineEngine& online, ITranslateEngine* offline, const QString& text,
                                const QString& sourceLang, const QString& targetLang);
