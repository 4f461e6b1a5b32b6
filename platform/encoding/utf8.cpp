/*
 * Checks UTF-8 one sequence at a time. The lead byte sets the sequence length and supplies its
 * payload bits. Each continuation byte must match 10xxxxxx and adds six more bits. The decoded
 * code point is then checked for overlong forms, surrogates and values past the Unicode range.
 */
#include "platform/encoding/utf8.h"

#include <cstddef>
#include <cstdint>

namespace tavrilo::platform {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false; // a continuation byte, an overlong two-byte lead, or past U+10FFFF
        }
        // A sequence cut short by the end of the text is refused.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // For example, E0 80 80 decodes to 0, which is below 0x800 and so overlong, and F4 90 80
        // 80 decodes to 0x110000, which is past the range.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10ffff ||
            (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

} // namespace tavrilo::platform
