#include "app/network/srt_video_receiver.h"

#include "srt_test_support.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ostream>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using namespace std::chrono_literals;
using tavrilo::platform::fourCharCode;
using Codec = TransportVideoUnit::Codec;

namespace {

class QuietCodecs : public ::testing::Environment {
public:
    void SetUp() override { av_log_set_level(AV_LOG_QUIET); }
};
const auto* quiet = ::testing::AddGlobalTestEnvironment(new QuietCodecs);

sockaddr_in ipv4(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(50000);
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

SRTVideoEvent frameEvent(int width) {
    return {Kind::frame,
            {"H.264", std::nullopt, 8, false},
            tavrilo::platform::PixelBuffer::make(tavrilo::platform::kPixelFormat420v, width, 2).buffer,
            {}};
}

} // namespace

// --- the admission rule, on socket addresses made up for the test

TEST(SRTAdmission, OnlyThePeerAddressIsAdmitted) {
    const auto camera = ipv4("192.168.1.20"), other = ipv4("192.168.1.21");
    const auto* c = reinterpret_cast<const sockaddr*>(&camera);
    const auto* o = reinterpret_cast<const sockaddr*>(&other);
    const int length = sizeof(sockaddr_in);

    const auto peer = SRTVideoReceiver::admittedPeer("192.168.1.20");
    EXPECT_EQ(peer.kind, SRTVideoReceiver::AdmittedPeer::Kind::address);
    EXPECT_TRUE(SRTVideoReceiver::admits(peer, c, length));
    EXPECT_FALSE(SRTVideoReceiver::admits(peer, o, length));
    EXPECT_FALSE(SRTVideoReceiver::admits(peer, c, length - 1)) << "a short address is not the camera";
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    EXPECT_FALSE(SRTVideoReceiver::admits(peer, reinterpret_cast<const sockaddr*>(&v6), sizeof v6));

    const auto anyone = SRTVideoReceiver::admittedPeer(std::nullopt);
    EXPECT_TRUE(SRTVideoReceiver::admits(anyone, o, length));
    for (const char* unusable : {"camera.local", "", "192.168.1", "::1", "192.168.1.20 "}) {
        const auto nobody = SRTVideoReceiver::admittedPeer(std::string(unusable));
        EXPECT_EQ(nobody.kind, SRTVideoReceiver::AdmittedPeer::Kind::nobody) << unusable;
        EXPECT_FALSE(SRTVideoReceiver::admits(nobody, c, length)) << unusable;
    }
}

TEST(SRTVideoReceiverTest, DecodedBitDepthByFormat) {
    struct Case {
        const char code[5];
        std::optional<int> depth;
    };
    for (const Case& c : {Case{"420v", 8}, Case{"420f", 8}, Case{"&8v0", 8}, Case{"&8f0", 8}, Case{"-8v0", 8},
                          Case{"x420", 10}, Case{"xf20", 10}, Case{"&xv0", 10}, Case{"-xv0", 10},
                          Case{"BGRA", 8}, Case{"yuvs", std::nullopt}, Case{"2vuy", std::nullopt}})
        EXPECT_EQ(SRTVideoReceiver::decodedBitDepth(fourCharCode(c.code)), c.depth) << c.code;
    auto buffer = tavrilo::platform::PixelBuffer::make(tavrilo::platform::kPixelFormatX420, 4, 4).buffer;
    EXPECT_EQ(SRTVideoReceiver::decodedBitDepth(*buffer), 10);
}

// --- the event buffer

TEST(SRTEventBufferTest, ABurstOfThreeFramesKeepsTheLastTwoAndEveryControlEvent) {
    SRTEventBuffer buffer;
    buffer.yield({Kind::listening, {}, nullptr, {}});
    buffer.yield({Kind::connected, {}, nullptr, {}});
    buffer.yield({Kind::format, {"HEVC", "HEVC Main", 8, false}, nullptr, {}});
    buffer.yield(frameEvent(2));
    buffer.yield(frameEvent(4));
    buffer.yield({Kind::format, {"HEVC", "HEVC Main 10", 10, false}, nullptr, {}});
    buffer.yield(frameEvent(6));
    buffer.finish();
    buffer.yield(frameEvent(8)); // after the end: ignored

    std::vector<std::string> order;
    while (auto event = buffer.next(10ms)) {
        switch (event->kind) {
        case Kind::frame:
            order.push_back("frame " + std::to_string(event->frame->width()));
            break;
        case Kind::format:
            order.push_back(event->format.caption());
            break;
        case Kind::listening:
            order.push_back("listening");
            break;
        case Kind::connected:
            order.push_back("connected");
            break;
        case Kind::failure:
            order.push_back("failure");
            break;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"listening", "connected", "HEVC Main · 8 бит", "frame 4",
                                               "HEVC Main 10 · 10 бит", "frame 6"}));
    EXPECT_TRUE(buffer.finished());
}

TEST(SRTEventBufferTest, AStalledConsumerLosesOnlyOldFormats) {
    SRTEventBuffer buffer;
    buffer.yield({Kind::listening, {}, nullptr, {}});
    for (int i = 0; i < 1000; ++i)
        buffer.yield({Kind::format, {"H.264", std::nullopt, i, false}, nullptr, {}});
    buffer.yield({Kind::failure, {}, nullptr, "broken"});
    std::vector<SRTVideoEvent> events;
    while (auto event = buffer.next(1ms))
        events.push_back(std::move(*event));
    ASSERT_EQ(events.size(), SRTEventBuffer::kMaxUndeliveredControlEvents);
    EXPECT_EQ(events.front().kind, Kind::listening);
    EXPECT_EQ(events.back().failure, "broken");
    EXPECT_EQ(events[events.size() - 2].format.bitDepth, 999) << "the newest formats are kept";
}

TEST(SRTEventBufferTest, AWaitingConsumerWakesForAnEvent) {
    SRTEventBuffer buffer;
    std::thread producer([&buffer] {
        std::this_thread::sleep_for(50ms);
        buffer.yield({Kind::connected, {}, nullptr, {}});
    });
    auto event = buffer.next(5s);
    producer.join();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::connected);
}

// --- end to end on 127.0.0.1

struct LoopbackCase {
    const char* name;
    Codec codec;
    int bitDepth;
    bool bFrames;
    const char* caption;
    const char* pixelFormat;
};
void PrintTo(const LoopbackCase& c, std::ostream* os) { *os << c.name; }
class SRTLoopback : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(SRTLoopback, ReceivesDecodesAndReportsInOrder) {
    const LoopbackCase& c = GetParam();
    StreamSettings settings;
    settings.codec = c.codec;
    settings.bitDepth = c.bitDepth;
    settings.bFrames = c.bFrames;
    settings.frames = 30;
    const EncodedStream stream = encodeStream(settings);
    ASSERT_FALSE(stream.transportStream.empty());

    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_TRUE(events);
    EXPECT_FALSE(receiver.events()) << "one stream per receiver";
    auto first = takeUntil(*events, Kind::listening, 5s);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].kind, Kind::listening);

    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    // Take events until the stream has been quiet for a second after the last message went out.
    std::vector<SRTVideoEvent> received;
    std::atomic<bool> sent = false;
    const auto end = std::chrono::steady_clock::now() + 15s;
    auto lastEvent = std::chrono::steady_clock::now();
    std::size_t frames = 0;
    std::thread sender([&] {
        caller.send(stream.transportStream);
        sent = true;
    });
    while (std::chrono::steady_clock::now() < end &&
           !(sent && std::chrono::steady_clock::now() - lastEvent > 1s)) {
        if (auto event = events->next(100ms)) {
            if (event->kind == Kind::frame) ++frames;
            received.push_back(std::move(*event));
            lastEvent = std::chrono::steady_clock::now();
        }
    }
    sender.join();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].kind, Kind::connected);
    EXPECT_EQ(received[1].kind, Kind::format);
    EXPECT_EQ(received[1].format.caption(), c.caption);

    int lastIndex = -1;
    for (const auto& event : received) {
        if (event.kind != Kind::frame) continue;
        const auto& frame = *event.frame;
        EXPECT_EQ(tavrilo::platform::fourCharText(frame.format()), c.pixelFormat);
        EXPECT_EQ(frame.width(), settings.width);
        EXPECT_EQ(frame.height(), settings.height);
        EXPECT_EQ(event.format, received[1].format);
        const Match match = bestMatch(frame, stream.pictures);
        EXPECT_GT(match.psnr, 38.0);
        EXPECT_GT(match.index, lastIndex) << "pictures arrive in order";
        lastIndex = match.index;
        EXPECT_GT(psnr(frame, stream.pictures[std::size_t(match.index)], 1), 38.0);
        EXPECT_GT(psnr(frame, stream.pictures[std::size_t(match.index)], 2), 38.0);
    }
    // The last pictures stay in the muxer's open PES and the decoder's reorder window, and a burst
    // may lose older pictures to the two-newest rule; most arrive.
    EXPECT_GE(frames, stream.pictures.size() / 2);
    EXPECT_FALSE(contains(received, Kind::listening)) << "the connection lasted";

    // The caller hangs up: the receiver listens again.
    caller.close();
    auto after = takeUntil(*events, Kind::listening, 8s);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().kind, Kind::listening);
    receiver.stop();
    EXPECT_TRUE(waitFinished(*events, 2s));
}

INSTANTIATE_TEST_SUITE_P(
    Encoders, SRTLoopback,
    ::testing::Values(LoopbackCase{"x264_8bit", Codec::h264, 8, false, "H.264 · 8 бит", "420v"},
                      LoopbackCase{"x264_8bit_bframes", Codec::h264, 8, true, "H.264 · 8 бит", "420v"},
                      LoopbackCase{"x264_10bit", Codec::h264, 10, false, "H.264 · 10 бит", "x420"},
                      LoopbackCase{"x265_8bit", Codec::hevc, 8, true, "HEVC Main · 8 бит", "420v"},
                      LoopbackCase{"x265_10bit", Codec::hevc, 10, false, "HEVC Main 10 · 10 бит", "x420"}));

TEST(SRTVideoReceiverTest, ACallerFromAnotherAddressIsClosedWithoutAnEvent) {
    // The caller comes from 127.0.0.1; the receivers admit only 127.0.0.2, or nobody.
    for (const char* peer : {"127.0.0.2", "camera.local"}) {
        const std::uint16_t port = freeLoopbackPort();
        SRTVideoReceiver receiver("127.0.0.1", port, std::string(peer));
        auto events = receiver.events();
        ASSERT_EQ(takeUntil(*events, Kind::listening, 5s).size(), 1u);
        Caller caller(port);
        auto seen = takeUntil(*events, Kind::connected, 1500ms);
        EXPECT_TRUE(seen.empty()) << peer;
        // Still listening: an admitted receiver would now see the caller; this one goes on waiting.
        receiver.stop();
        std::vector<SRTVideoEvent> rest;
        EXPECT_TRUE(waitFinished(*events, 2s, &rest));
        EXPECT_TRUE(rest.empty()) << peer;
    }
}

TEST(SRTVideoReceiverTest, ASilentCallerIsCutAfterFiveSeconds) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, 5s).size(), 1u);
    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    auto connected = takeUntil(*events, Kind::connected, 3s);
    ASSERT_FALSE(connected.empty());
    ASSERT_EQ(connected.back().kind, Kind::connected);
    const auto start = std::chrono::steady_clock::now();
    auto next = takeUntil(*events, Kind::listening, 10s);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].kind, Kind::listening);
    EXPECT_GE(waited, 4500ms);
    EXPECT_LE(waited, 7s);
}

TEST(SRTVideoReceiverTest, StopWhileConnectedEndsPromptlyWithoutAnotherListening) {
    StreamSettings settings;
    settings.frames = 10;
    const EncodedStream stream = encodeStream(settings);
    const std::uint16_t port = freeLoopbackPort();
    auto receiver = std::make_unique<SRTVideoReceiver>("127.0.0.1", port);
    auto events = receiver->events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, 5s).size(), 1u);
    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    caller.send(stream.transportStream);
    auto seen = takeUntil(*events, Kind::frame, 5s);
    ASSERT_TRUE(contains(seen, Kind::connected));

    const auto start = std::chrono::steady_clock::now();
    receiver->stop();
    std::vector<SRTVideoEvent> rest;
    ASSERT_TRUE(waitFinished(*events, 3s, &rest));
    receiver.reset(); // joins the loop's thread
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 1s) << "each wait is 100 ms";
    EXPECT_FALSE(contains(rest, Kind::listening));
}

TEST(SRTVideoReceiverTest, ATakenPortGivesOneFailure) {
    const std::uint16_t port = freeLoopbackPort();
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = ipv4("127.0.0.1");
    address.sin_port = htons(port);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    SRTVideoReceiver receiver("127.0.0.1", port);
    auto events = receiver.events();
    std::vector<SRTVideoEvent> all;
    EXPECT_TRUE(waitFinished(*events, 5s, &all));
    ::close(holder);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, Kind::failure);
    EXPECT_FALSE(all[0].failure.empty());
}

TEST(SRTVideoReceiverTest, AnAddressThatIsNotIPv4EndsWithoutAnEvent) {
    SRTVideoReceiver receiver("localhost", freeLoopbackPort());
    auto events = receiver.events();
    std::vector<SRTVideoEvent> all;
    EXPECT_TRUE(waitFinished(*events, 5s, &all));
    EXPECT_TRUE(all.empty());
}

TEST(SRTVideoReceiverTest, FiveStopStartCyclesOnOnePort) {
    const std::uint16_t port = freeLoopbackPort();
    for (int cycle = 0; cycle < 5; ++cycle) {
        SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
        auto events = receiver.events();
        auto first = takeUntil(*events, Kind::listening, 5s);
        ASSERT_EQ(first.size(), 1u) << "cycle " << cycle;
        ASSERT_EQ(first[0].kind, Kind::listening) << "cycle " << cycle << ": " << first[0].failure;
        Caller caller(port);
        ASSERT_TRUE(caller.connected()) << "cycle " << cycle;
        auto connected = takeUntil(*events, Kind::connected, 3s);
        ASSERT_FALSE(connected.empty()) << "cycle " << cycle;
        EXPECT_EQ(connected.back().kind, Kind::connected) << "cycle " << cycle;
        receiver.stop();
        EXPECT_TRUE(waitFinished(*events, 3s)) << "cycle " << cycle;
    }
}

TEST(SRTVideoReceiverTest, ANewReceiverSetsUpOnlyAfterTheOldOneReleasedThePort) {
    const std::uint16_t port = freeLoopbackPort();
    auto first = std::make_unique<SRTVideoReceiver>("127.0.0.1", port);
    auto firstEvents = first->events();
    ASSERT_EQ(takeUntil(*firstEvents, Kind::listening, 5s).size(), 1u);
    first->stop();
    // Made while the first loop may still be in its last wait: the second waits its turn.
    SRTVideoReceiver second("127.0.0.1", port);
    auto secondEvents = second.events();
    auto seen = takeUntil(*secondEvents, Kind::listening, 5s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::listening) << seen[0].failure;
    EXPECT_TRUE(firstEvents->finished());
}

TEST(SRTVideoReceiverTest, DroppingTheStreamStopsTheReceiver) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port);
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, 5s).size(), 1u);
    events.reset();
    // The loop has ended once the next receiver on the same port gets its turn.
    SRTVideoReceiver next("127.0.0.1", port);
    auto nextEvents = next.events();
    auto seen = takeUntil(*nextEvents, Kind::listening, 2s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::listening);
}

TEST(SRTVideoReceiverTest, AReceiverStoppedWhileWaitingItsTurnEndsWithoutStarting) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver running("127.0.0.1", port);
    auto runningEvents = running.events();
    ASSERT_EQ(takeUntil(*runningEvents, Kind::listening, 5s).size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    {
        SRTVideoReceiver waiting("127.0.0.1", freeLoopbackPort());
        auto events = waiting.events();
        std::this_thread::sleep_for(150ms);
        waiting.stop();
        std::vector<SRTVideoEvent> all;
        EXPECT_TRUE(waitFinished(*events, 2s, &all));
        EXPECT_TRUE(all.empty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s)
        << "its destructor did not wait for the running one";
    EXPECT_FALSE(runningEvents->finished());
}
