/*
 * Tests the transport stream video demultiplexer against packets built by hand with Writer and
 * against streams produced by the real encoders. Each test feeds bytes into a Demux, which records
 * every unit handed to onVideo, and then checks the units, their times and codec, and the PIDs the
 * demux found. The cases cover following the PAT and PMT, byte-at-a-time and larger chunking,
 * resynchronisation, continuity counters, faulty packets, section checks, declared and open-ended
 * PES lengths, finish, the size limit, a codec switch and random input. Two invariants hold across
 * the tests: less than one packet is ever pending, and no assembly exceeds kMaxPESSize.
 */
#include "app/network/transport_stream_video.h"

#include "test_streams.h"
#include "ts_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using Codec = TransportVideoUnit::Codec;

namespace {

// A fixed ten-byte prefix of start codes, then filler bytes in 1..251 that are never zero, so the
// filler cannot form another start code; for example i = 10 with seed 1 gives (70 + 1) % 251 + 1 =
// 72. Different seeds give different units.
std::vector<std::uint8_t> payloadOf(std::size_t size, int seed) {
    std::vector<std::uint8_t> v = {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x65};
    for (std::size_t i = v.size(); i < size; ++i)
        v.push_back(std::uint8_t((i * 7 + std::size_t(seed)) % 251 + 1));
    return v;
}

// The callback captures this, so a Demux must stay where it was constructed; a copy or move would
// still append to the original's units.
struct Demux {
    TransportStreamVideo demux;
    std::vector<TransportVideoUnit> units;
    Demux() {
        demux.onVideo = [this](const TransportVideoUnit& unit) { units.push_back(unit); };
    }
    void feed(const std::vector<std::uint8_t>& bytes) { demux.feed(bytes); }
};

} // namespace

TEST(TransportStreamVideo, FollowsTablesToTheVideoAndEmitsUnitsWithTheirTime) {
    Writer w;
    w.start();
    const auto first = payloadOf(1000, 1), second = payloadOf(300, 2);
    const std::int64_t pts = 0x1'2345'6789; // above 32 bits: all 33 bits of the PTS count
    w.pes(first, pts);
    w.pes(second, 1234);
    Demux d;
    d.feed(w.out);
    EXPECT_EQ(d.demux.pmtPID(), kPMT);
    EXPECT_EQ(d.demux.videoPID(), kVideo);
    ASSERT_EQ(d.units.size(), 1u) << "a PES without length waits for the next unit start";
    EXPECT_EQ(d.units[0].data, first);
    EXPECT_EQ(d.units[0].time, pts);
    EXPECT_EQ(d.units[0].codec, Codec::h264);
    // The second PES is still being assembled, together with its header: 9 fixed bytes, 5 PTS
    // bytes and the 300 payload bytes.
    EXPECT_EQ(d.demux.assemblingSize(), 9u + 5 + 300);
}

TEST(TransportStreamVideo, ChunksOfEverySizeGiveTheSameUnits) {
    tavrilo::network::fixtures::StreamSettings settings;
    settings.frames = 8;
    const auto stream = tavrilo::network::fixtures::encodeStream(settings);
    Demux whole;
    whole.feed(stream.transportStream);
    // The muxer leaves its last PES open; every other picture arrives, 1/25 s apart.
    ASSERT_EQ(whole.units.size(), stream.units.size() - 1);
    for (std::size_t i = 0; i < whole.units.size(); ++i) {
        const auto& got = whole.units[i].data;
        const auto& sent = stream.units[i].data;
        // The demuxed unit may carry bytes before the encoder's output, so only its tail is
        // compared with what the encoder produced.
        ASSERT_GE(got.size(), sent.size());
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), got.end() - std::ptrdiff_t(sent.size())))
            << "unit " << i;
        if (i > 0) {
            // 3600 ticks is one frame at 25 fps in the 90 kHz clock.
            EXPECT_EQ(*whole.units[i].time - *whole.units[i - 1].time, 3600);
        }
    }
    std::vector<std::size_t> sizes;
    for (std::size_t size = 1; size <= 400; ++size)
        sizes.push_back(size);
    // Every size from 1 to 400 bytes, plus 1316 (seven packets), 1500 and 4096.
    sizes.insert(sizes.end(), {1316, 1500, 4096});
    for (std::size_t size : sizes) {
        Demux chunked;
        for (std::size_t at = 0; at < stream.transportStream.size(); at += size) {
            const std::size_t n = std::min(size, stream.transportStream.size() - at);
            chunked.demux.feed(std::span(stream.transportStream).subspan(at, n));
            // After any feed only a partial packet may be held, never a whole one.
            ASSERT_LT(chunked.demux.pendingSize(), 188u);
        }
        ASSERT_EQ(chunked.units.size(), whole.units.size()) << "chunks of " << size;
        for (std::size_t i = 0; i < whole.units.size(); ++i) {
            EXPECT_EQ(chunked.units[i].data, whole.units[i].data) << "chunks of " << size;
            EXPECT_EQ(chunked.units[i].time, whole.units[i].time) << "chunks of " << size;
        }
    }
}

TEST(TransportStreamVideo, GarbageIsSkippedAndAStraySyncByteTakesAPacket) {
    Writer w;
    w.start();
    w.pes(payloadOf(200, 1), 10);
    w.pes(payloadOf(200, 2), 20);
    std::vector<std::uint8_t> garbage(37, 0x11);
    Demux clean;
    // The 37 garbage bytes contain no sync byte, so the demux skips them and finds the PAT. Only
    // the first PES comes out, because the second has no following unit start.
    garbage.insert(garbage.end(), w.out.begin(), w.out.end());
    clean.feed(garbage);
    EXPECT_EQ(clean.units.size(), 1u);

    // A stray 0x47 50 bytes before the stream swallows the first 138 bytes of the PAT packet.
    std::vector<std::uint8_t> stray(10, 0x00);
    stray.push_back(0x47);
    stray.insert(stray.end(), 49, 0x00);
    stray.insert(stray.end(), w.out.begin(), w.out.end());
    Demux swallowed;
    swallowed.feed(stray);
    // Without its PAT the demux never learns the PMT PID, so the PMT and video packets that follow
    // give nothing.
    EXPECT_FALSE(swallowed.demux.pmtPID());
    EXPECT_TRUE(swallowed.units.empty());
    Writer again;
    again.start();
    again.pes(payloadOf(200, 3), 30);
    again.pes(payloadOf(200, 4), 40);
    swallowed.feed(again.out);
    ASSERT_EQ(swallowed.units.size(), 1u) << "the next tables resynchronise it";
    // The first PES of the new writer is emitted when its second one starts; nothing from the
    // swallowed stream comes out.
    EXPECT_EQ(swallowed.units[0].time, 30);
}

TEST(TransportStreamVideo, ContinuityDuplicatesAndGaps) {
    // 14 header bytes plus 600 payload bytes need four 184-byte packets, the last holding 62
    // bytes. offsets[2] is the PES's third packet.
    const auto payload = payloadOf(600, 1); // four packets
    Writer w;
    w.start();
    const auto offsets = w.pes(payload, 100);
    w.pes(payloadOf(100, 2), 200);

    // A repeated packet (same counter) is ignored.
    std::vector<std::uint8_t> duplicated(w.out.begin(), w.out.begin() + std::ptrdiff_t(offsets[2] + 188));
    duplicated.insert(duplicated.end(), w.out.begin() + std::ptrdiff_t(offsets[2]), w.out.end());
    Demux d1;
    d1.feed(duplicated);
    ASSERT_EQ(d1.units.size(), 1u);
    EXPECT_EQ(d1.units[0].data, payload);

    // A lost packet discards the unit; the next unit start assembles a good one again.
    std::vector<std::uint8_t> gap(w.out.begin(), w.out.begin() + std::ptrdiff_t(offsets[2]));
    gap.insert(gap.end(), w.out.begin() + std::ptrdiff_t(offsets[2] + 188), w.out.end());
    Writer more;
    // Continues the counters of the first writer, so the appended PES follows without a second
    // gap.
    more.counters = w.counters;
    more.pes(payloadOf(100, 3), 300);
    gap.insert(gap.end(), more.out.begin(), more.out.end());
    Demux d2;
    d2.feed(gap);
    ASSERT_EQ(d2.units.size(), 1u);
    // The broken unit at 100 is discarded. The unit at 200 comes out when the unit at 300 starts,
    // and 300 stays open.
    EXPECT_EQ(d2.units[0].time, 200);
}

TEST(TransportStreamVideo, ErrorScrambledAndDiscontinuityEndTheUnit) {
    struct Case {
        const char* name;
        PacketOptions options;
    };
    for (const Case& c :
         {Case{"transport error", {true, false, false, {}}}, Case{"scrambled", {false, true, false, {}}},
          Case{"discontinuity indicator", {false, false, true, {}}}}) {
        Writer w;
        w.start();
        w.pes(payloadOf(400, 1), 100); // three packets: counters 0, 1, 2
        // A middle packet of the next unit carries the fault; its counter follows on.
        std::vector<std::uint8_t> second = {0, 0, 1, 0xE0, 0, 0, 0x80, 0x00, 0x00};
        second.resize(184, 0x42);
        w.packet(kVideo, true, second);
        w.packet(kVideo, false, std::vector<std::uint8_t>(182, 0x43), c.options);
        w.packet(kVideo, false, std::vector<std::uint8_t>(184, 0x44));
        w.pes(payloadOf(100, 3), 300);
        w.pes(payloadOf(100, 4), 400);
        Demux d;
        d.feed(w.out);
        std::vector<std::int64_t> times;
        for (const auto& unit : d.units)
            times.push_back(unit.time.value_or(-1));
        // The unit at 100 ends when the faulty unit starts; the faulty unit is dropped; the unit
        // at 300 ends when 400 starts, and 400 stays open.
        EXPECT_EQ(times, (std::vector<std::int64_t>{100, 300})) << c.name;
    }

    // A faulty packet on the table PID is ignored without harm.
    Writer w;
    w.pat({{1, kPMT}});
    // An error-flagged packet on PID 0 between the PAT and the PMT; the PMT after it must still be
    // read.
    w.packet(0, true, std::vector<std::uint8_t>(184, 0x00), PacketOptions{true, false, false, {}});
    w.pmt({{0x1B, kVideo}});
    Demux d;
    d.feed(w.out);
    EXPECT_EQ(d.demux.videoPID(), kVideo);
}

TEST(TransportStreamVideo, ProgramAssociationTable) {
    {
        Writer w;
        w.pat({{0, 0x10}});
        Demux d;
        d.feed(w.out);
        EXPECT_FALSE(d.demux.pmtPID()) << "program 0 names the network table, not a program";
    }
    {
        Writer w;
        // The program 0 entry is skipped and the first real program, 7, wins over program 8.
        w.pat({{0, 0x10}, {7, 0x200}, {8, 0x300}});
        Demux d;
        d.feed(w.out);
        EXPECT_EQ(d.demux.pmtPID(), 0x200);
    }
    {
        // Another PMT PID forgets the video stream; repeating the same one keeps it.
        Writer w;
        w.start();
        w.pat({{1, kPMT}});
        Demux d;
        d.feed(w.out);
        EXPECT_EQ(d.demux.videoPID(), kVideo);
        Writer other;
        // A PAT naming another PMT PID replaces the known one, and the video PID learned from the
        // old PMT is forgotten.
        other.pat({{1, 0x1100}});
        d.feed(other.out);
        EXPECT_EQ(d.demux.pmtPID(), 0x1100);
        EXPECT_FALSE(d.demux.videoPID());
    }
}

struct MapCase {
    const char* name;
    std::vector<Writer::Stream> streams;
    int programInfoLength;
    // Expected video PID and codec after the second map; empty when none should be known.
    std::optional<int> pid;
    std::optional<Codec> codec;
};
// Lets gtest print the case by its name in test names and failure messages.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
class ProgramMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(ProgramMap, SelectsTheFirstH264OrHEVCStream) {
    const MapCase& c = GetParam();
    Writer w;
    w.pat({{1, kPMT}});
    w.pmt({{0x1B, 0x777}}); // a video stream known before, to see whether the map forgets it
    // Replaces the earlier map with the case's streams and program info length.
    w.pmt(c.streams, kPMT, c.programInfoLength);
    Demux d;
    d.feed(w.out);
    EXPECT_EQ(d.demux.videoPID(), c.pid);
    EXPECT_EQ(d.demux.codec(), c.codec);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ProgramMap,
    ::testing::Values(
        MapCase{"audio first then video", {{0x0F, kAudio}, {0x1B, kVideo}}, 0, kVideo, Codec::h264},
        MapCase{"HEVC before H264", {{0x24, 0x120}, {0x1B, kVideo}}, 0, 0x120, Codec::hevc},
        MapCase{"descriptors skipped", {{0x0F, kAudio, 6}, {0x24, kVideo, 3}}, 4, kVideo, Codec::hevc},
        MapCase{"no supported video forgets the stream",
                {{0x0F, kAudio}, {0x02, 0x130}},
                0,
                std::nullopt,
                std::nullopt},
        MapCase{"an entry running past the section changes nothing",
                {{0x1B, kVideo, 200, 3}},
                0,
                0x777,
                Codec::h264}));

TEST(TransportStreamVideo, VideoPacketsAreIgnoredOnceTheMapHasNoVideo) {
    Writer w;
    w.start();
    // This second map, with audio only, clears the video PID set by start, so the PES packets on
    // kVideo that follow are not assembled at all.
    w.pmt({{0x0F, kAudio}});
    w.pes(payloadOf(100, 1), 1);
    w.pes(payloadOf(100, 2), 2);
    Demux d;
    d.feed(w.out);
    EXPECT_TRUE(d.units.empty());
    EXPECT_FALSE(d.demux.assemblingSize());
}

TEST(TransportStreamVideo, SectionsThatDoNotFitAreIgnored) {
    Writer w;
    // A section that claims more bytes than its packet holds.
    std::vector<std::uint8_t> pat = {0x00, 0xB0, 0xFF, 0x00, 0x01, 0xC1, 0x00, 0x00, 0x00, 0x01, 0xF0, 0x00};
    w.section(0, pat);
    // A section shorter than 9 bytes.
    w.section(0, {0x00, 0xB0, 0x08, 0, 0, 0, 0, 0});
    // A PAT on the wrong table identifier, and a pointer field that runs past the payload.
    w.section(0, {0x42, 0xB0, 0x0D, 0x00, 0x01, 0xC1, 0x00, 0x00, 0x00, 0x01, 0xF0, 0x00});
    std::vector<std::uint8_t> pointer(184, 0xFF);
    // The pointer field points 183 bytes on, which leaves no section bytes in the 184-byte
    // payload.
    pointer[0] = 183;
    w.packet(0, true, pointer);
    Demux d;
    d.feed(w.out);
    EXPECT_FALSE(d.demux.pmtPID());
}

TEST(TransportStreamVideo, DeclaredLengthEmitsAtOnceAndACutShortUnitIsDropped) {
    Writer w;
    w.start();
    w.pes(payloadOf(500, 1), 100, true);
    Demux d;
    d.feed(w.out);
    ASSERT_EQ(d.units.size(), 1u) << "complete by its declared length";
    EXPECT_EQ(d.units[0].data, payloadOf(500, 1));

    // A PES that declares 1000 bytes but is followed by the next unit start after 400.
    Writer cut;
    cut.start();
    // 14 header bytes and 170 payload bytes fill exactly one packet, far short of the 1000 bytes
    // declared.
    std::vector<std::uint8_t> header = {0, 0, 1, 0xE0, 0x03, 0xE8, 0x80, 0x80, 0x05, 0x21, 0, 1, 0, 1};
    auto body = payloadOf(170, 2);
    header.insert(header.end(), body.begin(), body.end());
    cut.packet(kVideo, true, header);
    cut.pes(payloadOf(50, 3), 300, true);
    Demux d2;
    d2.feed(cut.out);
    ASSERT_EQ(d2.units.size(), 1u);
    // The cut-short unit is dropped when the next unit starts, and only the unit at 300 is handed
    // on.
    EXPECT_EQ(d2.units[0].time, 300);
}

TEST(TransportStreamVideo, FinishHandsOnTheLastUnitOnlyWhenWhole) {
    // Without a declared length a unit ends only at the next unit start, which never comes after the
    // last one of a stream.
    Writer w;
    w.start();
    w.pes(payloadOf(400, 1), 100);
    w.pes(payloadOf(600, 2), 200);
    Demux d;
    d.feed(w.out);
    // 100 bytes that start with a sync byte but make less than a packet stay pending, and they
    // neither complete nor disturb the open unit.
    d.feed(std::vector<std::uint8_t>(100, 0x47)); // less than a packet
    ASSERT_EQ(d.units.size(), 1u);
    // finish hands on the open unit at 200, whose length was never declared, and clears the
    // pending bytes.
    d.demux.finish();
    ASSERT_EQ(d.units.size(), 2u);
    EXPECT_EQ(d.units[1].data, payloadOf(600, 2));
    EXPECT_EQ(d.units[1].time, 200);
    EXPECT_EQ(d.demux.pendingSize(), 0u);
    d.demux.finish();
    EXPECT_EQ(d.units.size(), 2u) << "a unit is handed on once";

    // A unit cut short of its declared length stays dropped at the end too.
    Writer cut;
    cut.start();
    std::vector<std::uint8_t> header = {0, 0, 1, 0xE0, 0x03, 0xE8, 0x80, 0x80, 0x05, 0x21, 0, 1, 0, 1};
    auto body = payloadOf(170, 2);
    header.insert(header.end(), body.begin(), body.end());
    cut.packet(kVideo, true, header);
    Demux d2;
    d2.feed(cut.out);
    // The unit that declared 1000 bytes but received 184 is still incomplete, so finish drops it.
    d2.demux.finish();
    EXPECT_TRUE(d2.units.empty());
}

TEST(TransportStreamVideo, MissingTimeAndMissingPayload) {
    Writer w;
    w.start();
    // Declared lengths make each unit complete at its own end, without waiting for the next unit
    // start.
    w.pes(payloadOf(100, 1), std::nullopt, true);
    w.pes({}, 5, true, kVideo, 2); // header only: nothing to hand on
    w.pes(payloadOf(20, 2), 7, true);
    Demux d;
    d.feed(w.out);
    ASSERT_EQ(d.units.size(), 2u);
    // A PES without a PTS gives a unit with no time. The header-only PES (two padding bytes, no
    // payload) gives no unit at all.
    EXPECT_FALSE(d.units[0].time);
    EXPECT_EQ(d.units[1].time, 7);
}

TEST(TransportStreamVideo, UnitsUpToEightMebibytes) {
    // The PES header takes 14 bytes; the payload fills the rest up to the limit, or one byte more.
    for (std::size_t total : {TransportStreamVideo::kMaxPESSize, TransportStreamVideo::kMaxPESSize + 1}) {
        Writer w;
        w.start();
        // The payload is total minus the 14 header bytes, so the whole PES is exactly the limit or
        // one byte over it.
        std::vector<std::uint8_t> payload(total - 14, 0x5A);
        payload[0] = 0;
        payload[1] = 0;
        payload[2] = 1;
        w.pes(payload, 1);
        w.pes(payloadOf(50, 1), 2);
        w.pes(payloadOf(50, 2), 3);
        Demux d;
        d.feed(w.out);
        std::vector<std::int64_t> times;
        for (const auto& unit : d.units)
            times.push_back(*unit.time);
        if (total == TransportStreamVideo::kMaxPESSize) {
            EXPECT_EQ(times, (std::vector<std::int64_t>{1, 2}));
            EXPECT_EQ(d.units[0].data.size(), total - 14);
        } else {
            // In both rounds the unit at 3 stays open, so only the earlier units appear.
            EXPECT_EQ(times, (std::vector<std::int64_t>{2}))
                << "the oversized unit is dropped, the next one kept";
        }
        // Even while the oversized unit is arriving, assembly is never kept beyond the limit.
        EXPECT_LE(d.demux.assemblingSize().value_or(0), TransportStreamVideo::kMaxPESSize);
    }
}

TEST(TransportStreamVideo, SwitchFromH264ToHEVCDropsTheUnitInAssembly) {
    Writer w;
    w.start(0x1B);
    w.pes(payloadOf(100, 1), 1);
    // Both units are still open at the switch: the first is emitted as H.264 when the second
    // starts, and the second is dropped when the new map arrives.
    w.pes(payloadOf(100, 2), 2); // still open when the map changes
    w.pmt({{0x24, kVideo}});
    w.pes(payloadOf(100, 3), 3);
    w.pes(payloadOf(100, 4), 4);
    Demux d;
    d.feed(w.out);
    ASSERT_EQ(d.units.size(), 2u);
    EXPECT_EQ(d.units[0].codec, Codec::h264);
    EXPECT_EQ(d.units[0].time, 1);
    EXPECT_EQ(d.units[1].codec, Codec::hevc);
    // The unit at 3 comes out as HEVC when the unit at 4 starts, and 4 stays open.
    EXPECT_EQ(d.units[1].time, 3);
}

TEST(TransportStreamVideo, RandomAndTruncatedInputStaysBounded) {
    // A fixed seed keeps the noise and the cut points the same on every run.
    std::mt19937 random(7);
    Demux d;
    std::vector<std::uint8_t> noise(1 << 20);
    for (auto& byte : noise)
        byte = std::uint8_t(random());
    // Sprinkle sync bytes so that many random packets are parsed as packets.
    for (std::size_t i = 0; i < noise.size(); i += 188)
        noise[i] = 0x47;
    d.feed(noise);
    // The same Demux carries whatever state the noise left into the rounds below.
    EXPECT_LT(d.demux.pendingSize(), 188u);

    // A good stream cut at random points and fed with random bytes between the pieces.
    tavrilo::network::fixtures::StreamSettings settings;
    settings.frames = 6;
    const auto stream = tavrilo::network::fixtures::encodeStream(settings);
    for (int round = 0; round < 50; ++round) {
        std::size_t at = 0;
        while (at < stream.transportStream.size()) {
            const std::size_t n =
                std::min<std::size_t>(random() % 700 + 1, stream.transportStream.size() - at);
            d.demux.feed(std::span(stream.transportStream).subspan(at, n));
            // Between 0 and 49 bytes of the stream are skipped after each piece of 1 to 700 bytes,
            // and 0 to 19 copies of one random byte are fed in their place.
            at += n + random() % 50; // some bytes lost
            std::vector<std::uint8_t> junk(random() % 20, std::uint8_t(random()));
            d.demux.feed(junk);
        }
        // After every round less than one packet is pending and no assembly exceeds kMaxPESSize.
        ASSERT_LT(d.demux.pendingSize(), 188u);
        ASSERT_LE(d.demux.assemblingSize().value_or(0), TransportStreamVideo::kMaxPESSize);
    }
}
