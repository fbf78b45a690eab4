#pragma once

#include <QMarginsF>
#include <QString>

class QPrinter;
class QPlainTextEdit;

// The job's name in the print queue.
inline const QString PrintJobName = QStringLiteral("Parlino");

// Each side of the printed page keeps this much paper free, in millimetres.
inline constexpr QMarginsF PrintMarginsMm{20, 20, 20, 20};

// Whether printing the pane gives at least one page.
bool PaneHasPages(const QPlainTextEdit& pane);

// Sets the printer up for one job named "Parlino" (one copy, not collated,
// 20 mm margins), lays the pane's text out on its pages and prints them.
// Returns false, having started no job, when there is no page. Throws
// std::runtime_error when the printer fails or the print server refuses the
// job (a queue that does not accept jobs).
// `pieceBlocks`: at most how many paragraphs are laid out at a time.
bool PrintPane(const QPlainTextEdit& pane, QPrinter& printer, int pieceBlocks = 2000);

// Print: the pane on the system's default printer, without a dialog. Throws
// std::runtime_error when there is no default printer or printing fails.
void PrintOnDefaultPrinter(const QPlainTextEdit& pane);
