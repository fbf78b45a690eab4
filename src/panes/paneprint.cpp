#include "panes/paneprint.h"

#include "lang/programtexts.h"
#include "platform/printserver.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <stdexcept>

namespace {

std::runtime_error PrintError(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

QString PrinterLabel(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return printer.printerName();
}

// Where the first line that the layout put on page `page` starts, counted
// in the document's characters.
int FirstPositionOnPage(const QTextDocument& doc, int page, qreal pageHeight)
{
    const qreal top = page * pageHeight;
    int position = doc.characterCount() - 1;
    for (QTextBlock block = doc.lastBlock(); block.isValid(); block = block.previous()) {
        const qreal blockTop = doc.documentLayout()->blockBoundingRect(block).top();
        const QTextLayout* layout = block.layout();
        for (int i = layout->lineCount() - 1; i >= 0; --i) {
            const QTextLine line = layout->lineAt(i);
            if (blockTop + line.y() < top)
                return position;
            position = block.position() + line.textStart();
        }
    }
    return position;
}

} // namespace

bool PaneHasPages(const QPlainTextEdit& pane)
{
    return !pane.document()->isEmpty();
}

bool PrintPane(const QPlainTextEdit& pane, QPrinter& printer, int pieceBlocks)
{
    if (!PaneHasPages(pane))
        return false;

    printer.setDocName(PrintJobName);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFullPage(false);
    printer.setPageMargins(PrintMarginsMm, QPageLayout::Millimeter);

    const QTextDocument& source = *pane.document();
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(ProgramText(ProgramTextId::PrintCannotStart).arg(PrinterLabel(printer)));
    // The text layout counts in 26.6 fixed point: laid out as one, a text
    // taller than 2^25 device pixels (about 2,500 pages at 1200 dpi) would
    // print as one blank page. So the text is laid out a piece at a time.
    constexpr qsizetype PieceCharacters = 200'000;
    bool pageStarted = false;
    int blocks = pieceBlocks;
    for (int start = 0, end = source.characterCount() - 1; start < end;) {
        // A piece ends after whole paragraphs; each piece begins a page.
        QTextBlock block = source.findBlock(start);
        qsizetype characters = 0;
        int count = 0;
        for (; block.isValid() && count < blocks &&
               (count == 0 || characters + block.length() <= PieceCharacters);
             ++count) {
            characters += block.length();
            block = block.next();
        }
        const int pieceEnd = block.isValid() ? block.position() - 1 : end;
        QTextCursor range(const_cast<QTextDocument*>(&source));
        range.setPosition(start);
        range.setPosition(pieceEnd, QTextCursor::KeepAnchor);

        // A piece laid out for the printer's pages; the pane keeps its own
        // layout.
        QTextDocument doc;
        doc.setDefaultFont(source.defaultFont());
        doc.setDefaultTextOption(source.defaultTextOption());
        doc.documentLayout()->setPaintDevice(&printer);
        // The margins are the page's; the document adds none of its own.
        doc.setDocumentMargin(0);
        doc.setPageSize(page);
        QTextCursor(&doc).insertFragment(QTextDocumentFragment(range));

        int pages = doc.pageCount();
        const bool lastPiece = pieceEnd == end;
        if (!lastPiece && pages < 2 && count == blocks) {
            // Too little to leave a page for the next piece to begin.
            blocks *= 2;
            continue;
        }
        // The next piece begins with the last page's first line, so that
        // each page is laid out whole.
        int next = end;
        if (!lastPiece) {
            next = start + FirstPositionOnPage(doc, pages - 1, page.height());
            if (next > start)
                --pages;
            else
                next = pieceEnd + 1;
        }
        for (int i = 0; i < pages; ++i) {
            if (pageStarted && !printer.newPage())
                throw PrintError(ProgramText(ProgramTextId::PrintFailed).arg(PrinterLabel(printer)));
            pageStarted = true;
            const QRectF onPage(0, i * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -onPage.top());
            painter.setClipRect(onPage);
            QAbstractTextDocumentLayout::PaintContext context;
            // The layout draws every line that touches the clip, and the
            // first line of the next page touches this page's lower edge.
            context.clip = onPage.adjusted(0, 0, 0, -1);
            // Paper is white whatever the screen's colours are.
            context.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        start = next;
        blocks = pieceBlocks;
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(ProgramText(ProgramTextId::PrintFailed).arg(PrinterLabel(printer)));
    // The job went to the print server as the painter ended; Qt keeps no
    // word of whether the server took it.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const QString refusal = LastPrintJobRefusal();
        if (!refusal.isEmpty())
            throw PrintError(
                ProgramText(ProgramTextId::PrintFailedBecause).arg(PrinterLabel(printer), refusal));
    }
    return true;
}

void PrintOnDefaultPrinter(const QPlainTextEdit& pane)
{
    // An empty pane prints nothing and needs no printer.
    if (!PaneHasPages(pane))
        return;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw PrintError(ProgramText(ProgramTextId::PrintNoDefault));
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        throw PrintError(ProgramText(ProgramTextId::PrintPrinterUnusable).arg(info.printerName()));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    PrintPane(pane, printer);
}
