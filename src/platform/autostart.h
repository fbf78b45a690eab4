#pragma once

#include <QByteArray>
#include <QString>

// Starting the program when the user logs in to the desktop, through an XDG
// autostart entry: $XDG_CONFIG_HOME/autostart/Parlino.desktop (by default
// ~/.config/autostart/).

// Where the entry lives.
QString AutostartEntryPath();

// Writes the entry so that it starts `executable` (an absolute path), replacing
// an earlier one, and creates the autostart folder when it is missing. The new
// entry replaces the old one in a single step. Returns false when the entry
// cannot be written; nothing has changed then.
bool WriteAutostartEntry(const QString& executable);

// Removes the entry. True when there is none afterwards, also when there was
// none to begin with.
bool RemoveAutostartEntry();

// `argument` as the Exec key of a desktop entry takes it: quoted when it holds
// a reserved character, field-code percent signs doubled, and escaped for a
// string value. Empty when it cannot be written (control characters).
QString DesktopExecArgument(const QString& argument);

// The entry's text for `executable`; empty when the path cannot be written.
QByteArray AutostartEntryContent(const QString& executable);
