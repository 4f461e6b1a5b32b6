/*
 * Checks that isValidUtf8 accepts well-formed UTF-8, including empty input and the 4-byte maximum
 * U+10FFFF. It must reject lone continuation bytes, overlong forms, UTF-16 surrogates, code points
 * past U+10FFFF, truncated sequences, and a lead byte followed by a non-continuation byte.
 */
#include "platform/encoding/utf8.h"

#include <gtest/gtest.h>

#include <string>

using tavrilo::platform::isValidUtf8;

namespace {
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};
// Printing only the case name keeps raw invalid bytes out of test output.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
class Utf8 : public ::testing::TestWithParam<Utf8Case> {};
} // namespace

TEST_P(Utf8, WellFormedOnly) { EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid); }

// The invalid cases each break a single rule, so a decoder that checks only some of them fails a
// specific case.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8,
                         ::testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "Style 10", true},
                                           Utf8Case{"Cyrillic", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE",
                                                    true},                                      // "Кино"
                                           Utf8Case{"FourBytes", "\xF0\x9F\x8E\xAC", true},     // U+1F3AC
                                           Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", true}, // U+10FFFF
                                           Utf8Case{"LoneContinuation", "\x80", false},
                                           Utf8Case{"OverlongSlash", "\xC0\xAF", false},
                                           Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"PastLastCodePoint", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"CutShort", "\xD0", false},
                                           Utf8Case{"CutShortFourBytes", "\xF0\x9F\x8E", false},
                                           Utf8Case{"BadContinuation", "\xD0\x41", false}));
