#include "app/translationrun.h"

#include "translate/httpclient.h"
#include "translate/offlineengine.h"

#include <utility>

TMyThread::TMyThread(QObject* wnd, IHttpClient* http, TJobRequest request, ITranslateEngine* offline)
    : TTranslationWorker(wnd, WM_TRANSLATE_DONE, WM_TRANSLATE_FAILED, http, std::move(request), offline)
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
    FOutcomeTaken = false;
    FJob =
        new TMyThread(FWnd, &FHttp, TJobRequest{text, sourceLang, targetLang, serviceBaseUrl, proxyProblem},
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
