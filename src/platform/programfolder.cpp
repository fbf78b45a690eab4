#include "platform/programfolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString DescriptorFolder = QStringLiteral("/proc/self/fd/");

struct TProgramPaths
{
    QString Folder;
    QString File;
    QString Text;
    int FolderFd = -1;
};

QByteArray LinkTarget(const char* link)
{
    QByteArray target(256, Qt::Uninitialized);
    while (target.size() <= 1024 * 1024) {
        const ssize_t n = ::readlink(link, target.data(), size_t(target.size()));
        if (n < 0)
            return QByteArray();
        if (n < target.size()) {
            target.truncate(n);
            return target;
        }
        target.resize(target.size() * 2);
    }
    return QByteArray();
}

// Whether the bytes come back unchanged through a QString, as every Qt file
// function passes them.
bool IsText(const QByteArray& name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

TProgramPaths Find()
{
    TProgramPaths paths;
    QByteArray exe = LinkTarget("/proc/self/exe");
    if (!exe.startsWith('/')) {
        // No /proc: Qt's answer is the best there is.
        paths.File = paths.Text = QCoreApplication::applicationFilePath();
        paths.Folder = QCoreApplication::applicationDirPath();
        return paths;
    }
    // The kernel's mark for a program file replaced since it started (an
    // upgrade): the new file is the one to name, the running one is still
    // reached through the link.
    const QByteArray deleted(" (deleted)");
    const bool replaced = exe.endsWith(deleted) && ::access(exe.constData(), F_OK) != 0;
    if (replaced)
        exe.chop(deleted.size());
    const qsizetype slash = exe.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : exe.first(slash);
    paths.File = QStringLiteral("/proc/self/exe");
    if (IsText(exe)) {
        paths.Text = QFile::decodeName(exe);
        if (!replaced)
            paths.File = paths.Text;
        paths.Folder = QFile::decodeName(folder);
        return paths;
    }
    if (IsText(folder)) {
        paths.Folder = QFile::decodeName(folder);
        return paths;
    }
    paths.FolderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (paths.FolderFd >= 0)
        paths.Folder = DescriptorFolder + QString::number(paths.FolderFd);
    return paths;
}

const TProgramPaths& Paths()
{
    static const TProgramPaths paths = Find();
    return paths;
}

} // namespace

QString ProgramFolder()
{
    return Paths().Folder;
}

QString ProgramFile()
{
    return Paths().File;
}

QString ProgramPathText()
{
    return Paths().Text;
}

int ProgramFolderDescriptor()
{
    return Paths().FolderFd;
}

bool IsDescriptorPath(const QString& path)
{
    return path.startsWith(DescriptorFolder);
}
