#include "platform/companions.h"

#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>

#ifndef PARLINO_DATA_RELDIR
#define PARLINO_DATA_RELDIR "../share/parlino"
#endif

QStringList CompanionDirs(const QString& exeDir)
{
    const QString shared = exeDir + QLatin1Char('/') + QStringLiteral(PARLINO_DATA_RELDIR);
    return {exeDir, IsDescriptorPath(exeDir) ? shared : QDir::cleanPath(shared)};
}

QString FindCompanionFile(const QString& exeDir, const QString& fileName)
{
    for (const QString& dir : CompanionDirs(exeDir)) {
        const QString path = dir + QLatin1Char('/') + fileName;
        const QFileInfo info(path);
        if (info.isFile())
            return IsDescriptorPath(path) ? path : info.absoluteFilePath();
    }
    return {};
}

bool IsPortableLayout(const QString& exeDir)
{
    return !exeDir.isEmpty() && QFileInfo(exeDir + QLatin1Char('/') + BusyAnimationFile).isFile();
}

QString CompanionFilePath(const QString& fileName)
{
    return FindCompanionFile(ProgramFolder(), fileName);
}
