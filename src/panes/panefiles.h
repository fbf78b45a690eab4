#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The files the panes exchange: what Open reads into the source pane and the
// two forms Save writes. Nothing here needs a window.

// The largest file Open takes. Anything bigger would keep the window busy for
// minutes while the pane lays it out.
inline constexpr qint64 MaxOpenFileSize = qint64(64) * 1024 * 1024;

// A file that could not be read or written; the message names the file and
// the reason.
class TFileError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text of an opened file. A UTF-8, UTF-16LE or UTF-16BE byte-order mark
// selects that encoding and is dropped; otherwise valid UTF-8 is read as
// UTF-8 and anything else as Windows-1252, so that no byte is lost. Zero
// bytes and zero characters become "?".
QString DecodeTextFile(const QByteArray& bytes);

// 8-bit text of unknown encoding (an opened file without a byte-order mark,
// the clipboard's plain 8-bit type): UTF-8 when the bytes are valid UTF-8,
// else Windows-1252, so that no byte is lost.
QString DecodeEightBitText(QByteArrayView bytes);

// The lines of an opened file's text: a CR, an LF, a CR LF pair or an LF CR
// pair each end one line. A final line end does not start another line, so an
// empty text has no line at all.
QStringList SplitFileLines(const QString& text);

// Whether Save writes text rather than HTML: the name's extension (from the
// last "." after the last folder separator) is ".txt" in any letter case.
bool IsTextFileName(const QString& path);

// The HTML title of a file: its name without folder and last extension.
QString HtmlTitle(const QString& path);

// The text form: FF FE, then the lines in UTF-16LE separated by CR LF, with no
// line end after the last.
QByteArray EncodeTextFile(const QStringList& lines);

// The HTML form: UTF-8 with the title and a meta element declaring text/html
// in UTF-8, no style sheet, one paragraph per line.
QByteArray EncodeHtmlFile(const QStringList& lines, const QString& title);

// The file's bytes. Throws TFileError when it cannot be read, is not a plain
// file or is larger than MaxOpenFileSize; a FIFO is refused without waiting
// for a writer, even one swapped in just before the open.
QByteArray ReadOpenedFile(const QString& path);

// Replaces the file by `bytes`; the old file stays whole until the new one is
// complete. Throws TFileError when that fails, and when the name is taken by
// something that is not a file (a FIFO, a device, a folder), which is left
// as it is.
void WriteSavedFile(const QString& path, const QByteArray& bytes);

// Writes the lines in the form the file's name asks for.
void SaveLinesToFile(const QString& path, const QStringList& lines);
