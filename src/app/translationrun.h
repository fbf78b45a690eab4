#pragma once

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
// WM_TRANSLATE_DONE or WM_TRANSLATE_FAILED to the window, with the job's
// outcome in the event, and deletes itself.
class TMyThread final : public TTranslationWorker
{
    Q_OBJECT

public:
    // Starts at once.
    TMyThread(QObject* wnd, IHttpClient* http, TJobRequest request, ITranslateEngine* offline);
};

// A translation job's life on the window's side: at most one worker at a
// time and the offline engine it may fall back to.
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
    // From Start until the window has taken the job's outcome; the worker's
    // thread may end a little later.
    bool Running() const { return !FJob.isNull() && !FOutcomeTaken; }
    void OutcomeTaken() { FOutcomeTaken = true; }

private:
    // Aborts a running job and waits for its thread.
    void End();

    QObject* FWnd;
    IHttpClient& FHttp;
    std::unique_ptr<TOfflineEngine> FOffline;
    QPointer<TMyThread> FJob;
    bool FOutcomeTaken = false;
};
