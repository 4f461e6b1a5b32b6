/*
 * Checks the nesting depth of a JSON text in one scan that keeps no stack. Brackets inside strings
 * are skipped by tracking quotes and backslash escapes. The scan returns false as soon as an
 * opening bracket goes past the limit.
 */
#include "platform/encoding/json_nesting.h"

namespace tavrilo::platform {

bool jsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

} // namespace tavrilo::platform
