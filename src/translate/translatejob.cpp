#include "translate/translatejob.h"

#include "translate/fallback.h"
#include "translate/onlineengine.h"
#include "translate/request.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

TMyThread::TMyThread(QObject* wnd, IHttpClient* http, QString text, QString sourceLang, QString targetLang,
                     QByteArray* buffer, QString serviceBaseUrl, TOfflineFallback* offline)
    : FWnd(wnd), FHttp(http), FText(std::move(text)), FSourceLang(std::move(sourceLang)),
      FTargetLang(std::move(targetLang)), FBuffer(buffer), FServiceBaseUrl(std::move(serviceBaseUrl)),
      FOffline(offline)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // All fields are set before the body can run.
    start();
}

void TMyThread::run()
{
    DoTranslate();
}

void TMyThread::DoTranslate()
{
    // Nothing may escape the thread body: that would end the program.
    try {
        TOnlineEngine online(*FHttp, FServiceBaseUrl);
        try {
            FBuffer->append(online.FetchAnswer(FText, FSourceLang, FTargetLang));
        } catch (const THttpError& failure) {
            if (!TranslateOffline(failure))
                throw;
        }
        Post(WM_TRANSLATE_DONE);
    } catch (const std::exception& e) {
        // Whatever the buffer already holds beyond blanks and control bytes
        // wins over the error text.
        if (std::all_of(FBuffer->cbegin(), FBuffer->cend(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20; })) {
            FBuffer->clear();
            FBuffer->append(e.what());
        }
        Post(WM_TRANSLATE_FAILED);
    } catch (...) {
        FBuffer->clear();
        Post(WM_TRANSLATE_FAILED);
    }
}

bool TMyThread::TranslateOffline(const THttpError& failure)
{
    if (!FOffline || !FOffline->Engine || !FallsBack(failure))
        return false;
    QString translation;
    try {
        translation = FOffline->Engine->Translate(FText, FSourceLang, FTargetLang);
    } catch (const std::exception&) {
        // No pair, no Apertium, or it failed: the service's failure is what
        // the user needs to hear about.
        return false;
    }
    FBuffer->clear();
    FBuffer->append(ToUtf8(translation));
    FOffline->Reason = FallbackReason(failure);
    FOffline->Used = true;
    return true;
}

void TMyThread::Post(QEvent::Type type)
{
    // The window waits for this thread before it is destroyed, so it is
    // still there; postEvent itself cannot fail.
    QCoreApplication::postEvent(FWnd, new QEvent(type));
}
