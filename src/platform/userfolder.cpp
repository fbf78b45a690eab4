#include "platform/userfolder.h"

#include "platform/programfolder.h"

#include <QByteArray>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateUserFolder(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    struct stat st = {};
    // The folder itself, not what a link there points to; the program's own
    // folder may only be reachable through the descriptor held on it.
    const int fd = ProgramFolderDescriptor();
    const int rc = fd >= 0 && dir == ProgramFolder() ? ::fstat(fd, &st)
                                                     : ::lstat(QFile::encodeName(dir).constData(), &st);
    if (rc != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    return (st.st_mode & S_IWUSR) != 0;
}
