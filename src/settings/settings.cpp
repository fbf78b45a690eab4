#include "settings/settings.h"

#include "platform/basedirs.h"
#include "platform/companions.h"
#include "platform/programfolder.h"
#include "platform/userfolder.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <array>

TSettings Settings;

namespace {

const QString IniFileName = QStringLiteral("Parlino.ini");

using enum TSettingKey;
using SettingsKeys::Connection;
using SettingsKeys::General;

const std::array<TSettingKeyDef, 16> KeyTable{{
    {FromLang, General, QStringLiteral("FromLang"), &TParams::FromLang},
    {ToLang, General, QStringLiteral("ToLang"), &TParams::ToLang},
    {AutoRun, General, QStringLiteral("AutoRun"), &TParams::AutoRun},
    {Minimize, General, QStringLiteral("Minimize"), &TParams::Minimize},
    {AutoPaste, General, QStringLiteral("AutoPaste"), &TParams::AutoPaste},
    {AutoCopy, General, QStringLiteral("AutoCopy"), &TParams::AutoCopy},
    {DisplayLanguageCode, General, QStringLiteral("DisplayLanguageCode"), &TParams::DisplayLanguageCode},
    {FontSize, General, QStringLiteral("FontSize"), &TParams::FontSize, TReadRule::ZeroIsDefaultFontSize},
    {NoProxy, Connection, QStringLiteral("NoProxy"), &TParams::NoProxy, TReadRule::EmptyIsTrue},
    {Address, Connection, QStringLiteral("Address"), &TParams::Address},
    {Port, Connection, QStringLiteral("Port"), &TParams::Port},
    {UserName, Connection, QStringLiteral("UserName"), &TParams::UserName},
    {Password, Connection, QStringLiteral("Password"), &TParams::Password},
    {OfflineFallback, General, QStringLiteral("OfflineFallback"), &TParams::OfflineFallback,
     TReadRule::EmptyIsTrue},
    {TranslateShortcut, General, QStringLiteral("TranslateShortcut"), &TParams::TranslateShortcut,
     TReadRule::AbsentIsDefaultShortcut},
    {Translator, General, QStringLiteral("Translator"), std::monostate{}},
}};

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
    // The table is in the enumeration's order.
    return KeyTable[static_cast<std::size_t>(key)];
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
