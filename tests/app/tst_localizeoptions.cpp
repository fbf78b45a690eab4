#include "app/frm_Options.h"
#include "interfacetexts.h"
#include "lang/localizeoptions.h"
#include "lang/uistrings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

QString Caption(const QWidget& dialog, const char* name)
{
    QWidget* w = dialog.findChild<QWidget*>(QLatin1String(name));
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    const auto* tabs = dialog.findChild<QTabWidget*>();
    return tabs->tabText(tabs->indexOf(w));
}

} // namespace

class TestLocalizeOptions : public QObject
{
    Q_OBJECT

private slots:
    void fillsLanguagesAndCaptions_data();
    void fillsLanguagesAndCaptions();
    void reportsMissingControls();
};

void TestLocalizeOptions::fillsLanguagesAndCaptions_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("password");

    QTest::newRow("en") << QByteArray("en") << QStringLiteral("Options") << QStringLiteral("Password:");
    QTest::newRow("de") << QByteArray("de") << QStringLiteral("Optionen") << QStringLiteral("Passwort:");
}

void TestLocalizeOptions::fillsLanguagesAndCaptions()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, title);
    QFETCH(QString, password);

    ApplyInterfaceTexts(code);
    TfrmOptions dialog;
    dialog.cmbLang->addItem(QStringLiteral("stale"));
    QCOMPARE(LocalizeOptionsDialog(&dialog), QStringList());

    QCOMPARE(dialog.windowTitle(), title);
    const InterfaceLanguageList languages = ReadInterfaceLanguageList();
    QCOMPARE(dialog.cmbLang->count(), languages.size());
    for (int i = 0; i < dialog.cmbLang->count(); ++i) {
        QCOMPARE(dialog.cmbLang->itemText(i), languages[i].text);
        QCOMPARE(dialog.cmbLang->itemData(i).toString(), QString::fromLatin1(languages[i].code));
    }
    QCOMPARE(dialog.cmbLang->itemText(0), QStringLiteral("English : English"));
    QCOMPARE(dialog.cmbLang->itemText(1), QStringLiteral("Afrikaans : Afrikaans"));
    // Every caption is the block's text, none left empty or as before.
    for (const TOptionsCaption& caption : OptionsDialogCaptions()) {
        QVERIFY2(!Caption(dialog, caption.Control).isEmpty(), caption.Control);
        QCOMPARE(Caption(dialog, caption.Control), UiStrings[caption.Text]);
    }
    QCOMPARE(Caption(dialog, "labPassword"), password);
}

void TestLocalizeOptions::reportsMissingControls()
{
    ApplyInterfaceTexts("en");
    TfrmOptions dialog;
    delete dialog.chkAutoCopy;
    delete dialog.labPort;
#ifndef NDEBUG
    QTest::ignoreMessage(QtWarningMsg, "Options dialog controls not localized: chkAutoCopy, labPort");
#endif
    QCOMPARE(LocalizeOptionsDialog(&dialog),
             (QStringList{QStringLiteral("chkAutoCopy"), QStringLiteral("labPort")}));
    QCOMPARE(Caption(dialog, "chkAutoRun"), UiStrings[InterfaceTextId::AutoRun]);
}

QTEST_MAIN(TestLocalizeOptions)
#include "tst_localizeoptions.moc"
