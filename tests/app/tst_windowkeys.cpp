#include "app/clicklabel.h"
#include "app/frm_Main.h"
#include "app/frm_Options.h"
#include "app/windowkeys.h"
#include "fakehttpclient.h"
#include "panes/filecommands.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Every command of the main window from the keyboard.
class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortcutsPressTheirButtons_data();
    void shortcutsPressTheirButtons();
    void optionsFromTheKeyboard();
    void quitFromTheKeyboard();
    void helpMenuFromTheKeyboard_data();
    void helpMenuFromTheKeyboard();
    void paneMenuFromTheKeyboard();
    void hintsNameTheKeys();
    void mnemonics_data();
    void mnemonics();
    void menusFollowTheLanguage();

private:
    QTemporaryDir FDir;
    TfrmMain* FWindow = nullptr;
};

void TestWindowKeys::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    FWindow->show();
    QApplication::setActiveWindow(FWindow);
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    // No dialog of the file commands may stay open.
    SetFileDialogRunner([](QFileDialog&) { return QString(); });
}

void TestWindowKeys::cleanup()
{
    SetFileDialogRunner({});
    delete FWindow;
    FWindow = nullptr;
}

void TestWindowKeys::shortcutsPressTheirButtons_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("open into the source pane") << "Ctrl+O"
                                               << "btnOpen";
    QTest::newRow("save the result pane") << "Ctrl+S"
                                          << "btnSave2";
    QTest::newRow("print the result pane") << "Ctrl+P"
                                           << "btnPrint";
    QTest::newRow("swap") << "Ctrl+Shift+S"
                          << "btnSwap";
}

void TestWindowKeys::shortcutsPressTheirButtons()
{
    QFETCH(QString, key);
    QFETCH(QString, button);
    auto* target = FWindow->findChild<QToolButton*>(button);
    QSignalSpy clicked(target, &QToolButton::clicked);
    // From either pane: the keys belong to the window.
    for (TPaneEdit* pane : {FWindow->Controls().E1, FWindow->Controls().E2}) {
        pane->setFocus();
        QTest::keySequence(FWindow, QKeySequence(key));
    }
    QCOMPARE(clicked.size(), 2);
}

void TestWindowKeys::optionsFromTheKeyboard()
{
    bool opened = false;
    QTimer::singleShot(0, this, [&opened] {
        auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
        opened = dialog;
        if (dialog)
            dialog->reject();
    });
    QTest::keySequence(FWindow, QKeySequence(QStringLiteral("Ctrl+,")));
    QTRY_VERIFY(opened);
    QCOMPARE(FWindow->Controls().miOptions->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
}

void TestWindowKeys::quitFromTheKeyboard()
{
    // Not to the tray: the program ends, as the tray menu's Close does.
    QSignalSpy closed(FWindow, &TfrmMain::Closed);
    FWindow->Controls().E1->setFocus();
    QTest::keySequence(FWindow, QKeySequence(QStringLiteral("Ctrl+Q")));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!FWindow->isVisible());
    QCOMPARE(FWindow->Controls().miClose->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

void TestWindowKeys::helpMenuFromTheKeyboard_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("F1") << "F1";
    QTest::newRow("Alt and the Help link's letter") << "Alt+H";
}

void TestWindowKeys::helpMenuFromTheKeyboard()
{
    QFETCH(QString, key);
    bool shown = false;
    QTimer::singleShot(0, this, [this, &shown] {
        shown = FWindow->Controls().pmHelp->isVisible() && !FWindow->Controls().miClose->isVisible();
        FWindow->Controls().pmHelp->close();
    });
    QTest::keySequence(FWindow, QKeySequence(key));
    QTRY_VERIFY(shown);
}

void TestWindowKeys::paneMenuFromTheKeyboard()
{
    for (TPaneEdit* pane : {FWindow->Controls().E1, FWindow->Controls().E2}) {
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(FWindow->Controls().pmTrans->isVisible());
        QCOMPARE(FWindow->Controls().pmTrans->property("Tag").toInt(), pane->PaneNumber());
        FWindow->Controls().pmTrans->close();
    }
}

void TestWindowKeys::hintsNameTheKeys()
{
    QCOMPARE(FWindow->Controls().btnOpen->toolTip(),
             TWindowKeys::HintWithKey(QStringLiteral("Open"), QStringLiteral("Ctrl+O")));
    QCOMPARE(FWindow->Controls().btnOpen->toolTip(), QStringLiteral("Open (Ctrl+O)"));
    QCOMPARE(FWindow->Controls().btnSave2->toolTip(), QStringLiteral("Save (Ctrl+S)"));
    QCOMPARE(FWindow->Controls().btnPrint->toolTip(), QStringLiteral("Print (Ctrl+P)"));
    QCOMPARE(FWindow->Controls().btnSwap->toolTip(), QStringLiteral("Swap (Ctrl+Shift+S)"));
    // The source pane's Save keeps its designed hint: Ctrl+S is the result's.
    QCOMPARE(FWindow->Controls().btnSave->toolTip(), QStringLiteral("Save"));
}

void TestWindowKeys::mnemonics_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("marked");

    const QStringList help = Names({"Open", "Options", "Visit Home", "Contact Us", "About", "Close"});
    QTest::newRow("English") << help << help << "en"
                             << Names(
                                    {"&Open", "O&ptions", "&Visit Home", "&Contact Us", "&About", "C&lose"});
    QTest::newRow("German, letters case-blind")
        << Names({"Öffnen", "Optionen", "Homepage", "Kontakt", "Über", "Schließen"}) << help << "de"
        << Names({"&Öffnen", "&Optionen", "&Homepage", "&Kontakt", "&Über", "&Schließen"});
    QTest::newRow("Russian") << Names({"Открыть", "Опции"}) << help << "ru" << Names({"&Открыть", "О&пции"});
    QTest::newRow("Japanese takes the English letter")
        << Names({"開く", "オプション"}) << help << "ja" << Names({"開く(&O)", "オプション(&P)"});
    QTest::newRow("an ampersand stays text") << Names({"Q&A"}) << Names({"Q&A"}) << "en" << Names({"&Q&&A"});
    QTest::newRow("no letter left") << Names({"ab", "ba", "a"}) << Names({}) << "en"
                                    << Names({"&ab", "&ba", "a"});
}

void TestWindowKeys::mnemonics()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, english);
    QFETCH(QString, language);
    QFETCH(QStringList, marked);
    QCOMPARE(WithMnemonics(texts, english, language), marked);
}

void TestWindowKeys::menusFollowTheLanguage()
{
    QCOMPARE(FWindow->Controls().miOptions->text(), QStringLiteral("O&ptions"));
    QCOMPARE(FWindow->Controls().Cut1->text(), QStringLiteral("Cu&t"));
    Settings.DisplayLanguageCode = QStringLiteral("de");
    FWindow->ApplyInterfaceLanguage();
    QCOMPARE(FWindow->Controls().miOptions->text(), QStringLiteral("&Optionen"));
    // The program's own texts follow too: the panes' menu with its own
    // letters, the hints with the key as German keyboards name it.
    QCOMPARE(FWindow->Controls().Cut1->text(), QStringLiteral("&Ausschneiden"));
    QCOMPARE(FWindow->Controls().Clear1->text(), QStringLiteral("&Leeren"));
    QCOMPARE(FWindow->Controls().btnOpen->toolTip(),
             TWindowKeys::HintWithKey(QStringLiteral("Öffnen"), QStringLiteral("Ctrl+O")));
    QCOMPARE(FWindow->Controls().btnSave->toolTip(), QStringLiteral("Speichern"));
    // Qt's own buttons, where its German catalogue is installed.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm"))) {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Abbrechen"));
    }
    bool shown = false;
    QTimer::singleShot(0, this, [this, &shown] {
        shown = FWindow->Controls().pmHelp->isVisible();
        FWindow->Controls().pmHelp->close();
    });
    // "Hilfe"
    QTest::keySequence(FWindow, QKeySequence(QStringLiteral("Alt+H")));
    QTRY_VERIFY(shown);

    Settings.DisplayLanguageCode = QStringLiteral("en");
    FWindow->ApplyInterfaceLanguage();
    QCOMPARE(FWindow->Controls().Cut1->text(), QStringLiteral("Cu&t"));
    QCOMPARE(FWindow->Controls().btnOpen->toolTip(), QStringLiteral("Open (Ctrl+O)"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
