// Reading and writing style files: a UTF-8 JSON object holding one look with its name, creation
// time and origin. The reader corrects or ignores what it cannot take and says so in a warning;
// the writer starts from the text a document was read from, so members it does not know survive.
#pragma once

#include "core/style/style.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlet::style {

struct StyleLoadResult {
    std::optional<StyleDocument> document; // present exactly when the text is a style file
    std::string error;                     // the reason when document is absent
    std::vector<std::string> warnings;     // what was corrected or ignored, in reading order
};

// Texts nested deeper than this are refused as not valid JSON: the JSON writer and copies of a
// value recurse once per level, so an unbounded depth could exhaust the stack.
inline constexpr int kMaxStyleJsonDepth = 256;

StyleLoadResult parseStyle(std::string_view text);

// Never fails. Bytes that are not valid UTF-8 in the document's texts are written as U+FFFD.
std::string serializeStyle(const StyleDocument& document);

} // namespace qlet::style
