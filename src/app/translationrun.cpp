#include "app/translationrun.h"

#include "translate/httpclient.h"
#include "translate/offlineengine.h"

#include <algorithm>
#include <utility>

TMyThread::TMyThread(QObject* wnd, IHttpClient* http, TJobRequest request, ITranslateEngine* offline)
    : TTranslationWorker(wnd, WM_TRANSLATE_DONE, WM_TRANSLATE_FAILED, http, std::move(request), offline)
{
    // All fields are set before the body can run.
    start();
}

TTranslationRun::TTranslationRun(QObject* wnd, IHttpClient& http) : FWnd(wnd), FHttp(http) {}

TTranslationRun::~TTranslationRun()
{
    FWaiting.reset();
    if (FJobs.empty())
        return;
    FHttp.Abort();
    for (const auto& job : FJobs)
        job->Offline->Abort();
    for (const auto& job : FJobs) {
        if (!job->Worker)
            continue;
        job->Worker->wait();
        // Its deleteLater may never run once the event loop has stopped.
        delete job->Worker.data();
    }
}

void TTranslationRun::Start(const QString& text, const QString& sourceLang, const QString& targetLang,
                            const QString& serviceBaseUrl, bool offlineFallback, const QString& proxyProblem)
{
    TStart start{TJobRequest{text, sourceLang, targetLang, serviceBaseUrl, proxyProblem}, offlineFallback};
    // Preparing the headers clears the client's abort, which a job given up
    // on may not have seen yet.
    if (GivenUpRunning())
        FWaiting = std::move(start);
    else
        Launch(std::move(start));
}

bool TTranslationRun::GivenUpRunning() const
{
    return std::any_of(FJobs.begin(), FJobs.end(), [](const auto& job) { return job->GivenUp; });
}

void TTranslationRun::Launch(TStart start)
{
    FHttp.PrepareRequestHeaders();
    auto job = std::make_unique<TJob>();
    job->Offline = std::make_unique<TOfflineEngine>();
    job->Worker = new TMyThread(FWnd, &FHttp, std::move(start.Request),
                                start.OfflineFallback ? job->Offline.get() : nullptr);
    job->Number = job->Worker->JobNumber();
    connect(job->Worker, &QThread::finished, this, [this, ended = job.get()] { Ended(ended); });
    FJobs.push_back(std::move(job));
}

bool TTranslationRun::Cancel()
{
    if (FWaiting) {
        FWaiting.reset();
        return true;
    }
    const auto running = std::find_if(FJobs.begin(), FJobs.end(),
                                      [](const auto& job) { return !job->GivenUp && !job->Taken; });
    if (running == FJobs.end())
        return false;
    (*running)->GivenUp = true;
    FHttp.Abort();
    (*running)->Offline->Abort();
    return true;
}

bool TTranslationRun::Take(const TJobEvent& event)
{
    for (const auto& job : FJobs) {
        if (job->Number == event.Job && !job->GivenUp && !job->Taken) {
            job->Taken = true;
            return true;
        }
    }
    return false;
}

bool TTranslationRun::Running() const
{
    return FWaiting || std::any_of(FJobs.begin(), FJobs.end(),
                                   [](const auto& job) { return !job->GivenUp && !job->Taken; });
}

void TTranslationRun::Ended(const TJob* job)
{
    std::erase_if(FJobs, [job](const auto& held) { return held.get() == job; });
    if (FWaiting && !GivenUpRunning())
        Launch(*std::exchange(FWaiting, std::nullopt));
}
