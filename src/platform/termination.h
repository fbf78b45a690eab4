#pragma once

#include <functional>

class QObject;

// Routes SIGTERM, SIGINT and SIGHUP into the event loop: the handler only
// writes to a pipe, and `onSignal` runs later on the main thread, where it may
// close windows and quit. A second signal, or a first one after which the
// process still runs some seconds later (the main thread held up outside any
// event loop), ends the process at once with EndProcessNow. Call once, after
// the application object exists.
void HandleTerminationSignals(QObject* context, std::function<void()> onSignal);

// Ends the process at once with status 0, as a termination signal asks:
// nothing is written and no destructor runs; the kernel releases the locks and
// files. Async-signal-safe.
[[noreturn]] void EndProcessNow();
