#include "translate/curlloader.h"
#include "translate/tlscheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The check that libcurl does TLS with OpenSSL: the loader against real
// libraries, and the cache that spares the child process on later starts.
class TestTlsCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadedLibrary_data();
    void loadedLibrary();
    void probeInThisProcess();
    void probeAnswerParsed_data();
    void probeAnswerParsed();

    void answerKeptUntilAFileChanges_data();
    void answerKeptUntilAFileChanges();
    void otherLibraryAskedAgain();
    void damagedCacheAskedAgain_data();
    void damagedCacheAskedAgain();
    void noAnswerRefusedAndNotKept();
    void otherFileAtCachePathLeftAlone_data();
    void otherFileAtCachePathLeftAlone();

private:
    bool Check(std::optional<TTlsProbeAnswer> answer);

    QTemporaryDir* FDir = nullptr;
    QString FCache;
    QString FWatched;
    int FProbes = 0;
};

void TestTlsCheck::init()
{
    FDir = new QTemporaryDir;
    QVERIFY(FDir->isValid());
    FCache = FDir->filePath(QStringLiteral("cache/Parlino/tls-check"));
    FWatched = FDir->filePath(QStringLiteral("libfake.so"));
    QFile watched(FWatched);
    QVERIFY(watched.open(QIODevice::WriteOnly));
    watched.write("version 1");
    FProbes = 0;
    qunsetenv("PARLINO_TEST_CURL_LIBRARY");
}

void TestTlsCheck::cleanup()
{
    qunsetenv("PARLINO_TEST_CURL_LIBRARY");
    delete FDir;
    FDir = nullptr;
}

bool TestTlsCheck::Check(std::optional<TTlsProbeAnswer> answer)
{
    return CachedTlsCheck(FCache, {FWatched}, [this, answer] {
        ++FProbes;
        return answer;
    });
}

void TestTlsCheck::loadedLibrary_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("openSsl");
    QTest::newRow("OpenSSL build") << QByteArray("libcurl.so.4") << true << true;
    QTest::newRow("GnuTLS build") << QByteArray("libcurl-gnutls.so.4") << true << false;
    QTest::newRow("missing") << QByteArray("libcurl-nowhere.so.4") << false << false;
    QTest::newRow("not libcurl") << QByteArray("libz.so.1") << false << false;
}

void TestTlsCheck::loadedLibrary()
{
    QFETCH(QByteArray, library);
    QFETCH(bool, loads);
    QFETCH(bool, openSsl);
    if (library == "libcurl-gnutls.so.4" &&
        !QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/") + QString::fromLatin1(library)) &&
        !QFile::exists(QStringLiteral("/lib/x86_64-linux-gnu/") + QString::fromLatin1(library)))
        QSKIP("libcurl3-gnutls is not installed");
    TCurlApi api;
    QString error;
    QCOMPARE(LoadCurlApi(library, &api, &error), loads);
    if (!loads) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(CurlUsesOpenSsl(api), openSsl);
}

void TestTlsCheck::probeInThisProcess()
{
    // The child's side, run here: it names libcurl and the TLS library.
    QTemporaryFile out;
    QVERIFY(out.open());
    fflush(stdout);
    const int saved = dup(fileno(stdout));
    QVERIFY(dup2(out.handle(), fileno(stdout)) >= 0);
    const int rc = RunTlsProbe();
    fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    QCOMPARE(rc, 0);
    out.seek(0);
    const std::optional<TTlsProbeAnswer> answer = ParseTlsProbeAnswer(out.readAll());
    QVERIFY(answer);
    QVERIFY(answer->UsesOpenSsl);
    const QString files = answer->FileLines.join(QLatin1Char('\n'));
    QVERIFY2(files.contains(QStringLiteral("/libcurl.so.4")), qPrintable(files));
    QVERIFY2(files.contains(QStringLiteral("/libssl.so")), qPrintable(files));
}

void TestTlsCheck::probeAnswerParsed_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("expected"); // -1 no answer, else UsesOpenSsl
    QTest::newRow("yes") << QByteArray("openssl 1\n1 2 3 4 /lib/libcurl.so.4\n") << 1;
    QTest::newRow("no") << QByteArray("openssl 0\n1 2 3 4 /lib/libcurl-gnutls.so.4\n") << 0;
    QTest::newRow("path with spaces") << QByteArray("openssl 1\n1 2 3 4 /my libs/libcurl.so.4\n") << 1;
    QTest::newRow("no files") << QByteArray("openssl 1\n") << -1;
    QTest::newRow("cut short") << QByteArray("openssl 1\n1 2 3 4 /lib/libcurl.so.4") << -1;
    QTest::newRow("other answer") << QByteArray("openssl yes\n1 2 3 4 /lib/libcurl.so.4\n") << -1;
    QTest::newRow("short file line") << QByteArray("openssl 1\n1 2 /lib/libcurl.so.4\n") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestTlsCheck::probeAnswerParsed()
{
    QFETCH(QByteArray, output);
    QFETCH(int, expected);
    const std::optional<TTlsProbeAnswer> answer = ParseTlsProbeAnswer(output);
    QCOMPARE(answer.has_value(), expected >= 0);
    if (answer)
        QCOMPARE(answer->UsesOpenSsl, expected == 1);
}

void TestTlsCheck::answerKeptUntilAFileChanges_data()
{
    QTest::addColumn<bool>("openSsl");
    QTest::newRow("OpenSSL") << true;
    QTest::newRow("another backend") << false;
}

void TestTlsCheck::answerKeptUntilAFileChanges()
{
    QFETCH(bool, openSsl);
    const TTlsProbeAnswer answer{openSsl, {}};
    QCOMPARE(Check(answer), openSsl);
    QCOMPARE(FProbes, 1);
    QCOMPARE(Check(std::nullopt), openSsl);
    QCOMPARE(FProbes, 1);

    // A library replaced by an upgrade is asked about again.
    QFile watched(FWatched);
    QVERIFY(watched.open(QIODevice::WriteOnly | QIODevice::Truncate));
    watched.write("version 22");
    watched.close();
    QCOMPARE(Check(TTlsProbeAnswer{!openSsl, {}}), !openSsl);
    QCOMPARE(FProbes, 2);
    QCOMPARE(Check(std::nullopt), !openSsl);
    QCOMPARE(FProbes, 2);

    QVERIFY(QFile::remove(FWatched));
    QCOMPARE(Check(answer), openSsl);
    QCOMPARE(FProbes, 3);
}

void TestTlsCheck::otherLibraryAskedAgain()
{
    QVERIFY(Check(TTlsProbeAnswer{true, {}}));
    qputenv("PARLINO_TEST_CURL_LIBRARY", "libcurl-gnutls.so.4");
    QVERIFY(!Check(TTlsProbeAnswer{false, {}}));
    QCOMPARE(FProbes, 2);
}

void TestTlsCheck::damagedCacheAskedAgain_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("answer") << QByteArray("openssl 0") << QByteArray("openssl ?");
    QTest::newRow("header") << QByteArray("Parlino TLS check 1") << QByteArray("Parlino TLS check 0");
    QTest::newRow("file identity") << QByteArray(" 9 ") << QByteArray(" 8 ");
    QTest::newRow("cut short") << QByteArray("libfake.so\n") << QByteArray("libfake.so");
}

void TestTlsCheck::damagedCacheAskedAgain()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QVERIFY(!Check(TTlsProbeAnswer{false, {}}));
    QFile file(FCache);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    QVERIFY2(text.contains(from), text.constData());
    text.replace(from, to);
    file.resize(0);
    file.write(text);
    file.close();
    QVERIFY(Check(TTlsProbeAnswer{true, {}}));
    QCOMPARE(FProbes, 2);
}

void TestTlsCheck::noAnswerRefusedAndNotKept()
{
    QVERIFY(!Check(std::nullopt));
    QVERIFY(!QFile::exists(FCache));
    QVERIFY(Check(TTlsProbeAnswer{true, {}}));
    QCOMPARE(FProbes, 2);
}

void TestTlsCheck::otherFileAtCachePathLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("FIFO");
    // A node of its own, like /dev/null: a writer that replaced it would
    // replace nothing of the system's.
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestTlsCheck::otherFileAtCachePathLeftAlone()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(FCache).absolutePath()));
    const QByteArray path = QFile::encodeName(FCache);
    if (kind == QLatin1String("FIFO")) {
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    } else if (kind == QLatin1String("device")) {
        if (::mknod(path.constData(), S_IFCHR | 0600, ::makedev(1, 3)) != 0)
            QSKIP("making a device node takes root");
    } else {
        QVERIFY(QDir().mkdir(FCache));
    }
    struct stat before = {};
    QVERIFY(::lstat(path.constData(), &before) == 0);

    // Each check asks the child; nothing is read from the file or put in its
    // place (a FIFO would block the start for ever).
    QVERIFY(Check(TTlsProbeAnswer{true, {}}));
    QVERIFY(!Check(TTlsProbeAnswer{false, {}}));
    QCOMPARE(FProbes, 2);
    struct stat after = {};
    QVERIFY(::lstat(path.constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

QTEST_GUILESS_MAIN(TestTlsCheck)
#include "tst_tlscheck.moc"
