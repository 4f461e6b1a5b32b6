/*
 * Checks SHA-256 against known digests, shows that feeding input in pieces gives the same digest
 * as hashing it whole, and shows that sha256OfFile streams a file larger than one chunk to the
 * same digest. It also checks that missing or folder paths come back as errors.
 */
#include "platform/digest/sha256.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

namespace tavrilo::platform {
namespace {

// hexPrefix takes a byte count, so passing the digest's full size gives the whole digest as hex.
std::string hex(const Sha256Digest& digest) { return hexPrefix(digest, digest.size()); }

// FIPS 180-2 examples.
TEST(Sha256, KnownDigests) {
    EXPECT_EQ(hex(sha256(std::string_view(""))),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256(std::string_view("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A prefix of 4 bytes gives 8 hex characters, the first 8 of the full digest above.
    EXPECT_EQ(hexPrefix(sha256(std::string_view("abc")), 4), "ba7816bf");
}

TEST(Sha256, PiecesHashLikeTheWhole) {
    Sha256 hash;
    hash.update(std::string_view("a"));
    hash.update(std::string_view("bc"));
    // Updates of "a" then "bc" must hash like the single string "abc", so update only appends and
    // does not finalize.
    EXPECT_EQ(hash.finish(), sha256(std::string_view("abc")));
    // finish starts afresh.
    EXPECT_EQ(hex(hash.finish()), hex(sha256(std::string_view(""))));
}

class Sha256File : public test::TempHomeTest {};

TEST_F(Sha256File, StreamsAFileLargerThanOneChunk) {
    // The 17 bytes past 3 MiB make the length odd, so the last read is a partial chunk.
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 + 7);
    test::writeText(root / "big.bin", content);

    const FileDigestResult result = sha256OfFile(root / "big.bin");

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.size, content.size());
    EXPECT_EQ(result.digest, sha256(std::string_view(content)));
}

TEST_F(Sha256File, MissingFileAndFolderAreErrorsNamingThePath) {
    const FileDigestResult missing = sha256OfFile(root / "none.bin");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.logText().find("none.bin"), std::string::npos);
    // The temporary root itself is a folder, which must also fail rather than hash as empty.
    EXPECT_FALSE(sha256OfFile(root).ok);
}

} // namespace
} // namespace tavrilo::platform
