#include "panes/panefiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Far longer than reading a small file takes on the busiest machine: only a
// read that waits on a FIFO for a writer takes this long.
constexpr std::chrono::seconds StuckAfter{10};

// Guards reads that could wait for ever on a FIFO, so that a regression fails
// the test instead of hanging the suite: when no read has finished for
// StuckAfter, it runs `release`, which opens the FIFO for writing and so ends
// the blocked open.
class TFifoWatchdog final
{
public:
    explicit TFifoWatchdog(std::function<void()> release)
        : FRelease(std::move(release)), FThread([this] { Watch(); })
    {}
    ~TFifoWatchdog()
    {
        {
            const std::lock_guard lock(FMutex);
            FDone = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    TFifoWatchdog(const TFifoWatchdog&) = delete;
    TFifoWatchdog& operator=(const TFifoWatchdog&) = delete;

    void Progress()
    {
        {
            const std::lock_guard lock(FMutex);
            ++FProgress;
        }
        FWake.notify_all();
    }
    bool Fired() const { return FFired; }

private:
    void Watch()
    {
        std::unique_lock lock(FMutex);
        while (!FDone) {
            const int seen = FProgress;
            if (!FWake.wait_for(lock, StuckAfter, [&] { return FDone || FProgress != seen; })) {
                FFired = true;
                lock.unlock();
                FRelease();
                lock.lock();
            }
        }
    }

    std::function<void()> FRelease;
    std::mutex FMutex;
    std::condition_variable FWake;
    int FProgress = 0;
    bool FDone = false;
    std::atomic<bool> FFired{false};
    std::thread FThread;
};

// Opening a FIFO for writing lets a reader blocked in its open go on.
void ReleaseFifoReader(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

class TestPaneFiles : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void textFileName_data();
    void textFileName();
    void htmlTitle_data();
    void htmlTitle();
    void textForm_data();
    void textForm();
    void ownTextFileReadsBack();
    void htmlForm();
    void htmlEscapesTextAndTitle();
    void saveChoosesFormByName_data();
    void saveChoosesFormByName();
    void saveReplacesExistingFile();
    void failedWriteKeepsOldFile();
    void unwritablePlaceIsReported();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void tooLargeFileIsRefused();
    void openNeverWaitsOnFifo();
    void saveRefusesSpecialFile_data();
    void saveRefusesSpecialFile();
    void saveThroughLinkWritesTarget();

private:
    QTemporaryDir FDir;
};

static QByteArray Bytes(const char* data, qsizetype size)
{
    return QByteArray(data, size);
}

void TestPaneFiles::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("abc") << QStringLiteral("abc");
    QTest::newRow("UTF-8 without mark")
        << QByteArray("Gr\xC3\xBC\xC3\x9F") << QStringLiteral("Gr\u00FC\u00DF");
    QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                      "a\xC3\xA9")
                                        << QStringLiteral("a\u00E9");
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("UTF-16LE") << Bytes("\xFF\xFEH\0\xE9\0", 6) << QStringLiteral("H\u00E9");
    QTest::newRow("UTF-16BE") << Bytes("\xFE\xFF\0H\0\xE9", 6) << QStringLiteral("H\u00E9");
    QTest::newRow("UTF-16LE surrogate pair")
        << Bytes("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("UTF-16 odd last byte") << Bytes("\xFF\xFEH\0i", 5) << QStringLiteral("H\uFFFD");
    QTest::newRow("UTF-16 zero unit") << Bytes("\xFF\xFE"
                                               "a\0\0\0b\0",
                                               8)
                                      << QStringLiteral("a?b");
    QTest::newRow("Latin-1 letters") << QByteArray("caf\xE9 na\xEFve")
                                     << QStringLiteral("caf\u00E9 na\u00EFve");
    QTest::newRow("Windows-1252 marks")
        << QByteArray("\x80\x93x\x94\x85") << QStringLiteral("\u20AC\u201Cx\u201D\u2026");
    QTest::newRow("Windows-1252 undefined bytes kept")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("overlong UTF-8 is 8-bit") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF");
    QTest::newRow("zero bytes in UTF-8") << Bytes("a\0b", 3) << QStringLiteral("a?b");
    QTest::newRow("zero bytes in 8-bit") << Bytes("a\0\xE9", 3) << QStringLiteral("a?\u00E9");
    QTest::newRow("line ends and tabs untouched") << QByteArray("a\tb\r\nc") << QStringLiteral("a\tb\r\nc");
}

void TestPaneFiles::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeTextFile(bytes), text);
}

void TestPaneFiles::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line") << QStringLiteral("abc") << QStringList{QStringLiteral("abc")};
    QTest::newRow("CR LF, LF, CR") << QStringLiteral("a\r\nb\nc\r")
                                   << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                  QStringLiteral("c")};
    QTest::newRow("LF CR pair") << QStringLiteral("a\n\rb")
                                << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("two CRs") << QStringLiteral("a\r\rb")
                             << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("two LFs") << QStringLiteral("a\n\nb")
                             << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("CR LF CR LF") << QStringLiteral("a\r\n\r\n")
                                 << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("only a line end") << QStringLiteral("\r\n") << QStringList{QString()};
    QTest::newRow("leading empty line")
        << QStringLiteral("\nb") << QStringList{QString(), QStringLiteral("b")};
    QTest::newRow("tab stays") << QStringLiteral("a\tb") << QStringList{QStringLiteral("a\tb")};
}

void TestPaneFiles::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitFileLines(text), lines);
}

void TestPaneFiles::textFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("text");

    QTest::newRow(".txt") << "/home/u/notes.txt" << true;
    QTest::newRow(".TXT") << "/home/u/NOTES.TXT" << true;
    QTest::newRow(".Txt") << "/home/u/Notes.Txt" << true;
    QTest::newRow("hidden file .txt") << "/home/u/.txt" << true;
    QTest::newRow(".text") << "/home/u/notes.text" << false;
    QTest::newRow(".htm") << "/home/u/notes.htm" << false;
    QTest::newRow(".html") << "/home/u/notes.html" << false;
    QTest::newRow(".doc") << "/home/u/notes.doc" << false;
    QTest::newRow("no extension") << "/home/u/notes" << false;
    QTest::newRow("dot only in folder") << "/home/u/old.txt/notes" << false;
    QTest::newRow("last extension counts") << "/home/u/notes.txt.bak" << false;
    QTest::newRow("trailing blank") << "/home/u/notes.txt " << false;
    QTest::newRow("full-width letters") << QStringLiteral("/home/u/notes.\uFF54xt") << false;
}

void TestPaneFiles::textFileName()
{
    QFETCH(QString, path);
    QFETCH(bool, text);
    QCOMPARE(IsTextFileName(path), text);
}

void TestPaneFiles::htmlTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("last extension only") << "/home/u/Report.final.html"
                                         << "Report.final";
    QTest::newRow("no extension") << "/home/u/notes"
                                  << "notes";
    QTest::newRow("dot in folder") << "/home/u.v/notes"
                                   << "notes";
    QTest::newRow("hidden file") << "/home/u/.profile"
                                 << "";
    QTest::newRow("no folder") << "Liste.htm"
                               << "Liste";
}

void TestPaneFiles::htmlTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(HtmlTitle(path), title);
}

void TestPaneFiles::textForm_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Hallo and Welt") << QStringList{QStringLiteral("Hallo"), QStringLiteral("Welt")}
                                    << Bytes("\xFF\xFEH\0a\0l\0l\0o\0\r\0\n\0W\0e\0l\0t\0", 24);
    QTest::newRow("one line, no line end") << QStringList{QStringLiteral("a")}
                                           << Bytes("\xFF\xFE"
                                                    "a\0",
                                                    4);
    QTest::newRow("empty line inside") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
                                       << Bytes("\xFF\xFE"
                                                "a\0\r\0\n\0\r\0\n\0b\0",
                                                14);
    QTest::newRow("tab and non-ASCII")
        << QStringList{QStringLiteral("\u00E9\t\u20AC")} << Bytes("\xFF\xFE\xE9\0\t\0\xAC\x20", 8);
    QTest::newRow("no line") << QStringList() << QByteArray("\xFF\xFE");
}

void TestPaneFiles::textForm()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeTextFile(lines), bytes);
}

void TestPaneFiles::ownTextFileReadsBack()
{
    const QStringList lines{QStringLiteral("Gr\u00FC\u00DFe"), QString(), QStringLiteral("\tA\u20AC"),
                            QString::fromUtf16(u"\u4F60\u597D \U0001F600")};
    QCOMPARE(SplitFileLines(DecodeTextFile(EncodeTextFile(lines))), lines);
}

void TestPaneFiles::htmlForm()
{
    const QByteArray html =
        EncodeHtmlFile({QStringLiteral("Gr\u00FC\u00DFe"), QString(), QStringLiteral("  two  blanks")},
                       QStringLiteral("Notes"));
    const QString text = QString::fromUtf8(html);
    // UTF-8 throughout, with the encoding declared.
    QCOMPARE(text.toUtf8(), html);
    QVERIFY(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(text.contains(
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">")));
    QVERIFY(text.contains(QStringLiteral("<title>Notes</title>")));
    QVERIFY(!text.contains(QStringLiteral("<style"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("style="), Qt::CaseInsensitive));
    QVERIFY(text.contains(QStringLiteral("<p>Gr\u00FC\u00DFe</p>\r\n<p><br></p>\r\n")));
    // Blanks that HTML would fold away stay visible.
    QVERIFY(text.contains(QStringLiteral("<p>&nbsp;&nbsp;two &nbsp;blanks</p>")));
    QVERIFY(text.indexOf(QStringLiteral("</head>")) < text.indexOf(QStringLiteral("<body>")));
}

void TestPaneFiles::htmlEscapesTextAndTitle()
{
    const QString text = QString::fromUtf8(
        EncodeHtmlFile({QStringLiteral("a<b && \"c\" 'd'>"), QStringLiteral("</p><script>x</script>")},
                       QStringLiteral("R&D <draft>")));
    QVERIFY(text.contains(QStringLiteral("<title>R&amp;D &lt;draft&gt;</title>")));
    QVERIFY(text.contains(QStringLiteral("<p>a&lt;b &amp;&amp; &quot;c&quot; &#39;d&#39;&gt;</p>")));
    QVERIFY(text.contains(QStringLiteral("<p>&lt;/p&gt;&lt;script&gt;x&lt;/script&gt;</p>")));
    QVERIFY(!text.contains(QStringLiteral("<script")));
    // Control characters have no place in an HTML document.
    const QString control =
        QString::fromUtf8(EncodeHtmlFile({QStringLiteral("a\u0001b")}, QStringLiteral("t")));
    QVERIFY(control.contains(QStringLiteral("<p>a\uFFFDb</p>")));
}

void TestPaneFiles::saveChoosesFormByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("text");
    QTest::newRow(".txt") << "a.txt" << true;
    QTest::newRow(".TXT") << "b.TXT" << true;
    QTest::newRow(".html") << "c.html" << false;
    QTest::newRow(".doc") << "d.doc" << false;
    QTest::newRow("none") << "e" << false;
}

void TestPaneFiles::saveChoosesFormByName()
{
    QFETCH(QString, name);
    QFETCH(bool, text);
    const QString path = FDir.filePath(name);
    SaveLinesToFile(path, {QStringLiteral("Hallo")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (text) {
        QCOMPARE(bytes, Bytes("\xFF\xFEH\0a\0l\0l\0o\0", 12));
    } else {
        QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
        QVERIFY(bytes.contains("<title>" + QFileInfo(path).completeBaseName().toUtf8() + "</title>"));
        QVERIFY(bytes.contains("<p>Hallo</p>"));
    }
}

void TestPaneFiles::saveReplacesExistingFile()
{
    const QString path = FDir.filePath(QStringLiteral("replace.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));
    old.close();
    WriteSavedFile(path, "new");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
}

void TestPaneFiles::failedWriteKeepsOldFile()
{
    const QString path = FDir.filePath(QStringLiteral("keep.txt"));
    const QByteArray before("the user's old text");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();

    // A file size limit makes the write itself fail, even for root.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        WriteSavedFile(path, QByteArray(64 * 1024, 'y'));
    } catch (const TFileError& error) {
        message = QString::fromUtf8(error.what());
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(message.startsWith(QStringLiteral("Cannot save \"") + path + QStringLiteral("\": ")),
             qPrintable(message));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // No half-written copy is left beside it.
    QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("keep.txt*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("keep.txt")});
}

void TestPaneFiles::unwritablePlaceIsReported()
{
    const QString path = FDir.filePath(QStringLiteral("no such folder/out.txt"));
    QVERIFY_THROWS_EXCEPTION(TFileError, WriteSavedFile(path, "x"));
    try {
        WriteSavedFile(path, "x");
    } catch (const TFileError& error) {
        QVERIFY(QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("Cannot save \"") + path + QStringLiteral("\": ")));
    }
}

void TestPaneFiles::unreadableFileIsReported_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString missing = FDir.filePath(QStringLiteral("missing.txt"));
    QTest::newRow("missing") << missing
                             << QStringLiteral("Cannot open \"%1\": No such file or directory").arg(missing);
    QTest::newRow("folder") << FDir.path()
                            << QStringLiteral("Cannot open \"%1\": not a file").arg(FDir.path());
    QTest::newRow("device") << "/dev/zero"
                            << "Cannot open \"/dev/zero\": not a file";
}

void TestPaneFiles::unreadableFileIsReported()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QString caught;
    try {
        ReadOpenedFile(path);
    } catch (const TFileError& error) {
        caught = QString::fromUtf8(error.what());
    }
    QCOMPARE(caught, message);
}

void TestPaneFiles::tooLargeFileIsRefused()
{
    const QString path = FDir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sparse: no 64 MiB written to disk.
    QVERIFY(file.resize(MaxOpenFileSize + 1));
    file.close();
    QString caught;
    try {
        ReadOpenedFile(path);
    } catch (const TFileError& error) {
        caught = QString::fromUtf8(error.what());
    }
    QCOMPARE(caught,
             QStringLiteral("\"%1\" is too large to open: Parlino opens files of up to 64 MiB").arg(path));
    QFile::remove(path);
}

void TestPaneFiles::openNeverWaitsOnFifo()
{
    const QString fifo = FDir.filePath(QStringLiteral("pipe.txt"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString notAFile = QStringLiteral("Cannot open \"%1\": not a file");

    QString direct;
    bool directStuck = false;
    {
        TFifoWatchdog watchdog([&fifo] { ReleaseFifoReader(fifo); });
        try {
            ReadOpenedFile(fifo);
        } catch (const TFileError& error) {
            direct = QString::fromUtf8(error.what());
        }
        directStuck = watchdog.Fired();
    }
    QVERIFY2(!directStuck, "Open waited for a writer on a FIFO");
    QCOMPARE(direct, notAFile.arg(fifo));

    // A file in a shared folder swapped for a FIFO while Open reads it:
    // another thread exchanges the names of a file and a FIFO as fast as it
    // can, so the name changes its type between any check of it and the open.
    const QString path = FDir.filePath(QStringLiteral("swapped.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("text");
    file.close();
    const QByteArray pathName = QFile::encodeName(path);
    const QByteArray fifoName = QFile::encodeName(fifo);
    const auto exchange = [&] {
        return ::renameat2(AT_FDCWD, pathName.constData(), AT_FDCWD, fifoName.constData(), RENAME_EXCHANGE);
    };
    if (exchange() != 0)
        QSKIP("this file system cannot exchange two names at once");

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop)
            exchange();
    });
    std::once_flag stopped;
    const auto stopSwapping = [&] {
        std::call_once(stopped, [&] {
            stop = true;
            swapper.join();
        });
    };
    int read = 0;
    int refused = 0;
    QStringList unexpected;
    bool raceStuck = false;
    {
        TFifoWatchdog watchdog([&] {
            stopSwapping();
            ReleaseFifoReader(path);
            ReleaseFifoReader(fifo);
        });
        for (int i = 0; i < 50000 && !watchdog.Fired(); ++i) {
            try {
                const QByteArray bytes = ReadOpenedFile(path);
                if (bytes == "text")
                    ++read;
                else
                    unexpected << QStringLiteral("read \"%1\"").arg(QString::fromLatin1(bytes));
            } catch (const TFileError& error) {
                const QString message = QString::fromUtf8(error.what());
                if (message == notAFile.arg(path))
                    ++refused;
                else
                    unexpected << message;
            }
            watchdog.Progress();
        }
        raceStuck = watchdog.Fired();
    }
    stopSwapping();

    QVERIFY2(!raceStuck, "Open waited for a writer on a FIFO swapped in");
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    QVERIFY(read > 0);
    QVERIFY(refused > 0);
}

void TestPaneFiles::saveRefusesSpecialFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");

    const QString fifo = FDir.filePath(QStringLiteral("fifo.txt"));
    QFile::remove(fifo);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        qFatal("cannot make a FIFO");
    QTest::newRow("FIFO") << fifo << fifo;
    const QString link = FDir.filePath(QStringLiteral("to fifo.txt"));
    QFile::remove(link);
    if (!QFile::link(fifo, link))
        qFatal("cannot make a link");
    QTest::newRow("link to a FIFO") << link << link;

    // A device node of its own: were the refusal to fail, a save over the
    // system's /dev/null would replace it for every program.
    const QString device = FDir.filePath(QStringLiteral("null.txt"));
    QFile::remove(device);
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        QTest::newRow("device node") << device << device;
    else if (::access("/dev", W_OK) != 0)
        QTest::newRow("device node") << QStringLiteral("/dev/null") << QStringLiteral("/dev/null");
    QTest::newRow("folder") << FDir.path() << FDir.path();
}

void TestPaneFiles::saveRefusesSpecialFile()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QString message;
    try {
        SaveLinesToFile(path, {QStringLiteral("Hallo")});
    } catch (const TFileError& error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QStringLiteral("Cannot save \"%1\": not a file").arg(shown));
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

void TestPaneFiles::saveThroughLinkWritesTarget()
{
    const QString target = FDir.filePath(QStringLiteral("target.txt"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    const QString link = FDir.filePath(QStringLiteral("link.txt"));
    QVERIFY(QFile::link(target, link));
    SaveLinesToFile(link, {QStringLiteral("a")});
    // The link stays a link; the file it names gets the text.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xFF\xFE"
                                        "a\0",
                                        4));
}

QTEST_GUILESS_MAIN(TestPaneFiles)

#include "tst_panefiles.moc"
