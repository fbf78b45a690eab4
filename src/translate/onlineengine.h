#pragma once

#include "translate/engine.h"
#include "translate/httpclient.h"

#include <QByteArray>

// The web service, over a client that the caller owns and has prepared
// (headers, proxy).
class TOnlineEngine final : public ITranslateEngine
{
public:
    TOnlineEngine(IHttpClient& http, QString serviceBaseUrl);

    // The service's answer as it came, unread; throws THttpError.
    QByteArray FetchAnswer(const QString& text, const QString& sourceLang, const QString& targetLang);

    // The answer read. A failed exchange throws its THttpError unchanged; an
    // answer that does not read throws TEngineError with the fixed text.
    QString Translate(const QString& text, const QString& sourceLang, const QString& targetLang) override;
    void Abort() override;

private:
    IHttpClient& FHttp;
    QString FServiceBaseUrl;
};
