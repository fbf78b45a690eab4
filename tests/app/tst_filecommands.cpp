#include "app/application.h"
#include "app/frm_Main.h"
#include "boxanswer.h"
#include "fakehttpclient.h"
#include "inikeys.h"
#include "panes/filecommands.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>

// Open and Save in the window, with the file dialogs answered through the
// dialog seam (and once for real, from a timer).
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openAddsLinesToSourcePane();
    void openTwiceAppendsTwice();
    void openTabLine();
    void openAfterPlacedText();
    void openCancelledChangesNothing();
    void openFailureIsReported();
    void openIsOneUndoStep();
    void dialogsAreSetUp();
    void foldersRememberedPerPurpose();
    void goneFolderStartsAtHome_data();
    void goneFolderStartsAtHome();
    void saveEmptyPaneShowsNoDialog_data();
    void saveEmptyPaneShowsNoDialog();
    void saveWritesPaneOfButton_data();
    void saveWritesPaneOfButton();
    void saveReplacesWithoutQuestion();
    void saveFailureIsReported();
    void saveOverFifoIsRefused();
    void savedTextOpensUnchanged();
    void paneLines();
    void realSaveDialogAnsweredFromTimer();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes);
    // Every dialog is answered with `path`; the dialogs shown are counted.
    void AnswerDialogs(const QString& path);

    QTemporaryDir FDir;
    TfrmMain* FWindow = nullptr;
    int FDialogs = 0;
};

void TestFileCommands::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    FDialogs = 0;
}

void TestFileCommands::cleanup()
{
    SetFileDialogRunner({});
    delete FWindow;
    FWindow = nullptr;
}

QString TestFileCommands::WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = FDir.filePath(name);
    if (!::WriteFile(path, bytes))
        qFatal("cannot write the test file");
    return path;
}

void TestFileCommands::AnswerDialogs(const QString& path)
{
    SetFileDialogRunner([this, path](QFileDialog&) {
        ++FDialogs;
        return path;
    });
}

void TestFileCommands::openAddsLinesToSourcePane()
{
    AnswerDialogs(WriteFile(QStringLiteral("abc.txt"), "a\r\nb\nc\r"));
    QTest::mouseClick(FWindow->Controls().btnOpen, Qt::LeftButton);
    QCOMPARE(FDialogs, 1);
    QCOMPARE(FWindow->Controls().E1->document()->blockCount(), 3);
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("a\r\nb\r\nc"));
    QVERIFY(FWindow->Controls().E2->document()->isEmpty());
}

void TestFileCommands::openTwiceAppendsTwice()
{
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("typed"));
    AnswerDialogs(WriteFile(QStringLiteral("twice.txt"), "Gr\xC3\xBC\xC3\x9F"
                                                         "e\nx"));
    QTest::mouseClick(FWindow->Controls().btnOpen, Qt::LeftButton);
    QTest::mouseClick(FWindow->Controls().btnOpen, Qt::LeftButton);
    QCOMPARE(PaneText(*FWindow->Controls().E1),
             QStringLiteral("typed\r\nGr\u00FC\u00DFe\r\nx\r\nGr\u00FC\u00DFe\r\nx"));
}

void TestFileCommands::openTabLine()
{
    AnswerDialogs(WriteFile(QStringLiteral("tab.txt"), "a\tb"));
    FWindow->Controls().btnOpen->click();
    // One line on screen; the tab is an item of its own without text.
    QCOMPARE(FWindow->Controls().E1->document()->blockCount(), 1);
    QCOMPARE(FWindow->Controls().E1->toPlainText(), QStringLiteral("a\tb"));
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("a\r\n\r\nb"));
}

void TestFileCommands::openAfterPlacedText()
{
    // The file's text must not take the format of the text placed before it.
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("x\ty"));
    AnswerDialogs(WriteFile(QStringLiteral("after.txt"), "a\tb"));
    FWindow->Controls().btnOpen->click();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("x\ty\r\na\r\n\r\nb"));
}

void TestFileCommands::openCancelledChangesNothing()
{
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("keep"));
    AnswerDialogs(QString());
    FWindow->Controls().btnOpen->click();
    QCOMPARE(FDialogs, 1);
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("keep"));
}

void TestFileCommands::openFailureIsReported()
{
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("keep"));
    const QString missing = FDir.filePath(QStringLiteral("gone.txt"));
    AnswerDialogs(missing);
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(FWindow->Controls().btnOpen, Qt::LeftButton);
    QTRY_COMPARE(box.FText, QStringLiteral("Cannot open \"%1\": No such file or directory.").arg(missing));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("keep"));
}

void TestFileCommands::openIsOneUndoStep()
{
    FWindow->Controls().E1->setFocus();
    QTest::keyClicks(FWindow->Controls().E1, QStringLiteral("typed"));
    AnswerDialogs(WriteFile(QStringLiteral("undo.txt"), "one\ntwo\nthree"));
    FWindow->Controls().btnOpen->click();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("typed\r\none\r\ntwo\r\nthree"));
    FWindow->Controls().E1->undo();
    QCOMPARE(PaneText(*FWindow->Controls().E1), QStringLiteral("typed"));
}

void TestFileCommands::dialogsAreSetUp()
{
    QStringList seen;
    SetFileDialogRunner([&seen](QFileDialog& dialog) {
        seen << dialog.objectName();
        if (dialog.objectName() == u"dgOpen") {
            [&] {
                QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
                QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Text Documents(*.txt)"),
                                                            QStringLiteral("All files (*)")}));
                QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Text Documents(*.txt)"));
                QCOMPARE(QDir(dialog.directory()), QDir::home());
                QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
            }();
        } else {
            [&] {
                QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
                QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Text Files(*.txt)"),
                                                            QStringLiteral("HTML Files(*.html *.htm)"),
                                                            QStringLiteral("All files (*)")}));
                QCOMPARE(QDir(dialog.directory()), QDir::home());
                QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Text Files(*.txt)"));
                QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
                QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            }();
        }
        return QString();
    });
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("text"));
    FWindow->Controls().btnOpen->click();
    QTest::mouseClick(FWindow->Controls().btnSave, Qt::LeftButton);
    QCOMPARE(seen, (QStringList{QStringLiteral("dgOpen"), QStringLiteral("dgSave")}));
}

void TestFileCommands::foldersRememberedPerPurpose()
{
    QDir root(FDir.path());
    for (const char* folder : {"opened", "texts", "pages", "elsewhere"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    const QString opened = root.filePath(QStringLiteral("opened"));
    const QString texts = root.filePath(QStringLiteral("texts"));
    const QString pages = root.filePath(QStringLiteral("pages"));
    WriteFile(QStringLiteral("opened/a.txt"), "a");
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("result"));
    // Each dialog answered with a file in a folder of its purpose.
    for (const QString& path : {opened + QStringLiteral("/a.txt"), texts + QStringLiteral("/r.txt"),
                                pages + QStringLiteral("/r.html")}) {
        AnswerDialogs(path);
        if (path.startsWith(opened))
            FWindow->Controls().btnOpen->click();
        else
            FWindow->Controls().btnSave2->click();
    }
    QCOMPARE(FDialogs, 3);
    QVERIFY(QFile::exists(pages + QStringLiteral("/r.html")));
    // A cancelled dialog changes nothing.
    SetFileDialogRunner([](QFileDialog& dialog) {
        dialog.setDirectory(dialog.directory().filePath(QStringLiteral("..")));
        return QString();
    });
    FWindow->Controls().btnOpen->click();

    // The next run starts each purpose where it ended.
    const auto keyOf = [this](const char* key) {
        return ReadStringKey(Settings.IniPath, QStringLiteral("General"), QString::fromLatin1(key));
    };
    QCOMPARE(keyOf("OpenFolder"), opened);
    QCOMPARE(keyOf("SaveTextFolder"), texts);
    QCOMPARE(keyOf("SaveHtmlFolder"), pages);
    delete FWindow;
    Settings.OpenFolder = Settings.SaveTextFolder = Settings.SaveHtmlFolder = QString();
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    QStringList starts;
    SetFileDialogRunner([&starts, pages, root](QFileDialog& dialog) {
        starts << dialog.directory().absolutePath();
        if (dialog.acceptMode() == QFileDialog::AcceptSave) {
            // Picking HTML moves to its folder, Text back to its own...
            emit dialog.filterSelected(QStringLiteral("HTML Files(*.html *.htm)"));
            starts << dialog.directory().absolutePath();
            emit dialog.filterSelected(QStringLiteral("Text Files(*.txt)"));
            starts << dialog.directory().absolutePath();
            // ...but not once the user has gone to a folder of their own.
            dialog.setDirectory(root.filePath(QStringLiteral("elsewhere")));
            emit dialog.filterSelected(QStringLiteral("HTML Files(*.html *.htm)"));
            starts << dialog.directory().absolutePath();
        }
        return QString();
    });
    FWindow->Controls().btnOpen->click();
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("source"));
    FWindow->Controls().btnSave->click();
    QCOMPARE(starts, (QStringList{opened, texts, pages, texts, root.filePath(QStringLiteral("elsewhere"))}));
}

void TestFileCommands::goneFolderStartsAtHome_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("removed folder") << FDir.filePath(QStringLiteral("removed"));
    QTest::newRow("a file, not a folder") << FDir.filePath(QStringLiteral("Parlino.ini"));
    QTest::newRow("relative, hand-edited") << QStringLiteral("texts");
}

void TestFileCommands::goneFolderStartsAtHome()
{
    QFETCH(QString, stored);
    for (const char* key : {"OpenFolder", "SaveTextFolder", "SaveHtmlFolder"})
        WriteStringKey(Settings.IniPath, QStringLiteral("General"), QString::fromLatin1(key), stored);
    delete FWindow;
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    QStringList starts;
    SetFileDialogRunner([&starts](QFileDialog& dialog) {
        starts << dialog.directory().absolutePath();
        if (dialog.acceptMode() == QFileDialog::AcceptSave) {
            emit dialog.filterSelected(QStringLiteral("HTML Files(*.html *.htm)"));
            starts << dialog.directory().absolutePath();
        }
        return QString();
    });
    FWindow->Controls().btnOpen->click();
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("source"));
    FWindow->Controls().btnSave->click();
    const QString home = QDir::home().absolutePath();
    QCOMPARE(starts, (QStringList{home, home, home}));
}

void TestFileCommands::saveEmptyPaneShowsNoDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    for (const char* button : {"btnSave", "btnSave2"}) {
        QTest::addRow("%s, empty", button) << QString::fromLatin1(button) << QString();
        QTest::addRow("%s, blanks and empty lines", button)
            << QString::fromLatin1(button) << QStringLiteral("  \r\n\r\n \t\r\n");
    }
}

void TestFileCommands::saveEmptyPaneShowsNoDialog()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    // The other pane holds text: only the button's own pane counts.
    const bool source = button == u"btnSave";
    ShowTextInPane(*FWindow->Pane(source ? SourcePane : ResultPane), text);
    ShowTextInPane(*FWindow->Pane(source ? ResultPane : SourcePane), QStringLiteral("other"));
    AnswerDialogs(FDir.filePath(QStringLiteral("never.txt")));
    QTest::mouseClick(FWindow->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(FDialogs, 0);
    QVERIFY(!QFile::exists(FDir.filePath(QStringLiteral("never.txt"))));
}

void TestFileCommands::saveWritesPaneOfButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray hallo("\xFF\xFEH\0a\0l\0l\0o\0\r\0\n\0W\0e\0l\0t\0", 24);
    QTest::newRow("source, .txt") << "btnSave"
                                  << "s.txt" << hallo;
    QTest::newRow("result, .TXT") << "btnSave2"
                                  << "r.TXT" << hallo;
    QTest::newRow("result, .html") << "btnSave2"
                                   << "Seite.html" << QByteArray("<title>Seite</title>");
    QTest::newRow("source, no extension") << "btnSave"
                                          << "Notiz" << QByteArray("<p>Hallo</p>\r\n<p>Welt</p>");
}

void TestFileCommands::saveWritesPaneOfButton()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const bool source = button == u"btnSave";
    ShowTextInPane(*FWindow->Pane(source ? SourcePane : ResultPane), QStringLiteral("Hallo\r\nWelt"));
    ShowTextInPane(*FWindow->Pane(source ? ResultPane : SourcePane), QStringLiteral("other"));
    const QString path = FDir.filePath(name);
    AnswerDialogs(path);
    QTest::mouseClick(FWindow->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(FDialogs, 1);
    const QByteArray written = ReadFile(path);
    if (bytes.startsWith("\xFF\xFE"))
        QCOMPARE(written, bytes);
    else
        QVERIFY2(written.contains(bytes), written.constData());
    QVERIFY(!written.contains("other"));
}

void TestFileCommands::saveReplacesWithoutQuestion()
{
    const QString path = WriteFile(QStringLiteral("old.txt"), QByteArray(500, 'x'));
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("new"));
    AnswerDialogs(path);
    // A message box here would block the click until the test times out.
    QTest::mouseClick(FWindow->Controls().btnSave2, Qt::LeftButton);
    QCOMPARE(ReadFile(path), QByteArray("\xFF\xFEn\0e\0w\0", 8));
}

void TestFileCommands::saveFailureIsReported()
{
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("text"));
    const QString path = FDir.filePath(QStringLiteral("no folder/out.txt"));
    AnswerDialogs(path);
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(FWindow->Controls().btnSave, Qt::LeftButton);
    QTRY_VERIFY(box.FText.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(path)));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
}

void TestFileCommands::saveOverFifoIsRefused()
{
    const QString fifo = FDir.filePath(QStringLiteral("fifo.txt"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ShowTextInPane(*FWindow->Controls().E2, QStringLiteral("text"));
    AnswerDialogs(fifo);
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(FWindow->Controls().btnSave2, Qt::LeftButton);
    QTRY_COMPARE(box.FText, QStringLiteral("Cannot save \"%1\": not a file.").arg(fifo));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
}

void TestFileCommands::savedTextOpensUnchanged()
{
    const QString text = QStringLiteral("Gr\u00FC\u00DFe \u20AC\r\n\r\n\u4F60\u597D");
    ShowTextInPane(*FWindow->Controls().E2, text);
    const QString path = FDir.filePath(QStringLiteral("round.txt"));
    AnswerDialogs(path);
    FWindow->Controls().btnSave2->click();
    FWindow->Controls().btnOpen->click();
    QCOMPARE(PaneText(*FWindow->Controls().E1), text);
}

void TestFileCommands::paneLines()
{
    // A message's line breaks end lines too; pictures have no text.
    ShowResultMessage(*FWindow->Controls().E2, QStringLiteral("one\r\ntwo"));
    QCOMPARE(PaneLines(*FWindow->Controls().E2), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("a\tb\r\n\r\nc"));
    QTextCursor cursor(FWindow->Controls().E1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertImage(QStringLiteral(":/art/globe.svg"));
    QCOMPARE(PaneLines(*FWindow->Controls().E1),
             (QStringList{QStringLiteral("a\tb"), QString(), QStringLiteral("c")}));
}

void TestFileCommands::realSaveDialogAnsweredFromTimer()
{
    ShowTextInPane(*FWindow->Controls().E1, QStringLiteral("real"));
    const QString path = FDir.filePath(QStringLiteral("typed"));
    QTimer::singleShot(0, this, [&path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(FWindow->Controls().btnSave, Qt::LeftButton);
    // The dialog adds its default suffix to a name typed without one.
    QCOMPARE(ReadFile(path + QStringLiteral(".txt")), QByteArray("\xFF\xFEr\0e\0a\0l\0", 10));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestFileCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filecommands.moc"
