#pragma once

#include "translate/failurecause.h"
#include "translate/parse.h"
#include "translate/translationworker.h"

#include <QPointer>
#include <QString>
#include <memory>

class IHttpClient;
class TOfflineEngine;

// The window's two completion events; both numbers lie in Qt's user event
// range.
inline constexpr auto WM_TRANSLATE_DONE = static_cast<QEvent::Type>(0x1401);
inline constexpr auto WM_TRANSLATE_FAILED = static_cast<QEvent::Type>(0x1402);

// The worker of one translation started from the main window: it posts
// WM_TRANSLATE_DONE or WM_TRANSLATE_FAILED to the window, with the result in
// the event, and deletes itself.
class TMyThread final : public TTranslationWorker
{
    Q_OBJECT

public:
    // Starts at once.
    TMyThread(QObject* wnd, IHttpClient* http, QString text, QString sourceLang, QString targetLang,
              QString serviceBaseUrl, ITranslateEngine* offline);
};

// What the window shows for a finished job.
struct TJobOutcome
{
    TParseResult Result;
    // For the status bar: the note on an offline translation, or why there
    // is no translation; empty after a translation from the service.
    QString Notice;
};

// A translation job's life on the window's side: at most one worker at a
// time, the offline engine it may fall back to, and the reading of what it
// posts.
class TTranslationRun final
{
public:
    TTranslationRun(QObject* wnd, IHttpClient& http);
    // Ends a running job: the worker uses the window's client and this
    // object's engine.
    ~TTranslationRun();
    TTranslationRun(const TTranslationRun&) = delete;
    TTranslationRun& operator=(const TTranslationRun&) = delete;

    // `proxyProblem`: why the configured proxy is not in use, if it is not.
    void Start(const QString& text, const QString& sourceLang, const QString& targetLang,
               const QString& serviceBaseUrl, bool offlineFallback, const QString& proxyProblem);
    bool Running() const { return !FJob.isNull(); }

    // The outcome a completion event of the last job carries.
    TJobOutcome Read(const TJobEvent& event) const;

private:
    // Aborts a running job and waits for its thread.
    void End();

    QObject* FWnd;
    IHttpClient& FHttp;
    std::unique_ptr<TOfflineEngine> FOffline;
    QPointer<TMyThread> FJob;
    // What the last job went through, to say why it failed.
    TFailureContext FContext;
};
