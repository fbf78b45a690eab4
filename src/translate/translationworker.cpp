#include "translate/translationworker.h"

#include "lang/programtexts.h"
#include "translate/failurecause.h"
#include "translate/fallback.h"
#include "translate/httpclient.h"
#include "translate/onlineengine.h"

#include <QCoreApplication>
#include <QUrl>
#include <atomic>
#include <exception>

namespace {

std::atomic<quint64> LastJobNumber{0};

} // namespace

TOutcome RunTranslationJob(IHttpClient& http, ITranslateEngine* offline, const TJobRequest& request)
{
    try {
        const TProxySettings proxy = http.Proxy();
        const TFailureContext context{
            QUrl(request.ServiceBaseUrl).host(),
            proxy.Server.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(proxy.Server).arg(proxy.Port),
            request.ProxyProblem, request.SourceLang, request.TargetLang};
        TOnlineEngine online(http, request.ServiceBaseUrl);
        return DecideOutcome(
            FetchWithFallback(online, offline, request.Text, request.SourceLang, request.TargetLang),
            context);
    } catch (const std::exception& e) {
        return InternalFailure(e.what());
    } catch (...) {
        return InternalFailure(ProgramText(ProgramTextId::InternalUnknown).toUtf8().constData());
    }
}

TTranslationWorker::TTranslationWorker(QObject* receiver, QEvent::Type done, QEvent::Type failed,
                                       IHttpClient* http, TJobRequest request, ITranslateEngine* offline)
    : FWnd(receiver), FDone(done), FFailed(failed), FHttp(http), FRequest(std::move(request)),
      FOffline(offline), FJobNumber(++LastJobNumber)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TTranslationWorker::run()
{
    DoTranslate();
}

void TTranslationWorker::DoTranslate()
{
    TOutcome outcome = RunTranslationJob(*FHttp, FOffline, FRequest);
    const QEvent::Type type = outcome.ExchangeFailed() ? FFailed : FDone;
    // The receiver waits for this thread before it is destroyed, so it is
    // still there; postEvent itself cannot fail.
    QCoreApplication::postEvent(FWnd, new TJobEvent(type, std::move(outcome), FJobNumber));
}
