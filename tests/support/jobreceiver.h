#pragma once

#include "translate/translationworker.h"

#include <QEvent>
#include <QList>
#include <QObject>

// Stands in for the main window in job tests: starts workers that post its
// own two event types, and records which completion events arrived with
// their results.
class TJobReceiver : public QObject
{
public:
    static constexpr auto Done = static_cast<QEvent::Type>(QEvent::User + 1);
    static constexpr auto Failed = static_cast<QEvent::Type>(QEvent::User + 2);

    QList<int> FEvents;
    QList<TJobResult> FResults;

    TTranslationWorker* Start(IHttpClient& http, const QString& text, const QString& from, const QString& to,
                              const QString& serviceBaseUrl, ITranslateEngine* offline = nullptr)
    {
        auto* job =
            new TTranslationWorker(this, Done, Failed, &http, text, from, to, serviceBaseUrl, offline);
        job->start();
        return job;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == Done || e->type() == Failed) {
            FEvents.append(e->type());
            FResults.append(static_cast<TJobEvent*>(e)->Result);
            return true;
        }
        return QObject::event(e);
    }
};
