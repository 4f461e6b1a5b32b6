/*
 * Tests StreamVideoDecoder on several fronts: how it splits Annex B byte streams into NAL units,
 * how it decodes encoded H.264 and HEVC test streams into pixel buffers of the expected format,
 * and how its session behaves across parameter sets, flushing, changes of resolution or codec,
 * corrupt input and oversized pictures. A Harness wires the decoder's onFormat and onFrame
 * callbacks into a Collected record, tagging each frame with the index of the unit being fed when
 * it arrived. Tests build unit sequences with encodeStream and pass them through Harness::decode,
 * then compare counts, formats and pixels against the source pictures using psnr and bestMatch.
 * The picture-size bound runs inside a child process so that the memory it adds can be measured.
 * Codec library logging is silenced once, before any test runs.
 */
#include "app/network/stream_video_decoder.h"

#include "test_streams.h"
#include "tests/support/bounded_child.h"
#include "tests/support/hostile_video.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using tavrilo::platform::fourCharText;
using tavrilo::platform::PixelBuffer;
using Codec = TransportVideoUnit::Codec;

namespace {

// frames, frameFormats and frameUnits each gain one entry per onFrame call, so index i in all
// three describes the same frame; formats grows only when onFormat fires.
struct Collected {
    std::vector<VideoMonitorFormat> formats;
    std::vector<std::shared_ptr<PixelBuffer>> frames;
    std::vector<VideoMonitorFormat> frameFormats;
    std::vector<std::size_t> frameUnits; // index of the unit that produced each frame
};

// Feeds units to a decoder and records what comes out, noting which unit each frame came from.
struct Harness {
    StreamVideoDecoder decoder;
    Collected out;
    // Incremented only after decode returns, so a frame emitted while unit k is being decoded is
    // tagged k. Frames released by flush carry the count of units fed so far. Callers may preset
    // this value so that tags keep the positions of the full stream.
    std::size_t unitIndex = 0;
    Harness() {
        // Both callbacks capture this, so the harness must stay where it was built for as long as
        // the decoder can call them.
        decoder.onFormat = [this](const VideoMonitorFormat& format) { out.formats.push_back(format); };
        decoder.onFrame = [this](const std::shared_ptr<PixelBuffer>& frame,
                                 const VideoMonitorFormat& format) {
            out.frames.push_back(frame);
            out.frameFormats.push_back(format);
            out.frameUnits.push_back(unitIndex);
        };
    }
    void decode(const std::vector<TransportVideoUnit>& units) {
        for (const auto& unit : units) {
            decoder.decode(unit);
            ++unitIndex;
        }
    }
};

class QuietCodecs : public ::testing::Environment {
public:
    // AV_LOG_QUIET keeps the corrupt and noise inputs below from filling test output with decoder
    // warnings; an Environment's SetUp runs once before all tests.
    void SetUp() override { av_log_set_level(AV_LOG_QUIET); }
};
// Registering the environment at static initialisation hands ownership of it to gtest.
const auto* quiet = ::testing::AddGlobalTestEnvironment(new QuietCodecs);

} // namespace

// --- Annex B splitting

struct SplitCase {
    const char* name;
    std::vector<std::uint8_t> input;
    std::vector<std::vector<std::uint8_t>> units;
};
// Makes gtest label each case with its name instead of dumping its byte vectors.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
class AnnexBSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(AnnexBSplit, GivesTheNalUnitsWithoutStartCodes) {
    std::vector<std::vector<std::uint8_t>> got;
    // The units nalUnits returns point into the input buffer (the corrupt-input test relies on
    // this), so each one is copied into an owned vector for comparison.
    for (auto unit : StreamVideoDecoder::nalUnits(GetParam().input))
        got.emplace_back(unit.begin(), unit.end());
    EXPECT_EQ(got, GetParam().units);
}

// Example for "three-byte codes": {0,0,1,0x67,1,0,0,1,0x68,2} gives {0x67,1} and {0x68,2}. With
// four-byte codes, the extra leading zero belongs neither to the unit before it nor to the one
// after.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnexBSplit,
    ::testing::Values(
        SplitCase{"too short", bytes({0, 1}), {}}, SplitCase{"no start code", bytes({5, 6, 7, 8}), {}},
        SplitCase{"three-byte codes",
                  bytes({0, 0, 1, 0x67, 1, 0, 0, 1, 0x68, 2}),
                  {bytes({0x67, 1}), bytes({0x68, 2})}},
        SplitCase{"four-byte codes lose their leading zero",
                  bytes({0, 0, 0, 1, 0x09, 0xF0, 0, 0, 0, 1, 0x65, 0x88}),
                  {bytes({0x09, 0xF0}), bytes({0x65, 0x88})}},
        SplitCase{"zeros before a start code are dropped",
                  bytes({0, 0, 1, 0x41, 7, 0, 0, 0, 0, 0, 1, 0x41}),
                  {bytes({0x41, 7}), bytes({0x41})}},
        SplitCase{"the last unit keeps its trailing zeros",
                  bytes({0, 0, 1, 0x41, 7, 0, 0}),
                  {bytes({0x41, 7, 0, 0})}},
        SplitCase{
            "bytes before the first start code are ignored", bytes({9, 9, 0, 0, 1, 0x41}), {bytes({0x41})}},
        SplitCase{"empty units are skipped", bytes({0, 0, 1, 0, 0, 1, 0x41}), {bytes({0x41})}},
        SplitCase{
            "a start code at the very end opens nothing", bytes({0, 0, 1, 0x41, 0, 0, 1}), {bytes({0x41})}}));

// --- decoding real streams

struct StreamCase {
    const char* name;
    Codec codec;
    int bitDepth;
    bool fullRange;
    const char* pixelFormat;
    const char* caption;
    bool chroma422 = false;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
class DecodesStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DecodesStreams, IntoTheEngineFormatWithTheSourcePixels) {
    const StreamCase& c = GetParam();
    StreamSettings settings;
    settings.codec = c.codec;
    settings.bitDepth = c.bitDepth;
    settings.fullRange = c.fullRange;
    settings.chroma422 = c.chroma422;
    settings.width = 322; // odd chroma width: (322/2) = 161
    // In 4:2:0 this also makes the chroma height odd: 182 / 2 = 91.
    settings.height = 182;
    settings.frames = 12;
    EncodedStream stream = encodeStream(settings);
    ASSERT_FALSE(stream.units.empty());

    Harness harness;
    harness.decode(stream.units);
    // One stream with unchanging parameter sets must be announced exactly once.
    ASSERT_EQ(harness.out.formats.size(), 1u);
    EXPECT_EQ(harness.out.formats[0].caption(), c.caption);
    ASSERT_EQ(harness.out.frames.size(), stream.pictures.size()) << "no B-frames: one picture per unit";
    for (std::size_t i = 0; i < harness.out.frames.size(); ++i) {
        const PixelBuffer& frame = *harness.out.frames[i];
        // The expected four-character format follows depth and range: 8-bit limited gives 420v,
        // 8-bit full 420f, 10-bit limited x420 and 10-bit full xf20.
        EXPECT_EQ(fourCharText(frame.format()), c.pixelFormat);
        EXPECT_EQ(frame.width(), 322);
        EXPECT_EQ(frame.height(), 182);
        EXPECT_EQ(frame.planeWidth(1), 161);
        // Every case expects BT.709 matrix, transfer and primaries on each frame.
        EXPECT_EQ(frame.colorAttachments().matrix, tavrilo::platform::kMatrixBt709);
        EXPECT_EQ(frame.colorAttachments().transfer, tavrilo::platform::kTransferBt709);
        EXPECT_EQ(frame.colorAttachments().primaries, tavrilo::platform::kColorPrimariesBt709);
        // Each frame must carry the same format that was announced through onFormat.
        EXPECT_EQ(harness.out.frameFormats[i], harness.out.formats[0]);
        // Pictures come out in order and close to their source; Cb and Cr carry different
        // patterns, so swapped chroma would fail here.
        for (int component = 0; component < 3; ++component)
            EXPECT_GT(psnr(frame, stream.pictures[i], component), 38.0)
                << "picture " << i << " component " << component;
    }
}

// The 4:2:2 HEVC case expects a caption without a profile name, unlike the 4:2:0 HEVC cases.
INSTANTIATE_TEST_SUITE_P(
    Encoders, DecodesStreams,
    ::testing::Values(
        StreamCase{"H264_8bit", Codec::h264, 8, false, "420v", "H.264 · 8 бит"},
        StreamCase{"H264_8bit_full_range", Codec::h264, 8, true, "420f", "H.264 · 8 бит"},
        StreamCase{"H264_10bit", Codec::h264, 10, false, "x420", "H.264 · 10 бит"},
        StreamCase{"HEVC_8bit", Codec::hevc, 8, false, "420v", "HEVC Main · 8 бит"},
        StreamCase{"HEVC_10bit", Codec::hevc, 10, false, "x420", "HEVC Main 10 · 10 бит"},
        StreamCase{"HEVC_10bit_full_range", Codec::hevc, 10, true, "xf20", "HEVC Main 10 · 10 бит"},
        // 4:2:2 goes through the scaler to 4:2:0, keeping its range and depth.
        StreamCase{"H264_422_8bit_full_range", Codec::h264, 8, true, "420f", "H.264 · 8 бит", true},
        StreamCase{"HEVC_422_10bit", Codec::hevc, 10, false, "x420", "HEVC · 10 бит", true}));

// Identical parameter sets repeated at each key frame must not cause a second onFormat call, and
// all 30 pictures must still come out.
TEST(StreamVideoDecoder, RepeatedParameterSetsDoNotRebuild) {
    StreamSettings settings;
    settings.frames = 30; // three key frames, each with its own copy of the parameter sets
    EncodedStream stream = encodeStream(settings);
    Harness harness;
    harness.decode(stream.units);
    EXPECT_EQ(harness.out.formats.size(), 1u);
    EXPECT_EQ(harness.out.frames.size(), 30u);
}

// With B-frames the decoder holds pictures back for reordering. flush must release the held ones,
// and bestMatch index i at position i shows they come out in display order.
TEST(StreamVideoDecoder, FlushHandsOnThePicturesHeldForReordering) {
    for (const Codec codec : {Codec::h264, Codec::hevc}) {
        StreamSettings settings;
        settings.codec = codec;
        settings.bFrames = true;
        settings.frames = 16;
        EncodedStream stream = encodeStream(settings);
        Harness harness;
        harness.decode(stream.units);
        const std::size_t beforeFlush = harness.out.frames.size();
        EXPECT_LT(beforeFlush, stream.pictures.size()) << "B-frames hold pictures back";
        harness.decoder.flush();
        ASSERT_EQ(harness.out.frames.size(), stream.pictures.size());
        for (std::size_t i = 0; i < stream.pictures.size(); ++i)
            EXPECT_EQ(bestMatch(*harness.out.frames[i], stream.pictures).index, int(i)) << "picture " << i;

        // The session goes on: the same stream again decodes in full.
        harness.decode(stream.units);
        // A flush does not end the session: a second pass of the same units, followed by another
        // flush, doubles the frame count.
        harness.decoder.flush();
        EXPECT_EQ(harness.out.frames.size(), 2 * stream.pictures.size());
    }
}

TEST(StreamVideoDecoder, JoinedMidStreamWaitsForParameterSets) {
    StreamSettings settings;
    settings.codec = Codec::hevc;
    settings.frames = 20; // key frames at 0 and 10
    EncodedStream stream = encodeStream(settings);
    Harness harness;
    // The first three units are skipped. Units 3 to 9 carry no parameter sets and must yield
    // nothing, so the first frame comes from unit 10, the next key frame.
    harness.unitIndex = 3;
    harness.decode({stream.units.begin() + 3, stream.units.end()});
    ASSERT_EQ(harness.out.formats.size(), 1u);
    ASSERT_FALSE(harness.out.frames.empty());
    EXPECT_EQ(harness.out.frameUnits.front(), 10u)
        << "the unit that completes the parameter sets is the first decoded";
    EXPECT_EQ(bestMatch(*harness.out.frames.front(), stream.pictures).index, 10);
}

TEST(StreamVideoDecoder, NewResolutionRebuildsAndAnnouncesBeforeItsPictures) {
    StreamSettings small;
    small.frames = 5;
    StreamSettings large = small;
    large.width = 480;
    large.height = 272;
    // Both streams are fed back to back with no flush in between. The larger one must trigger a
    // second onFormat, and all five of its pictures must follow.
    EncodedStream first = encodeStream(small), second = encodeStream(large);
    Harness harness;
    harness.decode(first.units);
    const std::size_t framesBefore = harness.out.frames.size();
    harness.decode(second.units);
    ASSERT_EQ(harness.out.formats.size(), 2u);
    ASSERT_EQ(harness.out.frames.size(), framesBefore + 5);
    EXPECT_EQ(harness.out.frames.back()->width(), 480);
    // frames[framesBefore] is the first picture of the larger stream, so it must already have the
    // new height.
    EXPECT_EQ(harness.out.frames[framesBefore]->height(), 272);
}

// After four H.264 frames, a single HEVC unit without parameter sets must end the session without
// producing a frame. The full HEVC stream then starts a new session with its own format and four
// more frames.
TEST(StreamVideoDecoder, SwitchFromH264ToHEVCEmptiesTheDecoder) {
    StreamSettings h264;
    h264.frames = 4;
    StreamSettings hevc = h264;
    hevc.codec = Codec::hevc;
    hevc.bitDepth = 10;
    EncodedStream a = encodeStream(h264), b = encodeStream(hevc);
    Harness harness;
    harness.decode(a.units);
    // An HEVC unit without parameter sets after the switch: nothing decodes.
    harness.decode({b.units[1]});
    EXPECT_FALSE(harness.decoder.hasSession());
    EXPECT_EQ(harness.out.frames.size(), 4u);
    harness.decode(b.units);
    ASSERT_EQ(harness.out.formats.size(), 2u);
    EXPECT_EQ(harness.out.formats[1].caption(), "HEVC Main 10 · 10 бит");
    EXPECT_EQ(harness.out.frames.size(), 8u);
    EXPECT_EQ(fourCharText(harness.out.frames.back()->format()), "x420");
}

TEST(StreamVideoDecoder, DelimiterAndSEIAloneAreNotDecoded) {
    StreamSettings settings;
    settings.frames = 2;
    EncodedStream stream = encodeStream(settings);
    Harness harness;
    harness.decode({stream.units[0]});
    ASSERT_EQ(harness.out.frames.size(), 1u);
    // The unit holds only an access unit delimiter (NAL header 0x09, after a four-byte start code)
    // and an SEI (header 0x06). It must produce no frame and must leave the existing session open.
    TransportVideoUnit noPicture{bytes({0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x06, 0x05, 0x01, 0x00, 0x80}),
                                 Codec::h264, 1800};
    harness.decode({noPicture});
    EXPECT_EQ(harness.out.frames.size(), 1u);
    EXPECT_TRUE(harness.decoder.hasSession());
    harness.decode({stream.units[1]});
    EXPECT_EQ(harness.out.frames.size(), 2u);
}

TEST(StreamVideoDecoder, CorruptParameterSetsAndPicturesAreDropped) {
    StreamSettings settings;
    settings.frames = 12;
    EncodedStream stream = encodeStream(settings);

    // A damaged sequence parameter set: the profile byte kept, everything after it scrambled.
    TransportVideoUnit damaged = stream.units[0];
    // Because the units point into damaged.data, the pointer difference gives the offset of the
    // first unit. The loop overwrites that unit in place from four bytes past its start to its
    // end.
    auto units = StreamVideoDecoder::nalUnits(damaged.data);
    const auto* sps = units[0].data();
    std::size_t at = std::size_t(sps - damaged.data.data());
    for (std::size_t i = at + 4; i < at + units[0].size(); ++i)
        damaged.data[i] = std::uint8_t(0xFF);

    Harness harness;
    harness.decode({damaged});
    // Random bytes and pieces of pictures after it.
    std::uint32_t seed = 12345;
    // Fifty units, each a start code, the H.264 IDR slice header 0x65 and 200 bytes from a
    // fixed-seed linear congruential generator. The seed makes the noise identical on every run.
    for (int i = 0; i < 50; ++i) {
        TransportVideoUnit noise;
        noise.codec = Codec::h264;
        noise.data = bytes({0, 0, 1, 0x65});
        for (int j = 0; j < 200; ++j)
            noise.data.push_back(std::uint8_t((seed = seed * 1103515245 + 12345) >> 16));
        harness.decode({noise});
    }
    // Keeps only the first half of the second unit's bytes.
    TransportVideoUnit truncated = stream.units[1];
    truncated.data.resize(truncated.data.size() / 2);
    harness.decode({truncated});
    // The next good key frame brings good parameter sets and decoding resumes.
    harness.decode({stream.units.begin() + 10, stream.units.end()});
    ASSERT_FALSE(harness.out.frames.empty());
    EXPECT_GT(bestMatch(*harness.out.frames.back(), stream.pictures).psnr, 38.0);
}

// --- pictures larger than the camera sends

struct PictureSizeCase {
    const char* name;
    int width;
    int height;
    // Whether the child should report a frame of exactly the requested size (status 0), or no
    // frame at all (status 2).
    bool decodes;
};
void PrintTo(const PictureSizeCase& c, std::ostream* os) { *os << c.name; }
class StreamPictureBound : public ::testing::TestWithParam<PictureSizeCase> {};

// A stream whose parameter sets name a picture larger than the camera's largest (3840 × 2160 either
// way round) is not decoded: a few hundred bytes would otherwise take gigabytes of pictures and pool.
// Measured in a child process, whose peak is the decoder's alone.
TEST_P(StreamPictureBound, IsDecodedWithinTheCamerasLargestPictureOrNotAtAll) {
    const PictureSizeCase c = GetParam();
    TransportVideoUnit unit;
    unit.codec = Codec::h264;
    // A single H.264 unit whose parameter sets name the case's width and height.
    unit.data = tavrilo::test::macroblockH264(c.width, c.height);
    unit.time = 0;
    // The second argument is 3 GiB in bytes. The outcome reports whether the child exited, its
    // status, and the kilobytes it added.
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            Harness harness;
            harness.decode({unit});
            harness.decoder.flush();
            // Status 0 means a frame at the requested size, 1 a frame of another size, 2 no frame.
            // Status 1 matches neither expectation, so it fails every case.
            if (harness.out.frames.empty()) return 2;
            const auto& frame = *harness.out.frames.front();
            return frame.width() == c.width && frame.height() == c.height ? 0 : 1;
        },
        std::size_t(3) << 30);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.decodes ? 0 : 2);
    // The child's added memory must stay under 256 MiB (256 × 1024 KB) in every case, including
    // the accepted UHD sizes.
    EXPECT_LT(outcome.addedKilobytes, 256 * 1024);
}

// 3840 × 2160 is accepted in either orientation. DCI 4K has the same height but a width of 4096,
// past the bound, so it is rejected.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamPictureBound,
                         ::testing::Values(PictureSizeCase{"UHD", 3840, 2160, true},
                                           PictureSizeCase{"UHD_portrait", 2160, 3840, true},
                                           PictureSizeCase{"DCI_4K", 4096, 2160, false},
                                           PictureSizeCase{"Square_8192", 8192, 8192, false},
                                           PictureSizeCase{"Huge_16384x16000", 16384, 16000, false}));
