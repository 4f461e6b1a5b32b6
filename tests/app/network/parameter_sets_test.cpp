#include "app/network/parameter_sets.h"
#include "app/network/stream_video_decoder.h"
#include "app/network/video_format_description.h"

#include "test_streams.h"
#include "tests/support/hostile_video.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using Codec = TransportVideoUnit::Codec;

namespace {

// The parameter sets at the head of an encoded stream's first unit.
struct Sets {
    std::vector<std::uint8_t> vps, sps, pps;
};
Sets parameterSets(Codec codec, int bitDepth, int width = 320, int height = 240) {
    fixtures::StreamSettings settings;
    settings.codec = codec;
    settings.bitDepth = bitDepth;
    settings.width = width;
    settings.height = height;
    settings.frames = 1;
    const auto stream = fixtures::encodeStream(settings);
    Sets sets;
    if (stream.units.empty()) return sets;
    for (auto nal : StreamVideoDecoder::nalUnits(stream.units[0].data)) {
        const int type = codec == Codec::hevc ? (nal[0] >> 1) & 0x3F : nal[0] & 0x1F;
        std::vector<std::uint8_t> copy(nal.begin(), nal.end());
        if (codec == Codec::hevc ? type == 32 : false) sets.vps = copy;
        if (type == (codec == Codec::hevc ? 33 : 7)) sets.sps = copy;
        if (type == (codec == Codec::hevc ? 34 : 8)) sets.pps = copy;
    }
    return sets;
}

} // namespace

struct EmulationCase {
    const char* name;
    std::vector<std::uint8_t> in, out;
};
void PrintTo(const EmulationCase& c, std::ostream* os) { *os << c.name; }
class EmulationPrevention : public ::testing::TestWithParam<EmulationCase> {};

TEST_P(EmulationPrevention, RemovesTheThreeAfterTwoZeros) {
    EXPECT_EQ(removeEmulationPrevention(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmulationPrevention,
                         ::testing::Values(EmulationCase{"none", bytes({1, 2, 3}), bytes({1, 2, 3})},
                                           EmulationCase{"one", bytes({0, 0, 3, 1}), bytes({0, 0, 1})},
                                           EmulationCase{"two in a row", bytes({0, 0, 3, 0, 0, 3, 0}),
                                                         bytes({0, 0, 0, 0, 0})},
                                           EmulationCase{"a three after one zero stays",
                                                         bytes({5, 0, 3, 0, 0, 3}), bytes({5, 0, 3, 0, 0})},
                                           EmulationCase{"zero count restarts after removal",
                                                         bytes({0, 0, 3, 0, 3}), bytes({0, 0, 0, 3})}));

struct GolombCase {
    std::vector<std::uint8_t> bits;
    std::uint32_t ue;
    std::int32_t se;
};
void PrintTo(const GolombCase& c, std::ostream* os) { *os << "ue " << c.ue; }
class ExpGolomb : public ::testing::TestWithParam<GolombCase> {};

// Codes: 1 -> 0, 010 -> 1, 011 -> 2, 00100 -> 3, 00111 -> 6; signed: k odd -> (k+1)/2, even -> -k/2.
TEST_P(ExpGolomb, ReadsUnsignedAndSignedCodes) {
    BitReader unsignedReader(GetParam().bits), signedReader(GetParam().bits);
    EXPECT_EQ(unsignedReader.ue(), GetParam().ue);
    EXPECT_EQ(signedReader.se(), GetParam().se);
    EXPECT_TRUE(unsignedReader.ok());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExpGolomb,
    ::testing::Values(GolombCase{bytes({0b10000000}), 0, 0}, GolombCase{bytes({0b01000000}), 1, 1},
                      GolombCase{bytes({0b01100000}), 2, -1}, GolombCase{bytes({0b00100000}), 3, 2},
                      GolombCase{bytes({0b00111000}), 6, -3},
                      // 31 zeros, a one, 31 ones: 2^32 - 2, the largest code read.
                      GolombCase{bytes({0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE}), 0xFFFFFFFEu, -2147483647}));

TEST(BitReaderTest, ReadingPastTheEndFailsForGood) {
    const auto a5 = bytes({0xA5}); // the reader views the bytes; they must outlive it
    BitReader reader(a5);
    EXPECT_EQ(reader.bits(4), 0xAu);
    EXPECT_EQ(reader.bits(5), 0u);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.bits(1), 0u);
    EXPECT_FALSE(reader.ok());

    const auto longCode = bytes({0, 0, 0, 0, 0xFF});
    BitReader zeros(longCode);
    zeros.ue(); // 32 leading zeros: longer than any 32-bit code
    EXPECT_FALSE(zeros.ok());

    const auto shortCode = bytes({0x00, 0x01}); // 15 zeros, a one, then no bits for the suffix
    BitReader cut(shortCode);
    EXPECT_EQ(cut.ue(), 0u);
    EXPECT_FALSE(cut.ok());
}

struct SetCase {
    const char* name;
    Codec codec;
    int bitDepth;
    int profile;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }
class EncoderParameterSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(EncoderParameterSets, ParseAndDescribeTheStream) {
    const SetCase& c = GetParam();
    const Sets sets = parameterSets(c.codec, c.bitDepth, 322, 182);
    ASSERT_FALSE(sets.sps.empty());
    auto description = makeVideoFormatDescription(c.codec, sets.vps, sets.sps, sets.pps);
    ASSERT_TRUE(description);
    ASSERT_TRUE(description->extensions);
    const auto& atoms = description->extensions->sampleDescriptionExtensionAtoms;
    if (c.codec == Codec::h264) {
        auto sps = parseH264SPS(sets.sps);
        ASSERT_TRUE(sps);
        EXPECT_EQ(sps->profileIdc, c.profile);
        EXPECT_EQ(sps->bitDepthLuma, c.bitDepth);
        EXPECT_EQ(sps->chromaFormatIdc, 1);
        // Whole macroblocks, cropped to the picture.
        EXPECT_EQ(sps->width, 336);
        EXPECT_EQ(sps->height, 192);
        EXPECT_EQ(sps->croppedWidth, 322);
        EXPECT_EQ(sps->croppedHeight, 182);
        EXPECT_EQ(description->mediaSubType, kMediaSubTypeH264);
        EXPECT_EQ(description->extensions->bitsPerComponent, c.bitDepth);
        const auto& avcC = atoms.at("avcC");
        EXPECT_EQ(avcC[0], 1);
        EXPECT_EQ(avcC[1], c.profile);
        EXPECT_EQ(avcC[4], 0xFF) << "4-byte NAL unit lengths";
        EXPECT_EQ(avcC[5], 0xE1) << "one sequence parameter set";
        EXPECT_EQ((avcC[6] << 8) | avcC[7], int(sets.sps.size()));
    } else {
        auto sps = parseHEVCSPS(sets.sps);
        ASSERT_TRUE(sps);
        EXPECT_EQ(sps->profileIdc, c.profile);
        EXPECT_EQ(sps->bitDepthLuma, c.bitDepth);
        EXPECT_EQ(sps->bitDepthChroma, c.bitDepth);
        // The coded size is whole blocks; the conformance window crops it to 322 x 182.
        EXPECT_GE(sps->width, 322);
        EXPECT_GE(sps->height, 182);
        EXPECT_EQ(sps->croppedWidth, 322);
        EXPECT_EQ(sps->croppedHeight, 182);
        EXPECT_EQ(description->mediaSubType, kMediaSubTypeHEVC);
        EXPECT_FALSE(description->extensions->bitsPerComponent);
        const auto& hvcC = atoms.at("hvcC");
        EXPECT_EQ(hvcC[0], 1);
        EXPECT_EQ(hvcC[1] & 0x1F, c.profile);
        EXPECT_EQ(hvcC[16] & 0x03, 1) << "4:2:0";
        EXPECT_EQ(hvcC[17] & 0x07, c.bitDepth - 8);
        EXPECT_EQ(hvcC[18] & 0x07, c.bitDepth - 8);
        EXPECT_EQ(hvcC[21] & 0x03, 3) << "4-byte NAL unit lengths";
        EXPECT_EQ(hvcC[22], 3) << "three arrays";
        EXPECT_EQ(hvcC[23], 0x80 | 32);
        EXPECT_EQ((hvcC[26] << 8) | hvcC[27], int(sets.vps.size()));
        EXPECT_EQ(hvcC.size(), 23u + 3 * 5 + sets.vps.size() + sets.sps.size() + sets.pps.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncoderParameterSets,
                         ::testing::Values(SetCase{"H264_High", Codec::h264, 8, 100},
                                           SetCase{"H264_High10", Codec::h264, 10, 110},
                                           SetCase{"HEVC_Main", Codec::hevc, 8, 1},
                                           SetCase{"HEVC_Main10", Codec::hevc, 10, 2}));

TEST(ParameterSets, TruncatedOrDamagedSetsAreRefusedOrParsedWithinBounds) {
    for (Codec codec : {Codec::h264, Codec::hevc}) {
        const Sets sets = parameterSets(codec, 10);
        ASSERT_FALSE(sets.sps.empty());
        // Every prefix: either refused or parsed, never read beyond its end (the sanitizer build of
        // the fuzz target checks the reads).
        for (std::size_t n = 0; n < sets.sps.size(); ++n) {
            std::vector<std::uint8_t> prefix(sets.sps.begin(), sets.sps.begin() + std::ptrdiff_t(n));
            if (codec == Codec::h264)
                EXPECT_EQ(parseH264SPS(prefix).has_value(), n >= 6) << n;
            else
                (void)makeVideoFormatDescription(codec, sets.vps, prefix, sets.pps);
        }
        // A set of the wrong type, or with the forbidden bit, is not a sequence parameter set.
        std::vector<std::uint8_t> wrong = sets.sps;
        wrong[0] |= 0x80;
        EXPECT_FALSE(codec == Codec::h264 ? parseH264SPS(wrong).has_value()
                                          : parseHEVCSPS(wrong).has_value());
        EXPECT_FALSE(makeVideoFormatDescription(codec, sets.vps, sets.pps, sets.pps));
    }
    // Values out of range: chroma_format_idc 4 in a High profile set.
    // 0x67, profile 100, flags 0, level 40, then ue(0)=1, ue(4)=00101 -> bits 1 00101 00
    EXPECT_FALSE(parseH264SPS(bytes({0x67, 100, 0, 40, 0b10010100, 0x80})));
    // The same with chroma_format_idc 1 and 8-bit depths parses: 1 010 1 1 -> 0b10101100.
    auto good = parseH264SPS(bytes({0x67, 100, 0, 40, 0b10101100, 0x80}));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->chromaFormatIdc, 1);
    EXPECT_EQ(good->bitDepthLuma, 8);
    // Baseline sets carry no bit depth: 8 bits.
    auto baseline = parseH264SPS(bytes({0x67, 66, 0xC0, 30, 0x80}));
    ASSERT_TRUE(baseline);
    EXPECT_EQ(baseline->bitDepthLuma, 8);
}

TEST(ParameterSets, EmulationPreventionInsideASetIsRemovedBeforeParsing) {
    // Level 0 and seq_parameter_set_id: profile 66, flags 0, level 0 -> the bytes 00 00 need a 03
    // before the next byte 01 (ue(0) and stop bit: 1 1 000000 -> 0xC0... here a 0x01 byte follows).
    // 0x67 0x42 0x00 0x00 0x03 0x01: after removal the ue code starts at 0x01 = 0000 0001 -> 7
    // leading zeros with no suffix bits left, so it fails; with a suffix byte it reads 127 (> 31).
    EXPECT_FALSE(parseH264SPS(bytes({0x67, 0x42, 0x00, 0x00, 0x03, 0x01, 0x00})));
    // 0x67 0x42 0x00 0x00 0x03 0x80: after removal the ue code is 1 -> id 0, parses.
    auto parsed = parseH264SPS(bytes({0x67, 0x42, 0x00, 0x00, 0x03, 0x80}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->levelIdc, 0);
}

// A High profile set with a scaling list, picture order type 1 and field coding: the size is read past
// all of them. 120 × 34 macroblock pairs of fields are 1920 × 1088; cropping 2 units of 4 rows (4:2:0
// chroma rows, two fields) at the bottom leaves 1080.
TEST(ParameterSets, AnH264SetGivesItsCodedAndCroppedSizeWhateverComesBeforeIt) {
    tavrilo::test::hostile::BitWriter rbsp;
    rbsp.byte(100); // High
    rbsp.byte(0);
    rbsp.byte(40);
    rbsp.ue(0);      // seq_parameter_set_id
    rbsp.ue(1);      // chroma_format_idc 4:2:0
    rbsp.ue(0);      // bit_depth_luma_minus8
    rbsp.ue(0);      // bit_depth_chroma_minus8
    rbsp.bits(0, 1); // qpprime_y_zero_transform_bypass_flag
    rbsp.bits(1, 1); // seq_scaling_matrix_present_flag
    rbsp.bits(1, 1); // list 0 present: 16 entries, the first delta 3, then 0s
    rbsp.se(3);
    for (int j = 1; j < 16; ++j)
        rbsp.se(0);
    for (int list = 1; list < 6; ++list)
        rbsp.bits(0, 1);
    rbsp.bits(1, 1); // list 6 (8 × 8) present: a delta of -8 ends it at once
    rbsp.se(-8);
    rbsp.bits(0, 1);
    rbsp.ue(2);      // log2_max_frame_num_minus4
    rbsp.ue(1);      // pic_order_cnt_type 1
    rbsp.bits(0, 1); // delta_pic_order_always_zero_flag
    rbsp.se(-1);
    rbsp.se(2);
    rbsp.ue(2); // two offsets in the cycle
    rbsp.se(5);
    rbsp.se(-5);
    rbsp.ue(4);      // max_num_ref_frames
    rbsp.bits(0, 1); // gaps_in_frame_num_value_allowed_flag
    rbsp.ue(119);
    rbsp.ue(33);
    rbsp.bits(0, 1); // frame_mbs_only_flag: fields
    rbsp.bits(1, 1); // mb_adaptive_frame_field_flag
    rbsp.bits(1, 1); // direct_8x8_inference_flag
    rbsp.bits(1, 1); // frame_cropping_flag
    rbsp.ue(0);
    rbsp.ue(0);
    rbsp.ue(0);
    rbsp.ue(2);
    rbsp.bits(0, 1); // vui_parameters_present_flag
    std::vector<std::uint8_t> nal;
    tavrilo::test::hostile::appendNal(nal, 0x67, rbsp.finish());
    const auto sps = parseH264SPS(std::span<const std::uint8_t>(nal).subspan(4));
    ASSERT_TRUE(sps);
    EXPECT_EQ(sps->profileIdc, 100);
    EXPECT_EQ(sps->width, 1920);
    EXPECT_EQ(sps->height, 1088);
    EXPECT_EQ(sps->croppedWidth, 1920);
    EXPECT_EQ(sps->croppedHeight, 1080);
    // Cut short before its size: the fields before it are still read, the size is unknown.
    const auto cut = parseH264SPS(std::span<const std::uint8_t>(nal).subspan(4, 12));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->profileIdc, 100);
    EXPECT_EQ(cut->width, 0);
}
