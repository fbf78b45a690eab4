#include "fakeapertium.h"
#include "jobreceiver.h"
#include "translate/fallback.h"
#include "translate/offlineengine.h"
#include "translate/parse.h"
#include "translate/translationworker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

using namespace Qt::StringLiterals;
using namespace FakeApertium;

namespace {

// A client that fails in a chosen way, or answers.
class TScriptedHttpClient final : public IHttpClient
{
public:
    TScriptedHttpClient(QByteArray failure, bool unreachable, QByteArray answer)
        : FFailure(std::move(failure)), FUnreachable(unreachable), FAnswer(std::move(answer))
    {}
    void PrepareRequestHeaders() override {}
    QByteArray Get(const QByteArray&) override { return Reply(); }
    QByteArray Post(const QByteArray&, const QByteArray&) override { return Reply(); }
    void SetProxy(const TProxySettings&) override {}
    TProxySettings Proxy() const override { return {}; }
    void Abort() override {}

private:
    QByteArray Reply()
    {
        if (!FFailure.isEmpty())
            throw THttpError(FFailure.toStdString(), FUnreachable);
        return FAnswer;
    }
    QByteArray FFailure;
    bool FUnreachable;
    QByteArray FAnswer;
};

QString TranslateOrError(TOfflineEngine& engine, const QString& text, const QString& from, const QString& to)
{
    try {
        return engine.Translate(text, from, to);
    } catch (const TEngineError& e) {
        return u"error: "_s + e.Text();
    }
}

} // namespace

class TestOfflineEngine : public QObject
{
    Q_OBJECT

private slots:
    void passesTextAsIs();
    void failures_data();
    void failures();
    void boundsTheChild_data();
    void boundsTheChild();
    void abortEndsTheChild();
    void listsPairsOncePerRun();
    void jobFallsBack_data();
    void jobFallsBack();
};

void TestOfflineEngine::passesTextAsIs()
{
    TFakeApertium apertium(Translates);
    TOfflineEngine engine;
    // Shell characters and options in the text are text, nothing else.
    const QString text = u"Hello\r\nWorld \u00FC $(touch x) -z; 'a' \"b\""_s;
    QCOMPARE(engine.Translate(text, u"en"_s, u"es"_s), u"ES:"_s + text);
    QCOMPARE(apertium.Args(), QByteArray("-u\neng-spa\n"));
    QCOMPARE(apertium.Input(), text.toUtf8());
}

void TestOfflineEngine::failures_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("run");

    QTest::newRow("no pair") << Translates << "en"
                             << "de"
                             << "error: No Apertium language pair is installed for en to de." << false;
    QTest::newRow("detect language") << Translates << "auto"
                                     << "es"
                                     << "error: Offline translation needs the source language; it cannot "
                                        "detect it."
                                     << false;
    QTest::newRow("fails") << Fails << "en"
                           << "es"
                           << "error: Apertium failed: Error: the pair is broken" << true;
    QTest::newRow("fails silently") << QByteArray("exit 4") << "en"
                                    << "es"
                                    << "error: Apertium ended with status 4." << true;
    QTest::newRow("crashes") << Crashes << "en"
                             << "es"
                             << "error: Apertium stopped unexpectedly." << true;
    QTest::newRow("empty translation") << SaysNothing << "en"
                                       << "es"
                                       << "error: Apertium gave no translation." << true;
}

void TestOfflineEngine::failures()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, outcome);
    QFETCH(bool, run);

    TFakeApertium apertium(behaviour);
    TOfflineEngine engine;
    QCOMPARE(TranslateOrError(engine, u"Hello"_s, from, to), outcome);
    QCOMPARE(apertium.Translated(), run);
}

void TestOfflineEngine::boundsTheChild_data()
{
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("hangs") << Hangs << "error: Apertium gave no translation within 0.5 seconds.";
    QTest::newRow("floods") << Floods << "error: Apertium's translation is larger than 65536 bytes.";
}

void TestOfflineEngine::boundsTheChild()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, outcome);

    TFakeApertium apertium(behaviour);
    TOfflineEngine engine;
    engine.SetTimeout(std::chrono::milliseconds(500));
    engine.SetMaxOutputSize(64 * 1024);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(TranslateOrError(engine, u"Hello"_s, u"en"_s, u"es"_s), outcome);
    QVERIFY(timer.elapsed() < 10'000);
    // Not only the script: what it started is gone too.
    QVERIFY(apertium.Child() > 0);
    QTRY_VERIFY(!Running(apertium.Child()));
}

void TestOfflineEngine::abortEndsTheChild()
{
    TFakeApertium apertium(Hangs);
    TOfflineEngine engine;
    QString outcome;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { outcome = TranslateOrError(engine, u"Hello"_s, u"en"_s, u"es"_s); }));
    worker->start();
    QTRY_VERIFY(apertium.Child() > 0);
    QElapsedTimer timer;
    timer.start();
    engine.Abort();
    QVERIFY(worker->wait(5'000));
    QVERIFY(timer.elapsed() < 2'000);
    QCOMPARE(outcome, u"error: The offline translation was cancelled."_s);
    QTRY_VERIFY(!Running(apertium.Child()));
    // An aborted engine starts nothing more.
    QFile::remove(apertium.Path(u"args"_s));
    QCOMPARE(TranslateOrError(engine, u"Hello"_s, u"en"_s, u"es"_s),
             u"error: The offline translation was cancelled."_s);
    QVERIFY(!apertium.Translated());
}

void TestOfflineEngine::listsPairsOncePerRun()
{
    TFakeApertium apertium(Translates, "  eng-spa\n  spa-eng\n  spa-eng_US\n  eng-spa-tagger\n");
    TOfflineEngine engine;
    QCOMPARE(engine.Pairs().Modes().size(), 3);
    QVERIFY(engine.Covers(u"es"_s, u"en"_s));
    QCOMPARE(engine.Translate(u"Hola"_s, u"es"_s, u"en"_s), u"ES:Hola"_s);
    QCOMPARE(apertium.Args(), QByteArray("-u\nspa-eng_US\n"));
    QVERIFY(!TOfflineEngine().Covers(u"en"_s, u"de"_s));
    QCOMPARE(apertium.Listings(), 1);
}

void TestOfflineEngine::jobFallsBack_data()
{
    QTest::addColumn<QByteArray>("failure");
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("fallbackOn");
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("buffer");

    const int done = TJobReceiver::Done;
    const int failed = TJobReceiver::Failed;
    const QByteArray noHost = "Could not resolve host: translate.googleapis.com";
    const QByteArray none;
    const QByteArray offline = "ES:Hello";

    // Failures that fall back, with a pair installed.
    QTest::newRow("unreachable") << noHost << true << none << Translates << "en"
                                 << "es" << true << done << QString::fromLatin1(noHost) << offline;
    QTest::newRow("timed out") << QByteArray(HttpFailures::TimedOut) << false << none << Translates << "en"
                               << "es" << true << done << ResultErrors::TimedOut << offline;
    QTest::newRow("closed") << QByteArray(HttpFailures::ConnectionClosed) << false << none << Translates
                            << "en"
                            << "es" << true << done << ResultErrors::ConnectionClosed << offline;
    QTest::newRow("429") << QByteArray("HTTP/1.1 429 Too Many Requests") << false << none << Translates
                         << "en"
                         << "es" << true << done << ResultErrors::EngineDisabled << offline;
    QTest::newRow("503") << QByteArray("HTTP/1.1 503 Service Unavailable") << false << none << Translates
                         << "en"
                         << "es" << true << done << ResultErrors::EngineDisabled << offline;

    // Failures that never fall back.
    QTest::newRow("403") << QByteArray("HTTP/1.1 403 Forbidden") << false << none << Translates << "en"
                         << "es" << true << failed << "" << QByteArray("HTTP/1.1 403 Forbidden");
    QTest::newRow("500") << QByteArray("HTTP/1.1 500 Internal Server Error") << false << none << Translates
                         << "en"
                         << "es" << true << failed << "" << QByteArray("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("unreadable answer")
        << none << false << QByteArray("<html>busy</html>") << Translates << "en"
        << "es" << true << done << "" << QByteArray("<html>busy</html>");

    // A failure that falls back, but nothing offline can take it.
    QTest::newRow("no pair") << noHost << true << none << Translates << "en"
                             << "de" << true << failed << "" << noHost;
    QTest::newRow("detect language") << noHost << true << none << Translates << "auto"
                                     << "es" << true << failed << "" << noHost;
    QTest::newRow("setting off") << noHost << true << none << Translates << "en"
                                 << "es" << false << failed << "" << noHost;
    QTest::newRow("Apertium fails") << QByteArray(HttpFailures::TimedOut) << false << none << Fails << "en"
                                    << "es" << true << failed << "" << QByteArray(HttpFailures::TimedOut);
    QTest::newRow("Apertium says nothing") << noHost << true << none << SaysNothing << "en"
                                           << "es" << true << failed << "" << noHost;
    QTest::newRow("Apertium missing") << noHost << true << none << QByteArray() << "en"
                                      << "es" << true << failed << "" << noHost;
}

void TestOfflineEngine::jobFallsBack()
{
    QFETCH(QByteArray, failure);
    QFETCH(bool, unreachable);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, fallbackOn);
    QFETCH(int, event);
    QFETCH(QString, reason);
    QFETCH(QByteArray, buffer);

    std::unique_ptr<TFakeApertium> apertium;
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    if (behaviour.isEmpty())
        qputenv("PATH", QFile::encodeName(empty.path()));
    else
        apertium = std::make_unique<TFakeApertium>(behaviour);
    TScriptedHttpClient http(failure, unreachable, answer);
    TOfflineEngine engine;
    TJobReceiver window;
    QPointer<TTranslationWorker> job =
        window.Start(http, u"Hello"_s, from, to, u"https://127.0.0.1:1"_s, fallbackOn ? &engine : nullptr);
    QTRY_COMPARE(window.FEvents, QList<int>{event});
    qputenv("PATH", path);
    const TJobResult result = window.FResults.value(0);
    QCOMPARE(result.Buffer, buffer);
    QCOMPARE(result.Offline, !reason.isEmpty());
    QCOMPARE(result.Offline ? FallbackReason(*result.ServiceFailure) : QString(), reason);
    // Apertium runs only for a failure that falls back, with a pair for the
    // languages.
    if (apertium)
        QCOMPARE(apertium->Translated(), fallbackOn &&
                                             FallsBack(THttpError(failure.toStdString(), unreachable)) &&
                                             to == u"es"_s && from == u"en"_s);
    QTRY_VERIFY(job.isNull());
}

QTEST_GUILESS_MAIN(TestOfflineEngine)
#include "tst_offlineengine.moc"
