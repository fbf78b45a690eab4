#include "platform/globalkey.h"

#include <QKeySequence>
#include <QStringList>
#include <algorithm>
#include <array>

namespace {

struct TNamedKey
{
    int QtKey;
    std::uint32_t Keysym;
    const char* Name;
    // A key of its own that neither types nor edits: taken from every
    // program, it takes nothing they need, so it may go without Ctrl, Alt or
    // Meta.
    bool Dedicated = false;
};

// The keys outside Latin-1 that make sense alone or with modifiers, with the
// keysym and name X11 gives them (X11/keysymdef.h, X11/XF86keysym.h).
constexpr std::array<TNamedKey, 51> NamedKeys{{
    {Qt::Key_Escape, 0xff1b, "Escape"},
    {Qt::Key_Tab, 0xff09, "Tab"},
    {Qt::Key_Backspace, 0xff08, "BackSpace"},
    {Qt::Key_Return, 0xff0d, "Return"},
    {Qt::Key_Enter, 0xff8d, "KP_Enter"},
    {Qt::Key_Insert, 0xff63, "Insert"},
    {Qt::Key_Delete, 0xffff, "Delete"},
    {Qt::Key_Pause, 0xff13, "Pause", true},
    {Qt::Key_Print, 0xff61, "Print", true},
    {Qt::Key_SysReq, 0xff15, "Sys_Req"},
    {Qt::Key_Home, 0xff50, "Home"},
    {Qt::Key_End, 0xff57, "End"},
    {Qt::Key_Left, 0xff51, "Left"},
    {Qt::Key_Up, 0xff52, "Up"},
    {Qt::Key_Right, 0xff53, "Right"},
    {Qt::Key_Down, 0xff54, "Down"},
    {Qt::Key_PageUp, 0xff55, "Prior"},
    {Qt::Key_PageDown, 0xff56, "Next"},
    {Qt::Key_Menu, 0xff67, "Menu"},
    {Qt::Key_ScrollLock, 0xff14, "Scroll_Lock"},
    // Media keys.
    {Qt::Key_VolumeDown, 0x1008ff11, "XF86AudioLowerVolume", true},
    {Qt::Key_VolumeMute, 0x1008ff12, "XF86AudioMute", true},
    {Qt::Key_VolumeUp, 0x1008ff13, "XF86AudioRaiseVolume", true},
    {Qt::Key_MediaPlay, 0x1008ff14, "XF86AudioPlay", true},
    {Qt::Key_MediaStop, 0x1008ff15, "XF86AudioStop", true},
    {Qt::Key_MediaPrevious, 0x1008ff16, "XF86AudioPrev", true},
    {Qt::Key_MediaNext, 0x1008ff17, "XF86AudioNext", true},
    {Qt::Key_MediaRecord, 0x1008ff1c, "XF86AudioRecord", true},
    {Qt::Key_MediaPause, 0x1008ff31, "XF86AudioPause", true},
    {Qt::Key_MicMute, 0x1008ffb2, "XF86AudioMicMute", true},
    // Launcher keys.
    {Qt::Key_HomePage, 0x1008ff18, "XF86HomePage", true},
    {Qt::Key_LaunchMail, 0x1008ff19, "XF86Mail", true},
    {Qt::Key_Search, 0x1008ff1b, "XF86Search", true},
    {Qt::Key_Calculator, 0x1008ff1d, "XF86Calculator", true},
    {Qt::Key_Calendar, 0x1008ff20, "XF86Calendar", true},
    {Qt::Key_WWW, 0x1008ff2e, "XF86WWW", true},
    {Qt::Key_Favorites, 0x1008ff30, "XF86Favorites", true},
    {Qt::Key_LaunchMedia, 0x1008ff32, "XF86AudioMedia", true},
    {Qt::Key_Explorer, 0x1008ff5d, "XF86Explorer", true},
    {Qt::Key_Terminal, 0x1008ff80, "XF86Terminal", true},
    {Qt::Key_Tools, 0x1008ff81, "XF86Tools", true},
    {Qt::Key_Launch0, 0x1008ff40, "XF86Launch0", true},
    {Qt::Key_Launch1, 0x1008ff41, "XF86Launch1", true},
    {Qt::Key_Launch2, 0x1008ff42, "XF86Launch2", true},
    {Qt::Key_Launch3, 0x1008ff43, "XF86Launch3", true},
    {Qt::Key_Launch4, 0x1008ff44, "XF86Launch4", true},
    {Qt::Key_Launch5, 0x1008ff45, "XF86Launch5", true},
    {Qt::Key_Launch6, 0x1008ff46, "XF86Launch6", true},
    {Qt::Key_Launch7, 0x1008ff47, "XF86Launch7", true},
    {Qt::Key_Launch8, 0x1008ff48, "XF86Launch8", true},
    {Qt::Key_Launch9, 0x1008ff49, "XF86Launch9", true},
}};

constexpr std::uint32_t KeysymF1 = 0xffbe;

// Names of the printable ASCII keysyms other than letters and digits.
const char* AsciiName(char16_t c)
{
    switch (c) {
    case u' ':
        return "space";
    case u'!':
        return "exclam";
    case u'"':
        return "quotedbl";
    case u'#':
        return "numbersign";
    case u'$':
        return "dollar";
    case u'%':
        return "percent";
    case u'&':
        return "ampersand";
    case u'\'':
        return "apostrophe";
    case u'(':
        return "parenleft";
    case u')':
        return "parenright";
    case u'*':
        return "asterisk";
    case u'+':
        return "plus";
    case u',':
        return "comma";
    case u'-':
        return "minus";
    case u'.':
        return "period";
    case u'/':
        return "slash";
    case u':':
        return "colon";
    case u';':
        return "semicolon";
    case u'<':
        return "less";
    case u'=':
        return "equal";
    case u'>':
        return "greater";
    case u'?':
        return "question";
    case u'@':
        return "at";
    case u'[':
        return "bracketleft";
    case u'\\':
        return "backslash";
    case u']':
        return "bracketright";
    case u'^':
        return "asciicircum";
    case u'_':
        return "underscore";
    case u'`':
        return "grave";
    case u'{':
        return "braceleft";
    case u'|':
        return "bar";
    case u'}':
        return "braceright";
    case u'~':
        return "asciitilde";
    default:
        return nullptr;
    }
}

const TNamedKey* NamedKeyOf(int key)
{
    const auto* named = std::find_if(NamedKeys.begin(), NamedKeys.end(),
                                     [key](const TNamedKey& k) { return k.QtKey == key; });
    return named != NamedKeys.end() ? named : nullptr;
}

// The keysym of a Qt key; 0 when there is none here. Letters (Latin-1 ones
// too) take their lower-case keysym, the one on the key's first level.
std::uint32_t KeysymOf(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return KeysymF1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    if (const TNamedKey* named = NamedKeyOf(key))
        return named->Keysym;
    // Latin-1 keysyms are the characters' own code points.
    if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff))
        return QChar(static_cast<char16_t>(key)).toLower().unicode();
    return 0;
}

// Whether the key may go without Ctrl, Alt or Meta: the function keys and
// the dedicated keys. Every other key types or edits in some program (Shift
// only changes what it types), and a global grab takes it from all of them.
bool MayStandAlone(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    const TNamedKey* named = NamedKeyOf(key);
    return named && named->Dedicated;
}

constexpr Qt::KeyboardModifiers GlobalModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

QString GlobalKeyRefusal(QKeyCombination combination)
{
    const int key = combination.key();
    if (KeysymOf(key) == 0)
        return QStringLiteral("this key cannot be a shortcut for every program");
    if (!(combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !MayStandAlone(key))
        return QStringLiteral("without Ctrl, Alt or Meta the key would be taken from every program");
    return QString();
}

std::optional<TGlobalKey> GlobalKeyOf(QKeyCombination combination)
{
    if (!GlobalKeyRefusal(combination).isEmpty())
        return std::nullopt;
    return TGlobalKey{KeysymOf(combination.key()), combination.keyboardModifiers() & GlobalModifiers};
}

std::optional<TGlobalKey> ParseGlobalKey(const QString& portableText)
{
    const QKeySequence sequence =
        QKeySequence::fromString(portableText.trimmed(), QKeySequence::PortableText);
    if (sequence.count() != 1)
        return std::nullopt;
    return GlobalKeyOf(sequence[0]);
}

QString PortalTrigger(const TGlobalKey& key)
{
    QStringList parts;
    if (key.Modifiers & Qt::ShiftModifier)
        parts += QStringLiteral("SHIFT");
    if (key.Modifiers & Qt::ControlModifier)
        parts += QStringLiteral("CTRL");
    if (key.Modifiers & Qt::AltModifier)
        parts += QStringLiteral("ALT");
    if (key.Modifiers & Qt::MetaModifier)
        parts += QStringLiteral("LOGO");
    QString name;
    if (key.Keysym >= KeysymF1 && key.Keysym < KeysymF1 + 35) {
        name = QStringLiteral("F%1").arg(key.Keysym - KeysymF1 + 1);
    } else if (const auto* named =
                   std::find_if(NamedKeys.begin(), NamedKeys.end(),
                                [&key](const TNamedKey& k) { return k.Keysym == key.Keysym; });
               named != NamedKeys.end()) {
        name = QString::fromLatin1(named->Name);
    } else if (const char* ascii = AsciiName(static_cast<char16_t>(key.Keysym)); ascii && key.Keysym < 0x80) {
        name = QString::fromLatin1(ascii);
    } else {
        // Letters and digits are named by themselves; other Latin-1 keysyms
        // by their character too, which the XDG shortcuts format's parsers accept.
        name = QChar(static_cast<char16_t>(key.Keysym));
    }
    parts += name;
    return parts.join(QLatin1Char('+'));
}
