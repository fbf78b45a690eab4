#include "translate/onlineengine.h"

#include "translate/outcome.h"
#include "translate/parse.h"
#include "translate/request.h"

#include <utility>

TOnlineEngine::TOnlineEngine(IHttpClient& http, QString serviceBaseUrl)
    : FHttp(http), FServiceBaseUrl(std::move(serviceBaseUrl))
{}

QByteArray TOnlineEngine::FetchAnswer(const QString& text, const QString& sourceLang,
                                      const QString& targetLang)
{
    const TTranslateRequest request = FormTranslateRequest(FServiceBaseUrl, text, sourceLang, targetLang);
    return request.Post ? FHttp.Post(request.Url, request.Body) : FHttp.Get(request.Url);
}

QString TOnlineEngine::Translate(const QString& text, const QString& sourceLang, const QString& targetLang)
{
    std::optional<QString> translation = ParseTranslation(FetchAnswer(text, sourceLang, targetLang));
    if (!translation)
        throw TEngineError(ResultErrors::ParseFailed.toStdString());
    return std::move(*translation);
}

void TOnlineEngine::Abort()
{
    FHttp.Abort();
}
