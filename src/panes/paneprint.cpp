#include "panes/paneprint.h"

#include "platform/printserver.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTextDocument>
#include <memory>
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

} // namespace

bool PaneHasPages(const QPlainTextEdit& pane)
{
    return !pane.document()->isEmpty();
}

bool PrintPane(const QPlainTextEdit& pane, QPrinter& printer)
{
    if (!PaneHasPages(pane))
        return false;

    printer.setDocName(PrintJobName);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFullPage(false);
    printer.setPageMargins(PrintMarginsMm, QPageLayout::Millimeter);

    // A copy laid out for the printer's pages; the pane keeps its own layout.
    const std::unique_ptr<QTextDocument> doc(pane.document()->clone());
    doc->setDefaultFont(pane.document()->defaultFont());
    doc->documentLayout()->setPaintDevice(&printer);
    // The margins are the page's; the document adds none of its own.
    doc->setDocumentMargin(0);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    doc->setPageSize(page);

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(QStringLiteral("Cannot start printing on \"%1\"").arg(PrinterLabel(printer)));
    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            break;
        const QRectF onPage(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -onPage.top());
        painter.setClipRect(onPage);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line that touches the clip, and the first
        // line of the next page touches this page's lower edge.
        context.clip = onPage.adjusted(0, 0, 0, -1);
        // Paper is white whatever the screen's colours are.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(QStringLiteral("Printing on \"%1\" failed").arg(PrinterLabel(printer)));
    // The job went to the print server as the painter ended; Qt keeps no
    // word of whether the server took it.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const QString refusal = LastPrintJobRefusal();
        if (!refusal.isEmpty())
            throw PrintError(
                QStringLiteral("Printing on \"%1\" failed: %2").arg(PrinterLabel(printer), refusal));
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
        throw PrintError(QStringLiteral("No default printer is set up"));
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        throw PrintError(QStringLiteral("The printer \"%1\" cannot be used").arg(info.printerName()));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    PrintPane(pane, printer);
}
