#pragma once

#include "translate/translatejob.h"

#include <QEvent>
#include <QList>
#include <QObject>

// Stands in for the main window in job tests: records which completion
// events arrived.
class TJobReceiver : public QObject
{
public:
    QList<int> FEvents;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == WM_TRANSLATE_DONE || e->type() == WM_TRANSLATE_FAILED) {
            FEvents.append(e->type());
            return true;
        }
        return QObject::event(e);
    }
};
