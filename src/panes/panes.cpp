#include "panes/panes.h"

#include "lang/languagefonts.h"
#include "lang/programtexts.h"
#include "settings/settings.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <optional>

namespace {

// Marks text the program placed, so that PaneText reads each such run back as
// one line even when it holds tabs, which typed text would split into items.
constexpr int PlacedTextProperty = QTextFormat::UserProperty + 1;

// Kept on the pane's document: the message ShowResultMessage placed last and
// the number of undo steps right after it.
const char* const MessageProperty = "PlacedMessage";
const char* const MessageStepsProperty = "PlacedMessageSteps";
// What the program's own steps in the undo history hold, roughly in bytes.
const char* const HistoryCostProperty = "PlacedHistoryCost";

// Once the program's steps in a pane's history hold more than this, the older
// history goes before the next step: each step keeps both the text it removed
// and the one it placed, and repeated pastes of large texts would otherwise
// pile up without end. The newest step always stays, so what the user had
// before it can come back.
constexpr qint64 HistoryBudget = qint64(64) * 1024 * 1024;

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

QTextCharFormat PlacedFormat()
{
    QTextCharFormat format;
    format.setProperty(PlacedTextProperty, true);
    return format;
}

bool IsTrimmed(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c.isSpace();
    }
}

QString Trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

const QString CrLf = QStringLiteral("\r\n");

void AppendPlacedRun(QString& out, const QString& run)
{
    // ShowResultMessage keeps a message's line ends as line separators.
    qsizetype start = 0;
    for (qsizetype i = run.indexOf(QChar::LineSeparator); i >= 0;
         i = run.indexOf(QChar::LineSeparator, start)) {
        out += QStringView(run).mid(start, i - start);
        out += CrLf;
        start = i + 1;
    }
    out += QStringView(run).mid(start);
    out += CrLf;
}

void AppendTypedRun(QString& out, const QString& run)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        if (c == u'\t' || c == QChar::LineSeparator || c.unicode() == ObjectReplacementCharacter) {
            if (i > start) {
                out += QStringView(run).mid(start, i - start);
                out += CrLf;
            }
            out += CrLf;
            start = i + 1;
        }
    }
    if (start < run.size()) {
        out += QStringView(run).mid(start);
        out += CrLf;
    }
}

// QTextCursor::insertText turns U+FDD0 and U+FDD1 into frame boundaries; they
// cannot stand in a line as text.
void AppendPlaceable(QString& content, QStringView line)
{
    const qsizetype start = content.size();
    content += line;
    char16_t* const added = reinterpret_cast<char16_t*>(content.data()) + start;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (added[i] == 0xFDD0 || added[i] == 0xFDD1)
            added[i] = QChar::ReplacementCharacter;
    }
}

enum class TPlaced
{
    Text,
    Message
};

// What the program placed last in a pane, kept beside its document: the text
// as it was handed over, so that the same text again, and the pane's text read
// back, need not go through the document. Any change of the document after
// the placement (typing, undo, an open file) makes it stale.
class TPlacedRecord final : public QObject
{
public:
    explicit TPlacedRecord(QTextDocument* doc) : QObject(doc)
    {
        connect(doc, &QTextDocument::contentsChange, this, [this] { Current = false; });
    }

    QString Text;
    TPlaced Kind = TPlaced::Text;
    // The document shows this placement, unchanged since.
    bool Current = false;
    // ShowTextInPane stopped at a line too long.
    bool TooLong = false;
    // PaneText gives the text trimmed: it has CR LF line ends only and no
    // character the pane holds in another form.
    bool ReadsAsText = false;
};

const char* const RecordProperty = "PlacedRecord";

const TPlacedRecord* FindRecord(const QTextDocument& doc)
{
    return static_cast<const TPlacedRecord*>(doc.property(RecordProperty).value<QObject*>());
}

TPlacedRecord& Record(QTextDocument& doc)
{
    if (auto* record = static_cast<TPlacedRecord*>(doc.property(RecordProperty).value<QObject*>()))
        return *record;
    auto* record = new TPlacedRecord(&doc);
    doc.setProperty(RecordProperty, QVariant::fromValue<QObject*>(record));
    return *record;
}

// The same text placed the same way, the pane untouched since.
bool ShowsAlready(const QTextDocument& doc, const QString& text, TPlaced placed)
{
    const TPlacedRecord* record = FindRecord(doc);
    return record && record->Current && record->Kind == placed && record->Text == text;
}

// A text split into a pane's lines. The lines placed are text[0, End).
struct TPaneLines
{
    qsizetype Lines = 0;
    // Where the last line placed ends, before its line end.
    qsizetype End = 0;
    // Their length in the pane, where each line end is one U+2029.
    qsizetype Length = 0;
    bool TooLong = false;
    bool ReadsAsText = true;
    // U+FDD0 or U+FDD1, which the pane cannot hold as text.
    bool FrameMarks = false;
    // The pane's content made already (a message).
    std::optional<QString> Made;
};

// Throws TTooManyLines when the text reaches MaxPaneLines before a line too
// long.
TPaneLines SplitForPane(const QString& text);

// The lines as the pane holds them: each line end one U+2029, the frame marks
// U+FFFD.
QString PaneContent(const QString& text, const TPaneLines& split)
{
    if (split.Made)
        return *split.Made;
    QString content(split.Length, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(content.data());
    const auto* const chars = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < split.End; ++i) {
        const char16_t c = chars[i];
        if (c == Cr || c == Lf || c == QChar::ParagraphSeparator) {
            if (c == Cr && i + 1 < split.End && chars[i + 1] == Lf)
                ++i;
            *out++ = QChar::ParagraphSeparator;
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            // QTextCursor::insertText would take them for frame boundaries.
            *out++ = QChar::ReplacementCharacter;
        } else {
            *out++ = c;
        }
    }
    return content;
}

// The lines in a form QTextCursor::insertText splits into the same
// paragraphs: the text itself where it can be, without a copy. It starts a
// paragraph at CR LF, a lone CR or LF and U+2029, as the split does.
QString InsertableText(const QString& text, const TPaneLines& split)
{
    if (split.Made || split.FrameMarks)
        return PaneContent(text, split);
    return split.End == text.size() ? text : text.first(split.End);
}

// Whether the pane shows exactly these lines as the program places them.
bool HoldsPlaced(const QTextDocument& doc, const QString& text, const TPaneLines& split)
{
    // The length first: reading a large pane back costs a copy of it.
    if (doc.characterCount() != split.Length + 1 || doc.toRawText() != PaneContent(text, split))
        return false;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().boolProperty(PlacedTextProperty))
                return false;
        }
    }
    return true;
}

// Whether the last change of the pane was a message that is still shown.
bool ShowsLastMessage(const QTextDocument& doc)
{
    const QVariant steps = doc.property(MessageStepsProperty);
    if (!steps.isValid() || steps.toInt() != doc.availableUndoSteps())
        return false;
    const QString message = doc.property(MessageProperty).toString();
    return doc.characterCount() == message.size() + 1 && doc.toRawText() == message;
}

qint64 ContentCost(qsizetype characters, qsizetype blocks)
{
    // The text in UTF-16 and two undo commands for every paragraph.
    return 2 * qint64(characters) + 48 * qint64(blocks);
}

// Begins one undo step of a program change that adds `added` characters in
// `addedBlocks` paragraphs; `joinMessage` makes it part of the message step
// before it.
void BeginStep(QTextCursor& cursor, qsizetype added, qsizetype addedBlocks, bool joinMessage)
{
    QTextDocument* doc = cursor.document();
    const qint64 cost =
        ContentCost(doc->characterCount(), doc->blockCount()) + ContentCost(added, addedBlocks);
    qint64 history = doc->property(HistoryCostProperty).toLongLong();
    if (!joinMessage && history > 0 && history + cost > HistoryBudget) {
        // Switching undo off clears the history, but the document keeps every
        // character it ever held in its buffer and compacts that buffer only
        // now and then (Qt 6.4): so the document is emptied, which lets the
        // buffer go, and the text shown goes back in. Text the program
        // placed and nobody changed since goes in again from its record,
        // without a copy of the document.
        doc->setUndoRedoEnabled(false);
        const TPlacedRecord* record = FindRecord(*doc);
        if (record && record->Current && record->Kind == TPlaced::Text) {
            const QString lines = InsertableText(record->Text, SplitForPane(record->Text));
            doc->clear();
            if (!lines.isEmpty())
                cursor.insertText(lines, PlacedFormat());
        } else {
            const QTextDocumentFragment shown(doc);
            doc->clear();
            cursor.insertFragment(shown);
        }
        cursor.movePosition(QTextCursor::Start);
        doc->setUndoRedoEnabled(true);
        history = 0;
    }
    doc->setProperty(HistoryCostProperty, history + cost);
    doc->setProperty(MessageProperty, QVariant());
    doc->setProperty(MessageStepsProperty, QVariant());
    if (joinMessage)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
}

// Replaces the pane's content by the lines of `text`.
void ReplaceContent(QPlainTextEdit& pane, const QString& text, const TPaneLines& split, TPlaced placed)
{
    QTextDocument* doc = pane.document();
    TPlacedRecord& record = Record(*doc);
    // The same text again (auto paste at every return to the program) is no
    // change and no undo step.
    if (HoldsPlaced(*doc, text, split)) {
        // The pane may hold it in more pieces than a placement makes.
        record.Text = text;
        record.Kind = placed;
        record.Current = true;
        record.TooLong = split.TooLong;
        record.ReadsAsText = false;
        return;
    }
    QTextCursor cursor(doc);
    BeginStep(cursor, split.Length, split.Lines, ShowsLastMessage(*doc));
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // What the user types into the emptied pane is their own text, not text
    // the program placed.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    if (const QString lines = InsertableText(text, split); !lines.isEmpty())
        cursor.insertText(lines, PlacedFormat());
    cursor.endEditBlock();
    if (placed == TPlaced::Message) {
        doc->setProperty(MessageProperty, split.Made.value_or(QString()));
        doc->setProperty(MessageStepsProperty, doc->availableUndoSteps());
    }
    record.Text = text;
    record.Kind = placed;
    record.Current = true;
    record.TooLong = split.TooLong;
    record.ReadsAsText = placed == TPlaced::Text && split.ReadsAsText;
    pane.moveCursor(QTextCursor::Start);
}

// The number of lines ShowTextInPane makes of `text` from `from` on.
qsizetype CountLines(const QString& text, qsizetype from)
{
    qsizetype lines = 0;
    qsizetype lineStart = from;
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == Cr || c == Lf || c == QChar::ParagraphSeparator) {
            ++lines;
            if (c == Cr && i + 1 < n && text.at(i + 1) == Lf)
                ++i;
            lineStart = i + 1;
        }
    }
    return lineStart < n ? lines + 1 : lines;
}

TPaneLines SplitForPane(const QString& text)
{
    TPaneLines split;
    qsizetype lineStart = 0;
    // CR LF pairs before lineStart, each one character in the pane.
    qsizetype crLfs = 0;
    const auto* const chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    auto endLine = [&](qsizetype lineEnd) {
        if (lineEnd - lineStart > MaxPaneLineLength) {
            split.TooLong = true;
            split.ReadsAsText = false;
            return;
        }
        if (++split.Lines > MaxPaneLines)
            throw TTooManyLines(split.Lines - 1 + CountLines(text, lineStart));
        split.End = lineEnd;
        split.Length = lineEnd - crLfs;
    };
    qsizetype i = 0;
    while (i < n && !split.TooLong) {
        const char16_t c = chars[i];
        if (c == Cr || c == Lf || c == QChar::ParagraphSeparator) {
            endLine(i);
            const bool crLf = c == Cr && i + 1 < n && chars[i + 1] == Lf;
            if (crLf)
                ++crLfs;
            else
                split.ReadsAsText = false;
            i += crLf ? 2 : 1;
            lineStart = i;
        } else {
            // Read back, a line separator becomes CR LF.
            if (c == QChar::LineSeparator) {
                split.ReadsAsText = false;
            } else if (c == 0xFDD0 || c == 0xFDD1) {
                split.FrameMarks = true;
                split.ReadsAsText = false;
            }
            ++i;
        }
    }
    // The text after the last line end is a line unless it is empty, so that
    // a final line end adds no empty line.
    if (!split.TooLong && lineStart < n)
        endLine(n);
    return split;
}

} // namespace

TTooManyLines::TTooManyLines(qsizetype lines) : std::runtime_error(Message(lines).toStdString()) {}

QString TTooManyLines::Message(qsizetype lines)
{
    return ProgramText(ProgramTextId::PaneTooManyLines)
        .arg(QString::number(lines), QString::number(MaxPaneLines));
}

QString PaneText(const QPlainTextEdit& pane)
{
    const QTextDocument* doc = pane.document();
    // Text the program placed comes back as it went in, without reading the
    // document.
    if (const TPlacedRecord* record = FindRecord(*doc); record && record->Current && record->ReadsAsText)
        return Trimmed(record->Text);
    QString out;
    out.reserve(doc->characterCount() + doc->blockCount() * 2);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        bool anyItem = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            anyItem = true;
            if (fragment.charFormat().boolProperty(PlacedTextProperty))
                AppendPlacedRun(out, fragment.text());
            else
                AppendTypedRun(out, fragment.text());
        }
        if (!anyItem)
            out += CrLf;
    }
    return Trimmed(out);
}

void ShowTextInPane(QPlainTextEdit& pane, const QString& text)
{
    if (ShowsAlready(*pane.document(), text, TPlaced::Text)) {
        if (FindRecord(*pane.document())->TooLong)
            throw std::runtime_error("Line too long");
        return;
    }
    const TPaneLines split = SplitForPane(text);
    ReplaceContent(pane, text, split, TPlaced::Text);
    if (split.TooLong)
        throw std::runtime_error("Line too long");
}

void ShowResultMessage(QPlainTextEdit& pane, const QString& text)
{
    if (ShowsAlready(*pane.document(), text, TPlaced::Message))
        return;
    QString content;
    content.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == Cr || c == Lf || c == QChar::ParagraphSeparator) {
            if (c == Cr && i + 1 < n && text.at(i + 1) == Lf)
                ++i;
            content += QChar::LineSeparator;
        } else {
            AppendPlaceable(content, QStringView(&c, 1));
        }
    }
    TPaneLines split;
    split.Lines = 1;
    split.Length = content.size();
    split.Made = std::move(content);
    ReplaceContent(pane, text, split, TPlaced::Message);
}

void ClearPane(QPlainTextEdit& pane)
{
    ReplaceContent(pane, QString(), TPaneLines{}, TPlaced::Text);
}

void AppendLinesToPane(QPlainTextEdit& pane, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    QTextDocument* doc = pane.document();
    const qsizetype total = (doc->isEmpty() ? 0 : doc->blockCount()) + lines.size();
    if (total > MaxPaneLines)
        throw TTooManyLines(total);
    QString content;
    qsizetype size = lines.size();
    for (const QString& line : lines)
        size += line.size();
    content.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            content += QChar::ParagraphSeparator;
        AppendPlaceable(content, lines.at(i));
    }

    QTextCursor cursor(doc);
    BeginStep(cursor, content.size(), lines.size(), false);
    // A default format, so that the text is not taken for text the program
    // placed (whose tabs are not items of their own).
    const QTextCharFormat plain;
    if (doc->isEmpty()) {
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(plain);
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    cursor.insertText(content, plain);
    cursor.endEditBlock();
}

QString SelectedPaneText(const QPlainTextEdit& pane)
{
    const QString selected = pane.textCursor().selectedText();
    QString out;
    out.reserve(selected.size());
    for (const QChar c : selected) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            out += CrLf;
        else if (c.unicode() != ObjectReplacementCharacter)
            out += c;
    }
    return out;
}

void SetPaneFont(QPlainTextEdit& pane, std::int32_t pointSize)
{
    QFont font = WithLanguageFonts(QFont(QStringLiteral("Arial")), pane.property("Language").toString());
    font.setPointSize(pointSize > 0 ? pointSize : DefaultFontSize);
    // Set on the widget, not only the document, so that the window's own font
    // never propagates over it; the edit hands it to the document.
    pane.setFont(font);
    pane.document()->setDefaultFont(font);
}

void SetPaneLanguage(QPlainTextEdit& pane, const QString& languageCode)
{
    if (pane.property("Language").toString() == languageCode)
        return;
    pane.setProperty("Language", languageCode);
    SetPaneFont(pane, pane.font().pointSize());
}
