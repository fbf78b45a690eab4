#include "platform/userfolder.h"

#include <QByteArray>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateUserFolder(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    struct stat st = {};
    // The folder itself, not what a link there points to.
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    return (st.st_mode & S_IWUSR) != 0;
}
