/*
 * Tests StyleLibrary: saving, listing, renaming and removing user style files, the standard styles
 * that lead the list, preference ids, removal of leftover temporaries, size caps, and the
 * StyleBefore JSON record. StyleLibraryTest builds on LibraryTest, whose XDG_DATA_HOME points into
 * a temporary home, and library() makes a new library on each call. The caching tests measure what
 * a listing read through /proc/self/io. FileSizeLimit turns writes past a byte count into EFBIG
 * failures, to test that failed writes leave earlier files intact.
 */
#include "app/library/style_library.h"

#include "platform/files/files.h"
#include "tests/app/library/library_fixture.h"
#include "tests/support/bounded_child.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tavrilo::app {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

class StyleLibraryTest : public test::LibraryTest {
protected:
    // Lists through a new library each time and keeps only the names, in listing order.
    std::vector<std::string> userNames() const {
        std::vector<std::string> names;
        for (const SavedStyle& style : library().userStyles())
            names.push_back(style.name);
        return names;
    }
};

// Makes every write past `bytes` fail with EFBIG for the test's length, as a full disk would.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before lowering the limit, so an over-limit write fails with EFBIG
    // instead of ending the process. Only the soft limit changes, so the old value can be
    // restored.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse order, even when an assertion leaves the scope early.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// save stores the bytes unchanged under a new name in the styles folder. rename rewrites only the
// name inside the same file, so its url stays. remove moves the file into the trash under the same
// file name.
TEST_F(StyleLibraryTest, SaveListRenameDelete) {
    const auto lib = library();
    EXPECT_TRUE(lib.userStyles().empty()); // the folder does not exist yet

    const auto saved = lib.save(styleNamed("Warm"));
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.value.parent_path(), stylesFolder());
    EXPECT_EQ(readText(saved.value), styleNamed("Warm")); // stored unchanged

    auto styles = lib.userStyles();
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0], (SavedStyle{saved.value, "Warm", false}));

    ASSERT_TRUE(lib.rename(styles[0], "Cold"));
    EXPECT_EQ(userNames(), (std::vector<std::string>{"Cold"}));
    EXPECT_EQ(lib.userStyles()[0].url, saved.value); // same file, same preference id

    ASSERT_TRUE(lib.remove(lib.userStyles()[0]));
    EXPECT_TRUE(lib.userStyles().empty());
    EXPECT_EQ(namesIn(trashFiles()), (std::vector<std::string>{saved.value.filename().string()}));
}

// Two saves of identical content get different files, each with a 36-character stem of upper-case
// hex digits and dashes.
TEST_F(StyleLibraryTest, SavedNamesAreUpperCaseUuids) {
    const auto first = library().save(styleNamed("A"));
    const auto second = library().save(styleNamed("A"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.value, second.value);
    const std::string name = first.value.stem().string();
    ASSERT_EQ(name.size(), 36u);
    for (char c : name)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << name;
}

// The sort compares numbers by value and ignores case, so "Style 1" < "style 2" < "Style 10". The
// Cyrillic name comes after the Latin ones.
TEST_F(StyleLibraryTest, NamesSortNaturallyAndCaseInsensitively) {
    for (const char* name : {"Style 10", "style 2", "Style 1", "Бета", "Alpha"})
        ASSERT_TRUE(library().save(styleNamed(name)));
    EXPECT_EQ(userNames(), (std::vector<std::string>{"Alpha", "Style 1", "style 2", "Style 10", "Бета"}));
}

// Six equal names come back in directory_iterator order, so sorting keeps the folder's order among
// ties.
TEST_F(StyleLibraryTest, EqualNamesKeepTheFolderListingOrder) {
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(library().save(styleNamed("Same")));
    std::vector<fs::path> listed;
    for (const auto& entry : fs::directory_iterator(stylesFolder()))
        listed.push_back(entry.path());
    std::vector<fs::path> urls;
    for (const SavedStyle& style : library().userStyles())
        urls.push_back(style.url);
    EXPECT_EQ(urls, listed);
}

// Only D.json, a style document with an empty name, is listed, under a placeholder title. An
// upper-case extension, another format, text that is not JSON, a .txt file, the file with a 0xff
// name byte and a folder named like a style are all skipped.
TEST_F(StyleLibraryTest, OnlyStyleDocumentsWithLowerCaseJsonExtensionAreListed) {
    fs::create_directories(stylesFolder());
    writeText(stylesFolder() / "A.JSON", styleNamed("Upper"));
    writeText(stylesFolder() / "B.json", R"({"format": "other"})");
    writeText(stylesFolder() / "C.json", "not json");
    writeText(stylesFolder() / "D.json", styleNamed(""));
    writeText(stylesFolder() / "E.txt", styleNamed("Text"));
    writeText(stylesFolder() / "F.json", "{\"format\": \"quillet.style\", \"name\": \"\xff\"}");
    fs::create_directories(stylesFolder() / "G.json");
    EXPECT_EQ(userNames(), (std::vector<std::string>{"Без названия"}));
}

// Bytes this process has read through read(2) so far.
std::uint64_t bytesRead() {
    // Reads the rchar line of Linux's /proc/self/io, which counts bytes returned by read-family
    // calls. It gives 0 if the line is missing.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// The first listing reads the 8 MiB file. A copy lists with under 1 MiB read, so copies share what
// was learnt. "Big" sorts before "Small", so again[1] is the small style renamed below.
TEST_F(StyleLibraryTest, ListingReadsOnlyFilesThatChanged) {
    const StyleLibrary lib = library();
    // A style with 8 MiB of trailing spaces, so reading it shows in the process's read count.
    ASSERT_TRUE(lib.save(styleNamed("Big") + std::string(8u << 20, ' ')));
    const auto saved = lib.save(styleNamed("Small"));
    ASSERT_TRUE(saved);

    std::uint64_t before = bytesRead();
    ASSERT_EQ(lib.userStyles().size(), 2u);
    EXPECT_GE(bytesRead() - before, std::uint64_t(8u << 20));

    // A copy of the library shares what the first listing learnt.
    const StyleLibrary copy = lib;
    before = bytesRead();
    const auto again = copy.userStyles();
    EXPECT_LT(bytesRead() - before, std::uint64_t(1u << 20));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].name, "Big");

    // A changed file is read again; a removed one goes from the list.
    ASSERT_TRUE(lib.rename(again[1], "Renamed"));
    fs::remove(again[0].url);
    const auto changed = lib.userStyles();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].name, "Renamed");
}

// A listing nobody waits for ends at the next file (the model's end, a newer listing), and what it
// read is not read again.
TEST_F(StyleLibraryTest, AnAbandonedListingEndsAtTheNextFileAndKeepsWhatItRead) {
    const StyleLibrary lib = library();
    constexpr std::uint64_t kStyleBytes = 8u << 20;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(lib.save(styleNamed(name) + std::string(kStyleBytes, ' ')));

    std::uint64_t before = bytesRead();
    EXPECT_FALSE(lib.list([] { return true; }));
    EXPECT_LT(bytesRead() - before, kStyleBytes);

    // Abandoned once the first file is read.
    int asked = 0;
    before = bytesRead();
    EXPECT_FALSE(lib.list([&asked] { return ++asked > 1; }));
    EXPECT_GE(bytesRead() - before, kStyleBytes);
    EXPECT_LT(bytesRead() - before, 2 * kStyleBytes);

    before = bytesRead();
    const std::optional<std::vector<SavedStyle>> listed = lib.list([] { return false; });
    ASSERT_TRUE(listed);
    EXPECT_GE(bytesRead() - before, 2 * kStyleBytes);
    EXPECT_LT(bytesRead() - before, 3 * kStyleBytes);
    EXPECT_EQ(*listed, lib.list());
    EXPECT_EQ(userNames(), (std::vector<std::string>{"A", "B", "C"}));
}

// resize_file pads the file past kMaxStyleFileBytes. The listing reads under 1 MiB, so the size is
// checked before reading, and the file keeps its size.
TEST_F(StyleLibraryTest, AStyleFileOverTheCapIsNotListedAndLeftAlone) {
    ASSERT_TRUE(library().save(styleNamed("Kept")));
    fs::create_directories(stylesFolder());
    const fs::path huge = stylesFolder() / "huge.json";
    writeText(huge, styleNamed("Huge"));
    fs::resize_file(huge, kMaxStyleFileBytes + 1);
    const std::uint64_t before = bytesRead();
    const auto styles = library().userStyles();
    EXPECT_LT(bytesRead() - before, std::uint64_t(1u << 20));
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].name, "Kept");
    EXPECT_EQ(fs::file_size(huge), kMaxStyleFileBytes + 1);
}

// A JSON array is not a style, so rename fails with the NotAStyle kind and its message and leaves
// the bytes as they were.
TEST_F(StyleLibraryTest, RenamingSomethingThatIsNotAStyleLeavesItUnchanged) {
    fs::create_directories(stylesFolder());
    const fs::path file = stylesFolder() / "X.json";
    writeText(file, "[1, 2]");

    const LibraryStatus result = library().rename(SavedStyle{file, "X", false}, "New");

    EXPECT_FALSE(result);
    ASSERT_TRUE(result.libraryError);
    EXPECT_EQ(result.libraryError->kind, StyleLibraryError::Kind::NotAStyle);
    EXPECT_EQ(result.error.logText(), "Файл не является стилем");
    EXPECT_EQ(readText(file), "[1, 2]");
}

// For a missing file, rename's error names the file, and remove also fails.
TEST_F(StyleLibraryTest, MissingFilesGiveTheFileSystemsError) {
    const SavedStyle ghost{stylesFolder() / "ghost.json", "Ghost", false};
    const LibraryStatus renamed = library().rename(ghost, "x");
    EXPECT_FALSE(renamed);
    EXPECT_NE(renamed.error.logText().find("ghost.json"), std::string::npos);
    EXPECT_FALSE(library().remove(ghost));
}

// A 400-character name makes the rewritten file larger than the limit, so the write fails part
// way. Afterwards the old bytes stay and no temporary is left beside the file.
TEST_F(StyleLibraryTest, AWriteThatFailsHalfWayLeavesThePreviousFileIntact) {
    const auto saved = library().save(styleNamed("Short"));
    ASSERT_TRUE(saved);
    const std::string before = readText(saved.value);
    const SavedStyle style = library().userStyles().at(0);
    {
        const FileSizeLimit limit(before.size() + 8);
        const LibraryStatus result = library().rename(style, std::string(400, 'x'));
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(readText(saved.value), before);
    EXPECT_EQ(namesIn(stylesFolder()), (std::vector<std::string>{saved.value.filename().string()}));
}

// A plain file stands where the styles folder should be. save fails, names "Styles" in its error
// and leaves that file untouched.
TEST_F(StyleLibraryTest, SaveFailsWhenTheStylesFolderCannotBeMade) {
    fs::create_directories(root / "data" / "Quillet");
    writeText(stylesFolder(), "a file where the folder should be");
    const auto saved = library().save(styleNamed("A"));
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.logText().find("Styles"), std::string::npos);
    EXPECT_EQ(readText(stylesFolder()), "a file where the folder should be");
}

// Places hidden ".<name>.tmp-<six characters>" files in the styles, LUT and texture folders, each
// dated an hour back. removeStaleTemporaries must delete all of them but keep the saved style and
// the real LUT.
TEST_F(StyleLibraryTest, LeftOverTemporariesGoAtStartAndNothingElse) {
    const auto saved = library().save(styleNamed("Kept"));
    ASSERT_TRUE(saved);
    const fs::path luts = library().lutDirectory();
    const fs::path textures = library().textureDirectory();
    fs::create_directories(luts);
    fs::create_directories(textures);
    const std::vector<fs::path> leftOvers{stylesFolder() / ".3F2A.json.tmp-Ab12Cd",
                                          luts / ".9c1e.cube.tmp-000000", textures / ".77aa.png.tmp-zzzzzz"};
    for (const fs::path& file : leftOvers) {
        writeText(file, "half written");
        // As a killed write left it an hour ago: nobody holds it.
        const timespec old{std::time(nullptr) - 3600, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    writeText(luts / "9c1e.cube", "LUT_3D_SIZE 2\n");

    library().removeStaleTemporaries();

    for (const fs::path& file : leftOvers)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(readText(saved.value), styleNamed("Kept"));
    EXPECT_EQ(namesIn(luts), std::vector<std::string>{"9c1e.cube"});
}

// list puts every standard style first, in table order, each marked standard and stored as
// <id>.json. User styles follow.
TEST_F(StyleLibraryTest, StandardStylesComeFirstInTableOrder) {
    ASSERT_TRUE(library().save(styleNamed("AAA")));
    const auto styles = library().list();
    const auto& table = StyleLibrary::standard();
    ASSERT_EQ(styles.size(), table.size() + 1);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_TRUE(styles[i].isStandard);
        EXPECT_EQ(styles[i].name, table[i].title);
        EXPECT_EQ(styles[i].url.filename(), std::string(table[i].id) + ".json");
    }
    EXPECT_EQ(styles.back().name, "AAA");
    EXPECT_FALSE(styles.back().isStandard);
}

// The library is built on a copy of the resources without Glacier.json. That row must be dropped
// without an error, leaving the other titles in table order.
TEST_F(StyleLibraryTest, AMissingStandardDocumentIsSkipped) {
    const fs::path resources = root / "resources";
    fs::create_directories(resources / "Styles");
    for (const auto& entry : fs::directory_iterator(platform::resourcesFolder() / "Styles"))
        if (entry.path().filename() != "Glacier.json")
            fs::copy_file(entry.path(), resources / "Styles" / entry.path().filename());

    const auto styles = StyleLibrary(stylesFolder(), resources).list();

    ASSERT_EQ(styles.size(), 13u);
    std::vector<std::string> expected;
    for (const auto& row : StyleLibrary::standard())
        if (row.id != "Glacier") expected.emplace_back(row.title);
    std::vector<std::string> names;
    for (const auto& style : styles)
        names.push_back(style.name);
    EXPECT_EQ(names, expected);
}

// Equal values hash alike, and isStandard takes part in equality.
TEST(SavedStyleValue, EqualValuesHashAlike) {
    const SavedStyle a{"/u/A.json", "A", false};
    EXPECT_EQ(std::hash<SavedStyle>{}(a), std::hash<SavedStyle>{}(SavedStyle{"/u/A.json", "A", false}));
    EXPECT_NE(a, (SavedStyle{"/u/A.json", "A", true}));
}

// preferenceID is the file name, except for the two standard files shown here, which map to older
// ids. A user file with the same name keeps its own name.
TEST(SavedStylePreference, OlderIdsOnlyForTheTwoStandardStyles) {
    EXPECT_EQ((SavedStyle{"/r/Styles/RedEdy.json", "", true}).preferenceID(), "ZTRec709.json");
    EXPECT_EQ((SavedStyle{"/r/Styles/TealHour.json", "", true}).preferenceID(), "ZTRec7092.json");
    EXPECT_EQ((SavedStyle{"/u/RedEdy.json", "", false}).preferenceID(), "RedEdy.json");
    EXPECT_EQ((SavedStyle{"/u/ABC.json", "", false}).preferenceID(), "ABC.json");
}

// Only looks that some standard style uses appear, with the amount that style gives them.
TEST(BundledLUTDefaultAmounts, OnlyBuiltInLooksThatStandardStylesUse) {
    const auto& amounts = StyleLibrary::bundledLUTDefaultAmounts();
    // The standard styles give Red Edy 80 and Teal Hour 90; no standard style uses the Log looks.
    EXPECT_EQ(amounts, (std::map<std::string, double>{{"Red Edy", 80.0}, {"Teal Hour", 90.0}}));
}

// A missing texture file is written with no "textureFile" key at all, and both records read back
// equal.
TEST(StyleBeforeCoding, RoundTripsWithAndWithoutTextureFile) {
    const StyleBefore with{"{\"a\": 1}", 5, std::string("tex.png"), 42.5};
    const StyleBefore without{"{}", 0, std::nullopt, 0.0};
    EXPECT_EQ(StyleBefore::fromJSON(with.toJSON()), with);
    EXPECT_EQ(StyleBefore::fromJSON(without.toJSON()), without);
    EXPECT_FALSE(nlohmann::json::parse(without.toJSON()).contains("textureFile"));
}

// json must be a string and textureSource and textureAmount numbers. A missing member, a wrong
// kind or text that is not JSON is refused.
TEST(StyleBeforeCoding, RequiredMembersMustBeThereWithTheirKinds) {
    EXPECT_FALSE(StyleBefore::fromJSON(R"({"textureSource": 0, "textureAmount": 1})"));
    EXPECT_FALSE(StyleBefore::fromJSON(R"({"json": "", "textureAmount": 1})"));
    EXPECT_FALSE(StyleBefore::fromJSON(R"({"json": "", "textureSource": 0})"));
    EXPECT_FALSE(StyleBefore::fromJSON(R"({"json": 1, "textureSource": 0, "textureAmount": 1})"));
    EXPECT_FALSE(StyleBefore::fromJSON(R"({"json": "", "textureSource": "0", "textureAmount": 1})"));
    EXPECT_FALSE(StyleBefore::fromJSON("not json"));
    EXPECT_TRUE(StyleBefore::fromJSON(R"({"json": "", "textureSource": 0, "textureAmount": 1})"));
}

// About 3.5 million ",[]" items, roughly 10 MiB, run in a child process given 2 << 30 bytes. It
// must exit with status 0, which the lambda gives when fromJSON refuses the text, and add under 64
// MiB.
TEST(StyleBeforeCoding, MillionsOfTinyValuesAreRefusedWithinAMemoryBound) {
    // The record comes from the preferences at every start.
    std::string text = R"({"json": "", "textureSource": 0, "textureAmount": 1, "x": [[])";
    while (text.size() < (10u << 20))
        text += ",[]";
    text += "]}";
    const auto outcome =
        test::runInChild([&] { return StyleBefore::fromJSON(text) ? 1 : 0; }, std::size_t(2) << 30);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.addedKilobytes, 64 * 1024);
}

// NotALUT puts its detail after a fixed prefix, while NotAStyle gives a fixed message with no
// detail.
TEST(StyleLibraryErrorText, Descriptions) {
    EXPECT_EQ((StyleLibraryError{StyleLibraryError::Kind::NotALUT, tavrilo::text::Message("line 2: bad")})
                  .errorDescription()
                  .logText(),
              "Это не 3D LUT в формате .cube: line 2: bad");
    EXPECT_EQ((StyleLibraryError{StyleLibraryError::Kind::NotAStyle, {}}).errorDescription().logText(),
              "Файл не является стилем");
}

} // namespace
} // namespace tavrilo::app
