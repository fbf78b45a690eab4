#include "platform/companions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef PARLINO_DATA_RELDIR
#define PARLINO_DATA_RELDIR "../share/parlino"
#endif

QStringList CompanionDirs(const QString& exeDir)
{
    return {exeDir, QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(PARLINO_DATA_RELDIR))};
}

QString FindCompanionFile(const QString& exeDir, const QString& fileName)
{
    for (const QString& dir : CompanionDirs(exeDir)) {
        const QFileInfo info(dir + QLatin1Char('/') + fileName);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

bool IsPortableLayout(const QString& exeDir)
{
    return !exeDir.isEmpty() && QFileInfo(exeDir + QLatin1Char('/') + BusyAnimationFile).isFile();
}

QString CompanionFilePath(const QString& fileName)
{
    return FindCompanionFile(QCoreApplication::applicationDirPath(), fileName);
}
