#include "translate/parse.h"

#include "translate/jsonread.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

using nlohmann::json;

namespace {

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

// The answer's usual shape read in one pass, without building the whole
// document: the first element an array of segments, each an array whose first
// element is a string or a plain value. A string where an array belongs (JSON
// text inside a string) or an array or object where text belongs is left to
// the walk over the whole document.
class TSegmentReader final : public nlohmann::json_sax<json>
{
public:
    enum class TResult
    {
        Translation,
        NotTranslation,
        Unsure
    };

    TResult Result = TResult::Translation;
    QString Translation;
    // The source language the service names, when it names one.
    QString SourceLang;

    bool null() override
    {
        return Value([] { return std::string("null"); });
    }
    bool boolean(bool value) override
    {
        return Value([value] { return std::string(value ? "true" : "false"); });
    }
    bool number_integer(number_integer_t value) override
    {
        return Value([value] { return json(value).dump(); });
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        return Value([value] { return json(value).dump(); });
    }
    bool number_float(number_float_t value, const string_t&) override
    {
        return Value([value] { return json(value).dump(); });
    }
    bool string(string_t& value) override
    {
        switch (Role()) {
        case TRole::Segments:
        case TRole::Segment:
            return Stop(TResult::Unsure);
        case TRole::Text:
            Translation.append(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
            return true;
        case TRole::Top:
            return Stop(TResult::NotTranslation);
        case TRole::Source:
            if (IsLanguageCode(value))
                SourceLang = QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
            break;
        case TRole::Ignored:
            break;
        }
        return true;
    }
    bool binary(binary_t&) override { return Stop(TResult::NotTranslation); }
    bool start_object(std::size_t) override
    {
        switch (Role()) {
        case TRole::Top:
        case TRole::Segments:
        case TRole::Segment:
            return Stop(TResult::NotTranslation);
        case TRole::Text:
            return Stop(TResult::Unsure);
        case TRole::Source:
        case TRole::Ignored:
            break;
        }
        FFrames.push_back({TRole::Ignored, 0});
        return true;
    }
    bool key(string_t&) override { return true; }
    bool end_object() override
    {
        FFrames.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        const TRole role = Role();
        if (role == TRole::Text)
            return Stop(TResult::Unsure);
        FFrames.push_back({ElementRole(role), 0});
        return true;
    }
    bool end_array() override
    {
        // The top array has no first element.
        if (FFrames.size() == 1 && FFrames.back().Elements == 0)
            return Stop(TResult::NotTranslation);
        FFrames.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        Result = TResult::NotTranslation;
        return false;
    }

private:
    // What a value is in the walk.
    enum class TRole
    {
        // The whole answer: an array.
        Top,
        // The first element of the answer: an array of segments.
        Segments,
        // An element of the segments: an array.
        Segment,
        // The first element of a segment: a piece of the translation.
        Text,
        // The answer's third element: the source language's code.
        Source,
        Ignored
    };

    struct TFrame
    {
        // The role of the frame's first element; the others are ignored
        // unless the frame holds segments.
        TRole First;
        std::size_t Elements;
    };

    static TRole ElementRole(TRole container)
    {
        switch (container) {
        case TRole::Top:
            return TRole::Segments;
        case TRole::Segments:
            return TRole::Segment;
        case TRole::Segment:
            return TRole::Text;
        case TRole::Text:
        case TRole::Source:
        case TRole::Ignored:
            break;
        }
        return TRole::Ignored;
    }

    // The role of the value that starts now; counts it in its frame.
    TRole Role()
    {
        if (FFrames.empty())
            return TRole::Top;
        TFrame& frame = FFrames.back();
        const std::size_t index = frame.Elements++;
        if (FFrames.size() == 1 && index == 2)
            return TRole::Source;
        // Every segment counts, but only a first element is text.
        if (frame.First == TRole::Segment || index == 0)
            return frame.First;
        return TRole::Ignored;
    }

    template <typename Dump> bool Value(Dump dump)
    {
        switch (Role()) {
        case TRole::Top:
        case TRole::Segments:
        case TRole::Segment:
            return Stop(TResult::NotTranslation);
        case TRole::Text: {
            const std::string text = dump();
            Translation.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            return true;
        }
        case TRole::Source:
        case TRole::Ignored:
            break;
        }
        return true;
    }

    bool Stop(TResult result)
    {
        Result = result;
        return false;
    }

    std::vector<TFrame> FFrames;
};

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

    // Most answers read in one pass; the walk below takes the rest.
    if (text.find('\0') != std::string_view::npos || !NestingWithinLimit(text))
        return std::nullopt;
    TSegmentReader reader;
    if (json::sax_parse(text, &reader))
        return TParsedAnswer{std::move(reader.Translation), std::move(reader.SourceLang)};
    if (reader.Result == TSegmentReader::TResult::NotTranslation)
        return std::nullopt;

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
