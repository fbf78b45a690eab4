#include "settings/inifile.h"

#include "platform/privatefiles.h"
#include "settings/inifile_p.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <atomic>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

std::atomic<qsizetype> WriteFaultAfter{-1};

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

QString NativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void ThrowWriteFailure(const QString& path)
{
    throw std::runtime_error(QStringLiteral("Unable to write to %1").arg(NativePath(path)).toStdString());
}

// The content a read works on: empty for a missing or unreadable file, an
// exception for a refused one.
QByteArray ReadableContent(const QString& path)
{
    TFileContent file = ReadRegularFile(path, MaxIniFileSize);
    switch (file.Status) {
    case TFileContent::Read:
        return std::move(file.Bytes);
    case TFileContent::Missing:
    case TFileContent::Unreadable:
        return QByteArray();
    case TFileContent::NotRegular:
        throw std::runtime_error(QStringLiteral("The settings file %1 is not a regular file.")
                                     .arg(NativePath(path))
                                     .toStdString());
    case TFileContent::TooLarge:
        throw std::runtime_error(QStringLiteral("The settings file %1 is larger than %2 MiB.")
                                     .arg(NativePath(path))
                                     .arg(MaxIniFileSize / (1024 * 1024))
                                     .toStdString());
    }
    return QByteArray();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView Trimmed(QByteArrayView s)
{
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.chop(1);
    return s;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool SameName(QByteArrayView a, const QByteArray& b)
{
    return SameName(QString::fromUtf8(a), QString::fromUtf8(b));
}

// One line of the file, split where that helps.
struct TLine
{
    enum Kind
    {
        Other,
        Section,
        Key
    } kind = Other;
    QByteArrayView name;
    QByteArrayView value;
};

TLine Classify(QByteArrayView raw)
{
    const QByteArrayView line = Trimmed(raw);
    if (line.isEmpty() || line.front() == ';' || line.front() == '#')
        return {};
    if (line.front() == '[') {
        const qsizetype close = line.indexOf(']');
        if (close < 0)
            return {};
        return {TLine::Section, Trimmed(line.sliced(1, close - 1)), {}};
    }
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0)
        return {};
    return {TLine::Key, Trimmed(line.first(eq)), Trimmed(line.sliced(eq + 1))};
}

QList<QByteArrayView> SplitLines(QByteArrayView content)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        lines.append(content.sliced(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Cut to the longest value a read returns, never inside a UTF-8 sequence.
QByteArrayView Capped(QByteArrayView value)
{
    if (value.size() <= MaxIniValueLength)
        return value;
    qsizetype cut = MaxIniValueLength;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return value.first(cut);
}

std::optional<std::int32_t> ParseInteger(QByteArrayView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text = text.sliced(2);
    }
    std::int64_t magnitude = 0;
    // Like the private-profile reader, take the leading number and ignore the rest.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end == text.data() || magnitude < 0)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (base == 16 && !negative && value <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QByteArray EncodedValue(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    // Line breaks would split the entry; the reader would take them as new keys.
    bytes.replace('\r', ' ').replace('\n', ' ');
    const bool needsQuotes =
        !bytes.isEmpty() && (IsBlank(bytes.front()) || IsBlank(bytes.back()) ||
                             (bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"'));
    return needsQuotes ? '"' + bytes + '"' : bytes;
}

// The file's content with `key` set in `section`: an existing entry is
// replaced in place, a new one goes to the end of its section, a new section
// to the end of the file. The file keeps its line-end style.
QByteArray WithKey(const QByteArray& content, const QByteArray& section, const QByteArray& key,
                   const QByteArray& value)
{
    // The first line end decides, so that a rewrite keeps the style even
    // when a stray CR stands at the end of a line.
    const qsizetype firstLf = content.indexOf('\n');
    const bool crlf = firstLf < 0 || (firstLf > 0 && content[firstLf - 1] == '\r');
    const QByteArray eol = crlf ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray entry = key + '=' + value;

    QList<QByteArray> lines;
    for (const QByteArrayView raw : SplitLines(content))
        lines.append((crlf && raw.endsWith('\r') ? raw.chopped(1) : raw).toByteArray());

    qsizetype sectionLine = -1;
    qsizetype lastEntry = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TLine line = Classify(lines[i]);
        if (line.kind == TLine::Section) {
            if (sectionLine >= 0)
                break;
            if (SameName(line.name, section))
                lastEntry = sectionLine = i;
        } else if (sectionLine >= 0 && line.kind == TLine::Key) {
            if (SameName(line.name, key)) {
                lines[i] = entry;
                lastEntry = -1;
                break;
            }
            lastEntry = i;
        }
    }
    if (sectionLine < 0) {
        lines.append('[' + section + ']');
        lines.append(entry);
    } else if (lastEntry >= 0) {
        lines.insert(lastEntry + 1, entry);
    }
    return lines.join(eol) + eol;
}

QByteArray ContentWithKey(const QByteArray& file, const QString& section, const QString& key,
                          const QByteArray& value)
{
    const bool bom = file.startsWith(Utf8Bom);
    QByteArray updated =
        WithKey(bom ? file.sliced(Utf8Bom.size()) : file, section.toUtf8(), key.toUtf8(), value);
    if (bom)
        updated.prepend(Utf8Bom.toByteArray());
    return updated;
}

// Where a write goes: a symbolic link (settings kept among version-controlled
// dotfiles) is followed and its target replaced, as the link must survive.
QString WriteTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

void WriteEntries(const QString& path, const QList<TIniBatch::TEntry>& entries)
{
    const QString target = WriteTarget(path);
    if (!MakePrivateFolders(QFileInfo(target).absolutePath()))
        ThrowWriteFailure(path);
    const TFileLock lock(target + QStringLiteral(".lock"));
    if (!lock.Held())
        ThrowWriteFailure(path);

    // A file that cannot be read, is read-only or was refused for reading is
    // not replaced: the rewrite would drop every other setting, or override
    // the user's wish.
    const TFileContent existing = ReadRegularFile(target, MaxIniFileSize);
    if (existing.Status != TFileContent::Read && existing.Status != TFileContent::Missing)
        ThrowWriteFailure(path);
    if (existing.Status == TFileContent::Read && !QFileInfo(target).isWritable())
        ThrowWriteFailure(path);
    QByteArray content = existing.Bytes;
    for (const TIniBatch::TEntry& entry : entries)
        content = ContentWithKey(content, entry.Section, entry.Key, entry.Value);
    if (!ReplaceFileDurably(target, content, WriteFaultAfter.exchange(-1)))
        ThrowWriteFailure(path);
}

} // namespace

void SetIniWriteFaultForTesting(qsizetype bytes)
{
    WriteFaultAfter = bytes;
}

QByteArray IniContentWithKey(const QByteArray& content, const QString& section, const QString& key,
                             const QString& value)
{
    return ContentWithKey(content, section, key, EncodedValue(value));
}

TIniSnapshot TIniSnapshot::Read(const QString& path)
{
    return FromBytes(ReadableContent(path));
}

TIniSnapshot TIniSnapshot::FromBytes(const QByteArray& content)
{
    TIniSnapshot snapshot;
    // Some editors add a byte-order mark.
    snapshot.FContent = content.startsWith(Utf8Bom) ? content.sliced(Utf8Bom.size()) : content;
    const QByteArrayView all(snapshot.FContent);
    for (const QByteArrayView raw : SplitLines(all)) {
        const TLine line = Classify(raw);
        if (line.kind == TLine::Other)
            continue;
        TEntry entry;
        entry.FIsSection = line.kind == TLine::Section;
        entry.FName = QString::fromUtf8(line.name);
        if (!entry.FIsSection) {
            QByteArrayView value = line.value;
            // A value written with surrounding quotes keeps its outer spaces.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.sliced(1, value.size() - 2);
            entry.FValueStart = value.data() - all.data();
            entry.FValueLength = value.size();
        }
        snapshot.FEntries.append(std::move(entry));
    }
    return snapshot;
}

// The first entry of `key` in the first section named `section`. Later
// sections of the same name are not searched, as with the private-profile API.
const TIniSnapshot::TEntry* TIniSnapshot::Find(const QString& section, const QString& key) const
{
    qsizetype i = 0;
    while (i < FEntries.size() && !(FEntries[i].FIsSection && SameName(FEntries[i].FName, section)))
        ++i;
    for (++i; i < FEntries.size() && !FEntries[i].FIsSection; ++i) {
        if (SameName(FEntries[i].FName, key))
            return &FEntries[i];
    }
    return nullptr;
}

QString TIniSnapshot::ReadString(const QString& section, const QString& key) const
{
    const TEntry* entry = Find(section, key);
    if (!entry)
        return QString();
    return QString::fromUtf8(
        Capped(QByteArrayView(FContent).sliced(entry->FValueStart, entry->FValueLength)));
}

bool TIniSnapshot::Contains(const QString& section, const QString& key) const
{
    return Find(section, key) != nullptr;
}

std::int32_t TIniSnapshot::ReadInteger(const QString& section, const QString& key) const
{
    const TEntry* entry = Find(section, key);
    if (!entry)
        return 0;
    return ParseInteger(QByteArrayView(FContent).sliced(entry->FValueStart, entry->FValueLength)).value_or(0);
}

bool TIniSnapshot::ReadBool(const QString& section, const QString& key) const
{
    return ReadInteger(section, key) != 0;
}

void TIniBatch::SetBool(const QString& section, const QString& key, bool value)
{
    FEntries.append({section, key, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0")});
}

void TIniBatch::SetInteger(const QString& section, const QString& key, std::int32_t value)
{
    FEntries.append({section, key, QByteArray::number(value)});
}

void TIniBatch::SetString(const QString& section, const QString& key, const QString& value)
{
    FEntries.append({section, key, EncodedValue(value)});
}

void TIniBatch::Write(const QString& path) const
{
    if (!FEntries.isEmpty())
        WriteEntries(path, FEntries);
}
