#include "translate/parse.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

using nlohmann::json;

namespace {

// nlohmann parses iteratively, but copying and dumping a value recurse, so an
// answer nested deeper than any real one is refused before it is built.
constexpr int MaxNesting = 512;

bool NestingWithinLimit(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > MaxNesting)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<json> ReadJson(std::string_view text)
{
    // nlohmann takes a zero byte for the end of its input and would accept
    // whatever follows; JSON text never holds one unescaped.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (!NestingWithinLimit(text))
        return std::nullopt;
    json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// An array as the walk needs it: the value itself, or a string that holds the
// JSON text of an array. Anything else reads back as something that is not
// an array, so the walk cannot go on.
const json* AsArray(const json& value, std::optional<json>& holder)
{
    if (value.is_array())
        return &value;
    if (!value.is_string())
        return nullptr;
    holder = ReadJson(value.get_ref<const std::string&>());
    if (!holder || !holder->is_array())
        return nullptr;
    return &*holder;
}

void AppendTextForm(const json& value, QString& out)
{
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        out.append(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    } else {
        const std::string s = value.dump();
        out.append(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    }
}

// A language code as the service writes one: two or three letters, perhaps
// a region or script after a hyphen ("en", "haw", "zh-CN", "zh-TW").
bool IsLanguageCode(const std::string& code)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const std::size_t hyphen = code.find('-');
    const std::size_t base = hyphen == std::string::npos ? code.size() : hyphen;
    if (base < 2 || base > 3 || !std::all_of(code.begin(), code.begin() + base, isLetter))
        return false;
    if (hyphen == std::string::npos)
        return true;
    const std::size_t rest = code.size() - hyphen - 1;
    return rest >= 2 && rest <= 4 && std::all_of(code.begin() + hyphen + 1, code.end(), [&](char c) {
               return isLetter(c) || (c >= '0' && c <= '9');
           });
}

} // namespace

std::optional<QString> ParseTranslation(QByteArrayView answer)
{
    std::optional<TParsedAnswer> parsed = ParseAnswer(answer);
    if (!parsed)
        return std::nullopt;
    return std::move(parsed->Translation);
}

std::optional<TParsedAnswer> ParseAnswer(QByteArrayView answer)
{
    // nlohmann refuses malformed UTF-8 in strings, and any stray byte outside
    // a string is a syntax error, so the bytes need no decoding first.
    std::string_view text(answer.data(), static_cast<std::size_t>(answer.size()));
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    const std::optional<json> read = ReadJson(text);
    if (!read || !read->is_array() || read->empty())
        return std::nullopt;

    std::optional<json> segmentsHolder;
    const json* segments = AsArray(read->front(), segmentsHolder);
    if (!segments)
        return std::nullopt;

    TParsedAnswer parsed;
    for (const json& item : *segments) {
        std::optional<json> segmentHolder;
        const json* segment = AsArray(item, segmentHolder);
        if (!segment)
            return std::nullopt;
        if (!segment->empty())
            AppendTextForm(segment->front(), parsed.Translation);
    }
    if (read->size() > 2 && (*read)[2].is_string()) {
        const auto& code = (*read)[2].get_ref<const std::string&>();
        if (IsLanguageCode(code))
            parsed.SourceLang = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    }
    return parsed;
}
