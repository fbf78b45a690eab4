#include "lang/langresource.h"
#include "testfiles.h"
#include "translate/apertiumpairs.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using TPairList = QList<TOfflinePair>;

TOfflinePair Pair(const char* from, const char* to, const char* mode)
{
    return {QString::fromLatin1(from), QString::fromLatin1(to), QString::fromLatin1(mode)};
}

} // namespace

class TestOfflinePairs : public QObject
{
    Q_OBJECT

private slots:
    void readsModeNames_data();
    void readsModeNames();
    void picksTheMode_data();
    void picksTheMode();
    void everyCatalogueLanguageIsMapped();
    void listsPairsInParlinoCodes();
};

void TestOfflinePairs::readsModeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("read");

    QTest::newRow("three letters") << "eng-spa" << Names({"eng", "", "spa", ""});
    QTest::newRow("target variant") << "spa-eng_US" << Names({"spa", "", "eng", "US"});
    QTest::newRow("source variant") << "hbs_HR-eng" << Names({"hbs", "HR", "eng", ""});
    QTest::newRow("named variant") << "spa-cat_valencia" << Names({"spa", "", "cat", "valencia"});
    QTest::newRow("two letters") << "en-gl" << Names({"eng", "", "glg", ""});
    QTest::newRow("two letters outside the catalogue") << "oc-ca" << Names({"oci", "", "cat", ""});
    QTest::newRow("ISO 639-1 Norwegian") << "nn-nb" << Names({"nno", "", "nob", ""});
    QTest::newRow("debug stage") << "eng-spa-tagger" << QStringList();
    QTest::newRow("one language") << "eng" << QStringList();
    QTest::newRow("capitals") << "ENG-SPA" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestOfflinePairs::readsModeNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, read);

    const std::optional<TApertiumMode> mode = ParseModeName(name);
    QCOMPARE(mode.has_value(), !read.isEmpty());
    if (mode) {
        QCOMPARE(mode->Name, name);
        QCOMPARE((QStringList{mode->Source, mode->SourceVariant, mode->Target, mode->TargetVariant}), read);
    }
}

void TestOfflinePairs::picksTheMode_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("mode");

    const QStringList engSpa = Names({"eng-spa", "spa-eng", "spa-eng_US"});
    QTest::newRow("en to es") << engSpa << "en"
                              << "es"
                              << "eng-spa";
    // The service writes American English.
    QTest::newRow("es to en: US variant") << engSpa << "es"
                                          << "en"
                                          << "spa-eng_US";
    QTest::newRow("es to en: only the default") << Names({"spa-eng"}) << "es"
                                                << "en"
                                                << "spa-eng";
    QTest::newRow("plain before another variant") << Names({"spa-cat_valencia", "spa-cat"}) << "es"
                                                  << "ca"
                                                  << "spa-cat";
    QTest::newRow("only another variant") << Names({"spa-cat_valencia"}) << "es"
                                          << "ca"
                                          << "spa-cat_valencia";
    QTest::newRow("no pair for the direction") << engSpa << "en"
                                               << "de"
                                               << "";
    QTest::newRow("detect language") << engSpa << "auto"
                                     << "es"
                                     << "";
    QTest::newRow("same language") << engSpa << "en"
                                   << "en"
                                   << "";
    QTest::newRow("two-letter mode") << Names({"en-gl"}) << "en"
                                     << "gl"
                                     << "en-gl";
    QTest::newRow("service's Hebrew code") << Names({"heb-eng"}) << "iw"
                                           << "en"
                                           << "heb-eng";
    QTest::newRow("service's Javanese code") << Names({"jav-ind"}) << "jw"
                                             << "id"
                                             << "jav-ind";
    QTest::newRow("Norwegian is Bokmål") << Names({"swe-nno", "swe-nob"}) << "sv"
                                         << "no"
                                         << "swe-nob";
    QTest::newRow("Norwegian, generic pair") << Names({"dan-nor"}) << "da"
                                             << "no"
                                             << "dan-nor";
    QTest::newRow("Nynorsk is not Norwegian") << Names({"swe-nno"}) << "sv"
                                              << "no"
                                              << "";
    QTest::newRow("Malay") << Names({"ind-zlm"}) << "id"
                           << "ms"
                           << "ind-zlm";
    QTest::newRow("own language before macrolanguage") << Names({"eng-hbs", "eng-srp"}) << "en"
                                                       << "sr"
                                                       << "eng-srp";
    QTest::newRow("Serbian variant of Serbo-Croatian")
        << Names({"eng-hbs", "eng-hbs_HR", "eng-hbs_SR"}) << "en"
        << "sr"
        << "eng-hbs_SR";
    QTest::newRow("Croatian variant of Serbo-Croatian")
        << Names({"eng-hbs", "eng-hbs_HR", "eng-hbs_SR"}) << "en"
        << "hr"
        << "eng-hbs_HR";
    QTest::newRow("Bosnian takes the default") << Names({"eng-hbs_HR", "eng-hbs", "eng-hbs_SR"}) << "en"
                                               << "bs"
                                               << "eng-hbs";
    QTest::newRow("Simplified Chinese") << Names({"zho-eng"}) << "zh-CN"
                                        << "en"
                                        << "zho-eng";
    QTest::newRow("never for Traditional Chinese") << Names({"zho-eng"}) << "zh-TW"
                                                   << "en"
                                                   << "";
    QTest::newRow("debug modes ignored") << Names({"eng-spa-tagger"}) << "en"
                                         << "es"
                                         << "";
    QTest::newRow("codes are exact") << engSpa << "EN"
                                     << "es"
                                     << "";
}

void TestOfflinePairs::picksTheMode()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, mode);

    QCOMPARE(TApertiumPairs(installed).ModeFor(from, to), mode);
}

void TestOfflinePairs::everyCatalogueLanguageIsMapped()
{
    // The table of codes must follow the language document: a language added
    // there and missing here would never be offered offline.
    QStringList catalogue;
    for (const LanguageItem& item : ReadLanguageBlock("en")) {
        if (!InterfaceTextIdFromName(item.id) && item.id != "auto")
            catalogue.append(QString::fromLatin1(item.id));
    }
    QCOMPARE(ParlinoLanguageCodes(), catalogue);
}

void TestOfflinePairs::listsPairsInParlinoCodes()
{
    const TApertiumPairs pairs(
        Names({"spa-eng_US", "eng-spa", "spa-eng", "eng-spa-tagger", "oci-fra", "eng-hbs"}));
    QCOMPARE(pairs.Pairs(),
             (TPairList{Pair("en", "bs", "eng-hbs"), Pair("en", "es", "eng-spa"), Pair("en", "hr", "eng-hbs"),
                        Pair("en", "sr", "eng-hbs"), Pair("es", "en", "spa-eng_US")}));
    QVERIFY(TApertiumPairs().Pairs().isEmpty());
}

QTEST_GUILESS_MAIN(TestOfflinePairs)
#include "tst_offlinepairs.moc"
