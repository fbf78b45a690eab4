#include "inikeys.h"
#include "platform/filestamp.h"
#include "settings/inifile_p.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

template <class... Ts> struct TOverloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts> TOverloaded(Ts...) -> TOverloaded<Ts...>;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsByPrivateProfileRules_data();
    void readsByPrivateProfileRules();
    void loadsDefaultsWithoutFile();
    void loadsStoredValues_data();
    void loadsStoredValues();
    void loadReplacesEveryField();
    void translateShortcutAbsentOrEmpty_data();
    void translateShortcutAbsentOrEmpty();
    void keyTableWritesWhatItReads();
    void storedKeysKeepTheirNames_data();
    void storedKeysKeepTheirNames();
    void keysOfFields();
    void severalKeysAreWrittenAllOrNone();
    void writesOnlyWhatChanged_data();
    void writesOnlyWhatChanged();
    void changeMadeElsewhereIsWrittenOver();
    void refusedFileIsReportedByTheWrite();
    void writesReadBack();
    void writeKeepsTheRestOfTheFile();
    void writeCreatesOwnerOnlyFile();
    void failedWriteNamesThePath();
    void interruptedWriteLeavesOldFileWhole();
    void byteOrderMarkIsKept();
    void unreadableOrReadOnlyFileIsNotReplaced_data();
    void unreadableOrReadOnlyFileIsNotReplaced();
    void iniPathOnlyBesideAPrivateProgramFolder_data();
    void iniPathOnlyBesideAPrivateProgramFolder();

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    QDir FDir;
    QString FPath;
};

void TestSettings::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
    FDir.setPath(FTemp->path());
    FPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(FPath);
}

void TestSettings::readsByPrivateProfileRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("string");
    QTest::addColumn<int>("integer");

    const QString g = QStringLiteral("General");
    const QString k = QStringLiteral("Key");
    QTest::newRow("plain") << QByteArray("[General]\r\nKey=abc\r\n") << g << k << QStringLiteral("abc") << 0;
    QTest::newRow("names ignore case")
        << QByteArray("[gEnErAl]\nkEY=5\n") << g << k << QStringLiteral("5") << 5;
    QTest::newRow("first key wins") << QByteArray("[General]\nKey=1\nKey=2\n") << g << k
                                    << QStringLiteral("1") << 1;
    QTest::newRow("first section wins")
        << QByteArray("[General]\nOther=1\n[General]\nKey=2\n") << g << k << QString() << 0;
    QTest::newRow("other section") << QByteArray("[Connection]\nKey=7\n") << g << k << QString() << 0;
    QTest::newRow("before any section") << QByteArray("Key=7\n[General]\n") << g << k << QString() << 0;
    QTest::newRow("spaces trimmed") << QByteArray("[ General ]\n  Key  =  a b  \n") << g << k
                                    << QStringLiteral("a b") << 0;
    QTest::newRow("quoted keeps spaces")
        << QByteArray("[General]\nKey=\" a \"\n") << g << k << QStringLiteral(" a ") << 0;
    QTest::newRow("hex") << QByteArray("[General]\nKey=0x1F\n") << g << k << QStringLiteral("0x1F") << 31;
    QTest::newRow("capital hex") << QByteArray("[General]\nKey=0XFF\n") << g << k << QStringLiteral("0XFF")
                                 << 255;
    QTest::newRow("negative") << QByteArray("[General]\nKey=-12\n") << g << k << QStringLiteral("-12") << -12;
    QTest::newRow("not a number") << QByteArray("[General]\nKey=abc\n") << g << k << QStringLiteral("abc")
                                  << 0;
    QTest::newRow("leading number") << QByteArray("[General]\nKey=12px\n") << g << k << QStringLiteral("12px")
                                    << 12;
    QTest::newRow("beyond 32 bits") << QByteArray("[General]\nKey=99999999999\n") << g << k
                                    << QStringLiteral("99999999999") << 0;
    QTest::newRow("UTF-8 text") << QByteArray("[General]\nKey=Grüße €\n") << g << k
                                << QStringLiteral("Grüße €") << 0;
    QTest::newRow("3000 characters") << "[General]\nKey=" + QByteArray(3000, 'x') + "\n"
                                     << g << k << QString(MaxIniValueLength, QLatin1Char('x')) << 0;
    // Cutting at 2047 bytes must not split the last character.
    QTest::newRow("long UTF-8") << "[General]\nKey=" + QByteArray("ä").repeated(1500) + "\n"
                                << g << k << QString(1023, QChar(0xE4)) << 0;
    QTest::newRow("empty file") << QByteArray() << g << k << QString() << 0;
}

void TestSettings::readsByPrivateProfileRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, string);
    QFETCH(int, integer);

    QVERIFY(WriteFile(FPath, file));
    QCOMPARE(ReadStringKey(FPath, section, key), string);
    QCOMPARE(ReadIntegerKey(FPath, section, key), integer);
    QCOMPARE(ReadBoolKey(FPath, section, key), integer != 0);
}

void TestSettings::loadsDefaultsWithoutFile()
{
    const TParams p = ReadParams(FPath);
    QCOMPARE(p.FontSize, 14);
    QVERIFY(p.NoProxy);
    QVERIFY(p.OfflineFallback);
    QVERIFY(p.Dictionary);
    QVERIFY(!p.AutoRun && !p.Minimize && !p.AutoPaste && !p.AutoCopy);
    QVERIFY(p.FromLang.isEmpty() && p.ToLang.isEmpty() && p.DisplayLanguageCode.isEmpty());
    QVERIFY(p.Address.isEmpty() && p.Port.isEmpty() && p.UserName.isEmpty() && p.Password.isEmpty());
    QVERIFY(!QFile::exists(FPath));
}

void TestSettings::loadsStoredValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("noProxy");
    QTest::addColumn<bool>("autoCopy");

    QTest::newRow("nothing stored") << QByteArray("[General]\n") << 14 << true << false;
    QTest::newRow("font 0") << QByteArray("[General]\nFontSize=0\n") << 14 << true << false;
    QTest::newRow("font empty") << QByteArray("[General]\nFontSize=\n") << 14 << true << false;
    QTest::newRow("font abc") << QByteArray("[General]\nFontSize=abc\n") << 14 << true << false;
    QTest::newRow("font 40") << QByteArray("[General]\nFontSize=40\n") << 40 << true << false;
    QTest::newRow("NoProxy empty") << QByteArray("[Connection]\nNoProxy=\n") << 14 << true << false;
    QTest::newRow("NoProxy 0") << QByteArray("[Connection]\nNoProxy=0\n") << 14 << false << false;
    QTest::newRow("NoProxy yes") << QByteArray("[Connection]\nNoProxy=yes\n") << 14 << false << false;
    QTest::newRow("NoProxy true") << QByteArray("[Connection]\nNoProxy=true\n") << 14 << false << false;
    QTest::newRow("NoProxy 2") << QByteArray("[Connection]\nNoProxy=2\n") << 14 << true << false;
    QTest::newRow("AutoCopy 0x1") << QByteArray("[General]\nAutoCopy=0x1\n") << 14 << true << true;
    QTest::newRow("AutoCopy abc") << QByteArray("[General]\nAutoCopy=abc\n") << 14 << true << false;
}

void TestSettings::loadsStoredValues()
{
    QFETCH(QByteArray, file);
    QFETCH(int, fontSize);
    QFETCH(bool, noProxy);
    QFETCH(bool, autoCopy);

    QVERIFY(WriteFile(FPath, file));
    const TParams p = ReadParams(FPath);
    QCOMPARE(p.FontSize, fontSize);
    QCOMPARE(p.NoProxy, noProxy);
    QCOMPARE(p.AutoCopy, autoCopy);
}

void TestSettings::loadReplacesEveryField()
{
    QVERIFY(WriteFile(FPath, "[General]\nFontSize=22\nToLang=de\n[Connection]\nPassword=pw\n"));
    Settings.IniPath = FPath;
    Settings.FromLang = QStringLiteral("stale");
    LoadSettings();
    QCOMPARE(Settings.FontSize, 22);
    QCOMPARE(Settings.FromLang, QString());
    QCOMPARE(Settings.ToLang, QStringLiteral("de"));
    QCOMPARE(Settings.Password, QStringLiteral("pw"));
}

void TestSettings::translateShortcutAbsentOrEmpty_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shortcut");

    QTest::newRow("no file") << QByteArray() << QStringLiteral("Ctrl+Alt+E");
    QTest::newRow("absent") << QByteArray("[General]\nFontSize=20\n") << QStringLiteral("Ctrl+Alt+E");
    QTest::newRow("empty turns it off") << QByteArray("[General]\nTranslateShortcut=\n") << QString();
    QTest::newRow("other section") << QByteArray("[Connection]\nTranslateShortcut=Meta+T\n")
                                   << QStringLiteral("Ctrl+Alt+E");
    QTest::newRow("stored") << QByteArray("[general]\ntranslateshortcut=Meta+Shift+T\n")
                            << QStringLiteral("Meta+Shift+T");
}

void TestSettings::translateShortcutAbsentOrEmpty()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shortcut);
    if (!file.isNull())
        QVERIFY(WriteFile(FPath, file));
    QCOMPARE(ReadParams(FPath).TranslateShortcut, shortcut);
}

void TestSettings::keyTableWritesWhatItReads()
{
    // Every key through the table and back, each with a value that is not
    // its default, so a key with the wrong section, name, field or rule shows
    // as a difference.
    const TParams defaults = DefaultParams();
    TParams stored = defaults;
    QList<TSettingKey> keys;
    for (const TSettingKeyDef& def : SettingKeyTable()) {
        QCOMPARE(&SettingKeyDef(def.Key), &def);
        keys.append(def.Key);
        std::visit(TOverloaded{
                       [](std::monostate) {},
                       [&](QString TParams::*field) { stored.*field = def.Name + QStringLiteral("-value"); },
                       [&](bool TParams::*field) { stored.*field = !(defaults.*field); },
                       [&](std::int32_t TParams::*field) { stored.*field = defaults.*field + 7; },
                   },
                   def.Field);
    }
    WriteSettings(FPath, stored, std::span<const TSettingKey>(keys));
    const TParams read = ReadParams(FPath);
    for (const TSettingKeyDef& def : SettingKeyTable()) {
        QVERIFY2(SameSetting(read, stored, def.Key), qPrintable(def.Name));
        if (!std::holds_alternative<std::monostate>(def.Field))
            QVERIFY2(!SameSetting(read, defaults, def.Key), qPrintable(def.Name));
    }
    QCOMPARE(ReadStringKey(FPath, SettingsKeys::General, QStringLiteral("Translator")), QStringLiteral("0"));
}

void TestSettings::storedKeysKeepTheirNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    // Names in files that exist: a key is stored under its field's name, and
    // renaming the field would lose what users have set.
    const auto row = [](const char* section, const char* name) {
        QTest::newRow(name) << QString::fromLatin1(section) << QString::fromLatin1(name);
    };
    for (const char* name :
         {"FromLang", "ToLang", "AutoRun", "Minimize", "AutoPaste", "AutoCopy", "DisplayLanguageCode",
          "FontSize", "OfflineFallback", "TranslateShortcut", "Translator"})
        row("General", name);
    for (const char* name : {"NoProxy", "Address", "Port", "UserName", "Password"})
        row("Connection", name);
}

void TestSettings::storedKeysKeepTheirNames()
{
    QFETCH(QString, section);
    QFETCH(QString, name);
    const auto table = SettingKeyTable();
    const auto def =
        std::find_if(table.begin(), table.end(), [&](const TSettingKeyDef& d) { return d.Name == name; });
    QVERIFY(def != table.end());
    QCOMPARE(def->Section, section);
}

void TestSettings::keysOfFields()
{
    QCOMPARE(SettingKeyOf(&TParams::FromLang), TSettingKey::FromLang);
    QCOMPARE(SettingKeyOf(&TParams::Password), TSettingKey::Password);
    QCOMPARE(SettingKeyOf(&TParams::TranslateShortcut), TSettingKey::TranslateShortcut);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, SettingKeyOf(std::monostate{}));
}

void TestSettings::severalKeysAreWrittenAllOrNone()
{
    const QByteArray old = "[General]\nFromLang=en\nToLang=de\n";
    QVERIFY(WriteFile(FPath, old));
    TParams p;
    p.FromLang = QStringLiteral("fr");
    p.ToLang = QStringLiteral("ja");
    p.FontSize = 20;
    // The write stops part-way through the new file, as a full disk would.
    SetIniWriteFaultForTesting(20);
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        WriteSettings(FPath, p, {TSettingKey::FromLang, TSettingKey::ToLang, TSettingKey::FontSize}));
    SetIniWriteFaultForTesting(-1);
    QCOMPARE(ReadFile(FPath), old);

    WriteSettings(FPath, p, {TSettingKey::FromLang, TSettingKey::ToLang, TSettingKey::FontSize});
    const TParams read = ReadParams(FPath);
    QCOMPARE(read.FromLang, p.FromLang);
    QCOMPARE(read.ToLang, p.ToLang);
    QCOMPARE(read.FontSize, 20);
}

void TestSettings::writesOnlyWhatChanged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("written");
    const QByteArray held = "[General]\r\nFromLang=en\r\nToLang=de\r\nAutoCopy=1\r\nFontSize=20\r\n";
    QTest::newRow("every value held") << held << false;
    QTest::newRow("held, other spelling") << QByteArray("[general]\nfromlang=\"en\"\nTOLANG=de\nAutoCopy=1\n"
                                                        "FontSize=20\nFromLang=fr\n")
                                          << false;
    QTest::newRow("one string differs") << QByteArray(held).replace("ToLang=de", "ToLang=ja") << true;
    QTest::newRow("string differs in case") << QByteArray(held).replace("FromLang=en", "FromLang=EN") << true;
    QTest::newRow("bool in other words") << QByteArray(held).replace("AutoCopy=1", "AutoCopy=yes") << true;
    QTest::newRow("number in other words") << QByteArray(held).replace("FontSize=20", "FontSize=020") << true;
    QTest::newRow("key absent") << QByteArray(held).replace("AutoCopy=1\r\n", "") << true;
    QTest::newRow("key in another section")
        << QByteArray(held).replace("FontSize=20", "[Other]\r\nFontSize=20") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("no file") << QByteArray("none") << true;
}

void TestSettings::writesOnlyWhatChanged()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, written);
    if (content != "none")
        QVERIFY(WriteFile(FPath, content));
    const std::optional<TFileStamp> before = FileStamp(FPath);
    TParams p;
    p.FromLang = QStringLiteral("en");
    p.ToLang = QStringLiteral("de");
    p.AutoCopy = true;
    p.FontSize = 20;
    const std::initializer_list<TSettingKey> keys = {TSettingKey::FromLang, TSettingKey::ToLang,
                                                     TSettingKey::AutoCopy, TSettingKey::FontSize};
    QCOMPARE(WriteChangedSettings(FPath, p, keys), written);
    if (!written) {
        // Not even rewritten with the same bytes: the same file, unmodified.
        QCOMPARE(FileStamp(FPath), before);
        QCOMPARE(ReadFile(FPath), content);
        return;
    }
    const QByteArray after = ReadFile(FPath);
    QVERIFY(after.contains("FromLang=en"));
    QVERIFY(after.contains("ToLang=de"));
    QVERIFY(after.contains("AutoCopy=1"));
    QVERIFY(after.contains("FontSize=20"));
    // Written, the file now holds them all and is left alone.
    QVERIFY(!WriteChangedSettings(FPath, p, keys));
    QCOMPARE(ReadFile(FPath), after);
}

void TestSettings::changeMadeElsewhereIsWrittenOver()
{
    TParams p;
    p.FromLang = QStringLiteral("en");
    p.ToLang = QStringLiteral("de");
    QVERIFY(WriteChangedSettings(FPath, p, {TSettingKey::FromLang, TSettingKey::ToLang}));
    QVERIFY(!WriteChangedSettings(FPath, p, {TSettingKey::FromLang, TSettingKey::ToLang}));
    // Another program changes the file between two writes of the same pair:
    // the file is asked each time, not what was written last.
    WriteStringKey(FPath, SettingsKeys::General, QStringLiteral("FromLang"), QStringLiteral("fr"));
    QVERIFY(WriteChangedSettings(FPath, p, {TSettingKey::FromLang, TSettingKey::ToLang}));
    QCOMPARE(ReadStringKey(FPath, SettingsKeys::General, QStringLiteral("FromLang")), QStringLiteral("en"));
    QCOMPARE(ReadStringKey(FPath, SettingsKeys::General, QStringLiteral("ToLang")), QStringLiteral("de"));
}

void TestSettings::refusedFileIsReportedByTheWrite()
{
    // A folder where the file should be is neither read nor written over.
    QVERIFY(FDir.mkdir(QStringLiteral("Parlino.ini")));
    TParams p;
    try {
        WriteChangedSettings(FPath, p, {TSettingKey::FromLang});
        QFAIL("the write did not fail");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + FPath);
    }
    QVERIFY(QFileInfo(FPath).isDir());
}

void TestSettings::writesReadBack()
{
    using namespace SettingsKeys;
    WriteStringKey(FPath, General, QStringLiteral("FromLang"), QStringLiteral("zh-CN"));
    WriteBoolKey(FPath, General, QStringLiteral("AutoCopy"), true);
    WriteIntegerKey(FPath, General, QStringLiteral("FontSize"), -3);
    WriteStringKey(FPath, Connection, QStringLiteral("Password"), QStringLiteral("  spaced \"pw\"  "));
    WriteStringKey(FPath, Connection, QStringLiteral("UserName"), QStringLiteral("\"quoted\""));
    WriteBoolKey(FPath, General, QStringLiteral("AutoCopy"), false);

    QCOMPARE(ReadStringKey(FPath, General, QStringLiteral("FromLang")), QStringLiteral("zh-CN"));
    QCOMPARE(ReadStringKey(FPath, General, QStringLiteral("AutoCopy")), QStringLiteral("0"));
    QCOMPARE(ReadIntegerKey(FPath, General, QStringLiteral("FontSize")), -3);
    QCOMPARE(ReadStringKey(FPath, Connection, QStringLiteral("Password")),
             QStringLiteral("  spaced \"pw\"  "));
    QCOMPARE(ReadStringKey(FPath, Connection, QStringLiteral("UserName")), QStringLiteral("\"quoted\""));
    QCOMPARE(ReadFile(FPath).count("AutoCopy"), 1);
}

void TestSettings::writeKeepsTheRestOfTheFile()
{
    QVERIFY(WriteFile(
        FPath, "; comment\r\n[general]\r\nfromlang=en\r\nToLang=de\r\n\r\n[Connection]\r\nAddress=h\r\n"));
    WriteStringKey(FPath, SettingsKeys::General, QStringLiteral("FromLang"), QStringLiteral("fr"));
    WriteStringKey(FPath, SettingsKeys::General, QStringLiteral("AutoRun"), QStringLiteral("1"));
    WriteStringKey(FPath, QStringLiteral("Extra"), QStringLiteral("K"), QStringLiteral("v"));
    QCOMPARE(ReadFile(FPath),
             QByteArray("; comment\r\n[general]\r\nFromLang=fr\r\nToLang=de\r\nAutoRun=1\r\n\r\n"
                        "[Connection]\r\nAddress=h\r\n[Extra]\r\nK=v\r\n"));
}

void TestSettings::writeCreatesOwnerOnlyFile()
{
    const QString nested = FDir.filePath(QStringLiteral("config/Parlino/Parlino.ini"));
    WriteStringKey(nested, SettingsKeys::Connection, QStringLiteral("Password"), QStringLiteral("pw"));
    QCOMPARE(QFile::permissions(nested) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY(WriteFile(FPath, "[General]\n"));
    QFile::setPermissions(FPath, QFile::permissions(FPath) | QFile::ReadOther | QFile::ReadGroup);
    WriteBoolKey(FPath, SettingsKeys::General, QStringLiteral("AutoRun"), true);
    QVERIFY(!(QFile::permissions(FPath) & (QFile::ReadOther | QFile::ReadGroup)));
}

void TestSettings::failedWriteNamesThePath()
{
    // A path below a plain file cannot be written, even by root.
    QVERIFY(WriteFile(FDir.filePath(QStringLiteral("file")), "x"));
    const QString path = FDir.filePath(QStringLiteral("file/Parlino.ini"));
    try {
        WriteStringKey(path, SettingsKeys::General, QStringLiteral("FromLang"), QStringLiteral("en"));
        QFAIL("the write did not fail");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + path);
    }
}

void TestSettings::interruptedWriteLeavesOldFileWhole()
{
    const QByteArray old = "[General]\r\nFromLang=en\r\nToLang=de\r\n";
    QVERIFY(WriteFile(FPath, old));
    SetIniWriteFaultForTesting(10);
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        WriteStringKey(FPath, SettingsKeys::General, QStringLiteral("ToLang"), QStringLiteral("fr")));
    QCOMPARE(ReadFile(FPath), old);
    QCOMPARE(FDir.entryList({QStringLiteral("Parlino.ini*")}, QDir::Files),
             (QStringList{QStringLiteral("Parlino.ini"), QStringLiteral("Parlino.ini.lock")}));
}

void TestSettings::byteOrderMarkIsKept()
{
    QVERIFY(WriteFile(FPath, "\xEF\xBB\xBF[General]\r\nFromLang=fr\r\n"));
    QCOMPARE(ReadStringKey(FPath, SettingsKeys::General, QStringLiteral("FromLang")), QStringLiteral("fr"));
    WriteStringKey(FPath, SettingsKeys::General, QStringLiteral("ToLang"), QStringLiteral("de"));
    QCOMPARE(ReadFile(FPath), QByteArray("\xEF\xBB\xBF[General]\r\nFromLang=fr\r\nToLang=de\r\n"));
}

void TestSettings::unreadableOrReadOnlyFileIsNotReplaced_data()
{
    QTest::addColumn<int>("permissions");
    QTest::newRow("read-only") << int(QFile::ReadOwner);
    QTest::newRow("unreadable") << int(QFile::WriteOwner);
}

void TestSettings::unreadableOrReadOnlyFileIsNotReplaced()
{
    QFETCH(int, permissions);
    const QByteArray old = "[Connection]\nAddress=proxy\nPassword=pw\n";
    QVERIFY(WriteFile(FPath, old));
    QFile::setPermissions(FPath, QFile::Permissions(permissions));
    const QFileInfo info(FPath);
    if (info.isReadable() && info.isWritable())
        QSKIP("file modes do not bind this user (root)");
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        WriteStringKey(FPath, SettingsKeys::General, QStringLiteral("FromLang"), QStringLiteral("en")));
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(ReadFile(FPath), old);
}

void TestSettings::iniPathOnlyBesideAPrivateProgramFolder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<bool>("beside");

    QTest::newRow("own folder") << 0700 << false << true << true;
    QTest::newRow("own folder, readable by all") << 0755 << false << true << true;
    QTest::newRow("group may write") << 0775 << false << true << false;
    QTest::newRow("shared folder") << 0777 << false << true << false;
    QTest::newRow("shared folder, sticky") << 01777 << false << true << false;
    QTest::newRow("read-only folder") << 0555 << false << true << false;
    QTest::newRow("another user's folder") << 0700 << true << true << false;
    // Installed: the companion files are in the data folder, and the folder
    // may well be the user's own (root and /usr/bin).
    QTest::newRow("installed layout") << 0755 << false << false << false;
}

void TestSettings::iniPathOnlyBesideAPrivateProgramFolder()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, portable);
    QFETCH(bool, beside);

    QTemporaryDir root;
    const QString exeDir = root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkdir(exeDir));
    if (portable)
        QVERIFY(WriteFile(exeDir + QStringLiteral("/norvanesys.rcc"), "rcc"));
    QVERIFY(::chmod(QFile::encodeName(exeDir).constData(), mode_t(mode)) == 0);
    if (otherOwner && ::chown(QFile::encodeName(exeDir).constData(), 65534, 65534) != 0)
        QSKIP("only root can give a folder to another user");

    const QString expected =
        beside ? exeDir + QStringLiteral("/Parlino.ini")
               : qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Parlino/Parlino.ini");
    QCOMPARE(DefaultIniPath(exeDir), expected);
    ::chmod(QFile::encodeName(exeDir).constData(), 0700);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
