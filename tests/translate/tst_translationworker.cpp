#include "jobreceiver.h"
#include "testserver.h"
#include "translate/httpclient.h"
#include "translate/outcome.h"
#include "translate/translationworker.h"

#include <QPointer>
#include <QTest>

class TestTranslationWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit()); }
    void outcomes_data();
    void outcomes();
    void abortEndsAJobThatWaitsForever();
};

void TestTranslationWorker::outcomes_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("event");
    // The translation, or the failure's designed text.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QByteArray>("requestLine");

    const QByteArray get = "GET /translate_a/single?client=gtx&dt=t&q=Hello&sl=en&tl=de HTTP/1.1";
    QTest::newRow("done") << TReply::Json(R"([[["Hallo"]]])") << QStringLiteral("Hello")
                          << int(TJobReceiver::Done) << QStringLiteral("Hallo") << QString() << get;
    QTest::newRow("long text as POST")
        << TReply::Json("[[]]") << QString(2000, QLatin1Char('a')) << int(TJobReceiver::Done) << QString()
        << QString() << QByteArray("POST /translate_a/single HTTP/1.1");
    // An answer came: done, though it is no translation.
    QTest::newRow("not JSON") << TReply::Json("<html>busy</html>") << QStringLiteral("Hello")
                              << int(TJobReceiver::Done) << ResultErrors::ParseFailed
                              << QStringLiteral("The answer was not a translation") << get;
    QTest::newRow("403") << TReply::Status("HTTP/1.1 403 Forbidden", "denied") << QStringLiteral("Hello")
                         << int(TJobReceiver::Failed) << ResultErrors::EngineDisabled
                         << QStringLiteral("The service answered HTTP 403 Forbidden") << get;
    QTest::newRow("closed") << TReply::Closed() << QStringLiteral("Hello") << int(TJobReceiver::Failed)
                            << ResultErrors::ConnectionClosed
                            << QStringLiteral("The connection was closed before the answer was complete")
                            << get;
    QTest::newRow("silent") << TReply::Silent() << QStringLiteral("Hello") << int(TJobReceiver::Failed)
                            << ResultErrors::TimedOut << QStringLiteral("No answer within 1 s") << get;
}

void TestTranslationWorker::outcomes()
{
    QFETCH(TReply, reply);
    QFETCH(QString, text);
    QFETCH(int, event);
    QFETCH(QString, shown);
    QFETCH(QString, cause);
    QFETCH(QByteArray, requestLine);

    TTestHttpsServer server;
    server.AnswerAlways(reply);
    THttpClient http;
    http.PrepareRequestHeaders();
    http.SetStallTimeout(std::chrono::milliseconds(500));
    TJobReceiver window;
    QPointer<TTranslationWorker> job =
        window.Start(http, text, QStringLiteral("en"), QStringLiteral("de"), server.BaseUrl());
    QTRY_COMPARE(window.FEvents, QList<int>{event});
    const TOutcome& outcome = window.FOutcomes.at(0);
    if (const TTranslation* translation = outcome.Translation()) {
        QCOMPARE(translation->Text, shown);
        QCOMPARE(translation->Engine, TEngineId::Service);
    } else {
        QCOMPARE(outcome.Failure()->Shown, shown);
        QVERIFY2(!outcome.Failure()->Detail.contains(QStringLiteral("Socket Error")),
                 qPrintable(outcome.Failure()->Detail));
    }
    QCOMPARE(outcome.StatusText(), cause);
    QCOMPARE(outcome.ExchangeFailed(), event == TJobReceiver::Failed);
    QCOMPARE(server.Requests().value(0).RequestLine, requestLine);
    // The worker frees itself once its body has returned.
    QTRY_VERIFY(job.isNull());
}

void TestTranslationWorker::abortEndsAJobThatWaitsForever()
{
    TTestHttpsServer server;
    server.AnswerAlways(TReply::Silent());
    THttpClient http;
    http.PrepareRequestHeaders();
    TJobReceiver window;
    QPointer<TTranslationWorker> job = window.Start(http, QStringLiteral("Hi"), QStringLiteral("en"),
                                                    QStringLiteral("de"), server.BaseUrl());
    QTRY_VERIFY(!server.Requests().isEmpty());
    http.Abort();
    QVERIFY(job->wait(10'000));
    QTRY_COMPARE(window.FEvents, QList<int>{TJobReceiver::Failed});
    QCOMPARE(window.FOutcomes.at(0).StatusText(), QStringLiteral("The request was cancelled"));
}

QTEST_GUILESS_MAIN(TestTranslationWorker)
#include "tst_translationworker.moc"
