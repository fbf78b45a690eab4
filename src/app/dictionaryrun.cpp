#include "app/dictionaryrun.h"

#include "translate/httpclient.h"

#include <QThread>
#include <algorithm>

TDictionaryRun::~TDictionaryRun()
{
    FCurrent = 0;
    for (const auto& job : FJobs)
        job->Http->Abort();
    for (const auto& job : FJobs) {
        job->Thread->wait();
        // Its deleteLater may never run once the event loop has stopped.
        delete job->Thread;
    }
}

bool TDictionaryRun::Start(const IHttpClient& like, const QString& serviceBaseUrl, const QString& text,
                           const QString& sourceLang, const QString& targetLang)
{
    Abandon();
    std::unique_ptr<IHttpClient> http = FIdle ? std::move(FIdle) : like.Sibling();
    if (!http)
        return false;
    // The proxy may have changed in Options since the kept client was made.
    http->SetProxy(like.Proxy());
    // Before the thread starts: an abort from here on stays in force.
    http->PrepareRequestHeaders();
    auto job = std::make_unique<TJob>();
    job->Number = ++FNumber;
    job->Http = std::move(http);
    IHttpClient* client = job->Http.get();
    const quint64 number = job->Number;
    job->Thread = QThread::create(
        [this, client, number, serviceBaseUrl, text, sourceLang, targetLang, hl = FInterfaceLang] {
            std::optional<TDictionaryCard> card;
            try {
                card = RunDictionaryJob(*client, serviceBaseUrl, text, sourceLang, targetLang, hl);
            } catch (...) {
                // The card is an extra: whatever went wrong costs only the card.
            }
            // `this` outlives the thread: the destructor waits for it.
            QMetaObject::invokeMethod(
                this, [this, number, card = std::move(card), text] { Finished(number, card, text); },
                Qt::QueuedConnection);
        });
    job->Thread->setObjectName(QStringLiteral("dictionary"));
    connect(job->Thread, &QThread::finished, this, [this, ended = job.get()] { Ended(ended); });
    FCurrent = number;
    job->Thread->start();
    FJobs.push_back(std::move(job));
    return true;
}

void TDictionaryRun::Abandon()
{
    if (FCurrent == 0)
        return;
    for (const auto& job : FJobs) {
        if (job->Number == FCurrent)
            job->Http->Abort();
    }
    FCurrent = 0;
}

void TDictionaryRun::Finished(quint64 number, const std::optional<TDictionaryCard>& card, const QString& text)
{
    if (number != FCurrent)
        return;
    FCurrent = 0;
    if (card && !card->IsEmpty())
        emit CardReady(*card, text);
    else
        emit NoCard();
}

void TDictionaryRun::Ended(const TJob* job)
{
    const auto held =
        std::find_if(FJobs.begin(), FJobs.end(), [job](const auto& h) { return h.get() == job; });
    if (held == FJobs.end())
        return;
    (*held)->Thread->deleteLater();
    FIdle = std::move((*held)->Http);
    FJobs.erase(held);
}
