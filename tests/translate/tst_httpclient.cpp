#include "testserver.h"
#include "translate/failurecause.h"
#include "translate/httpclient.h"
#include "translate/outcome.h"
#include "translate/request.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <sys/socket.h>
#include <thread>

namespace {

const QList<QByteArray> BrowserHeaders = {
    "accept", "accept-encoding", "accept-language", "cache-control", "connection", "content-type",
    "host",   "keep-alive",      "pragma",          "referer",       "user-agent"};

THttpError FailureOf(IHttpClient& http, const QByteArray& url)
{
    try {
        http.Get(url);
    } catch (const THttpError& e) {
        return e;
    }
    return THttpError("(no failure)");
}

// What the result pane shows for the failure.
QString Shown(const THttpError& failure)
{
    return ShownText(FailureKindOf(failure));
}

// A time limit ran out, and nothing says so in Winsock's words.
bool TimedOut(const THttpError& failure)
{
    return failure.Kind() == THttpFailureKind::TimedOut && failure.Seconds() > 0 &&
           !failure.Text().contains(QStringLiteral("Socket Error")) &&
           Shown(failure) == ResultErrors::TimedOut;
}

QByteArray TranslateUrl(const TTestHttpsServer& server)
{
    return FormTranslateRequest(server.BaseUrl(), QStringLiteral("Hi"), QStringLiteral("en"),
                                QStringLiteral("de"))
        .Url;
}

// A server on 127.0.0.1 that reads a request up to its blank line, then
// writes `reply` and closes; an empty reply resets the connection instead.
class TCannedServer final : public QObject
{
public:
    explicit TCannedServer(QByteArray reply) : FReply(std::move(reply))
    {
        FServer.listen(QHostAddress::LocalHost);
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = FServer.nextPendingConnection()) {
                connect(client, &QTcpSocket::readyRead, client, [this, client] {
                    FReceived += client->readAll();
                    if (!FReceived.contains("\r\n\r\n"))
                        return;
                    if (FReply.isEmpty()) {
                        // Closing with linger 0 sends a reset.
                        const linger reset{1, 0};
                        ::setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                                     sizeof reset);
                        client->abort();
                        return;
                    }
                    client->write(FReply);
                    client->disconnectFromHost();
                });
            }
        });
    }
    quint16 Port() const { return FServer.serverPort(); }

private:
    QTcpServer FServer;
    QByteArray FReply;
    QByteArray FReceived;
};

// What the status bar says of a failure through the proxy at `port`.
QString CauseThroughProxy(const THttpError& failure, quint16 port)
{
    TFailureContext context;
    context.ServiceHost = QStringLiteral("translate.googleapis.com");
    context.Proxy = QStringLiteral("127.0.0.1:%1").arg(port);
    return FailureCause(&failure, context, QString(), false);
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void getSendsExactlyTheBrowserRequest();
    void postSendsTheFormBody();
    void keepsTheConnectionForTheNextRequest();
    void failures_data();
    void failures();
    void refusedConnectionIsNoKnownText();
    void stalledAnswerTimesOut();
    void drippingAnswerEnds_data();
    void drippingAnswerEnds();
    void refusedOptionFailsTheRequest();
    void connectionAttemptTimesOut();
    void abortEndsARunningRequest();
    void proxyTunnelAuthenticatesOnlyWhenAsked();
    void proxyWithWrongPasswordFails();
    void proxyChangeWaitsForTheNextRequest();
    void proxyAnswersAreNamed_data();
    void proxyAnswersAreNamed();
    void resetConnectionIsNamed();
    void readsStatus_data();
    void readsStatus();
};

void TestHttpClient::initTestCase()
{
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestHttpClient::getSendsExactlyTheBrowserRequest()
{
    TTestHttpsServer server;
    server.SetHandler([](const TRecordedRequest&) { return TReply::Json(R"([[["Hallo","Hello"]]])"); });
    THttpClient http;
    http.PrepareRequestHeaders();
    const TTranslateRequest request = FormTranslateRequest(server.BaseUrl(), QStringLiteral("Hello world"),
                                                           QStringLiteral("auto"), QStringLiteral("de"));
    QCOMPARE(http.Get(request.Url), QByteArray(R"([[["Hallo","Hello"]]])"));

    const TRecordedRequest r = server.Requests().value(0);
    QCOMPARE(r.RequestLine,
             QByteArray("GET /translate_a/single?client=gtx&dt=t&q=Hello+world&sl=auto&tl=de HTTP/1.1"));
    QCOMPARE(r.HeaderNames(), BrowserHeaders);
    QCOMPARE(r.Header("Host"), "127.0.0.1:" + QByteArray::number(server.Port()));
    QCOMPARE(r.Header("Connection"), QByteArray("keep-alive"));
    QCOMPARE(r.Header("Keep-Alive"), QByteArray("300"));
    QCOMPARE(r.Header("Cache-Control"), QByteArray("no-cache"));
    QCOMPARE(r.Header("Pragma"), QByteArray("no-cache"));
    QCOMPARE(r.Header("Accept"), QByteArray("*/*"));
    QCOMPARE(r.Header("User-Agent"), QByteArray(THttpClient::UserAgent));
    QCOMPARE(r.Header("User-Agent").size(), 115);
    QCOMPARE(r.Header("Referer"), QByteArray("translate.google.com"));
    QCOMPARE(r.Header("Accept-Language"), QByteArray("en"));
    QCOMPARE(r.Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.Header("Accept-Encoding"), QByteArray("identity"));
    QCOMPARE(r.Body, QByteArray());
}

void TestHttpClient::postSendsTheFormBody()
{
    TTestHttpsServer server;
    THttpClient http;
    http.PrepareRequestHeaders();
    const TTranslateRequest request = FormTranslateRequest(server.BaseUrl(), QString(700, QChar(0x0416)),
                                                           QStringLiteral("ru"), QStringLiteral("zh-CN"));
    QVERIFY(request.Post);
    http.Post(request.Url, request.Body);

    const TRecordedRequest r = server.Requests().value(0);
    QCOMPARE(r.RequestLine, QByteArray("POST /translate_a/single HTTP/1.1"));
    QList<QByteArray> expected = BrowserHeaders;
    expected.insert(expected.indexOf("content-type"), "content-length");
    QCOMPARE(r.HeaderNames(), expected);
    QCOMPARE(r.Header("Content-Length"), QByteArray::number(request.Body.size()));
    QCOMPARE(r.Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.Body, request.Body);
    QVERIFY(r.Body.startsWith("client=gtx&dt=t&q=%D0%96%D0%96"));
    QVERIFY(r.Body.endsWith("&sl=ru&tl=zh-CN"));
}

void TestHttpClient::keepsTheConnectionForTheNextRequest()
{
    TTestHttpsServer server;
    THttpClient http;
    http.PrepareRequestHeaders();
    http.Get(TranslateUrl(server));
    http.PrepareRequestHeaders();
    http.Post(server.BaseUrl().toUtf8() + TranslatePath, "client=gtx&dt=t&q=x&sl=en&tl=de");
    QCOMPARE(server.Requests().size(), 2);
    QCOMPARE(server.Connections(), 1);
}

void TestHttpClient::failures_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<THttpFailureKind>("kind");
    // The status of a refused answer; 0 for other failures.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");

    TReply truncated;
    truncated.Bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[[[\"Hal";
    truncated.CloseAfter = true;

    const auto status = THttpFailureKind::Status;
    QTest::newRow("closed without answer")
        << TReply::Closed() << THttpFailureKind::Closed << 0 << "" << ResultErrors::ConnectionClosed;
    QTest::newRow("closed mid-answer")
        << truncated << THttpFailureKind::Closed << 0 << "" << ResultErrors::ConnectionClosed;
    QTest::newRow("403") << TReply::Status("HTTP/1.1 403 Forbidden", "<html>denied</html>") << status << 403
                         << "Forbidden" << ResultErrors::EngineDisabled;
    QTest::newRow("429") << TReply::Status("HTTP/1.1 429 Too Many Requests") << status << 429
                         << "Too Many Requests" << ResultErrors::EngineDisabled;
    QTest::newRow("403 from HTTP/1.0, own phrase")
        << TReply::Status("HTTP/1.0 403 Request Refused") << status << 403 << "Request Refused"
        << ResultErrors::EngineDisabled;
    QTest::newRow("429 from HTTP/1.0") << TReply::Status("HTTP/1.0 429 Slow Down") << status << 429
                                       << "Slow Down" << ResultErrors::EngineDisabled;
    QTest::newRow("503, no phrase") << TReply::Status("HTTP/1.1 503") << status << 503 << ""
                                    << ResultErrors::EngineDisabled;
    QTest::newRow("500") << TReply::Status("HTTP/1.1 500 Internal Server Error") << status << 500
                         << "Internal Server Error" << ResultErrors::ParseFailed;
    QTest::newRow("redirect not followed") << TReply::Status("HTTP/1.1 302 Found\r\nLocation: /elsewhere")
                                           << status << 302 << "Found" << ResultErrors::ParseFailed;
}

void TestHttpClient::failures()
{
    QFETCH(TReply, reply);
    QFETCH(THttpFailureKind, kind);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QFETCH(QString, shown);

    TTestHttpsServer server;
    server.AnswerAlways(reply);
    THttpClient http;
    http.PrepareRequestHeaders();
    const THttpError failure = FailureOf(http, TranslateUrl(server));
    QCOMPARE(failure.Kind(), kind);
    QCOMPARE(failure.Status().Code, code);
    QCOMPARE(failure.Status().Reason, reason);
    QCOMPARE(Shown(failure), shown);
    // The details name the status line as the server sent it.
    if (code)
        QVERIFY2(failure.Text().startsWith(QStringLiteral("HTTP/1.")), qPrintable(failure.Text()));
}

void TestHttpClient::refusedConnectionIsNoKnownText()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    THttpClient http;
    http.PrepareRequestHeaders();
    const THttpError refused = FailureOf(http, "https://127.0.0.1:" + QByteArray::number(port) + "/x");
    QCOMPARE(refused.Kind(), THttpFailureKind::Connect);
    QCOMPARE(refused.Detail(), QStringLiteral("connection refused"));
    QCOMPARE(Shown(refused), ResultErrors::ParseFailed);

    TTestHttpsServer untrusted(TTestHttpsServer::Certificate::Untrusted);
    const THttpError badCertificate = FailureOf(http, TranslateUrl(untrusted));
    QCOMPARE(badCertificate.Kind(), THttpFailureKind::Tls);
    QVERIFY2(badCertificate.Detail().contains(QStringLiteral("certificate"), Qt::CaseInsensitive),
             qPrintable(badCertificate.Detail()));
    QCOMPARE(Shown(badCertificate), ResultErrors::ParseFailed);
    QVERIFY(untrusted.Requests().isEmpty());

    http.SetMaxAnswerSize(10);
    TTestHttpsServer large;
    const THttpError tooLarge = FailureOf(http, TranslateUrl(large));
    QCOMPARE(tooLarge.Kind(), THttpFailureKind::Other);
    QCOMPARE(tooLarge.Text(), QStringLiteral("The answer is larger than 10 bytes."));
    QCOMPARE(Shown(tooLarge), ResultErrors::ParseFailed);
}

void TestHttpClient::stalledAnswerTimesOut()
{
    TTestHttpsServer server;
    server.AnswerAlways(TReply::Silent());
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetStallTimeout(std::chrono::milliseconds(300));
    const THttpError failure = FailureOf(http, TranslateUrl(server));
    QVERIFY2(TimedOut(failure), qPrintable(failure.Text()));
    QCOMPARE(failure.Seconds(), 1);
}

void TestHttpClient::drippingAnswerEnds_data()
{
    QTest::addColumn<int>("requestTimeoutMs");
    QTest::addColumn<int>("minSpeed");
    QTest::newRow("overall deadline") << 1500 << 0;
    QTest::newRow("minimum speed") << 60'000 << 100;
}

// A byte every 200 ms keeps the stall timer quiet for ever; the overall
// deadline or the minimum speed must end the request.
void TestHttpClient::drippingAnswerEnds()
{
    QFETCH(int, requestTimeoutMs);
    QFETCH(int, minSpeed);

    TTestHttpsServer server;
    server.AnswerAlways(TReply::Dripping(TReply::Json(QByteArray(1000, ' ') + R"([[["ok"]]])"), 200));
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetStallTimeout(std::chrono::milliseconds(1000));
    http.SetRequestTimeout(std::chrono::milliseconds(requestTimeoutMs));
    http.SetMinTransferSpeed(minSpeed, std::chrono::seconds(1));
    QElapsedTimer timer;
    timer.start();
    const THttpError failure = FailureOf(http, TranslateUrl(server));
    QVERIFY2(TimedOut(failure), qPrintable(failure.Text()));
    QVERIFY(timer.elapsed() < 30'000);
}

void TestHttpClient::refusedOptionFailsTheRequest()
{
    TTestHttpsServer server;
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetProxy({QStringLiteral("127.0.0.1"), 70000, QString(), QString()});
    const QString text = FailureOf(http, TranslateUrl(server)).Text();
    QVERIFY2(text.startsWith(QStringLiteral("Unable to prepare the request: ")), qPrintable(text));
    QVERIFY(server.Requests().isEmpty());
    // Nothing of the refused request stays behind.
    http.SetProxy({});
    QCOMPARE(http.Get(TranslateUrl(server)), QByteArray(R"([[["ok",null]]])"));
}

void TestHttpClient::connectionAttemptTimesOut()
{
    // A listener whose accept queue is full drops further handshakes, so
    // the next connection attempt hangs as it would towards a silent host.
    QTcpServer full;
    full.setListenBacklogSize(0);
    QVERIFY(full.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.append(new QTcpSocket(&full));
        fillers.last()->connectToHost(QHostAddress::LocalHost, full.serverPort());
        fillers.last()->waitForConnected(200);
    }
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetConnectTimeout(std::chrono::milliseconds(500));
    const THttpError failure =
        FailureOf(http, "https://127.0.0.1:" + QByteArray::number(full.serverPort()) + "/x");
    QVERIFY2(TimedOut(failure), qPrintable(failure.Text()));
}

void TestHttpClient::abortEndsARunningRequest()
{
    TTestHttpsServer server;
    server.AnswerAlways(TReply::Silent());
    THttpClient http;
    http.PrepareRequestHeaders();
    std::thread stopper([&] {
        QTRY_VERIFY(!server.Requests().isEmpty());
        http.Abort();
    });
    QElapsedTimer timer;
    timer.start();
    const THttpError failure = FailureOf(http, TranslateUrl(server));
    stopper.join();
    QVERIFY(timer.elapsed() < 30'000);
    QCOMPARE(failure.Text(), QStringLiteral("The request was cancelled."));
    QCOMPARE(Shown(failure), ResultErrors::ParseFailed);
}

void TestHttpClient::proxyTunnelAuthenticatesOnlyWhenAsked()
{
    TTestHttpsServer server;
    TTestConnectProxy proxy("user", "s3cret");
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetProxy(
        {QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("user"), QStringLiteral("s3cret")});
    QCOMPARE(http.Get(TranslateUrl(server)), QByteArray(R"([[["ok",null]]])"));

    const QList<TRecordedRequest> connects = proxy.Requests();
    QVERIFY(connects.size() >= 2);
    QCOMPARE(connects[0].RequestLine, "CONNECT 127.0.0.1:" + QByteArray::number(server.Port()) + " HTTP/1.1");
    QCOMPARE(connects[0].Header("Proxy-Authorization"), QByteArray());
    QVERIFY(connects.last().Header("Proxy-Authorization").startsWith("Basic "));
    QCOMPARE(proxy.Tunnels(), 1);
    // The service sees the request through the tunnel, not the proxy's headers.
    QCOMPARE(server.Requests().value(0).HeaderNames(), BrowserHeaders);
}

void TestHttpClient::proxyWithWrongPasswordFails()
{
    TTestHttpsServer server;
    TTestConnectProxy proxy("user", "s3cret");
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetProxy(
        {QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("user"), QStringLiteral("wrong")});
    const THttpError failure = FailureOf(http, TranslateUrl(server));
    QCOMPARE(Shown(failure), ResultErrors::ParseFailed);
    QCOMPARE(proxy.Tunnels(), 0);
    QVERIFY(server.Requests().isEmpty());
}

void TestHttpClient::proxyChangeWaitsForTheNextRequest()
{
    TTestHttpsServer server;
    QSemaphore answering;
    QSemaphore release;
    server.SetHandler([&](const TRecordedRequest&) {
        answering.release();
        release.acquire();
        return TReply::Json(R"([[["direct"]]])");
    });
    TTestConnectProxy proxy("user", "pw");
    THttpClient http;
    http.PrepareRequestHeaders();
    QByteArray first;
    std::thread job([&] { first = http.Get(TranslateUrl(server)); });
    answering.acquire();
    http.SetProxy({QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("user"), QStringLiteral("pw")});
    release.release();
    job.join();
    QCOMPARE(first, QByteArray(R"([[["direct"]]])"));
    QCOMPARE(proxy.Tunnels(), 0);

    release.release();
    http.Get(TranslateUrl(server));
    QCOMPARE(proxy.Tunnels(), 1);
}

void TestHttpClient::proxyAnswersAreNamed_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("cause");

    QTest::newRow("refuses the tunnel") << QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                                        << QStringLiteral("The proxy %1 refused the connection (403)");
    QTest::newRow("asks for a password")
        << QByteArray(
               "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
               "Content-Length: 0\r\n\r\n")
        << QStringLiteral("The proxy %1 asks for a user name and password (407)");
    QTest::newRow("no proxy at all") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n")
                                     << QStringLiteral("The proxy %1 did not answer as a proxy");
}

void TestHttpClient::proxyAnswersAreNamed()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, cause);

    TServerThread thread([reply] { return new TCannedServer(reply); });
    const quint16 port = static_cast<TCannedServer*>(thread.Core())->Port();
    TTestHttpsServer server;
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetProxy({QStringLiteral("127.0.0.1"), port, QString(), QString()});
    const THttpError failure = FailureOf(http, TranslateUrl(server));
    QCOMPARE(CauseThroughProxy(failure, port), cause.arg(QStringLiteral("127.0.0.1:%1").arg(port)));
    QCOMPARE(Shown(failure), ResultErrors::ParseFailed);
    QVERIFY(server.Requests().isEmpty());
}

void TestHttpClient::resetConnectionIsNamed()
{
    TServerThread thread([] { return new TCannedServer(QByteArray()); });
    const quint16 port = static_cast<TCannedServer*>(thread.Core())->Port();
    THttpClient http;
    http.PrepareRequestHeaders();
    const THttpError failure = FailureOf(http, QStringLiteral("http://127.0.0.1:%1/x").arg(port).toLatin1());
    QCOMPARE(failure.Kind(), THttpFailureKind::Broken);
    TFailureContext context;
    context.ServiceHost = QStringLiteral("127.0.0.1");
    QCOMPARE(FailureCause(&failure, context, QString(), false),
             QStringLiteral("The connection was reset before the answer was complete"));
}

void TestHttpClient::readsStatus_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    QTest::newRow("status line") << QByteArray("HTTP/1.1 429 Too Many Requests") << 429
                                 << "Too Many Requests";
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 403 Forbidden") << 403 << "Forbidden";
    QTest::newRow("HTTP/2, no phrase") << QByteArray("HTTP/2 503") << 503 << "";
    QTest::newRow("empty phrase") << QByteArray("HTTP/1.1 403 ") << 403 << "";
    QTest::newRow("phrase not UTF-8") << QByteArray("HTTP/1.1 403 \xFF") << 403 << "\uFFFD";
    const int none = -1;
    QTest::newRow("the client's own wording") << QByteArray("HTTP status 429") << none << "";
    QTest::newRow("four digits") << QByteArray("HTTP/1.1 4290 Odd") << none << "";
    QTest::newRow("two digits") << QByteArray("HTTP/1.1 40") << none << "";
    QTest::newRow("letters") << QByteArray("HTTP/1.1 4x3 Odd") << none << "";
    QTest::newRow("two blanks") << QByteArray("HTTP/1.1  403") << none << "";
    QTest::newRow("leading blank") << QByteArray(" HTTP/1.1 403 Forbidden") << none << "";
    QTest::newRow("no version") << QByteArray("HTTP/ 403 Forbidden") << none << "";
    QTest::newRow("long version") << QByteArray("HTTP/1.11 403 Forbidden") << none << "";
    QTest::newRow("version not a number") << QByteArray("HTTP/x 403 Forbidden") << none << "";
    QTest::newRow("no code") << QByteArray("HTTP/1.1") << none << "";
    QTest::newRow("lower case") << QByteArray("http/1.1 403 Forbidden") << none << "";
    QTest::newRow("JSON") << QByteArray(R"([[["403"]]])") << none << "";
}

void TestHttpClient::readsStatus()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(QString, reason);

    const std::optional<THttpStatus> status =
        ReadHttpStatus(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(status.has_value(), code >= 0);
    if (status) {
        QCOMPARE(status->Code, code);
        QCOMPARE(status->Reason, reason);
    }
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
