#include "fakeapertium.h"
#include "testserver.h"
#include "translate/outcome.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace FakeApertium;

class TestOfflineCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void engines_data();
    void engines();
    void unknownEngineIsAUsageError();
    void listsOfflinePairs_data();
    void listsOfflinePairs();
    void noPairToListFails();
    void signalEndsApertiumWithTheTool_data();
    void signalEndsApertiumWithTheTool();
    void realPairEndToEnd_data();
    void realPairEndToEnd();

private:
    TRun Run(const QString& serviceUrl, const QStringList& args, const QByteArray& input = QByteArray());

    QTemporaryDir FDir;
    QString FIni;
};

void TestOfflineCli::init()
{
    FIni = FDir.filePath(u"Parlino.ini"_s);
    QFile::remove(FIni);
}

TRun TestOfflineCli::Run(const QString& serviceUrl, const QStringList& args, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PARLINO_SERVICE_URL"_s, serviceUrl);
    env.insert(u"PARLINO_CA_FILE"_s, TTestHttpsServer::CaFile());
    process.setProcessEnvironment(env);
    return RunProgram(process, QStringLiteral(PARLINO_TRANSLATE_EXE),
                      QStringList{u"--settings"_s, FIni} + args, input);
}

void TestOfflineCli::engines_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("engine");
    // Empty: nothing listens; otherwise the status line the server answers.
    QTest::addColumn<QByteArray>("refusal");
    // What the fake Apertium does.
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    // The beginning of standard error.
    QTest::addColumn<QString>("err");
    // Whether Apertium was asked.
    QTest::addColumn<bool>("offline");

    const QByteArray none;
    const QByteArray translated = "ES:Hello\nworld\n";
    QTest::newRow("offline") << none << "offline" << none << Translates << 0 << translated << "" << true;
    QTest::newRow("offline needs no service") << none << "offline" << QByteArray("HTTP/1.1 403 Forbidden")
                                              << Translates << 0 << translated << "" << true;
    QTest::newRow("auto, unreachable")
        << none << "auto" << none << Translates << 0 << translated
        << "Offline translation (Apertium): Could not reach 127.0.0.1: connection refused" << true;
    QTest::newRow("auto, 429")
        << none << "auto" << QByteArray("HTTP/1.1 429 Too Many Requests") << Translates << 0 << translated
        << "Offline translation (Apertium): The service answered HTTP 429 Too Many Requests" << true;
    QTest::newRow("auto, 403") << none << "auto" << QByteArray("HTTP/1.1 403 Forbidden") << Translates << 1
                               << none
                               << ResultErrors::EngineDisabled +
                                      u"\nThe service answered HTTP 403 Forbidden\n"_s
                               << false;
    const QString refused =
        ResultErrors::ParseFailed + u"\nCould not reach 127.0.0.1: connection refused\n"_s;
    QTest::newRow("auto, setting off") << QByteArray("[General]\nOfflineFallback=0\n") << "auto" << none
                                       << Translates << 1 << none << refused << false;
    QTest::newRow("online, unreachable")
        << none << "online" << none << Translates << 1 << none << refused << false;
    // The cause says what Apertium made of it, as the status bar does.
    QTest::newRow("auto, 503, Apertium fails")
        << none << "auto" << QByteArray("HTTP/1.1 503 Service Unavailable") << Fails << 1 << none
        << ResultErrors::EngineDisabled + u"\nThe service answered HTTP 503 Service Unavailable. Offline: "
                                          u"Apertium failed: Error: the pair "
                                          u"is broken\n"_s
        << true;
}

void TestOfflineCli::engines()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, engine);
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, behaviour);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(bool, offline);

    QFile ini(FIni);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(settings);
    ini.close();
    TFakeApertium apertium(behaviour);
    TTestHttpsServer server;
    server.AnswerAlways(TReply::Status(refusal));
    const TRun run = Run(refusal.isEmpty() ? Unreachable : server.BaseUrl(),
                         {u"--engine"_s, engine, u"--from"_s, u"en"_s, u"--to"_s, u"es"_s}, "Hello\nworld\n");
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(run.Out, out);
    QVERIFY2(err.isEmpty() ? run.Err.isEmpty() : QString::fromUtf8(run.Err).startsWith(err),
             run.Err.constData());
    QCOMPARE(apertium.Translated(), offline);
    if (offline) {
        QCOMPARE(apertium.Args(), QByteArray("-u\neng-spa\n"));
        // The window's line ends, as for the service.
        QCOMPARE(apertium.Input(), QByteArray("Hello\r\nworld"));
    }
}

void TestOfflineCli::unknownEngineIsAUsageError()
{
    const TRun run = Run(Unreachable, {u"--engine"_s, u"apertium"_s, u"--to"_s, u"es"_s, u"Hello"_s});
    QCOMPARE(run.ExitCode, 2);
    QVERIFY(run.Out.isEmpty());
    QVERIFY(run.Err.contains("'apertium' is not an engine; use online, offline or auto"));
}

void TestOfflineCli::listsOfflinePairs_data()
{
    QTest::addColumn<QByteArray>("pairs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("pairs") << QByteArray("  eng-spa\n  spa-eng\n  spa-eng_US\n  oci-fra\n") << 0
                           << QByteArray("en\tes\teng-spa\nes\ten\tspa-eng_US\n") << QByteArray();
    // As without Apertium: nothing can be translated offline.
    QTest::newRow("none for Parlino's languages")
        << QByteArray("  oci-fra\n") << 1 << QByteArray()
        << QByteArray("parlino-translate: no Apertium language pair for Parlino's languages is installed "
                      "(Debian packages apertium-*).\n");
}

void TestOfflineCli::listsOfflinePairs()
{
    QFETCH(QByteArray, pairs);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    TFakeApertium apertium(Translates, pairs);
    const TRun run = Run(Unreachable, {u"--list-offline"_s});
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(run.Out, out);
    QCOMPARE(run.Err, err);
}

void TestOfflineCli::noPairToListFails()
{
    // A PATH without Apertium, still with the shell the tool does not need.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(FDir.path()));
    const TRun run = Run(Unreachable, {u"--list-offline"_s});
    qputenv("PATH", path);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err,
             QByteArray("parlino-translate: Apertium is not installed (Debian package apertium).\n"));
}

void TestOfflineCli::signalEndsApertiumWithTheTool_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
}

// Apertium runs in a process group of its own, which the terminal's Ctrl+C
// does not reach; the tool must take it along.
void TestOfflineCli::signalEndsApertiumWithTheTool()
{
    QFETCH(int, signal);

    TFakeApertium apertium(Hangs);
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PARLINO_SERVICE_URL"_s, Unreachable);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(PARLINO_TRANSLATE_EXE), {u"--settings"_s, FIni, u"--engine"_s, u"offline"_s,
                                                       u"--from"_s, u"en"_s, u"--to"_s, u"es"_s, u"Hello"_s});
    QVERIFY(tool.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(apertium.Child() > 0, 30'000);
    const qint64 child = apertium.Child();
    QVERIFY(Running(child));

    QCOMPARE(::kill(static_cast<pid_t>(tool.processId()), signal), 0);
    QVERIFY(tool.waitForFinished(30'000));
    // Ended by the signal itself, as a shell expects.
    QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
    QCOMPARE(tool.exitCode(), signal);
    // The promise: no child outlives the tool by more than a second.
    QTRY_VERIFY_WITH_TIMEOUT(!Running(child), 1'000);
}

void TestOfflineCli::realPairEndToEnd_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("err");

    QTest::newRow("offline") << "offline"
                             << "";
    QTest::newRow("auto, unreachable") << "auto"
                                       << "Offline translation (Apertium): ";
}

void TestOfflineCli::realPairEndToEnd()
{
    QFETCH(QString, engine);
    QFETCH(QString, err);

    if (!RealPairInstalled())
        QSKIP("Apertium with its English-Spanish pair is not installed (apertium, apertium-eng-spa)");
    const TRun run = Run(Unreachable, {u"--engine"_s, engine, u"--from"_s, u"en"_s, u"--to"_s, u"es"_s,
                                       u"Where is the station?\nI have a cat."_s});
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(err.isEmpty() ? run.Err.isEmpty() : QString::fromUtf8(run.Err).startsWith(err),
             run.Err.constData());
    const QStringList lines = QString::fromUtf8(run.Out).split(u'\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(u"Dónde"_s), run.Out.constData());
    QVERIFY2(lines[1].contains(u"gato"_s), run.Out.constData());
    QCOMPARE(lines[2], QString());

    const TRun list = Run(Unreachable, {u"--list-offline"_s});
    QCOMPARE(list.ExitCode, 0);
    QVERIFY(list.Out.contains("en\tes\teng-spa\n"));
}

QTEST_GUILESS_MAIN(TestOfflineCli)
#include "tst_offlinecli.moc"
