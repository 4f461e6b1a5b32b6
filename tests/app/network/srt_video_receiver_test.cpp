#include "app/network/srt_video_receiver.h"

#include "app/network/stream_video_decoder.h"
#include "app/network/transport_stream_video.h"

#include "srt_test_support.h"
#include "test_streams.h"
#include "ts_writer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <ostream>
#include <span>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using namespace std::chrono_literals;
using tavrilo::platform::fourCharCode;
using tavrilo::platform::PixelBuffer;
using Codec = TransportVideoUnit::Codec;

namespace {

// The no-video cases feed the decoder bytes it cannot decode, and quiet logging keeps its
// complaints out of the test output.
class QuietCodecs : public ::testing::Environment {
public:
    void SetUp() override { av_log_set_level(AV_LOG_QUIET); }
};
// Registered during static initialisation, so logging is quiet before the first test runs.
const auto* quiet = ::testing::AddGlobalTestEnvironment(new QuietCodecs);

// Every address gets the same port, so two of them differ only in their host part.
sockaddr_in ipv4(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(50000);
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

// Frames told apart only by width, so the buffer tests can see by width which frames survived.
SRTVideoEvent frameEvent(int width) {
    return {Kind::frame,
            {"H.264", std::nullopt, 8, false},
            tavrilo::platform::PixelBuffer::make(tavrilo::platform::kPixelFormat420v, width, 2).buffer,
            {}};
}

// What the receiver's demultiplexer and decoder make of a transport stream fed in the caller's
// messages: the messages, the format and frame events in order, and the frames made once the
// messages up to each one are in. A message ends early at a packet that completes a picture.
struct OfflineDecoding {
    std::vector<std::span<const std::uint8_t>> messages;
    std::vector<SRTVideoEvent> events;
    // framesAfter[i] is the number of frames made once messages 0 to i are in; the sender uses it
    // to stay a bounded number of frames ahead.
    std::vector<std::size_t> framesAfter;
    std::size_t frames() const { return framesAfter.empty() ? 0 : framesAfter.back(); }
};

// Feeds one 188-byte packet at a time and closes a message when a frame came out, when it reaches
// seven packets, or at the stream's end: if a frame completes on the third packet, that message
// holds three packets and the next starts at the fourth.
OfflineDecoding decodeOffline(std::span<const std::uint8_t> transportStream) {
    OfflineDecoding out;
    TransportStreamVideo demultiplexer;
    StreamVideoDecoder decoder;
    std::size_t frames = 0;
    demultiplexer.onVideo = [&decoder](const TransportVideoUnit& unit) { decoder.decode(unit); };
    decoder.onFormat = [&out](const VideoMonitorFormat& format) {
        out.events.push_back({Kind::format, format, nullptr, {}});
    };
    decoder.onFrame = [&](const std::shared_ptr<PixelBuffer>& picture, const VideoMonitorFormat& format) {
        out.events.push_back({Kind::frame, format, picture, {}});
        ++frames;
    };
    std::size_t start = 0;
    for (std::size_t at = 0; at < transportStream.size(); at += TransportStreamVideo::kPacketSize) {
        const std::size_t end = std::min(at + TransportStreamVideo::kPacketSize, transportStream.size());
        const std::size_t before = frames;
        demultiplexer.feed(transportStream.subspan(at, end - at));
        // Ending a message where a frame completes means the receiver can make that frame as soon
        // as it has the message, so framesAfter counts exactly what each message allows.
        if (frames != before || end - start == Caller::kMessageSize || end == transportStream.size()) {
            out.messages.push_back(transportStream.subspan(start, end - start));
            out.framesAfter.push_back(frames);
            start = end;
        }
    }
    return out;
}

// Compares only each row's samples, planeWidth × bytesPerElement bytes, so differing row padding
// between the two buffers does not count.
bool samePixels(const PixelBuffer& a, const PixelBuffer& b) {
    if (a.format() != b.format() || a.width() != b.width() || a.height() != b.height()) return false;
    for (int plane = 0; plane < a.planeCount(); ++plane) {
        const std::size_t rowBytes = std::size_t(a.planeWidth(plane)) * std::size_t(a.bytesPerElement(plane));
        for (int y = 0; y < a.planeHeight(plane); ++y)
            if (std::memcmp(a.planeData(plane) + a.bytesPerRow(plane) * std::size_t(y),
                            b.planeData(plane) + b.bytesPerRow(plane) * std::size_t(y), rowBytes) != 0)
                return false;
    }
    return true;
}

std::vector<Kind> kinds(const std::vector<SRTVideoEvent>& events) {
    std::vector<Kind> out;
    for (const auto& event : events)
        out.push_back(event.kind);
    return out;
}

// The frames a consumer has taken, for a sender that waits for it.
class TakenFrames {
public:
    // Counts under the lock but notifies after releasing it, so a woken waiter can take the lock
    // at once.
    void add() {
        {
            std::lock_guard guard(lock_);
            ++count_;
        }
        changed_.notify_all();
    }
    // The predicate is rechecked after each wakeup, so a spurious wakeup does no harm and adds
    // made before the wait still count; false means the timeout passed with fewer taken.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, timeout, [&] { return count_ >= count; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t count_ = 0;
};

} // namespace

// --- the admission rule, on socket addresses made up for the test

TEST(SRTAdmission, OnlyThePeerAddressIsAdmitted) {
    const auto camera = ipv4("192.168.1.20"), other = ipv4("192.168.1.21");
    const auto* c = reinterpret_cast<const sockaddr*>(&camera);
    const auto* o = reinterpret_cast<const sockaddr*>(&other);
    const int length = sizeof(sockaddr_in);

    // A dotted IPv4 text gives an address peer, which matches only that address, at the full
    // sockaddr_in length and in the IPv4 family.
    const auto peer = SRTVideoReceiver::admittedPeer("192.168.1.20");
    EXPECT_EQ(peer.kind, SRTVideoReceiver::AdmittedPeer::Kind::address);
    EXPECT_TRUE(SRTVideoReceiver::admits(peer, c, length));
    EXPECT_FALSE(SRTVideoReceiver::admits(peer, o, length));
    EXPECT_FALSE(SRTVideoReceiver::admits(peer, c, length - 1)) << "a short address is not the camera";
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    EXPECT_FALSE(SRTVideoReceiver::admits(peer, reinterpret_cast<const sockaddr*>(&v6), sizeof v6));

    // No peer admits any caller, while a text that is not exactly a dotted IPv4 address, such as a
    // host name, an empty text, three parts, IPv6 or a trailing space, admits nobody rather than
    // everybody.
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
    // The eight-bit and ten-bit YCbCr formats map to their depth and BGRA to 8, while the packed
    // yuvs and 2vuy give no depth.
    for (const Case& c : {Case{"420v", 8}, Case{"420f", 8}, Case{"&8v0", 8}, Case{"&8f0", 8}, Case{"-8v0", 8},
                          Case{"x420", 10}, Case{"xf20", 10}, Case{"&xv0", 10}, Case{"-xv0", 10},
                          Case{"BGRA", 8}, Case{"yuvs", std::nullopt}, Case{"2vuy", std::nullopt}})
        EXPECT_EQ(SRTVideoReceiver::decodedBitDepth(fourCharCode(c.code)), c.depth) << c.code;
    // The overload taking a buffer answers from the buffer's own format.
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
    // finish was called, so this yield is dropped and frame 8 never reaches the consumer.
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
        case Kind::noVideo:
            order.push_back("no video");
            break;
        }
    }
    // Frame 2, the oldest of three undelivered frames, is dropped; the format event between frames
    // 4 and 6 keeps its place, so each frame still follows the format it was decoded in.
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
    // 1002 control events went in with no consumer, and exactly kMaxUndeliveredControlEvents come
    // out: the first listening and the final failure stay, and only the oldest formats are
    // dropped.
    ASSERT_EQ(events.size(), SRTEventBuffer::kMaxUndeliveredControlEvents);
    EXPECT_EQ(events.front().kind, Kind::listening);
    EXPECT_EQ(events.back().failure, "broken");
    // The second-last event is the format yielded last, with bitDepth 999.
    EXPECT_EQ(events[events.size() - 2].format.bitDepth, 999) << "the newest formats are kept";
}

TEST(SRTEventBufferTest, AWaitingConsumerWakesForAnEvent) {
    SRTEventBuffer buffer;
    // The consumer is already blocked in next when the event comes 50 ms later, so next must wake
    // for it rather than run to its deadline.
    std::thread producer([&buffer] {
        std::this_thread::sleep_for(50ms);
        buffer.yield({Kind::connected, {}, nullptr, {}});
    });
    auto event = buffer.next(kEventDeadline);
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
// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const LoopbackCase& c, std::ostream* os) { *os << c.name; }
class SRTLoopback : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(SRTLoopback, ReceivesDecodesAndReportsInOrder) {
    const LoopbackCase& c = GetParam();
    StreamSettings settings;
    settings.codec = c.codec;
    settings.bitDepth = c.bitDepth;
    settings.bFrames = c.bFrames;
    settings.frames = 30;
    // 30 pictures encoded with the case's codec, bit depth and B-frame setting; both the transport
    // stream and the source pictures come back.
    const EncodedStream stream = encodeStream(settings);
    ASSERT_FALSE(stream.transportStream.empty());
    const OfflineDecoding offline = decodeOffline(stream.transportStream);
    // The last pictures stay in the open PES and the decoder's reorder window.
    ASSERT_GE(offline.frames() + 3, stream.pictures.size());

    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_TRUE(events);
    // A receiver hands out its stream once; a second call yields nothing.
    EXPECT_FALSE(receiver.events()) << "one stream per receiver";
    // Before any caller, listening is the only event.
    auto first = takeUntil(*events, Kind::listening, kEventDeadline);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].kind, Kind::listening);

    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    // The sender stays at most two frames ahead of the consumer, so the two-newest rule never has
    // to drop one, however slow the machine: every frame the offline decoding makes must arrive.
    TakenFrames taken;
    std::atomic<bool> sent = false;
    std::thread sender([&] {
        for (std::size_t i = 0; i < offline.messages.size(); ++i) {
            // Before message i the sender waits until framesAfter[i] minus at most
            // kMaxUndeliveredFrames frames are taken: with framesAfter 7 and a limit of two it
            // waits for 5, so at most two frames are ever undelivered.
            const std::size_t ahead = std::min(offline.framesAfter[i], SRTEventBuffer::kMaxUndeliveredFrames);
            if (!taken.waitFor(offline.framesAfter[i] - ahead, kEventDeadline) ||
                !caller.send(offline.messages[i]))
                return;
        }
        sent = true;
    });
    std::vector<SRTVideoEvent> received;
    std::size_t frames = 0;
    // Reads until as many frames as the offline decoding made; a next that times out ends the
    // loop, and the assertion below reports the shortfall.
    while (frames < offline.frames()) {
        auto event = events->next(kEventDeadline);
        if (!event) break;
        if (event->kind == Kind::frame) {
            ++frames;
            taken.add();
        }
        received.push_back(std::move(*event));
    }
    sender.join();
    ASSERT_EQ(frames, offline.frames()) << (sent ? "" : "the sender gave up waiting");

    // The live events start with connected, listening having been taken above, and then match the
    // offline kinds, without the format events after the last frame, since reading stopped there.
    std::vector<Kind> expected = {Kind::connected};
    for (const auto& event : offline.events)
        expected.push_back(event.kind);
    while (expected.back() != Kind::frame)
        expected.pop_back();
    ASSERT_EQ(kinds(received), expected);
    int lastIndex = -1;
    // received[0] is connected, so live event i pairs with offline event i − 1.
    for (std::size_t i = 1; i < received.size(); ++i) {
        const SRTVideoEvent& event = received[i];
        const SRTVideoEvent& want = offline.events[i - 1];
        EXPECT_EQ(event.format, want.format) << "event " << i;
        EXPECT_EQ(event.format.caption(), c.caption) << "event " << i;
        if (event.kind != Kind::frame) continue;
        const auto& frame = *event.frame;
        EXPECT_EQ(tavrilo::platform::fourCharText(frame.format()), c.pixelFormat);
        EXPECT_EQ(frame.width(), settings.width);
        EXPECT_EQ(frame.height(), settings.height);
        EXPECT_TRUE(samePixels(frame, *want.frame)) << "event " << i << " differs from the offline decoding";
        // bestMatch finds the source picture nearest to the frame; strictly rising indices show
        // frames are neither reordered nor repeated.
        const Match match = bestMatch(frame, stream.pictures);
        EXPECT_GT(match.psnr, 38.0);
        EXPECT_GT(match.index, lastIndex) << "pictures arrive in order";
        lastIndex = match.index;
        EXPECT_GT(psnr(frame, stream.pictures[std::size_t(match.index)], 1), 38.0);
        EXPECT_GT(psnr(frame, stream.pictures[std::size_t(match.index)], 2), 38.0);
    }

    // The caller hangs up: the receiver listens again.
    caller.close();
    auto after = takeUntil(*events, Kind::listening, kEventDeadline);
    ASSERT_FALSE(after.empty());
    // Other events may come first, but the last one taken must be listening.
    EXPECT_EQ(after.back().kind, Kind::listening);
    receiver.stop();
    // After stop the stream must finish within the deadline.
    EXPECT_TRUE(waitFinished(*events, kEventDeadline));
}

// Each encoder case is named after its `name` field in test output.
INSTANTIATE_TEST_SUITE_P(
    Encoders, SRTLoopback,
    ::testing::Values(LoopbackCase{"x264_8bit", Codec::h264, 8, false, "H.264 · 8 бит", "420v"},
                      LoopbackCase{"x264_8bit_bframes", Codec::h264, 8, true, "H.264 · 8 бит", "420v"},
                      LoopbackCase{"x264_10bit", Codec::h264, 10, false, "H.264 · 10 бит", "x420"},
                      LoopbackCase{"x265_8bit", Codec::hevc, 8, true, "HEVC Main · 8 бит", "420v"},
                      LoopbackCase{"x265_10bit", Codec::hevc, 10, false, "HEVC Main 10 · 10 бит", "x420"}),
    [](const ::testing::TestParamInfo<LoopbackCase>& info) { return std::string(info.param.name); });

TEST(SRTVideoReceiverTest, ACallerFromAnotherAddressIsClosedWithoutAnEvent) {
    // The caller comes from 127.0.0.1; the receivers admit only 127.0.0.2, or nobody.
    for (const char* peer : {"127.0.0.2", "camera.local"}) {
        const std::uint16_t port = freeLoopbackPort();
        SRTVideoReceiver receiver("127.0.0.1", port, std::string(peer));
        auto events = receiver.events();
        ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
        Caller caller(port);
        // A short window rather than the deadline, since the expected outcome is that nothing
        // arrives.
        auto seen = takeUntil(*events, Kind::connected, 1500ms);
        EXPECT_TRUE(seen.empty()) << peer;
        // Still listening: an admitted receiver would now see the caller; this one goes on waiting.
        receiver.stop();
        std::vector<SRTVideoEvent> rest;
        EXPECT_TRUE(waitFinished(*events, kEventDeadline, &rest));
        // Not even a failure or a listening event follows the refused caller.
        EXPECT_TRUE(rest.empty()) << peer;
    }
}

TEST(SRTVideoReceiverTest, ASilentCallerIsCutAfterFiveSeconds) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
    // Taken before the caller connects, so before the receiver starts timing the silence.
    const auto start = std::chrono::steady_clock::now();
    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    auto connected = takeUntil(*events, Kind::connected, kEventDeadline);
    ASSERT_FALSE(connected.empty());
    ASSERT_EQ(connected.back().kind, Kind::connected);
    // The event right after connected must be listening: the receiver drops a caller that sends
    // nothing.
    auto next = takeUntil(*events, Kind::listening, kEventDeadline);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].kind, Kind::listening);
    EXPECT_GE(waited, SRTVideoReceiver::kIdleLimit) << "cut before five silent seconds";
    // Loose enough for a busy machine; tells the five-second limit from a longer one.
    EXPECT_LT(waited, 2 * SRTVideoReceiver::kIdleLimit);
}

TEST(SRTVideoReceiverTest, StopWhileConnectedEndsPromptlyWithoutAnotherListening) {
    StreamSettings settings;
    settings.frames = 10;
    const EncodedStream stream = encodeStream(settings);
    const std::uint16_t port = freeLoopbackPort();
    // Held by unique_ptr so the test can destroy it, joining its thread, inside the timed span.
    auto receiver = std::make_unique<SRTVideoReceiver>("127.0.0.1", port);
    auto events = receiver->events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    ASSERT_TRUE(caller.send(stream.transportStream));
    // The first frame proves the stream is flowing before the stop is timed.
    auto seen = takeUntil(*events, Kind::frame, kEventDeadline);
    ASSERT_TRUE(contains(seen, Kind::connected));
    ASSERT_EQ(seen.back().kind, Kind::frame);
    // The caller goes on sending up to the stop, so the silence cut is at least five seconds away
    // and only the stop can end the loop sooner.
    ASSERT_TRUE(caller.send(stream.transportStream));

    const auto start = std::chrono::steady_clock::now();
    receiver->stop();
    std::vector<SRTVideoEvent> rest;
    ASSERT_TRUE(waitFinished(*events, kEventDeadline, &rest));
    receiver.reset(); // joins the loop's thread
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, SRTVideoReceiver::kIdleLimit) << "the stop ended the loop, not the silence";
    // A stop ends the loop without going back to listening, as a hang-up would.
    EXPECT_FALSE(contains(rest, Kind::listening));
}

TEST(SRTVideoReceiverTest, ATakenPortGivesOneFailure) {
    const std::uint16_t port = freeLoopbackPort();
    // A UDP socket holds the port first, and SRT runs over UDP, so the receiver cannot bind it.
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = ipv4("127.0.0.1");
    address.sin_port = htons(port);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    SRTVideoReceiver receiver("127.0.0.1", port);
    auto events = receiver.events();
    std::vector<SRTVideoEvent> all;
    EXPECT_TRUE(waitFinished(*events, kEventDeadline, &all));
    ::close(holder);
    // The taken port gives exactly one failure event, with a reason, and nothing else, not even
    // listening.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, Kind::failure);
    EXPECT_FALSE(all[0].failure.empty());
}

TEST(SRTVideoReceiverTest, AnAddressThatIsNotIPv4EndsWithoutAnEvent) {
    // localhost is a host name, not a dotted IPv4 address; the receiver ends with no event at all,
    // not even a failure.
    SRTVideoReceiver receiver("localhost", freeLoopbackPort());
    auto events = receiver.events();
    std::vector<SRTVideoEvent> all;
    EXPECT_TRUE(waitFinished(*events, kEventDeadline, &all));
    EXPECT_TRUE(all.empty());
}

TEST(SRTVideoReceiverTest, FiveStopStartCyclesOnOnePort) {
    const std::uint16_t port = freeLoopbackPort();
    for (int cycle = 0; cycle < 5; ++cycle) {
        // A new receiver on the same port each cycle, so each stop must leave the port free for
        // the next; the failure text is printed if a cycle does not listen.
        SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
        auto events = receiver.events();
        auto first = takeUntil(*events, Kind::listening, kEventDeadline);
        ASSERT_EQ(first.size(), 1u) << "cycle " << cycle;
        ASSERT_EQ(first[0].kind, Kind::listening) << "cycle " << cycle << ": " << first[0].failure;
        Caller caller(port);
        ASSERT_TRUE(caller.connected()) << "cycle " << cycle;
        auto connected = takeUntil(*events, Kind::connected, kEventDeadline);
        ASSERT_FALSE(connected.empty()) << "cycle " << cycle;
        EXPECT_EQ(connected.back().kind, Kind::connected) << "cycle " << cycle;
        receiver.stop();
        EXPECT_TRUE(waitFinished(*events, kEventDeadline)) << "cycle " << cycle;
    }
}

TEST(SRTVideoReceiverTest, ANewReceiverSetsUpOnlyAfterTheOldOneReleasedThePort) {
    const std::uint16_t port = freeLoopbackPort();
    auto first = std::make_unique<SRTVideoReceiver>("127.0.0.1", port);
    auto firstEvents = first->events();
    ASSERT_EQ(takeUntil(*firstEvents, Kind::listening, kEventDeadline).size(), 1u);
    first->stop();
    // Made while the first loop may still be in its last wait: the second waits its turn.
    SRTVideoReceiver second("127.0.0.1", port);
    auto secondEvents = second.events();
    auto seen = takeUntil(*secondEvents, Kind::listening, kEventDeadline);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::listening) << seen[0].failure;
    // Once the second listens, the first stream has finished: the second set up only after the
    // first had released the port.
    EXPECT_TRUE(firstEvents->finished());
}

TEST(SRTVideoReceiverTest, DroppingTheStreamStopsTheReceiver) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port);
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
    // Dropping the consumer's stream is the only stop here; the next receiver listening on that
    // port proves the loop ended.
    events.reset();
    // The loop has ended once the next receiver on the same port gets its turn.
    SRTVideoReceiver next("127.0.0.1", port);
    auto nextEvents = next.events();
    auto seen = takeUntil(*nextEvents, Kind::listening, kEventDeadline);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::listening);
}

TEST(SRTVideoReceiverTest, AReceiverStoppedWhileWaitingItsTurnEndsWithoutStarting) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver running("127.0.0.1", port);
    auto runningEvents = running.events();
    ASSERT_EQ(takeUntil(*runningEvents, Kind::listening, kEventDeadline).size(), 1u);
    // The waiting receiver lives on a thread of its own: were its destructor to wait for the
    // running receiver, the test reports it and stops that one instead of hanging.
    std::vector<SRTVideoEvent> all;
    bool finished = false;
    std::promise<void> gone;
    std::thread owner([&] {
        {
            // It takes a different free port, yet the test expects no listening event from it:
            // while the running receiver lives, this one only waits.
            SRTVideoReceiver waiting("127.0.0.1", freeLoopbackPort());
            auto events = waiting.events();
            std::this_thread::sleep_for(150ms); // long enough to be waiting, on a quiet machine
            waiting.stop();
            finished = waitFinished(*events, kEventDeadline, &all);
        }
        // Set after the scope closes, so a ready future means the waiting receiver's destructor
        // has returned.
        gone.set_value();
    });
    EXPECT_EQ(gone.get_future().wait_for(kEventDeadline), std::future_status::ready)
        << "its destructor waited for the running one";
    // Stopping the waiting receiver must leave the running one going.
    EXPECT_FALSE(runningEvents->finished());
    running.stop();
    owner.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(all.empty());
}

// --- hang-up, a second caller, streams without usable video

TEST(SRTVideoReceiverTest, AHangUpHandsOnTheLastPictures) {
    // With B-frames the decoder holds pictures back for reordering, and the last unit of a stream
    // has no next unit start to close it: both come out when the caller hangs up.
    for (const Codec codec : {Codec::h264, Codec::hevc}) {
        // B-frames make the decoder hold pictures back, which is what the hang-up must release.
        StreamSettings settings;
        settings.codec = codec;
        settings.bFrames = true;
        settings.frames = 20;
        const EncodedStream stream = encodeStream(settings);
        ASSERT_FALSE(stream.transportStream.empty());
        const std::uint16_t port = freeLoopbackPort();
        SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
        auto events = receiver.events();
        ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
        Caller caller(port);
        ASSERT_TRUE(caller.connected());
        ASSERT_TRUE(caller.send(stream.transportStream));
        // The caller hangs up as soon as the receiver has acknowledged every message, so nothing
        // is lost on the way: what libsrt still holds for its latency, the last unit and the
        // pictures the decoder holds back must all come out.
        ASSERT_TRUE(caller.waitAcknowledged(kEventDeadline));
        caller.close();
        // After the hang-up the receiver goes back to listening, and the frames released on the
        // way come before that event.
        auto seen = takeUntil(*events, Kind::listening, kEventDeadline);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().kind, Kind::listening);
        // Every frame the consumer saw is in order; the newest is never dropped by the two-newest
        // rule, so the stream's last picture must be among them.
        int lastIndex = -1;
        for (const auto& event : seen) {
            if (event.kind != Kind::frame) continue;
            const Match match = bestMatch(*event.frame, stream.pictures);
            EXPECT_GT(match.psnr, 38.0);
            EXPECT_GT(match.index, lastIndex);
            lastIndex = match.index;
        }
        // The stream's last picture must be the last frame seen, which needs both the closing of
        // the last unit and the decoder's held pictures on hang-up.
        EXPECT_EQ(lastIndex, int(stream.pictures.size()) - 1);
    }
}

// Sends `bytes` over and over until told to stop.
class RepeatingSender {
public:
    // The thread starts in the initialiser; done_ is declared before thread_, so it is initialised
    // before the thread first reads it.
    RepeatingSender(Caller& caller, std::vector<std::uint8_t> bytes)
        : thread_([this, &caller, bytes = std::move(bytes)] {
              // A failed send, as after the caller is closed, ends the thread.
              while (!done_)
                  if (!caller.send(bytes, std::chrono::microseconds(200))) return;
          }) {}
    ~RepeatingSender() { stop(); }
    // stop joins, so once it returns the thread no longer uses the Caller; the test stops it
    // before closing the first caller.
    void stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

TEST(SRTVideoReceiverTest, ASecondCallerWaitsAndIsAcceptedWhenTheFirstHangsUp) {
    StreamSettings settings;
    settings.frames = 10;
    const EncodedStream stream = encodeStream(settings);
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
    Caller first(port);
    ASSERT_TRUE(first.connected());
    RepeatingSender sending(first, stream.transportStream);
    // The first caller is streaming: at least one frame arrived.
    ASSERT_EQ(takeUntil(*events, Kind::frame, kEventDeadline).back().kind, Kind::frame);

    // The phone calling again after a Wi-Fi blip waits in the backlog; one place only, which a caller
    // from another address cannot take.
    Caller stranger(port, "127.0.0.2");
    EXPECT_FALSE(stranger.connected());
    Caller second(port);
    ASSERT_TRUE(second.connected()) << "reject reason " << second.rejectReason();
    Caller third(port);
    EXPECT_FALSE(third.connected());
    // The waiting caller gives no connected event while the first still streams.
    EXPECT_FALSE(contains(takeUntil(*events, Kind::connected, 1500ms), Kind::connected))
        << "accepted while the first still streams";

    sending.stop();
    first.close();
    // When the first hangs up the receiver listens again and then accepts the waiting caller, so
    // listening precedes the new connected.
    auto after = takeUntil(*events, Kind::connected, kEventDeadline);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().kind, Kind::connected);
    EXPECT_TRUE(contains(after, Kind::listening));
    ASSERT_TRUE(second.send(stream.transportStream));
    EXPECT_EQ(takeUntil(*events, Kind::frame, kEventDeadline).back().kind, Kind::frame);
}

TEST(SRTVideoReceiverTest, ASilentCallerGivesWayToANewcomer) {
    // The camera lost its connection without closing it and calls again: it need not wait for
    // the five-second cut.
    StreamSettings settings;
    settings.frames = 10;
    const EncodedStream stream = encodeStream(settings);
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
    Caller silent(port);
    ASSERT_TRUE(silent.connected());
    ASSERT_EQ(takeUntil(*events, Kind::connected, kEventDeadline).back().kind, Kind::connected);
    // Sleeping past kStaleAfter with nothing sent makes the connected caller stale, so a newcomer
    // is let in well before the five-second idle cut.
    std::this_thread::sleep_for(SRTVideoReceiver::kStaleAfter + 200ms);

    Caller newcomer(port);
    ASSERT_TRUE(newcomer.connected()) << "reject reason " << newcomer.rejectReason();
    auto handover = takeUntil(*events, Kind::connected, kEventDeadline);
    ASSERT_FALSE(handover.empty());
    EXPECT_EQ(handover.back().kind, Kind::connected);
    ASSERT_TRUE(newcomer.send(stream.transportStream));
    EXPECT_EQ(takeUntil(*events, Kind::frame, kEventDeadline).back().kind, Kind::frame);
}

struct NoVideoCase {
    const char* name;
    std::vector<std::uint8_t> (*bytes)();
    SRTVideoEvent::NoVideo reason;
};
void PrintTo(const NoVideoCase& c, std::ostream* os) { *os << c.name; }
class SRTNoVideo : public ::testing::TestWithParam<NoVideoCase> {};

// Tables and PES packets of one stream type, as a muxer would send them, a few times over.
std::vector<std::uint8_t> streamOfType(int type) {
    // Ten units of one stream type, whose payload is filler that is not valid video of any kind.
    Writer w;
    std::vector<std::uint8_t> payload(3000);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = std::uint8_t(i * 37 + 11);
    for (int unit = 0; unit < 10; ++unit) {
        w.start(type);
        w.pes(payload, 3600 * unit);
    }
    return w.out;
}

// Each case's bytes repeat until the test ends, yet the no-video event must come once, with the
// case's reason and with no frame before it.
TEST_P(SRTNoVideo, IsReportedOnceWithItsReason) {
    const NoVideoCase& c = GetParam();
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);
    Caller caller(port);
    ASSERT_TRUE(caller.connected());
    RepeatingSender sending(caller, c.bytes());
    auto seen = takeUntil(*events, Kind::noVideo, kEventDeadline);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back().kind, Kind::noVideo);
    EXPECT_EQ(seen.back().noVideo, c.reason);
    EXPECT_FALSE(contains(seen, Kind::frame));
    // Once per connection, however long the caller goes on.
    EXPECT_FALSE(contains(takeUntil(*events, Kind::noVideo, 1500ms), Kind::noVideo));
}

// Stream type 0x0F is audio and 0x02 MPEG-2 video, neither of which the receiver decodes; 0x1B is
// H.264, but its filler payload does not decode.
INSTANTIATE_TEST_SUITE_P(
    Streams, SRTNoVideo,
    ::testing::Values(NoVideoCase{"random_bytes",
                                  [] {
                                      std::vector<std::uint8_t> bytes(64 * 1024);
                                      // A linear congruential generator seeded with 12345, keeping
                                      // each value's top byte, so the 64 KiB are the same on every
                                      // run.
                                      std::uint32_t x = 12345;
                                      for (auto& b : bytes) {
                                          x = x * 1664525u + 1013904223u;
                                          b = std::uint8_t(x >> 24);
                                      }
                                      return bytes;
                                  },
                                  SRTVideoEvent::NoVideo::notTransportStream},
                      NoVideoCase{"audio_only", [] { return streamOfType(0x0F); },
                                  SRTVideoEvent::NoVideo::noSupportedVideo},
                      NoVideoCase{"mpeg2_video", [] { return streamOfType(0x02); },
                                  SRTVideoEvent::NoVideo::noSupportedVideo},
                      NoVideoCase{"h264_that_does_not_decode", [] { return streamOfType(0x1B); },
                                  SRTVideoEvent::NoVideo::undecodable}),
    [](const ::testing::TestParamInfo<NoVideoCase>& info) { return std::string(info.param.name); });
