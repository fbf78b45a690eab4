#include "platform/regularfile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TOpenStatus Fail(int fd, QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    if (fd >= 0)
        ::close(fd);
    return TOpenStatus::Failed;
}

} // namespace

TOpenStatus OpenRegularFile(QFile& file, const QString& path, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Fail(fd, reason, qt_error_string(errno));
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return Fail(fd, reason, qt_error_string(errno));
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return TOpenStatus::NotRegular;
    }
    // Some network file systems honour O_NONBLOCK on regular files too and
    // would answer a read with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Fail(fd, reason, qt_error_string(errno));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return Fail(fd, reason, file.errorString());
    return TOpenStatus::Opened;
}
