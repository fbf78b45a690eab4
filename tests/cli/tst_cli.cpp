#include "panes/panefiles.h"
#include "testfiles.h"
#include "testserver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void translates_data();
    void translates();
    void failurePrintsFixedTextAndCause_data();
    void failurePrintsFixedTextAndCause();
    void timeoutSaysNoWinsockWords_data();
    void timeoutSaysNoWinsockWords();
    void usageErrors_data();
    void usageErrors();
    void usesProxyFromSettings();
    void neverWritesSettings();
    void helpExplainsOptions();
    void failedOutputFails_data();
    void failedOutputFails();
    void refusedSettingsFileFails_data();
    void refusedSettingsFileFails();
    void verboseEscapesServerBytes_data();
    void verboseEscapesServerBytes();
    void standardInputIsReadAsOpenReadsFiles_data();
    void standardInputIsReadAsOpenReadsFiles();
    void refusedStandardInputFails_data();
    void refusedStandardInputFails();
    void unreadableCaFileIsRefused_data();
    void unreadableCaFileIsRefused();
    void dictionaryCard_data();
    void dictionaryCard();
    void dictionaryOnlyForWords_data();
    void dictionaryOnlyForWords();

private:
    enum class TOutput
    {
        Captured,
        FullDisk,
        ClosedPipe
    };
    TRun Run(const QStringList& args, const QByteArray& input = QByteArray(),
             TOutput output = TOutput::Captured);
    void WriteSettings(const QByteArray& content);

    std::unique_ptr<TTestHttpsServer> FServer;
    QTemporaryDir FDir;
    QString FIni;
    // Standard input from this file instead of the `input` of Run().
    QString FInputFile;
    QString FCaFile;
    // Set in the tool's environment besides the service and its authority.
    QHash<QString, QString> FEnv;
};

void TestCli::init()
{
    FServer = std::make_unique<TTestHttpsServer>();
    FServer->SetHandler(
        [](const TRecordedRequest&) { return TReply::Json(R"([[["Hallo ","Hello "],["Welt","world"]]])"); });
    FIni = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(FIni);
    FInputFile.clear();
    FCaFile = TTestHttpsServer::CaFile();
    FEnv.clear();
}

TRun TestCli::Run(const QStringList& args, const QByteArray& input, TOutput output)
{
    QProcess process;
    if (output == TOutput::FullDisk)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    int pipeEnds[2] = {-1, -1};
    if (output == TOutput::ClosedPipe) {
        // As a shell pipeline whose reader has gone, with SIGPIPE ignored: a
        // write fails with EPIPE instead of ending the program.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return {};
        ::close(pipeEnds[0]);
        const int writeEnd = pipeEnds[1];
        process.setChildProcessModifier([writeEnd] {
            std::signal(SIGPIPE, SIG_IGN);
            ::dup2(writeEnd, STDOUT_FILENO);
        });
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PARLINO_SERVICE_URL"), FServer->BaseUrl());
    env.insert(QStringLiteral("PARLINO_CA_FILE"), FCaFile);
    for (auto it = FEnv.cbegin(); it != FEnv.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    if (!FInputFile.isEmpty())
        process.setStandardInputFile(FInputFile);
    TRun run = RunProgram(process, QStringLiteral(PARLINO_TRANSLATE_EXE),
                          QStringList{QStringLiteral("--settings"), FIni} + args,
                          FInputFile.isEmpty() ? input : QByteArray());
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    return run;
}

void TestCli::WriteSettings(const QByteArray& content)
{
    QVERIFY(WriteFile(FIni, content));
}

void TestCli::translates_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("requestLine");

    const QByteArray prefix = "GET /translate_a/single?client=gtx&dt=t&q=";
    QTest::newRow("arguments") << QByteArray()
                               << QStringList{QStringLiteral("--from"), QStringLiteral("en"),
                                              QStringLiteral("--to"),   QStringLiteral("de"),
                                              QStringLiteral("Hello"),  QStringLiteral("world")}
                               << QByteArray() << prefix + "Hello+world&sl=en&tl=de HTTP/1.1";
    QTest::newRow("standard input") << QByteArray() << QStringList{QStringLiteral("-t"), QStringLiteral("de")}
                                    << QByteArray("Hello world\n")
                                    << prefix + "Hello+world&sl=auto&tl=de HTTP/1.1";
    QTest::newRow("lines become CR LF")
        << QByteArray() << QStringList{QStringLiteral("-t"), QStringLiteral("de")}
        << QByteArray("  one\ntwo\n\n") << prefix + "one%0D%0Atwo&sl=auto&tl=de HTTP/1.1";
    QTest::newRow("languages from settings")
        << QByteArray("[General]\nFromLang=fr\nToLang=zh-CN\n") << QStringList{} << QByteArray("Salut")
        << prefix + "Salut&sl=fr&tl=zh-CN HTTP/1.1";
    QTest::newRow("options beat settings") << QByteArray("[General]\nFromLang=fr\nToLang=zh-CN\n")
                                           << QStringList{QStringLiteral("--to"), QStringLiteral("ja")}
                                           << QByteArray("Salut") << prefix + "Salut&sl=fr&tl=ja HTTP/1.1";
    QTest::newRow("three-letter code") << QByteArray()
                                       << QStringList{QStringLiteral("--from"), QStringLiteral("haw"),
                                                      QStringLiteral("--to"), QStringLiteral("zh-TW")}
                                       << QByteArray("Aloha") << prefix + "Aloha&sl=haw&tl=zh-TW HTTP/1.1";
    QTest::newRow("long text goes as POST")
        << QByteArray() << QStringList{QStringLiteral("--to"), QStringLiteral("de")} << QByteArray(1960, 'a')
        << QByteArray("POST /translate_a/single HTTP/1.1");
}

void TestCli::translates()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, requestLine);

    if (!settings.isEmpty())
        WriteSettings(settings);
    const TRun run = Run(args, input);
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, QByteArray("Hallo Welt\n"));
    QCOMPARE(FServer->Requests().value(0).RequestLine, requestLine);
}

void TestCli::failurePrintsFixedTextAndCause_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("closed") << TReply::Closed()
                            << QByteArray("Internet Connection Closed.\n"
                                          "The connection was closed before the answer was complete\n");
    QTest::newRow("403") << TReply::Status("HTTP/1.1 403 Forbidden")
                         << QByteArray("Translate Engine disabled, Please try again later.\n"
                                       "The service answered HTTP 403 Forbidden\n");
    QTest::newRow("429") << TReply::Status("HTTP/1.1 429 Too Many Requests")
                         << QByteArray("Translate Engine disabled, Please try again later.\n"
                                       "The service answered HTTP 429 Too Many Requests\n");
    QTest::newRow("500") << TReply::Status("HTTP/1.1 500 Internal Server Error")
                         << QByteArray("ERROR: Failed to parse translation results.\n"
                                       "The service answered HTTP 500 Internal Server Error\n");
    QTest::newRow("not JSON") << TReply::Json("<html>")
                              << QByteArray("ERROR: Failed to parse translation results.\n"
                                            "The answer was not a translation\n");
    // The server's reason phrase reaches the terminal escaped.
    QTest::newRow("reason phrase with an escape sequence")
        << TReply::Status("HTTP/1.1 500 \x1b[2JBoom")
        << QByteArray("ERROR: Failed to parse translation results.\n"
                      "The service answered HTTP 500 \\x1B[2JBoom\n");
}

// As the window shows them: the designed text, then the cause the status bar
// would show.
void TestCli::failurePrintsFixedTextAndCause()
{
    QFETCH(TReply, reply);
    QFETCH(QByteArray, message);
    FServer->AnswerAlways(reply);
    // The service alone: what the offline engine says is another test's.
    const TRun run = Run({QStringLiteral("--engine"), QStringLiteral("online"), QStringLiteral("--to"),
                          QStringLiteral("de"), QStringLiteral("Hi")});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err, message);
}

void TestCli::timeoutSaysNoWinsockWords_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::newRow("default") << false;
    QTest::newRow("--verbose") << true;
}

void TestCli::timeoutSaysNoWinsockWords()
{
    QFETCH(bool, verbose);
    FServer->AnswerAlways(TReply::Silent());
    FEnv.insert(QStringLiteral("PARLINO_TEST_STALL_TIMEOUT_MS"), QStringLiteral("300"));
    QStringList args{QStringLiteral("--engine"), QStringLiteral("online"), QStringLiteral("--to"),
                     QStringLiteral("de"), QStringLiteral("Hi")};
    if (verbose)
        args.prepend(QStringLiteral("--verbose"));
    const TRun run = Run(args);
    QCOMPARE(run.ExitCode, 1);
    const QByteArray expected = "Connection timed out. ( Blocked? )\nNo answer within 1 s\n";
    QVERIFY2(verbose ? run.Err.startsWith(expected + '(') : run.Err == expected, run.Err.constData());
    QVERIFY2(!run.Err.contains("Socket Error") && !run.Err.contains("10060"), run.Err.constData());
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no target")
        << QByteArray() << QStringList{QStringLiteral("Hi")} << 2
        << QByteArray("parlino-translate: no target language; give one with --to, e.g. --to de\n");
    QTest::newRow("code with query characters")
        << QByteArray() << QStringList{QStringLiteral("--to"), QStringLiteral("de&q=x"), QStringLiteral("Hi")}
        << 2 << QByteArray("parlino-translate: 'de&q=x' is not a language code\n");
    for (const char* code :
         {"d", "deut", "zh-", "zh-C", "zh-Hantx", "-CN", "zh-CN-x", "z1", "d\u00e9", "AUTO-"}) {
        QTest::addRow("not a code: %s", code)
            << QByteArray()
            << QStringList{QStringLiteral("--to"), QString::fromUtf8(code), QStringLiteral("Hi")} << 2
            << "parlino-translate: '" + QByteArray(code) + "' is not a language code\n";
    }
    QTest::newRow("code with a final newline")
        << QByteArray() << QStringList{QStringLiteral("--to"), QStringLiteral("de\n"), QStringLiteral("Hi")}
        << 2 << QByteArray("parlino-translate: 'de\\n' is not a language code\n");
    QTest::newRow("code with an escape sequence, long")
        << QByteArray()
        << QStringList{QStringLiteral("--to"), QStringLiteral("\x1b[2J") + QString(500, QLatin1Char('x')),
                       QStringLiteral("Hi")}
        << 2 << "parlino-translate: '\\x1B[2J" + QByteArray(57, 'x') + "...' is not a language code\n";
    QTest::newRow("unknown option") << QByteArray()
                                    << QStringList{QStringLiteral("--bogus"), QStringLiteral("Hi")} << 2
                                    << QByteArray("parlino-translate: Unknown option 'bogus'.\n"
                                                  "Try 'parlino-translate --help' for more information.\n");
    QTest::newRow("missing value") << QByteArray() << QStringList{QStringLiteral("--to")} << 2
                                   << QByteArray("parlino-translate: Missing value after '--to'.\n"
                                                 "Try 'parlino-translate --help' for more information.\n");
    QTest::newRow("proxy port out of range")
        << QByteArray("[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=70000\n")
        << QStringList{QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")} << 1
        << QByteArray("'70000' is not a valid port number (1-65535)\n");
    QTest::newRow("bad proxy port") << QByteArray("[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=80a\n")
                                    << QStringList{QStringLiteral("--to"), QStringLiteral("de"),
                                                   QStringLiteral("Hi")}
                                    << 1 << QByteArray("'80a' is not a valid integer value\n");
}

void TestCli::usageErrors()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    if (!settings.isEmpty())
        WriteSettings(settings);
    const TRun run = Run(args);
    QCOMPARE(run.Err, message);
    QCOMPARE(run.ExitCode, exitCode);
    QVERIFY(FServer->Requests().isEmpty());
}

void TestCli::usesProxyFromSettings()
{
    TTestConnectProxy proxy("user", "pw");
    WriteSettings("[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=" + QByteArray::number(proxy.Port()) +
                  "\nUserName=user\nPassword=pw\n");
    const TRun run = Run({QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Out, QByteArray("Hallo Welt\n"));
    QCOMPARE(proxy.Tunnels(), 1);
}

void TestCli::neverWritesSettings()
{
    QVERIFY(Run({QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")}).ExitCode == 0);
    QVERIFY(!QFile::exists(FIni));

    const QByteArray content = "[General]\nToLang=de\n";
    WriteSettings(content);
    QVERIFY(Run({QStringLiteral("--from"), QStringLiteral("en"), QStringLiteral("Hi")}).ExitCode == 0);
    QFile file(FIni);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

void TestCli::helpExplainsOptions()
{
    const TRun run = Run({QStringLiteral("--help")});
    QCOMPARE(run.ExitCode, 0);
    for (const char* option : {"--from", "--to", "--settings", "standard input"})
        QVERIFY2(run.Out.contains(option), option);
}

void TestCli::failedOutputFails_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("dictionary");
    QTest::newRow("full disk") << int(TOutput::FullDisk) << QByteArray("No space left on device") << false;
    QTest::newRow("closed pipe") << int(TOutput::ClosedPipe) << QByteArray("Broken pipe") << false;
    // The translation's write fails before the card is asked for.
    QTest::newRow("full disk, --dictionary")
        << int(TOutput::FullDisk) << QByteArray("No space left on device") << true;
    QTest::newRow("closed pipe, --dictionary")
        << int(TOutput::ClosedPipe) << QByteArray("Broken pipe") << true;
}

void TestCli::failedOutputFails()
{
    QFETCH(int, output);
    QFETCH(QByteArray, reason);
    QFETCH(bool, dictionary);
    QStringList args{QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")};
    if (dictionary)
        args.prepend(QStringLiteral("--dictionary"));
    const TRun run = Run(args, QByteArray(), TOutput(output));
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err,
             "parlino-translate: unable to write the translation to standard output: " + reason + "\n");
}

void TestCli::refusedSettingsFileFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QByteArray("is not a regular file.");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QByteArray("is not a regular file.");
    QTest::newRow("2 MiB") << QStringLiteral("huge") << QByteArray("is larger than 1 MiB.");
}

// None of these may hang or eat memory; each ends with a message.
void TestCli::refusedSettingsFileFails()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, reason);
    if (kind == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(FIni).constData(), 0600), 0);
    else if (kind == QStringLiteral("huge"))
        WriteSettings("[General]\nToLang=de\n" + QByteArray(2 * 1024 * 1024, ';'));
    else
        FIni = kind;
    const TRun run = Run({QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")});
    QCOMPARE(run.Err, "The settings file " + QFile::encodeName(FIni) + ' ' + reason + '\n');
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY(FServer->Requests().isEmpty());
    if (kind == QStringLiteral("fifo"))
        QVERIFY(QFileInfo(FIni).isFile() == false && QFileInfo::exists(FIni));
}

void TestCli::verboseEscapesServerBytes_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("echo");
    QTest::newRow("escape sequence") << QByteArray("\x1b]0;owned\x07\x1b[2Jtext")
                                     << QByteArray("(\\x1B]0;owned\\x07\\x1B[2Jtext)\n");
    QTest::newRow("C1 control") << QByteArray("a\xc2\x9b"
                                              "31mb")
                                << QByteArray("(a\\x9B31mb)\n");
    QTest::newRow("long answer") << QByteArray(5000, 'z') << "(" + QByteArray(1000, 'z') + "...)\n";
}

void TestCli::verboseEscapesServerBytes()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, echo);
    FServer->AnswerAlways(TReply::Json(answer));
    const TRun run = Run(
        {QStringLiteral("--verbose"), QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err,
             "ERROR: Failed to parse translation results.\nThe answer was not a translation\n" + echo);
}

void TestCli::standardInputIsReadAsOpenReadsFiles_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("query");

    // What Parlino's own Save writes for a text file.
    QTest::newRow("UTF-16LE with a byte-order mark")
        << QByteArray("\xFF\xFEH\0i\0\r\0\n\0\xE9\0", 12) << QByteArray("Hi%0D%0A%C3%A9");
    QTest::newRow("UTF-16BE with a byte-order mark") << QByteArray("\xFE\xFF\0H\0i", 6) << QByteArray("Hi");
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFH\xC3\xA9") << QByteArray("H%C3%A9");
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80") << QByteArray("caf%C3%A9+%E2%82%AC");
    // Open shows a zero byte as "?"; nothing after it is lost.
    QTest::newRow("zero byte") << QByteArray("hello\0world", 11) << QByteArray("hello%3Fworld");
    QTest::newRow("lone CR ends a line") << QByteArray("one\rtwo") << QByteArray("one%0D%0Atwo");
}

void TestCli::standardInputIsReadAsOpenReadsFiles()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, query);
    const TRun run =
        Run({QStringLiteral("--from"), QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("de")},
            input);
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(FServer->Requests().value(0).RequestLine,
             "GET /translate_a/single?client=gtx&dt=t&q=" + query + "&sl=en&tl=de HTTP/1.1");
}

void TestCli::refusedStandardInputFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("message");

    const QByteArray tooLarge =
        "parlino-translate: standard input is too large: Parlino translates texts of up to 64 MiB\n";
    QTest::newRow("one byte over the limit") << QStringLiteral("sparse") << tooLarge;
    // Read to its end, it would take all the memory there is.
    QTest::newRow("endless") << QStringLiteral("/dev/zero") << tooLarge;
    QTest::newRow("folder") << QStringLiteral("folder")
                            << QByteArray(
                                   "parlino-translate: unable to read standard input: Is a directory\n");
}

void TestCli::refusedStandardInputFails()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, message);
    if (kind == QStringLiteral("sparse")) {
        FInputFile = FDir.filePath(QStringLiteral("large.txt"));
        QFile file(FInputFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(MaxOpenFileSize + 1));
    } else if (kind == QStringLiteral("folder")) {
        FInputFile = FDir.path();
    } else {
        FInputFile = kind;
    }
    const TRun run = Run({QStringLiteral("--to"), QStringLiteral("de")});
    QCOMPARE(run.Err, message);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY(FServer->Requests().isEmpty());
}

void TestCli::unreadableCaFileIsRefused_data()
{
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("missing") << QStringLiteral("missing.pem") << false
                             << QByteArray("No such file or directory");
    QTest::newRow("missing, --verbose")
        << QStringLiteral("missing.pem") << true << QByteArray("No such file or directory");
    QTest::newRow("folder") << QString() << false << QByteArray("not a file");
}

// Left out, the extra authority would fail the request with a certificate
// error, or let it through on the system's trust alone. The cause names the
// file; --verbose has nothing to add.
void TestCli::unreadableCaFileIsRefused()
{
    QFETCH(QString, caFile);
    QFETCH(bool, verbose);
    QFETCH(QByteArray, reason);
    FCaFile = FDir.filePath(caFile);
    QStringList args{QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hi")};
    if (verbose)
        args.prepend(QStringLiteral("--verbose"));
    const TRun run = Run(args);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err, "ERROR: Failed to parse translation results.\nPARLINO_CA_FILE names \"" +
                          QFile::encodeName(FCaFile) + "\", which cannot be read: " + reason + "\n");
    QVERIFY(FServer->Requests().isEmpty());
}

void TestCli::dictionaryCard_data()
{
    QTest::addColumn<TReply>("cardReply");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("cardRequests");

    QTest::newRow("card")
        << TReply::Json(R"([null,[["noun",["Hallo"],[["Hallo",["hello","hi"],null,0.5]],)"
                        R"("hello",1]],"en",null,null,null,null,)"
                        R"(["<b><i>Hello</i></b>","Hello"]])")
        << QByteArray("Hallo Welt\n\nDid you mean: Hello\nTranslations:\nnoun: Hallo (hello, hi)\n") << 1;
    // A card that fails or is empty leaves the translation as it is.
    QTest::newRow("no card") << TReply::Json("[null,null,\"en\"]") << QByteArray("Hallo Welt\n") << 1;
    QTest::newRow("refused") << TReply::Status("HTTP/1.1 429 Too Many Requests") << QByteArray("Hallo Welt\n")
                             << 1;
    QTest::newRow("server error") << TReply::Status("HTTP/1.1 500 Internal Server Error", "[[1]]")
                                  << QByteArray("Hallo Welt\n") << 1;
    QTest::newRow("garbage") << TReply::Json("<html>") << QByteArray("Hallo Welt\n") << 1;
    QTest::newRow("cut") << TReply::Json(R"([null,[["noun",["Hal)") << QByteArray("Hallo Welt\n") << 1;
    // libcurl sends a request again once when a kept-alive connection closes
    // without an answer.
    QTest::newRow("closed") << TReply::Closed() << QByteArray("Hallo Welt\n") << 2;
    QTest::newRow("time limit") << TReply::Silent() << QByteArray("Hallo Welt\n") << 1;
}

void TestCli::dictionaryCard()
{
    QFETCH(TReply, cardReply);
    QFETCH(QByteArray, out);
    QFETCH(int, cardRequests);
    FServer->SetHandler([cardReply](const TRecordedRequest& request) {
        if (request.RequestLine.contains("dt=bd"))
            return cardReply;
        return TReply::Json(R"([[["Hallo ","Hello "],["Welt","world"]]])");
    });
    FEnv.insert(QStringLiteral("PARLINO_TEST_STALL_TIMEOUT_MS"), QStringLiteral("300"));
    const TRun run = Run({QStringLiteral("--dictionary"), QStringLiteral("--from"), QStringLiteral("en"),
                          QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Helo!")});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, out);
    const QList<TRecordedRequest> requests = FServer->Requests();
    QCOMPARE(requests.size(), 1 + cardRequests);
    // The designed request first, unchanged; then the card's.
    QCOMPARE(requests[0].RequestLine,
             QByteArray("GET /translate_a/single?client=gtx&dt=t&q=Helo!&sl=en&tl=de HTTP/1.1"));
    for (qsizetype i = 1; i < requests.size(); ++i)
        QCOMPARE(requests[i].RequestLine,
                 QByteArray("GET /translate_a/single?client=gtx&dt=bd&dt=md&dt=ex&dt=ss"
                            "&dt=rm&dt=qca&q=Helo!&sl=en&tl=de&hl=en HTTP/1.1"));
}

// Exactly today's requests and output where no card is asked for: without
// the option, for a sentence, and when the translation failed.
void TestCli::dictionaryOnlyForWords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    const TReply translation = TReply::Json(R"([[["Hallo ","Hello "],["Welt","world"]]])");
    QTest::newRow("a word without the option")
        << QStringList{QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("Hello")} << translation
        << 0 << QByteArray("Hallo Welt\n");
    QTest::newRow("a sentence") << QStringList{QStringLiteral("--dictionary"), QStringLiteral("--to"),
                                               QStringLiteral("de"), QStringLiteral("Hello. How are you?")}
                                << translation << 0 << QByteArray("Hallo Welt\n");
    QTest::newRow("two lines") << QStringList{QStringLiteral("--dictionary"), QStringLiteral("--to"),
                                              QStringLiteral("de"), QStringLiteral("Hello\nworld")}
                               << translation << 0 << QByteArray("Hallo Welt\n");
    QTest::newRow("failed translation")
        << QStringList{QStringLiteral("--dictionary"), QStringLiteral("--engine"), QStringLiteral("online"),
                       QStringLiteral("--to"),         QStringLiteral("de"),       QStringLiteral("Hello")}
        << TReply::Status("HTTP/1.1 503 Service Unavailable") << 1 << QByteArray();
}

void TestCli::dictionaryOnlyForWords()
{
    QFETCH(QStringList, args);
    QFETCH(TReply, reply);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    FServer->AnswerAlways(reply);
    const TRun run = Run(args);
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(run.Out, out);
    const QList<TRecordedRequest> requests = FServer->Requests();
    QCOMPARE(requests.size(), 1);
    QVERIFY2(requests[0].RequestLine.contains("?client=gtx&dt=t&q=") ||
                 requests[0].RequestLine.startsWith("POST"),
             requests[0].RequestLine.constData());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
