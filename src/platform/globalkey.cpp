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
};

// The keys outside Latin-1 that make sense alone or with modifiers, with the
// keysym and name X11 gives them (X11/keysymdef.h).
constexpr std::array<TNamedKey, 20> NamedKeys{{
    {Qt::Key_Escape, 0xff1b, "Escape"},       {Qt::Key_Tab, 0xff09, "Tab"},
    {Qt::Key_Backspace, 0xff08, "BackSpace"}, {Qt::Key_Return, 0xff0d, "Return"},
    {Qt::Key_Enter, 0xff8d, "KP_Enter"},      {Qt::Key_Insert, 0xff63, "Insert"},
    {Qt::Key_Delete, 0xffff, "Delete"},       {Qt::Key_Pause, 0xff13, "Pause"},
    {Qt::Key_Print, 0xff61, "Print"},         {Qt::Key_SysReq, 0xff15, "Sys_Req"},
    {Qt::Key_Home, 0xff50, "Home"},           {Qt::Key_End, 0xff57, "End"},
    {Qt::Key_Left, 0xff51, "Left"},           {Qt::Key_Up, 0xff52, "Up"},
    {Qt::Key_Right, 0xff53, "Right"},         {Qt::Key_Down, 0xff54, "Down"},
    {Qt::Key_PageUp, 0xff55, "Prior"},        {Qt::Key_PageDown, 0xff56, "Next"},
    {Qt::Key_Menu, 0xff67, "Menu"},           {Qt::Key_ScrollLock, 0xff14, "Scroll_Lock"},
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

// The keysym of a Qt key; 0 when there is none here. Letters (Latin-1 ones
// too) take their lower-case keysym, the one on the key's first level.
std::uint32_t KeysymOf(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return KeysymF1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    for (const TNamedKey& named : NamedKeys) {
        if (named.QtKey == key)
            return named.Keysym;
    }
    // Latin-1 keysyms are the characters' own code points.
    if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff))
        return QChar(static_cast<char16_t>(key)).toLower().unicode();
    return 0;
}

bool TypesACharacter(std::uint32_t keysym)
{
    return keysym <= 0xff;
}

} // namespace

std::optional<TGlobalKey> ParseGlobalKey(const QString& portableText)
{
    const QKeySequence sequence =
        QKeySequence::fromString(portableText.trimmed(), QKeySequence::PortableText);
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    const std::uint32_t keysym = KeysymOf(combination.key());
    if (keysym == 0)
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers =
        combination.keyboardModifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (TypesACharacter(keysym) && !(modifiers & ~Qt::KeyboardModifiers(Qt::ShiftModifier)))
        return std::nullopt;
    return TGlobalKey{keysym, modifiers};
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
