#pragma once

#include <QString>

// Why the global shortcut the settings name could not be had, as the
// selection translator last found it; the Options dialog's Shortcut page
// says so beside the key. Main thread only.
struct TShortcutRefusal
{
    // The setting as it was applied, and the reason ("another program holds
    // it"); both empty while the shortcut works, is off or is being set up.
    QString Setting;
    QString Reason;
};

TShortcutRefusal& LastShortcutRefusal();
