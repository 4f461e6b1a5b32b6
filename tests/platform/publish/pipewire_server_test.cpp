/*
 * Tests the PipeWire frame server against a private PipeWire daemon started for each test, with
 * consumers and GStreamer clients that link to the node named Tavrilo. noteFrame supplies frame
 * sizes and times: after enough of them the node appears with that size and a rate. Once a client
 * links and negotiates, wantedFrames tells which of bgra8 or bgr10a2 the caller should produce.
 * publishFrame is then called repeatedly until the client has a frame. When the daemon is missing
 * or killed, status carries one message, every call keeps returning, and the server reconnects by
 * itself once the daemon is back.
 */
#include "platform/publish/pipewire_server.h"

#include "tests/platform/publish/pipewire_test_support.h"
#include "tests/platform/publish/test_frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavrilo::platform {
namespace {

using test::kYuyvOfTestFrame;
using test::PipeWireConsumer;
using test::PrivatePipeWire;
using test::TestFrame;
using test::waitFor;

// The status lines as the log would write them.
std::string statusText(const FrameServer& server) {
    // Joins the status lines with newlines and no trailing one, so an empty status gives an empty
    // string.
    std::string text;
    for (const text::Message& line : server.status())
        text += (text.empty() ? "" : "\n") + line.logText();
    return text;
}

// The whole status line expected when no daemon is reachable; the comparisons use the full text,
// so any change to the server's wording must be made here too.
const std::string kMissing = "PipeWire недоступен: камера «Tavrilo» появится, когда он запустится";

class PipeWireServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is skipped rather than failed when the private daemon cannot start, and the
        // daemon's log goes into the skip message.
        if (!daemon.start()) GTEST_SKIP() << "pipewire cannot start on this machine: " << daemon.log();
    }

    // Notes five 4×2 frames before returning, so the node exists before any consumer looks for it.
    std::unique_ptr<PipeWireFrameServer> makeServer(bool tenBit = true) {
        auto server = std::make_unique<PipeWireFrameServer>("Tavrilo", FrameServerOptions{tenBit});
        noteFrames(*server, 4, 2);
        return server;
    }

    // Five frames at 25 per second: the node appears, labelled 25/1.
    static void noteFrames(PipeWireFrameServer& server, int width, int height) {
        // i / 25.0 gives times 0, 0.04, ... 0.16, which is the 25-per-second spacing.
        for (int i = 0; i < 5; ++i)
            server.noteFrame(width, height, i / 25.0);
    }

    // Publishes the frame again and again, as the engine does at the camera's rate, until `done`.
    template <class Predicate>
    bool publishUntil(PipeWireFrameServer& server, const PublishedFrame& frame, Predicate done) {
        // A single publish may land before the client's stream is ready, so the frame is sent
        // every 10 ms until done() holds or waitFor gives up.
        return waitFor([&] {
            server.publishFrame(frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return done();
        });
    }

    // daemon is this fixture's own PipeWire; frame supplies 8-bit and 10-bit versions of the same
    // 4×2 picture.
    PrivatePipeWire daemon;
    TestFrame frame;
};

TEST_F(PipeWireServer, IsListedAsACameraNamedTavrilo) {
    auto server = makeServer();
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    // The node appears asynchronously, so the test waits for its properties before reading them.
    ASSERT_TRUE(waitFor([&] { return consumer.sourceProperties().has_value(); }));
    std::map<std::string, std::string> props;
    const auto listed = consumer.sourceProperties();
    for (const auto& [key, value] : *listed)
        props[key] = value;
    EXPECT_EQ(props["media.class"], "Video/Source");
    EXPECT_EQ(props["media.role"], "Camera");
    EXPECT_EQ(props["node.description"], "Tavrilo");
    EXPECT_TRUE(server->connected());
    EXPECT_TRUE(server->status().empty());
    EXPECT_FALSE(server->hasClients());
    // Before any client links, neither kind of frame is wanted.
    EXPECT_FALSE(server->wantedFrames().any()) << "nothing to publish without clients";
}

struct FormatCase {
    const char* name;
    std::uint32_t format;
    bool tenBit; // the client asks for the linear copy
    // Row stride in bytes: 16 for four 4-byte pixels, 8 for YUY2's two bytes per pixel.
    std::size_t stride;
    std::vector<std::uint8_t> expected; // both rows, packed
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PipeWireFormats : public PipeWireServer, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PipeWireFormats, TheClientReceivesTheFrameInTheFormatItAskedFor) {
    const FormatCase& c = GetParam();
    auto server = makeServer();
    PipeWireConsumer consumer("Tavrilo", c.format);
    ASSERT_TRUE(consumer.link());
    // The test waits both for the link and for the negotiated format to show up in wantedFrames.
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 1 && server->wantedFrames().any(); }));
    EXPECT_TRUE(server->hasClients());
    const WantedFrames wanted = server->wantedFrames();
    // Exactly one kind of frame is wanted, chosen by the format the client asked for.
    EXPECT_EQ(wanted.bgr10a2, c.tenBit);
    EXPECT_EQ(wanted.bgra8, !c.tenBit);
    ASSERT_TRUE(publishUntil(*server, c.tenBit ? frame.tenBit() : frame.eightBit(),
                             [&] { return consumer.frameCount() > 0; }));
    auto received = consumer.latest();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->width, 4);
    EXPECT_EQ(received->height, 2);
    // 25/1 comes from the five frames that makeServer noted.
    EXPECT_EQ(received->rate.num, 25u) << "the rate the frames came at";
    EXPECT_EQ(received->rate.denom, 1u);
    ASSERT_EQ(received->stride, c.stride);
    ASSERT_EQ(received->bytes.size(), c.expected.size());
    EXPECT_EQ(received->bytes, c.expected);
}

// The eight 4-byte words of the ten-bit frame (32 bytes), copied in memory order.
std::vector<std::uint8_t> tenBitBytes() {
    TestFrame frame;
    std::vector<std::uint8_t> bytes(32);
    std::memcpy(bytes.data(), frame.words.data(), 32);
    return bytes;
}

// The same words most significant byte first: white is 11 1111111100 1111111100 1111111100.
std::vector<std::uint8_t> r210Bytes() {
    TestFrame frame;
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : frame.words)
        for (const int shift : {24, 16, 8, 0})
            bytes.push_back(std::uint8_t(word >> shift));
    return bytes;
}

// Eight pixels of 4 bytes each, with 255 as the fourth byte of every pixel.
const std::vector<std::uint8_t> kBgrxOfTestFrame = {255, 255, 255, 255, 0,   0,   0,   255, 0,   0,   255,
                                                    255, 255, 0,   0,   255, 128, 128, 128, 255, 128, 128,
                                                    128, 255, 0,   255, 0,   255, 60,  200, 10,  255};

// The lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, PipeWireFormats,
    ::testing::Values(FormatCase{"BGRx", SPA_VIDEO_FORMAT_BGRx, false, 16, kBgrxOfTestFrame},
                      FormatCase{"YUY2", SPA_VIDEO_FORMAT_YUY2, false, 8, kYuyvOfTestFrame},
                      FormatCase{"TenBitLinear", SPA_VIDEO_FORMAT_xRGB_210LE, true, 16, tenBitBytes()},
                      FormatCase{"TenBitR210", SPA_VIDEO_FORMAT_r210, true, 16, r210Bytes()}),
    [](const auto& info) { return std::string(info.param.name); });

// GStreamer's PipeWire source as a program runs it, linked as a session manager would link it: one
// that takes any format starts and gets the default format, one that asks for ten bits gets the linear
// copy; both are told the frames' rate.
struct GstCase {
    const char* name;
    const char* caps;
    const char* format; // the caps' format it must negotiate
    bool tenBit;
    std::vector<std::uint8_t> expected; // the first frame's bytes
};
void PrintTo(const GstCase& c, std::ostream* os) { *os << c.name; }

class PipeWireGstClients : public PipeWireServer, public ::testing::WithParamInterface<GstCase> {
protected:
    // Removal errors go into ec, so a missing folder does not fail the test.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrilo-gst-" + std::to_string(::getpid()));
};

TEST_P(PipeWireGstClients, StartAndReceiveTheirFrames) {
    // These cases need pipewiresrc and are skipped without it.
    if (!test::GstClient::available()) GTEST_SKIP() << "GStreamer's pipewiresrc is not installed";
    const GstCase& c = GetParam();
    std::filesystem::create_directories(folder);
    auto server = makeServer();
    // The client takes 3 frames; the size check below expects exactly three.
    test::GstClient client(folder, "tavrilo-test-gst", c.caps, 3);
    test::NodeLinker linker;
    // The link between the server's node and the client's node is made as a session manager would
    // make it.
    ASSERT_TRUE(linker.link("Tavrilo", "tavrilo-test-gst")) << client.log();
    // Publishing goes on until the client exits after receiving its frames.
    ASSERT_TRUE(publishUntil(*server, c.tenBit ? frame.tenBit() : frame.eightBit(), [&] {
        return client.exitStatus().has_value();
    })) << client.log();
    EXPECT_EQ(client.exitStatus(), 0) << client.log();
    const std::string log = client.log();
    // The negotiated format and rate are read from the client's log.
    EXPECT_NE(log.find(std::string("format=(string)") + c.format), std::string::npos) << log;
    EXPECT_NE(log.find("framerate=(fraction)25/1"), std::string::npos) << log;
    const std::string frames = client.frames();
    // Three frames are expected, each the size of one expected frame; only the first is compared.
    ASSERT_EQ(frames.size(), 3 * c.expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(frames.begin(), frames.begin() + std::ptrdiff_t(c.expected.size())),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PipeWireGstClients,
                         ::testing::Values(GstCase{"AnyFormat", "", "BGRx", false, kBgrxOfTestFrame},
                                           GstCase{"TenBit", "video/x-raw,format=r210", "r210", true,
                                                   r210Bytes()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipeWireServer, TheAdvertisedRateIsTheCamerasEvenAfterASlowStart) {
    // Built without makeServer, so the 25-per-second frames it notes do not affect the rate.
    PipeWireFrameServer server("Tavrilo", FrameServerOptions{false});
    // The first frame comes late, as while the processing warms up; then 30 a second.
    double time = 0;
    // One gap of 0.25 s, then 40 gaps of 1/30 s: the expected rate of 30 shows that the slow first
    // frame does not set the rate.
    server.noteFrame(4, 2, time);
    server.noteFrame(4, 2, time += 0.25);
    for (int i = 0; i < 40; ++i)
        server.noteFrame(4, 2, time += 1.0 / 30);
    const auto rateSeenByANewClient = [&] {
        PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
        EXPECT_TRUE(consumer.link());
        EXPECT_TRUE(publishUntil(server, frame.eightBit(), [&] { return consumer.frameCount() > 0; }));
        const auto received = consumer.latest();
        // The rate is num / denom; max keeps a zero denominator from dividing, and a missing frame
        // gives 0.
        return received ? received->rate.num / std::max(received->rate.denom, 1u) : 0u;
    };
    EXPECT_EQ(rateSeenByANewClient(), 30u);

    // The camera switches to 60 a second at the same size.
    for (int i = 0; i < 60; ++i)
        server.noteFrame(4, 2, time += 1.0 / 60);
    // Retried, because the new 60-per-second rate may take several tries to reach a new consumer.
    EXPECT_TRUE(waitFor([&] { return rateSeenByANewClient() == 60u; }));
}

TEST_F(PipeWireServer, TheLinearCopyIsNotOfferedByAnEightBitServer) {
    auto server = makeServer(false);
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_xRGB_210LE);
    ASSERT_TRUE(consumer.link());
    // An eight-bit server refuses a ten-bit frame.
    EXPECT_FALSE(server->publishFrame(frame.tenBit()));
    // 200 ms gives negotiation time to finish before the test checks that nothing is wanted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(server->wantedFrames().any()) << "no format in common, so nothing is ever wanted";
}

TEST_F(PipeWireServer, TheClientCountFollowsClientsConnectingAndLeaving) {
    auto server = makeServer();
    auto first = std::make_unique<PipeWireConsumer>("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(first->link());
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 1; }));
    auto second = std::make_unique<PipeWireConsumer>("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(second->link());
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 2; }));
    ASSERT_TRUE(publishUntil(*server, frame.eightBit(),
                             [&] { return first->frameCount() > 0 && second->frameCount() > 0; }));
    // Destroying a consumer unlinks it, and the count drops to 1.
    first.reset();
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 1; }));
    second.reset();
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 0; }));
    EXPECT_FALSE(server->hasClients());
    EXPECT_FALSE(server->wantedFrames().any());
}

TEST_F(PipeWireServer, ADaemonKilledMidStreamAndRestartedIsSurvived) {
    auto server = makeServer();
    {
        PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
        ASSERT_TRUE(consumer.link());
        ASSERT_TRUE(publishUntil(*server, frame.eightBit(), [&] { return consumer.frameCount() > 0; }));

        // The engine's side keeps going while the daemon is gone: every call returns.
        std::atomic<bool> running{true};
        std::atomic<int> calls{0};
        // A frame loop calls noteFrame, wantedFrames and publishFrame every 2 ms, so the test can
        // show these calls keep returning while the daemon is gone.
        std::thread frameLoop([&] {
            for (double time = 0; running; time += 0.04) {
                server->noteFrame(4, 2, time);
                server->wantedFrames();
                server->publishFrame(frame.eightBit());
                ++calls;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        // The daemon is killed while a consumer is linked and frames are flowing.
        daemon.kill();
        EXPECT_TRUE(waitFor([&] { return statusText(*server) == kMissing; }));
        EXPECT_FALSE(server->hasClients());
        const int before = calls;
        // More than 50 further calls after the status shows the daemon missing; otherwise the loop
        // is stuck in a call.
        EXPECT_TRUE(waitFor([&] { return calls > before + 50; })) << "the frame loop stalled";
        // The loop is stopped and joined before the block ends, since it uses server and frame by
        // reference.
        running = false;
        frameLoop.join();
    }
    // The same private daemon is restarted; the server must find it again without being told.
    ASSERT_TRUE(daemon.start());
    ASSERT_TRUE(waitFor([&] { return server->connected() && server->status().empty(); }));
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(consumer.link());
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 1; }));
    ASSERT_TRUE(publishUntil(*server, frame.eightBit(), [&] { return consumer.frameCount() > 0; }));
}

TEST_F(PipeWireServer, ANewFrameSizeIsOfferedToNewClients) {
    auto server = makeServer();
    // Noting 2×2 frames changes the size offered to consumers that link afterwards.
    noteFrames(*server, 2, 2);
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(consumer.link());
    // A 2×2 frame with a 20-byte row stride; the 16 bytes received are 2 × 2 × 4, packed.
    const PublishedFrame small{PublishedPixelFormat::bgra8, 2, 2, frame.bgra.data(), 20};
    ASSERT_TRUE(publishUntil(*server, small, [&] { return consumer.frameCount() > 0; }));
    EXPECT_EQ(consumer.latest()->width, 2);
    EXPECT_EQ(consumer.latest()->bytes.size(), 16u);
}

TEST(PipeWireServerAlone, WithoutADaemonTheStatusSaysSoAndFramesAreTakenQuietly) {
    // Sets up the private folder without starting a daemon in it.
    PrivatePipeWire never; // its folder, but no daemon in it
    PipeWireFrameServer server("Tavrilo", FrameServerOptions{true});
    server.noteFrame(4, 2, 0.0);
    EXPECT_EQ(statusText(server), kMissing);
    EXPECT_FALSE(server.connected());
    EXPECT_FALSE(server.hasClients());
    EXPECT_FALSE(server.wantedFrames().any());
    TestFrame frame;
    // Without a daemon, publishFrame still returns true; only stop makes it return false.
    EXPECT_TRUE(server.publishFrame(frame.eightBit()));
    server.stop();
    EXPECT_FALSE(server.publishFrame(frame.eightBit())) << "stopped";
}

} // namespace
} // namespace tavrilo::platform
