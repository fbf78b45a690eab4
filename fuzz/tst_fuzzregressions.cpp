#include "entrypoints.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

// Every seed and every input that once made a fuzzer fail goes through the
// same entry point again; a failed check aborts the test.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void replays_data();
    void replays();
};

void TestFuzzRegressions::replays_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");

    const QDir root(QStringLiteral(PARLINO_FUZZ_DIR));
    for (const QString& target :
         {QStringLiteral("answer"), QStringLiteral("dictionary"), QStringLiteral("request"),
          QStringLiteral("settings"), QStringLiteral("langdoc"), QStringLiteral("textfile")}) {
        for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
            const QDir dir(root.filePath(folder + QLatin1Char('/') + target));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                const QString path = dir.filePath(name);
                QTest::addRow("%s", qPrintable(root.relativeFilePath(path))) << target << path;
            }
        }
    }
}

void TestFuzzRegressions::replays()
{
    QFETCH(QString, target);
    QFETCH(QString, file);

    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray data = input.readAll();
    const QHash<QString, std::function<void(QByteArrayView)>> entries = {
        {QStringLiteral("answer"), ParlinoFuzz::AnswerParser},
        {QStringLiteral("dictionary"), ParlinoFuzz::DictionaryCard},
        {QStringLiteral("request"), ParlinoFuzz::RequestEncoder},
        {QStringLiteral("settings"), ParlinoFuzz::SettingsFile},
        {QStringLiteral("langdoc"), ParlinoFuzz::LanguageDocument},
        {QStringLiteral("textfile"), ParlinoFuzz::TextFile},
    };
    entries.value(target)(data);
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
