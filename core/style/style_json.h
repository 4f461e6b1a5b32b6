// Reading and writing style files: a UTF-8 JSON object holding one look with its name, creation
// time and origin. The reader corrects or ignores what it cannot take and says so in a warning;
// the writer starts from the text a document was read from, so members it does not know survive.
#pragma once

#include "core/style/style.h"
#include "platform/text/message.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlet::style {

struct StyleLoadResult {
    std::optional<StyleDocument> document; // present exactly when the text is a style file
    tavrilo::text::Message error;          // the reason when document is absent
    std::vector<tavrilo::text::Message> warnings; // what was corrected or ignored, in reading order
};

// Texts nested deeper than this are refused as not valid JSON: the JSON writer and copies of a
// value recurse once per level, so an unbounded depth could exhaust the stack.
inline constexpr int kMaxStyleJsonDepth = 256;

// A style holds about 200 values and a newer version may add some; a text with more than this many
// (members and array elements, at any depth) is refused as soon as the reader counts past it, before
// its parsed form, some tens of bytes a value, costs more. The bound holds for what any writer makes of
// the text too: a text is refused when its values and those the writer may add to it (every look
// member and every section, with their embedded data) pass it, so every style read can be written
// back and read again.
inline constexpr std::size_t kMaxStyleJsonValues = 20000;

// The reader's error for a text with more than kMaxStyleJsonValues values, counting those the writer
// may add.
tavrilo::text::Message tooManyMembersError();

// A style with a text the reader takes outside its embedded data (the name, the creation time, the
// names of the texture and the LUT and of their kinds) longer than this is refused, with the text's
// path: what a list or a window keeps of a style does not grow with what a file puts there.
inline constexpr std::size_t kMaxStyleTextBytes = 4096;

StyleLoadResult parseStyle(std::string_view text);

// Never fails. Bytes that are not valid UTF-8 in the document's texts are written as U+FFFD.
std::string serializeStyle(const StyleDocument& document);

// Reads `text` as parseStyle does, lets `edit` change the document, and writes it as serializeStyle
// does, keeping what the reader does not know from the one parse of the text. Nothing when the text
// is not a style or `edit` gives false.
std::optional<std::string> editStyle(std::string_view text, const std::function<bool(StyleDocument&)>& edit);

} // namespace qlet::style
