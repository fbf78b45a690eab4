#include "platform/privatefiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Retries a system call that a signal interrupted.
template <typename F> auto Retrying(F call)
{
    decltype(call()) rc;
    do
        rc = call();
    while (rc == -1 && errno == EINTR);
    return rc;
}

class TFd final
{
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    // Closes now and tells whether the close succeeded; some file systems
    // report a failed write only here.
    bool Close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

bool WriteAll(int fd, QByteArrayView bytes, qsizetype faultAfter)
{
    if (faultAfter >= 0) {
        WriteAll(fd, bytes.first(qMin(faultAfter, bytes.size())), -1);
        errno = ENOSPC;
        return false;
    }
    while (!bytes.isEmpty()) {
        const ssize_t n =
            Retrying([&] { return ::write(fd, bytes.data(), static_cast<size_t>(bytes.size())); });
        if (n <= 0)
            return false;
        bytes = bytes.sliced(n);
    }
    return true;
}

} // namespace

bool MakePrivateFolders(const QString& dir)
{
    const QFileInfo info(dir);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !MakePrivateFolders(parent))
        return false;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    if (::mkdir(name.constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(dir).isDir();
    return ::chmod(name.constData(), 0700) == 0;
}

TFileContent ReadRegularFile(const QString& path, qint64 maxSize)
{
    TFileContent result;
    const TFd fd(Retrying(
        [&] { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (fd.Get() < 0) {
        result.Status =
            errno == ENOENT || errno == ENOTDIR ? TFileContent::Missing : TFileContent::Unreadable;
        return result;
    }
    struct stat st = {};
    if (::fstat(fd.Get(), &st) != 0) {
        result.Status = TFileContent::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Status = TFileContent::NotRegular;
        return result;
    }
    if (st.st_size > maxSize) {
        result.Status = TFileContent::TooLarge;
        return result;
    }
    // The file may grow while it is read; one byte over the limit tells.
    QByteArray bytes(static_cast<qsizetype>(maxSize) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t n =
            Retrying([&] { return ::read(fd.Get(), bytes.data() + size, bytes.size() - size); });
        if (n < 0) {
            result.Status = TFileContent::Unreadable;
            return result;
        }
        if (n == 0)
            break;
        size += n;
    }
    if (size > maxSize) {
        result.Status = TFileContent::TooLarge;
        return result;
    }
    bytes.truncate(size);
    result.Status = TFileContent::Read;
    result.Bytes = std::move(bytes);
    return result;
}

bool ReplaceFileDurably(const QString& target, const QByteArray& content, qsizetype faultAfter)
{
    QByteArray temporary = QFile::encodeName(target) + ".XXXXXX";
    // mkostemp creates the file with mode 0600: it may hold a proxy password.
    TFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    bool ok =
        ::fchmod(fd.Get(), 0600) == 0 && WriteAll(fd.Get(), content, faultAfter) && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    if (ok)
        ok = ::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const TFd dir(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return true;
}

TFileLock::TFileLock(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    int fd =
        Retrying([&] { return ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); });
    if (fd < 0 && errno == EACCES)
        fd = Retrying([&] { return ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); });
    if (fd < 0)
        return;
    if (Retrying([&] { return ::flock(fd, LOCK_EX); }) != 0) {
        ::close(fd);
        return;
    }
    FFd = fd;
}

TFileLock::~TFileLock()
{
    if (FFd >= 0)
        ::close(FFd);
}
