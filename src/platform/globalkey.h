#pragma once

#include <QKeyCombination>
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

// Why `combination` cannot be a global shortcut, in a few words; empty when
// it can. A global key is taken from every program, so a key that types or
// edits (a letter, Return, Backspace, an arrow, with Shift or not) needs
// Ctrl, Alt or Meta; F1 to F35, Print, Pause and the media and launcher keys
// may stand alone. The setting and the Options field both follow this rule.
QString GlobalKeyRefusal(QKeyCombination combination);

// The key `combination` names, or nothing when GlobalKeyRefusal refuses it.
std::optional<TGlobalKey> GlobalKeyOf(QKeyCombination combination);

// The key a Qt key sequence in portable text names ("Ctrl+Alt+E"). Nothing
// for a text that does not parse, that holds more or less than one
// combination, or whose combination GlobalKeyOf refuses.
std::optional<TGlobalKey> ParseGlobalKey(const QString& portableText);

// The trigger as the XDG shortcuts format of the desktop portal writes
// it: modifiers in capitals, then the key's keysym name ("CTRL+ALT+e").
QString PortalTrigger(const TGlobalKey& key);
