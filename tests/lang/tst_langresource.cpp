#include "lang/langresource.h"
#include "lang/servicecodes.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The interface languages in block order, as the document lists them.
QList<QByteArray> BlockCodes()
{
    QList<QByteArray> codes;
    for (const InterfaceLanguage& language : ReadInterfaceLanguageList())
        codes.append(language.code);
    return codes;
}

// Where a block's interface texts begin: after "auto" and its languages.
qsizetype FirstInterfaceText(const LanguageBlock& block)
{
    return block.size() - InterfaceTextIdCount;
}

// The item ids every block ends with.
QList<QByteArray> InterfaceTextNames()
{
    QList<QByteArray> names;
    for (const InterfaceTextId id : AllInterfaceTextIds)
        names.append(InterfaceTextIdName(id));
    return names;
}

// The collation each block's names are sorted by, the generator's.
QLocale CollationLocale(const QByteArray& code)
{
    for (const TServiceCodeRow& row : ServiceCodeRows) {
        if (code == row.Service && *row.Collation)
            return QLocale(QString::fromLatin1(row.Collation));
    }
    return QLocale(QString::fromLatin1(code));
}

QString TextOf(const LanguageBlock& block, QByteArrayView id)
{
    for (const LanguageItem& item : block) {
        if (item.id == id)
            return item.text;
    }
    return {};
}

QList<QByteArray> Ids(const LanguageBlock& block)
{
    QList<QByteArray> ids;
    for (const LanguageItem& item : block)
        ids.append(item.id);
    return ids;
}

bool EndsWithColon(const QString& text)
{
    return text.endsWith(u':') || text.endsWith(u'\uFF1A');
}

// Georgian Mtavruli: capitals that only set whole words in capitals. Georgian
// text, names included, is written in Mkhedruli alone.
bool HasGeorgianCapital(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'\u1C90' && c <= u'\u1CBF'; });
}

// English language names that at least three other blocks use unchanged as
// the whole name: the language's own or international form ("Hindi",
// "Esperanto", "Swahili"), which a block may well keep behind its word for
// "language", as Vietnamese does ("Tiếng Hindi").
const QSet<QString>& InternationalNames()
{
    static const QSet<QString> names = [] {
        const LanguageBlock english = ReadLanguageBlock("en");
        QHash<QString, int> uses;
        for (const QByteArray& code : BlockCodes()) {
            if (code == "en")
                continue;
            const LanguageBlock block = ReadLanguageBlock(code);
            for (qsizetype i = 1; i < FirstInterfaceText(block); ++i) {
                const QString englishName = TextOf(english, block[i].id);
                if (block[i].text.compare(englishName, Qt::CaseInsensitive) == 0)
                    ++uses[englishName];
            }
        }
        QSet<QString> result;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            if (it.value() >= 3)
                result.insert(it.key());
        }
        return result;
    }();
    return names;
}

} // namespace

class TestLangResource : public QObject
{
    Q_OBJECT

private slots:
    void documentForm();
    void englishBlock();
    void germanBlock();
    void blockLookup_data();
    void blockLookup();
    void apostropheDecoded();
    void interfaceList();
    void interfaceTextIds();
    void everyBlock_data();
    void everyBlock();
    void parseFixture_data();
    void parseFixture();
    void interfaceListFixture_data();
    void interfaceListFixture();
};

void TestLangResource::documentForm()
{
    QFile file(LanguageResourcePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<Languages>\r\n  <language id=\"en\">\r\n    <item id=\"auto\">"));
    QVERIFY(bytes.endsWith("  </interface>\r\n</Languages>\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Apostrophes are written as the entity, never as the bare character.
    QCOMPARE(bytes.count('\''), 0);
    QVERIFY(bytes.contains("&apos;"));
}

void TestLangResource::englishBlock()
{
    // "auto", the translation languages, then the interface texts in the
    // order of their ids.
    const LanguageBlock block = ReadLanguageBlock("en");
    QVERIFY(block.size() > InterfaceTextIdCount + 1);
    const qsizetype first = FirstInterfaceText(block);
    QCOMPARE(Ids(block).mid(first), InterfaceTextNames());
    QCOMPARE(block.first(), (LanguageItem{"auto", u"Detect language"_s}));
    QCOMPARE(TextOf(block, "Source"), u"From:"_s);
    QCOMPARE(TextOf(block, "Password"), u"Password:"_s);
    QCOMPARE(TextOf(block, "Pleasewait"), u"Translation, please wait ..."_s);
    QCOMPARE(TextOf(block, "zh-CN"), u"Chinese (Simplified)"_s);
    QCOMPARE(TextOf(block, "ko"), u"Korean"_s);
    for (const LanguageItem& item : block.first(first))
        QVERIFY2(!InterfaceTextIdFromName(item.id), item.id.constData());

    // An interface language's English name is the first half of its entry
    // in the interface list.
    for (const InterfaceLanguage& language : ReadInterfaceLanguageList()) {
        QVERIFY2(language.text.startsWith(TextOf(block, language.code) + u" : "_s),
                 qPrintable(language.text));
    }
}

void TestLangResource::germanBlock()
{
    const LanguageBlock block = ReadLanguageBlock("de");
    QCOMPARE(block.size(), ReadLanguageBlock("en").size());
    const QStringList firstSix = {u"Sprache erkennen"_s, u"Afrikaans"_s, u"Albanisch"_s,
                                  u"Arabisch"_s,         u"Armenisch"_s, u"Aserbaidschanisch"_s};
    for (qsizetype i = 0; i < firstSix.size(); ++i)
        QCOMPARE(block[i].text, firstSix[i]);
    QCOMPARE(block[0].id, "auto");
    QCOMPARE(TextOf(block, "Source"), u"Von:"_s);
    QCOMPARE(TextOf(block, "Target"), u"Nach:"_s);
    QCOMPARE(TextOf(block, "Trans"), u"Übersetzen"_s);
    QCOMPARE(TextOf(block, "Options"), u"Optionen"_s);
    QCOMPARE(TextOf(block, "Pleasewait"), u"Übersetzung, bitte warten ..."_s);
}

void TestLangResource::blockLookup_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("blockCode");

    QTest::newRow("exact") << QByteArray("zh-CN") << QByteArray("zh-CN");
    QTest::newRow("case ignored") << QByteArray("ZH-cn") << QByteArray("zh-CN");
    QTest::newRow("upper case") << QByteArray("EN") << QByteArray("en");
    QTest::newRow("last block") << QByteArray("yi") << QByteArray("yi");
    QTest::newRow("translation-only language") << QByteArray("ko") << QByteArray();
    QTest::newRow("prefix is not a match") << QByteArray("zh") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("item id is no block") << QByteArray("auto") << QByteArray();
}

void TestLangResource::blockLookup()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, blockCode);

    const LanguageBlock block = ReadLanguageBlock(code);
    if (blockCode.isEmpty()) {
        QVERIFY(block.isEmpty());
        return;
    }
    QCOMPARE(block.size(), ReadLanguageBlock("en").size());
    // A block names its own language with the text that the interface list
    // shows after the colon.
    const InterfaceLanguageList list = ReadInterfaceLanguageList();
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [&](const InterfaceLanguage& l) { return l.code == blockCode; });
    QVERIFY(entry != list.end());
    QVERIFY(entry->text.endsWith(u" : "_s + TextOf(block, blockCode)));
}

void TestLangResource::apostropheDecoded()
{
    QCOMPARE(TextOf(ReadLanguageBlock("ca"), "Username"), u"Nom d'usuari:"_s);
}

void TestLangResource::interfaceList()
{
    const InterfaceLanguageList list = ReadInterfaceLanguageList();
    QVERIFY(list.size() > 1);
    QCOMPARE(list.first().text, u"English : English"_s);
    QCOMPARE(list.last().text, u"Yiddish : אידיש"_s);
    QVERIFY(list.contains(InterfaceLanguage{"de", u"German : Deutsch"_s}));
    QVERIFY(list.contains(InterfaceLanguage{"ar", u"Arabic : العربية"_s}));
    QVERIFY(list.contains(InterfaceLanguage{"zh-CN", u"Chinese (Simplified) : 中文(简体)"_s}));
    QVERIFY(list.contains(InterfaceLanguage{"sq", u"Albanian : Shqip"_s}));
    // Blocks in the list's order, English first and the others by their
    // English names; each code once.
    const QList<QByteArray> codes = BlockCodes();
    QCOMPARE(QSet<QByteArray>(codes.begin(), codes.end()).size(), codes.size());
    QCOMPARE(codes.first(), "en");
    const auto englishName = [](const InterfaceLanguage& language) {
        return language.text.section(u" : "_s, 0, 0);
    };
    const QCollator english(QLocale(u"en"_s));
    for (qsizetype i = 2; i < list.size(); ++i) {
        QVERIFY2(english.compare(englishName(list[i - 1]), englishName(list[i])) < 0,
                 qPrintable(list[i].text));
    }
}

void TestLangResource::interfaceTextIds()
{
    // Each id once, found by its name and only by its name.
    QSet<int> seen;
    for (const InterfaceTextId id : AllInterfaceTextIds) {
        QVERIFY2(!seen.contains(int(id)), qPrintable(u"id %1 twice"_s.arg(int(id))));
        seen.insert(int(id));
        QCOMPARE(InterfaceTextIdFromName(InterfaceTextIdName(id)), std::optional(id));
    }
    QCOMPARE(seen.size(), InterfaceTextIdCount);
    // Ids are matched exactly; anything else is a language code.
    QCOMPARE(InterfaceTextIdFromName("password"), std::nullopt);
    QCOMPARE(InterfaceTextIdFromName("Password "), std::nullopt);
    QCOMPARE(InterfaceTextIdFromName("de"), std::nullopt);
}

void TestLangResource::everyBlock_data()
{
    QTest::addColumn<QByteArray>("code");
    for (const QByteArray& code : BlockCodes())
        QTest::newRow(code.constData()) << code;
}

void TestLangResource::everyBlock()
{
    QFETCH(QByteArray, code);

    const LanguageBlock block = ReadLanguageBlock(code);
    const LanguageBlock english = ReadLanguageBlock("en");
    QCOMPARE(block.size(), english.size());
    const qsizetype first = FirstInterfaceText(block);

    // The same ids: "auto", the languages in the block's own order, then the
    // interface texts in the order of their ids.
    const QList<QByteArray> ids = Ids(block);
    const QList<QByteArray> englishIds = Ids(english);
    QCOMPARE(ids.first(), "auto");
    QCOMPARE(QSet<QByteArray>(ids.begin() + 1, ids.begin() + first),
             QSet<QByteArray>(englishIds.begin() + 1, englishIds.begin() + first));
    QCOMPARE(ids.mid(first), InterfaceTextNames());

    for (const LanguageItem& item : block) {
        QVERIFY2(!item.text.isEmpty() && item.text == item.text.trimmed(), item.id.constData());
        QVERIFY2(!HasGeorgianCapital(item.text), qPrintable(item.text));
    }

    // A name that is the English one behind the block's word for "language"
    // ("Lus Finnish") was left untranslated; a handful may be usage.
    if (code != "en") {
        QStringList englishNames;
        for (qsizetype i = 1; i < first; ++i) {
            const QString englishName = TextOf(english, block[i].id);
            if (block[i].text.endsWith(u' ' + englishName, Qt::CaseInsensitive) &&
                !InternationalNames().contains(englishName))
                englishNames.append(block[i].text);
        }
        QVERIFY2(englishNames.size() <= 3, qPrintable(englishNames.join(u", "_s)));
    }

    // Language names sorted by the block language's collation.
    const QLocale locale = CollationLocale(code);
    QVERIFY2(locale.language() != QLocale::C, "Qt does not know the collation locale");
    QCollator collator(locale);
    for (qsizetype i = 2; i < first; ++i) {
        QVERIFY2(collator.compare(block[i - 1].text, block[i].text) < 0,
                 qPrintable(block[i - 1].text + u" / "_s + block[i].text));
    }

    // Colons stay where English has one; the waiting text keeps its "...".
    for (qsizetype i = first; i < block.size(); ++i) {
        QVERIFY2(EndsWithColon(block[i].text) == EndsWithColon(english[i].text), block[i].id.constData());
    }
    QVERIFY(TextOf(block, "Pleasewait").contains(u"..."_s));

    // No block leaves its main texts in English.
    if (code != "en") {
        for (const char* id : {"auto", "Trans", "Pleasewait", "AutoPaste"})
            QVERIFY2(TextOf(block, id) != TextOf(english, id), id);
    }
}

void TestLangResource::parseFixture_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QStringList>("texts");

    const QByteArray twoBlocks = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<Languages><language id=\"en\"><item id=\"a\">One</item></language>"
                                 "<language id=\"de\"><item id=\"a\">Eins</item>"
                                 "<item id=\"b\">Zwei</item></language></Languages>";
    QTest::newRow("second block") << twoBlocks << QByteArray("de") << QStringList{u"Eins"_s, u"Zwei"_s};
    QTest::newRow("no block") << twoBlocks << QByteArray("fr") << QStringList{};
    QTest::newRow("first of two matches")
        << QByteArray("<L><language id=\"x\"><item id=\"a\">1</item></language>"
                      "<language id=\"X\"><item id=\"a\">2</item></language></L>")
        << QByteArray("x") << QStringList{u"1"_s};
    QTest::newRow("names ignore case")
        << QByteArray("<L><LANGUAGE ID=\"x\"><Item Id=\"a\">1</Item></LANGUAGE></L>") << QByteArray("x")
        << QStringList{u"1"_s};
    QTest::newRow("deeper blocks are not searched")
        << QByteArray("<L><group><language id=\"x\"><item id=\"a\">1</item></language></group></L>")
        << QByteArray("x") << QStringList{};
    QTest::newRow("entities decoded")
        << QByteArray("<L><language id=\"x\"><item id=\"a\">l&apos;a &amp; &lt;b&gt; &#x5D0;</item>"
                      "</language></L>")
        << QByteArray("x") << QStringList{u"l'a & <b> \u05D0"_s};
    QTest::newRow("other children skipped")
        << QByteArray("<L><language id=\"x\"><note>n</note><item id=\"a\">1</item></language></L>")
        << QByteArray("x") << QStringList{u"1"_s};
    QTest::newRow("truncated block") << QByteArray(
                                            "<L><language id=\"x\"><item id=\"a\">1</item><item id=\"b\">2")
                                     << QByteArray("x") << QStringList{};
    QTest::newRow("not XML") << QByteArray("Lang") << QByteArray("x") << QStringList{};
    QTest::newRow("empty") << QByteArray() << QByteArray("x") << QStringList{};
}

void TestLangResource::parseFixture()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, code);
    QFETCH(QStringList, texts);

    QStringList got;
    for (const LanguageItem& item : ParseLanguageBlock(document, code))
        got.append(item.text);
    QCOMPARE(got, texts);
}

void TestLangResource::interfaceListFixture_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("after the blocks")
        << QByteArray("<L><language id=\"x\"><item id=\"a\">1</item></language>"
                      "<interface><item id=\"x\">X : x</item><item id=\"y\">Y : y</item></interface></L>")
        << QStringList{u"x"_s, u"y"_s};
    QTest::newRow("found at any depth, first one wins")
        << QByteArray("<L><g><Interface><item id=\"x\">X</item></Interface></g>"
                      "<interface><item id=\"y\">Y</item></interface></L>")
        << QStringList{u"x"_s};
    QTest::newRow("missing") << QByteArray("<L><language id=\"x\"/></L>") << QStringList{};
    QTest::newRow("truncated") << QByteArray("<L><interface><item id=\"x\">X</item><item id=")
                               << QStringList{};
}

void TestLangResource::interfaceListFixture()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, codes);

    QStringList got;
    for (const InterfaceLanguage& entry : ParseInterfaceLanguageList(document))
        got.append(QString::fromLatin1(entry.code));
    QCOMPARE(got, codes);
}

QTEST_GUILESS_MAIN(TestLangResource)
#include "tst_langresource.moc"
