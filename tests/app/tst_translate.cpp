#include "app/clicklabel.h"
#include "app/frm_Main.h"
#include "app/frm_Root.h"
#include "events.h"
#include "inikeys.h"
#include "lang/languageselector.h"
#include "lang/uistrings.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "platform/filestamp.h"
#include "settings/settings.h"
#include "testserver.h"
#include "translate/httpclient.h"
#include "translate/outcome.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <utility>

namespace {

const QString General = QStringLiteral("General");
const QString PleaseWait = QStringLiteral("Translation, please wait ...");

// A client whose every request waits for the test and whose abort comes
// too late: the job ends with an answer after it was cancelled. Each answer
// names its request's number.
class TLateHttpClient final : public IHttpClient
{
public:
    void PrepareRequestHeaders() override {}
    QByteArray Get(const QByteArray&) override
    {
        const int number = ++FCalls;
        FGate.acquire();
        return QByteArray("[[[\"Answer ") + QByteArray::number(number) + "\",\"Hello\"]]]";
    }
    QByteArray Post(const QByteArray& url, const QByteArray&) override { return Get(url); }
    void SetProxy(const TProxySettings&) override {}
    TProxySettings Proxy() const override { return {}; }
    void Abort() override {}

    QSemaphore FGate;
    std::atomic<int> FCalls{0};
};

QStringList Codes(const QComboBox* selector)
{
    QStringList codes;
    for (int i = 0; i < selector->count(); ++i)
        codes.append(selector->itemData(i).toString());
    return codes;
}

// The server's handler for texts from outside: the request for "first" waits
// until the test releases it; each answer is its own text in capitals.
TRequestHandler HoldFirstEchoRest(QSemaphore& release)
{
    return [&release](const TRecordedRequest& request) {
        const QByteArray line = request.RequestLine;
        if (line.contains("q=first"))
            release.acquire();
        const qsizetype from = line.indexOf("q=") + 2;
        const QByteArray text = line.mid(from, line.indexOf('&', from) - from);
        return TReply::Json(QByteArray("[[[\"") + text.toUpper() + "\",\"" + text + "\"]]]");
    };
}

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Runs an action once, when the watched widget becomes enabled.
class TOnEnabled final : public QObject
{
public:
    explicit TOnEnabled(std::function<void()> action) : FAction(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled() && FAction)
            std::exchange(FAction, nullptr)();
        return false;
    }

private:
    std::function<void()> FAction;
};

} // namespace

class TestTranslate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void translatesWithTheButton();
    void sendsOnlyTheSelection();
    void failuresShowTheirText_data();
    void failuresShowTheirText();
    void writesCodesOnEveryPress();
    void rewritesSettingsOnlyForAnotherPair();
    void keysThatTranslate_data();
    void keysThatTranslate();
    void translatesWhenThePairCannotBeStored();
    void swap_data();
    void swap();
    void storedCodesSelectExactly_data();
    void storedCodesSelectExactly();
    void firstStartFollowsSystemLocale();
    void germanInterface();
    void switchingInterfaceKeepsCodes();
    void unknownInterfaceFallsBackToEnglish();
    void arrangesLanguageRow();
    void hanGlyphFormsFollowTheLanguage_data();
    void hanGlyphFormsFollowTheLanguage();
    void selectorsElideLongNames();
    void quittingWithJobInFlight();
    void outsideTextWaitsForTheRunningJob_data();
    void outsideTextWaitsForTheRunningJob();
    void outsideTextRightAfterAnAnswer();
    void swapWaitsForTheRunningJob();
    void cancelGivesThePaneBack_data();
    void cancelGivesThePaneBack();
    void escapeClosesAnOpenListFirst();
    void lateOutcomeOfACancelledJobIsDropped();
    void cancelDropsTheWaitingText();
    void swapIsOneUndoStep_data();
    void swapIsOneUndoStep();
    void laterChangesKeepTheirOwnUndo_data();
    void laterChangesKeepTheirOwnUndo();
    void detectedLanguage_data();
    void detectedLanguage();

private:
    TfrmMain* ShowWindow();
    void Store(const QString& key, const QString& value)
    {
        WriteStringKey(Settings.IniPath, General, key, value);
    }
    void SetSource(const QString& text) { ShowTextInPane(*FWindow->Controls().E1, text); }

    std::unique_ptr<TTestHttpsServer> FServer;
    QTemporaryDir FDir;
    QPointer<TfrmMain> FWindow;
};

void TestTranslate::initTestCase()
{
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestTranslate::init()
{
    FServer = std::make_unique<TTestHttpsServer>();
    FServer->SetHandler(
        [](const TRecordedRequest&) { return TReply::Json(R"([[["Hallo ","Hello "],["Welt"]]])"); });
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    FWindow = new TfrmMain();
    Settings.ServiceBaseUrl = FServer->BaseUrl();
    Store(QStringLiteral("FromLang"), QStringLiteral("en"));
    Store(QStringLiteral("ToLang"), QStringLiteral("de"));
    // These count and hold the translation's own request; the dictionary
    // card's second request has its own tests (tst_dictionarywindow).
    Store(QStringLiteral("Dictionary"), QStringLiteral("0"));
}

void TestTranslate::cleanup()
{
    delete FWindow.data();
    FServer.reset();
}

TfrmMain* TestTranslate::ShowWindow()
{
    FWindow->show();
    return QTest::qWaitForWindowExposed(FWindow) ? FWindow.data() : nullptr;
}

void TestTranslate::translatesWithTheButton()
{
    QSemaphore release;
    FServer->SetHandler([&release](const TRecordedRequest&) {
        release.acquire();
        return TReply::Json(R"([[["Hallo ","Hello "],["Welt"]]])");
    });
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("Hello world"));
    QTest::mouseClick(FWindow->Controls().btnTrans, Qt::LeftButton);

    // While the job runs the window keeps working and shows that it waits.
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Translation, please wait ..."));
    QVERIFY(!FWindow->Controls().btnTrans->isEnabled());
    QVERIFY(FWindow->Controls().ImgLoad->movie());
    QCOMPARE(FWindow->Controls().ImgLoad->movie()->state(), QMovie::Running);
    QTRY_COMPARE(FServer->Requests().size(), 1);
    FWindow->Controls().E1->moveCursor(QTextCursor::End);
    QTest::keyClicks(FWindow->Controls().E1, QStringLiteral("!"));
    QVERIFY(PaneText(*FWindow->Controls().E1).endsWith(u'!'));

    release.release();
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Welt"));
    QVERIFY(!FWindow->Controls().ImgLoad->movie());
    QCOMPARE(QApplication::focusWidget(), FWindow->Controls().E2);
    QCOMPARE(FServer->Requests().value(0).RequestLine,
             QByteArray("GET /translate_a/single?client=gtx&dt=t&q=Hello+world&sl=en&tl=de HTTP/1.1"));
    QVERIFY(!FWindow->Translating());
}

void TestTranslate::sendsOnlyTheSelection()
{
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("first line\r\nsecond"));
    QTextCursor cursor(FWindow->Controls().E1->document());
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    FWindow->Controls().E1->setTextCursor(cursor);
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(FServer->Requests().value(0).RequestLine,
             QByteArray("GET /translate_a/single?client=gtx&dt=t&q=line&sl=en&tl=de HTTP/1.1"));

    // A long text goes as a POST.
    FWindow->Controls().E1->moveCursor(QTextCursor::End);
    SetSource(QString(700, QChar(0x0416)));
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(FServer->Requests().value(1).RequestLine, QByteArray("POST /translate_a/single HTTP/1.1"));
    QVERIFY(FServer->Requests().value(1).Body.endsWith("&sl=en&tl=de"));
}

void TestTranslate::failuresShowTheirText_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QString>("shown");

    QTest::newRow("closed") << TReply::Closed() << ResultErrors::ConnectionClosed;
    QTest::newRow("403") << TReply::Status("HTTP/1.1 403 Forbidden") << ResultErrors::EngineDisabled;
    QTest::newRow("429") << TReply::Status("HTTP/1.1 429 Too Many Requests") << ResultErrors::EngineDisabled;
    QTest::newRow("500") << TReply::Status("HTTP/1.1 500 Internal Server Error") << ResultErrors::ParseFailed;
    QTest::newRow("not JSON") << TReply::Json("<html>") << ResultErrors::ParseFailed;
}

void TestTranslate::failuresShowTheirText()
{
    QFETCH(TReply, reply);
    QFETCH(QString, shown);
    FServer->AnswerAlways(reply);
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(PaneText(*FWindow->Controls().E2), shown);
    QVERIFY(!FWindow->Controls().ImgLoad->movie());
    QCOMPARE(QApplication::focusWidget(), FWindow->Controls().E2);
}

void TestTranslate::writesCodesOnEveryPress()
{
    QVERIFY(ShowWindow());
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("earlier result"));
    SetSource(QStringLiteral("  \r\n "));
    FWindow->SelectByCode(FWindow->Controls().cmbFromLang, QStringLiteral("fr"));
    FWindow->SelectByCode(FWindow->Controls().cmbToLang, QStringLiteral("ja"));
    FWindow->Controls().btnTrans->click();
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("FromLang")), QStringLiteral("fr"));
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("ToLang")), QStringLiteral("ja"));
    QVERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("earlier result"));
    // A job runs from its start until the window has read its outcome, and
    // only a job sends: with everything queued delivered and no job, nothing
    // was sent nor is on its way.
    DeliverPostedEvents();
    QVERIFY(!FWindow->Translating());
    QVERIFY(FServer->Requests().isEmpty());
}

void TestTranslate::rewritesSettingsOnlyForAnotherPair()
{
    QVERIFY(ShowWindow());
    QFile file(Settings.IniPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    file.close();
    const std::optional<TFileStamp> stamp = FileStamp(Settings.IniPath);
    QVERIFY(stamp);

    // The stored pair again: the file stays the same file, untouched.
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Welt"));
    QCOMPARE(FileStamp(Settings.IniPath), stamp);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    file.close();

    // Another pair is stored.
    FWindow->SelectByCode(FWindow->Controls().cmbFromLang, QStringLiteral("fr"));
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QVERIFY(FileStamp(Settings.IniPath) != stamp);
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("FromLang")), QStringLiteral("fr"));
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("ToLang")), QStringLiteral("de"));
}

void TestTranslate::keysThatTranslate_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("translates");

    QTest::newRow("Ctrl+Return in the source pane")
        << "E1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Enter in the result pane")
        << "E2" << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << true;
    QTest::newRow("Return on the focused Translate button")
        << "btnTrans" << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The window is a dialog underneath; it must not have a default button.
    QTest::newRow("Return on the target selector")
        << "cmbToLang" << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("Enter on the source selector")
        << "cmbFromLang" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
}

void TestTranslate::keysThatTranslate()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, translates);

    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("Hello"));
    auto* target = FWindow->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (translates) {
        QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Welt"));
    } else {
        DeliverPostedEvents();
        QVERIFY(!FWindow->Translating());
        QVERIFY(FServer->Requests().isEmpty());
        QVERIFY(PaneText(*FWindow->Controls().E2).isEmpty());
    }
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello"));
}

void TestTranslate::translatesWhenThePairCannotBeStored()
{
    QVERIFY(ShowWindow());
    // A settings path below a regular file cannot be written, even by root.
    QFile blocker(FDir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings.IniPath = blocker.fileName() + QStringLiteral("/Parlino.ini");

    for (int press = 0; press < 2; ++press) {
        ClearPane(*FWindow->Controls().E2);
        SetSource(QStringLiteral("Hello"));
        FWindow->Controls().btnTrans->click();
        QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Welt"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(FWindow->Controls().Bar->currentMessage(),
                 QStringLiteral("Unable to write to ") + Settings.IniPath +
                     QStringLiteral(". The language pair will not be remembered."));
    }
    QCOMPARE(FServer->Requests().size(), 2);
}

void TestTranslate::swap_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fromAfter");
    QTest::addColumn<QString>("toAfter");

    QTest::newRow("two languages") << "fr"
                                   << "de"
                                   << "de"
                                   << "fr";
    QTest::newRow("detect as source") << "auto"
                                      << "de"
                                      << "de"
                                      << "de";
    QTest::newRow("no target selected") << "fr"
                                        << "en-US"
                                        << "fr"
                                        << "fr";
    QTest::newRow("no source selected") << "EN"
                                        << "de"
                                        << "de"
                                        << "de";
}

void TestTranslate::swap()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fromAfter);
    QFETCH(QString, toAfter);

    Store(QStringLiteral("FromLang"), from);
    Store(QStringLiteral("ToLang"), to);
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("source text"));
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("result text"));
    QTest::mouseClick(FWindow->Controls().btnSwap, Qt::LeftButton);

    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("result text"));
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("source text"));
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbFromLang), fromAfter);
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbToLang), toAfter);
    // The swap is not remembered until the next translation.
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("FromLang")), from);
    QVERIFY(FServer->Requests().isEmpty());
}

void TestTranslate::storedCodesSelectExactly_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("fromIndex");
    QTest::addColumn<QString>("toCode");

    QTest::newRow("upper-case source") << "EN"
                                       << "de" << -1 << "de";
    QTest::newRow("auto as target") << "en"
                                    << "auto" << 19 << "";
    QTest::newRow("Chinese variants") << "zh-TW"
                                      << "zh-CN" << 14 << "zh-CN";
}

void TestTranslate::storedCodesSelectExactly()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, fromIndex);
    QFETCH(QString, toCode);

    Store(QStringLiteral("FromLang"), from);
    Store(QStringLiteral("ToLang"), to);
    QVERIFY(ShowWindow());
    QCOMPARE(FWindow->Controls().cmbFromLang->count(), 73);
    QCOMPARE(FWindow->Controls().cmbToLang->count(), 72);
    QVERIFY(!Codes(FWindow->Controls().cmbToLang).contains(QStringLiteral("auto")));
    QCOMPARE(FWindow->Controls().cmbFromLang->currentIndex(), fromIndex);
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbToLang), toCode);
    // Nothing rewrites a stored code that selects nothing.
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("FromLang")), from);
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("ToLang")), to);
}

// Run once per system locale (see CMakeLists.txt); the default run skips it.
void TestTranslate::firstStartFollowsSystemLocale()
{
    struct TExpected
    {
        QString ToLang;
        QString Selected;
        QString SentTarget;
    };
    const QHash<QString, TExpected> expectations = {
        {QStringLiteral("zh_CN"),
         {QStringLiteral("zh-CN"), QStringLiteral("zh-CN"), QStringLiteral("zh-CN")}},
        {QStringLiteral("en_US"), {QStringLiteral("en-US"), QString(), QStringLiteral("en")}},
        {QStringLiteral("bo_CN"), {QStringLiteral("bo-CN"), QString(), QString()}},
    };
    const QString system = QLocale::system().name();
    if (!expectations.contains(system))
        QSKIP("runs under the zh_CN, en_US and bo_CN locales");
    const TExpected expected = expectations.value(system);

    QFile::remove(Settings.IniPath);
    QVERIFY(ShowWindow());
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("FromLang")), QStringLiteral("auto"));
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("ToLang")), expected.ToLang);
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("DisplayLanguageCode")),
             QStringLiteral("en"));
    QCOMPARE(FWindow->Controls().cmbFromLang->currentText(), QStringLiteral("Detect language"));
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbToLang), expected.Selected);

    // Translate must work from here: with the system language as the target
    // when there is one, otherwise by asking for a target.
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    if (expected.SentTarget.isEmpty()) {
        QCOMPARE(PaneText(*FWindow->Controls().E2),
                 QStringLiteral("Please choose the language to translate into."));
        DeliverPostedEvents();
        QVERIFY(!FWindow->Translating());
        QVERIFY(FServer->Requests().isEmpty());
        return;
    }
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QVERIFY(FServer->Requests().value(0).RequestLine.contains(
        "&sl=auto&tl=" + expected.SentTarget.toLatin1() + ' '));
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("ToLang")), expected.SentTarget);
}

void TestTranslate::germanInterface()
{
    Store(QStringLiteral("DisplayLanguageCode"), QStringLiteral("de"));
    QSemaphore release;
    FServer->SetHandler([&release](const TRecordedRequest&) {
        release.acquire();
        return TReply::Json(R"([[["Hallo"]]])");
    });
    QVERIFY(ShowWindow());
    QCOMPARE(FWindow->Controls().labFrom->text(), QStringLiteral("Von:"));
    QCOMPARE(FWindow->Controls().labTo->text(), QStringLiteral("Nach:"));
    QCOMPARE(FWindow->Controls().btnTrans->text(), QStringLiteral("Übersetzen"));
    QCOMPARE(FWindow->Controls().miOptions->text(), QStringLiteral("&Optionen"));
    QCOMPARE(FWindow->Controls().cmbFromLang->itemText(0), QStringLiteral("Sprache erkennen"));
    QCOMPARE(FWindow->Controls().cmbToLang->itemText(0), QStringLiteral("Afrikaans"));
    QCOMPARE(FWindow->Controls().cmbToLang->itemText(1), QStringLiteral("Albanisch"));
    QCOMPARE(FWindow->Controls().cmbToLang->currentText(), QStringLiteral("Deutsch"));

    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Übersetzung, bitte warten ..."));
    release.release();
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo"));
}

void TestTranslate::switchingInterfaceKeepsCodes()
{
    Store(QStringLiteral("FromLang"), QStringLiteral("fr"));
    QVERIFY(ShowWindow());
    QCOMPARE(FWindow->Controls().cmbFromLang->currentText(), QStringLiteral("French"));
    QCOMPARE(FWindow->Controls().labFrom->text(), QStringLiteral("From:"));

    Store(QStringLiteral("DisplayLanguageCode"), QStringLiteral("de"));
    FWindow->hide();
    FWindow->show();
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbFromLang), QStringLiteral("fr"));
    QCOMPARE(FWindow->Controls().cmbFromLang->currentText(), QStringLiteral("Französisch"));
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbToLang), QStringLiteral("de"));
    QCOMPARE(FWindow->Controls().cmbToLang->currentText(), QStringLiteral("Deutsch"));
    QCOMPARE(UiStrings[InterfaceTextId::Pleasewait], QStringLiteral("Übersetzung, bitte warten ..."));
}

void TestTranslate::unknownInterfaceFallsBackToEnglish()
{
    Store(QStringLiteral("DisplayLanguageCode"), QStringLiteral("xx"));
    QVERIFY(ShowWindow());
    QCOMPARE(FWindow->Controls().btnTrans->text(), QStringLiteral("Translate"));
    QCOMPARE(FWindow->Controls().cmbToLang->currentText(), QStringLiteral("German"));
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("DisplayLanguageCode")),
             QStringLiteral("xx"));
}

void TestTranslate::arrangesLanguageRow()
{
    QVERIFY(ShowWindow());
    FWindow->Controls().labFrom->setGeometry(15, 12, 40, 14);
    FWindow->Controls().labTo->setGeometry(15, 13, 28, 14);
    FWindow->ArrangeLanguageRow();
    QCOMPARE(FWindow->Controls().cmbFromLang->x(), 65);
    QCOMPARE(FWindow->Controls().cmbToLang->x(), 65);
    QCOMPARE(FWindow->Controls().btnSwap->x(), 267);
    QCOMPARE(FWindow->Controls().ImgLoad->x(), 320);
    QCOMPARE(FWindow->Controls().imgHelp->x(), FWindow->Controls().labHelp->x() - 20);

    // Applied texts never leave a label cut short or the Help icon under its text.
    for (const char* code : {"en", "de", "ru", "fi", "ar"}) {
        Store(QStringLiteral("DisplayLanguageCode"), QString::fromLatin1(code));
        FWindow->hide();
        FWindow->show();
        for (QLabel* label : {FWindow->Controls().labFrom, FWindow->Controls().labTo,
                              static_cast<QLabel*>(FWindow->Controls().labHelp)})
            QVERIFY2(label->width() >= label->sizeHint().width(), code);
        QVERIFY(FWindow->Controls().cmbFromLang->x() >= FWindow->Controls().labFrom->geometry().right() + 10);
        QVERIFY(FWindow->Controls().imgHelp->geometry().right() < FWindow->Controls().labHelp->x());
    }
}

void TestTranslate::hanGlyphFormsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("hanFamily");

    QTest::newRow("English") << "en" << QString();
    QTest::newRow("Simplified Chinese") << "zh-CN"
                                        << "Noto Sans CJK SC";
    QTest::newRow("Traditional Chinese") << "zh-TW"
                                         << "Noto Sans CJK TC";
    QTest::newRow("Japanese") << "ja"
                              << "Noto Sans CJK JP";
}

void TestTranslate::hanGlyphFormsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, hanFamily);
    const QStringList expected = hanFamily.isEmpty() ? QStringList() : QStringList{hanFamily};
    auto hanFamilies = [](const QFont& font) { return font.families().mid(1); };

    // As interface language: the window, the source pane and later dialogs.
    Store(QStringLiteral("DisplayLanguageCode"), language);
    QVERIFY(ShowWindow());
    QCOMPARE(hanFamilies(FWindow->font()), expected);
    QCOMPARE(hanFamilies(FWindow->Controls().labFrom->font()), expected);
    QCOMPARE(hanFamilies(FWindow->Controls().E1->font()), expected);
    QCOMPARE(FWindow->Controls().E1->font().family(), QStringLiteral("Arial"));
    const TfrmRoot dialog;
    QCOMPARE(hanFamilies(dialog.font()), expected);

    // As target language: the result pane, whatever the interface.
    Store(QStringLiteral("DisplayLanguageCode"), QStringLiteral("en"));
    Store(QStringLiteral("ToLang"), language);
    FWindow->hide();
    FWindow->show();
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Welt"));
    QCOMPARE(hanFamilies(FWindow->Controls().E2->font()), expected);
    QCOMPARE(FWindow->Controls().E2->font().family(), QStringLiteral("Arial"));
    QCOMPARE(hanFamilies(FWindow->Controls().E1->font()), QStringList());
}

void TestTranslate::selectorsElideLongNames()
{
    Store(QStringLiteral("DisplayLanguageCode"), QStringLiteral("fi"));
    Store(QStringLiteral("ToLang"), QStringLiteral("zh-CN"));
    QVERIFY(ShowWindow());
    auto* selector = qobject_cast<TLanguageSelector*>(FWindow->Controls().cmbToLang);
    QVERIFY(selector);
    const QString name = selector->currentText();
    const QString shown = selector->DisplayedText();
    QVERIFY2(name.size() > 20, qPrintable(name));
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(name.startsWith(shown.chopped(1)));

    TfrmMain::SelectByCode(selector, QStringLiteral("de"));
    QCOMPARE(selector->DisplayedText(), selector->currentText());
}

void TestTranslate::quittingWithJobInFlight()
{
    FServer->AnswerAlways(TReply::Silent());
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QTRY_COMPARE(FServer->Requests().size(), 1);
    QVERIFY(FWindow->Translating());
    QElapsedTimer timer;
    timer.start();
    delete FWindow.data();
    QVERIFY(timer.elapsed() < 10'000);
    // Nothing left behind delivers to the destroyed window: the job's thread
    // has ended with it, so all it could have sent is queued by now.
    DeliverPostedEvents();
}

void TestTranslate::outsideTextWaitsForTheRunningJob_data()
{
    QTest::addColumn<QStringList>("outside");

    QTest::newRow("one text") << QStringList{QStringLiteral("second")};
    QTest::newRow("the newest of three")
        << QStringList{QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth")};
}

void TestTranslate::outsideTextWaitsForTheRunningJob()
{
    QFETCH(QStringList, outside);

    QSemaphore release;
    FServer->SetHandler(HoldFirstEchoRest(release));
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("first"));
    FWindow->Controls().btnTrans->click();
    QTRY_COMPARE(FServer->Requests().size(), 1);

    for (const QString& text : outside)
        FWindow->TranslateText(text);
    QCOMPARE(PaneText(*FWindow->Controls().E1), outside.last());
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Translation, please wait ..."));

    release.release();
    // The first text's translation never shows beside the newest text.
    QTRY_COMPARE(FServer->Requests().size(), 2);
    QVERIFY(FServer->Requests().at(1).RequestLine.contains("q=" + outside.last().toUtf8() + '&'));
    QTRY_VERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*FWindow->Controls().E2), outside.last().toUpper());
    QCOMPARE(PaneText(*FWindow->Controls().E1), outside.last());
    DeliverPostedEvents();
    QCOMPARE(FServer->Requests().size(), 2);
}

void TestTranslate::outsideTextRightAfterAnAnswer()
{
    FServer->SetHandler([](const TRecordedRequest& request) {
        const QByteArray line = request.RequestLine;
        const qsizetype from = line.indexOf("q=") + 2;
        const QByteArray text = line.mid(from, line.indexOf('&', from) - from);
        return TReply::Json(QByteArray("[[[\"") + text.toUpper() + "\",\"" + text + "\"]]]");
    });
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("first"));
    FWindow->Controls().btnTrans->click();
    // A text from outside comes in just as the answer is shown, before the
    // finished worker's thread is gone.
    TOnEnabled queueText([this] {
        QMetaObject::invokeMethod(
            FWindow, [this] { FWindow->TranslateText(QStringLiteral("second")); }, Qt::QueuedConnection);
    });
    FWindow->Controls().btnTrans->installEventFilter(&queueText);

    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("SECOND"));
    QCOMPARE(FServer->Requests().size(), 2);
    QTRY_VERIFY(!FWindow->Translating());
}

void TestTranslate::swapWaitsForTheRunningJob()
{
    QSemaphore release;
    FServer->SetHandler([&release](const TRecordedRequest&) {
        release.acquire();
        return TReply::Json(R"([[["Hallo","Hello"]]])");
    });
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QTRY_COMPARE(FServer->Requests().size(), 1);

    // Neither the button nor its key moves the waiting text into the source.
    QVERIFY(!FWindow->Controls().btnSwap->isEnabled());
    QTest::keyClick(FWindow->Controls().E1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    DeliverPostedEvents();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello"));
    QCOMPARE(TfrmMain::SelectedLanguageCode(FWindow->Controls().cmbFromLang), QStringLiteral("en"));

    release.release();
    QTRY_VERIFY(FWindow->Controls().btnSwap->isEnabled());
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo"));
    QTest::keyClick(FWindow->Controls().E1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hallo"));
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hello"));
}

void TestTranslate::cancelGivesThePaneBack_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
}

void TestTranslate::cancelGivesThePaneBack()
{
    QFETCH(bool, escape);
    FServer->AnswerAlways(TReply::Silent());
    QVERIFY(ShowWindow());
    TMainControls& ui = FWindow->Controls();
    // A result pane with a history: two steps, the last undone.
    ShowTextInPane(*ui.E2, QStringLiteral("first result"));
    ShowTextInPane(*ui.E2, QStringLiteral("second result"));
    ui.E2->undo();
    QTextDocument* const document = ui.E2->document();
    const int undoSteps = document->availableUndoSteps();
    const int redoSteps = document->availableRedoSteps();
    QVERIFY(redoSteps > 0);
    SetSource(QStringLiteral("Hello"));
    QVERIFY(!ui.btnCancel->isVisible());

    ui.btnTrans->setFocus();
    QTest::keyClick(ui.btnTrans, Qt::Key_Space);
    QTRY_COMPARE(FServer->Requests().size(), 1);
    QCOMPARE(PaneText(*ui.E2), PleaseWait);
    QVERIFY(ui.btnCancel->isVisible());
    QVERIFY(ui.btnCancel->geometry().right() < ui.btnTrans->x());
    // The keyboard is on Cancel, where it was on Translate.
    QCOMPARE(QApplication::focusWidget(), ui.btnCancel);
    // The waiting text is no step of the pane's history.
    QTest::keyClick(ui.E2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PaneText(*ui.E2), PleaseWait);
    ui.btnCancel->setFocus();

    if (escape) {
        ui.E1->setFocus();
        QTest::keyClick(ui.E1, Qt::Key_Escape);
    } else {
        QTest::keyClick(ui.btnCancel, Qt::Key_Space);
    }
    // At once, without waiting for the silent service.
    QVERIFY(!FWindow->Translating());
    QVERIFY(ui.btnTrans->isEnabled());
    QVERIFY(ui.btnSwap->isEnabled());
    QVERIFY(!ui.btnCancel->isVisible());
    QVERIFY(!ui.ImgLoad->movie());
    QCOMPARE(ui.Bar->currentMessage(), QStringLiteral("Cancelled"));
    QCOMPARE(QApplication::focusWidget(), ui.btnTrans);
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("first result"));
    QCOMPARE(ui.E2->document(), document);
    QCOMPARE(document->availableUndoSteps(), undoSteps);
    QCOMPARE(document->availableRedoSteps(), redoSteps);
    // The history works as before.
    QTest::keyClick(ui.E2, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("second result"));

    // Escape is the window's again: it cancels nothing and closes nothing.
    QTest::keyClick(ui.E1, Qt::Key_Escape);
    QVERIFY(FWindow->isVisible());
    QCOMPARE(ui.Bar->currentMessage(), QStringLiteral("Cancelled"));

    // The next translation goes through.
    FServer->SetHandler(
        [](const TRecordedRequest&) { return TReply::Json(R"([[["Hallo ","Hello "],["Welt"]]])"); });
    ui.btnTrans->click();
    QTRY_VERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("Hallo Welt"));
    QCOMPARE(FServer->Requests().size(), 2);
    QCOMPARE(ui.Bar->currentMessage(), QString());
    DeliverPostedEvents();
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("Hallo Welt"));
}

void TestTranslate::escapeClosesAnOpenListFirst()
{
    FServer->AnswerAlways(TReply::Silent());
    QVERIFY(ShowWindow());
    TMainControls& ui = FWindow->Controls();
    SetSource(QStringLiteral("Hello"));
    ui.btnTrans->click();
    QTRY_COMPARE(FServer->Requests().size(), 1);

    ui.cmbToLang->showPopup();
    QTRY_VERIFY(ui.cmbToLang->view()->isVisible());
    QTest::keyClick(ui.cmbToLang->view(), Qt::Key_Escape);

    QTRY_VERIFY(!ui.cmbToLang->view()->isVisible());
    QVERIFY(FWindow->Translating());
    QCOMPARE(PaneText(*ui.E2), PleaseWait);

    QTest::keyClick(ui.cmbToLang, Qt::Key_Escape);
    QVERIFY(!FWindow->Translating());
}

void TestTranslate::lateOutcomeOfACancelledJobIsDropped()
{
    delete FWindow.data();
    auto client = std::make_unique<TLateHttpClient>();
    TLateHttpClient& http = *client;
    FWindow = new TfrmMain(std::move(client));
    QVERIFY(ShowWindow());
    TMainControls& ui = FWindow->Controls();
    ShowTextInPane(*ui.E2, QStringLiteral("before"));
    SetSource(QStringLiteral("Hello"));
    ui.btnTrans->click();
    QTRY_COMPARE(http.FCalls.load(), 1);
    ui.btnCancel->click();
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("before"));

    // A new job waits until the cancelled one, which still holds the
    // client, has ended; that one's answer is never shown.
    ui.btnTrans->click();
    QVERIFY(FWindow->Translating());
    QCOMPARE(PaneText(*ui.E2), PleaseWait);
    DeliverPostedEvents();
    QCOMPARE(http.FCalls.load(), 1);
    http.FGate.release();
    QTRY_COMPARE(http.FCalls.load(), 2);
    DeliverPostedEvents();
    QCOMPARE(PaneText(*ui.E2), PleaseWait);
    QVERIFY(FWindow->Translating());
    QVERIFY(ui.btnCancel->isVisible());

    http.FGate.release();
    QTRY_VERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("Answer 2"));
    QVERIFY(!ui.btnCancel->isVisible());
    // One step from what was there before.
    QTest::keyClick(ui.E2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("before"));
}

void TestTranslate::cancelDropsTheWaitingText()
{
    QSemaphore release;
    FServer->SetHandler(HoldFirstEchoRest(release));
    QVERIFY(ShowWindow());
    TMainControls& ui = FWindow->Controls();
    SetSource(QStringLiteral("first"));
    ui.btnTrans->click();
    QTRY_COMPARE(FServer->Requests().size(), 1);
    FWindow->TranslateText(QStringLiteral("second"));

    ui.btnCancel->click();
    release.release();
    // The outside text stays in the source pane for Translate; no request
    // goes out for it.
    QCOMPARE(PaneText(*ui.E1), QStringLiteral("second"));
    QCOMPARE(PaneText(*ui.E2), QString());
    QVERIFY(!FWindow->Translating());

    ui.btnTrans->click();
    QTRY_VERIFY(!FWindow->Translating());
    QCOMPARE(FServer->Requests().size(), 2);
    QVERIFY(FServer->Requests().at(1).RequestLine.contains("q=second&"));
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("SECOND"));
    // The cancelled job's answer never reached the pane.
    QTest::keyClick(ui.E2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PaneText(*ui.E2), QString());
}

void TestTranslate::swapIsOneUndoStep_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QKeySequence>("redoKey");

    QTest::newRow("source pane, Ctrl+Y") << "E1" << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("result pane, Ctrl+Y") << "E2" << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("source pane, Shift+Ctrl+Z") << "E1" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

void TestTranslate::swapIsOneUndoStep()
{
    QFETCH(QString, pane);
    QFETCH(QKeySequence, redoKey);
    Store(QStringLiteral("FromLang"), QStringLiteral("fr"));
    QVERIFY(ShowWindow());
    TMainControls& ui = FWindow->Controls();
    SetSource(QStringLiteral("source text"));
    ShowTextInPane(*ui.E2, QStringLiteral("result text"));
    auto* const keys = FWindow->findChild<TPaneEdit*>(pane);
    QVERIFY(keys);
    const auto state = [&ui] {
        return QStringList{PaneText(*ui.E1), PaneText(*ui.E2), TfrmMain::SelectedLanguageCode(ui.cmbFromLang),
                           TfrmMain::SelectedLanguageCode(ui.cmbToLang)};
    };
    const QStringList before = state();

    ui.btnSwap->click();
    const QStringList swapped = state();
    QCOMPARE(swapped, Texts({"result text", "source text", "de", "fr"}));
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), before);
    QTest::keySequence(keys, redoKey);
    QCOMPARE(state(), swapped);
    // Undone again, and the pane's older history is its own.
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), before);
    QTest::keyClick(ui.E2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), Texts({"source text", "", "fr", "de"}));
}

void TestTranslate::laterChangesKeepTheirOwnUndo_data()
{
    QTest::addColumn<bool>("byLanguage");

    QTest::newRow("typing in the source pane") << false;
    QTest::newRow("a language chosen by hand") << true;
}

void TestTranslate::laterChangesKeepTheirOwnUndo()
{
    QFETCH(bool, byLanguage);
    Store(QStringLiteral("FromLang"), QStringLiteral("fr"));
    QVERIFY(ShowWindow());
    TMainControls& ui = FWindow->Controls();
    SetSource(QStringLiteral("source text"));
    ShowTextInPane(*ui.E2, QStringLiteral("result text"));
    ui.btnSwap->click();

    if (byLanguage) {
        TfrmMain::SelectByCode(ui.cmbToLang, QStringLiteral("es"));
    } else {
        ui.E1->moveCursor(QTextCursor::Start);
        QTest::keyClicks(ui.E1, QStringLiteral("!"));
        QTest::keyClick(ui.E1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(PaneText(*ui.E1), QStringLiteral("result text"));
    }
    // The swap is no longer the last change: undo is the pane's alone.
    QTest::keyClick(ui.E1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PaneText(*ui.E1), QStringLiteral("source text"));
    QCOMPARE(PaneText(*ui.E2), QStringLiteral("source text"));
    QCOMPARE(TfrmMain::SelectedLanguageCode(ui.cmbFromLang), QStringLiteral("de"));
}

void TestTranslate::detectedLanguage_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("status");

    const QByteArray withSource = R"([[["Hallo","Hello",null,null,1]],null,"en",null,null,null,1])";
    // The name as the selectors show it in the interface language.
    QTest::newRow("in German") << "de"
                               << "auto" << withSource << "Erkannt: Englisch";
    QTest::newRow("detected") << "en"
                              << "auto" << withSource << "Detected: English";
    QTest::newRow("a code the selectors lack")
        << "en"
        << "auto" << QByteArray(R"([[["Hallo","Hello"]],null,"xx"])") << "Detected: xx";
    QTest::newRow("source chosen") << "en"
                                   << "en" << withSource << "";
    QTest::newRow("answer without it") << "en"
                                       << "auto" << QByteArray(R"([[["Hallo","Hello"]]])") << "";
}

void TestTranslate::detectedLanguage()
{
    QFETCH(QString, interface);
    QFETCH(QString, from);
    QFETCH(QByteArray, answer);
    QFETCH(QString, status);
    Store(QStringLiteral("DisplayLanguageCode"), interface);
    Store(QStringLiteral("FromLang"), from);
    FServer->AnswerAlways(TReply::Json(answer));
    QVERIFY(ShowWindow());
    SetSource(QStringLiteral("Hello"));
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo"));
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), status);
}

QTEST_MAIN(TestTranslate)
#include "tst_translate.moc"
