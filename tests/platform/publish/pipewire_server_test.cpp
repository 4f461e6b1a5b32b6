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

const std::string kMissing = "PipeWire недоступен: камера «Tavrilo» появится, когда он запустится";

class PipeWireServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!daemon.start()) GTEST_SKIP() << "pipewire cannot start on this machine: " << daemon.log();
    }

    std::unique_ptr<PipeWireFrameServer> makeServer(bool tenBit = true) {
        auto server = std::make_unique<PipeWireFrameServer>("Tavrilo", FrameServerOptions{tenBit});
        noteFrames(*server, 4, 2);
        return server;
    }

    // Five frames at 25 per second: the node appears, labelled 25/1.
    static void noteFrames(PipeWireFrameServer& server, int width, int height) {
        for (int i = 0; i < 5; ++i)
            server.noteFrame(width, height, i / 25.0);
    }

    // Publishes the frame again and again, as the engine does at the camera's rate, until `done`.
    template <class Predicate>
    bool publishUntil(PipeWireFrameServer& server, const PublishedFrame& frame, Predicate done) {
        return waitFor([&] {
            server.publishFrame(frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return done();
        });
    }

    PrivatePipeWire daemon;
    TestFrame frame;
};

TEST_F(PipeWireServer, IsListedAsACameraNamedTavrilo) {
    auto server = makeServer();
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(waitFor([&] { return consumer.sourceProperties().has_value(); }));
    std::map<std::string, std::string> props;
    const auto listed = consumer.sourceProperties();
    for (const auto& [key, value] : *listed)
        props[key] = value;
    EXPECT_EQ(props["media.class"], "Video/Source");
    EXPECT_EQ(props["media.role"], "Camera");
    EXPECT_EQ(props["node.description"], "Tavrilo");
    EXPECT_TRUE(server->connected());
    EXPECT_EQ(server->status(), "");
    EXPECT_FALSE(server->hasClients());
    EXPECT_FALSE(server->wantedFrames().any()) << "nothing to publish without clients";
}

struct FormatCase {
    const char* name;
    std::uint32_t format;
    bool tenBit; // the client asks for the linear copy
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
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 1 && server->wantedFrames().any(); }));
    EXPECT_TRUE(server->hasClients());
    const WantedFrames wanted = server->wantedFrames();
    EXPECT_EQ(wanted.bgr10a2, c.tenBit);
    EXPECT_EQ(wanted.bgra8, !c.tenBit);
    ASSERT_TRUE(publishUntil(*server, c.tenBit ? frame.tenBit() : frame.eightBit(),
                             [&] { return consumer.frameCount() > 0; }));
    auto received = consumer.latest();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->width, 4);
    EXPECT_EQ(received->height, 2);
    EXPECT_EQ(received->rate.num, 25u) << "the rate the frames came at";
    EXPECT_EQ(received->rate.denom, 1u);
    ASSERT_EQ(received->stride, c.stride);
    ASSERT_EQ(received->bytes.size(), c.expected.size());
    EXPECT_EQ(received->bytes, c.expected);
}

std::vector<std::uint8_t> tenBitBytes() {
    TestFrame frame;
    std::vector<std::uint8_t> bytes(32);
    std::memcpy(bytes.data(), frame.words.data(), 32);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PipeWireFormats,
    ::testing::Values(FormatCase{"BGRx", SPA_VIDEO_FORMAT_BGRx, false, 16, {255, 255, 255, 255, 0,   0,   0,
                                                                            255, 0,   0,   255, 255, 255, 0,
                                                                            0,   255, 128, 128, 128, 255, 128,
                                                                            128, 128, 255, 0,   255, 0,   255,
                                                                            60,  200, 10,  255}},
                      FormatCase{"YUY2", SPA_VIDEO_FORMAT_YUY2, false, 8, kYuyvOfTestFrame},
                      FormatCase{"TenBitLinear", SPA_VIDEO_FORMAT_xRGB_210LE, true, 16, tenBitBytes()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipeWireServer, TheLinearCopyIsNotOfferedByAnEightBitServer) {
    auto server = makeServer(false);
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_xRGB_210LE);
    ASSERT_TRUE(consumer.link());
    EXPECT_FALSE(server->publishFrame(frame.tenBit()));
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
        std::thread frameLoop([&] {
            for (double time = 0; running; time += 0.04) {
                server->noteFrame(4, 2, time);
                server->wantedFrames();
                server->publishFrame(frame.eightBit());
                ++calls;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        daemon.kill();
        EXPECT_TRUE(waitFor([&] { return server->status() == kMissing; }));
        EXPECT_FALSE(server->hasClients());
        const int before = calls;
        EXPECT_TRUE(waitFor([&] { return calls > before + 50; })) << "the frame loop stalled";
        running = false;
        frameLoop.join();
    }
    ASSERT_TRUE(daemon.start());
    ASSERT_TRUE(waitFor([&] { return server->connected() && server->status().empty(); }));
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(consumer.link());
    ASSERT_TRUE(waitFor([&] { return server->clientCount() == 1; }));
    ASSERT_TRUE(publishUntil(*server, frame.eightBit(), [&] { return consumer.frameCount() > 0; }));
}

TEST_F(PipeWireServer, ANewFrameSizeIsOfferedToNewClients) {
    auto server = makeServer();
    noteFrames(*server, 2, 2);
    PipeWireConsumer consumer("Tavrilo", SPA_VIDEO_FORMAT_BGRx);
    ASSERT_TRUE(consumer.link());
    const PublishedFrame small{PublishedPixelFormat::bgra8, 2, 2, frame.bgra.data(), 20};
    ASSERT_TRUE(publishUntil(*server, small, [&] { return consumer.frameCount() > 0; }));
    EXPECT_EQ(consumer.latest()->width, 2);
    EXPECT_EQ(consumer.latest()->bytes.size(), 16u);
}

TEST(PipeWireServerAlone, WithoutADaemonTheStatusSaysSoAndFramesAreTakenQuietly) {
    PrivatePipeWire never; // its folder, but no daemon in it
    PipeWireFrameServer server("Tavrilo", FrameServerOptions{true});
    server.noteFrame(4, 2, 0.0);
    EXPECT_EQ(server.status(), kMissing);
    EXPECT_FALSE(server.connected());
    EXPECT_FALSE(server.hasClients());
    EXPECT_FALSE(server.wantedFrames().any());
    TestFrame frame;
    EXPECT_TRUE(server.publishFrame(frame.eightBit()));
    server.stop();
    EXPECT_FALSE(server.publishFrame(frame.eightBit())) << "stopped";
}

} // namespace
} // namespace tavrilo::platform
