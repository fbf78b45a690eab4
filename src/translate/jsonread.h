#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// The service's answers are read with nlohmann, which parses iteratively but
// copies and dumps a value recursively: an answer nested deeper than any real
// one is refused before it is built.
bool NestingWithinLimit(std::string_view text);

// The JSON text read, or none when it is no JSON, holds a zero byte or is
// nested too deeply. Never throws.
std::optional<nlohmann::json> ReadJson(std::string_view text);
