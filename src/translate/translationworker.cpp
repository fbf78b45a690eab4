#include "translate/translationworker.h"

#include "translate/fallback.h"
#include "translate/onlineengine.h"
#include "translate/request.h"

#include <QCoreApplication>
#include <utility>

TTranslationWorker::TTranslationWorker(QObject* receiver, QEvent::Type done, QEvent::Type failed,
                                       IHttpClient* http, QString text, QString sourceLang,
                                       QString targetLang, QString serviceBaseUrl, ITranslateEngine* offline)
    : FWnd(receiver), FDone(done), FFailed(failed), FHttp(http), FText(std::move(text)),
      FSourceLang(std::move(sourceLang)), FTargetLang(std::move(targetLang)),
      FServiceBaseUrl(std::move(serviceBaseUrl)), FOffline(offline)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TTranslationWorker::run()
{
    DoTranslate();
}

void TTranslationWorker::DoTranslate()
{
    TJobResult result;
    // Nothing may escape the thread body: that would end the program.
    try {
        TOnlineEngine online(*FHttp, FServiceBaseUrl);
        TFetchOutcome outcome = FetchWithFallback(online, FOffline, FText, FSourceLang, FTargetLang);
        result.ServiceFailure = std::move(outcome.ServiceFailure);
        result.OfflineFailure = std::move(outcome.OfflineFailure);
        result.OfflineMissing = outcome.OfflineMissing;
        if (outcome.Offline) {
            result.Buffer = ToUtf8(*outcome.Offline);
            result.Offline = true;
        } else if (result.ServiceFailure) {
            result.Buffer = QByteArray(result.ServiceFailure->what());
            return Post(FFailed, std::move(result));
        } else {
            result.Buffer = std::move(outcome.Answer);
        }
        Post(FDone, std::move(result));
    } catch (const std::exception& e) {
        result.Buffer = QByteArray(e.what());
        Post(FFailed, std::move(result));
    } catch (...) {
        result.Buffer.clear();
        Post(FFailed, std::move(result));
    }
}

void TTranslationWorker::Post(QEvent::Type type, TJobResult result)
{
    // The receiver waits for this thread before it is destroyed, so it is
    // still there; postEvent itself cannot fail.
    QCoreApplication::postEvent(FWnd, new TJobEvent(type, std::move(result)));
}
