#pragma once

#include <string_view>

namespace tavrilo::platform {

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF
// and no sequence cut short.
bool isValidUtf8(std::string_view text);

} // namespace tavrilo::platform
