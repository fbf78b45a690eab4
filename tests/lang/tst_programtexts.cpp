#include "lang/langresource.h"
#include "lang/programtexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> OtherInterfaceLanguages()
{
    QList<QByteArray> codes;
    for (const InterfaceLanguage& language : ReadInterfaceLanguageList()) {
        if (language.code != "en")
            codes.append(language.code);
    }
    return codes;
}

TProgramTextFile ReadLanguage(const QByteArray& code)
{
    QFile file(ProgramTextsPath(code));
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {u"no file %1"_s.arg(file.fileName())}};
    return ParseProgramTexts(file.readAll());
}

QStringList Placeholders(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(u"%\\d"_s);
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// The letters a single "&" marks; "&&" shows an ampersand.
QStringList Mnemonics(QString text)
{
    text.remove(u"&&"_s);
    QStringList found;
    for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2))
        found << text.mid(i + 1, 1);
    return found;
}

bool EndsWithColon(const QString& text)
{
    return text.endsWith(u':') || text.endsWith(u'\uFF1A');
}

// Keyboards of these languages type no letter of their own script as one
// key: the English item's letter follows in brackets, as those desktops have it.
bool UsesBracketMnemonics(const QByteArray& code)
{
    return code == "ja" || code.startsWith("zh") || code == "ko";
}

// The language set for one test and English again after it.
struct TLanguageGuard
{
    explicit TLanguageGuard(QByteArrayView code) { SetProgramTextLanguage(code); }
    ~TLanguageGuard() { SetProgramTextLanguage("en"); }
};

} // namespace

class TestProgramTexts : public QObject
{
    Q_OBJECT

private slots:
    void englishList();
    void everyLanguage_data();
    void everyLanguage();
    void lookupFollowsLanguage();
    void missingFallsBackToEnglish();
    void platformWordsByEnglish();
    void readingAnotherThread();
    void parseFixture_data();
    void parseFixture();
};

void TestProgramTexts::englishList()
{
    // Without a language set, as in the terminal tool, every text is English.
    QCOMPARE(ProgramText(ProgramTextId::MenuCut), u"Cu&t"_s);
    QCOMPARE(ProgramText(ProgramTextId::ShortcutUnusable).count(u'%'), 3);
    QSet<QByteArray> names;
    for (const ProgramTextId id : AllProgramTextIds) {
        const QByteArray name = ProgramTextIdName(id);
        QVERIFY2(!names.contains(name), name.constData());
        names.insert(name);
        const QString english = EnglishProgramText(id);
        QVERIFY2(!english.isEmpty() && english == english.trimmed(), name.constData());
        QVERIFY2(!english.contains(u'\t') && !english.contains(u'\n'), name.constData());
    }
}

void TestProgramTexts::everyLanguage_data()
{
    QTest::addColumn<QByteArray>("code");
    const QList<QByteArray> codes = OtherInterfaceLanguages();
    QCOMPARE(codes.size(), 68);
    for (const QByteArray& code : codes)
        QTest::newRow(code.constData()) << code;
}

void TestProgramTexts::everyLanguage()
{
    QFETCH(QByteArray, code);
    const TProgramTextFile read = ReadLanguage(code);
    QVERIFY2(read.Problems.isEmpty(), qPrintable(read.Problems.join(u"; "_s)));
    // A file still empty is a language not translated yet; one begun is
    // held to every text.
    if (read.Texts.isEmpty())
        QSKIP("not translated yet");
    QStringList missing;
    for (const ProgramTextId id : AllProgramTextIds) {
        const QByteArray name = ProgramTextIdName(id);
        const QString english = EnglishProgramText(id);
        const QString text = read.Texts.value(name);
        if (text.isEmpty()) {
            missing << QString::fromLatin1(name);
            continue;
        }
        const char* where = name.constData();
        QVERIFY2(text == text.trimmed(), where);
        QVERIFY2(Placeholders(text) == Placeholders(english), where);
        const QStringList marks = Mnemonics(english);
        QVERIFY2(Mnemonics(text).size() == marks.size(), where);
        // A label's bracketed mnemonic stands before its colon: "翻訳(&T)：".
        if (!marks.isEmpty() && UsesBracketMnemonics(code))
            QVERIFY2(QStringView(text)
                         .chopped(EndsWithColon(text) ? 1 : 0)
                         .endsWith(u"(&"_s + marks.first().toUpper() + u')'),
                     where);
        QVERIFY2(EndsWithColon(text) == EndsWithColon(english), where);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"missing: "_s + missing.join(u' ')));
}

void TestProgramTexts::lookupFollowsLanguage()
{
    const TLanguageGuard german("de");
    const QString cut = ReadLanguage("de").Texts.value("MenuCut");
    if (cut.isEmpty())
        QSKIP("German is not translated yet");
    QCOMPARE(ProgramText(ProgramTextId::MenuCut), cut);
    SetProgramTextLanguage("en");
    QCOMPARE(ProgramText(ProgramTextId::MenuCut), u"Cu&t"_s);
}

void TestProgramTexts::missingFallsBackToEnglish()
{
    // A code without a file, or an id a file lacks, shows English.
    const TLanguageGuard none("xx");
    QCOMPARE(ProgramText(ProgramTextId::HintOpen), u"Open"_s);
    const TProgramTextFile partial = ParseProgramTexts("HintOpen\tÖffnen\n");
    QCOMPARE(partial.Texts.size(), 1);
    QVERIFY(!partial.Texts.contains("HintSave"));
}

void TestProgramTexts::platformWordsByEnglish()
{
    const TLanguageGuard german("de");
    const QString english = EnglishProgramText(ProgramTextId::ShortcutHeldElsewhere);
    QCOMPARE(ProgramTextForEnglish(english), ProgramText(ProgramTextId::ShortcutHeldElsewhere));
    // Words the list does not know pass through as they are.
    QCOMPARE(ProgramTextForEnglish(u"the desktop portal refused Foo: bar"_s),
             u"the desktop portal refused Foo: bar"_s);
}

void TestProgramTexts::readingAnotherThread()
{
    // The worker builds status texts while the window changes the language.
    QThread* reader = QThread::create([] {
        for (int i = 0; i < 20000; ++i)
            QVERIFY(!ProgramText(ProgramTextId::CauseTimedOut).isEmpty());
    });
    reader->start();
    for (int i = 0; i < 200; ++i)
        SetProgramTextLanguage(i % 2 ? "de" : "ja");
    QVERIFY(reader->wait());
    delete reader;
    SetProgramTextLanguage("en");
}

void TestProgramTexts::parseFixture_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("problems");
    // The first id's text.
    QTest::addColumn<QString>("first");
    QTest::newRow("comments, blank lines, CR LF")
        << "# comment\r\n\r\nHintOpen\tÖffnen\r\nMenuCut\t&Ausschneiden\n"_ba
        << QStringList{u"HintOpen"_s, u"MenuCut"_s} << QStringList{} << u"Öffnen"_s;
    QTest::newRow("no tab") << "HintOpen Öffnen\n"_ba << QStringList{}
                            << QStringList{u"line 1: no tab between the id and the text"_s} << QString();
    QTest::newRow("unknown id") << "HintOpem\tÖffnen\n"_ba << QStringList{}
                                << QStringList{u"line 1: unknown id HintOpem"_s} << QString();
    QTest::newRow("twice") << "HintOpen\ta\nHintOpen\tb\n"_ba << QStringList{u"HintOpen"_s}
                           << QStringList{u"line 2: HintOpen appears twice"_s} << u"a"_s;
    QTest::newRow("empty text") << "HintOpen\t \n"_ba << QStringList{}
                                << QStringList{u"line 1: HintOpen has no text"_s} << QString();
}

void TestProgramTexts::parseFixture()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, problems);
    const TProgramTextFile read = ParseProgramTexts(file);
    QStringList found;
    for (const QByteArray& id : read.Texts.keys())
        found << QString::fromLatin1(id);
    found.sort();
    QCOMPARE(found, ids);
    QCOMPARE(read.Problems, problems);
    QFETCH(QString, first);
    if (!ids.isEmpty())
        QCOMPARE(read.Texts.value(ids.first().toLatin1()), first);
}

QTEST_GUILESS_MAIN(TestProgramTexts)
#include "tst_programtexts.moc"
