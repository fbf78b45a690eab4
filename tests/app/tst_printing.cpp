#include "app/application.h"
#include "app/frm_Main.h"
#include "boxanswer.h"
#include "events.h"
#include "fakehttpclient.h"
#include "panes/paneedit.h"
#include "panes/paneprint.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/prctl.h>

namespace {

// One word of `pdftotext -bbox`, in points from the page's top left corner.
struct TWord
{
    int Page = 0;
    QString Text;
    QRectF Box;
};

constexpr double PointsPerMm = 72.0 / 25.4;

// A print server of the test's own: cupsd with every file in a temporary
// folder, reached only through a socket there, with two cups-pdf queues: one
// that refuses jobs and one that takes them but is stopped, so that no job
// ever reaches the backend and nothing is written outside the folder.
class TPrivateCups final
{
public:
    static constexpr const char* Refusing = "Refusing";
    static constexpr const char* Holding = "Holding";

    // Empty when the server runs; otherwise why not.
    QString Start();
    bool Running() const { return FServer.state() == QProcess::Running; }
    QString Socket() const { return FDir.filePath(QStringLiteral("cups.sock")); }
    // Runs a CUPS command-line tool against this server; its output, or
    // nothing when it failed.
    std::optional<QString> Tool(const QString& program, const QStringList& arguments) const;
    ~TPrivateCups();

private:
    QTemporaryDir FDir{QDir::tempPath() + QStringLiteral("/cups-XXXXXX")};
    QProcess FServer;
};

QString TPrivateCups::Start()
{
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
    if (cupsd.isEmpty() || !QFileInfo::exists(ppd))
        return QStringLiteral("cupsd or cups-pdf is not installed");
    if (!FDir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir dir(FDir.path());
    for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
        dir.mkpath(QString::fromLatin1(sub));
    const auto write = [&dir](const char* name, const QString& text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    };
    const QString root = dir.path();
    const bool written =
        write("cupsd.conf",
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nBrowseLocalProtocols none\n"
                             "WebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n"
                             "  JobPrivateAccess all\n  JobPrivateValues none\n"
                             "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                             "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(Socket())) &&
        write("cups-files.conf",
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nPrintcap %1/printcap\n")
                  .arg(root));
    if (!written)
        return QStringLiteral("cannot write the server's files");

    // The server ends with the test, even when the test crashes.
    FServer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer.start(cupsd,
                  {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!FServer.waitForStarted())
        return QStringLiteral("cupsd does not start: %1").arg(FServer.errorString());
    // Up once it answers; a server that cannot start ends at once instead.
    const QDeadlineTimer deadline(30000);
    while (!Tool(QStringLiteral("lpstat"), {QStringLiteral("-r")})) {
        if (!Running() || deadline.hasExpired())
            return QStringLiteral("cupsd does not answer");
        FServer.waitForFinished(50);
    }
    for (const char* queue : {Refusing, Holding}) {
        const QString name = QString::fromLatin1(queue);
        if (!Tool(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd}))
            return QStringLiteral("lpadmin cannot add the queue %1").arg(name);
    }
    if (!Tool(QStringLiteral("cupsreject"), {QString::fromLatin1(Refusing)}) ||
        !Tool(QStringLiteral("cupsdisable"), {QString::fromLatin1(Holding)}))
        return QStringLiteral("cannot set the queues up");
    return {};
}

std::optional<QString> TPrivateCups::Tool(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    tool.setProcessEnvironment(env);
    const TRun run = RunProgram(
        tool,
        QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")}),
        arguments);
    if (!run.Finished || run.Status != QProcess::NormalExit || run.ExitCode != 0)
        return std::nullopt;
    return QString::fromUtf8(run.Out);
}

TPrivateCups::~TPrivateCups()
{
    if (Running()) {
        FServer.terminate();
        FServer.waitForFinished(30000);
    }
}

// The private print server, when it runs; the tests that need it skip
// without it.
TPrivateCups* PrivateCups = nullptr;
QString PrivateCupsMissing;

} // namespace

// Printing lays the pane out and prints it through the same code on every
// printer; here the printer is a PDF file, read back with poppler-utils.
class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printerIsSetUpForOneJob();
    void textStartsAtTheMargins();
    void longTextRunsOverPages();
    void piecesPrintAsOneText_data();
    void piecesPrintAsOneText();
    void textTallerThanOneLayoutPrintsEveryPage();
    void emptyPaneStartsNoJob_data();
    void emptyPaneStartsNoJob();
    void emptyResultPaneNeedsNoPrinter();
    void missingDefaultPrinterIsReported();
    void refusedJobIsReported();
    void acceptedJobIsNotReported();

private:
    QString PdfPath(const QString& name) const { return FDir.filePath(name); }
    static void SetUpPdf(QPrinter& printer, const QString& path);
    // Empty, with a skip, when poppler-utils are not installed.
    static QList<TWord> Words(const QString& pdf);
    static int PageCount(const QString& pdf);

    QTemporaryDir FDir;
    TPaneEdit* FPane = nullptr;
};

void TestPrinting::init()
{
    FPane = new TPaneEdit(ResultPane, true, nullptr);
    SetPaneFont(*FPane, 14);
}

void TestPrinting::cleanup()
{
    delete FPane;
    FPane = nullptr;
}

void TestPrinting::SetUpPdf(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

QList<TWord> TestPrinting::Words(const QString& pdf)
{
    const TRun tool =
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.Finished || tool.ExitCode != 0)
        return {};
    QList<TWord> words;
    int page = 0;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QString& line : QString::fromUtf8(tool.Out).split(u'\n')) {
        if (line.contains(QStringLiteral("<page ")))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch()) {
            const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
            words.append({page, m.captured(5), QRectF(topLeft, bottomRight)});
        }
    }
    return words;
}

int TestPrinting::PageCount(const QString& pdf)
{
    const TRun tool = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    if (!tool.Finished)
        return -1;
    const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(QString::fromUtf8(tool.Out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void TestPrinting::printerIsSetUpForOneJob()
{
    ShowTextInPane(*FPane, QStringLiteral("Hallo"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, PdfPath(QStringLiteral("setup.pdf")));
    printer.setCopyCount(3);
    printer.setCollateCopies(true);
    printer.setDocName(QStringLiteral("other"));
    QVERIFY(PrintPane(*FPane, printer));
    QCOMPARE(printer.docName(), QStringLiteral("Parlino"));
    QCOMPARE(printer.copyCount(), 1);
    QVERIFY(!printer.collateCopies());
    QVERIFY(!printer.fullPage());
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    QCOMPARE(margins, QMarginsF(20, 20, 20, 20));
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
}

void TestPrinting::textStartsAtTheMargins()
{
    ShowTextInPane(*FPane, QStringLiteral("Hallo Welt\r\nZweite Zeile \u00FC"));
    const QString pdf = PdfPath(QStringLiteral("margins.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    QVERIFY(PrintPane(*FPane, printer));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QList<TWord> words = Words(pdf);
    QStringList texts;
    for (const TWord& w : words)
        texts << w.Text;
    QCOMPARE(texts, (QStringList{QStringLiteral("Hallo"), QStringLiteral("Welt"), QStringLiteral("Zweite"),
                                 QStringLiteral("Zeile"), QStringLiteral("\u00FC")}));
    const double margin = 20 * PointsPerMm;
    // A glyph's box starts a little right of its pen position, never left of it.
    QVERIFY2(words[0].Box.left() >= margin - 0.5 && words[0].Box.left() < margin + 2,
             qPrintable(QString::number(words[0].Box.left())));
    QCOMPARE(qRound(words[2].Box.left()), qRound(words[0].Box.left()));
    QVERIFY(words[0].Box.top() >= margin - 0.5 && words[0].Box.top() < margin + 10);
    QVERIFY(words[2].Box.top() > words[0].Box.bottom() - 1);
    // 14 points on paper, whatever the printer's resolution.
    QVERIFY2(qAbs(words[0].Box.height() - 14 * 1.15) < 4, qPrintable(QString::number(words[0].Box.height())));
    QCOMPARE(PageCount(pdf), 1);
}

void TestPrinting::longTextRunsOverPages()
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Zeile%1").arg(i);
    ShowTextInPane(*FPane, lines.join(QStringLiteral("\r\n")));
    const QString pdf = PdfPath(QStringLiteral("pages.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    QVERIFY(PrintPane(*FPane, printer));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QList<TWord> words = Words(pdf);
    // Every line exactly once: none cut at a page break, none printed twice.
    QStringList texts;
    for (const TWord& w : words)
        texts << w.Text;
    QCOMPARE(texts, lines);
    const double margin = 20 * PointsPerMm;
    const double pageHeight = 297 * PointsPerMm;
    int pages = 0;
    for (const TWord& w : words) {
        pages = std::max(pages, w.Page);
        QVERIFY2(w.Box.top() >= margin - 0.5 && w.Box.bottom() <= pageHeight - margin + 0.5,
                 qPrintable(w.Text));
    }
    QVERIFY(pages >= 2);
    QCOMPARE(PageCount(pdf), pages);
}

void TestPrinting::piecesPrintAsOneText_data()
{
    QTest::addColumn<int>("pieceBlocks");
    QTest::newRow("a piece ends mid-page") << 7;
    QTest::newRow("a paragraph a piece") << 1;
}

void TestPrinting::piecesPrintAsOneText()
{
    QFETCH(int, pieceBlocks);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QStringList lines;
    for (int i = 1; i <= 120; ++i) {
        // Empty and wrapped paragraphs too, which differ in height.
        lines << (i % 10 == 0   ? QString()
                  : i % 17 == 0 ? QStringLiteral("Lang%1 ").arg(i).repeated(40).trimmed()
                                : QStringLiteral("Zeile%1").arg(i));
    }
    ShowTextInPane(*FPane, lines.join(QStringLiteral("\r\n")));
    const auto print = [this](const QString& name, int blocks) {
        const QString pdf = PdfPath(name);
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, pdf);
        return PrintPane(*FPane, printer, blocks) ? Words(pdf) : QList<TWord>();
    };
    const QList<TWord> whole = print(QStringLiteral("whole.pdf"), 1000);
    const QList<TWord> pieces = print(QStringLiteral("pieces.pdf"), pieceBlocks);
    QVERIFY(whole.size() > 120);
    QCOMPARE(pieces.size(), whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        QCOMPARE(pieces[i].Text, whole[i].Text);
        QCOMPARE(pieces[i].Page, whole[i].Page);
        QVERIFY2(qAbs(pieces[i].Box.top() - whole[i].Box.top()) < 0.5, qPrintable(whole[i].Text));
    }
}

void TestPrinting::textTallerThanOneLayoutPrintsEveryPage()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // At 1200 dpi these lines are taller than 2^25 device pixels, past which
    // a single layout overflows and prints one blank page.
    constexpr int Lines = 130'000;
    QString text;
    for (int i = 1; i <= Lines; ++i)
        text += QStringLiteral("L%1\r\n").arg(i);
    text.chop(2);
    ShowTextInPane(*FPane, text);
    const QString pdf = PdfPath(QStringLiteral("huge.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    QVERIFY(PrintPane(*FPane, printer));

    const int pages = PageCount(pdf);
    QVERIFY2(pages > 2000, qPrintable(QString::number(pages)));
    for (const int page : {1, pages}) {
        const TRun tool = RunProgram(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), pdf, QStringLiteral("-")});
        QVERIFY(tool.Finished && tool.ExitCode == 0);
        const QStringList words =
            QString::fromUtf8(tool.Out).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QVERIFY(!words.isEmpty());
        if (page == 1)
            QCOMPARE(words.first(), QStringLiteral("L1"));
        else
            QCOMPARE(words.last(), QStringLiteral("L%1").arg(Lines));
    }
}

void TestPrinting::emptyPaneStartsNoJob_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::newRow("never filled") << false;
    QTest::newRow("cleared") << true;
}

void TestPrinting::emptyPaneStartsNoJob()
{
    QFETCH(bool, cleared);
    if (cleared) {
        ShowTextInPane(*FPane, QStringLiteral("text"));
        ClearPane(*FPane);
    }
    const QString pdf = PdfPath(QStringLiteral("empty.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    QVERIFY(!PaneHasPages(*FPane));
    QVERIFY(!PrintPane(*FPane, printer));
    QVERIFY(!QFile::exists(pdf));
}

void TestPrinting::emptyResultPaneNeedsNoPrinter()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    TfrmMain window(std::make_unique<TFakeHttpClient>());
    // The source pane is never printed, even when the result pane is empty.
    ShowTextInPane(*window.Controls().E1, QStringLiteral("source"));
    bool boxShown = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&boxShown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxShown = true;
            box->accept();
        }
    });
    poll.start(10);
    QTest::mouseClick(window.Controls().btnPrint, Qt::LeftButton);
    // A box shown from the click or from anything it queued is up, and
    // answered by the poll, by the time the queue is empty.
    DeliverPostedEvents();
    QVERIFY(!boxShown);
}

void TestPrinting::missingDefaultPrinterIsReported()
{
    // The test runs against a print server without a default printer, or
    // against none at all.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a default printer is set up here");
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    TfrmMain window(std::make_unique<TFakeHttpClient>());
    ShowTextInPane(*window.Controls().E2, QStringLiteral("result"));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(window.Controls().btnPrint, Qt::LeftButton);
    QTRY_COMPARE(box.FText, QStringLiteral("No default printer is set up."));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
}

void TestPrinting::refusedJobIsReported()
{
    if (!PrivateCups)
        QSKIP(qPrintable(PrivateCupsMissing));
    // The default printer of this process alone.
    qputenv("LPDEST", TPrivateCups::Refusing);
    const auto restore = qScopeGuard([] { qputenv("LPDEST", ""); });
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QString::fromLatin1(TPrivateCups::Refusing));

    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    TfrmMain window(std::make_unique<TFakeHttpClient>());
    ShowTextInPane(*window.Controls().E2, QStringLiteral("result"));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(window.Controls().btnPrint, Qt::LeftButton);
    QTRY_COMPARE(box.FText, QStringLiteral("Printing on \"Refusing\" failed: "
                                           "Destination \"Refusing\" is not accepting jobs."));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
}

void TestPrinting::acceptedJobIsNotReported()
{
    if (!PrivateCups)
        QSKIP(qPrintable(PrivateCupsMissing));
    // Right after a refusal on the same thread: the answer that counts is
    // the one to this job.
    QPrinter refused(QPrinterInfo::printerInfo(QString::fromLatin1(TPrivateCups::Refusing)));
    ShowTextInPane(*FPane, QStringLiteral("Hallo"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, PrintPane(*FPane, refused));

    QPrinter printer(QPrinterInfo::printerInfo(QString::fromLatin1(TPrivateCups::Holding)));
    QCOMPARE(printer.printerName(), QString::fromLatin1(TPrivateCups::Holding));
    QVERIFY(PrintPane(*FPane, printer));
    // The stopped queue keeps the job.
    const QString jobs = PrivateCups
                             ->Tool(QStringLiteral("lpstat"),
                                    {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                     QStringLiteral("-o"), QString::fromLatin1(TPrivateCups::Holding)})
                             .value_or(QString());
    QVERIFY2(jobs.startsWith(QStringLiteral("Holding-")), qPrintable(jobs));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Before anything asks CUPS: libcups takes the server from the
    // environment once.
    TPrivateCups cups;
    PrivateCupsMissing = cups.Start();
    if (PrivateCupsMissing.isEmpty()) {
        PrivateCups = &cups;
        qputenv("CUPS_SERVER", QFile::encodeName(cups.Socket()));
    }
    TestPrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printing.moc"
