#include "translate/parse.h"

#include <QTest>

// The answer parser reads the service's answers and nothing else: texts that
// once stood for a failed exchange are answers that do not read.
class TestParse : public QObject
{
    Q_OBJECT

private slots:
    void notTranslations_data();
    void notTranslations();
    void answers_data();
    void answers();
    void sourceLanguage_data();
    void sourceLanguage();
    void survivesHostileInput_data();
    void survivesHostileInput();
};

void TestParse::notTranslations_data()
{
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("closed text") << QByteArray("Connection Closed Gracefully.");
    QTest::newRow("timed-out text") << QByteArray("Socket Error # 10060\r\nConnection timed out.");
    QTest::newRow("403 status line") << QByteArray("HTTP/1.1 403 Forbidden");
    QTest::newRow("429 status line") << QByteArray("HTTP/1.1 429 Too Many Requests");
    QTest::newRow("byte-order mark before a failure text") << QByteArray("\xEF\xBB\xBF"
                                                                         "Connection Closed Gracefully.");
    QTest::newRow("refused") << QByteArray("Could not connect to server");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("white space only") << QByteArray(" \r\n");
    QTest::newRow("object") << QByteArray(R"({"a":1})");
    QTest::newRow("bare string") << QByteArray(R"("text")");
    QTest::newRow("number") << QByteArray("42");
    QTest::newRow("trailing text") << QByteArray(R"([[["a"]]] x)");
    QTest::newRow("text after a zero") << QByteArray(R"([[["a"]]])"
                                                     "\0x",
                                                     11);
    QTest::newRow("empty top array") << QByteArray("[]");
    QTest::newRow("element 0 a number") << QByteArray("[5]");
    QTest::newRow("element 0 an object") << QByteArray(R"([{"a":[]}])");
    QTest::newRow("element 0 null") << QByteArray("[null]");
    QTest::newRow("element 0 a non-JSON string") << QByteArray(R"(["no"])");
    QTest::newRow("segment a number") << QByteArray(R"([[["a"],7]])");
    QTest::newRow("segment null") << QByteArray(R"([[null]])");
    QTest::newRow("segment a number after a good one") << QByteArray(R"([[["a"],7],null,"en"])");
    QTest::newRow("malformed after the segments") << QByteArray(R"([[["a"]],{"x":}])");
    QTest::newRow("unclosed after the segments") << QByteArray(R"([[["a"]],[1,2)");
    // Not well-formed UTF-8, which the service's text never is.
    QTest::newRow("stray continuation byte") << QByteArray("[[[\"a\x80\"]]]");
    QTest::newRow("truncated sequence") << QByteArray("[[[\"a\xE2\x82\"]]]");
    QTest::newRow("overlong") << QByteArray("[[[\"\xC0\xAF\"]]]");
    QTest::newRow("encoded surrogate") << QByteArray("[[[\"\xED\xA0\x80\"]]]");
    QTest::newRow("byte outside a string") << QByteArray("[[[\"a\"]]]\xFF");
}

void TestParse::notTranslations()
{
    QFETCH(QByteArray, answer);
    const std::optional<QString> read = ParseTranslation(answer);
    QVERIFY2(!read, qPrintable(read.value_or(QString())));
}

void TestParse::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("translation");

    QTest::newRow("two segments") << QByteArray(
                                         R"([[["Hallo ","Hello ",null,null,10],["Welt","world"]],null,"en"])")
                                  << QStringLiteral("Hallo Welt");
    QTest::newRow("null element 0") << QByteArray(R"([[[null,"x"],["!"]]])") << QStringLiteral("null!");
    QTest::newRow("empty segment") << QByteArray(R"([[[],["a"]]])") << QStringLiteral("a");
    QTest::newRow("no segments") << QByteArray("[[]]") << QString();
    QTest::newRow("number and bool") << QByteArray(R"([[[12],[true],[1.5]]])") << QStringLiteral("12true1.5");
    QTest::newRow("non-string element 0 is written compactly")
        << QByteArray(R"([[[ {"k" : [1, "ü"]} ]]])") << QStringLiteral(R"({"k":[1,"ü"]})");
    QTest::newRow("string holding array JSON")
        << QByteArray(R"(["[[\"Hi\"],[\" there\"]]"])") << QStringLiteral("Hi there");
    QTest::newRow("segment as string") << QByteArray(R"([["[\"Hi\"]"]])") << QStringLiteral("Hi");
    QTest::newRow("escapes") << QByteArray(R"([[["q\"b\\l\r\nt\u00e4\u20ac"]]])")
                             << QStringLiteral("q\"b\\l\r\ntä€");
    QTest::newRow("above U+FFFF raw")
        << QByteArray("[[[\"\xF0\x9F\x98\x80\"]]]") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("above U+FFFF escaped")
        << QByteArray(R"([[["\ud83d\ude00"]]])") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("line breaks kept")
        << QByteArray(R"([[["one\r\n"],["two"]]])") << QStringLiteral("one\r\ntwo");
    QTest::newRow("whitespace around") << QByteArray(" \r\n[[[\"a\"]]]\n") << QStringLiteral("a");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[[[\"a\"]]]") << QStringLiteral("a");
    // Only the first element of each segment counts, whatever follows it or
    // the segments.
    QTest::newRow("later elements and values skipped")
        << QByteArray(R"([[["a",{"x":[1,"y"]},[2,[3]]],["b",null,"c"]],[["z"]],{"k":"v"},"en"])")
        << QStringLiteral("ab");
    QTest::newRow("array as element 0 is written compactly")
        << QByteArray(R"([[[["x", 1]],["y"]]])") << QStringLiteral(R"(["x",1]y)");
    QTest::newRow("segment as string after an array")
        << QByteArray(R"([[["a"],"[\"b\"]"]])") << QStringLiteral("ab");
    QTest::newRow("large and negative numbers")
        << QByteArray(R"([[[18446744073709551615],[-7],[1.5e3],[-0.0]]])")
        << QStringLiteral("18446744073709551615-71500.0-0.0");
    // What the service translates is its answer, whatever it says.
    QTest::newRow("a failure text translated") << QByteArray(R"([[["Connection Closed Gracefully."]]])")
                                               << QStringLiteral("Connection Closed Gracefully.");
}

void TestParse::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, translation);

    const std::optional<QString> read = ParseTranslation(answer);
    QVERIFY(read.has_value());
    QCOMPARE(*read, translation);
}

void TestParse::sourceLanguage_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("sourceLang");

    QTest::newRow("code") << QByteArray(R"([[["Hallo","Hello"]],null,"en",null,null,null,1])")
                          << QStringLiteral("en");
    QTest::newRow("with region") << QByteArray(R"([[["a"]],null,"zh-CN"])") << QStringLiteral("zh-CN");
    QTest::newRow("three letters") << QByteArray(R"([[["a"]],null,"haw"])") << QStringLiteral("haw");
    QTest::newRow("absent") << QByteArray(R"([[["a"]]])") << QString();
    QTest::newRow("null") << QByteArray(R"([[["a"]],null,null])") << QString();
    QTest::newRow("a number") << QByteArray(R"([[["a"]],null,7])") << QString();
    // Whatever else stands there never reaches the status bar.
    QTest::newRow("markup") << QByteArray(R"([[["a"]],null,"<b>en</b>"])") << QString();
    QTest::newRow("a sentence") << QByteArray(R"([[["a"]],null,"English language"])") << QString();
    QTest::newRow("too long") << QByteArray(R"([[["a"]],null,"engl"])") << QString();
    QTest::newRow("empty region") << QByteArray(R"([[["a"]],null,"en-"])") << QString();
}

void TestParse::sourceLanguage()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, sourceLang);

    const std::optional<TParsedAnswer> read = ParseAnswer(answer);
    QVERIFY(read.has_value());
    QCOMPARE(read->Translation, ParseTranslation(answer).value_or(QString()));
    QCOMPARE(read->SourceLang, sourceLang);
}

void TestParse::survivesHostileInput_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("translationLength");

    const int deep = 100'000;
    const int none = -1;
    QTest::newRow("deep arrays") << QByteArray(deep, '[') + QByteArray(deep, ']') << none;
    QTest::newRow("deep arrays, unclosed") << QByteArray(deep, '[') << none;
    QTest::newRow("deep inside a segment")
        << "[[[" + QByteArray(deep, '[') + QByteArray(deep, ']') + "]]]" << none;
    QTest::newRow("deep objects") << "[[[" + QByteArray(deep, '{').replace("{", "{\"a\":") + "1" +
                                         QByteArray(deep, '}') + "]]]"
                                  << none;
    QTest::newRow("deep inside a string")
        << "[\"" + QByteArray(deep, '[') + QByteArray(deep, ']') + "\"]" << none;
    QTest::newRow("huge flat answer")
        << "[[" + QByteArray("[\"abcdefgh\"],").repeated(400'000) + "[\"z\"]]]" << 400'000 * 8 + 1;
}

void TestParse::survivesHostileInput()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, translationLength);

    const std::optional<QString> read = ParseTranslation(answer);
    QCOMPARE(read.has_value(), translationLength >= 0);
    if (read)
        QCOMPARE(read->size(), translationLength);
}

QTEST_GUILESS_MAIN(TestParse)
#include "tst_parse.moc"
