#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without a runtime directory the lock lives in a folder of the user's own
// in the temporary folder; a shared name there would let any other user hold
// the lock and keep the program from starting.
QString FallbackFolder()
{
    return QDir::tempPath() + QStringLiteral("/parlino-%1").arg(::getuid());
}

QString LockFolder()
{
    // Qt makes up /tmp/runtime-<name> when XDG_RUNTIME_DIR is unset; that
    // name is not ours to trust, so the unset case takes our own fallback. A
    // relative value is invalid by the base-directory rules, and Qt takes it
    // as it is.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
            return runtime;
    }
    return FallbackFolder();
}

QString LockFileIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

// The fallback folder, created if missing, only if it is a real folder (not a
// link) that belongs to this user and that nobody else may enter.
bool FallbackFolderIsSafe(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

TInstanceLock::~TInstanceLock()
{
    if (FFd >= 0)
        ::close(FFd);
}

QString TInstanceLock::LockFilePath(const QString& name)
{
    return LockFileIn(LockFolder(), name);
}

TInstanceLock::TResult TInstanceLock::Acquire(const QString& name)
{
    if (FFd >= 0)
        return TResult::Acquired;
    const QString folder = LockFolder();
    if (folder == FallbackFolder() && !FallbackFolderIsSafe(folder))
        return TResult::Unavailable;
    const QByteArray path = QFile::encodeName(LockFileIn(folder, name));
    // O_CLOEXEC: a program started by us must not inherit the lock.
    // O_NOFOLLOW: a planted link must not make us create or lock another file.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return TResult::Unavailable;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? TResult::HeldElsewhere : TResult::Unavailable;
    }
    FFd = fd;
    return TResult::Acquired;
}
