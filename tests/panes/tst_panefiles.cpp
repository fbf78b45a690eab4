#include "panes/panefiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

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

QTEST_GUILESS_MAIN(TestPaneFiles)

#include "tst_panefiles.moc"
