#pragma once

#include "translate/outcome.h"

#include <QEvent>
#include <QString>
#include <QThread>
#include <utility>

class IHttpClient;
class ITranslateEngine;

// What one translation job needs besides the client and the offline engine.
struct TJobRequest
{
    QString Text;
    QString SourceLang;
    QString TargetLang;
    QString ServiceBaseUrl;
    // Why the configured proxy is not in use, when it is not: the cause of a
    // failure says so first.
    QString ProxyProblem;
};

// One job from request to outcome on the calling thread: the service, and
// `offline` (none turns falling back off) when the service fails in a way
// that falls back. The worker's body; the terminal tool runs it without a
// thread. Never throws.
TOutcome RunTranslationJob(IHttpClient& http, ITranslateEngine* offline, const TJobRequest& request);

// A worker's completion event; the job's outcome travels with it.
class TJobEvent final : public QEvent
{
public:
    TJobEvent(Type type, TOutcome outcome, quint64 job = 0)
        : QEvent(type), Outcome(std::move(outcome)), Job(job)
    {}

    TOutcome Outcome;
    // The worker's JobNumber(): a receiver that has given a job up tells its
    // late outcome from the one it waits for.
    quint64 Job;
};

// The worker of one translation: it runs the job with the caller's client and
// posts one completion event to the receiver, of the type `done` (an answer
// came, or an offline translation) or `failed` (the exchange failed). It
// touches no widget and deletes itself once its body has returned; the
// caller starts it.
//
// The caller owns the client and the engine: before they go away it must call
// Abort on both and wait for the thread.
class TTranslationWorker : public QThread
{
    Q_OBJECT

public:
    TTranslationWorker(QObject* receiver, QEvent::Type done, QEvent::Type failed, IHttpClient* http,
                       TJobRequest request, ITranslateEngine* offline = nullptr);

    // Unique among the workers of the process; never 0.
    quint64 JobNumber() const { return FJobNumber; }

protected:
    void run() override;

private:
    void DoTranslate();

    QObject* FWnd;
    QEvent::Type FDone;
    QEvent::Type FFailed;
    IHttpClient* FHttp;
    TJobRequest FRequest;
    ITranslateEngine* FOffline;
    const quint64 FJobNumber;
};
