/*
 * Tests the file helpers: atomicWrite replaces or creates a file whole and on failure leaves prior
 * contents and folder listings unchanged. createExclusive writes only to a name that is free, even
 * refusing a dangling symlink. createExclusiveSet writes a group of files or, on any failure, none
 * of them, and reports which file failed and why. The remaining tests cover createDirectories and
 * readFile's missing flag. Each test compares folder listings before and after, so a stray
 * temporary file shows up as an extra name.
 */
#include "platform/files/files.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <string_view>
#include <sys/resource.h>

namespace tavrilo::platform {
namespace {

using test::readText;
using test::writeText;

class FilesTest : public test::TempHomeTest {};

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNothingElse) {
    const auto target = root / "settings.json";
    // The old content is longer than the new, so a write that reused the file without truncating
    // would leave a tail behind.
    writeText(target, "old content that is longer than the new one");

    const FileResult result = atomicWrite(target, std::string_view("new"));

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(readText(target), "new");
    // The listing includes the fixture's home folder, so the target must be the only other entry.
    EXPECT_EQ(namesIn(root), (std::vector<std::string>{"home", "settings.json"}));
}

TEST_F(FilesTest, AtomicWriteCreatesANewFileWithBinaryBytes) {
    const auto target = root / "picture.bin";
    // NUL, 0xff and a newline catch string truncation or newline translation.
    const std::vector<std::uint8_t> bytes{0x00, 0xff, 0x0a, 0x00, 0x7f};

    ASSERT_TRUE(atomicWrite(target, std::span<const std::uint8_t>(bytes)).ok);

    const std::string written = readText(target);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
}

// Each case prepares a folder whose write must fail; whatever stood there before must be unchanged
// afterwards and no temporary file may be left in any folder involved.
struct FailedWriteCase {
    const char* name;
    // prepare builds the case in the temporary root and returns the path to write to.
    std::function<std::filesystem::path(const std::filesystem::path& root)> prepare; // returns the target
};

void PrintTo(const FailedWriteCase& c, std::ostream* out) { *out << c.name; }

class AtomicWriteFailure : public test::TempHomeTest,
                           public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(AtomicWriteFailure, LeavesTheOldFileIntactAndNoTemporaryFile) {
    const std::filesystem::path target = GetParam().prepare(root);
    const auto before = namesIn(root);
    // Every case creates an entry called blocker, so it can be snapshotted here and compared after
    // the write.
    const std::string blocker = readText(root / "blocker");

    const FileResult result = atomicWrite(target, std::string_view("replacement"));

    EXPECT_FALSE(result.ok);
    // The error must name the target's file name, so a log line shows which write failed.
    EXPECT_NE(result.error.logText().find(target.filename().string()), std::string::npos) << result.error;
    EXPECT_EQ(namesIn(root), before);
    EXPECT_EQ(readText(root / "blocker"), blocker);
    // Only TargetIsAFolder makes blocker a folder; its contents must survive too.
    if (std::filesystem::is_directory(root / "blocker")) {
        EXPECT_EQ(namesIn(root / "blocker"), std::vector<std::string>{"inside.txt"});
        EXPECT_EQ(readText(root / "blocker" / "inside.txt"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteFailure,
    ::testing::Values(FailedWriteCase{"ParentIsARegularFile",
                                      [](const std::filesystem::path& root) {
                                          writeText(root / "blocker", "the user's file");
                                          return root / "blocker" / "settings.json";
                                      }},
                      FailedWriteCase{"TargetIsAFolder",
                                      [](const std::filesystem::path& root) {
                                          std::filesystem::create_directory(root / "blocker");
                                          writeText(root / "blocker" / "inside.txt", "kept");
                                          return root / "blocker";
                                      }},
                      FailedWriteCase{"TargetIsAnEmptyFolder",
                                      [](const std::filesystem::path& root) {
                                          writeText(root / "blocker", "unrelated");
                                          std::filesystem::create_directory(root / "empty");
                                          // Even an empty folder at the target path must not be
                                          // replaced by the file.
                                          return root / "empty";
                                      }},
                      FailedWriteCase{"FolderIsMissing",
                                      [](const std::filesystem::path& root) {
                                          writeText(root / "blocker", "unrelated");
                                          // The parent folder is absent and must not be created.
                                          return root / "missing" / "settings.json";
                                      }}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, CreateExclusiveWritesANewFile) {
    const auto target = root / "3f2a.json";

    const FileResult result = createExclusive(target, std::string_view("{\"a\":1}"));

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readText(target), "{\"a\":1}");
    EXPECT_EQ(namesIn(root), (std::vector<std::string>{"3f2a.json", "home"}));
}

TEST_F(FilesTest, CreateExclusiveRefusesAnyExistingName) {
    writeText(root / "file", "original");
    std::filesystem::create_directory(root / "folder");
    std::filesystem::create_symlink(root / "nowhere", root / "dangling");
    const auto before = namesIn(root);

    for (const char* name : {"file", "folder", "dangling"}) {
        const FileResult result = createExclusive(root / name, std::string_view("new"));
        EXPECT_FALSE(result.ok) << name;
        EXPECT_FALSE(result.error.empty()) << name;
    }

    EXPECT_EQ(readText(root / "file"), "original");
    EXPECT_TRUE(std::filesystem::is_empty(root / "folder"));
    EXPECT_FALSE(std::filesystem::exists(root / "nowhere"));
    EXPECT_EQ(namesIn(root), before);
}

TEST_F(FilesTest, CreateExclusiveInAMissingFolderFailsCleanly) {
    const FileResult result = createExclusive(root / "missing" / "x", std::string_view("new"));
    EXPECT_FALSE(result.ok);
    // createExclusive does not create missing parent folders.
    EXPECT_FALSE(std::filesystem::exists(root / "missing"));
}

TEST_F(FilesTest, CreateExclusiveSetWritesEveryFile) {
    const std::array<NewFile, 3> set = {NewFile{root / "a-input.png", "one"},
                                        NewFile{root / "a-output.png", "two"},
                                        NewFile{root / "a-settings.txt", "three"}};
    // Every file is written, and no temporary remains in the listing.
    const FileResult result = createExclusiveSet(set);
    ASSERT_TRUE(result.ok) << result.error;
    for (const NewFile& file : set)
        EXPECT_EQ(readText(file.path), file.bytes);
    EXPECT_EQ(namesIn(root),
              (std::vector<std::string>{"a-input.png", "a-output.png", "a-settings.txt", "home"}));
}

// A set that fails at any point leaves nothing of itself behind, no temporary either, and says which
// file failed and why.
struct FailedSetCase {
    const char* name;
    // prepare sets up the folders before the set is written.
    std::function<void(const std::filesystem::path& root)> prepare;
    // reason is a substring the error text must contain.
    const char* reason;
};

class CreateExclusiveSetFailure : public FilesTest, public ::testing::WithParamInterface<FailedSetCase> {};

TEST_P(CreateExclusiveSetFailure, LeavesNothingOfTheSet) {
    GetParam().prepare(root);
    const auto before = namesIn(root);
    // Only LastNameTaken puts a file in sub before the write, and that file must be kept
    // unchanged.
    const auto beforeSub = namesIn(root / "sub");
    const std::string large(4096, 'x');
    // The set is ordered so failures come after earlier files were written: the 4096-byte second
    // file breaks the 64-byte limit in FileTooLarge, while the third file, in sub, fails in the
    // other two cases. In every case the files already written must be removed.
    const std::array<NewFile, 3> set = {NewFile{root / "a-input.png", "small"},
                                        NewFile{root / "a-output.png", large},
                                        NewFile{root / "sub" / "a-settings.txt", "text"}};
    FileResult result;
    {
        // Files past 64 bytes fail with EFBIG in the file-size case (the signal ignored), as on a
        // nearly full disk; the first file fits.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only FileTooLarge lowers the limit; the other cases set the same limit back.
        if (std::string_view(GetParam().name) == "FileTooLarge") limited.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        result = createExclusiveSet(set);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_FALSE(result.ok);
    // The reasons match the standard strerror text for EFBIG and ENOENT; for a taken name the
    // file's own name is expected.
    EXPECT_NE(result.error.logText().find(GetParam().reason), std::string::npos) << result.error;
    EXPECT_EQ(namesIn(root), before);
    EXPECT_EQ(namesIn(root / "sub"), beforeSub);
    // In LastNameTaken, the file that was already there must keep its content.
    if (!beforeSub.empty()) EXPECT_EQ(readText(root / "sub" / "a-settings.txt"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateExclusiveSetFailure,
    ::testing::Values(FailedSetCase{"FileTooLarge",
                                    [](const std::filesystem::path& root) {
                                        std::filesystem::create_directory(root / "sub");
                                    },
                                    "File too large"},
                      FailedSetCase{"LastFolderMissing", [](const std::filesystem::path&) {},
                                    "No such file or directory"},
                      FailedSetCase{"LastNameTaken",
                                    [](const std::filesystem::path& root) {
                                        std::filesystem::create_directory(root / "sub");
                                        writeText(root / "sub" / "a-settings.txt", "kept");
                                    },
                                    "a-settings.txt"}),
    [](const ::testing::TestParamInfo<FailedSetCase>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, CreateDirectoriesMakesMissingParentsAndAcceptsAnExistingFolder) {
    const auto folder = root / "a" / "b" / "c";
    ASSERT_TRUE(createDirectories(folder).ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A second call on an existing folder still reports success.
    EXPECT_TRUE(createDirectories(folder).ok);
}

TEST_F(FilesTest, CreateDirectoriesThroughARegularFileFails) {
    writeText(root / "file", "x");
    EXPECT_FALSE(createDirectories(root / "file").ok);
    // A path running through a regular file fails with an error message and leaves the file's
    // content alone.
    const FileResult below = createDirectories(root / "file" / "sub");
    EXPECT_FALSE(below.ok);
    EXPECT_FALSE(below.error.empty());
    EXPECT_EQ(readText(root / "file"), "x");
}

TEST_F(FilesTest, ReadFileTellsAMissingFileFromAnUnreadableOne) {
    // The embedded NUL checks that readFile returns all three bytes.
    writeText(root / "present", std::string("a\0b", 3));

    const ReadResult present = readFile(root / "present");
    EXPECT_TRUE(present.ok);
    EXPECT_EQ(present.bytes, std::string("a\0b", 3));

    const ReadResult missing = readFile(root / "absent");
    EXPECT_FALSE(missing.ok);
    // missing is set only when the file does not exist.
    EXPECT_TRUE(missing.missing);

    const ReadResult folder = readFile(root);
    EXPECT_FALSE(folder.ok);
    // A folder exists but cannot be read as a file, so it fails with missing false and an error
    // message.
    EXPECT_FALSE(folder.missing);
    EXPECT_FALSE(folder.error.empty());
}

} // namespace
} // namespace tavrilo::platform
