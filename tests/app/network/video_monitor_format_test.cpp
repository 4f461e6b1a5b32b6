/*
 * Checks how VideoMonitorFormat reads a codec, a profile name, a bit depth and a log flag from a
 * video format description, and the caption it builds from them. The anonymous helpers build
 * descriptions: hevc() attaches an hvcC record and optional extension fields, and plain() sets
 * only a subtype and bit depth. A parameterised table runs each description through
 * fromDescription and compares both the format and its caption. Two further tests cover how a
 * track with several descriptions is combined, and how absent optional fields compare.
 */
#include "app/network/video_monitor_format.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tavrilo::network;
using tavrilo::platform::fourCharCode;

namespace {

// An hvcC record of `size` bytes with the fields the format reads.
std::vector<std::uint8_t> hvcC(std::size_t size, int version, int profileIdc, int lumaMinus8,
                               int chromaMinus8) {
    // The record starts all zero, and each field is written only when the size reaches its byte,
    // so a short record such as 22 bytes simply lacks the later depth bytes.
    std::vector<std::uint8_t> record(size, 0);
    if (size > 0) record[0] = std::uint8_t(version);
    if (size > 1)
        record[1] = std::uint8_t(0x20 | profileIdc); // tier flag set: must not leak into the profile
    // Bytes 17 and 18 carry luma and chroma depth minus 8 in their low three bits, with the upper
    // bits set to ones; for example lumaMinus8 2 gives 0xFA, which reads as 10 bits.
    if (size > 17) record[17] = std::uint8_t(0xF8 | lumaMinus8);
    if (size > 18) record[18] = std::uint8_t(0xF8 | chromaMinus8);
    return record;
}

// Extensions are always present here, and the record is stored under "hvcC" only when one is
// given, so nullopt tests an HEVC description that has no record at all.
VideoFormatDescription hevc(std::optional<std::vector<std::uint8_t>> record,
                            std::optional<int> bits = std::nullopt,
                            std::optional<std::string> log = std::nullopt) {
    VideoFormatDescription d;
    d.mediaSubType = kMediaSubTypeHEVC;
    VideoFormatDescription::Extensions e;
    e.bitsPerComponent = bits;
    if (record) e.sampleDescriptionExtensionAtoms["hvcC"] = *record;
    e.logTransferFunction = log;
    d.extensions = e;
    return d;
}

// With withExtensions false the description has no extensions at all, which is a different case
// from extensions whose bit depth is absent.
VideoFormatDescription plain(const char (&subtype)[5], std::optional<int> bits, bool withExtensions = true) {
    VideoFormatDescription d;
    d.mediaSubType = fourCharCode(subtype);
    if (withExtensions) d.extensions = VideoFormatDescription::Extensions{bits, {}, std::nullopt};
    return d;
}

struct FormatCase {
    const char* name;
    VideoFormatDescription description;
    std::optional<VideoMonitorFormat> format;
    const char* caption;
};
// Names each table case by its name field in gtest's output, instead of a byte dump of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

VideoMonitorFormat fmt(const char* codec, std::optional<std::string> profile, std::optional<int> bits,
                       bool log = false) {
    return VideoMonitorFormat{codec, std::move(profile), bits, log};
}

} // namespace

class Formats : public ::testing::TestWithParam<FormatCase> {};

// When fromDescription gives no format, only that absence is compared and the caption is not read,
// which is why those cases carry "".
TEST_P(Formats, ReadFromTheDescription) {
    const FormatCase& c = GetParam();
    const auto format = VideoMonitorFormat::fromDescription(c.description);
    ASSERT_EQ(format.has_value(), c.format.has_value());
    if (!format) return;
    EXPECT_EQ(*format, *c.format);
    EXPECT_EQ(format->caption(), c.caption);
}

// The table shows these rules. Version 1 records of 23 or more bytes are read, while a version 0
// record or a 22-byte record is ignored and the extension's depth stands. Profile idc 1 and 2 give
// Main and Main 10, and idc 4 gives no profile name. The depth is the larger of luma and chroma,
// so 0 and 2 give 10. Only "AppleLog" sets the log flag. ProRes 422 subtypes report 10 bits
// whatever the extension says. A depth of 0 is kept but left out of the caption.
INSTANTIATE_TEST_SUITE_P(
    Table, Formats,
    ::testing::Values(
        FormatCase{"HEVC_Main10_AppleLog", hevc(hvcC(30, 1, 2, 2, 2), std::nullopt, "AppleLog"),
                   fmt("HEVC", "HEVC Main 10", 10, true), "HEVC Main 10 · 10 бит · Apple Log"},
        FormatCase{"HEVC_Main", hevc(hvcC(23, 1, 1, 0, 0)), fmt("HEVC", "HEVC Main", 8), "HEVC Main · 8 бит"},
        FormatCase{"HEVC_record_of_22_bytes", hevc(hvcC(22, 1, 2, 2, 2), 12), fmt("HEVC", std::nullopt, 12),
                   "HEVC · 12 бит"},
        FormatCase{"HEVC_record_version_0", hevc(hvcC(40, 0, 2, 2, 2)),
                   fmt("HEVC", std::nullopt, std::nullopt), "HEVC"},
        FormatCase{"HEVC_luma_8_chroma_10", hevc(hvcC(23, 1, 1, 0, 2)), fmt("HEVC", "HEVC Main", 10),
                   "HEVC Main · 10 бит"},
        FormatCase{"HEVC_range_extensions_profile", hevc(hvcC(23, 1, 4, 4, 4)), fmt("HEVC", std::nullopt, 12),
                   "HEVC · 12 бит"},
        FormatCase{"HEVC_without_record", hevc(std::nullopt), fmt("HEVC", std::nullopt, std::nullopt),
                   "HEVC"},
        FormatCase{"HEVC_other_log_function", hevc(std::nullopt, std::nullopt, "HLG"),
                   fmt("HEVC", std::nullopt, std::nullopt), "HEVC"},
        FormatCase{"H264_8bit", plain("avc1", 8), fmt("H.264", std::nullopt, 8), "H.264 · 8 бит"},
        FormatCase{"H264_without_extensions", plain("avc1", 8, false),
                   fmt("H.264", std::nullopt, std::nullopt), "H.264"},
        FormatCase{"bit_depth_0_not_shown", plain("avc1", 0), fmt("H.264", std::nullopt, 0), "H.264"},
        FormatCase{"ProRes_422_is_10bit", plain("apcn", 12), fmt("ProRes 422", std::nullopt, 10),
                   "ProRes 422 · 10 бит"},
        FormatCase{"ProRes_422_proxy_without_extensions", plain("apco", std::nullopt, false),
                   fmt("ProRes 422", std::nullopt, 10), "ProRes 422 · 10 бит"},
        FormatCase{"ProRes_4444_keeps_its_depth", plain("ap4h", 12), fmt("ProRes 4444", std::nullopt, 12),
                   "ProRes 4444 · 12 бит"},
        FormatCase{"hev1_is_not_named", plain("hev1", 8), std::nullopt, ""},
        FormatCase{"unknown_codec", plain("mp4v", 8), std::nullopt, ""}));

// A track gets a format only when every description yields one and all of them are equal. A
// differing profile, a subtype with no format, or an empty list each give none.
TEST(VideoMonitorFormatTest, ATrackHasAFormatOnlyWhenAllAgree) {
    const auto main = hevc(hvcC(23, 1, 1, 0, 0));
    const auto main10 = hevc(hvcC(23, 1, 2, 2, 2));
    const std::vector<VideoFormatDescription> same = {main, main};
    const std::vector<VideoFormatDescription> differ = {main, main10};
    const std::vector<VideoFormatDescription> unknown = {main, plain("hev1", 8)};
    EXPECT_EQ(VideoMonitorFormat::fromDescriptions(same), fmt("HEVC", "HEVC Main", 8));
    EXPECT_FALSE(VideoMonitorFormat::fromDescriptions(differ));
    EXPECT_FALSE(VideoMonitorFormat::fromDescriptions(unknown));
    EXPECT_FALSE(VideoMonitorFormat::fromDescriptions({}));
}

// Optional fields compare as optionals: an absent profile differs from a present one, and an
// absent depth differs from a depth of 0.
TEST(VideoMonitorFormatTest, AbsentFieldsEqualOnlyAbsentFields) {
    EXPECT_FALSE(fmt("HEVC", std::nullopt, 8) == fmt("HEVC", "HEVC Main", 8));
    EXPECT_FALSE(fmt("H.264", std::nullopt, std::nullopt) == fmt("H.264", std::nullopt, 0));
    EXPECT_TRUE(fmt("H.264", std::nullopt, 8) == fmt("H.264", std::nullopt, 8));
}
