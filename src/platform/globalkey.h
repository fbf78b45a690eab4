#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

// One key combination for a global shortcut, as the window systems name it:
// the X11 keysym of the key (the unshifted one for letters) and the
// modifiers held with it.
struct TGlobalKey
{
    std::uint32_t Keysym = 0;
    Qt::KeyboardModifiers Modifiers;
};

// The combination a Qt key sequence in portable text names ("Ctrl+Alt+E").
// Nothing for a text that does not parse, that holds more or less than one
// combination, that names a key with no keysym here, or that would type a
// character (a letter, digit, space or sign with at most Shift): a global
// grab of such a key would take it from every program.
std::optional<TGlobalKey> ParseGlobalKey(const QString& portableText);

// The trigger as the XDG shortcuts format of the desktop portal writes
// it: modifiers in capitals, then the key's keysym name ("CTRL+ALT+e").
QString PortalTrigger(const TGlobalKey& key);
