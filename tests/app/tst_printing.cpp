#include "app/application.h"
#include "app/frm_Main.h"
#include "boxanswer.h"
#include "fakehttpclient.h"
#include "panes/paneedit.h"
#include "panes/paneprint.h"
#include "panes/panes.h"
#include "settings/settings.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// One word of `pdftotext -bbox`, in points from the page's top left corner.
struct TWord
{
    int Page = 0;
    QString Text;
    QRectF Box;
};

constexpr double PointsPerMm = 72.0 / 25.4;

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
    void emptyPaneStartsNoJob_data();
    void emptyPaneStartsNoJob();
    void emptyResultPaneNeedsNoPrinter();
    void missingDefaultPrinterIsReported();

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
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    QList<TWord> words;
    int page = 0;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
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
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    if (!tool.waitForFinished(30000))
        return -1;
    const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(QString::fromUtf8(tool.readAllStandardOutput()));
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
    ShowTextInPane(*window.E1, QStringLiteral("source"));
    bool boxShown = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&boxShown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxShown = true;
            box->accept();
        }
    });
    poll.start(10);
    QTest::mouseClick(window.btnPrint, Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(!boxShown);
}

void TestPrinting::missingDefaultPrinterIsReported()
{
    // The test runs against a print server that does not exist.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a default printer is set up here");
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    TfrmMain window(std::make_unique<TFakeHttpClient>());
    ShowTextInPane(*window.E2, QStringLiteral("result"));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(window.btnPrint, Qt::LeftButton);
    QTRY_COMPARE(box.FText, QStringLiteral("No default printer is set up."));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestPrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printing.moc"
