/*
 * Checks moveToTrash against the home trash under the data folder. The item goes into Trash/files,
 * and a Trash/info/<name>.trashinfo record holds its absolute, percent-encoded original path and a
 * deletion date. The result reports ok, an error and the path the item now has. Clashing names get
 * a number before the extension, folders and links are moved as they are, and a missing item
 * leaves no record. When the data folder is on another file system, a regular file is copied with
 * its modification time and removed, while a folder is refused.
 */
#include "platform/files/files.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

namespace tavrilo::platform {
namespace {

using test::readText;
using test::writeText;

class TrashTest : public test::TempHomeTest {
protected:
    // The default trash location, used when XDG_DATA_HOME is not set by the test.
    std::filesystem::path trash() const { return home / ".local/share/Trash"; }

    // The value of one key of a .trashinfo file, or "<missing>".
    static std::string infoValue(const std::string& info, const std::string& key) {
        const std::size_t start = info.find("\n" + key + "=");
        if (start == std::string::npos) return "<missing>";
        // Skips the newline, the key and "=". Example: in "[Trash Info]\nPath=/a\n", start is 12
        // and begin is 12 + 4 + 2 = 18, and the value runs to the next newline, giving "/a". A
        // last line with no newline runs to the end of the text.
        const std::size_t begin = start + key.size() + 2;
        return info.substr(begin, info.find('\n', begin) - begin);
    }
};

TEST_F(TrashTest, TrashedFileHasARecordWithItsPercentEncodedPath) {
    const auto folder = root / "my folder";
    std::filesystem::create_directory(folder);
    const auto original = folder / "Фото 1.png";
    writeText(original, "picture");

    const TrashResult result = moveToTrash(original);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.trashedPath, trash() / "files" / "Фото 1.png");
    EXPECT_FALSE(std::filesystem::exists(original));
    EXPECT_EQ(readText(result.trashedPath), "picture");

    const std::string info = readText(trash() / "info" / "Фото 1.png.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
    // The mkdtemp root holds only letters, digits, "/", "-" and "_", which stay as they are.
    // "Ф" "о" "т" "о" in UTF-8 are D0 A4, D0 BE, D1 82, D0 BE; the spaces are 20.
    EXPECT_EQ(infoValue(info, "Path"), root.string() + "/my%20folder/%D0%A4%D0%BE%D1%82%D0%BE%201.png");
    // The deletion date depends on the clock, so only its shape is checked.
    EXPECT_TRUE(test::hasShape(infoValue(info, "DeletionDate"), "9999-99-99T99:99:99")) << info;
}

TEST_F(TrashTest, TrashFoldersArePrivateToTheUser) {
    writeText(root / "a.txt", "a");
    ASSERT_TRUE(moveToTrash(root / "a.txt").ok);
    // The empty name checks the Trash folder itself. All three folders must be open to their owner
    // alone (mode 0700).
    for (const char* folder : {"", "files", "info"}) {
        struct stat info {};
        ASSERT_EQ(::stat((trash() / folder).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(TrashTest, SameNameTrashedTwiceGetsAUniqueName) {
    writeText(root / "photo.png", "first");
    ASSERT_TRUE(moveToTrash(root / "photo.png").ok);
    writeText(root / "photo.png", "second");

    const TrashResult second = moveToTrash(root / "photo.png");

    ASSERT_TRUE(second.ok) << second.error;
    // The number goes before the extension. The first item keeps its file and record, and the new
    // record still names the original path.
    EXPECT_EQ(second.trashedPath, trash() / "files" / "photo.2.png");
    EXPECT_EQ(readText(trash() / "files" / "photo.png"), "first");
    EXPECT_EQ(readText(trash() / "files" / "photo.2.png"), "second");
    EXPECT_EQ(namesIn(trash() / "info"),
              (std::vector<std::string>{"photo.2.png.trashinfo", "photo.png.trashinfo"}));
    EXPECT_EQ(infoValue(readText(trash() / "info" / "photo.2.png.trashinfo"), "Path"),
              (root / "photo.png").string());
}

TEST_F(TrashTest, ALeftoverWithoutARecordIsNotOverwritten) {
    std::filesystem::create_directories(trash() / "files");
    writeText(trash() / "files" / "notes", "leftover");
    writeText(root / "notes", "new");

    const TrashResult result = moveToTrash(root / "notes");

    ASSERT_TRUE(result.ok) << result.error;
    // A file already in Trash/files without a record still blocks its name, so "notes" becomes
    // "notes.2" and only the new item gets a record.
    EXPECT_EQ(result.trashedPath, trash() / "files" / "notes.2");
    EXPECT_EQ(readText(trash() / "files" / "notes"), "leftover");
    EXPECT_EQ(namesIn(trash() / "info"), std::vector<std::string>{"notes.2.trashinfo"});
}

TEST_F(TrashTest, FoldersAndLinksAreTrashedThemselves) {
    std::filesystem::create_directories(root / "album" / "inner");
    writeText(root / "album" / "inner" / "x", "x");
    writeText(root / "target", "target");
    std::filesystem::create_symlink(root / "target", root / "link");

    const TrashResult folder = moveToTrash(root / "album/"); // a trailing separator names the folder
    const TrashResult link = moveToTrash(root / "link");

    ASSERT_TRUE(folder.ok) << folder.error;
    ASSERT_TRUE(link.ok) << link.error;
    EXPECT_EQ(readText(trash() / "files" / "album" / "inner" / "x"), "x");
    // The link itself is trashed, not what it points to, so the target stays in place.
    EXPECT_TRUE(std::filesystem::is_symlink(trash() / "files" / "link"));
    EXPECT_EQ(readText(root / "target"), "target");
    // The recorded path has no trailing separator.
    EXPECT_EQ(infoValue(readText(trash() / "info" / "album.trashinfo"), "Path"), (root / "album").string());
}

TEST_F(TrashTest, RelativePathIsRecordedAsAbsolute) {
    writeText(root / "relative.txt", "r");
    const auto previous = std::filesystem::current_path();
    // The working directory is restored before any assertion, so a failure cannot leave later
    // tests running inside root.
    std::filesystem::current_path(root);
    const TrashResult result = moveToTrash("./relative.txt");
    std::filesystem::current_path(previous);

    ASSERT_TRUE(result.ok) << result.error;
    // "./" is resolved against the working directory at the time of the call, and the record holds
    // the absolute result.
    EXPECT_EQ(infoValue(readText(trash() / "info" / "relative.txt.trashinfo"), "Path"),
              (root / "relative.txt").string());
}

TEST_F(TrashTest, MissingItemFailsAndLeavesNoRecord) {
    const TrashResult result = moveToTrash(root / "absent");
    EXPECT_FALSE(result.ok);
    // The error's log text names the missing item. The empty path fails as well.
    EXPECT_NE(result.error.logText().find("absent"), std::string::npos) << result.error;
    EXPECT_TRUE(result.trashedPath.empty());
    EXPECT_TRUE(namesIn(trash() / "info").empty());
    EXPECT_FALSE(moveToTrash("").ok);
}

// Names and the Path= ending they must give: bytes outside the URL's unreserved set are %XX (upper-case
// hexadecimal), so "%" itself, separators of other syntaxes and line breaks cannot be misread.
struct EncodingCase {
    const char* name;
    std::string fileName;
    // The expected Path= text after root. For example, "100%.txt" gives "100%25.txt", a line break
    // gives %0A and "é" gives %C3%A9, while the marks in "MarksKept" stay as written.
    std::string encoded;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class TrashPathEncoding : public TrashTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(TrashPathEncoding, RecordsTheNameEscaped) {
    writeText(root / GetParam().fileName, "x");
    const TrashResult result = moveToTrash(root / GetParam().fileName);
    ASSERT_TRUE(result.ok) << result.error;
    // The record is named after the file because nothing else is in this fresh home's trash.
    const std::string info = readText(trash() / "info" / (GetParam().fileName + ".trashinfo"));
    EXPECT_EQ(infoValue(info, "Path"), root.string() + "/" + GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrashPathEncoding,
    ::testing::Values(EncodingCase{"Plain", "report-v2_final.txt", "report-v2_final.txt"},
                      EncodingCase{"Percent", "100%.txt", "100%25.txt"},
                      EncodingCase{"UrlSyntax", "a#b?c&d=e;f", "a%23b%3Fc%26d%3De%3Bf"},
                      EncodingCase{"MarksKept", "it's~(1)!*", "it's~(1)!*"},
                      EncodingCase{"Backslash", "two\\nlines", "two%5Cnlines"},
                      EncodingCase{"LineBreak", "two\nlines", "two%0Alines"},
                      EncodingCase{"Accented", "é", "%C3%A9"}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// The data home on another file system (tmpfs under /dev/shm) forces the copy-and-remove path.
class CrossDeviceTrash : public TrashTest {
protected:
    void SetUp() override {
        TrashTest::SetUp();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
        // std::string.
        std::string pattern = "/dev/shm/tavrilo-test-XXXXXX";
        struct stat shm {
        }, tmp{};
        // Skips when /dev/shm is missing, when it shares a device with the temporary root, or when
        // no folder can be made there. In each of these cases there is no second file system to
        // move across.
        if (::stat("/dev/shm", &shm) != 0 || ::stat(root.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev ||
            ::mkdtemp(pattern.data()) == nullptr)
            GTEST_SKIP() << "no second file system to trash across";
        otherDevice = pattern;
        // Pointing XDG_DATA_HOME there puts the trash at otherDevice/Trash.
        environment.set("XDG_DATA_HOME", otherDevice.string());
    }
    void TearDown() override {
        std::error_code ec;
        // A skipped run leaves otherDevice empty. The error_code keeps a removal failure from
        // throwing during tear-down.
        if (!otherDevice.empty()) std::filesystem::remove_all(otherDevice, ec);
        TrashTest::TearDown();
    }
    std::filesystem::path otherDevice;
};

TEST_F(CrossDeviceTrash, RegularFileIsCopiedAndRemoved) {
    writeText(root / "clip.mov", "movie bytes");
    // Back-dating by 30 hours shows whether the copy kept the modification time rather than taking
    // the time of copying.
    const auto modified = std::filesystem::file_time_type::clock::now() - std::chrono::hours(30);
    std::filesystem::last_write_time(root / "clip.mov", modified);
    const TrashResult result = moveToTrash(root / "clip.mov");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.trashedPath, otherDevice / "Trash" / "files" / "clip.mov");
    EXPECT_EQ(readText(result.trashedPath), "movie bytes");
    EXPECT_EQ(std::filesystem::last_write_time(result.trashedPath), modified);
    EXPECT_FALSE(std::filesystem::exists(root / "clip.mov"));
    EXPECT_TRUE(std::filesystem::exists(otherDevice / "Trash" / "info" / "clip.mov.trashinfo"));
}

TEST_F(CrossDeviceTrash, FolderStaysAndNoRecordIsLeft) {
    std::filesystem::create_directories(root / "album");
    writeText(root / "album" / "a", "a");
    const TrashResult result = moveToTrash(root / "album");
    // Across devices a folder is refused. The original stays whole, and neither a record nor a
    // partial copy is left in the trash.
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(readText(root / "album" / "a"), "a");
    EXPECT_TRUE(namesIn(otherDevice / "Trash" / "info").empty());
    EXPECT_TRUE(namesIn(otherDevice / "Trash" / "files").empty());
}

} // namespace
} // namespace tavrilo::platform
