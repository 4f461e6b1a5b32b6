/*
 * Checks that a JSON update feed yields update info only when its version is newer than the
 * running one, and that the escaped NUL in the notes cuts them short.
 */
#include "engine/update/ql_update_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFeed = R"({"version":"1.5","url":"https://example.org/get","notes":"a\u0000b"})";

TEST(UpdateInfo, OnlyANewerVersionIsOffered) {
    EXPECT_TRUE(QLUpdateInfo::fromFeed(kFeed, "1.4.9"));
    EXPECT_FALSE(QLUpdateInfo::fromFeed(kFeed, "1.5"));
    EXPECT_FALSE(QLUpdateInfo::fromFeed(kFeed, "1.5.0.0"));
    EXPECT_FALSE(QLUpdateInfo::fromFeed(kFeed, "1.6"));
    EXPECT_FALSE(QLUpdateInfo::fromFeed(kFeed, "1.0 beta")); // an invalid running version never updates
    EXPECT_FALSE(QLUpdateInfo::fromFeed("not json", "1.0"));
}

TEST(UpdateInfo, NotesEndAtAnEscapedNul) {
    const auto info = QLUpdateInfo::fromFeed(kFeed, "1.0");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "1.5");
    EXPECT_EQ(info->url, "https://example.org/get");
    EXPECT_EQ(info->notes, "a");
}

} // namespace
