/*
 * Checks that libavutil log messages reach the program's log rather than raw stderr. Each line is
 * rewritten with a time stamp, a level, the "[video]" category and an "FFmpeg: " prefix. A cause
 * that repeats is logged once, and pieces of one line are joined. The fixture sets the log level
 * to Info for each test and restores the saved level afterwards. The first test drives av_log
 * directly; the second lets a file camera install the bridge itself and provokes the same demuxer
 * error from two files.
 */
#include "platform/video/ffmpeg_log.h"

#include "platform/log/log.h"
#include "platform/video/capture_file.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <sstream>

extern "C" {
#include <libavutil/log.h>
}

namespace tavrilo::platform {
namespace {

// Splits on newlines with getline, so text ending in a newline gives no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The search resumes one character after each match, so overlapping matches count: "aaa" holds
// "aa" twice.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Every line written is one of ours: stamp, level, the category and the prefix.
void expectOnlyOurLines(const std::string& written) {
    for (const std::string& line : linesOf(written)) {
        // The first 24 characters must match the stamp pattern: a date, a time with milliseconds,
        // and a space.
        EXPECT_TRUE(test::hasShape(line.substr(0, 24), "9999-99-99 99:99:99.999 ")) << line;
        EXPECT_NE(line.find(" [video] FFmpeg: "), std::string::npos) << line;
    }
}

class FfmpegLog : public test::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        // Saves the level so a test cannot leave Info in place for later tests.
        previous_ = logLevel();
        setLogLevel(LogLevel::Info);
    }
    void TearDown() override {
        setLogLevel(previous_);
        TempHomeTest::TearDown();
    }

private:
    LogLevel previous_ = LogLevel::Info;
};

TEST_F(FfmpegLog, EachCauseIsLoggedOnceAtItsLevelAndNothingGoesOutRaw) {
    installFfmpegLogBridge();
    // A second install must not add a second handler, or every expected count below would double.
    installFfmpegLogBridge(); // later calls change nothing

    ::testing::internal::CaptureStderr();
    av_log(nullptr, AV_LOG_WARNING, "bridge test: deprecated form used\n");
    av_log(nullptr, AV_LOG_WARNING, "bridge test: deprecated form used\n");
    av_log(nullptr, AV_LOG_ERROR, "bridge test: packet %d lost\n", 12);
    // Only "packet 12 lost" is expected, so messages from the same format with different arguments
    // count as one cause.
    av_log(nullptr, AV_LOG_ERROR, "bridge test: packet %d lost\n", 13); // the same cause
    // A piece without a newline is held back until the rest arrives, then logged as one line.
    av_log(nullptr, AV_LOG_WARNING, "bridge test: a line ");
    av_log(nullptr, AV_LOG_WARNING, "in two parts\n");
    // Even at the Info log level, neither this message nor the debug one below may produce a line.
    av_log(nullptr, AV_LOG_INFO, "bridge test: information\n");
    av_log(nullptr, AV_LOG_DEBUG, "bridge test: debugging\n");
    const std::string written = ::testing::internal::GetCapturedStderr();

    expectOnlyOurLines(written);
    // Exactly three lines: one per distinct cause, with the repeats, the info message and the
    // debug message dropped.
    EXPECT_EQ(linesOf(written).size(), 3u) << written;
    EXPECT_EQ(occurrences(written, " warning [video] FFmpeg: bridge test: deprecated form used\n"), 1u)
        << written;
    EXPECT_EQ(occurrences(written, " error [video] FFmpeg: bridge test: packet 12 lost\n"), 1u) << written;
    EXPECT_EQ(occurrences(written, " warning [video] FFmpeg: bridge test: a line in two parts\n"), 1u)
        << written;
}

TEST_F(FfmpegLog, AFileCameraInstallsTheBridgeAndRepeatsNoCause) {
    // A file with the MP4 header box and no index ("moov"): the demuxer complains when opening it.
    const std::string header("\0\0\0\x18"
                             "ftypisom\0\0\x02\0isommp41"
                             "\0\0\0\x08"
                             "mdat",
                             32);
    // Both files hold the same bytes, so the demuxer raises the same cause for each.
    test::writeText(root / "first.mp4", header);
    test::writeText(root / "second.mp4", header);

    ::testing::internal::CaptureStderr();
    // Listing a file camera opens the file to learn its format.
    (void)FileCaptureSystem(root / "first.mp4").devices();
    (void)FileCaptureSystem(root / "second.mp4").devices();
    const std::string written = ::testing::internal::GetCapturedStderr();

    // Two files were opened but the cause appears once, so repeats are caught across separate file
    // camera systems.
    EXPECT_EQ(occurrences(written, "] moov atom not found"), 1u) << written;
    EXPECT_NE(written.find(" error [video] FFmpeg: [mov,mp4,m4a,3gp,3g2,mj2] moov atom not found\n"),
              std::string::npos)
        << written;
    // The file camera's own warnings name each file; FFmpeg's lines are all ours.
    for (const std::string& line : linesOf(written)) {
        // Lines tagged " [capture] " come from the file camera itself and are left out of the
        // shape check.
        if (line.find(" [capture] ") == std::string::npos) expectOnlyOurLines(line);
    }
}

} // namespace
} // namespace tavrilo::platform
