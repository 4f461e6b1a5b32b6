/*
 * Round-trips the RFC 4648 vectors and all 256 byte values through base64Encode and base64Decode,
 * and shows that decoding refuses text that is not strict padded base64. It also checks that
 * base64DecodedSizeLimit is an upper bound on the decoded size.
 */
#include "platform/encoding/base64.h"

#include <gtest/gtest.h>

namespace tavrilo::platform {
namespace {

struct Base64Case {
    std::string bytes;
    std::string text;
};
void PrintTo(const Base64Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class Base64RoundTrip : public ::testing::TestWithParam<Base64Case> {};

// The RFC 4648 test vectors.
TEST_P(Base64RoundTrip, EncodesAndDecodesTheStandardVectors) {
    EXPECT_EQ(base64Encode(std::string_view(GetParam().bytes)), GetParam().text);
    // The decoder returns an empty optional-like value on refusal, so it must be checked before
    // use.
    const auto decoded = base64Decode(GetParam().text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64RoundTrip,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                           Base64Case{"foobar", "Zm9vYmFy"}));

TEST(Base64, RoundTripsEveryByteValue) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    const auto decoded = base64Decode(base64Encode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
}

class Base64Refuses : public ::testing::TestWithParam<std::string> {};

TEST_P(Base64Refuses, TextThatIsNotStrictBase64) { EXPECT_FALSE(base64Decode(GetParam())); }

// Refused: missing or partial padding, whitespace or a newline, excess padding, padding at the
// start or in the middle, nonzero unused bits in the last symbol ("Zh==", "Zm9="), a character
// outside the alphabet, and an embedded NUL.
INSTANTIATE_TEST_SUITE_P(Malformed, Base64Refuses,
                         ::testing::Values("Zg", "Zg=", "Zm9v\n", "Zm 9v", "Zm9v====", "Z===", "=Zm9",
                                           "Zg==Zg==", "Zh==", "Zm9=", "Zm9v!A==", std::string("Zm\0v", 4)));

TEST(Base64, DecodedSizeLimitBoundsTheDecodedBytes) {
    // Eight characters are two groups of four, so the limit is 2 × 3 = 6 bytes.
    EXPECT_EQ(base64DecodedSizeLimit(8), 6u);
    // "fooba" encodes to 8 characters, whose limit of 6 is above the real 5, so the limit ignores
    // padding and is only a bound.
    EXPECT_GE(base64DecodedSizeLimit(base64Encode(std::string_view("fooba")).size()), 5u);
}

} // namespace
} // namespace tavrilo::platform
