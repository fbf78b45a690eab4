#include "app/shortcutedit.h"
#include "lang/programtexts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The shortcut field inside a dialog with a default button and a field
// after it, as in Options.
class TestShortcutEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysRecordedOrRefused_data();
    void keysRecordedOrRefused();
    void dialogKeysWorkTheDialog_data();
    void dialogKeysWorkTheDialog();
    void backspaceAndDeleteEmptyTheField_data();
    void backspaceAndDeleteEmptyTheField();
    void refusalInTheInterfaceLanguage_data();
    void refusalInTheInterfaceLanguage();

private:
    QDialog* FDialog = nullptr;
    TShortcutEdit* FEdit = nullptr;
    QLineEdit* FNext = nullptr;
};

void TestShortcutEdit::init()
{
    FDialog = new QDialog;
    FEdit = new TShortcutEdit(FDialog);
    FNext = new QLineEdit(FDialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), FDialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, FDialog, &QDialog::accept);
    FEdit->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    FDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(FDialog));
    FEdit->setFocus();
}

void TestShortcutEdit::cleanup()
{
    delete FDialog;
    FDialog = nullptr;
}

void TestShortcutEdit::keysRecordedOrRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Empty: refused, and the field keeps what it had.
    QTest::addColumn<QString>("recorded");

    QTest::newRow("Ctrl+Alt+T") << int(Qt::Key_T) << int(Qt::ControlModifier | Qt::AltModifier)
                                << QStringLiteral("Ctrl+Alt+T");
    QTest::newRow("Meta+Shift+K") << int(Qt::Key_K) << int(Qt::MetaModifier | Qt::ShiftModifier)
                                  << QStringLiteral("Meta+Shift+K");
    QTest::newRow("F9 alone") << int(Qt::Key_F9) << 0 << QStringLiteral("F9");
    QTest::newRow("a letter alone") << int(Qt::Key_A) << 0 << QString();
    QTest::newRow("Shift and a letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QString();
    QTest::newRow("space alone") << int(Qt::Key_Space) << 0 << QString();
    QTest::newRow("a digit alone") << int(Qt::Key_5) << 0 << QString();
    QTest::newRow("an arrow alone") << int(Qt::Key_Up) << 0 << QString();
    QTest::newRow("Home alone") << int(Qt::Key_Home) << 0 << QString();
    QTest::newRow("Print alone") << int(Qt::Key_Print) << 0 << QStringLiteral("Print");
    QTest::newRow("Ctrl+Alt+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier | Qt::AltModifier)
                                 << QStringLiteral("Ctrl+Alt+Up");
}

void TestShortcutEdit::keysRecordedOrRefused()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, recorded);

    QSignalSpy refused(FEdit, &TShortcutEdit::Refused);
    QTest::keyClick(FEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(refused.size(), 1);
    const QString why = refused.at(0).at(0).toString();
    if (recorded.isEmpty()) {
        QVERIFY(!why.isEmpty());
        QCOMPARE(FEdit->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    } else {
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(FEdit->keySequence().toString(QKeySequence::PortableText), recorded);
    }
    QVERIFY(FDialog->isVisible());
}

void TestShortcutEdit::dialogKeysWorkTheDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("focusMoved");

    QTest::newRow("Escape closes") << int(Qt::Key_Escape) << 0 << int(QDialog::Rejected) << false;
    QTest::newRow("Return is OK") << int(Qt::Key_Return) << 0 << int(QDialog::Accepted) << false;
    QTest::newRow("Enter is OK") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(QDialog::Accepted)
                                 << false;
    QTest::newRow("Tab moves on") << int(Qt::Key_Tab) << 0 << -1 << true;
}

void TestShortcutEdit::dialogKeysWorkTheDialog()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, result);
    QFETCH(bool, focusMoved);

    FDialog->setResult(-1);
    QTest::keyClick(FEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FEdit->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    QCOMPARE(FDialog->result(), result);
    QCOMPARE(FDialog->isVisible(), result == -1);
    if (focusMoved)
        QTRY_VERIFY(FNext->hasFocus());
}

void TestShortcutEdit::backspaceAndDeleteEmptyTheField_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
}

void TestShortcutEdit::backspaceAndDeleteEmptyTheField()
{
    QFETCH(int, key);
    QTest::keyClick(FEdit, Qt::Key(key));
    QVERIFY(FEdit->keySequence().isEmpty());
    QVERIFY(FDialog->isVisible());
}

void TestShortcutEdit::refusalInTheInterfaceLanguage_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::newRow("a letter alone") << QKeyCombination(Qt::Key_A);
    QTest::newRow("a key no keyboard map names") << QKeyCombination(Qt::ControlModifier, Qt::Key_Dead_Hook);
}

void TestShortcutEdit::refusalInTheInterfaceLanguage()
{
    // The reason comes from the keyboard layer in English; the program's
    // list has the same words, so the whole message follows the language.
    QFETCH(QKeyCombination, keys);
    const QString english = TShortcutEdit::Refusal(keys);
    QVERIFY(!english.isEmpty());
    const QString reason = english.section(QStringLiteral(": "), 1).chopped(1);
    SetProgramTextLanguage("de");
    const QString german = TShortcutEdit::Refusal(keys);
    const QString germanReason = ProgramTextForEnglish(reason);
    SetProgramTextLanguage("en");
    QVERIFY2(germanReason != reason, qPrintable(reason));
    QVERIFY2(german.contains(QStringLiteral("kann nicht das Tastenkürzel sein")), qPrintable(german));
    QVERIFY2(!german.contains(reason), qPrintable(german));
}

QTEST_MAIN(TestShortcutEdit)
#include "tst_shortcutedit.moc"
