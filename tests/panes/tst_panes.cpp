#include "panes/paneedit.h"
#include "panes/panes.h"

#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <stdexcept>

class TestPanes : public QObject
{
    Q_OBJECT

private slots:
    void showThenRead_data();
    void showThenRead();
    void emptyContentReadsEmpty_data();
    void emptyContentReadsEmpty();
    void typedItemsReadAsLines();
    void longLines();
    void sameTextAgainIsNoStep();
    void historyResetKeepsWhatIsShown_data();
    void historyResetKeepsWhatIsShown();
    void manyShortLines();
    void tooManyLines();
    void undoHistoryIsBounded();
    void messageFoldsIntoNextStep();
    void resultMessageIsOneParagraph();
    void selectedText();
    void clearPane();
    void fontFollowsSettingWithoutReplacing();
};

static const QString CrLf = QStringLiteral("\r\n");

void TestPanes::showThenRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("paneText");

    QTest::newRow("empty") << QString() << QStringList{QString()} << QString();
    QTest::newRow("one line, final CR LF")
        << QStringLiteral("a\r\n") << QStringList{QStringLiteral("a")} << QStringLiteral("a");
    QTest::newRow("leading empty line")
        << QStringLiteral("\r\nb") << QStringList{QString(), QStringLiteral("b")} << QStringLiteral("b");
    QTest::newRow("only the last empty line dropped")
        << QStringLiteral("  a\r\n\r\n") << QStringList{QStringLiteral("  a"), QString()}
        << QStringLiteral("a");
    QTest::newRow("inner empty line and indentation kept")
        << QStringLiteral("a\r\n\r\n  b")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("  b")}
        << QStringLiteral("a\r\n\r\n  b");
    QTest::newRow("lone LF and CR end lines")
        << QStringLiteral("a\nb\rc")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QStringLiteral("a\r\nb\r\nc");
    QTest::newRow("tab inside a placed line stays")
        << QStringLiteral("a\tb\r\nc") << QStringList{QStringLiteral("a\tb"), QStringLiteral("c")}
        << QStringLiteral("a\tb\r\nc");
    QTest::newRow("white space only")
        << QStringLiteral(" \t \r\n\t") << QStringList{QStringLiteral(" \t "), QStringLiteral("\t")}
        << QString();
    QTest::newRow("format and control characters trimmed")
        << QStringLiteral("\u200B\u0001x\u00A0\uFEFF")
        << QStringList{QStringLiteral("\u200B\u0001x\u00A0\uFEFF")} << QStringLiteral("x");
    // The document would take these two for frame boundaries.
    QTest::newRow("frame marks") << QStringLiteral("a\uFDD0b\uFDD1c")
                                 << QStringList{QStringLiteral("a\uFFFDb\uFFFDc")}
                                 << QStringLiteral("a\uFFFDb\uFFFDc");
    QTest::newRow("paragraph separator ends a line")
        << QStringLiteral("a\u2029b") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QStringLiteral("a\r\nb");
    QTest::newRow("line separator reads back as a line end")
        << QStringLiteral("a\u2028b") << QStringList{QStringLiteral("a\u2028b")} << QStringLiteral("a\r\nb");
    QTest::newRow("non-BMP text") << QStringLiteral("\U0001F600 ok")
                                  << QStringList{QStringLiteral("\U0001F600 ok")}
                                  << QStringLiteral("\U0001F600 ok");
}

void TestPanes::showThenRead()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, paneText);

    TPaneEdit pane(SourcePane, false, nullptr);
    pane.setPlainText(QStringLiteral("old content\nto be replaced"));
    ShowTextInPane(pane, text);

    QStringList actual;
    for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
        actual << b.text();
    QCOMPARE(actual, paragraphs);
    QCOMPARE(PaneText(pane), paneText);
    // The same once the pane has changed since: read from the document.
    pane.undo();
    pane.redo();
    QCOMPARE(PaneText(pane), paneText);
}

void TestPanes::emptyContentReadsEmpty_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty pane") << QString();
    QTest::newRow("only empty paragraphs") << QStringLiteral("\n\n\n");
    QTest::newRow("only spaces and tabs") << QStringLiteral("  \t\n \t");
}

void TestPanes::emptyContentReadsEmpty()
{
    QFETCH(QString, plain);
    TPaneEdit pane(SourcePane, false, nullptr);
    pane.setPlainText(plain);
    QCOMPARE(PaneText(pane), QString());
}

void TestPanes::typedItemsReadAsLines()
{
    // Text from the user's own editing: a tab and a line break are items of
    // their own, and two differently formatted runs on one line are two items.
    TPaneEdit pane(SourcePane, false, nullptr);
    QTextCursor cursor(pane.document());
    cursor.insertText(QStringLiteral("one\ttwo"), QTextCharFormat());
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("three"), QTextCharFormat());
    cursor.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("plain "), QTextCharFormat());
    cursor.insertText(QStringLiteral("bold"), bold);

    QCOMPARE(PaneText(pane), QStringLiteral("one\r\n\r\ntwo\r\n\r\nthree\r\nplain \r\nbold"));
}

void TestPanes::longLines()
{
    const QString fullLine(MaxPaneLineLength, QLatin1Char('x'));
    TPaneEdit pane(ResultPane, true, nullptr);

    // Many lines at the limit are placed whatever the whole length.
    QStringList lines(40, fullLine);
    ShowTextInPane(pane, lines.join(CrLf));
    QCOMPARE(pane.document()->blockCount(), 40);
    QCOMPARE(PaneText(pane).size(), 40 * MaxPaneLineLength + 39 * 2);

    // One character more stops at that line with the lines before it placed.
    const QString text =
        QStringLiteral("first\r\nsecond\r\n") + fullLine + QLatin1Char('y') + QStringLiteral("\r\nlast");
    try {
        ShowTextInPane(pane, text);
        QFAIL("no error for a line past the limit");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Line too long"));
    }
    QCOMPARE(PaneText(pane), QStringLiteral("first\r\nsecond"));

    // The limit is per line, also for the last line of the text.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowTextInPane(pane, fullLine + QLatin1Char('y')));
    QCOMPARE(PaneText(pane), QString());
}

void TestPanes::sameTextAgainIsNoStep()
{
    TPaneEdit pane(SourcePane, false, nullptr);
    ShowTextInPane(pane, QStringLiteral("one\r\ntwo"));
    const int steps = pane.document()->availableUndoSteps();

    // Typed and taken back: the pane shows the placed text again.
    QTextCursor cursor(pane.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    pane.undo();
    ShowTextInPane(pane, QStringLiteral("one\r\ntwo"));
    // Other line ends, the same lines.
    ShowTextInPane(pane, QStringLiteral("one\ntwo\n"));
    QCOMPARE(pane.document()->availableUndoSteps(), steps);
    QCOMPARE(PaneText(pane), QStringLiteral("one\r\ntwo"));

    // What the user adds is read from the pane.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    QCOMPARE(PaneText(pane), QStringLiteral("one\r\ntwo!"));
    ShowTextInPane(pane, QStringLiteral("one\ntwo"));
    QCOMPARE(PaneText(pane), QStringLiteral("one\r\ntwo"));

    // A line too long fails again, and changes nothing the second time.
    const QString tooLong = QStringLiteral("a\r\n") + QString(MaxPaneLineLength + 1, QLatin1Char('x'));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowTextInPane(pane, tooLong));
    const int afterFailure = pane.document()->availableUndoSteps();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowTextInPane(pane, tooLong));
    QCOMPARE(pane.document()->availableUndoSteps(), afterFailure);
    QCOMPARE(PaneText(pane), QStringLiteral("a"));
}

void TestPanes::historyResetKeepsWhatIsShown_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("text the program placed") << false;
    QTest::newRow("text the user typed") << true;
}

void TestPanes::historyResetKeepsWhatIsShown()
{
    QFETCH(bool, typed);
    TPaneEdit pane(SourcePane, false, nullptr);
    // A tab is part of a placed line, an item of its own in typed text.
    if (typed) {
        QTextCursor(pane.document()).insertText(QStringLiteral("a\tb\nc"));
        AppendLinesToPane(pane, {QStringLiteral("d")});
        QCOMPARE(PaneText(pane), QStringLiteral("a\r\n\r\nb\r\nc\r\nd"));
    } else {
        ShowTextInPane(pane, QStringLiteral("a\tb\r\nc\r\nd"));
    }
    const QString before = PaneText(pane);
    // More than the whole history takes, in one step: the older history goes
    // first, and what was shown comes back with one undo.
    const QString big = QStringList(12000, QString(3000, QLatin1Char('y'))).join(CrLf);
    ShowTextInPane(pane, big);
    pane.undo();
    QCOMPARE(PaneText(pane), before);
    QVERIFY(!pane.document()->isUndoAvailable());
    pane.redo();
    QCOMPARE(PaneText(pane), big);
}

void TestPanes::manyShortLines()
{
    // Laid out in a window at the default font these lines are far taller
    // than the 2^23 pixels past which a QTextEdit's layout never ends.
    TPaneEdit pane(SourcePane, false, nullptr);
    SetPaneFont(pane, 14);
    pane.resize(600, 400);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    ShowTextInPane(pane, QStringLiteral("ab\n").repeated(400000));
    pane.moveCursor(QTextCursor::End);
    pane.repaint();
    QCOMPARE(pane.document()->blockCount(), 400000);
    QCOMPARE(pane.textCursor().blockNumber(), 399999);
}

void TestPanes::tooManyLines()
{
    TPaneEdit pane(SourcePane, false, nullptr);
    ShowTextInPane(pane, QStringLiteral("kept"));
    const QString text = QStringLiteral("x\r\n").repeated(MaxPaneLines + 1);
    const QString expected = QStringLiteral("Too many lines: the text would make %1, a pane holds at most %2")
                                 .arg(MaxPaneLines + 1)
                                 .arg(MaxPaneLines);

    // Refused whole, unlike a line that is too long.
    try {
        ShowTextInPane(pane, text);
        QFAIL("no error for too many lines");
    } catch (const TTooManyLines& error) {
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }
    QCOMPARE(PaneText(pane), QStringLiteral("kept"));

    // Open counts the lines already in the pane.
    AppendLinesToPane(pane, {QStringLiteral("a\uFDD0b")});
    QCOMPARE(pane.document()->lastBlock().text(), QStringLiteral("a\uFFFDb"));
    pane.undo();
    QVERIFY_THROWS_EXCEPTION(TTooManyLines,
                             AppendLinesToPane(pane, QStringList(MaxPaneLines, QStringLiteral("y"))));
    QCOMPARE(PaneText(pane), QStringLiteral("kept"));

    // So does the pane's own paste.
    QGuiApplication::clipboard()->setText(text);
    pane.selectAll();
    pane.paste();
    QCOMPARE(PaneText(pane), QStringLiteral("kept"));
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    pane.paste();
    QCOMPARE(PaneText(pane), QStringLiteral("one\r\ntwo"));
}

void TestPanes::undoHistoryIsBounded()
{
    TPaneEdit pane(SourcePane, false, nullptr);
    ShowTextInPane(pane, QStringLiteral("first"));
    // About 6 MB in the pane each time.
    const QString big = QStringList(1000, QString(3000, QLatin1Char('x'))).join(CrLf);
    const int pastes = 8;
    for (int i = 0; i < pastes; ++i)
        ShowTextInPane(pane, big + QString::number(i));

    // The last change can always be undone...
    pane.undo();
    QCOMPARE(PaneText(pane), big + QString::number(pastes - 2));
    // ...but older ones go once the history grows large.
    int undone = 1;
    while (pane.document()->isUndoAvailable()) {
        pane.undo();
        ++undone;
    }
    QVERIFY2(undone < pastes, qPrintable(QString::number(undone)));
    QVERIFY(PaneText(pane) != QStringLiteral("first"));
}

void TestPanes::messageFoldsIntoNextStep()
{
    TPaneEdit pane(ResultPane, true, nullptr);
    ShowTextInPane(pane, QStringLiteral("earlier"));
    // The waiting text, then the answer: one step back to the earlier text.
    ShowResultMessage(pane, QStringLiteral("Please wait"));
    ShowTextInPane(pane, QStringLiteral("answer"));
    pane.undo();
    QCOMPARE(PaneText(pane), QStringLiteral("earlier"));
    pane.redo();
    QCOMPARE(PaneText(pane), QStringLiteral("answer"));

    // A message stays a step of its own while it is shown...
    ShowResultMessage(pane, QStringLiteral("ERROR: Failed to parse translation results."));
    pane.undo();
    QCOMPARE(PaneText(pane), QStringLiteral("answer"));
    // ...and once the user has gone back past it, what follows does not
    // join it.
    ShowTextInPane(pane, QStringLiteral("next"));
    pane.undo();
    QCOMPARE(PaneText(pane), QStringLiteral("answer"));

    // The same text again is no step at all.
    ShowTextInPane(pane, QStringLiteral("answer"));
    ShowTextInPane(pane, QStringLiteral("answer"));
    QVERIFY(pane.document()->isUndoAvailable());
    pane.undo();
    QCOMPARE(PaneText(pane), QStringLiteral("earlier"));
}

void TestPanes::resultMessageIsOneParagraph()
{
    TPaneEdit pane(ResultPane, true, nullptr);
    ShowTextInPane(pane, QStringLiteral("a\r\nb\r\nc"));
    const QString message = QStringLiteral("Socket Error # 10060\r\nConnection timed out.");
    ShowResultMessage(pane, message);
    QCOMPARE(pane.document()->blockCount(), 1);
    int fragments = 0;
    for (auto it = pane.document()->begin().begin(); !it.atEnd(); ++it)
        ++fragments;
    QCOMPARE(fragments, 1);
    QCOMPARE(PaneText(pane), message);
}

void TestPanes::selectedText()
{
    TPaneEdit pane(SourcePane, false, nullptr);
    ShowTextInPane(pane, QStringLiteral("alpha\r\nbeta \r\ngamma"));
    QCOMPARE(SelectedPaneText(pane), QString());

    QTextCursor cursor(pane.document());
    cursor.setPosition(2);
    cursor.setPosition(pane.document()->findBlockByNumber(2).position() + 3, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    QCOMPARE(SelectedPaneText(pane), QStringLiteral("pha\r\nbeta \r\ngam"));
}

void TestPanes::clearPane()
{
    TPaneEdit pane(SourcePane, false, nullptr);
    ShowTextInPane(pane, QStringLiteral("a\r\nb"));
    ClearPane(pane);
    QCOMPARE(pane.document()->blockCount(), 1);
    QVERIFY(pane.document()->isEmpty());
    QCOMPARE(PaneText(pane), QString());
}

void TestPanes::fontFollowsSettingWithoutReplacing()
{
    TPaneEdit pane(SourcePane, false, nullptr);
    SetPaneFont(pane, 14);
    ShowTextInPane(pane, QStringLiteral("hello\r\nworld"));
    ShowResultMessage(pane, QStringLiteral("message"));
    ShowTextInPane(pane, QStringLiteral("hello\r\nworld"));
    const QTextDocument* doc = pane.document();
    const QString before = doc->toPlainText();

    SetPaneFont(pane, 22);
    QCOMPARE(doc->toPlainText(), before);
    QCOMPARE(doc->defaultFont().family(), QStringLiteral("Arial"));
    QCOMPARE(doc->defaultFont().pointSize(), 22);
    // The placed text carries no font of its own, so it is drawn in the new
    // size: the laid-out line is taller than at 14 points.
    const QTextCharFormat format = doc->begin().begin().fragment().charFormat();
    QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
    QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
    QCOMPARE(QFontInfo(pane.font()).pointSize() > 14, true);
}

QTEST_MAIN(TestPanes)
#include "tst_panes.moc"
