#include "translate/failurecause.h"
#include "translate/fallback.h"
#include "translate/httpclient.h"
#include "translate/outcome.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Every way a job can end is decided once, from the client's typed failure
// or the answer: the designed text for the result pane, the cause for the
// status bar and the terminal tool, whether the window hears of a failed
// exchange, and whether the offline engine may stand in.
class TestOutcome : public QObject
{
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void offlineStandsIn_data();
    void offlineStandsIn();
    void answers_data();
    void answers();
    void longAnswerDetailIsBounded();
    void proxyProblemComesFirst();
    void offlineFailureJoinsTheCause_data();
    void offlineFailureJoinsTheCause();
    void internalFailure();
};

namespace {

const QString Host = u"translate.googleapis.com"_s;

TFailureContext Context(const QString& from = u"en"_s, const QString& to = u"de"_s)
{
    return TFailureContext{Host, u"10.0.0.1:8080"_s, QString(), from, to};
}

// A failed exchange as the client reports it: a status, or a kind with its
// detail and seconds.
THttpError Error(THttpFailureKind kind, const QByteArray& text, const QString& detail = QString(),
                 int seconds = 0)
{
    return THttpError(text.toStdString(), kind, detail, seconds);
}

THttpError Status(int code, const QString& reason, const QByteArray& line)
{
    return THttpError(line.toStdString(), THttpStatus{code, reason});
}

TFetchOutcome ServiceFailed(const THttpError& error)
{
    TFetchOutcome fetched;
    fetched.ServiceFailure = error;
    return fetched;
}

// Winsock's wording of a timed-out connection, which the program once showed.
bool SaysWinsock(const QString& text)
{
    return text.contains(u"Socket Error"_s) || text.contains(u"10060"_s);
}

} // namespace

Q_DECLARE_METATYPE(THttpError)

void TestOutcome::failures_data()
{
    QTest::addColumn<THttpError>("error");
    QTest::addColumn<TFailureKind>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("fallsBack");

    const QString parseFailed = ResultErrors::ParseFailed;
    const auto unreachable = TFailureKind::Unreachable;
    QTest::newRow("name not resolved")
        << Error(THttpFailureKind::Resolve, "Could not resolve host: translate.googleapis.com",
                 u"Could not resolve host: translate.googleapis.com"_s)
        << unreachable << parseFailed
        << u"Could not reach translate.googleapis.com: its name could not be resolved (no network?)"_s
        << true;
    QTest::newRow("connection refused")
        << Error(THttpFailureKind::Connect, "Failed to connect to translate.googleapis.com port 443",
                 u"connection refused"_s)
        << unreachable << parseFailed << u"Could not reach translate.googleapis.com: connection refused"_s
        << true;
    QTest::newRow("proxy not found") << Error(THttpFailureKind::ProxyResolve,
                                              "Could not resolve proxy: 10.0.0.1")
                                     << unreachable << parseFailed
                                     << u"The proxy 10.0.0.1:8080 could not be found"_s << true;
    QTest::newRow("proxy silent") << Error(THttpFailureKind::ProxyConnect, "Failed to connect to 10.0.0.1")
                                  << unreachable << parseFailed << u"The proxy 10.0.0.1:8080 did not answer"_s
                                  << true;
    QTest::newRow("proxy refuses")
        << Error(THttpFailureKind::ProxyRefused, "CONNECT tunnel failed, response 407",
                 u"CONNECT tunnel failed, response 407"_s)
        << unreachable << parseFailed
        << u"The proxy 10.0.0.1:8080 refused the connection: CONNECT tunnel failed, response 407"_s << true;
    QTest::newRow("timed out") << Error(THttpFailureKind::TimedOut,
                                        "Operation timed out after 30000 milliseconds with 0 bytes received",
                                        QString(), 30)
                               << TFailureKind::TimedOut << ResultErrors::TimedOut
                               << u"No answer within 30 s"_s << true;
    QTest::newRow("closed") << Error(THttpFailureKind::Closed, "Empty reply from server")
                            << TFailureKind::Closed << ResultErrors::ConnectionClosed
                            << u"The connection was closed before the answer was complete"_s << true;
    // Not the designed closed text: the connection did not end in order.
    QTest::newRow("reset")
        << Error(THttpFailureKind::Broken, "Recv failure: Connection reset by peer",
                 u"connection reset by peer"_s)
        << unreachable << parseFailed
        << u"The connection was closed before the answer was complete: connection reset by "
           u"peer"_s
        << true;
    QTest::newRow("403") << Status(403, u"Forbidden"_s, "HTTP/1.1 403 Forbidden") << TFailureKind::Refused
                         << ResultErrors::EngineDisabled << u"The service answered HTTP 403 Forbidden"_s
                         << false;
    QTest::newRow("403 over HTTP/1.0, own phrase")
        << Status(403, u"Request Refused"_s, "HTTP/1.0 403 Request Refused") << TFailureKind::Refused
        << ResultErrors::EngineDisabled << u"The service answered HTTP 403 Request Refused"_s << false;
    QTest::newRow("403 that is a rate limit")
        << Status(403, u"Rate Limit Exceeded"_s, "HTTP/1.1 403 Rate Limit Exceeded") << TFailureKind::Refused
        << ResultErrors::EngineDisabled << u"The service answered HTTP 403 Rate Limit Exceeded"_s << true;
    QTest::newRow("429") << Status(429, u"Too Many Requests"_s, "HTTP/1.1 429 Too Many Requests")
                         << TFailureKind::Refused << ResultErrors::EngineDisabled
                         << u"The service answered HTTP 429 Too Many Requests"_s << true;
    QTest::newRow("503 over HTTP/2, no phrase")
        << Status(503, QString(), "HTTP/2 503") << TFailureKind::Refused << ResultErrors::EngineDisabled
        << u"The service answered HTTP 503"_s << true;
    QTest::newRow("503 without a status line")
        << Status(503, QString(), "HTTP status 503") << TFailureKind::Refused << ResultErrors::EngineDisabled
        << u"The service answered HTTP 503"_s << true;
    QTest::newRow("500") << Status(500, u"Internal Server Error"_s, "HTTP/1.1 500 Internal Server Error")
                         << TFailureKind::Status << parseFailed
                         << u"The service answered HTTP 500 Internal Server Error"_s << false;
    QTest::newRow("redirect") << Status(302, u"Found"_s, "HTTP/1.1 302 Found") << TFailureKind::Status
                              << parseFailed << u"The service answered HTTP 302 Found"_s << false;
    QTest::newRow("untrusted certificate")
        << Error(THttpFailureKind::Tls, "SSL certificate problem: self-signed certificate",
                 u"SSL certificate problem: self-signed certificate"_s)
        << TFailureKind::Tls << parseFailed
        << u"The secure connection to translate.googleapis.com failed: SSL certificate problem: self-signed "
           u"certificate"_s
        << false;
    QTest::newRow("cancelled") << Error(THttpFailureKind::Other, "The request was cancelled.")
                               << TFailureKind::Other << parseFailed << u"The request was cancelled"_s
                               << false;
    QTest::newRow("answer too large")
        << Error(THttpFailureKind::Other, "The answer is larger than 33554432 bytes.") << TFailureKind::Other
        << parseFailed << u"The answer is larger than 33554432 bytes"_s << false;
    QTest::newRow("unreadable certificate file")
        << Error(THttpFailureKind::Other,
                 R"(PARLINO_CA_FILE names "/x.pem", which cannot be read: No such file or directory)")
        << TFailureKind::Other << parseFailed
        << uR"(PARLINO_CA_FILE names "/x.pem", which cannot be read: No such file or directory)"_s << false;
}

void TestOutcome::failures()
{
    QFETCH(THttpError, error);
    QFETCH(TFailureKind, kind);
    QFETCH(QString, shown);
    QFETCH(QString, cause);
    QFETCH(bool, fallsBack);

    QCOMPARE(FailureKindOf(error), kind);
    QCOMPARE(ShownText(kind), shown);
    QCOMPARE(FallsBack(error), fallsBack);

    const TOutcome outcome = DecideOutcome(ServiceFailed(error), Context());
    const TFailure* failure = outcome.Failure();
    QVERIFY(failure);
    QVERIFY(!outcome.Translation());
    QCOMPARE(failure->Kind, kind);
    QCOMPARE(failure->Shown, shown);
    QCOMPARE(failure->Cause, cause);
    QCOMPARE(outcome.StatusText(), cause);
    QCOMPARE(failure->Detail, error.Text());
    QVERIFY(outcome.ExchangeFailed());
    QVERIFY(!SaysWinsock(failure->Shown + failure->Cause + failure->Detail));
}

void TestOutcome::offlineStandsIn_data()
{
    QTest::addColumn<THttpError>("error");
    QTest::addColumn<QString>("reason");

    // The words the status bar has for the same failure without Apertium.
    QTest::newRow("unreachable") << Error(THttpFailureKind::Resolve,
                                          "Could not resolve host: translate.googleapis.com")
                                 << u"Could not reach translate.googleapis.com: its name could not be "
                                    u"resolved (no network?)"_s;
    QTest::newRow("refused connection")
        << Error(THttpFailureKind::Connect,
                 "Failed to connect to 127.0.0.1 port 1 after 0 ms: Couldn't connect\n",
                 u"connection refused"_s)
        << u"Could not reach translate.googleapis.com: connection refused"_s;
    QTest::newRow("proxy") << Error(THttpFailureKind::ProxyConnect, "Failed to connect to 10.0.0.1")
                           << u"The proxy 10.0.0.1:8080 did not answer"_s;
    QTest::newRow("reset") << Error(THttpFailureKind::Broken, "Recv failure: Connection reset by peer",
                                    QString::fromLatin1(ConnectionResetDetail))
                           << u"The connection was reset before the answer was complete"_s;
    QTest::newRow("timed out") << Error(THttpFailureKind::TimedOut, "Operation timed out", QString(), 60)
                               << u"No answer within 60 s"_s;
    QTest::newRow("closed") << Error(THttpFailureKind::Closed, "Empty reply from server")
                            << u"The connection was closed before the answer was complete"_s;
    QTest::newRow("429") << Status(429, u"Too Many Requests"_s, "HTTP/1.1 429 Too Many Requests")
                         << u"The service answered HTTP 429 Too Many Requests"_s;
    QTest::newRow("503") << Status(503, u"Service Unavailable"_s, "HTTP/1.1 503 Service Unavailable")
                         << u"The service answered HTTP 503 Service Unavailable"_s;
    QTest::newRow("403 that is a rate limit")
        << Status(403, u"Rate Limit Exceeded"_s, "HTTP/1.1 403 Rate Limit Exceeded")
        << u"The service answered HTTP 403 Rate Limit Exceeded"_s;
}

void TestOutcome::offlineStandsIn()
{
    QFETCH(THttpError, error);
    QFETCH(QString, reason);

    QVERIFY(FallsBack(error));
    TFetchOutcome fetched = ServiceFailed(error);
    fetched.Offline = u"ES:Hello"_s;
    TOutcome outcome = DecideOutcome(std::move(fetched), Context(u"en"_s, u"es"_s));
    TTranslation* translation = outcome.Translation();
    QVERIFY(translation);
    QCOMPARE(translation->Text, u"ES:Hello"_s);
    QCOMPARE(translation->Engine, TEngineId::Apertium);
    QCOMPARE(translation->Notice, u"Offline translation (Apertium): "_s + reason);
    QCOMPARE(outcome.StatusText(), translation->Notice);
    QCOMPARE(OfflineNotice(error, Context(u"en"_s, u"es"_s)), translation->Notice);
    QVERIFY(!outcome.ExchangeFailed());
}

void TestOutcome::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    // Empty when the answer is no translation.
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("translated");

    QTest::newRow("translation") << QByteArray(R"([[["Hallo ","Hello "],["Welt","world"]]])")
                                 << u"Hallo Welt"_s << true;
    // An answer that reads but holds no text is an empty translation.
    QTest::newRow("no segments") << QByteArray("[[]]") << QString() << true;
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << QString() << false;
    QTest::newRow("empty") << QByteArray() << QString() << false;
    // An answer never passes for a failed exchange, whatever it says.
    QTest::newRow("the closed text as an answer")
        << QByteArray("Connection Closed Gracefully.") << QString() << false;
    QTest::newRow("the timed-out text as an answer")
        << QByteArray("Socket Error # 10060\r\nConnection timed out.") << QString() << false;
    QTest::newRow("a status line as an answer") << QByteArray("HTTP/1.1 403 Forbidden") << QString() << false;
}

void TestOutcome::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, translation);
    QFETCH(bool, translated);

    TFetchOutcome fetched;
    fetched.Answer = answer;
    const TOutcome outcome = DecideOutcome(std::move(fetched), Context());
    QVERIFY(!outcome.ExchangeFailed());
    if (translated) {
        QVERIFY(outcome.Translation());
        QCOMPARE(outcome.Translation()->Text, translation);
        QCOMPARE(outcome.Translation()->Engine, TEngineId::Service);
        QCOMPARE(outcome.StatusText(), QString());
        return;
    }
    const TFailure* failure = outcome.Failure();
    QVERIFY(failure);
    QCOMPARE(failure->Kind, TFailureKind::Unreadable);
    QCOMPARE(failure->Shown, ResultErrors::ParseFailed);
    QCOMPARE(failure->Cause, u"The answer was not a translation"_s);
    QCOMPARE(failure->Detail, QString::fromUtf8(answer));
}

void TestOutcome::longAnswerDetailIsBounded()
{
    TFetchOutcome fetched;
    fetched.Answer = QByteArray(1024 * 1024, 'z');
    const TOutcome outcome = DecideOutcome(std::move(fetched), Context());
    QVERIFY(outcome.Failure());
    QVERIFY(outcome.Failure()->Detail.startsWith(u"zzzz"_s));
    QVERIFY(outcome.Failure()->Detail.size() <= 4096);
}

void TestOutcome::proxyProblemComesFirst()
{
    TFailureContext context = Context();
    context.ProxyProblem = u"'70000' is not a valid port number (1-65535)"_s;
    const QString cause =
        u"The proxy settings are not in use: '70000' is not a valid port number (1-65535)"_s;

    const TOutcome refused =
        DecideOutcome(ServiceFailed(Error(THttpFailureKind::Connect, "x", u"connection refused"_s)), context);
    QVERIFY(refused.Failure());
    QCOMPARE(refused.Failure()->Cause, cause);

    TFetchOutcome fetched;
    fetched.Answer = "<html>";
    const TOutcome unreadable = DecideOutcome(std::move(fetched), context);
    QVERIFY(unreadable.Failure());
    QCOMPARE(unreadable.Failure()->Cause, cause);
}

void TestOutcome::offlineFailureJoinsTheCause_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("offlineFailure");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("cause");

    const QString service = u"The service answered HTTP 429 Too Many Requests"_s;
    QTest::newRow("no pair, none in Debian")
        << "de" << u"No Apertium language pair is installed for en to de."_s << true
        << service + u". Offline: No Apertium language pair is installed for en to de."_s;
    QTest::newRow("no pair, one in Debian")
        << "ca" << u"No Apertium language pair is installed for en to ca."_s << true
        << service + u". Offline: No Apertium language pair is installed for en to ca. Debian's package "
                     u"apertium-eng-cat may translate this pair."_s;
    QTest::newRow("Apertium failed") << "ca" << u"Apertium stopped unexpectedly."_s << false
                                     << service + u". Offline: Apertium stopped unexpectedly."_s;
}

void TestOutcome::offlineFailureJoinsTheCause()
{
    QFETCH(QString, to);
    QFETCH(QString, offlineFailure);
    QFETCH(bool, missing);
    QFETCH(QString, cause);

    TFetchOutcome fetched =
        ServiceFailed(Status(429, u"Too Many Requests"_s, "HTTP/1.1 429 Too Many Requests"));
    fetched.OfflineFailure = offlineFailure;
    fetched.OfflineMissing = missing;
    const TOutcome outcome = DecideOutcome(std::move(fetched), Context(u"en"_s, to));
    QVERIFY(outcome.Failure());
    QCOMPARE(outcome.Failure()->Shown, ResultErrors::EngineDisabled);
    QCOMPARE(outcome.Failure()->Cause, cause);
    QVERIFY(outcome.ExchangeFailed());
}

void TestOutcome::internalFailure()
{
    const TOutcome outcome = InternalFailure("std::bad_alloc");
    QVERIFY(outcome.Failure());
    QCOMPARE(outcome.Failure()->Kind, TFailureKind::Other);
    QCOMPARE(outcome.Failure()->Shown, ResultErrors::ParseFailed);
    QCOMPARE(outcome.Failure()->Cause, u"The translation failed inside Parlino: std::bad_alloc"_s);
    QVERIFY(outcome.ExchangeFailed());
}

QTEST_GUILESS_MAIN(TestOutcome)
#include "tst_outcome.moc"
