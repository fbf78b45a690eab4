#pragma once

#include <QString>

// Whether every companion file (BusyAnimationFile, then SoundFile) is found
// from `exeDir` and TLS is available; the TLS check stands between the two
// files, in the place of the TLS libraries.
bool CoreFilesPresent(const QString& exeDir, bool tlsAvailable);

// The program: single instance, companion check, main window, event loop.
// Returns the process exit code, which is 0 on every path.
int RunParlino(int argc, char** argv);
