#include "panes/panefiles.h"

#include "lang/programtexts.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <array>

namespace {

// Windows-1252 at 0x80-0x9F. The five bytes it leaves undefined keep their
// C1 code point, as Windows itself does, so they survive a later save.
constexpr std::array<char16_t, 32> Cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = (b >= 0x80 && b < 0xA0) ? Cp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

QString DecodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString out(units, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const char* s = bytes.data();
    for (qsizetype i = 0; i < units; ++i, s += 2)
        d[i] = littleEndian ? qFromLittleEndian<char16_t>(s) : qFromBigEndian<char16_t>(s);
    // Half a code unit at the end cannot be text.
    if (bytes.size() % 2 != 0)
        out += QChar::ReplacementCharacter;
    return out;
}

// A NUL cannot stand in the pane; Open has always shown it as "?".
QString WithoutZeros(QString text)
{
    return text.replace(QChar(u'\0'), QLatin1Char('?'));
}

QString FileMessage(ProgramTextId what, const QString& path, const QString& reason)
{
    return ProgramText(what).arg(path, reason);
}

void AppendEscaped(QString& out, QChar c)
{
    switch (c.unicode()) {
    case u'&':
        out += QStringLiteral("&amp;");
        break;
    case u'<':
        out += QStringLiteral("&lt;");
        break;
    case u'>':
        out += QStringLiteral("&gt;");
        break;
    case u'"':
        out += QStringLiteral("&quot;");
        break;
    case u'\'':
        out += QStringLiteral("&#39;");
        break;
    default:
        // Control characters are not allowed in an HTML document.
        out += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(QChar::ReplacementCharacter) : c;
    }
}

QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        AppendEscaped(out, c);
    return out;
}

void AppendHtmlLine(QString& out, const QString& line)
{
    if (line.isEmpty()) {
        out += QStringLiteral("<p><br></p>\r\n");
        return;
    }
    out += QStringLiteral("<p>");
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (c == u'\t') {
            // HTML folds white space; the indentation should still show.
            out += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
        } else if (c == u' ' && (i == 0 || i == n - 1 || line.at(i - 1) == u' ' || line.at(i - 1) == u'\t')) {
            // Runs of blanks and blanks at either end of a line would fold.
            out += QStringLiteral("&nbsp;");
        } else {
            AppendEscaped(out, c);
        }
    }
    out += QStringLiteral("</p>\r\n");
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return WithoutZeros(QString::fromUtf8(view.sliced(3)));
    if (view.startsWith("\xFF\xFE"))
        return WithoutZeros(DecodeUtf16(view.sliced(2), true));
    if (view.startsWith("\xFE\xFF"))
        return WithoutZeros(DecodeUtf16(view.sliced(2), false));

    return WithoutZeros(DecodeEightBitText(view));
}

QString DecodeEightBitText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? DecodeCp1252(bytes) : text;
}

QStringList SplitFileLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines += text.mid(start, i - start);
        const QChar other = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
        i += (i + 1 < n && text.at(i + 1) == other) ? 2 : 1;
        start = i;
    }
    if (start < n)
        lines += text.mid(start);
    return lines;
}

bool IsTextFileName(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < path.lastIndexOf(u'/') || path.size() - dot != 4)
        return false;
    // Only a to z change case, so no locale's rules decide what counts.
    auto upper = [](QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 0x20) : c; };
    return upper(path.at(dot + 1)) == u'T' && upper(path.at(dot + 2)) == u'X' &&
           upper(path.at(dot + 3)) == u'T';
}

QString HtmlTitle(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QByteArray EncodeTextFile(const QStringList& lines)
{
    qsizetype units = 0;
    for (const QString& line : lines)
        units += line.size() + 2;
    QByteArray out;
    out.reserve(2 + units * 2);
    out += "\xFF\xFE";
    auto put = [&out](char16_t unit) {
        out += char(unit & 0xFF);
        out += char(unit >> 8);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            put(u'\r');
            put(u'\n');
        }
        for (const QChar c : lines.at(i))
            put(c.unicode());
    }
    return out;
}

QByteArray EncodeHtmlFile(const QStringList& lines, const QString& title)
{
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
                           "<title>");
    html += HtmlEscaped(title);
    html += QStringLiteral("</title>\r\n</head>\r\n<body>\r\n");
    for (const QString& line : lines)
        AppendHtmlLine(html, line);
    html += QStringLiteral("</body>\r\n</html>\r\n");
    return html.toUtf8();
}

QByteArray ReadOpenedFile(const QString& path)
{
    QFile file;
    QString reason;
    switch (OpenRegularFile(file, path, &reason)) {
    case TOpenStatus::Opened:
        break;
    case TOpenStatus::NotRegular:
        reason = ProgramText(ProgramTextId::FileNotAFile);
        [[fallthrough]];
    case TOpenStatus::Failed:
        throw TFileError(FileMessage(ProgramTextId::FileCannotOpen, path, reason).toStdString());
    }
    const auto tooLarge = [&path] {
        return TFileError(ProgramText(ProgramTextId::FileTooLarge)
                              .arg(path, QString::number(MaxOpenFileSize / (1024 * 1024)))
                              .toStdString());
    };
    if (file.size() > MaxOpenFileSize)
        throw tooLarge();
    // One byte more than allowed tells a file that grew since it was measured.
    QByteArray bytes = file.read(MaxOpenFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw TFileError(FileMessage(ProgramTextId::FileCannotRead, path, file.errorString()).toStdString());
    if (bytes.size() > MaxOpenFileSize)
        throw tooLarge();
    return bytes;
}

void WriteSavedFile(const QString& path, const QByteArray& bytes)
{
    // The new file takes the old one's place by a rename, which would put a
    // regular file where a FIFO or a device was (a link is followed to the
    // file it names, and that file is replaced).
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        throw TFileError(
            FileMessage(ProgramTextId::FileCannotSave, path, ProgramText(ProgramTextId::FileNotAFile))
                .toStdString());
    QSaveFile file(path);
    const auto fail = [&path, &file] {
        return TFileError(FileMessage(ProgramTextId::FileCannotSave, path, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw fail();
    }
    if (!file.commit())
        throw fail();
}

void SaveLinesToFile(const QString& path, const QStringList& lines)
{
    WriteSavedFile(path,
                   IsTextFileName(path) ? EncodeTextFile(lines) : EncodeHtmlFile(lines, HtmlTitle(path)));
}
