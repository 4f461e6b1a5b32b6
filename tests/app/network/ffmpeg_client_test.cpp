// The ffmpeg command-line tool as a real SRT client: it streams a generated clip as H.264 in an
// MPEG transport stream to the listener on 127.0.0.1. Skipped where ffmpeg or its SRT support is
// missing.

#include "app/network/srt_video_receiver.h"

#include "srt_test_support.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using namespace std::chrono_literals;

namespace {

bool ffmpegHasSRT() {
    FILE* pipe = popen("ffmpeg -hide_banner -protocols 2>/dev/null", "r");
    if (!pipe) return false;
    std::string text;
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        text.append(chunk, n);
    pclose(pipe);
    return text.find("\n  srt\n") != std::string::npos;
}

// Waits for the process to end, killing it after `timeout`; its exit status, or -1.
int finish(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(FfmpegClient, StreamsAClipThatIsReceivedAndDecoded) {
    if (!ffmpegHasSRT()) GTEST_SKIP() << "ffmpeg with SRT support not found";
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port, "127.0.0.1");
    auto events = receiver.events();
    ASSERT_EQ(takeUntil(*events, Kind::listening, kEventDeadline).size(), 1u);

    const std::string url = "srt://127.0.0.1:" + std::to_string(port) + "?mode=caller";
    std::vector<std::string> args = {"ffmpeg",    "-hide_banner",
                                     "-loglevel", "error",
                                     "-nostdin",  "-re",
                                     "-f",        "lavfi",
                                     "-i",        "testsrc=size=320x240:rate=25",
                                     "-t",        "3",
                                     "-c:v",      "libx264",
                                     "-preset",   "ultrafast",
                                     "-pix_fmt",  "yuv420p",
                                     "-f",        "mpegts",
                                     url};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ), 0);

    // Everything up to the hang-up, after which the receiver listens again. ffmpeg cannot be paced
    // by the consumer, and a busy machine may hand over its pictures in bursts: the two-newest rule
    // then guarantees only the newest two, so every frame that arrives is checked, not how many.
    auto received = takeUntil(*events, Kind::listening, 2 * kEventDeadline);
    EXPECT_EQ(finish(pid, kEventDeadline), 0) << "ffmpeg ends by itself after three seconds of video";

    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received[0].kind, Kind::connected);
    EXPECT_EQ(received[1].kind, Kind::format);
    EXPECT_EQ(received[1].format.caption(), "H.264 · 8 бит");
    EXPECT_EQ(received.back().kind, Kind::listening) << "ffmpeg has hung up";
    const auto frames = std::count_if(received.begin(), received.end(),
                                      [](const SRTVideoEvent& e) { return e.kind == Kind::frame; });
    EXPECT_GE(std::size_t(frames), SRTEventBuffer::kMaxUndeliveredFrames);
    for (const auto& event : received) {
        if (event.kind != Kind::frame) continue;
        EXPECT_EQ(tavrilo::platform::fourCharText(event.frame->format()), "420v");
        EXPECT_EQ(event.frame->width(), 320);
        EXPECT_EQ(event.frame->height(), 240);
        // The test pattern is colourful: its chroma plane is far from flat grey.
        const auto* chroma = event.frame->planeData(1);
        int away = 0;
        for (int x = 0; x < 2 * event.frame->planeWidth(1); ++x)
            away += std::abs(int(chroma[x]) - 128) > 30;
        EXPECT_GT(away, 20);
    }
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const SRTVideoEvent& e) { return e.kind != Kind::frame; }),
              3)
        << "connected, format, listening: nothing else";
}
