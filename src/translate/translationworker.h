#pragma once

#include "translate/httpclient.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QThread>
#include <optional>
#include <utility>

class ITranslateEngine;

// What one job came to.
struct TJobResult
{
    // The service's answer, unread; after a failure the failure text, which
    // the answer parser turns into the message shown; after an offline
    // translation that translation in UTF-8.
    QByteArray Buffer;
    // Set when the service could not be used.
    std::optional<THttpError> ServiceFailure;
    // The service failed and the offline engine translated instead.
    bool Offline = false;
    // Why the offline engine could not help, when it was asked.
    QString OfflineFailure;
    // It could not because Apertium or the pair is not installed.
    bool OfflineMissing = false;
};

// A worker's completion event; its result travels with it.
class TJobEvent final : public QEvent
{
public:
    TJobEvent(Type type, TJobResult result) : QEvent(type), Result(std::move(result)) {}

    TJobResult Result;
};

// The worker of one translation: it forms the request, sends it with the
// caller's client and posts one completion event to the receiver, of the type
// `done` (an answer came, or an offline translation) or `failed`. It touches
// no widget and deletes itself once its body has returned; the caller starts
// it.
//
// When the service cannot be reached, times out, closes the connection or
// rate-limits, and `offline` names an engine, the worker translates with that
// engine instead; if that fails too, the service's failure stands.
//
// The caller owns the client and the engine: before they go away it must call
// Abort on both and wait for the thread.
class TTranslationWorker : public QThread
{
    Q_OBJECT

public:
    TTranslationWorker(QObject* receiver, QEvent::Type done, QEvent::Type failed, IHttpClient* http,
                       QString text, QString sourceLang, QString targetLang, QString serviceBaseUrl,
                       ITranslateEngine* offline = nullptr);

protected:
    void run() override;

private:
    void DoTranslate();
    void Post(QEvent::Type type, TJobResult result);

    QObject* FWnd;
    QEvent::Type FDone;
    QEvent::Type FFailed;
    IHttpClient* FHttp;
    QString FText;
    QString FSourceLang;
    QString FTargetLang;
    QString FServiceBaseUrl;
    ITranslateEngine* FOffline;
};
