#include "app/frm_Main.h"
#include "events.h"
#include "fakeapertium.h"
#include "inikeys.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "testserver.h"
#include "translate/outcome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FakeApertium;

namespace {

const QString General = u"General"_s;
const QString OfflinePrefix = u"Offline translation (Apertium): "_s;
} // namespace

class TestOfflineWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void offlineNoticeGoesWithTheNextResult();
    void quittingDuringAnOfflineJob();
    void cancellingAnOfflineJob();
    void realPairAgainstUnreachableService();

private:
    void Open(const QString& from, const QString& to, const QString& serviceUrl);
    void Translate(const QString& text);

    std::unique_ptr<TTestHttpsServer> FServer;
    QTemporaryDir FDir;
    QPointer<TfrmMain> FWindow;
};

void TestOfflineWindow::initTestCase()
{
    qputenv("PARLINO_CA_FILE", TTestHttpsServer::CaFile().toLocal8Bit());
}

void TestOfflineWindow::init()
{
    FServer = std::make_unique<TTestHttpsServer>();
    Settings.IniPath = FDir.filePath(u"Parlino.ini"_s);
    QFile::remove(Settings.IniPath);
}

void TestOfflineWindow::cleanup()
{
    delete FWindow.data();
    FServer.reset();
}

void TestOfflineWindow::Open(const QString& from, const QString& to, const QString& serviceUrl)
{
    WriteStringKey(Settings.IniPath, General, u"FromLang"_s, from);
    WriteStringKey(Settings.IniPath, General, u"ToLang"_s, to);
    FWindow = new TfrmMain();
    Settings.ServiceBaseUrl = serviceUrl;
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
}

void TestOfflineWindow::Translate(const QString& text)
{
    ShowTextInPane(*FWindow->Controls().E1, text);
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->Controls().btnTrans->isEnabled(), 20'000);
}

void TestOfflineWindow::outcomes_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QString>("offlineSetting");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("bar");

    const QByteArray unreachable;
    QTest::newRow("429") << QByteArray("HTTP/1.1 429 Too Many Requests") << ""
                         << "es"
                         << "ES:Hello"
                         << OfflinePrefix + u"The service answered HTTP 429 Too Many Requests"_s;
    QTest::newRow("unreachable") << unreachable << ""
                                 << "es"
                                 << "ES:Hello"
                                 << OfflinePrefix + u"Could not reach 127.0.0.1: connection refused"_s;
    // The designed text in the pane, the cause in the status bar.
    QTest::newRow("403") << QByteArray("HTTP/1.1 403 Forbidden") << ""
                         << "es" << ResultErrors::EngineDisabled
                         << u"The service answered HTTP 403 Forbidden"_s;
    QTest::newRow("429, setting off")
        << QByteArray("HTTP/1.1 429 Too Many Requests") << "0"
        << "es" << ResultErrors::EngineDisabled << u"The service answered HTTP 429 Too Many Requests"_s;
    QTest::newRow("429, no pair") << QByteArray("HTTP/1.1 429 Too Many Requests") << ""
                                  << "de" << ResultErrors::EngineDisabled
                                  << u"The service answered HTTP 429 Too Many Requests. Offline: No Apertium "
                                     u"language pair is installed for en to de."_s;
    QTest::newRow("503, a pair Debian has")
        << QByteArray("HTTP/1.1 503 Service Unavailable") << ""
        << "ca" << ResultErrors::EngineDisabled
        << u"The service answered HTTP 503 Service Unavailable. Offline: No Apertium language pair is "
           u"installed "
           u"for en to ca. Debian's package apertium-eng-cat may translate this pair."_s;
}

void TestOfflineWindow::outcomes()
{
    QFETCH(QByteArray, refusal);
    QFETCH(QString, offlineSetting);
    QFETCH(QString, to);
    QFETCH(QString, pane);
    QFETCH(QString, bar);

    TFakeApertium apertium(Translates);
    FServer->AnswerAlways(TReply::Status(refusal));
    if (!offlineSetting.isEmpty())
        WriteStringKey(Settings.IniPath, General, u"OfflineFallback"_s, offlineSetting);
    Open(u"en"_s, to, refusal.isEmpty() ? Unreachable : FServer->BaseUrl());
    Translate(u"Hello"_s);
    QCOMPARE(PaneText(*FWindow->Controls().E2), pane);
    QVERIFY2(bar.isEmpty() ? FWindow->Controls().Bar->currentMessage().isEmpty()
                           : FWindow->Controls().Bar->currentMessage().startsWith(bar),
             qPrintable(FWindow->Controls().Bar->currentMessage()));
    QCOMPARE(QApplication::focusWidget(), FWindow->Controls().E2);
}

void TestOfflineWindow::offlineNoticeGoesWithTheNextResult()
{
    TFakeApertium apertium(Translates);
    bool busy = true;
    FServer->SetHandler([&busy](const TRecordedRequest&) {
        return busy ? TReply::Status("HTTP/1.1 503 Service Unavailable") : TReply::Json(R"([[["Hola"]]])");
    });
    Open(u"en"_s, u"es"_s, FServer->BaseUrl());
    Translate(u"Hello"_s);
    QCOMPARE(PaneText(*FWindow->Controls().E2), u"ES:Hello"_s);
    QVERIFY(FWindow->Controls().Bar->currentMessage().startsWith(OfflinePrefix));
    busy = false;
    ShowTextInPane(*FWindow->Controls().E1, u"Hello"_s);
    FWindow->Controls().btnTrans->click();
    // Gone as soon as the next translation starts, not only when it ends.
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), QString());
    QTRY_VERIFY(FWindow->Controls().btnTrans->isEnabled());
    QCOMPARE(PaneText(*FWindow->Controls().E2), u"Hola"_s);
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), QString());
}

void TestOfflineWindow::quittingDuringAnOfflineJob()
{
    TFakeApertium apertium(Hangs);
    Open(u"en"_s, u"es"_s, Unreachable);
    ShowTextInPane(*FWindow->Controls().E1, u"Hello"_s);
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(apertium.Child() > 0);
    QVERIFY(FWindow->Translating());
    QElapsedTimer timer;
    timer.start();
    delete FWindow.data();
    QVERIFY(timer.elapsed() < 5'000);
    // Apertium's whole pipeline goes with the window.
    QTRY_VERIFY(!Running(apertium.Child()));
    // Nor does anything the job left queued reach the destroyed window.
    DeliverPostedEvents();
}

void TestOfflineWindow::cancellingAnOfflineJob()
{
    TFakeApertium apertium(Hangs);
    Open(u"en"_s, u"es"_s, Unreachable);
    ShowTextInPane(*FWindow->Controls().E2, u"earlier"_s);
    ShowTextInPane(*FWindow->Controls().E1, u"Hello"_s);
    FWindow->Controls().btnTrans->click();
    QTRY_VERIFY(apertium.Child() > 0);

    FWindow->Controls().btnCancel->click();
    QVERIFY(!FWindow->Translating());
    QCOMPARE(PaneText(*FWindow->Controls().E2), u"earlier"_s);
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), u"Cancelled"_s);
    // Apertium's whole pipeline ends with the job, and the window stays as
    // the cancel left it.
    QTRY_VERIFY(!Running(apertium.Child()));
    DeliverPostedEvents();
    QCOMPARE(PaneText(*FWindow->Controls().E2), u"earlier"_s);
    QCOMPARE(FWindow->Controls().Bar->currentMessage(), u"Cancelled"_s);
}

void TestOfflineWindow::realPairAgainstUnreachableService()
{
    if (!RealPairInstalled())
        QSKIP("Apertium with its English-Spanish pair is not installed (apertium, apertium-eng-spa)");
    Open(u"en"_s, u"es"_s, Unreachable);
    Translate(u"Where is the station?\r\nI have a cat."_s);
    const QString result = PaneText(*FWindow->Controls().E2);
    const QStringList lines = result.split(u"\r\n"_s);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(u"Dónde"_s), qPrintable(result));
    QVERIFY2(lines[1].contains(u"gato"_s), qPrintable(result));
    QVERIFY(FWindow->Controls().Bar->currentMessage().startsWith(OfflinePrefix + u"Could not reach"_s));
}

QTEST_MAIN(TestOfflineWindow)
#include "tst_offlinewindow.moc"
