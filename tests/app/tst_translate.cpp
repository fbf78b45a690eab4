#include "app/clicklabel.h"
#include "app/frm_Main.h"
#include "app/frm_Root.h"
#include "events.h"
#include "inikeys.h"
#include "lang/languageselector.h"
#include "lang/uistrings.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "testserver.h"
#include "translate/outcome.h"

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
#include <functional>
#include <utility>

namespace {

const QString General = QStringLiteral("General");

QStringList Codes(const QComboBox* selector)
{
    QStringList codes;
    for (int i = 0; i < selector->count(); ++i)
        codes.append(selector->itemData(i).toString());
    return codes;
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

    // The first request waits for the test; each answer names its text.
    QSemaphore release;
    FServer->SetHandler([&release](const TRecordedRequest& request) {
        const QByteArray line = request.RequestLine;
        if (line.contains("q=first"))
            release.acquire();
        const qsizetype from = line.indexOf("q=") + 2;
        const QByteArray text = line.mid(from, line.indexOf('&', from) - from);
        return TReply::Json(QByteArray("[[[\"") + text.toUpper() + "\",\"" + text + "\"]]]");
    });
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

QTEST_MAIN(TestTranslate)
#include "tst_translate.moc"
