#include "translate/jsonread.h"

using nlohmann::json;

namespace {

constexpr int MaxNesting = 512;

} // namespace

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
