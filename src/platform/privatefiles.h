#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Files that may hold secrets (the settings with a proxy password, the
// autostart entry): created for the user alone, read without trusting what
// the path names, replaced only whole.

// Creates the missing folders of `dir` readable by the user alone (0700),
// whatever the umask.
bool MakePrivateFolders(const QString& dir);

struct TFileContent
{
    enum
    {
        Read,
        Missing,
        Unreadable,
        NotRegular,
        TooLarge
    } Status = Missing;
    QByteArray Bytes;
};

// Opens without blocking (a FIFO would wait for a writer) and reads only a
// regular file of at most `maxSize` bytes (a device such as /dev/zero never
// ends).
TFileContent ReadRegularFile(const QString& path, qint64 maxSize);

// Writes `content` to a temporary file (mode 0600) beside `target` and renames
// it over `target` only when every byte is on disk, so a full disk or a crash
// leaves the old file whole. Every step is checked: a buffered writer can
// report success although its last flush failed. `faultAfter` >= 0 stops the
// write after that many bytes, as a full disk would (tests).
bool ReplaceFileDurably(const QString& target, const QByteArray& content, qsizetype faultAfter = -1);

// An advisory lock, held for the object's life, on the file `lockPath`
// (created when missing, never followed through a link). Serialises
// read-change-write cycles among threads and processes. The lock file stays:
// removing it would let a waiting writer lock a file that no longer has the
// name.
class TFileLock final
{
public:
    explicit TFileLock(const QString& lockPath);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Held() const { return FFd >= 0; }

private:
    int FFd = -1;
};
