/*
 * Checks the logger through what it writes to stderr, captured by gtest: one line per call,
 * stamped with date and time, then level, tag in brackets and message; calls below the minimum
 * level are dropped; line breaks in a message are escaped; and lines from concurrent threads are
 * never mixed. The fixture puts the level back after each test, so one test's setLogLevel does not
 * carry into the next.
 */
#include "platform/log/log.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace tavrilo::platform {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = logLevel(); }
    void TearDown() override { setLogLevel(previous_); }

    // std::getline drops each '\n' and makes no empty last entry after a trailing newline, so
    // "a\nb\n" gives two lines and line counts equal calls written.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

private:
    LogLevel previous_ = LogLevel::Info;
};

TEST_F(LogTest, WritesOneStampedLinePerCall) {
    setLogLevel(LogLevel::Info);
    ::testing::internal::CaptureStderr();
    log(LogLevel::Warning, "files", "Could not write \u201c/tmp/x\u201d.");
    const auto written = lines(::testing::internal::GetCapturedStderr());

    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(
        test::hasShape(written[0], "9999-99-99 99:99:99.999 warning [files] Could not write “/tmp/x”."))
        << written[0];
}

TEST_F(LogTest, LevelsBelowTheMinimumAreDropped) {
    setLogLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    log(LogLevel::Debug, "a", "debug");
    log(LogLevel::Info, "a", "info");
    log(LogLevel::Warning, "a", "warning");
    log(LogLevel::Error, "a", "error");
    const auto written = lines(::testing::internal::GetCapturedStderr());

    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0].find(" warning [a] warning"), std::string::npos) << written[0];
    EXPECT_NE(written[1].find(" error [a] error"), std::string::npos) << written[1];
}

TEST_F(LogTest, LineBreaksInAMessageCannotStartAForgedLine) {
    ::testing::internal::CaptureStderr();
    log(LogLevel::Error, "net", "name\n2026-01-01 00:00:00.000 error [x] forged\r");
    const auto written = lines(::testing::internal::GetCapturedStderr());

    ASSERT_EQ(written.size(), 1u);
    // CR and LF are written as \x0d and \x0a, so the forged stamp stays inside the single real
    // line.
    EXPECT_NE(written[0].find("name\\x0a2026-01-01"), std::string::npos) << written[0];
    EXPECT_NE(written[0].find("forged\\x0d"), std::string::npos) << written[0];
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
    setLogLevel(LogLevel::Info);
    ::testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            const std::string message(200, static_cast<char>('a' + t));
            for (int i = 0; i < 50; ++i)
                log(LogLevel::Info, "threads", message);
        });
    }
    for (auto& thread : threads)
        thread.join();
    const auto written = lines(::testing::internal::GetCapturedStderr());

    // 4 threads each logging 50 times give 200 lines.
    ASSERT_EQ(written.size(), 200u);
    for (const auto& line : written) {
        const std::size_t start = line.find(" info [threads] ");
        ASSERT_NE(start, std::string::npos) << line;
        // 16 is the length of " info [threads] ", so the rest is the message alone.
        const std::string message = line.substr(start + 16);
        // A whole line is 200 copies of its first letter; any mixing changes the length or the
        // letters. '?' stands in for an empty message, so the check fails instead of reading past
        // the end.
        EXPECT_EQ(message, std::string(200, message.empty() ? '?' : message[0])) << line;
    }
}

} // namespace
} // namespace tavrilo::platform
