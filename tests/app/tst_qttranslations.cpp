#include "lang/qttranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// Qt's own texts in the interface language.
class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void catalogueNames_data();
    void catalogueNames();
    void buttonsFollowTheLanguage();
    void layoutStaysLeftToRight();
};

namespace {

QString CancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text().remove(u'&');
}

} // namespace

void TestQtTranslations::cleanup()
{
    ApplyQtTranslations("en");
}

void TestQtTranslations::catalogueNames_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QStringList>("locales");
    QTest::newRow("English needs none") << "en"_ba << QStringList{};
    QTest::newRow("German") << "de"_ba << QStringList{u"de"_s};
    QTest::newRow("Hebrew's older code") << "iw"_ba << QStringList{u"he"_s};
    QTest::newRow("Simplified Chinese") << "zh-CN"_ba << QStringList{u"zh_CN"_s};
    QTest::newRow("Traditional Chinese") << "zh-TW"_ba << QStringList{u"zh_TW"_s};
    QTest::newRow("Norwegian is Bokmål") << "no"_ba << QStringList{u"nb"_s, u"no"_s};
    QTest::newRow("Portuguese, then Brazil's") << "pt"_ba << QStringList{u"pt"_s, u"pt_PT"_s, u"pt_BR"_s};
    QTest::newRow("Javanese's older code") << "jw"_ba << QStringList{u"jv"_s};
}

void TestQtTranslations::catalogueNames()
{
    QFETCH(QByteArray, code);
    QFETCH(QStringList, locales);
    QCOMPARE(QtCatalogueLocales(code), locales);
}

void TestQtTranslations::buttonsFollowTheLanguage()
{
    QCOMPARE(CancelText(), u"Cancel"_s);
    if (ApplyQtTranslations("de").isEmpty())
        QSKIP("Qt's German catalogue is not installed (qt6-translations-l10n)");
    QCOMPARE(CancelText(), u"Abbrechen"_s);
    // The catalogue is swapped, not stacked: Japanese replaces German.
    if (!ApplyQtTranslations("ja").isEmpty())
        QCOMPARE(CancelText(), u"キャンセル"_s);
    // Back to English, and a language Qt has no catalogue for stays English.
    QVERIFY(ApplyQtTranslations("en").isEmpty());
    QCOMPARE(CancelText(), u"Cancel"_s);
    QVERIFY(ApplyQtTranslations("ka").isEmpty() || CancelText() != u"Cancel"_s);
}

void TestQtTranslations::layoutStaysLeftToRight()
{
    if (ApplyQtTranslations("ar").isEmpty())
        QSKIP("Qt's Arabic catalogue is not installed (qt6-translations-l10n)");
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QWidget widget;
    QCOMPARE(widget.layoutDirection(), Qt::LeftToRight);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
