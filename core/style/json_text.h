// Internal helpers shared by the style reader, the style writer and the settings by key.
#pragma once

#include "core/style/style.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qlet::style::detail {

using Json = nlohmann::ordered_json;

enum class JsonProblem { None, NotJson, TooManyValues };

// Strict JSON (no comments, nothing after the value) nested at most kMaxStyleJsonDepth levels and
// holding at most kMaxStyleJsonValues values, read in one pass; nothing when the text is not that,
// with the reason in `problem` (too deep a text is not JSON to a style reader).
std::optional<Json> parseJson(std::string_view text, JsonProblem* problem = nullptr);

// The document as serializeStyle writes it, before it is rendered as text.
Json writtenStyle(const qlet::style::StyleDocument& document);

// indent < 0 renders without any whitespace; invalid UTF-8 in texts becomes U+FFFD.
std::string renderJson(const Json& value, int indent);

} // namespace qlet::style::detail
