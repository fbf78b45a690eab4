#include "app/frm_Main.h"
#include "boxanswer.h"
#include "inikeys.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/inifile.h"
#include "settings/settings.h"
#include "testserver.h"
#include "translate/failurecause.h"
#include "translate/httpclient.h"
#include "translate/outcome.h"

#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Every failed translation keeps its designed text in the result pane and
// says why in the status bar.
class TestFailureCause : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void causes_data();
    void causes();
    void noCauseAfterATranslation();
    void debianPairPackages_data();
    void debianPairPackages();

private:
    QTemporaryDir FDir;
    QPointer<TfrmMain> FWindow;
};

void TestFailureCause::initTestCase()
{
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestFailureCause::init()
{
    Settings.IniPath = FDir.filePath(u"Parlino.ini"_s);
    QFile::remove(Settings.IniPath);
}

void TestFailureCause::cleanup()
{
    delete FWindow.data();
}

enum class TService
{
    Refused,
    Answers,
    Untrusted,
};

void TestFailureCause::causes_data()
{
    QTest::addColumn<TService>("service");
    QTest::addColumn<TReply>("reply");
    // "address:port" of a proxy to use, or empty.
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("bar");

    const TReply none = TReply::Json("[[]]");
    QTest::newRow("refused") << TService::Refused << none << "" << ResultErrors::ParseFailed
                             << u"Could not reach 127.0.0.1: connection refused"_s;
    QTest::newRow("proxy down") << TService::Answers << none << "127.0.0.1:9" << ResultErrors::ParseFailed
                                << u"The proxy 127.0.0.1:9 did not answer"_s;
    QTest::newRow("proxy port that is no port")
        << TService::Answers << none << "127.0.0.1:70000" << ResultErrors::ParseFailed
        << u"The proxy settings are not in use: '70000' is not a valid port number (1-65535)"_s;
    QTest::newRow("500") << TService::Answers << TReply::Status("HTTP/1.1 500 Internal Server Error") << ""
                         << ResultErrors::ParseFailed
                         << u"The service answered HTTP 500 Internal Server Error"_s;
    QTest::newRow("403 keeps its text")
        << TService::Answers << TReply::Status("HTTP/1.1 403 Forbidden") << "" << ResultErrors::EngineDisabled
        << u"The service answered HTTP 403 Forbidden"_s;
    QTest::newRow("not JSON") << TService::Answers << TReply::Json("<html>busy</html>") << ""
                              << ResultErrors::ParseFailed << u"The answer was not a translation"_s;
    QTest::newRow("silent") << TService::Answers << TReply::Silent() << "" << ResultErrors::TimedOut
                            << u"No answer within 1 s"_s;
    QTest::newRow("closed") << TService::Answers << TReply::Closed() << "" << ResultErrors::ConnectionClosed
                            << u"The connection was closed before the answer was complete"_s;
    QTest::newRow("untrusted certificate")
        << TService::Untrusted << none << "" << ResultErrors::ParseFailed
        << u"The secure connection to 127.0.0.1 failed: SSL certificate problem"_s;
}

void TestFailureCause::causes()
{
    QFETCH(TService, service);
    QFETCH(TReply, reply);
    QFETCH(QString, proxy);
    QFETCH(QString, pane);
    QFETCH(QString, bar);

    TTestHttpsServer server(service == TService::Untrusted ? TTestHttpsServer::Certificate::Untrusted
                                                           : TTestHttpsServer::Certificate::Trusted);
    server.AnswerAlways(reply);
    // A port that nothing listens on.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    // The cause alone: the offline engine stays out of it.
    WriteStringKey(Settings.IniPath, u"General"_s, u"OfflineFallback"_s, u"0"_s);
    WriteStringKey(Settings.IniPath, u"General"_s, u"FromLang"_s, u"en"_s);
    WriteStringKey(Settings.IniPath, u"General"_s, u"ToLang"_s, u"de"_s);
    if (!proxy.isEmpty()) {
        WriteStringKey(Settings.IniPath, u"Connection"_s, u"NoProxy"_s, u"0"_s);
        WriteStringKey(Settings.IniPath, u"Connection"_s, u"Address"_s, proxy.section(u':', 0, 0));
        WriteStringKey(Settings.IniPath, u"Connection"_s, u"Port"_s, proxy.section(u':', 1));
    }
    auto http = std::make_unique<THttpClient>();
    http->SetStallTimeout(std::chrono::milliseconds(1000));
    FWindow = new TfrmMain(std::move(http));
    Settings.ServiceBaseUrl =
        service == TService::Refused ? u"https://127.0.0.1:%1"_s.arg(closedPort) : server.BaseUrl();
    // A proxy port that is no port is reported when the window shows.
    TBoxAnswer box;
    if (proxy.endsWith(u":70000"_s))
        box.AnswerNext(QMessageBox::Ok);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));

    ShowTextInPane(*FWindow->Controls().E1, u"Hello"_s);
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->Controls().btnTrans->isEnabled(), 20'000);
    QCOMPARE(PaneText(*FWindow->Controls().E2), pane);
    QVERIFY2(FWindow->Controls().Bar->currentMessage().startsWith(bar),
             qPrintable(FWindow->Controls().Bar->currentMessage()));
    QVERIFY(!FWindow->Controls().Bar->currentMessage().contains(u"Socket Error"_s));
}

void TestFailureCause::noCauseAfterATranslation()
{
    TTestHttpsServer server;
    server.AnswerAlways(TReply::Json(R"([[["Hallo"]]])"));
    WriteStringKey(Settings.IniPath, u"General"_s, u"ToLang"_s, u"de"_s);
    FWindow = new TfrmMain();
    Settings.ServiceBaseUrl = server.BaseUrl();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    FWindow->Controls().Bar->showMessage(u"The answer was not a translation"_s);
    ShowTextInPane(*FWindow->Controls().E1, u"Hello"_s);
    FWindow->Controls().btnTrans->click();
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), QString());
    QTRY_COMPARE(PaneText(*FWindow->Controls().E2), u"Hallo"_s);
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), QString());
}

void TestFailureCause::debianPairPackages_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("package");
    QTest::newRow("either way") << "es"
                                << "en"
                                << "apertium-eng-spa";
    QTest::newRow("Croatian through Serbo-Croatian") << "hr"
                                                     << "en"
                                                     << "apertium-hbs-eng";
    QTest::newRow("none") << "en"
                          << "de"
                          << "";
    QTest::newRow("detect") << "auto"
                            << "es"
                            << "";
}

void TestFailureCause::debianPairPackages()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, package);
    QCOMPARE(DebianPairPackage(from, to), package);
}

QTEST_MAIN(TestFailureCause)
#include "tst_failurecause.moc"
