#pragma once

#include <string_view>

namespace tavrilo::platform {

// Whether the arrays and objects of a JSON text, counted outside strings, nest at most `limit`
// deep. Meant to run before the parse: the parser and every later step over the value (decoding,
// comparing, writing back) recurse once per level, so a deep text would exhaust the stack. Only a
// text that is valid JSON needs a right answer; anything else fails the parse that follows.
bool jsonNestingWithin(std::string_view text, int limit);

} // namespace tavrilo::platform
