#pragma once

#include <QCoreApplication>
#include <QEvent>

// Delivers everything already queued: posted events, zero-time timers and
// calls, deferred deletes and pending window-system events. What a step
// could still set off in this process has then happened, so a check that
// nothing happened needs no fixed wait.
inline void DeliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
