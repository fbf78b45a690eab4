#pragma once

#include <QString>
#include <QStringList>

// The companion files the program needs beside it or in its data folder.
inline const QString BusyAnimationFile = QStringLiteral("norvanesys.rcc");
inline const QString SoundFile = QStringLiteral("Sound.wav");

// Where the program's companion files are looked for: the executable's
// directory (a portable build), then the shared data folder of an installed
// layout (../share/parlino seen from bin/).
QStringList CompanionDirs(const QString& exeDir);

// The full path of `fileName` in the first of CompanionDirs(exeDir) that holds
// it, or an empty string when it is nowhere.
QString FindCompanionFile(const QString& exeDir, const QString& fileName);

// The same, seen from the running executable.
QString CompanionFilePath(const QString& fileName);

// Whether `exeDir` holds an unpacked, portable copy (or a build tree): its
// companion files lie beside the executable, not in an installed data folder.
bool IsPortableLayout(const QString& exeDir);
