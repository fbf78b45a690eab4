#include "jobreceiver.h"
#include "testserver.h"
#include "translate/parse.h"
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
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("requestLine");

    QTest::newRow("done") << TReply::Json(R"([[["Hallo"]]])") << QStringLiteral("Hello")
                          << int(TJobReceiver::Done) << QByteArray(R"([[["Hallo"]]])")
                          << QByteArray(
                                 "GET /translate_a/single?client=gtx&dt=t&q=Hello&sl=en&tl=de HTTP/1.1");
    QTest::newRow("long text as POST")
        << TReply::Json("[[]]") << QString(2000, QLatin1Char('a')) << int(TJobReceiver::Done)
        << QByteArray("[[]]") << QByteArray("POST /translate_a/single HTTP/1.1");
    QTest::newRow("403") << TReply::Status("HTTP/1.1 403 Forbidden", "denied") << QStringLiteral("Hello")
                         << int(TJobReceiver::Failed) << QByteArray("HTTP/1.1 403 Forbidden")
                         << QByteArray(
                                "GET /translate_a/single?client=gtx&dt=t&q=Hello&sl=en&tl=de HTTP/1.1");
}

void TestTranslationWorker::outcomes()
{
    QFETCH(TReply, reply);
    QFETCH(QString, text);
    QFETCH(int, event);
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, requestLine);

    TTestHttpsServer server;
    server.AnswerAlways(reply);
    THttpClient http;
    http.PrepareRequestHeaders();
    TJobReceiver window;
    QPointer<TTranslationWorker> job =
        window.Start(http, text, QStringLiteral("en"), QStringLiteral("de"), server.BaseUrl());
    QTRY_COMPARE(window.FEvents, QList<int>{event});
    QCOMPARE(window.FResults.value(0).Buffer, buffer);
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
    QVERIFY(!window.FResults.value(0).Buffer.isEmpty());
}

QTEST_GUILESS_MAIN(TestTranslationWorker)
#include "tst_translationworker.moc"
