#pragma once

#include <QString>

// The running program's own file and folder, found from /proc/self/exe as
// bytes. Qt's answer (QCoreApplication::applicationDirPath) is empty when a
// name on the way is not valid UTF-8, and a QString cannot hold such a name.

// The folder that holds the running program, as a path that Qt's file
// functions reach: the folder's own path when that is valid text, else
// /proc/self/fd/<n>, a descriptor held open on the folder for the life of the
// process.
QString ProgramFolder();

// The running program's file, to look at or to start again: its own path when
// that is valid text, else (also when the file has been replaced since the
// start) /proc/self/exe.
QString ProgramFile();

// The program's path where only text will do (the Exec line of an autostart
// entry); empty when it is not valid text.
QString ProgramPathText();

// The descriptor through which ProgramFolder() reaches the folder, or -1 when
// it names the folder itself.
int ProgramFolderDescriptor();

// Whether `path` starts at a descriptor's link (/proc/self/fd/<n>). Cleaning
// such a path by its letters would take "<link>/.." for the link's own
// folder, not for the parent of the folder it stands for.
bool IsDescriptorPath(const QString& path);
