#include "app/dictionarypanel.h"
#include "app/dictionaryrun.h"
#include "app/frm_Main.h"
#include "inikeys.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "testserver.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TReply)

using namespace Qt::StringLiterals;

namespace {

const QString General = u"General"_s;

// The translation's answer.
const QByteArray Translation = R"([[["例子","example",null,null,1]],null,"en"])";

// A card with every section the panel shows; [7] is left for a spelling
// suggestion.
QByteArray Card(const QByteArray& suggestion = "null")
{
    return R"([[["例子","example",null,null,1],[null,null,"Lìzi","ɪɡˈzampəl"]],)"
           R"([["noun",["例子","榜样"],[["例子",["example","instance"],null,0.6],["榜样",["example","model"],null,0.1]],"example",1]],)"
           R"("en",null,null,null,null,)" +
           suggestion +
           R"(,null,null,null,)"
           R"([["noun",[[["instance","case"],"m_en_1"]],"example"]],)"
           R"([["noun",[["a thing characteristic of its kind","m_en_2","it is a good example of the art"]],"example"]],)"
           R"([[["an <b>example</b> of <i>the</i> genre",null,null,null,3,"m_en_3"]]]])";
}

bool IsCardRequest(const TRecordedRequest& request)
{
    return request.RequestLine.contains("dt=bd") || request.Body.contains("dt=bd");
}

} // namespace

class TestDictionaryWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wordShowsCard();
    void sentenceAsksNoCard_data();
    void sentenceAsksNoCard();
    void brokenCardKeepsTranslation_data();
    void brokenCardKeepsTranslation();
    void newTranslationHidesCard();
    void didYouMeanTranslatesSuggestion();
    void windowGoesWhileCardRuns();

private:
    void Open();
    void Translate(const QString& text);
    TDictionaryPanel* Panel() const { return FWindow->findChild<TDictionaryPanel*>(); }
    TDictionaryRun* Run() const { return FWindow->findChild<TDictionaryRun*>(); }
    // Answers the translation with `Translation` and the card with `card`.
    void AnswerCard(const TReply& card);

    std::unique_ptr<TTestHttpsServer> FServer;
    QTemporaryDir FDir;
    QPointer<TfrmMain> FWindow;
};

void TestDictionaryWindow::initTestCase()
{
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestDictionaryWindow::init()
{
    FServer = std::make_unique<TTestHttpsServer>();
    Settings.IniPath = FDir.filePath(u"Parlino.ini"_s);
    QFile::remove(Settings.IniPath);
    WriteStringKey(Settings.IniPath, General, u"FromLang"_s, u"en"_s);
    WriteStringKey(Settings.IniPath, General, u"ToLang"_s, u"zh-CN"_s);
}

void TestDictionaryWindow::cleanup()
{
    delete FWindow.data();
    FServer.reset();
}

void TestDictionaryWindow::Open()
{
    FWindow = new TfrmMain();
    Settings.ServiceBaseUrl = FServer->BaseUrl();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QVERIFY(Panel() && Run());
    QVERIFY(!Panel()->isVisible());
}

void TestDictionaryWindow::Translate(const QString& text)
{
    ShowTextInPane(*FWindow->Controls().E1, text);
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->Controls().btnTrans->isEnabled(), 20'000);
}

void TestDictionaryWindow::AnswerCard(const TReply& card)
{
    FServer->SetHandler([card](const TRecordedRequest& request) {
        return IsCardRequest(request) ? card : TReply::Json(Translation);
    });
}

void TestDictionaryWindow::wordShowsCard()
{
    AnswerCard(TReply::Json(Card()));
    Open();
    const int resultHeight = FWindow->Controls().E2->height();
    Translate(u"example"_s);
    QTRY_VERIFY(Panel()->isVisible());
    QCOMPARE(PaneText(*FWindow->Controls().E2), u"例子"_s);

    const QList<TRecordedRequest> requests = FServer->Requests();
    QCOMPARE(requests.size(), 2);
    QVERIFY(!IsCardRequest(requests[0]));
    QVERIFY(IsCardRequest(requests[1]));
    const QByteArray card = requests[1].RequestLine + requests[1].Body;
    QVERIFY2(card.contains("hl=en") && card.contains("sl=en") && card.contains("tl=zh-CN"), card.constData());

    // The card shares the result area; the result pane stays in view.
    QVERIFY(FWindow->Controls().E2->isVisible());
    QVERIFY(FWindow->Controls().E2->height() < resultHeight);
    QVERIFY(FWindow->Controls().E2->height() > 0);
    QVERIFY(!Panel()->Holder()->geometry().intersects(FWindow->Controls().E2->geometry()));

    const QString text = Panel()->toPlainText();
    for (const QString& part : {u"noun"_s, u"榜样"_s, u"example, model"_s, u"Lìzi"_s, u"Definitions"_s,
                                u"a thing characteristic of its kind"_s, u"Examples"_s,
                                u"an example of the genre"_s, u"Synonyms"_s, u"instance, case"_s})
        QVERIFY2(text.contains(part), qPrintable(part + u" in "_s + text));
    QVERIFY(!text.contains(u"Did you mean"_s));
    // Only the emphasised range is bold; markup in the text stays text.
    TDictionaryCard marked;
    marked.Examples.append({u"an example of <i>the</i> genre"_s, {{3, 7}}});
    const QString html = TDictionaryPanel::CardHtml(marked);
    QVERIFY2(html.contains(u"an <b>example</b> of &lt;i&gt;the&lt;/i&gt; genre"_s), qPrintable(html));

    if (const QString shot = qEnvironmentVariable("PARLINO_DICTIONARY_SHOT"); !shot.isEmpty())
        QVERIFY(FWindow->grab().save(shot));

    // Copyable: selected and copied as text.
    Panel()->setFocus();
    Panel()->selectAll();
    Panel()->copy();
    QVERIFY(QApplication::clipboard()->text().contains(u"characteristic"_s));
}

void TestDictionaryWindow::sentenceAsksNoCard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("settingOn");

    QTest::newRow("sentence") << u"This is one sentence. This is another."_s << true;
    QTest::newRow("two lines") << u"example\nexample"_s << true;
    QTest::newRow("word, setting off") << u"example"_s << false;
}

void TestDictionaryWindow::sentenceAsksNoCard()
{
    QFETCH(QString, text);
    QFETCH(bool, settingOn);

    if (!settingOn)
        WriteBoolKey(Settings.IniPath, General, u"Dictionary"_s, false);
    AnswerCard(TReply::Json(Card()));
    Open();
    Translate(text);
    // A card is asked for as the translation is shown, or never.
    QVERIFY(!Run()->Running());
    QCOMPARE(FServer->Requests().size(), 1);
    QVERIFY(!IsCardRequest(FServer->Requests().constFirst()));
    QVERIFY(!Panel()->isVisible());
}

void TestDictionaryWindow::brokenCardKeepsTranslation_data()
{
    QTest::addColumn<TReply>("card");

    QTest::newRow("garbage") << TReply::Json("<html>no</html>");
    QTest::newRow("wrong shape") << TReply::Json(R"({"sentences": 1})");
    QTest::newRow("empty card") << TReply::Json(R"([[["例子","example"]],null,"en"])");
    QTest::newRow("HTTP error") << TReply::Status("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("closed") << TReply::Closed();
}

void TestDictionaryWindow::brokenCardKeepsTranslation()
{
    QFETCH(TReply, card);

    AnswerCard(card);
    Open();
    Translate(u"example"_s);
    QTRY_VERIFY(!Run()->Running());
    QCOMPARE(FServer->Requests().size(), 2);
    QVERIFY(!Panel()->isVisible());
    QCOMPARE(PaneText(*FWindow->Controls().E2), u"例子"_s);
    QVERIFY(FWindow->Controls().btnTrans->isEnabled());
}

void TestDictionaryWindow::newTranslationHidesCard()
{
    AnswerCard(TReply::Json(Card()));
    Open();
    Translate(u"example"_s);
    QTRY_VERIFY(Panel()->isVisible());

    // Translating again: gone at the start, back with the new card.
    FWindow->Controls().btnTrans->click();
    QVERIFY(!Panel()->isVisible());
    QTRY_VERIFY(Panel()->isVisible());

    // A card that never comes is given up by the next translation; the
    // earlier card is not shown again.
    AnswerCard(TReply::Silent());
    Translate(u"sample"_s);
    QVERIFY(Run()->Running());
    QVERIFY(!Panel()->isVisible());
    AnswerCard(TReply::Json(Card()));
    ShowTextInPane(*FWindow->Controls().E1, u"model"_s);
    QVERIFY(!Run()->Running());
    QVERIFY(!Panel()->isVisible());
    Translate(u"model"_s);
    QTRY_VERIFY(Panel()->isVisible());
}

void TestDictionaryWindow::didYouMeanTranslatesSuggestion()
{
    AnswerCard(TReply::Json(Card(R"(["<b><i>example</i></b>","example",null,null,null,false])")));
    Open();
    Translate(u"exampel"_s);
    QTRY_VERIFY(Panel()->isVisible());
    QVERIFY(Panel()->toPlainText().contains(u"Did you mean: example"_s));

    // By keyboard: Tab into the card's link, Enter.
    Panel()->setFocus();
    QTest::keyClick(Panel(), Qt::Key_Tab);
    QVERIFY(Panel()->hasFocus());
    QTest::keyClick(Panel(), Qt::Key_Return);
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), u"example"_s);
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QTRY_VERIFY(Panel()->isVisible());
    const QList<TRecordedRequest> requests = FServer->Requests();
    QCOMPARE(requests.size(), 4);
    QVERIFY(requests[2].RequestLine.contains("q=example") && !IsCardRequest(requests[2]));

    // The suggestion came in as one undo step.
    FWindow->Controls().E1->undo();
    QCOMPARE(PaneText(*FWindow->Controls().E1), u"exampel"_s);
}

void TestDictionaryWindow::windowGoesWhileCardRuns()
{
    AnswerCard(TReply::Silent());
    Open();
    Translate(u"example"_s);
    QVERIFY(Run()->Running());
    QTRY_COMPARE(FServer->Requests().size(), 2);
    // The card's request is aborted, not waited for.
    delete FWindow.data();
    QVERIFY(!FWindow);
}

QTEST_MAIN(TestDictionaryWindow)
#include "tst_dictionarywindow.moc"
