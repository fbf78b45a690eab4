#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>

// The settings that live in Parlino.ini. Each field has its key in
// PARLINO_SETTING_KEYS below.
struct TParams
{
    QString FromLang;
    QString ToLang;
    bool AutoRun = false;
    bool Minimize = false;
    bool AutoPaste = false;
    bool AutoCopy = false;
    QString DisplayLanguageCode;
    std::int32_t FontSize = 0;
    bool NoProxy = false;
    QString Address;
    QString Port;
    QString UserName;
    QString Password;
    // Translate with Apertium when the service cannot be used.
    bool OfflineFallback = true;
    // The global key that translates the selection from any program, as a
    // Qt key sequence in portable text; empty turns it off.
    QString TranslateShortcut;
    // Whether the note that a closed window keeps running in the tray has
    // been shown; it is shown once.
    bool TrayNoticeShown = false;
    // Where the main window was when it last closed: the screen's name, the
    // window's inner area (frame excluded) with its position relative to that
    // screen's top-left corner, and whether it was maximized (the area is
    // then the one it comes back to). A width or height of 0 stores nothing.
    QString WindowScreen;
    std::int32_t WindowLeft = 0;
    std::int32_t WindowTop = 0;
    std::int32_t WindowWidth = 0;
    std::int32_t WindowHeight = 0;
    bool WindowMaximized = false;
    // The folders the file dialogs last ended in, one for each purpose: a
    // text file opened, a text file saved, an HTML file saved.
    QString OpenFolder;
    QString SaveTextFolder;
    QString SaveHtmlFolder;
    // Ask for a dictionary card (other meanings, examples, synonyms) after
    // translating a word or a short phrase.
    bool Dictionary = true;
};

struct TSettings : TParams
{
    // Full path of the settings file; every read and write goes through it.
    QString IniPath;
    // Scheme and host of the translation service, no trailing slash.
    QString ServiceBaseUrl;
};

// The process-wide settings. Main thread only, except ServiceBaseUrl, which is
// fixed before any worker exists.
extern TSettings Settings;

namespace SettingsKeys {
inline const QString General = QStringLiteral("General");
inline const QString Connection = QStringLiteral("Connection");
} // namespace SettingsKeys

// Every key of the settings file that has a field, in the order LoadSettings
// reads them: X(field, section, reading rule). A key is stored under the name
// of its TParams field, so a field is never renamed. The key enumeration and
// the key table are made from this list.
#define PARLINO_SETTING_KEYS(X)                                                                              \
    X(FromLang, General, AsStored)                                                                           \
    X(ToLang, General, AsStored)                                                                             \
    X(AutoRun, General, AsStored)                                                                            \
    X(Minimize, General, AsStored)                                                                           \
    X(AutoPaste, General, AsStored)                                                                          \
    X(AutoCopy, General, AsStored)                                                                           \
    X(DisplayLanguageCode, General, AsStored)                                                                \
    X(FontSize, General, ZeroIsDefaultFontSize)                                                              \
    X(NoProxy, Connection, EmptyIsTrue)                                                                      \
    X(Address, Connection, AsStored)                                                                         \
    X(Port, Connection, AsStored)                                                                            \
    X(UserName, Connection, AsStored)                                                                        \
    X(Password, Connection, AsStored)                                                                        \
    X(OfflineFallback, General, EmptyIsTrue)                                                                 \
    X(TranslateShortcut, General, AbsentIsDefaultShortcut)                                                   \
    X(TrayNoticeShown, General, AsStored)                                                                    \
    X(WindowScreen, General, AsStored)                                                                       \
    X(WindowLeft, General, AsStored)                                                                         \
    X(WindowTop, General, AsStored)                                                                          \
    X(WindowWidth, General, AsStored)                                                                        \
    X(WindowHeight, General, AsStored)                                                                       \
    X(WindowMaximized, General, AsStored)                                                                    \
    X(OpenFolder, General, AsStored)                                                                         \
    X(SaveTextFolder, General, AsStored)                                                                     \
    X(SaveHtmlFolder, General, AsStored)                                                                     \
    X(Dictionary, General, EmptyIsTrue)

enum class TSettingKey
{
#define PARLINO_SETTING_ENUMERATOR(field, section, rule) field,
    PARLINO_SETTING_KEYS(PARLINO_SETTING_ENUMERATOR)
#undef PARLINO_SETTING_ENUMERATOR
    // Written (always 0) and never read; it has no field.
    Translator,
};

// How a key's stored text becomes its field, beyond the type's own rules.
enum class TReadRule
{
    // Absent or unparsable gives the type's zero value.
    AsStored,
    // 0 (absent, empty, unparsable or stored) gives DefaultFontSize; any other
    // value is used as read.
    ZeroIsDefaultFontSize,
    // Absent or empty gives true; a present value that is not a non-zero
    // number (0, "yes", "true") gives false.
    EmptyIsTrue,
    // Absent gives DefaultTranslateShortcut; a present value, empty too, is
    // used as read.
    AbsentIsDefaultShortcut,
};

using TSettingField =
    std::variant<std::monostate, QString TParams::*, bool TParams::*, std::int32_t TParams::*>;

struct TSettingKeyDef
{
    TSettingKey Key;
    const QString& Section;
    QString Name;
    TSettingField Field;
    TReadRule Rule = TReadRule::AsStored;
};

// The table of keys, in the order LoadSettings reads them; Translator last.
std::span<const TSettingKeyDef> SettingKeyTable();
const TSettingKeyDef& SettingKeyDef(TSettingKey key);
// The key whose field `field` is; throws std::logic_error for a field without
// a key.
TSettingKey SettingKeyOf(const TSettingField& field);
// Whether `a` and `b` hold the same value for `key` (Translator: always).
bool SameSetting(const TParams& a, const TParams& b, TSettingKey key);

// The font size used when the file holds none (or 0), and the range the
// Options dialog offers.
inline constexpr std::int32_t DefaultFontSize = 14;
inline constexpr std::int32_t MinFontSize = 12;
inline constexpr std::int32_t MaxFontSize = 28;

inline const QString DefaultTranslateShortcut = QStringLiteral("Ctrl+Alt+E");

// Reads every key from Settings.IniPath into Settings; every field is
// replaced. Throws like ReadParams, leaving Settings as it was. Applying the
// font is the window's business.
void LoadSettings();

// Reads the file-backed settings from `path` without touching Settings.
// Throws std::runtime_error for a file that is refused (not a regular file,
// or too large).
TParams ReadParams(const QString& path);
// What an empty or missing file gives.
TParams DefaultParams();

// Writes the fields of `params` that `keys` name (Translator: 0) to `path`,
// in order, in one replacement of the file: a failure throws
// std::runtime_error "Unable to write to <path>" and leaves the file as it
// was, never with only some of the keys.
void WriteSettings(const QString& path, const TParams& params, std::initializer_list<TSettingKey> keys);
void WriteSettings(const QString& path, const TParams& params, std::span<const TSettingKey> keys);
// Writes the keys as WriteSettings does, unless the file holds every one of
// them already as a write would store it; then the file is left untouched.
// The file is read to tell, so a change another program made since this one
// last read or wrote it is seen and written over as before. Returns whether it
// wrote.
bool WriteChangedSettings(const QString& path, const TParams& params,
                          std::initializer_list<TSettingKey> keys);
bool WriteChangedSettings(const QString& path, const TParams& params, std::span<const TSettingKey> keys);

// Parlino.ini in the executable's directory when that is a folder of the
// user's own that only they can write (a portable build), otherwise
// $XDG_CONFIG_HOME/Parlino/Parlino.ini.
QString DefaultIniPath();
QString DefaultIniPath(const QString& exeDir);

// The translation service's address; PARLINO_SERVICE_URL overrides it.
QString DefaultServiceBaseUrl();
