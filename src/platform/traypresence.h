#pragma once

#include <optional>

// Whether a system tray owns the X11 tray selection of the display right now;
// no answer when the program does not run on X11.
//
// WORKAROUND: X11, Qt 6.4. Qt stops watching the tray once a new one has
// announced itself (a panel that restarted), so QSystemTrayIcon keeps
// reporting a tray after that one has gone too.
std::optional<bool> X11TrayOwned();
