#pragma once

#include <QString>

// Qt's CUPS print engine hands a finished job to the print server and drops
// the answer, so a queue that refuses jobs (cupsreject, a full spool, a
// forbidden user) looks like a printed page. The answer is still libcups's
// last status on the thread that printed.

// Why the print server refused the last job this thread handed it, in the
// server's words; empty when it took the job or no CUPS library is there.
// Only meaningful right after a job went to a CUPS printer.
QString LastPrintJobRefusal();
