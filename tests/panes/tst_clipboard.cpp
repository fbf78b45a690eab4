#include "app/application.h"
#include "app/frm_Main.h"
#include "boxanswer.h"
#include "events.h"
#include "inikeys.h"
#include "panes/clipboard.h"
#include "panes/filecommands.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "translate/httpclient.h"

#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>

namespace {

// Answers every request with the same body.
class TCannedHttpClient final : public IHttpClient
{
public:
    explicit TCannedHttpClient(QByteArray answer) : FAnswer(std::move(answer)) {}
    void PrepareRequestHeaders() override {}
    QByteArray Get(const QByteArray&) override { return FAnswer; }
    QByteArray Post(const QByteArray&, const QByteArray&) override { return FAnswer; }
    void SetProxy(const TProxySettings& proxy) override { FProxy = proxy; }
    TProxySettings Proxy() const override { return FProxy; }
    void Abort() override {}

private:
    QByteArray FAnswer;
    TProxySettings FProxy;
};

// A clipboard that counts its use and can refuse it, as one held open by
// another program does.
class TFakeClipboard final : public IClipboard
{
public:
    QString ReadClipboardText() override
    {
        ++FReads;
        if (FFails)
            throw TClipboardError();
        return FText;
    }
    void WriteClipboardText(const QString& text) override
    {
        ++FWrites;
        if (FFails)
            throw TClipboardError();
        FText = text;
    }

    QString FText;
    bool FFails = false;
    int FReads = 0;
    int FWrites = 0;
};

QClipboard* System()
{
    return QGuiApplication::clipboard();
}

QString SystemText()
{
    return System()->text(QClipboard::Clipboard);
}

const QString Sentinel = QStringLiteral("left by another program");

// The pane's runs of text, paragraph by paragraph, and their formats: what
// undo must bring back exactly, down to whether a run was typed or placed.
struct TPaneContent
{
    QStringList Runs;
    QList<QTextCharFormat> Formats;
};

TPaneContent Content(const QPlainTextEdit& pane)
{
    TPaneContent content;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        content.Runs += QStringLiteral("<paragraph>");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            content.Runs += it.fragment().text();
            content.Formats += it.fragment().charFormat();
        }
    }
    return content;
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void systemRoundTrip_data();
    void systemRoundTrip();
    void systemReadsEightBitText_data();
    void systemReadsEightBitText();

    void clipboardLineEnds_data();
    void clipboardLineEnds();
    void pasteTakesEveryLineEnd_data();
    void pasteTakesEveryLineEnd();

    void copyWholePane_data();
    void copyWholePane();
    void cutEmptiesOnlyItsPane_data();
    void cutEmptiesOnlyItsPane();
    void paste_data();
    void paste();
    void tooLongPasteKeepsOwnText();
    void refusedClipboard_data();
    void refusedClipboard();

    void autoPasteOnceWhenShown();
    void autoPasteOff();
    void autoPasteOnApplicationActivation();
    void ownDialogClosingDoesNotPaste();
    void refusedAutoPasteReportsOnce();
    void pastedResultIsNotAutoPasted();

    void commandIsOneUndoStep_data();
    void commandIsOneUndoStep();

    void autoCopyRoundTrip();
    void autoCopyKeepsFinalLineEnd();
    void autoCopyOfErrorAnswerLeavesEmptyText();
    void refusedAutoCopyKeepsOwnTextAndFocus();

private:
    TfrmMain* MakeWindow(const QByteArray& answer = {});
    TfrmMain* ShowWindow();
    TFakeClipboard* UseFake();
    void Translate(const QString& source);
    void ClickCommand(const QString& control, int pane);

    QTemporaryDir FDir;
    TfrmMain* FWindow = nullptr;
};

void TestClipboard::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    Settings.AutoPaste = Settings.AutoCopy = false;
    System()->setText(Sentinel);
}

void TestClipboard::cleanup()
{
    delete FWindow;
    FWindow = nullptr;
    QFile::remove(Settings.IniPath);
}

TfrmMain* TestClipboard::MakeWindow(const QByteArray& answer)
{
    FWindow = new TfrmMain(std::make_unique<TCannedHttpClient>(answer));
    return FWindow;
}

TfrmMain* TestClipboard::ShowWindow()
{
    if (!FWindow)
        MakeWindow();
    FWindow->show();
    FWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(FWindow))
        return nullptr;
    // The activation's paste runs once the activation has been delivered.
    DeliverPostedEvents();
    return FWindow;
}

TFakeClipboard* TestClipboard::UseFake()
{
    auto fake = std::make_unique<TFakeClipboard>();
    TFakeClipboard* raw = fake.get();
    FWindow->SetClipboard(std::move(fake));
    return raw;
}

void TestClipboard::Translate(const QString& source)
{
    ShowTextInPane(*FWindow->Controls().E1, source);
    // A direct click leaves the focus where it was.
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(!FWindow->Translating());
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
}

// A pane command through the control a user would take: the button of the
// pane's row, or the context menu's item for the pane. Both run from the event
// loop, so an error reaches the general error report.
void TestClipboard::ClickCommand(const QString& control, int pane)
{
    if (control.startsWith(QLatin1String("btn"))) {
        auto* button =
            FWindow->findChild<QToolButton*>(control + QLatin1String(pane == ResultPane ? "2" : ""));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    FWindow->Controls().pmTrans->setProperty("Tag", pane);
    auto* action = FWindow->findChild<QAction*>(control);
    QVERIFY(action);
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(action, QEvent::MetaCall);
}

void TestClipboard::systemRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("lines with CR LF") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("beyond 8-bit") << QStringLiteral("Gr\u00FC\u00DFe \u4F60\u597D \U0001F600");
}

void TestClipboard::systemRoundTrip()
{
    QFETCH(QString, text);
    const auto clipboard = MakeSystemClipboard();
    clipboard->WriteClipboardText(text);
    QCOMPARE(clipboard->ReadClipboardText(), text);
    // Other programs see plain text, also an empty one, and nothing else.
    const QMimeData* data = System()->mimeData(QClipboard::Clipboard);
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), text);
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
}

void TestClipboard::systemReadsEightBitText_data()
{
    QTest::addColumn<QByteArray>("unicode");
    QTest::addColumn<QByteArray>("eightBit");
    QTest::addColumn<QString>("text");
    const QByteArray none("<none>");
    QTest::newRow("only 8-bit, Windows-1252") << none << QByteArray("caf\xE9 \x80 \x93quoted\x94")
                                              << QStringLiteral("caf\u00E9 \u20AC \u201Cquoted\u201D");
    QTest::newRow("only 8-bit, UTF-8") << none << QByteArray("caf\xC3\xA9") << QStringLiteral("caf\u00E9");
    QTest::newRow("Unicode first") << QByteArray("\xC3\xA9t\xC3\xA9") << QByteArray("other")
                                   << QStringLiteral("\u00E9t\u00E9");
    QTest::newRow("empty Unicode gives the 8-bit text")
        << QByteArray() << QByteArray("x") << QStringLiteral("x");
    QTest::newRow("text ends at a zero") << none << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
    QTest::newRow("no text at all") << none << none << QString();
}

void TestClipboard::systemReadsEightBitText()
{
    QFETCH(QByteArray, unicode);
    QFETCH(QByteArray, eightBit);
    QFETCH(QString, text);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-parlino-test"), "picture");
    if (unicode != "<none>")
        data->setData(QStringLiteral("text/plain;charset=utf-8"), unicode);
    if (eightBit != "<none>")
        data->setData(QStringLiteral("text/plain"), eightBit);
    System()->setMimeData(data, QClipboard::Clipboard);
    QCOMPARE(MakeSystemClipboard()->ReadClipboardText(), text);
}

void TestClipboard::clipboardLineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("no line end") << QStringLiteral("a b") << QStringLiteral("a b");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("LF stays") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << QStringLiteral("a\rb\r") << QStringLiteral("a\nb\n");
    QTest::newRow("CR CR LF is two lines") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\n") << QStringLiteral("\n\n");
}

void TestClipboard::clipboardLineEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(ClipboardText(text), written);
}

void TestClipboard::pasteTakesEveryLineEnd_data()
{
    QTest::addColumn<QString>("clip");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("LF") << QStringLiteral("a\nb\n");
    QTest::newRow("CR") << QStringLiteral("a\rb");
}

void TestClipboard::pasteTakesEveryLineEnd()
{
    QFETCH(QString, clip);
    QVERIFY(ShowWindow());
    System()->setText(clip);
    for (const int pane : {SourcePane, ResultPane}) {
        ClickCommand(QStringLiteral("btnPaste"), pane);
        QCOMPARE(FWindow->Pane(pane)->document()->blockCount(), 2);
        QCOMPARE(PaneText(*FWindow->Pane(pane)), QStringLiteral("a\r\nb"));
    }
}

void TestClipboard::copyWholePane_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pane");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("kept");
    const QString padded = QStringLiteral("  a\r\nb\r\n\r\n");
    // The pane keeps CR LF; the clipboard gets Linux's line ends.
    const QString trimmed = QStringLiteral("a\r\nb");
    const QString copied = QStringLiteral("a\nb");
    for (const char* control : {"btnCopy", "Copy1"}) {
        for (const int pane : {SourcePane, ResultPane}) {
            const QByteArray where = QByteArray(control) + (pane == SourcePane ? ", source" : ", result");
            QTest::newRow(where + ", trimmed") << control << pane << padded << copied << trimmed;
            // An empty pane still replaces what was on the clipboard.
            QTest::newRow(where + ", empty pane") << control << pane << QString() << QString() << QString();
        }
    }
}

void TestClipboard::copyWholePane()
{
    QFETCH(QString, control);
    QFETCH(int, pane);
    QFETCH(QString, content);
    QFETCH(QString, copied);
    QFETCH(QString, kept);
    QVERIFY(ShowWindow());
    ShowTextInPane(*FWindow->Pane(pane), content);
    // The commands take the whole text, never the selection.
    FWindow->Pane(pane)->selectAll();
    if (!content.isEmpty()) {
        QTextCursor cursor = FWindow->Pane(pane)->textCursor();
        cursor.setPosition(3);
        FWindow->Pane(pane)->setTextCursor(cursor);
    }
    ClickCommand(control, pane);
    QCOMPARE(SystemText(), copied);
    QVERIFY(System()->mimeData()->hasText());
    QCOMPARE(FWindow->OwnClipboardText(), QString());
    QCOMPARE(PaneText(*FWindow->Pane(pane)), kept);
}

void TestClipboard::cutEmptiesOnlyItsPane_data()
{
    QTest::addColumn<int>("pane");
    QTest::newRow("source pane") << SourcePane;
    QTest::newRow("result pane") << ResultPane;
}

void TestClipboard::cutEmptiesOnlyItsPane()
{
    QFETCH(int, pane);
    QVERIFY(ShowWindow());
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("source\r\ntwo"));
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("result"));
    ClickCommand(QStringLiteral("Cut1"), pane);
    QCOMPARE(SystemText(), pane == SourcePane ? QStringLiteral("source\ntwo") : QStringLiteral("result"));
    QCOMPARE(PaneText(*FWindow->Controls().E1),
             pane == SourcePane ? QString() : QStringLiteral("source\r\ntwo"));
    QCOMPARE(PaneText(*FWindow->Controls().E2), pane == ResultPane ? QString() : QStringLiteral("result"));
    QCOMPARE(FWindow->OwnClipboardText(), QString());
}

void TestClipboard::paste_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pane");
    QTest::addColumn<bool>("clipboardEmpty");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("own");
    const QString clip = QStringLiteral("from the clipboard");
    const QString before = QStringLiteral("before");
    for (const char* control : {"btnPaste", "Paste1"}) {
        const QByteArray name(control);
        QTest::newRow(name + ", source") << control << SourcePane << false << clip << before << QString();
        QTest::newRow(name + ", source, nothing there")
            << control << SourcePane << true << QString() << before << QString();
        QTest::newRow(name + ", result") << control << ResultPane << false << before << clip << clip;
        QTest::newRow(name + ", result, nothing there")
            << control << ResultPane << true << before << before << QString();
    }
}

void TestClipboard::paste()
{
    QFETCH(QString, control);
    QFETCH(int, pane);
    QFETCH(bool, clipboardEmpty);
    QFETCH(QString, source);
    QFETCH(QString, result);
    QFETCH(QString, own);
    QVERIFY(ShowWindow());
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("before"));
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("before"));
    const int fromIndex = FWindow->Controls().cmbFromLang->currentIndex();
    const int toIndex = FWindow->Controls().cmbToLang->currentIndex();
    if (clipboardEmpty)
        System()->clear(QClipboard::Clipboard);
    else
        System()->setText(QStringLiteral("from the clipboard"));
    FWindow->Controls().cmbToLang->setFocus();
    ClickCommand(control, pane);
    QCOMPARE(PaneText(*FWindow->Controls().E1), source);
    QCOMPARE(PaneText(*FWindow->Controls().E2), result);
    QCOMPARE(FWindow->OwnClipboardText(), own);
    // Nothing translates, the selectors stay and the focus does not move.
    QVERIFY(!FWindow->Translating());
    QCOMPARE(FWindow->Controls().cmbFromLang->currentIndex(), fromIndex);
    QCOMPARE(FWindow->Controls().cmbToLang->currentIndex(), toIndex);
    QCOMPARE(FWindow->focusWidget(), FWindow->Controls().cmbToLang);
}

void TestClipboard::tooLongPasteKeepsOwnText()
{
    QVERIFY(ShowWindow());
    TFakeClipboard* fake = UseFake();
    fake->FText = QStringLiteral("first");
    FWindow->Controls().btnPaste2->click();
    QCOMPARE(FWindow->OwnClipboardText(), QStringLiteral("first"));
    fake->FText = QString(MaxPaneLineLength + 1, QLatin1Char('x'));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(FWindow->Controls().btnPaste2, Qt::LeftButton);
    QTRY_COMPARE(box.FText, QStringLiteral("Line too long."));
    QCOMPARE(FWindow->OwnClipboardText(), QStringLiteral("first"));
}

void TestClipboard::refusedClipboard_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pane");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");
    const QString src = QStringLiteral("source");
    const QString res = QStringLiteral("result");
    // Nothing changes, and Cut keeps the text it could not hand over.
    QTest::newRow("Copy, source") << "btnCopy" << SourcePane << src << res;
    QTest::newRow("Copy, result") << "Copy1" << ResultPane << src << res;
    QTest::newRow("Paste, source") << "btnPaste" << SourcePane << src << res;
    QTest::newRow("Paste, result") << "Paste1" << ResultPane << src << res;
    QTest::newRow("Cut, source") << "Cut1" << SourcePane << src << res;
    QTest::newRow("Cut, result") << "Cut1" << ResultPane << src << res;
}

void TestClipboard::refusedClipboard()
{
    QFETCH(QString, control);
    QFETCH(int, pane);
    QFETCH(QString, source);
    QFETCH(QString, result);
    QVERIFY(ShowWindow());
    TFakeClipboard* fake = UseFake();
    fake->FFails = true;
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("source"));
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("result"));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    ClickCommand(control, pane);
    QTRY_COMPARE(box.FText, QStringLiteral("Cannot open clipboard."));
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QCOMPARE(PaneText(*FWindow->Controls().E1), source);
    QCOMPARE(PaneText(*FWindow->Controls().E2), result);
    QCOMPARE(FWindow->OwnClipboardText(), QString());
}

void TestClipboard::autoPasteOnceWhenShown()
{
    Settings.AutoPaste = true;
    WriteSetting(Settings.IniPath, Settings, TSettingKey::AutoPaste);
    MakeWindow();
    TFakeClipboard* fake = UseFake();
    fake->FText = QStringLiteral("hello");
    QVERIFY(ShowWindow());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("hello"));
    QVERIFY(!FWindow->Translating());
    QCOMPARE(fake->FWrites, 0);

    // Switching to the program activates the application and the window in
    // one go: one paste serves both.
    DeliverPostedEvents();
    const int reads = fake->FReads;
    fake->FText = QStringLiteral("again");
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(FWindow, &activate);
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("again"));
    DeliverPostedEvents();
    QCOMPARE(fake->FReads, reads + 1);
}

void TestClipboard::autoPasteOff()
{
    MakeWindow();
    TFakeClipboard* fake = UseFake();
    fake->FText = QStringLiteral("hello");
    QVERIFY(ShowWindow());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    FWindow->FormActivate();
    DeliverPostedEvents();
    QCOMPARE(fake->FReads, 0);
    QCOMPARE(PaneText(*FWindow->Controls().E1), QString());
}

void TestClipboard::autoPasteOnApplicationActivation()
{
    QVERIFY(ShowWindow());
    Settings.AutoPaste = true;
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("typed"));
    // Another program has put text there while the user was away.
    System()->setText(QStringLiteral("from elsewhere"));
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("from elsewhere"));
    // No memory of its own pastes: every return takes the text again.
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("typed again"));
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("from elsewhere"));
}

void TestClipboard::ownDialogClosingDoesNotPaste()
{
    QVERIFY(ShowWindow());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    Settings.AutoPaste = true;
    TFakeClipboard* fake = UseFake();
    fake->FText = QStringLiteral("new text");
    DeliverPostedEvents();
    const int reads = fake->FReads;
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QMessageBox::information(FWindow, QStringLiteral("Parlino"), QStringLiteral("A dialog of the program"));
    // As the window manager does once the dialog has gone.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    DeliverPostedEvents();
    QCOMPARE(fake->FReads, reads);
    QCOMPARE(PaneText(*FWindow->Controls().E1), QString());
}

void TestClipboard::refusedAutoPasteReportsOnce()
{
    QVERIFY(ShowWindow());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    Settings.AutoPaste = true;
    TFakeClipboard* fake = UseFake();
    fake->FFails = true;
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("kept"));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    FWindow->FormActivate();
    QTRY_COMPARE(box.FText, QStringLiteral("Cannot open clipboard."));
    // Closing the report reactivates the window; that must not paste (and
    // fail, and report) again.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    DeliverPostedEvents();
    QCOMPARE(fake->FReads, 1);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("kept"));
}

void TestClipboard::pastedResultIsNotAutoPasted()
{
    QVERIFY(ShowWindow());
    System()->setText(QStringLiteral("pasted as a result"));
    FWindow->Controls().btnPaste2->click();
    QCOMPARE(FWindow->OwnClipboardText(), QStringLiteral("pasted as a result"));
    Settings.AutoPaste = true;
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("source"));
    FWindow->FormActivate();
    DeliverPostedEvents();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("source"));
}

void TestClipboard::commandIsOneUndoStep_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("pane");
    QTest::addColumn<QString>("result");
    const QString clip = QStringLiteral("from the clipboard");
    const QString typed = QStringLiteral("typed one\r\ntwo");
    QTest::newRow("Paste, source") << "btnPaste" << SourcePane << clip;
    QTest::newRow("Paste from the menu, result") << "Paste1" << ResultPane << clip;
    QTest::newRow("Cut, source") << "Cut1" << SourcePane << QString();
    QTest::newRow("Cut, result") << "Cut1" << ResultPane << QString();
    QTest::newRow("Clear, source") << "btnClear" << SourcePane << QString();
    QTest::newRow("Clear from the menu, result") << "Clear1" << ResultPane << QString();
    QTest::newRow("auto paste") << "auto paste" << SourcePane << clip;
    QTest::newRow("Open") << "btnOpen" << SourcePane << typed + QStringLiteral("\r\nopened\r\nfile");
    QTest::newRow("swap, source") << "btnSwap" << SourcePane << QStringLiteral("earlier result");
    QTest::newRow("swap, result") << "btnSwap" << ResultPane << typed;
    QTest::newRow("translation") << "btnTrans" << ResultPane << QStringLiteral("Hallo Welt");
}

void TestClipboard::commandIsOneUndoStep()
{
    QFETCH(QString, command);
    QFETCH(int, pane);
    QFETCH(QString, result);
    MakeWindow(R"([[["Hallo Welt","Hello world"]]])");
    QVERIFY(ShowWindow());
    TFakeClipboard* fake = UseFake();
    fake->FText = QStringLiteral("from the clipboard");
    const QString file = FDir.filePath(QStringLiteral("opened.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("opened\r\nfile");
    out.close();
    SetFileDialogRunner([file](QFileDialog&) { return file; });
    const auto restore = qScopeGuard([] { SetFileDialogRunner({}); });

    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("earlier result"));
    FWindow->Controls().E1->setFocus();
    QTest::keyClicks(FWindow->Controls().E1, QStringLiteral("typed one"));
    QTest::keyClick(FWindow->Controls().E1, Qt::Key_Return);
    QTest::keyClicks(FWindow->Controls().E1, QStringLiteral("two"));
    TPaneEdit* target = FWindow->Pane(pane);
    const TPaneContent before = Content(*target);

    if (command == QLatin1String("auto paste")) {
        Settings.AutoPaste = true;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(PaneText(*target), result);
        // The same text again at the next return is no further step.
        const int reads = fake->FReads;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(fake->FReads, reads + 1);
    } else if (command.startsWith(QLatin1String("btn")) && command != QLatin1String("btnPaste") &&
               command != QLatin1String("btnClear")) {
        auto* button = FWindow->findChild<QAbstractButton*>(command);
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(!FWindow->Translating());
    } else {
        ClickCommand(command, pane);
    }
    QTRY_COMPARE(PaneText(*target), result);

    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Content(*target).Runs, before.Runs);
    QCOMPARE(Content(*target).Formats, before.Formats);
    QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(PaneText(*target), result);
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Content(*target).Runs, before.Runs);
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(PaneText(*target), result);
}

void TestClipboard::autoCopyRoundTrip()
{
    Settings.AutoCopy = Settings.AutoPaste = true;
    WriteSettings(Settings.IniPath, Settings, {TSettingKey::AutoCopy, TSettingKey::AutoPaste});
    MakeWindow(R"([[["Hallo ","Hello "],["Welt"]]])");
    QVERIFY(ShowWindow());
    Translate(QStringLiteral("Hello world"));
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo Welt"));
    QCOMPARE(SystemText(), QStringLiteral("Hallo Welt"));
    QCOMPARE(FWindow->OwnClipboardText(), QStringLiteral("Hallo Welt"));
    QCOMPARE(QApplication::focusWidget(), FWindow->Controls().E2);

    // Its own translation does not come back into the source pane...
    FWindow->FormActivate();
    DeliverPostedEvents();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello world"));
    // ...but what another program copies since does.
    System()->setText(QStringLiteral("Guten Morgen"));
    FWindow->FormActivate();
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Guten Morgen"));
    QVERIFY(!FWindow->Translating());
}

void TestClipboard::autoCopyKeepsFinalLineEnd()
{
    Settings.AutoCopy = true;
    WriteSetting(Settings.IniPath, Settings, TSettingKey::AutoCopy);
    MakeWindow(R"([[["Hallo\r\n","Hello\r\n"],["Welt\r\n","world\r\n"]]])");
    QVERIFY(ShowWindow());
    Translate(QStringLiteral("Hello\r\nworld"));
    QCOMPARE(SystemText(), QStringLiteral("Hallo\nWelt\n"));
    QCOMPARE(FWindow->OwnClipboardText(), QStringLiteral("Hallo\nWelt\n"));
    // Its own translation, read back in Linux's line ends, is still known.
    Settings.AutoPaste = true;
    FWindow->FormActivate();
    DeliverPostedEvents();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello\r\nworld"));
    Settings.AutoPaste = false;
    // Copy takes the pane's trimmed text, which is no longer the program's own.
    FWindow->Controls().btnCopy2->click();
    QCOMPARE(SystemText(), QStringLiteral("Hallo\nWelt"));
    Settings.AutoPaste = true;
    FWindow->FormActivate();
    QTRY_COMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hallo\r\nWelt"));
}

void TestClipboard::autoCopyOfErrorAnswerLeavesEmptyText()
{
    Settings.AutoCopy = Settings.AutoPaste = true;
    WriteSettings(Settings.IniPath, Settings, {TSettingKey::AutoCopy, TSettingKey::AutoPaste});
    MakeWindow("this is no answer");
    QVERIFY(ShowWindow());
    Translate(QStringLiteral("Hello"));
    QCOMPARE(PaneText(*FWindow->Controls().E2),
             QStringLiteral("ERROR: Failed to parse translation results."));
    QVERIFY(System()->mimeData()->hasText());
    QCOMPARE(SystemText(), QString());
    QCOMPARE(FWindow->OwnClipboardText(), QString());
    FWindow->FormActivate();
    DeliverPostedEvents();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("Hello"));
}

void TestClipboard::refusedAutoCopyKeepsOwnTextAndFocus()
{
    Settings.AutoCopy = true;
    WriteSetting(Settings.IniPath, Settings, TSettingKey::AutoCopy);
    MakeWindow(R"([[["Hallo","Hello"]]])");
    QVERIFY(ShowWindow());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    TFakeClipboard* fake = UseFake();
    fake->FFails = true;
    FWindow->Controls().E1->setFocus();
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    Translate(QStringLiteral("Hello"));
    QTRY_COMPARE(box.FText, QStringLiteral("Cannot open clipboard."));
    QCOMPARE(PaneText(*FWindow->Controls().E2), QStringLiteral("Hallo"));
    QCOMPARE(FWindow->OwnClipboardText(), QStringLiteral("Hallo"));
    QVERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(FWindow->focusWidget(), FWindow->Controls().E1);
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestClipboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboard.moc"
