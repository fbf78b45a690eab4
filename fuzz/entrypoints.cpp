#include "entrypoints.h"

#include "lang/langresource.h"
#include "panes/panefiles.h"
#include "settings/inifile.h"
#include "settings/inifile_p.h"
#include "translate/dictionary.h"
#include "translate/failurecause.h"
#include "translate/fallback.h"
#include "translate/outcome.h"
#include "translate/parse.h"
#include "translate/request.h"

#include <QString>
#include <QStringDecoder>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

bool IsValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: only the conversion to QString runs it.
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// Splits the input at its first bytes into a selector and the rest.
unsigned char TakeByte(QByteArrayView& data)
{
    if (data.isEmpty())
        return 0;
    const auto byte = static_cast<unsigned char>(data.front());
    data = data.sliced(1);
    return byte;
}

bool HasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace ParlinoFuzz {

void AnswerParser(QByteArrayView data)
{
    const std::optional<QString> read = ParseTranslation(data);
    // As if the bytes were decoded first, which drops a leading byte-order
    // mark and turns malformed UTF-8 into nothing readable.
    if (IsValidUtf8(data)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(data);
        Check(ParseTranslation(decoded.toUtf8()) == read, "the bytes read as their decoded text does");
    } else {
        Check(!read, "bytes that are not UTF-8 give no translation");
    }

    TFetchOutcome fetched;
    fetched.Answer = data.toByteArray();
    const TOutcome outcome = DecideOutcome(std::move(fetched), TFailureContext{});
    Check(!outcome.ExchangeFailed(), "an answer never passes for a failed exchange");
    if (read) {
        const TTranslation* translation = outcome.Translation();
        Check(translation && translation->Text == *read && translation->Engine == TEngineId::Service,
              "an answer that reads is the service's translation");
    } else {
        const TFailure* failure = outcome.Failure();
        Check(failure && failure->Kind == TFailureKind::Unreadable &&
                  failure->Shown == ResultErrors::ParseFailed,
              "an answer that does not read shows the parse-failure text");
    }
}

void DictionaryCard(QByteArrayView data)
{
    const std::optional<TDictionaryCard> card = ParseDictionaryCard(data);
    if (!IsValidUtf8(data)) {
        Check(!card, "bytes that are not UTF-8 give no card");
        return;
    }
    if (!card)
        return;

    for (const TDictionaryCard::TGroup& group : card->Groups) {
        Check(!group.Terms.isEmpty(), "a group has terms");
        for (qsizetype i = 0; i < group.Terms.size(); ++i) {
            Check(!group.Terms[i].Word.isEmpty(), "a term has a word");
            Check(i == 0 || group.Terms[i - 1].Score >= group.Terms[i].Score, "terms are most likely first");
        }
    }
    for (const TDictionaryCard::TSynonymGroup& group : card->Synonyms) {
        Check(!group.Sets.isEmpty(), "a synonym group has sets");
        for (const QStringList& set : group.Sets)
            Check(!set.isEmpty(), "a synonym set has words");
    }
    for (const TDictionaryCard::TDefinitionGroup& group : card->Definitions)
        Check(!group.Definitions.isEmpty(), "a definition group has definitions");
    for (const TDictionaryCard::TExample& example : card->Examples) {
        Check(!HasLoneSurrogate(example.Text), "character references decode to whole characters");
        qsizetype end = 0;
        for (const auto& [start, length] : example.Emphasis) {
            Check(start >= end && length > 0 && start + length <= example.Text.size(),
                  "emphasis ranges are in order, apart and inside the text");
            end = start + length;
        }
    }

    const QString text = DictionaryCardText(*card);
    Check(text.isEmpty() == card->IsEmpty(), "a card has text exactly when it is not empty");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        Check(u == u'\n' || !(u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029),
              "the terminal text holds no control character but its line ends");
    }
    const QByteArray withMark = QByteArray("\xEF\xBB\xBF") + data.toByteArray();
    const std::optional<TDictionaryCard> again = ParseDictionaryCard(withMark);
    Check(again && DictionaryCardText(*again) == text, "a byte-order mark changes nothing");
}

void RequestEncoder(QByteArrayView data)
{
    // The input as UTF-16, so that unpaired surrogates occur.
    const QString text(reinterpret_cast<const QChar*>(data.data()), data.size() / 2);
    const QByteArray utf8 = ToUtf8(text);
    Check(IsValidUtf8(utf8), "ToUtf8 gives well-formed UTF-8");
    if (!HasLoneSurrogate(text))
        Check(utf8 == text.toUtf8(), "ToUtf8 agrees with Qt on well-formed text");

    const QByteArray encoded = UrlEncode(utf8);
    QByteArray decoded;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            Check(i + 2 < encoded.size(), "a percent sign has two digits");
            const int hi = HexValue(encoded[i + 1]);
            const int lo = HexValue(encoded[i + 2]);
            Check(hi >= 0 && lo >= 0, "percent digits are capital hex");
            decoded += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+') {
            decoded += ' ';
        } else {
            Check(QByteArrayView("!$'()*-.@_").contains(c) || (c >= '0' && c <= '9') ||
                      (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'),
                  "only the kept characters stand unencoded");
            decoded += c;
        }
    }
    const qsizetype zero = utf8.indexOf('\0');
    Check(decoded == (zero < 0 ? utf8 : utf8.first(zero)), "decoding gives the bytes up to the first zero");

    const TTranslateRequest request = FormTranslateRequest(QStringLiteral("https://example.invalid"), text,
                                                           QStringLiteral("auto"), QStringLiteral("de"));
    Check(request.Post == (encoded.size() >= PostThreshold), "long texts go as POST");
    const QByteArray& carrier = request.Post ? request.Body : request.Url;
    Check(carrier.contains("q=" + encoded + "&sl=auto&tl=de"), "the encoded text stands in the request");
}

void SettingsFile(QByteArrayView data)
{
    static const QString names[] = {QStringLiteral("General"), QStringLiteral("Connection"),
                                    QStringLiteral("FromLang"), QStringLiteral("general"),
                                    QStringLiteral("Key")};
    const unsigned char selector = TakeByte(data);
    const QString section = names[selector % 5];
    const QString key = names[(selector / 5) % 5];
    // The rest: a value, a zero byte, then the file's content.
    const qsizetype split = data.indexOf('\0');
    const QString value = QString::fromUtf8(split < 0 ? data : data.first(split));
    const QByteArray content = (split < 0 ? QByteArrayView() : data.sliced(split + 1)).toByteArray();

    // Reading any content answers every key without failing.
    const TIniSnapshot before = TIniSnapshot::FromBytes(content);
    const QString oldValue = before.ReadString(section, key);
    Check(oldValue.toUtf8().size() <= MaxIniValueLength, "a read value is at most 2047 bytes");
    (void)before.ReadInteger(section, key);

    // What a write stores reads back, cut as every read cuts.
    const QByteArray updated = IniContentWithKey(content, section, key, value);
    Check(content.startsWith("\xEF\xBB\xBF") == updated.startsWith("\xEF\xBB\xBF"),
          "a byte-order mark is kept");
    QByteArray expected = value.toUtf8();
    expected.replace('\r', ' ').replace('\n', ' ');
    if (expected.size() > MaxIniValueLength) {
        qsizetype cut = MaxIniValueLength;
        while (cut > 0 && (static_cast<unsigned char>(expected[cut]) & 0xC0) == 0x80)
            --cut;
        expected.truncate(cut);
    }
    const TIniSnapshot after = TIniSnapshot::FromBytes(updated);
    Check(after.ReadString(section, key) == QString::fromUtf8(expected), "a written value reads back");
    // Writing the value again changes nothing.
    Check(IniContentWithKey(updated, section, key, value) == updated,
          "a second write of the same value is a no-op");
}

void LanguageDocument(QByteArrayView data)
{
    const qsizetype codeLength = TakeByte(data) % 8;
    const QByteArrayView code = data.first(qMin(data.size(), codeLength));
    const QByteArrayView document = data.sliced(code.size());
    // Any document must read without a memory or undefined-behaviour fault.
    (void)ParseLanguageBlock(document, code);
    (void)ParseInterfaceLanguageList(document);
}

void TextFile(QByteArrayView data)
{
    const QString text = DecodeTextFile(data.toByteArray());
    Check(!text.contains(QChar(0)), "no zero character reaches the pane");
    const QStringList lines = SplitFileLines(text);
    for (const QString& line : lines)
        Check(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds no line end");

    // Saved as text and opened again: the same lines, except that a last
    // empty line has no line end of its own to come back from.
    const QStringList again = SplitFileLines(DecodeTextFile(EncodeTextFile(lines)));
    const bool lastEmpty = !lines.isEmpty() && lines.last().isEmpty();
    Check(again == (lastEmpty ? lines.first(lines.size() - 1) : lines),
          "text saved and opened reads the same");
    Check(IsValidUtf8(EncodeHtmlFile(lines, QStringLiteral("t"))), "the HTML form is well-formed UTF-8");
}

} // namespace ParlinoFuzz
