/*
 * Tests copyExclusive, which copies a file only to a target name that does not exist yet. The
 * tests cover a large binary copy that leaves no temporary, refusal with the exists flag when the
 * target is taken, and a missing source that names the path and creates nothing. The last test
 * checks that resourcesFolder holds a Styles folder.
 */
#include "platform/files/files.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

namespace tavrilo::platform {
namespace {

using test::readText;
using test::writeText;

class CopyExclusiveTest : public test::TempHomeTest {};

TEST_F(CopyExclusiveTest, CopiesALargeFileAndLeavesNoTemporary) {
    // A little over 2 MiB with a NUL inside, so a copy that stops at a NUL or at a buffer boundary
    // shows up as different content.
    std::string content(2 * 1024 * 1024 + 5, 'x');
    content[12345] = '\0';
    writeText(root / "video.mp4", content);
    std::filesystem::create_directories(root / "out");

    const CopyResult result = copyExclusive(root / "video.mp4", root / "out" / "video.mp4");

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readText(root / "out" / "video.mp4"), content);
    // The output folder must hold only the target, with no leftover temporary file.
    EXPECT_EQ(namesIn(root / "out"), (std::vector<std::string>{"video.mp4"}));
}

TEST_F(CopyExclusiveTest, NeverTouchesAnExistingTarget) {
    writeText(root / "a.png", "new");
    writeText(root / "b.png", "old");

    const CopyResult result = copyExclusive(root / "a.png", root / "b.png");

    EXPECT_FALSE(result.ok);
    // exists tells a taken target apart from other failures, and the old bytes must survive.
    EXPECT_TRUE(result.exists);
    EXPECT_EQ(readText(root / "b.png"), "old");
}

TEST_F(CopyExclusiveTest, MissingSourceFailsAndCreatesNothing) {
    const CopyResult result = copyExclusive(root / "none.png", root / "copy.png");

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.exists);
    EXPECT_NE(result.error.logText().find("none.png"), std::string::npos);
    // A failed copy must not leave an empty or partial target behind.
    EXPECT_FALSE(std::filesystem::exists(root / "copy.png"));
}

TEST(ResourcesFolder, HoldsTheStandardStyles) {
    EXPECT_TRUE(std::filesystem::is_directory(resourcesFolder() / "Styles"));
}

} // namespace
} // namespace tavrilo::platform
