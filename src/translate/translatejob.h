#pragma once

#include "translate/engine.h"
#include "translate/httpclient.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QThread>

// Posted to the window when a job's ResultBuffer holds the answer, or the
// failure text. Both numbers lie in Qt's user event range.
inline constexpr auto WM_TRANSLATE_DONE = static_cast<QEvent::Type>(0x1401);
inline constexpr auto WM_TRANSLATE_FAILED = static_cast<QEvent::Type>(0x1402);

// A job's way round a service it cannot use. The window owns it, as it owns
// the buffer.
struct TOfflineFallback
{
    // The engine for a failure that falls back; none turns falling back off.
    ITranslateEngine* Engine = nullptr;
    // Set by the worker before it posts WM_TRANSLATE_DONE: the buffer holds
    // the offline translation as UTF-8 text, and Reason says why the service
    // was not used.
    bool Used = false;
    QString Reason;
};

// The worker of one translation. It forms the request, sends it with the
// window's client, fills the buffer and posts one of the two events; it
// touches no widget. It deletes itself once its body has returned.
//
// When the service cannot be reached, times out, closes the connection or
// rate-limits, and `offline` names an engine, the worker translates with that
// engine instead; if that fails too, the service's failure stands.
//
// The window owns the client, the buffer and the offline engine: before it
// goes away it must call Abort on the client and the engine and wait for the
// thread.
class TMyThread final : public QThread
{
    Q_OBJECT

public:
    TMyThread(QObject* wnd, IHttpClient* http, QString text, QString sourceLang, QString targetLang,
              QByteArray* buffer, QString serviceBaseUrl, TOfflineFallback* offline = nullptr);

protected:
    void run() override;

private:
    void DoTranslate();
    // The offline translation into the buffer; false when there is none.
    bool TranslateOffline(const THttpError& failure);
    void Post(QEvent::Type type);

    QObject* FWnd;
    IHttpClient* FHttp;
    QString FText;
    QString FSourceLang;
    QString FTargetLang;
    QByteArray* FBuffer;
    QString FServiceBaseUrl;
    TOfflineFallback* FOffline;
};
