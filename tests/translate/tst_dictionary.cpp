#include "translate/dictionary.h"
#include "translate/httpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using TEmphasis = QList<std::pair<qsizetype, qsizetype>>;

namespace {

// The word "example" en→zh-CN asked with every dt value of the card, in the
// shape the service answers: [0] the transliteration row, [1] the groups
// (terms not in score order), [7] no suggestion, [11] synonyms, [12]
// definitions, [13] examples with markup and character references.
const QByteArray ExampleAnswer =
    QByteArray(R"([[[null,null,"Lìzi","ɪɡˈzampəl"]],)"
               R"([["noun",["例子","范例","榜样"],)"
               R"([["榜样",["example","model"],null,0.012],)"
               R"(["例子",["example","instance","case"],null,0.41],)"
               R"(["范例",["example","model","paradigm"],null,0.07]],"example",1],)"
               R"(["verb",["例证"],[["例证",["exemplify","illustrate"]]],"example",2]],)"
               R"("en",null,null,null,null,[],[["en"],null,[1],["en"]],null,null,)"
               R"([["noun",[[["specimen","sample","exemplar"],"m_en_gbus0343480.007"],)"
               R"([["precedent","lead"],"m_en_gbus0343480.012"]],"example"]],)"
               R"([["noun",[["a thing characteristic of its kind.","m_en_gbus0343480.006",)"
               R"("a good example of medieval architecture"],)"
               R"(["a person to be imitated.","m_en_gbus0343480.011"]],"example",1]],)"
               R"([[["it&#39;s a good \u003cb\u003eexample\u003c/b\u003e of it",null,null,null,3,"m_1"],)"
               R"(["an <b>example</b> of the &quot;genre&quot;",null,null,null,3,"neid_1"]]]])");

const QString ExampleText =
    QStringLiteral("Transliteration: Lìzi\n"
                   "Source transliteration: ɪɡˈzampəl\n"
                   "Translations:\n"
                   "noun: 例子 (example, instance, case); 范例 (example, model, paradigm); "
                   "榜样 (example, model)\n"
                   "verb: 例证 (exemplify, illustrate)\n"
                   "Definitions:\n"
                   "noun: a thing characteristic of its kind. \"a good example of medieval "
                   "architecture\"; a person to be imitated.\n"
                   "Synonyms:\n"
                   "noun: specimen, sample, exemplar; precedent, lead\n"
                   "Examples:\n"
                   "it's a good example of it\n"
                   "an example of the \"genre\"\n");

// An answer whose only section is [13], one example with `html`.
QByteArray ExampleOnly(const QString& html)
{
    QJsonArray answer;
    for (int i = 0; i < 13; ++i)
        answer.append(QJsonValue());
    answer.append(QJsonArray{QJsonArray{QJsonArray{html, QJsonValue(), 3}}});
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Answers one request with a fixed body or a failure, and remembers it.
class TScriptedHttpClient final : public IHttpClient
{
public:
    void PrepareRequestHeaders() override {}
    QByteArray Get(const QByteArray& url) override { return Answer(url, {}, false); }
    QByteArray Post(const QByteArray& url, const QByteArray& body) override
    {
        return Answer(url, body, true);
    }
    void SetProxy(const TProxySettings&) override {}
    TProxySettings Proxy() const override { return {}; }
    void Abort() override {}

    QByteArray FAnswer;
    std::optional<THttpError> FFailure;
    QByteArray FUrl;
    QByteArray FBody;
    bool FPost = false;
    int FRequests = 0;

private:
    QByteArray Answer(const QByteArray& url, const QByteArray& body, bool post)
    {
        ++FRequests;
        FUrl = url;
        FBody = body;
        FPost = post;
        if (FFailure)
            throw *FFailure;
        return FAnswer;
    }
};

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT

private slots:
    void wantsDictionary_data();
    void wantsDictionary();
    void requestForAWord();
    void requestFollowsTheTranslationsMethod_data();
    void requestFollowsTheTranslationsMethod();
    void readsEverySection();
    void answers_data();
    void answers();
    void notCards_data();
    void notCards();
    void exampleMarkup_data();
    void exampleMarkup();
    void textKeepsToOneLinePerGroup();
    void jobAsksAndReads();
    void jobFailuresAreNone_data();
    void jobFailuresAreNone();
};

void TestDictionary::wantsDictionary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wanted");

    QTest::newRow("word") << QStringLiteral("hello") << true;
    QTest::newRow("word with blanks around") << QStringLiteral("  hello \t") << true;
    QTest::newRow("trailing exclamation") << QStringLiteral("hello!") << true;
    QTest::newRow("trailing question marks") << QStringLiteral("why?!") << true;
    QTest::newRow("trailing full stop") << QStringLiteral("ice cream.") << true;
    QTest::newRow("hyphen and apostrophe") << QStringLiteral("mother-in-law's") << true;
    QTest::newRow("comma inside") << QStringLiteral("yes, please") << true;
    QTest::newRow("four words") << QStringLiteral("one two three four") << true;
    QTest::newRow("five words") << QStringLiteral("one two three four five") << false;
    QTest::newRow("Chinese word") << QStringLiteral("银行") << true;
    QTest::newRow("Arabic word") << QStringLiteral("مرحبا؟") << true;
    QTest::newRow("60 characters") << QString(60, u'a') << true;
    QTest::newRow("61 characters") << QString(61, u'a') << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks only") << QStringLiteral(" \t ") << false;
    QTest::newRow("punctuation only") << QStringLiteral("?!.") << false;
    QTest::newRow("two sentences") << QStringLiteral("Hi. Bye") << false;
    QTest::newRow("semicolon inside") << QStringLiteral("this; that") << false;
    QTest::newRow("question inside") << QStringLiteral("what? no") << false;
    QTest::newRow("ellipsis inside") << QStringLiteral("wait… what") << false;
    QTest::newRow("ideographic full stop inside") << QStringLiteral("你好。世界") << false;
    QTest::newRow("Arabic question mark inside") << QStringLiteral("ماذا؟ لا") << false;
    QTest::newRow("Devanagari danda inside") << QStringLiteral("नमस्ते। दुनिया") << false;
    QTest::newRow("line feed") << QStringLiteral("hello\nworld") << false;
    QTest::newRow("CR LF") << QStringLiteral("hello\r\nworld") << false;
    QTest::newRow("line separator") << QStringLiteral("hello\u2028world") << false;
}

void TestDictionary::wantsDictionary()
{
    QFETCH(QString, text);
    QFETCH(bool, wanted);
    QCOMPARE(WantsDictionary(text), wanted);
}

void TestDictionary::requestForAWord()
{
    const TTranslateRequest request =
        FormDictionaryRequest(QStringLiteral("https://translate.googleapis.com"), QStringLiteral("grüß dich"),
                              QStringLiteral("de"), QStringLiteral("zh-CN"), QStringLiteral("pt-BR"));
    QVERIFY(!request.Post);
    QCOMPARE(request.Url,
             QByteArray("https://translate.googleapis.com/translate_a/single?client=gtx&dt=bd&dt=md"
                        "&dt=ex&dt=ss&dt=rm&dt=qca&q=gr%C3%BC%C3%9F+dich&sl=de&tl=zh-CN&hl=pt-BR"));
    QVERIFY(request.Body.isEmpty());

    // Without an interface language the service's own default applies.
    QCOMPARE(FormDictionaryRequest(QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("a"),
                                   QStringLiteral("auto"), QStringLiteral("en"), QString())
                 .Url,
             QByteArray("http://127.0.0.1:8080/translate_a/single?client=gtx&dt=bd&dt=md&dt=ex&dt=ss&dt=rm"
                        "&dt=qca&q=a&sl=auto&tl=en"));
}

void TestDictionary::requestFollowsTheTranslationsMethod_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("post");

    QTest::newRow("just below") << QString(PostThreshold - 1, u'a') << false;
    QTest::newRow("at the threshold") << QString(PostThreshold, u'a') << true;
    // Three encoded bytes per ä's two UTF-8 bytes: 653 × 6 = 3918 > 1960.
    QTest::newRow("encoded length counts") << QString(653, u'ä') << true;
    QTest::newRow("spaces encode as one byte") << QString(PostThreshold - 1, u' ') << false;
}

void TestDictionary::requestFollowsTheTranslationsMethod()
{
    QFETCH(QString, text);
    QFETCH(bool, post);
    const QString base = QStringLiteral("https://translate.googleapis.com");
    const TTranslateRequest translation =
        FormTranslateRequest(base, text, QStringLiteral("auto"), QStringLiteral("de"));
    const TTranslateRequest card =
        FormDictionaryRequest(base, text, QStringLiteral("auto"), QStringLiteral("de"), QStringLiteral("en"));
    QCOMPARE(translation.Post, post);
    QCOMPARE(card.Post, post);
    if (!post)
        return;
    QCOMPARE(card.Url, QByteArray("https://translate.googleapis.com/translate_a/single"));
    QVERIFY(card.Body.startsWith("client=gtx&dt=bd&dt=md&dt=ex&dt=ss&dt=rm&dt=qca&q="));
    QVERIFY(card.Body.endsWith("&sl=auto&tl=de&hl=en"));
    // The same q as the translation's.
    const QByteArray q = translation.Body.mid(translation.Body.indexOf("q="));
    QVERIFY(card.Body.contains(q.left(q.indexOf("&sl="))));
}

void TestDictionary::readsEverySection()
{
    const std::optional<TDictionaryCard> card = ParseDictionaryCard(ExampleAnswer);
    QVERIFY(card);
    QCOMPARE(card->Transliteration, QStringLiteral("Lìzi"));
    QCOMPARE(card->SourceTransliteration, QStringLiteral("ɪɡˈzampəl"));
    QVERIFY(card->DidYouMean.isEmpty());
    QVERIFY(!card->AutoCorrected);

    QCOMPARE(card->Groups.size(), 2);
    const TDictionaryCard::TGroup& noun = card->Groups[0];
    QCOMPARE(noun.PartOfSpeech, QStringLiteral("noun"));
    QCOMPARE(noun.Terms.size(), 3);
    QCOMPARE(noun.Terms[0].Word, QStringLiteral("例子"));
    QCOMPARE(noun.Terms[0].Score, 0.41);
    QCOMPARE(noun.Terms[0].BackTranslations,
             QStringList({QStringLiteral("example"), QStringLiteral("instance"), QStringLiteral("case")}));
    QCOMPARE(noun.Terms[1].Word, QStringLiteral("范例"));
    QCOMPARE(noun.Terms[2].Word, QStringLiteral("榜样"));
    QCOMPARE(card->Groups[1].Terms[0].Score, 0.0);

    QCOMPARE(card->Definitions.size(), 1);
    QCOMPARE(card->Definitions[0].Definitions.size(), 2);
    QCOMPARE(card->Definitions[0].Definitions[0].Example,
             QStringLiteral("a good example of medieval architecture"));
    QVERIFY(card->Definitions[0].Definitions[1].Example.isEmpty());

    QCOMPARE(card->Synonyms.size(), 1);
    QCOMPARE(card->Synonyms[0].Sets.size(), 2);
    QCOMPARE(card->Synonyms[0].Sets[1], QStringList({QStringLiteral("precedent"), QStringLiteral("lead")}));

    QCOMPARE(card->Examples.size(), 2);
    QCOMPARE(card->Examples[0].Text, QStringLiteral("it's a good example of it"));
    QCOMPARE(card->Examples[0].Emphasis, TEmphasis({{12, 7}}));
    QCOMPARE(card->Examples[1].Emphasis, TEmphasis({{3, 7}}));

    QCOMPARE(DictionaryCardText(*card), ExampleText);
}

// Each answer with the card's terminal text, which shows every field read.
void TestDictionary::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");

    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + ExampleAnswer << ExampleText;
    QTest::newRow("spelling suggestion")
        << QByteArray(R"([[[null,null,"privet mir"]],null,"en",null,null,null,null,)"
                      R"(["<b><i>hello</i></b> world","hello world",[1]]])")
        << QStringLiteral("Did you mean: hello world\nTransliteration: privet mir\n");
    QTest::newRow("suggestion already applied")
        << QByteArray(
               R"([null,null,"en",null,null,null,null,["<b><i>hello</i></b>","hello",null,null,null,true]])")
        << QStringLiteral("Did you mean: hello\n");
    QTest::newRow("suggestion in markup only")
        << QByteArray(R"([null,null,"en",null,null,null,null,["<b><i>hello</i></b> w&amp;rld"]])")
        << QStringLiteral("Did you mean: hello w&rld\n");
    QTest::newRow("a sentence: only the transliteration")
        << QByteArray(R"([[[null,null,"Dobroye utro, kak dela?"]],null,"en"])")
        << QStringLiteral("Transliteration: Dobroye utro, kak dela?\n");
    QTest::newRow("source transliteration only") << QByteArray(R"([[[null,null,null,"Lìzi"]],null,"zh-CN"])")
                                                 << QStringLiteral("Source transliteration: Lìzi\n");
    QTest::newRow("words without entries")
        << QByteArray(R"([null,[["noun",["大廈","房子"],[],"building",1]],"en"])")
        << QStringLiteral("Translations:\nnoun: 大廈; 房子\n");
    QTest::newRow("part of speech empty") << QByteArray(R"([null,[["",["a"],[["a",["b"],null,1]]]]])")
                                          << QStringLiteral("Translations:\na (b)\n");
    QTest::newRow("translated segment is no transliteration")
        << QByteArray(R"([[["例子","example",null,null,10]]])") << QString();
    QTest::newRow("empty array") << QByteArray("[]") << QString();
    QTest::newRow("translation answer only")
        << QByteArray(R"([[["Hallo","Hello",null,null,10]],null,"en"])") << QString();

    // Sections of another shape are left out; the rest is read.
    QTest::newRow("groups an object")
        << QByteArray(R"([[[null,null,"x"]],{"noun":1}])") << QStringLiteral("Transliteration: x\n");
    QTest::newRow("group not an array") << QByteArray(R"([null,["noun",7,null]])") << QString();
    QTest::newRow("part of speech a number")
        << QByteArray(R"([null,[[5,["a"]],["verb",["b"]]]])") << QStringLiteral("Translations:\nverb: b\n");
    QTest::newRow("odd terms skipped")
        << QByteArray(
               R"([null,[["noun",[],[7,[],["",["x"]],[null],["ok",[1,"back",null,"",{}],null,"0.9"]]]]])")
        << QStringLiteral("Translations:\nnoun: ok (back)\n");
    QTest::newRow("back-translations an object")
        << QByteArray(R"([null,[["noun",[],[["w",{"a":"b"},null,2]]]]])")
        << QStringLiteral("Translations:\nnoun: w\n");
    QTest::newRow("transliteration row short") << QByteArray(R"([[[null,null]]])") << QString();
    QTest::newRow("transliteration numbers") << QByteArray(R"([[[null,null,5,true]]])") << QString();
    QTest::newRow("suggestion a string")
        << QByteArray(R"([null,null,null,null,null,null,null,"hello"])") << QString();
    QTest::newRow("suggestion flag not a bool")
        << QByteArray(R"([null,null,null,null,null,null,null,["","x",null,null,null,"true"]])")
        << QStringLiteral("Did you mean: x\n");
    QTest::newRow("synonyms of another shape")
        << QByteArray(R"([null,null,null,null,null,null,null,null,null,null,null,)"
                      R"([["noun",{}],["verb",[["a"],[[1,2]],[["ok"],"id"]]],7]])")
        << QStringLiteral("Synonyms:\nverb: ok\n");
    QTest::newRow("definitions of another shape")
        << QByteArray(R"([null,null,null,null,null,null,null,null,null,null,null,null,)"
                      R"([["noun","x"],["verb",[["d",null,5],[7],"e",[" "]]]]])")
        << QStringLiteral("Definitions:\nverb: d\n");
    QTest::newRow("examples of another shape")
        << QByteArray(R"([null,null,null,null,null,null,null,null,null,null,null,null,null,)"
                      R"(["x",[5,["<b></b>"],[7],["ok"]],[[["two"]]]]])")
        << QStringLiteral("Examples:\nok\n");
    QTest::newRow("sections beyond the card ignored")
        << QByteArray(
               R"([null,null,"en",null,null,null,null,null,null,null,null,null,null,null,[["x"]],{"a":[]}])")
        << QString();
}

void TestDictionary::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    const std::optional<TDictionaryCard> card = ParseDictionaryCard(answer);
    QVERIFY(card);
    QCOMPARE(DictionaryCardText(*card), text);
    QCOMPARE(card->IsEmpty(), text.isEmpty());
}

void TestDictionary::notCards_data()
{
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("HTML error page") << QByteArray("<html><body>Error 400</body></html>");
    QTest::newRow("object") << QByteArray(R"({"error":400})");
    QTest::newRow("string") << QByteArray(R"("[[1]]")");
    QTest::newRow("cut in a string") << ExampleAnswer.left(ExampleAnswer.indexOf("specimen") + 3);
    QTest::newRow("cut after a comma") << ExampleAnswer.left(ExampleAnswer.indexOf(R"(,"en",)") + 1);
    QTest::newRow("cut inside a character") << ExampleAnswer.left(ExampleAnswer.indexOf("例") + 1);
    QTest::newRow("text after a zero") << QByteArray("[[]]\0x", 6);
    QTest::newRow("sparse array") << QByteArray(R"([[[,,"Chuàn"]]])");
    QTest::newRow("malformed UTF-8") << QByteArray("[null,[[\"noun\",[\"\xC0\xAF\"]]]]");
    QTest::newRow("nested too deeply") << QByteArray(100000, '[') + QByteArray(100000, ']');
}

void TestDictionary::notCards()
{
    QFETCH(QByteArray, answer);
    QVERIFY(!ParseDictionaryCard(answer));
}

void TestDictionary::exampleMarkup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TEmphasis>("emphasis");

    QTest::newRow("plain") << QStringLiteral("no markup") << QStringLiteral("no markup") << TEmphasis();
    QTest::newRow("word emphasised") << QStringLiteral("say <b>hello</b> !") << QStringLiteral("say hello !")
                                     << TEmphasis({{4, 5}});
    QTest::newRow("two emphases") << QStringLiteral("<b>a</b> and <B>b</B>") << QStringLiteral("a and b")
                                  << TEmphasis({{0, 1}, {6, 1}});
    QTest::newRow("nested emphasis") << QStringLiteral("<b>x<b>y</b>z</b>") << QStringLiteral("xyz")
                                     << TEmphasis({{0, 3}});
    QTest::newRow("unclosed emphasis")
        << QStringLiteral("a <b>bc") << QStringLiteral("a bc") << TEmphasis({{2, 2}});
    QTest::newRow("stray closing tag") << QStringLiteral("a</b> b") << QStringLiteral("a b") << TEmphasis();
    QTest::newRow("empty emphasis") << QStringLiteral("a<b></b>b") << QStringLiteral("ab") << TEmphasis();
    QTest::newRow("other tags removed") << QStringLiteral("<i>it</i> <span class=\"x\">is</span><br/>")
                                        << QStringLiteral("it is") << TEmphasis();
    QTest::newRow("tag with attribute")
        << QStringLiteral("<b class=\"w\">w</b>") << QStringLiteral("w") << TEmphasis({{0, 1}});
    QTest::newRow("a lone less-than stays")
        << QStringLiteral("1 < 2 and 3 <4") << QStringLiteral("1 < 2 and 3 <4") << TEmphasis();
    QTest::newRow("a tag holds no less-than")
        << QStringLiteral("if a<b then <b>w</b>") << QStringLiteral("if a<b then w") << TEmphasis({{12, 1}});
    QTest::newRow("many unclosed") << QString(3000, u'<') + QStringLiteral("<b>w</b>") + QString(3000, u'&')
                                   << QString(3000, u'<') + u'w' + QString(3000, u'&')
                                   << TEmphasis({{3000, 1}});
    QTest::newRow("named references") << QStringLiteral("&quot;a&quot; &amp; &#39;b&#39; &lt;c&gt;")
                                      << QStringLiteral("\"a\" & 'b' <c>") << TEmphasis();
    QTest::newRow("decoded once") << QStringLiteral("&amp;amp;") << QStringLiteral("&amp;") << TEmphasis();
    QTest::newRow("hexadecimal reference")
        << QStringLiteral("&#x263A;&#X1F600;") << QString::fromUcs4(U"\u263A\U0001F600") << TEmphasis();
    QTest::newRow("reference to nothing") << QStringLiteral("a&#0;&#xD800;&#1114112;b")
                                          << QStringLiteral("a\uFFFD\uFFFD\uFFFDb") << TEmphasis();
    QTest::newRow("not references") << QStringLiteral("AT&T &bogus; &#; &#x; &#12a; &")
                                    << QStringLiteral("AT&T &bogus; &#; &#x; &#12a; &") << TEmphasis();
    QTest::newRow("offsets in UTF-16 after a reference")
        << QStringLiteral("&quot;\U0001F600 <b>w</b>") << QString::fromUcs4(U"\"\U0001F600 w")
        << TEmphasis({{4, 1}});
}

void TestDictionary::exampleMarkup()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(TEmphasis, emphasis);
    const std::optional<TDictionaryCard> card = ParseDictionaryCard(ExampleOnly(html));
    QVERIFY(card);
    QCOMPARE(card->Examples.size(), 1);
    QCOMPARE(card->Examples[0].Text, text);
    QCOMPARE(card->Examples[0].Emphasis, emphasis);
}

void TestDictionary::textKeepsToOneLinePerGroup()
{
    // The service's texts reach a terminal: line breaks and control
    // characters in them become spaces.
    TDictionaryCard card;
    card.Groups.append(
        {QStringLiteral("no\nun"), {{QStringLiteral("a\x1b[31mred"), {QStringLiteral("b\rc")}, 1}}});
    card.Examples.append({QStringLiteral("line\u2028two\u0085three"), {}});
    QCOMPARE(DictionaryCardText(card),
             QStringLiteral("Translations:\nno un: a [31mred (b c)\nExamples:\nline two three\n"));
    QVERIFY(DictionaryCardText(TDictionaryCard()).isEmpty());
    QVERIFY(TDictionaryCard().IsEmpty());
}

void TestDictionary::jobAsksAndReads()
{
    TScriptedHttpClient http;
    http.FAnswer = ExampleAnswer;
    const QString base = QStringLiteral("http://127.0.0.1:1");
    std::optional<TDictionaryCard> card =
        RunDictionaryJob(http, base, QStringLiteral("example"), QStringLiteral("en"), QStringLiteral("zh-CN"),
                         QStringLiteral("de"));
    QVERIFY(card);
    QCOMPARE(DictionaryCardText(*card), ExampleText);
    QCOMPARE(http.FRequests, 1);
    QVERIFY(!http.FPost);
    QCOMPARE(http.FUrl, FormDictionaryRequest(base, QStringLiteral("example"), QStringLiteral("en"),
                                              QStringLiteral("zh-CN"), QStringLiteral("de"))
                            .Url);

    const QString longText(PostThreshold, u'x');
    card = RunDictionaryJob(http, base, longText, QStringLiteral("en"), QStringLiteral("de"),
                            QStringLiteral("en"));
    QVERIFY(card);
    QVERIFY(http.FPost);
    QCOMPARE(http.FBody, FormDictionaryRequest(base, longText, QStringLiteral("en"), QStringLiteral("de"),
                                               QStringLiteral("en"))
                             .Body);
}

void TestDictionary::jobFailuresAreNone_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("kind");

    QTest::newRow("refused") << QByteArray() << 429 << int(THttpFailureKind::Status);
    QTest::newRow("timed out") << QByteArray() << 0 << int(THttpFailureKind::TimedOut);
    QTest::newRow("closed") << QByteArray() << 0 << int(THttpFailureKind::Closed);
    QTest::newRow("garbage") << QByteArray("<html>") << 0 << -1;
    QTest::newRow("cut") << ExampleAnswer.left(40) << 0 << -1;
}

void TestDictionary::jobFailuresAreNone()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(int, kind);
    TScriptedHttpClient http;
    http.FAnswer = answer;
    if (status)
        http.FFailure = THttpError("refused", THttpStatus{status, QStringLiteral("Too Many Requests")});
    else if (kind >= 0)
        http.FFailure = THttpError("failed", static_cast<THttpFailureKind>(kind));
    QVERIFY(!RunDictionaryJob(http, QStringLiteral("http://127.0.0.1:1"), QStringLiteral("word"),
                              QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("en")));
    QCOMPARE(http.FRequests, 1);
}

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
