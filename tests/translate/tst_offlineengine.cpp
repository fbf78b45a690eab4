#include "fakeapertium.h"
#include "jobreceiver.h"
#include "translate/fallback.h"
#include "translate/httpclient.h"
#include "translate/offlineengine.h"
#include "translate/outcome.h"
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

// A client that answers, or fails in a chosen way when there is no answer.
class TScriptedHttpClient final : public IHttpClient
{
public:
    TScriptedHttpClient(THttpError failure, QByteArray answer)
        : FFailure(std::move(failure)), FAnswer(std::move(answer))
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
        if (FAnswer.isEmpty())
            throw FFailure;
        return FAnswer;
    }
    THttpError FFailure;
    QByteArray FAnswer;
};

THttpError Status(int code, const char* reason)
{
    return THttpError("HTTP/1.1 " + std::to_string(code) + ' ' + reason,
                      THttpStatus{code, QString::fromLatin1(reason)});
}

QString TranslateOrError(TOfflineEngine& engine, const QString& text, const QString& from, const QString& to)
{
    try {
        return engine.Translate(text, from, to);
    } catch (const TEngineError& e) {
        return u"error: "_s + e.Text();
    }
}

} // namespace

Q_DECLARE_METATYPE(THttpError)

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
    QTest::addColumn<THttpError>("failure");
    // When not empty, the service answers this instead of failing.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("fallbackOn");
    QTest::addColumn<int>("event");
    // The result pane's text: the offline translation or the designed text.
    QTest::addColumn<QString>("shown");
    // The offline notice; empty when the offline engine did not translate.
    QTest::addColumn<QString>("notice");

    const int done = TJobReceiver::Done;
    const int failed = TJobReceiver::Failed;
    const QString noHostText = u"Could not resolve host: translate.googleapis.com"_s;
    const THttpError noHost(noHostText.toStdString(), THttpFailureKind::Resolve, noHostText);
    const THttpError timedOut("Operation timed out", THttpFailureKind::TimedOut, QString(), 60);
    const THttpError closed("Empty reply from server", THttpFailureKind::Closed);
    const QByteArray none;
    const QString offline = u"ES:Hello"_s;
    const QString parseFailed = ResultErrors::ParseFailed;
    const QString prefix = u"Offline translation (Apertium): "_s;

    // Failures that fall back, with a pair installed.
    QTest::newRow("unreachable")
        << noHost << none << Translates << "en"
        << "es" << true << done << offline
        << prefix + u"Could not reach 127.0.0.1: its name could not be resolved (no network?)"_s;
    QTest::newRow("timed out") << timedOut << none << Translates << "en"
                               << "es" << true << done << offline << prefix + u"No answer within 60 s"_s;
    QTest::newRow("closed") << closed << none << Translates << "en"
                            << "es" << true << done << offline
                            << prefix + u"The connection was closed before the answer was complete"_s;
    QTest::newRow("429") << Status(429, "Too Many Requests") << none << Translates << "en"
                         << "es" << true << done << offline
                         << prefix + u"The service answered HTTP 429 Too Many Requests"_s;
    QTest::newRow("503") << Status(503, "Service Unavailable") << none << Translates << "en"
                         << "es" << true << done << offline
                         << prefix + u"The service answered HTTP 503 Service Unavailable"_s;

    // Failures that never fall back.
    QTest::newRow("403") << Status(403, "Forbidden") << none << Translates << "en"
                         << "es" << true << failed << ResultErrors::EngineDisabled << "";
    QTest::newRow("500") << Status(500, "Internal Server Error") << none << Translates << "en"
                         << "es" << true << failed << parseFailed << "";
    QTest::newRow("unreadable answer") << noHost << QByteArray("<html>busy</html>") << Translates << "en"
                                       << "es" << true << done << parseFailed << "";

    // A failure that falls back, but nothing offline can take it.
    QTest::newRow("no pair") << noHost << none << Translates << "en"
                             << "de" << true << failed << parseFailed << "";
    QTest::newRow("detect language") << noHost << none << Translates << "auto"
                                     << "es" << true << failed << parseFailed << "";
    QTest::newRow("setting off") << noHost << none << Translates << "en"
                                 << "es" << false << failed << parseFailed << "";
    QTest::newRow("Apertium fails") << timedOut << none << Fails << "en"
                                    << "es" << true << failed << ResultErrors::TimedOut << "";
    QTest::newRow("Apertium says nothing") << noHost << none << SaysNothing << "en"
                                           << "es" << true << failed << parseFailed << "";
    QTest::newRow("Apertium missing") << noHost << none << QByteArray() << "en"
                                      << "es" << true << failed << parseFailed << "";
}

void TestOfflineEngine::jobFallsBack()
{
    QFETCH(THttpError, failure);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, fallbackOn);
    QFETCH(int, event);
    QFETCH(QString, shown);
    QFETCH(QString, notice);

    std::unique_ptr<TFakeApertium> apertium;
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    if (behaviour.isEmpty())
        qputenv("PATH", QFile::encodeName(empty.path()));
    else
        apertium = std::make_unique<TFakeApertium>(behaviour);
    TScriptedHttpClient http(failure, answer);
    TOfflineEngine engine;
    TJobReceiver window;
    QPointer<TTranslationWorker> job =
        window.Start(http, u"Hello"_s, from, to, u"https://127.0.0.1:1"_s, fallbackOn ? &engine : nullptr);
    QTRY_COMPARE(window.FEvents, QList<int>{event});
    qputenv("PATH", path);
    const TOutcome& outcome = window.FOutcomes.at(0);
    if (const TTranslation* translation = outcome.Translation()) {
        QCOMPARE(translation->Text, shown);
        QCOMPARE(translation->Engine, TEngineId::Apertium);
        QCOMPARE(translation->Notice, notice);
    } else {
        QVERIFY(notice.isEmpty());
        QCOMPARE(outcome.Failure()->Shown, shown);
    }
    // Apertium runs only for a failure that falls back, with a pair for the
    // languages.
    if (apertium)
        QCOMPARE(apertium->Translated(),
                 fallbackOn && answer.isEmpty() && FallsBack(failure) && to == u"es"_s && from == u"en"_s);
    QTRY_VERIFY(job.isNull());
}

QTEST_GUILESS_MAIN(TestOfflineEngine)
#include "tst_offlineengine.moc"
