#include "translate/dictionary.h"

#include "translate/httpclient.h"
#include "translate/jsonread.h"

#include <algorithm>
#include <string_view>

using nlohmann::json;

namespace {

// The card's dt values; hl follows, then the designed fields.
constexpr char DictionaryHead[] = "client=gtx&dt=bd&dt=md&dt=ex&dt=ss&dt=rm&dt=qca&q=";

// Sentence punctuation, in the scripts that have their own: a text with one
// of these before its end is a sentence, not a phrase to look up.
bool IsSentenceMark(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'!':
    case u'?':
    case u';':
    case u'\u2026': // …
    case u'\u3002': // 。
    case u'\uFF01': // ！
    case u'\uFF1F': // ？
    case u'\uFF1B': // ；
    case u'\uFF0E': // ．
    case u'\u061F': // ؟
    case u'\u06D4': // ۔
    case u'\u0964': // ।
    case u'\u0965': // ॥
    case u'\u037E': // ; (Greek question mark)
    case u'\u1362': // ። (Ethiopic full stop)
    case u'\u104B': // ။ (Myanmar section)
    case u'\u0589': // ։ (Armenian full stop)
        return true;
    default:
        return false;
    }
}

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
           c == u'\u2029';
}

// The element at `index` of an array; null for anything else.
const json* At(const json* value, std::size_t index)
{
    if (!value || !value->is_array() || index >= value->size())
        return nullptr;
    return &(*value)[index];
}

const json* ArrayAt(const json* value, std::size_t index)
{
    const json* item = At(value, index);
    return item && item->is_array() ? item : nullptr;
}

// The string at `index`, or none.
std::optional<QString> StringAt(const json* value, std::size_t index)
{
    const json* item = At(value, index);
    if (!item || !item->is_string())
        return std::nullopt;
    const auto& s = item->get_ref<const std::string&>();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList Strings(const json* list)
{
    QStringList out;
    if (!list || !list->is_array())
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (std::optional<QString> s = StringAt(list, i); s && !s->isEmpty())
            out.append(std::move(*s));
    }
    return out;
}

void AppendCodePoint(QString& out, char32_t c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    const char32_t one[] = {c};
    out.append(QString::fromUcs4(one, 1));
}

// An HTML character reference at `text[at]` ('&'), decoded onto `out`;
// false when there is none there, so the '&' stands for itself.
bool DecodeEntity(const QString& text, qsizetype& at, QString& out)
{
    // The longest reference read is "&#1114111;"; looking no further keeps a
    // text of many '&' linear.
    constexpr qsizetype MaxReference = 12;
    qsizetype semicolon = QStringView(text).mid(at + 1, MaxReference).indexOf(u';');
    if (semicolon < 0)
        return false;
    semicolon += at + 1;
    const QStringView name = QStringView(text).mid(at + 1, semicolon - at - 1);
    if (name.isEmpty())
        return false;
    if (name.front() == u'#') {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const QStringView digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return false;
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok || !std::all_of(digits.begin(), digits.end(), [&](QChar c) {
                return c.isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(c));
            }))
            return false;
        AppendCodePoint(out, code);
        at = semicolon + 1;
        return true;
    }
    static const std::pair<QStringView, QChar> Named[] = {
        {u"amp", u'&'},         {u"lt", u'<'},         {u"gt", u'>'},         {u"quot", u'"'},
        {u"apos", u'\''},       {u"nbsp", u'\u00A0'},  {u"ndash", u'\u2013'}, {u"mdash", u'\u2014'},
        {u"hellip", u'\u2026'}, {u"lsquo", u'\u2018'}, {u"rsquo", u'\u2019'}, {u"ldquo", u'\u201C'},
        {u"rdquo", u'\u201D'},
    };
    for (const auto& [entity, c] : Named) {
        if (name == entity) {
            out.append(c);
            at = semicolon + 1;
            return true;
        }
    }
    return false;
}

qsizetype NextOf(const QString& text, QChar c, qsizetype from)
{
    const qsizetype at = text.indexOf(c, from);
    return at < 0 ? text.size() : at;
}

// The service's marked-up text as plain text: <b> … </b> become emphasis
// ranges, other tags go, character references are decoded. A '<' that opens
// no tag stays.
TDictionaryCard::TExample ReadMarkup(const QString& html)
{
    TDictionaryCard::TExample example;
    QString& out = example.Text;
    out.reserve(html.size());
    int bold = 0;
    qsizetype boldStart = 0;
    qsizetype at = 0;
    // The next '>' and '<' after a '<', found again only once passed, so that
    // a text of many '<' stays linear; the size when there is none. A tag
    // holds no '<'.
    qsizetype nextClose = -1;
    qsizetype nextOpen = -1;
    while (at < html.size()) {
        const QChar c = html[at];
        if (c == u'&') {
            if (!DecodeEntity(html, at, out)) {
                out.append(c);
                ++at;
            }
            continue;
        }
        if (c == u'<') {
            if (nextClose <= at)
                nextClose = NextOf(html, u'>', at + 1);
            if (nextOpen <= at)
                nextOpen = NextOf(html, u'<', at + 1);
        }
        const qsizetype close = c == u'<' && nextClose < nextOpen && nextClose < html.size() ? nextClose : -1;
        const QStringView tag = close > at ? QStringView(html).mid(at + 1, close - at - 1) : QStringView();
        const bool isTag = !tag.isEmpty() && (tag.front().isLetter() || tag.front() == u'/');
        if (!isTag) {
            out.append(c);
            ++at;
            continue;
        }
        at = close + 1;
        const bool closing = tag.front() == u'/';
        const QStringView tagName = closing ? tag.mid(1).trimmed() : tag.trimmed();
        if (tagName.compare(u"b", Qt::CaseInsensitive) != 0 &&
            !tagName.startsWith(u"b ", Qt::CaseInsensitive))
            continue;
        if (!closing) {
            if (bold++ == 0)
                boldStart = out.size();
        } else if (bold > 0 && --bold == 0 && out.size() > boldStart) {
            example.Emphasis.append({boldStart, out.size() - boldStart});
        }
    }
    if (bold > 0 && out.size() > boldStart)
        example.Emphasis.append({boldStart, out.size() - boldStart});
    return example;
}

// [1]: [pos, [words], [[word, [back-translations], _, score], …], base, pos_enum]
void ReadGroups(const json* section, TDictionaryCard& card)
{
    if (!section || !section->is_array())
        return;
    for (const json& item : *section) {
        const std::optional<QString> pos = StringAt(&item, 0);
        if (!pos)
            continue;
        TDictionaryCard::TGroup group{*pos, {}};
        if (const json* entries = ArrayAt(&item, 2)) {
            for (const json& entry : *entries) {
                std::optional<QString> word = StringAt(&entry, 0);
                if (!word || word->isEmpty())
                    continue;
                const json* score = At(&entry, 3);
                group.Terms.append({std::move(*word), Strings(ArrayAt(&entry, 1)),
                                    score && score->is_number() ? score->get<double>() : 0.0});
            }
        }
        if (group.Terms.isEmpty()) {
            // Without the detailed entries the plain list of words stands in.
            for (QString& word : Strings(ArrayAt(&item, 1)))
                group.Terms.append({std::move(word), {}, 0.0});
        }
        if (group.Terms.isEmpty())
            continue;
        std::stable_sort(group.Terms.begin(), group.Terms.end(),
                         [](const auto& a, const auto& b) { return a.Score > b.Score; });
        card.Groups.append(std::move(group));
    }
}

// The last row of [0]: [_, _, translation's transliteration, source's].
void ReadTransliteration(const json* sentences, TDictionaryCard& card)
{
    if (!sentences || !sentences->is_array() || sentences->empty())
        return;
    const json& row = sentences->back();
    // A translated segment holds its texts in [0] and [1]; the
    // transliteration row holds none there.
    if (!row.is_array() || row.size() < 3 || StringAt(&row, 0) || StringAt(&row, 1))
        return;
    card.Transliteration = StringAt(&row, 2).value_or(QString()).trimmed();
    card.SourceTransliteration = StringAt(&row, 3).value_or(QString()).trimmed();
}

// [7]: [marked-up suggestion, plain suggestion, _, _, _, corrected already]
void ReadSpelling(const json* section, TDictionaryCard& card)
{
    QString suggestion = StringAt(section, 1).value_or(QString()).trimmed();
    if (suggestion.isEmpty())
        suggestion = ReadMarkup(StringAt(section, 0).value_or(QString())).Text.trimmed();
    if (suggestion.isEmpty())
        return;
    card.DidYouMean = suggestion;
    const json* corrected = At(section, 5);
    card.AutoCorrected = corrected && corrected->is_boolean() && corrected->get<bool>();
}

// [11]: [pos, [[[words], id], …], base]
void ReadSynonyms(const json* section, TDictionaryCard& card)
{
    if (!section || !section->is_array())
        return;
    for (const json& item : *section) {
        const std::optional<QString> pos = StringAt(&item, 0);
        const json* sets = ArrayAt(&item, 1);
        if (!pos || !sets)
            continue;
        TDictionaryCard::TSynonymGroup group{*pos, {}};
        for (const json& set : *sets) {
            QStringList words = Strings(ArrayAt(&set, 0));
            if (!words.isEmpty())
                group.Sets.append(std::move(words));
        }
        if (!group.Sets.isEmpty())
            card.Synonyms.append(std::move(group));
    }
}

// [12]: [pos, [[definition, id, example], …], base]
void ReadDefinitions(const json* section, TDictionaryCard& card)
{
    if (!section || !section->is_array())
        return;
    for (const json& item : *section) {
        const std::optional<QString> pos = StringAt(&item, 0);
        const json* entries = ArrayAt(&item, 1);
        if (!pos || !entries)
            continue;
        TDictionaryCard::TDefinitionGroup group{*pos, {}};
        for (const json& entry : *entries) {
            const QString text = StringAt(&entry, 0).value_or(QString()).trimmed();
            if (!text.isEmpty())
                group.Definitions.append({text, StringAt(&entry, 2).value_or(QString()).trimmed()});
        }
        if (!group.Definitions.isEmpty())
            card.Definitions.append(std::move(group));
    }
}

// [13]: [[[text with <b>word</b>, …, id], …]]
void ReadExamples(const json* section, TDictionaryCard& card)
{
    if (!section || !section->is_array())
        return;
    for (const json& list : *section) {
        if (!list.is_array())
            continue;
        for (const json& entry : list) {
            const std::optional<QString> text = StringAt(&entry, 0);
            if (!text)
                continue;
            TDictionaryCard::TExample example = ReadMarkup(*text);
            if (!example.Text.trimmed().isEmpty())
                card.Examples.append(std::move(example));
        }
    }
}

// The service's text on one line, without control characters that a
// terminal would act on.
QString OneLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = u' ';
    }
    return out.simplified();
}

QString Labelled(const QString& partOfSpeech, const QString& items)
{
    const QString pos = OneLine(partOfSpeech);
    return pos.isEmpty() ? items : pos + QStringLiteral(": ") + items;
}

} // namespace

bool TDictionaryCard::IsEmpty() const
{
    return Groups.isEmpty() && Definitions.isEmpty() && Synonyms.isEmpty() && Examples.isEmpty() &&
           Transliteration.isEmpty() && SourceTransliteration.isEmpty() && DidYouMean.isEmpty();
}

bool WantsDictionary(const QString& text)
{
    constexpr qsizetype MaxLength = 60;
    constexpr int MaxWords = 4;

    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxLength)
        return false;
    if (std::any_of(trimmed.begin(), trimmed.end(), IsLineBreak))
        return false;
    // Punctuation at the end ("hello!", "why?") still asks about the words.
    qsizetype end = trimmed.size();
    while (end > 0 && (trimmed[end - 1].isPunct() || trimmed[end - 1].isSpace()))
        --end;
    if (end == 0)
        return false;
    const QStringView body = QStringView(trimmed).left(end);
    if (std::any_of(body.begin(), body.end(), IsSentenceMark))
        return false;
    int words = 0;
    bool inWord = false;
    for (const QChar c : body) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            if (++words > MaxWords)
                return false;
        }
    }
    return true;
}

TTranslateRequest FormDictionaryRequest(const QString& serviceBaseUrl, const QString& text,
                                        const QString& sourceLang, const QString& targetLang,
                                        const QString& interfaceLang)
{
    QByteArray tail;
    if (!interfaceLang.isEmpty())
        tail = "&hl=" + UrlEncode(interfaceLang.toUtf8());
    return FormServiceRequest(serviceBaseUrl, DictionaryHead, text, sourceLang, targetLang, tail);
}

std::optional<TDictionaryCard> ParseDictionaryCard(QByteArrayView answer)
{
    std::string_view text(answer.data(), static_cast<std::size_t>(answer.size()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::optional<json> read = ReadJson(text);
    if (!read || !read->is_array())
        return std::nullopt;
    const json* root = &*read;

    TDictionaryCard card;
    ReadTransliteration(ArrayAt(root, 0), card);
    ReadGroups(ArrayAt(root, 1), card);
    ReadSpelling(ArrayAt(root, 7), card);
    ReadSynonyms(ArrayAt(root, 11), card);
    ReadDefinitions(ArrayAt(root, 12), card);
    ReadExamples(ArrayAt(root, 13), card);
    return card;
}

QString DictionaryCardText(const TDictionaryCard& card)
{
    // The terminal tool's headings: fixed English, like the tool's other
    // messages; the card's content is in the language it was asked in.
    QStringList lines;
    if (!card.DidYouMean.isEmpty())
        lines.append(QStringLiteral("Did you mean: ") + OneLine(card.DidYouMean));
    if (!card.Transliteration.isEmpty())
        lines.append(QStringLiteral("Transliteration: ") + OneLine(card.Transliteration));
    if (!card.SourceTransliteration.isEmpty())
        lines.append(QStringLiteral("Source transliteration: ") + OneLine(card.SourceTransliteration));
    if (!card.Groups.isEmpty()) {
        lines.append(QStringLiteral("Translations:"));
        for (const TDictionaryCard::TGroup& group : card.Groups) {
            QStringList terms;
            for (const TDictionaryCard::TTerm& term : group.Terms) {
                QString line = OneLine(term.Word);
                if (!term.BackTranslations.isEmpty()) {
                    QStringList back;
                    for (const QString& word : term.BackTranslations)
                        back.append(OneLine(word));
                    line += QStringLiteral(" (") + back.join(QStringLiteral(", ")) + u')';
                }
                terms.append(line);
            }
            lines.append(Labelled(group.PartOfSpeech, terms.join(QStringLiteral("; "))));
        }
    }
    if (!card.Definitions.isEmpty()) {
        lines.append(QStringLiteral("Definitions:"));
        for (const TDictionaryCard::TDefinitionGroup& group : card.Definitions) {
            QStringList definitions;
            for (const TDictionaryCard::TDefinition& definition : group.Definitions) {
                QString line = OneLine(definition.Text);
                if (!definition.Example.isEmpty())
                    line += QStringLiteral(" \"") + OneLine(definition.Example) + u'"';
                definitions.append(line);
            }
            lines.append(Labelled(group.PartOfSpeech, definitions.join(QStringLiteral("; "))));
        }
    }
    if (!card.Synonyms.isEmpty()) {
        lines.append(QStringLiteral("Synonyms:"));
        for (const TDictionaryCard::TSynonymGroup& group : card.Synonyms) {
            QStringList sets;
            for (const QStringList& set : group.Sets) {
                QStringList words;
                for (const QString& word : set)
                    words.append(OneLine(word));
                sets.append(words.join(QStringLiteral(", ")));
            }
            lines.append(Labelled(group.PartOfSpeech, sets.join(QStringLiteral("; "))));
        }
    }
    if (!card.Examples.isEmpty()) {
        lines.append(QStringLiteral("Examples:"));
        for (const TDictionaryCard::TExample& example : card.Examples)
            lines.append(OneLine(example.Text));
    }
    if (lines.isEmpty())
        return {};
    return lines.join(u'\n') + u'\n';
}

std::optional<TDictionaryCard> RunDictionaryJob(IHttpClient& http, const QString& serviceBaseUrl,
                                                const QString& text, const QString& sourceLang,
                                                const QString& targetLang, const QString& interfaceLang)
{
    try {
        const TTranslateRequest request =
            FormDictionaryRequest(serviceBaseUrl, text, sourceLang, targetLang, interfaceLang);
        const QByteArray answer = request.Post ? http.Post(request.Url, request.Body) : http.Get(request.Url);
        return ParseDictionaryCard(answer);
    } catch (...) {
        return std::nullopt;
    }
}
