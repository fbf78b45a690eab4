#pragma once

#include "translate/translationworker.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class IHttpClient;
class TOfflineEngine;

// The window's two completion events; both numbers lie in Qt's user event
// range.
inline constexpr auto WM_TRANSLATE_DONE = static_cast<QEvent::Type>(0x1401);
inline constexpr auto WM_TRANSLATE_FAILED = static_cast<QEvent::Type>(0x1402);

// The worker of one translation started from the main window: it posts
// WM_TRANSLATE_DONE or WM_TRANSLATE_FAILED to the window, with the job's
// outcome in the event, and deletes itself.
class TMyThread final : public TTranslationWorker
{
    Q_OBJECT

public:
    // Starts at once.
    TMyThread(QObject* wnd, IHttpClient* http, TJobRequest request, ITranslateEngine* offline);
};

// A translation job's life on the window's side: at most one job whose
// outcome the window waits for, and the jobs given up on, which are aborted
// and end on their own. Each job has an offline engine of its own to fall
// back to.
class TTranslationRun final : public QObject
{
public:
    TTranslationRun(QObject* wnd, IHttpClient& http);
    // Ends every job and waits for them: the workers use the window's client.
    ~TTranslationRun() override;
    TTranslationRun(const TTranslationRun&) = delete;
    TTranslationRun& operator=(const TTranslationRun&) = delete;

    // Prepares the client's request headers and starts the job; while a job
    // given up on may still use the client, the start waits for it to end.
    // `proxyProblem`: why the configured proxy is not in use, if it is not.
    void Start(const QString& text, const QString& sourceLang, const QString& targetLang,
               const QString& serviceBaseUrl, bool offlineFallback, const QString& proxyProblem);
    // Gives the running job up without waiting for it: its request and its
    // offline translation are aborted and its outcome will not be taken.
    // False when no job was running.
    bool Cancel();
    // Whether the event carries the outcome of the job the window waits for;
    // that job is over then. The outcome of a job given up on is not.
    bool Take(const TJobEvent& event);
    // Whether the window waits for a job's outcome.
    bool Running() const;

private:
    struct TJob
    {
        QPointer<TMyThread> Worker;
        std::unique_ptr<TOfflineEngine> Offline;
        quint64 Number = 0;
        bool GivenUp = false;
        bool Taken = false;
    };
    struct TStart
    {
        TJobRequest Request;
        bool OfflineFallback = false;
    };

    void Launch(TStart start);
    // Whether a job given up on may still use the client.
    bool GivenUpRunning() const;
    // A worker's thread has ended: its job goes, and a waiting start runs
    // once no job uses the client any more.
    void Ended(const TJob* job);

    QObject* FWnd;
    IHttpClient& FHttp;
    std::vector<std::unique_ptr<TJob>> FJobs;
    // A start that waits for the jobs given up on to end.
    std::optional<TStart> FWaiting;
};
