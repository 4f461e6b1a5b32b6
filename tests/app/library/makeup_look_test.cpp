/*
 * Tests makeup look values and the library that keeps a list of looks as JSON in one file under
 * the data home. sample() copies a built-in look and gives it a fresh id and name, so tests get
 * complete, valid looks. MakeupLookLibraryTest points XDG_DATA_HOME into the temporary home, so
 * the library's default file lands at root/data/Quillet/MakeupLooks.json, where the tests read and
 * write it directly. The malformed-file, two-in-a-second and size-cap tests check that a file the
 * library cannot use is moved aside under a timestamped "broken" name rather than overwritten. The
 * failed-save test checks that a save which fails leaves the previous file and nothing else.
 */
#include "app/library/makeup_look.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <sys/resource.h>

namespace tavrilo::app {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

// Copies the third built-in look so every field holds a real value. The new id and the given name
// make two samples compare unequal while their other values still match.
MakeupLook sample(const std::string& name) {
    MakeupLook look = MakeupLook::builtIn()[2];
    look.id = MakeupLook::newID();
    look.name = name;
    return look;
}

// Equality includes id and name, so two samples differ under != while hasSameValues ignores both.
// Colour channels also match within a tolerance rather than exactly.
TEST(MakeupLookValues, SameValuesIgnoreIdAndNameAndColourWithinOneHundredth) {
    MakeupLook a = sample("A");
    MakeupLook b = sample("B");
    EXPECT_TRUE(a.hasSameValues(b));
    EXPECT_NE(a, b);

    // 0.505 is half a hundredth away from 0.5 and still matches; 0.51 is a full hundredth away and
    // no longer does.
    a.lipsColor.r = 0.5;
    b.lipsColor.r = 0.505;
    EXPECT_TRUE(a.hasSameValues(b));
    b.lipsColor.r = 0.51;
    EXPECT_FALSE(a.hasSameValues(b));
    // Restores equal values first, so only the contour change can cause the mismatch.
    b = a;
    b.contour += 1;
    EXPECT_FALSE(a.hasSameValues(b));
}

TEST(MakeupLookValues, BuiltInLooks) {
    const auto& looks = MakeupLook::builtIn();
    ASSERT_EQ(looks.size(), 5u);
    std::vector<std::string> names;
    for (const auto& look : looks)
        names.push_back(look.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Естественный", "Дневной", "Вечерний", "Стрелки", "Красные губы"}));
    const MakeupLook& natural = looks[0];
    const MakeupLook& wings = looks[3];
    // Natural and Wings share their lips settings but differ elsewhere, so hasSameValues must
    // compare more than the lips.
    EXPECT_EQ(std::tie(natural.lips, natural.lipsFeather), std::tie(wings.lips, wings.lipsFeather));
    EXPECT_EQ(natural.lipsColor, wings.lipsColor);
    EXPECT_NE(natural.blush, wings.blush);
    EXPECT_NE(natural.brows, wings.brows);
    EXPECT_NE(natural.wingLength, wings.wingLength);
    EXPECT_FALSE(natural.hasSameValues(wings));
    EXPECT_EQ(looks[4].lipsColor, (MakeupLook::RGB{0.62, 0.05, 0.1}));
    // The same address on a second call shows builtIn returns one stored vector, not a new one
    // each time.
    EXPECT_EQ(&MakeupLook::builtIn(), &looks); // made once
    EXPECT_NE(looks[0].id, looks[1].id);
}

// Each test gets an empty temporary home, and the library's file starts out absent.
class MakeupLookLibraryTest : public test::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        environment.set("XDG_DATA_HOME", (root / "data").string());
    }
    fs::path file() const { return root / "data" / "Quillet" / "MakeupLooks.json"; }
};

// load on a missing file gives an empty list. save creates the Quillet folder, writes keys in
// alphabetical order (blush, blushColor, brows, contour) and indents by two spaces. A fresh
// library reads back an equal list, including the Cyrillic name.
TEST_F(MakeupLookLibraryTest, SaveCreatesTheFolderSortsKeysAndReadsBack) {
    MakeupLookLibrary library;
    EXPECT_EQ(library.file(), file());
    EXPECT_TRUE(library.load().looks.empty()); // no file yet

    const std::vector<MakeupLook> looks = {sample("Мой"), sample("Second")};
    ASSERT_TRUE(library.save(looks));

    const std::string text = readText(file());
    EXPECT_LT(text.find("\"blush\""), text.find("\"blushColor\""));
    EXPECT_LT(text.find("\"blushColor\""), text.find("\"brows\""));
    EXPECT_LT(text.find("\"brows\""), text.find("\"contour\""));
    EXPECT_NE(text.find("\n  "), std::string::npos); // pretty-printed
    EXPECT_EQ(MakeupLookLibrary().load().looks, looks);
}

// The id is rewritten in lower case and an unknown "future" key is added. decode must still give a
// look equal to the original, so ids match regardless of case and extra keys are skipped.
TEST_F(MakeupLookLibraryTest, IdsReadInAnyCaseAndUnknownKeysAreIgnored) {
    const MakeupLook look = sample("x");
    auto json = nlohmann::json::parse(MakeupLookLibrary::encode({look}));
    std::string lower = look.id;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    json[0]["id"] = lower;
    json[0]["future"] = true;
    EXPECT_EQ(MakeupLookLibrary::decode(json.dump()), (std::vector<MakeupLook>{look}));
}

// label names each parameter; PrintTo prints it in place of the file text.
struct MalformedCase {
    std::string label;
    std::string text;
};
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.label; }

class MalformedLooksFile : public MakeupLookLibraryTest,
                           public ::testing::WithParamInterface<MalformedCase> {};

// For every malformed text, load gives an empty list and a notice. The broken file ends up beside
// the new one under a timestamped name and keeps its bytes exactly. The new file then loads its
// one look.
TEST_P(MalformedLooksFile, ReadsEmptyAndIsKeptAsideNotOverwritten) {
    fs::create_directories(file().parent_path());
    writeText(file(), GetParam().text);

    MakeupLookLibrary library;
    const auto loaded = library.load();

    EXPECT_TRUE(loaded.looks.empty());
    EXPECT_FALSE(loaded.notice.empty());
    ASSERT_TRUE(library.save({sample("new")}));
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(file().parent_path()))
        if (entry.path() != file()) aside.push_back(entry.path().filename().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(test::hasShape(aside[0], "MakeupLooks.json.broken-99999999-999999"));
    EXPECT_EQ(readText(file().parent_path() / aside[0]), GetParam().text);
    EXPECT_EQ(MakeupLookLibrary().load().looks.size(), 1u);
}

// Removes the key from the second of two looks, so a fault in any element, not only the first,
// must reject the whole file.
std::string withoutKey(const char* key) {
    auto json = nlohmann::json::parse(MakeupLookLibrary::encode({sample("a"), sample("b")}));
    json[1].erase(key);
    return json.dump(2);
}

// Replaces one member of a single look with a value of the wrong kind.
std::string withValue(const char* key, const nlohmann::json& value) {
    auto json = nlohmann::json::parse(MakeupLookLibrary::encode({sample("a")}));
    json[0][key] = value;
    return json.dump(2);
}

// Covers text that is not JSON, an object instead of an array, missing keys, an id that is not a
// UUID, whole-number fields given a fraction or a string, and a colour given as a plain array.
INSTANTIATE_TEST_SUITE_P(Files, MalformedLooksFile,
                         ::testing::Values(MalformedCase{"notJson", "[{"}, MalformedCase{"object", "{}"},
                                           MalformedCase{"missingContour", withoutKey("contour")},
                                           MalformedCase{"missingId", withoutKey("id")},
                                           MalformedCase{"badId", withValue("id", "not-a-uuid")},
                                           MalformedCase{"fractionInteger", withValue("lips", 2.5)},
                                           MalformedCase{"textInteger", withValue("lips", "25")},
                                           MalformedCase{
                                               "colourArray",
                                               withValue("lipsColor", nlohmann::json::array({1, 0, 0}))}));

// load alone moves the broken file away. The second move, in the same second, must not replace the
// first. The contents are sorted because folder listing order is not fixed.
TEST_F(MakeupLookLibraryTest, TwoBrokenFilesInTheSameSecondAreBothKept) {
    fs::create_directories(file().parent_path());
    writeText(file(), "first");
    EXPECT_FALSE(MakeupLookLibrary().load().notice.empty());
    writeText(file(), "second");
    EXPECT_FALSE(MakeupLookLibrary().load().notice.empty());
    std::vector<std::string> kept;
    for (const std::string& name : namesIn(file().parent_path()))
        kept.push_back(readText(file().parent_path() / name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// The file-size limit is set to the old file's size plus 16 bytes, so writing 50 looks fails with
// EFBIG. The file afterwards equals the old one and no temporary remains in the folder.
TEST_F(MakeupLookLibraryTest, AFailedSaveLeavesThePreviousFileIntact) {
    MakeupLookLibrary library;
    ASSERT_TRUE(library.save({sample("one")}));
    const std::string before = readText(file());

    std::vector<MakeupLook> many;
    for (int i = 0; i < 50; ++i)
        many.push_back(sample("look " + std::to_string(i)));
    // SIGXFSZ is ignored so an over-limit write returns an error instead of killing the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = before.size() + 16;
    setrlimit(RLIMIT_FSIZE, &limited);
    const auto saved = library.save(many);
    // The limit and handler are restored before any check, so gtest and later tests can write
    // freely.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error.empty());
    EXPECT_EQ(readText(file()), before);
    EXPECT_EQ(namesIn(file().parent_path()), (std::vector<std::string>{"MakeupLooks.json"}));
}

// The file is read only up to its cap: a larger one is moved aside unread, with the reason, and the
// list starts empty; a list that would pass the cap is not saved.
TEST_F(MakeupLookLibraryTest, AFileOverTheCapIsMovedAsideUnread) {
    // Tries exactly the cap, which must load, and one byte over it, which must not.
    const std::string list = MakeupLookLibrary::encode({sample("kept")});
    for (const std::size_t size :
         {std::size_t(MakeupLookLibrary::kMaxFileBytes), std::size_t(MakeupLookLibrary::kMaxFileBytes + 1)}) {
        fs::remove_all(file().parent_path());
        fs::create_directories(file().parent_path());
        // A valid list padded with white space: only its size can refuse it.
        const std::string padded = list + std::string(size - list.size(), ' ');
        writeText(file(), padded);
        const MakeupLookLibrary::LoadResult loaded = MakeupLookLibrary().load();
        const std::vector<std::string> names = namesIn(file().parent_path());
        // At the cap, the padded list loads normally with no notice, and the file stays in place.
        if (size <= MakeupLookLibrary::kMaxFileBytes) {
            ASSERT_EQ(loaded.looks.size(), 1u) << size;
            EXPECT_EQ(loaded.notice, "");
            EXPECT_EQ(names, std::vector<std::string>{"MakeupLooks.json"});
            continue;
        }
        // Over the cap, the notice gives the reason and the aside name. The aside copy keeps the
        // full size, so the file was moved, not cut.
        EXPECT_TRUE(loaded.looks.empty());
        EXPECT_NE(loaded.notice.find("larger than 4 MiB"), std::string::npos) << loaded.notice;
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("MakeupLooks.json.broken-", 0), 0u) << names[0];
        EXPECT_NE(loaded.notice.find(names[0]), std::string::npos) << loaded.notice;
        EXPECT_EQ(fs::file_size(file().parent_path() / names[0]), size);
    }

    // kMaxFileBytes / 400 copies pass the cap only if each encoded look takes more than 400 bytes,
    // which this test relies on. The refused save must not create the file.
    std::vector<MakeupLook> tooMany(MakeupLookLibrary::kMaxFileBytes / 400, sample("many"));
    MakeupLookLibrary library;
    const auto saved = library.save(tooMany);
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.logText().find("more than 4 MiB"), std::string::npos) << saved.error;
    EXPECT_FALSE(fs::exists(file()));
}

// An explicit path replaces the data-home file. save creates the missing "elsewhere" folder, and
// an empty list is written as "[]\n".
TEST_F(MakeupLookLibraryTest, AnExplicitFileIsUsed) {
    MakeupLookLibrary library(root / "elsewhere" / "looks.json");
    ASSERT_TRUE(library.save({}));
    EXPECT_EQ(readText(root / "elsewhere" / "looks.json"), "[]\n");
    EXPECT_FALSE(fs::exists(file()));
}

} // namespace
} // namespace tavrilo::app
