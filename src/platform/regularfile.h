#pragma once

#include <QString>

class QFile;

enum class TOpenStatus
{
    Opened,
    NotRegular,
    Failed
};

// Opens `file` on `path` for reading when it names a regular file. The open
// never waits: a FIFO would wait for a writer, and a name checked before the
// open can be swapped for a FIFO in between (a shared folder), so the type
// checked is that of what was opened. Reads block as usual afterwards. When
// Failed, `reason` gets the system's words for it.
TOpenStatus OpenRegularFile(QFile& file, const QString& path, QString* reason);
