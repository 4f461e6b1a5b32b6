// Internal helpers shared by the style reader, the style writer and the settings by key.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qlet::style::detail {

using Json = nlohmann::ordered_json;

// Strict JSON (no comments, nothing after the value, valid UTF-8) nested at most
// kMaxStyleJsonDepth levels; nothing when the text is not that.
std::optional<Json> parseJson(std::string_view text);

// indent < 0 renders without any whitespace; invalid UTF-8 in texts becomes U+FFFD.
std::string renderJson(const Json& value, int indent);

} // namespace qlet::style::detail
