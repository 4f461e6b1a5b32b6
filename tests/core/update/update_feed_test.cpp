/*
 * Tests the update feed's checks: version text, version order, the download link, and reading a
 * JSON feed document. The `feed` helper builds a document from a version and a link, and
 * `parseUpdateInfo` is expected to refuse a document when its version fails `versionParts` or its
 * link fails `isSafeLink`. Table-driven suites list accepted and refused inputs side by side, so
 * each limit appears with the value just inside it and the value just outside it.
 */
#include "core/update/update_feed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qlet::update::isNewerVersion;
using qlet::update::isSafeLink;
using qlet::update::parseUpdateInfo;
using qlet::update::versionParts;

// `extra` goes in after the url's closing quote and before the closing brace, so it must begin
// with a comma to keep the object valid.
std::string feed(const std::string& version, const std::string& url, const std::string& extra = "") {
    return R"({"version": ")" + version + R"(", "url": ")" + url + "\"" + extra + "}";
}

struct VersionCase {
    const char* text;
    bool valid;
};
class VersionText : public ::testing::TestWithParam<VersionCase> {};
// Each part may have one to nine ASCII digits, and leading zeros are allowed. Signs, spaces,
// letters, empty parts and Arabic-Indic digits are refused.
TEST_P(VersionText, AcceptsOnlyOneToFourPartsOfAtMostNineDigits) {
    EXPECT_EQ(versionParts(GetParam().text).has_value(), GetParam().valid) << GetParam().text;
}
INSTANTIATE_TEST_SUITE_P(
    Texts, VersionText,
    ::testing::Values(VersionCase{"2", true}, VersionCase{"1.2.3.4", true}, VersionCase{"01.02", true},
                      VersionCase{"999999999.0", true}, VersionCase{"1234567890", false},
                      VersionCase{"1.2.3.4.5", false}, VersionCase{"1..2", false}, VersionCase{".1", false},
                      VersionCase{"1.", false}, VersionCase{"v1.2", false}, VersionCase{"1.2-beta", false},
                      VersionCase{" 1.2", false}, VersionCase{"1.2 ", false}, VersionCase{"", false},
                      VersionCase{"+1", false}, VersionCase{"1.2rc1", false}, VersionCase{"١.٢", false}));

TEST(VersionText, MissingPartsAreZeroAndLeadingZerosCount) {
    const auto parts = versionParts("01.2");
    ASSERT_TRUE(parts);
    EXPECT_EQ(*parts, (std::array<std::uint32_t, 4>{1, 2, 0, 0}));
    // Nine digits is the widest part allowed, and here it fills the first of the four slots.
    EXPECT_EQ(*versionParts("999999999"), (std::array<std::uint32_t, 4>{999999999, 0, 0, 0}));
    // The limit counts characters, not value: "0000000001" is 1 but has ten digits.
    EXPECT_FALSE(versionParts("0000000001")); // ten digits, though the value is small
}

struct OrderCase {
    const char* candidate;
    const char* current;
    bool newer;
};
class VersionOrder : public ::testing::TestWithParam<OrderCase> {};
TEST_P(VersionOrder, ComparesPartsAsNumbers) {
    EXPECT_EQ(isNewerVersion(GetParam().candidate, GetParam().current), GetParam().newer)
        << GetParam().candidate << " vs " << GetParam().current;
}
INSTANTIATE_TEST_SUITE_P(
    Pairs, VersionOrder,
    ::testing::Values(OrderCase{"1.10", "1.9", true}, OrderCase{"1.9", "1.10", false},
                      OrderCase{"2", "1.999999999.9.9", true}, OrderCase{"1.2", "1.2.0.0", false},
                      OrderCase{"1.2.0.1", "1.2", true}, OrderCase{"01.02", "1.2", false},
                      OrderCase{"1.2", "01.02", false}, OrderCase{"1.0", "1.1", false},
                      OrderCase{"4294967295", "1", false}, // ten digits: invalid, not a huge version
                      OrderCase{"2.0", "1.0 beta", false}, OrderCase{"2.0", "", false},
                      OrderCase{"1.0.0.10", "1.0.0.9", true}));

struct LinkCase {
    std::string text;
    bool safe;
};
class Link : public ::testing::TestWithParam<LinkCase> {};
TEST_P(Link, PassesOnlyPrintableHttpsAddresses) { EXPECT_EQ(isSafeLink(GetParam().text), GetParam().safe); }
INSTANTIATE_TEST_SUITE_P(
    Links, Link,
    ::testing::Values(LinkCase{"https://a", true}, LinkCase{"https://", false},
                      LinkCase{"https://" + std::string(1992, 'a'), true},
                      LinkCase{"https://" + std::string(1993, 'a'), false}, LinkCase{"http://example.org", false},
                      LinkCase{"HTTPS://example.org", false}, LinkCase{"https://.example.org", false},
                      LinkCase{"https:///example.org", false}, LinkCase{"https://:443", false},
                      LinkCase{"https://@example.org", false}, LinkCase{"https://user@example.org/?a=1&b#c", true},
                      LinkCase{"https://example.org/a b", false}, LinkCase{"https://example.org/\t", false},
                      LinkCase{"https://example.org/\"", false}, LinkCase{"https://example.org/<x>", false},
                      LinkCase{"https://example.org/a\\b", false},
                      LinkCase{"https://пример.рф", false}, LinkCase{"https://example.org/%7C{|}", true}));

// Unknown keys such as "size" are skipped, and the UTF-8 notes come back unchanged.
TEST(UpdateFeed, ReadsTheThreeFieldsAndIgnoresOthers) {
    const auto info =
        parseUpdateInfo(R"({"version":"1.4","url":"https://example.org/get","notes":"Быстрее","size":12})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "1.4");
    EXPECT_EQ(info->url, "https://example.org/get");
    EXPECT_EQ(info->notes, "Быстрее");
}

// A non-string "notes" value does not refuse the feed; the notes are simply left empty.
TEST(UpdateFeed, NotesOfAnotherTypeAreEmpty) {
    for (const char* notes : {"null", "3", "[\"a\"]", "{}", "true"}) {
        const auto info = parseUpdateInfo(feed("1.4", "https://example.org", std::string(",\"notes\":") + notes));
        ASSERT_TRUE(info) << notes;
        EXPECT_TRUE(info->notes.empty()) << notes;
    }
}

// The limit is 1000 bytes of decoded text. "ж" is 2 bytes in UTF-8, so 500 of them make 1000 and
// 501 make 1002.
TEST(UpdateFeed, NotesAreCountedInBytes) {
    const auto withNotes = [](const std::string& notes) {
        return parseUpdateInfo(feed("1.4", "https://example.org", ",\"notes\":\"" + notes + "\""));
    };
    EXPECT_TRUE(withNotes(std::string(1000, 'n')));
    EXPECT_FALSE(withNotes(std::string(1001, 'n')));
    std::string cyrillic;
    for (int i = 0; i < 500; ++i) cyrillic += "ж";
    EXPECT_TRUE(withNotes(cyrillic));            // 1,000 bytes
    EXPECT_FALSE(withNotes(cyrillic + "ж"));     // 1,002 bytes
    // The JSON escape `\\` decodes to one backslash, so the notes are 998 + 1 = 999 bytes.
    EXPECT_TRUE(withNotes(std::string(998, 'n') + "\\\\")); // the escape is one byte once read
}

TEST(UpdateFeed, DocumentSizeCapIsExact) {
    const std::string base = feed("1.4", "https://example.org");
    // Trailing spaces pad the document to exactly kMaxFeedBytes. This relies on trailing white
    // space being allowed.
    const std::string exact = base + std::string(qlet::update::kMaxFeedBytes - base.size(), ' ');
    EXPECT_TRUE(parseUpdateInfo(exact));
    EXPECT_FALSE(parseUpdateInfo(exact + " "));
}

TEST(UpdateFeed, RejectsDocumentsThatAreNotAFeed) {
    const std::string good = feed("1.4", "https://example.org");
    // The list covers non-objects, trailing content or commas, comments, wrong value types,
    // missing or null fields, invalid field values, and truncation. It also includes 100000 nested
    // brackets, to check that deep nesting is refused and not followed, and keys in another letter
    // case.
    for (const std::string& text : {
             std::string(""), std::string("null"), std::string("[") + good + "]", std::string("\"1.4\""),
             good + " {}", good + "x", std::string(R"({"version":"1.4","url":"https://example.org",})"),
             std::string(R"({/* c */"version":"1.4","url":"https://example.org"})"),
             std::string(R"({"version":1.4,"url":"https://example.org"})"),
             std::string(R"({"version":"1.4"})"), std::string(R"({"url":"https://example.org"})"),
             std::string(R"({"version":"1.4","url":null})"), feed("v1.4", "https://example.org"),
             feed("1.4", "http://example.org"), std::string("<html><body>Not found</body></html>"),
             std::string("version=1.4"), good.substr(0, good.size() - 1), std::string(100000, '['),
             std::string(R"({"Version":"1.4","URL":"https://example.org"})")}) {
        EXPECT_FALSE(parseUpdateInfo(text)) << text.substr(0, 80);
    }
}

// Newline, space and tab after the closing brace are all accepted.
TEST(UpdateFeed, TrailingWhiteSpaceIsAllowed) { EXPECT_TRUE(parseUpdateInfo(feed("2", "https://a") + "\n \t")); }

} // namespace
