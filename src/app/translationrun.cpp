#include "app/translationrun.h"

#include "translate/fallback.h"
#include "translate/httpclient.h"
#include "translate/offlineengine.h"

#include <QUrl>
#include <utility>

TMyThread::TMyThread(QObject* wnd, IHttpClient* http, QString text, QString sourceLang, QString targetLang,
                     QString serviceBaseUrl, ITranslateEngine* offline)
    : TTranslationWorker(wnd, WM_TRANSLATE_DONE, WM_TRANSLATE_FAILED, http, std::move(text),
                         std::move(sourceLang), std::move(targetLang), std::move(serviceBaseUrl), offline)
{
    // All fields are set before the body can run.
    start();
}

TTranslationRun::TTranslationRun(QObject* wnd, IHttpClient& http)
    : FWnd(wnd), FHttp(http), FOffline(std::make_unique<TOfflineEngine>())
{}

TTranslationRun::~TTranslationRun()
{
    End();
}

void TTranslationRun::Start(const QString& text, const QString& sourceLang, const QString& targetLang,
                            const QString& serviceBaseUrl, bool offlineFallback, const QString& proxyProblem)
{
    const TProxySettings proxy = FHttp.Proxy();
    FContext = TFailureContext{
        QUrl(serviceBaseUrl).host(),
        proxy.Server.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(proxy.Server).arg(proxy.Port),
        proxyProblem, sourceLang, targetLang};
    FJob = new TMyThread(FWnd, &FHttp, text, sourceLang, targetLang, serviceBaseUrl,
                         offlineFallback ? FOffline.get() : nullptr);
}

void TTranslationRun::End()
{
    if (!FJob)
        return;
    FHttp.Abort();
    FOffline->Abort();
    FJob->wait();
    // Its deleteLater may never run once the event loop has stopped.
    delete FJob.data();
}

TJobOutcome TTranslationRun::Read(const TJobEvent& event) const
{
    const TJobResult& result = event.Result;
    if (result.Offline && result.ServiceFailure)
        return {TParseResult{DecodeResultBuffer(result.Buffer), QString()},
                OfflineNotice(FallbackReason(*result.ServiceFailure))};
    // The same as decoding the bytes first, without the round trip.
    TParseResult parsed = ParseTranslationBytes(result.Buffer);
    QString cause = FailureCause(result, parsed, FContext);
    return {std::move(parsed), std::move(cause)};
}
