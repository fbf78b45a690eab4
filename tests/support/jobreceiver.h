#pragma once

#include "translate/translationworker.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <vector>

// Stands in for the main window in job tests: starts workers that post its
// own two event types, and records which completion events arrived with
// their outcomes.
class TJobReceiver : public QObject
{
public:
    static constexpr auto Done = static_cast<QEvent::Type>(QEvent::User + 1);
    static constexpr auto Failed = static_cast<QEvent::Type>(QEvent::User + 2);

    QList<int> FEvents;
    std::vector<TOutcome> FOutcomes;

    TTranslationWorker* Start(IHttpClient& http, const QString& text, const QString& from, const QString& to,
                              const QString& serviceBaseUrl, ITranslateEngine* offline = nullptr)
    {
        auto* job = new TTranslationWorker(this, Done, Failed, &http,
                                           TJobRequest{text, from, to, serviceBaseUrl, QString()}, offline);
        job->start();
        return job;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == Done || e->type() == Failed) {
            FEvents.append(e->type());
            FOutcomes.push_back(std::move(static_cast<TJobEvent*>(e)->Outcome));
            return true;
        }
        return QObject::event(e);
    }
};
