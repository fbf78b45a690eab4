#include "settings/settings.h"

#include "platform/basedirs.h"
#include "platform/companions.h"
#include "platform/programfolder.h"
#include "platform/userfolder.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

TSettings Settings;

namespace {

const QString IniFileName = QStringLiteral("Parlino.ini");

using SettingsKeys::Connection;
using SettingsKeys::General;

const TSettingKeyDef KeyTable[] = {
#define PARLINO_SETTING_ROW(field, section, rule)                                                            \
    {TSettingKey::field, section, QStringLiteral(#field), &TParams::field, TReadRule::rule},
    PARLINO_SETTING_KEYS(PARLINO_SETTING_ROW)
#undef PARLINO_SETTING_ROW
        {TSettingKey::Translator, General, QStringLiteral("Translator"), std::monostate{}},
};

template <class... Ts> struct TOverloaded : Ts...
{
    using Ts::operator()...;
};
// Clang 14 (the fuzz build) does not deduce an aggregate's arguments by itself.
template <class... Ts> TOverloaded(Ts...) -> TOverloaded<Ts...>;

void ReadKey(const TIniSnapshot& file, const TSettingKeyDef& def, TParams& p)
{
    std::visit(TOverloaded{
                   [](std::monostate) {},
                   [&](QString TParams::*field) { p.*field = file.ReadString(def.Section, def.Name); },
                   [&](bool TParams::*field) { p.*field = file.ReadBool(def.Section, def.Name); },
                   [&](std::int32_t TParams::*field) { p.*field = file.ReadInteger(def.Section, def.Name); },
               },
               def.Field);
    switch (def.Rule) {
    case TReadRule::AsStored:
        break;
    case TReadRule::ZeroIsDefaultFontSize:
        if (p.*std::get<std::int32_t TParams::*>(def.Field) == 0)
            p.*std::get<std::int32_t TParams::*>(def.Field) = DefaultFontSize;
        break;
    case TReadRule::EmptyIsTrue:
        if (file.ReadString(def.Section, def.Name).isEmpty())
            p.*std::get<bool TParams::*>(def.Field) = true;
        break;
    case TReadRule::AbsentIsDefaultShortcut:
        if (!file.Contains(def.Section, def.Name))
            p.*std::get<QString TParams::*>(def.Field) = DefaultTranslateShortcut;
        break;
    }
}

} // namespace

std::span<const TSettingKeyDef> SettingKeyTable()
{
    return KeyTable;
}

const TSettingKeyDef& SettingKeyDef(TSettingKey key)
{
    // The table and the enumeration are made from the same list.
    return KeyTable[static_cast<std::size_t>(key)];
}

TSettingKey SettingKeyOf(const TSettingField& field)
{
    for (const TSettingKeyDef& def : KeyTable) {
        if (def.Field == field && !std::holds_alternative<std::monostate>(field))
            return def.Key;
    }
    throw std::logic_error("a TParams field without a key in PARLINO_SETTING_KEYS");
}

bool SameSetting(const TParams& a, const TParams& b, TSettingKey key)
{
    return std::visit(TOverloaded{
                          [](std::monostate) { return true; },
                          [&](auto TParams::*field) { return a.*field == b.*field; },
                      },
                      SettingKeyDef(key).Field);
}

namespace {

TParams ParamsFrom(const TIniSnapshot& file)
{
    TParams p;
    for (const TSettingKeyDef& def : KeyTable)
        ReadKey(file, def, p);
    return p;
}

} // namespace

TParams ReadParams(const QString& path)
{
    // One read of the file for all keys.
    return ParamsFrom(TIniSnapshot::Read(path));
}

TParams DefaultParams()
{
    return ParamsFrom(TIniSnapshot::FromBytes({}));
}

void LoadSettings()
{
    static_cast<TParams&>(Settings) = ReadParams(Settings.IniPath);
}

namespace {

void AddToBatch(TIniBatch& batch, const TParams& params, TSettingKey key)
{
    const TSettingKeyDef& def = SettingKeyDef(key);
    std::visit(
        TOverloaded{
            [&](std::monostate) { batch.SetInteger(def.Section, def.Name, 0); },
            [&](QString TParams::*field) { batch.SetString(def.Section, def.Name, params.*field); },
            [&](bool TParams::*field) { batch.SetBool(def.Section, def.Name, params.*field); },
            [&](std::int32_t TParams::*field) { batch.SetInteger(def.Section, def.Name, params.*field); },
        },
        def.Field);
}

} // namespace

void WriteSettings(const QString& path, const TParams& params, std::initializer_list<TSettingKey> keys)
{
    WriteSettings(path, params, std::span<const TSettingKey>(keys.begin(), keys.size()));
}

void WriteSettings(const QString& path, const TParams& params, std::span<const TSettingKey> keys)
{
    TIniBatch batch;
    for (const TSettingKey key : keys)
        AddToBatch(batch, params, key);
    batch.Write(path);
}

namespace {

// Whether the file holds the key with the text a write of `params` stores.
bool HoldsSetting(const TIniSnapshot& file, const TParams& params, TSettingKey key)
{
    const TSettingKeyDef& def = SettingKeyDef(key);
    if (!file.Contains(def.Section, def.Name))
        return false;
    const QString stored = file.ReadString(def.Section, def.Name);
    return std::visit(
        TOverloaded{
            [&](std::monostate) { return stored == QLatin1String("0"); },
            [&](QString TParams::*field) { return stored == params.*field; },
            [&](bool TParams::*field) { return stored == QLatin1String(params.*field ? "1" : "0"); },
            [&](std::int32_t TParams::*field) { return stored == QString::number(params.*field); },
        },
        def.Field);
}

} // namespace

bool WriteChangedSettings(const QString& path, const TParams& params, std::initializer_list<TSettingKey> keys)
{
    return WriteChangedSettings(path, params, std::span<const TSettingKey>(keys.begin(), keys.size()));
}

bool WriteChangedSettings(const QString& path, const TParams& params, std::span<const TSettingKey> keys)
{
    bool held = true;
    try {
        const TIniSnapshot file = TIniSnapshot::Read(path);
        held = std::all_of(keys.begin(), keys.end(),
                           [&](TSettingKey key) { return HoldsSetting(file, params, key); });
    } catch (const std::runtime_error&) {
        // A file that is refused is reported by the write, in its words.
        held = false;
    }
    if (held)
        return false;
    // All of them, changed or not: keys written together stay a set.
    WriteSettings(path, params, keys);
    return true;
}

QString DefaultIniPath()
{
    return DefaultIniPath(ProgramFolder());
}

QString DefaultIniPath(const QString& exeDir)
{
    // A portable, unpacked build keeps its settings beside the program, but
    // only in a folder of the user's own that nobody else can write: in a
    // shared folder another user could plant a link there and have the file
    // rewritten, or read the proxy password. An installed program (root owns
    // /usr/bin) and everything else use the user's config folder.
    if (IsPortableLayout(exeDir) && IsPrivateUserFolder(exeDir))
        return QDir(exeDir).filePath(IniFileName);
    return QDir(ConfigHome()).filePath(QStringLiteral("Parlino/") + IniFileName);
}

QString DefaultServiceBaseUrl()
{
    QString url = qEnvironmentVariable("PARLINO_SERVICE_URL");
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (!url.isEmpty())
        return url;
    return QStringLiteral("https://translate.googleapis.com");
}
