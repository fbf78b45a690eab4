#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

class QPlainTextEdit;

// Pane numbers, carried in the "Tag" property of the panes, of the buttons that
// act on a pane and of the panes' shared context menu.
inline constexpr int SourcePane = 0;
inline constexpr int ResultPane = 1;

// The longest line ShowTextInPane places, in UTF-16 code units.
inline constexpr qsizetype MaxPaneLineLength = 65535;

// The most lines (paragraphs) a pane takes from the program or a paste.
// Filling a pane costs some microseconds and some hundred bytes a line; at
// this many the window answers again after a few seconds, while a 64 MiB file
// of empty lines would keep it busy for minutes and take gigabytes.
inline constexpr qsizetype MaxPaneLines = 500000;

// Stands in a pane's text for an embedded object (a picture), which has no
// text of its own.
inline constexpr char16_t ObjectReplacementCharacter = 0xFFFC;

// A text with more lines than a pane takes; nothing was placed.
class TTooManyLines final : public std::runtime_error
{
public:
    explicit TTooManyLines(qsizetype lines);

    // The same sentence for an owner that reports it without an exception.
    static QString Message(qsizetype lines);
};

// Every change these operations make to a pane is one step of the pane's undo,
// so Ctrl+Z brings back what was there. A message from ShowResultMessage that
// the program replaces before the user changed anything (the waiting text, an
// error) folds into the step of what replaces it: undo goes back past it.

// The pane's whole text as plain text: every item followed by CR LF, then
// trimmed of white space, control and format characters at both ends.
// A run of text that ShowTextInPane or ShowResultMessage placed is one item;
// in text that came from the user's editing, a tab, a line break or an
// embedded object is an item of its own without text.
QString PaneText(const QPlainTextEdit& pane);

// Replaces the pane's content by `text`, one paragraph per line. Lines end at
// CR LF, a lone CR or LF, or U+2029; a final line end does not start another
// line. Throws std::runtime_error "Line too long" at the first line longer
// than MaxPaneLineLength, after placing the lines before it. Throws
// TTooManyLines, placing nothing, when the text reaches MaxPaneLines before
// such a line.
void ShowTextInPane(QPlainTextEdit& pane, const QString& text);

// Replaces the pane's content by one paragraph holding the whole message; its
// line ends are drawn as line breaks inside that paragraph.
void ShowResultMessage(QPlainTextEdit& pane, const QString& text);

// Empties the pane.
void ClearPane(QPlainTextEdit& pane);

// Adds the lines to the end of the pane as the user's own text (a tab in
// them is an item of its own, as if typed), the first of them starting a new
// paragraph. Throws TTooManyLines, adding nothing, when the pane would hold
// more than MaxPaneLines.
void AppendLinesToPane(QPlainTextEdit& pane, const QStringList& lines);

// The selection as plain text: paragraph ends and line breaks become CR LF,
// nothing is trimmed; empty without a selection.
QString SelectedPaneText(const QPlainTextEdit& pane);

// The panes' one text style: "Arial" at `pointSize` points. Text already in the
// pane follows the new size without being placed again.
void SetPaneFont(QPlainTextEdit& pane, std::int32_t pointSize);

// The language of the pane's text, for glyph forms that differ by language
// (Chinese, Japanese); the pane's font follows it from now on.
void SetPaneLanguage(QPlainTextEdit& pane, const QString& languageCode);
