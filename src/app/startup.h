#pragma once

#include <QString>

class TfrmMain;
class TSelectionTranslator;

// Whether every companion file (BusyAnimationFile, then SoundFile) is found
// from `exeDir` and TLS is available; the TLS check stands between the two
// files, in the place of the TLS libraries.
bool CoreFilesPresent(const QString& exeDir, bool tlsAvailable);

// The program: single instance, companion check, main window, event loop.
// Returns the process exit code, which is 0 on every path.
int RunParlino(int argc, char** argv);

// The selection translator (the global shortcut and the D-Bus entry) beside
// `window`, owned by it. It starts after the window's first paint, or once
// the event loop runs when the window starts in the tray, and applies the
// shortcut setting again after every show and after a modal dialog of the
// window (Options) has closed.
TSelectionTranslator* CreateSelectionTranslator(TfrmMain& window);
