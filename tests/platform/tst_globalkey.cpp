#include "platform/globalkey.h"

#include <QKeySequence>
#include <QTest>

// Which keys may be a shortcut for every program, and how the desktop portal
// is told the key.
class TestGlobalKey : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void triggerText_data();
    void triggerText();
};

void TestGlobalKey::rule_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("oneKey");

    // Keys that type or edit need Ctrl, Alt or Meta; Shift is not enough.
    for (const char* key :
         {"E",      "Shift+E", "1",         "Space",     "Shift+/",      "Esc",  "Return",
          "Enter",  "Tab",     "Shift+Tab", "Backspace", "Del",          "Ins",  "Left",
          "Up",     "Home",    "End",       "PgUp",      "Shift+PgDown", "Menu", "ScrollLock",
          "SysReq", "\xc3\xa9"})
        QTest::newRow(key) << QString::fromUtf8(key) << false << true;
    for (const char* key : {"Ctrl+E", "Alt+Return", "Meta+Esc", "Ctrl+Shift+Backspace", "Alt+Left",
                            "Ctrl+Alt+Del", "Meta+Space", "Alt+1"})
        QTest::newRow(key) << QString::fromLatin1(key) << true << true;
    // Keys of their own, which neither type nor edit, may stand alone.
    for (const char* key :
         {"F1", "F12", "Shift+F5", "F35", "Print", "Shift+Print", "Pause", "Media Play", "Media Next",
          "Volume Up", "Volume Mute", "Launch Mail", "Home Page", "Search", "Calculator", "Launch (0)"})
        QTest::newRow(key) << QString::fromLatin1(key) << true << true;
    // No keysym here: never, whatever is held.
    for (const char* key : {"Ctrl+Alt+", "Hyper+E", "Ctrl+A, Ctrl+B"})
        QTest::newRow(key) << QString::fromLatin1(key) << false << false;
    for (const char* key : {"Ctrl+Power Off", "Alt+Back"})
        QTest::newRow(key) << QString::fromLatin1(key) << false << true;
}

void TestGlobalKey::rule()
{
    QFETCH(QString, setting);
    QFETCH(bool, taken);
    QFETCH(bool, oneKey);
    QCOMPARE(ParseGlobalKey(setting).has_value(), taken);
    // The Options field asks about the key it recorded, and hears why not.
    const QKeySequence sequence = QKeySequence::fromString(setting, QKeySequence::PortableText);
    QCOMPARE(sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown, oneKey);
    if (oneKey) {
        QCOMPARE(GlobalKeyOf(sequence[0]).has_value(), taken);
        QCOMPARE(GlobalKeyRefusal(sequence[0]).isEmpty(), taken);
    }
}

void TestGlobalKey::triggerText_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("default") << QStringLiteral("Ctrl+Alt+E") << QStringLiteral("CTRL+ALT+e");
    QTest::newRow("all modifiers") << QStringLiteral("Meta+Ctrl+Alt+Shift+T")
                                   << QStringLiteral("SHIFT+CTRL+ALT+LOGO+t");
    QTest::newRow("function key alone") << QStringLiteral("F12") << QStringLiteral("F12");
    QTest::newRow("named key") << QStringLiteral("Ctrl+PgDown") << QStringLiteral("CTRL+Next");
    QTest::newRow("sign") << QStringLiteral("Ctrl+/") << QStringLiteral("CTRL+slash");
    QTest::newRow("digit") << QStringLiteral("Alt+1") << QStringLiteral("ALT+1");
    QTest::newRow("media key") << QStringLiteral("Media Play") << QStringLiteral("XF86AudioPlay");
    QTest::newRow("launcher key") << QStringLiteral("Shift+Launch Mail") << QStringLiteral("SHIFT+XF86Mail");
}

void TestGlobalKey::triggerText()
{
    QFETCH(QString, setting);
    QFETCH(QString, trigger);
    const std::optional<TGlobalKey> key = ParseGlobalKey(setting);
    QVERIFY(key);
    QCOMPARE(PortalTrigger(*key), trigger);
}

QTEST_GUILESS_MAIN(TestGlobalKey)

#include "tst_globalkey.moc"
