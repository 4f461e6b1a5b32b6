/*
 * Tests StyleLibrary's import and export of style files and its stores for LUTs and textures.
 * Import copies embedded data, or files beside the style, into content-named files in the
 * library's folders and rewrites the style to name them. Export embeds them again, except large
 * pictures and videos, which it copies beside the exported file. Unsafe names, contents that are
 * not usable pictures or tables, special files and oversized inputs are each refused, or dropped
 * with one warning. Several tests run the import in a bounded child process to check its time and
 * memory, and every failed import saves no style.
 */
#include "app/library/style_library.h"

#include "core/lut/cube.h"
#include "core/style/style_json.h"
#include "engine/style/ql_style_file.h"
#include "platform/digest/sha256.h"
#include "platform/encoding/base64.h"
#include "tests/app/library/library_fixture.h"
#include "tests/app/library/pictures.h"
#include "tests/support/bounded_child.h"
#include "tests/support/hostile_json.h"
#include "tests/support/hostile_pictures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <functional>
#include <sys/stat.h>

namespace tavrilo::app {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

// A 2×2×2 table whose eight rows walk the corners: bit 0 of the index is red, bit 1 green and bit
// 2 blue. Red is scaled by `red`, so each value gives other bytes and so another hash tag; for
// example i = 3 gives r = 1, g = 1, b = 0.
std::string cubeText(float red) {
    std::string text = "TITLE \"Warm\"\nLUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i) {
        const int r = i & 1, g = (i >> 1) & 1, b = (i >> 2) & 1;
        text += std::to_string(r * red) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
    }
    return text;
}

// Bytes as a string, for hashing and for comparing with readText.
std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Parses with exceptions turned off and returns the params member.
nlohmann::json params(const std::string& text) {
    return nlohmann::json::parse(text, nullptr, false)["params"];
}

// Contrast 25 is set after the sections, so a test can check that the rest of a style came through
// when a section was dropped.
std::string styleWith(const std::string& name, const nlohmann::json& sections) {
    nlohmann::json style = {{"format", "quillet.style"}, {"version", 2}, {"name", name}};
    style["params"] = sections;
    style["params"]["contrast"] = 25;
    return style.dump(2);
}

class ImportExportTest : public test::LibraryTest {
protected:
    // Source files live outside the library's data folder, as a user's files would.
    fs::path writeOutside(const std::string& name, const std::string& text) {
        fs::create_directories(root / "outside");
        writeText(root / "outside" / name, text);
        return root / "outside" / name;
    }

    // Expects exactly one user style; at(0) throws when there is none.
    SavedStyle onlyUserStyle() const {
        const auto styles = library().userStyles();
        EXPECT_EQ(styles.size(), 1u);
        return styles.at(0);
    }

    // The style text the import wrote at value.url.
    std::string importedText(const LibraryResult<StyleImport>& imported) const {
        return readText(imported.value.url);
    }
};

TEST_F(ImportExportTest, RoundTripKeepsTheLookTableAndPictureBytes) {
    const std::vector<std::uint8_t> png = test::makePng(16, 8);
    const std::string cube = cubeText(0.5f);
    const std::string original = styleWith(
        "Shared",
        {{"texture", {{"source", "file"}, {"file", "Grain.PNG"}, {"data", platform::base64Encode(png)}}},
         {"lut", {{"file", "Warm.cube"}, {"amount", 70}, {"data", cube}}}});
    const auto first = library().importFile(writeOutside("in.json", original));
    ASSERT_TRUE(first) << first.error;
    EXPECT_TRUE(first.value.warnings.empty());

    // Inside the folder the style names its stored parts and carries no embedded data.
    const auto stored = params(importedText(first));
    // The texture is named by a hash prefix taken with 16 and the lower-cased extension. The LUT
    // is named by its title, a dash and a hash prefix taken with 4.
    const std::string textureName = platform::hexPrefix(platform::sha256(asText(png)), 16) + ".png";
    const std::string lutName = "Warm-" + platform::hexPrefix(platform::sha256(cube), 4) + ".cube";
    EXPECT_EQ(stored["texture"]["file"], textureName);
    EXPECT_FALSE(stored["texture"].contains("data"));
    EXPECT_EQ(stored["lut"]["file"], lutName);
    EXPECT_FALSE(stored["lut"].contains("data"));
    EXPECT_EQ(readText(library().textureDirectory() / textureName), asText(png));
    EXPECT_EQ(readText(library().lutDirectory() / lutName), cube);

    // Export puts the data back into the style, so the file stands alone.
    const fs::path exported = root / "outside" / "out.json";
    ASSERT_TRUE(library().exportFile(onlyUserStyle(), exported));
    const auto embedded = params(readText(exported));
    EXPECT_EQ(embedded["texture"]["data"], platform::base64Encode(png));
    EXPECT_EQ(embedded["lut"]["data"], cube);

    // Import into a fresh data folder: the same look, table and picture.
    environment.set("XDG_DATA_HOME", (root / "other").string());
    const auto second = library().importFile(exported);
    ASSERT_TRUE(second) << second.error;
    const auto again = QLStyleFile::lookOfStyleJSON(importedText(second));
    const auto before = QLStyleFile::lookOfStyleJSON(importedText(first));
    ASSERT_TRUE(again && before);
    // Content naming gives the same stored names in either folder.
    EXPECT_EQ(again->lutFile, before->lutFile);
    EXPECT_EQ(again->textureFile, before->textureFile);
    EXPECT_EQ(again->lutAmount, 70);
    EXPECT_EQ(params(importedText(second))["contrast"], 25);
    EXPECT_EQ(readText(library().textureDirectory() / textureName), asText(png));
    EXPECT_EQ(readText(library().lutDirectory() / lutName), cube);
}

TEST_F(ImportExportTest, TheSameLutIsStoredOnceAndAnotherNameGetsTheSameTag) {
    const std::string cube = cubeText(0.25f);
    const auto first = library().storeLUT(cube, "Film.cube");
    const auto second = library().storeLUT(cube, "Film.cube");
    // Another title gives another name with the same tag: the tag comes from the content alone.
    const auto third = library().storeLUT(cube, "Other.cube");
    ASSERT_TRUE(first && second && third);
    const std::string tag = platform::hexPrefix(platform::sha256(cube), 4);
    EXPECT_EQ(first.value, "Film-" + tag + ".cube");
    EXPECT_EQ(second.value, first.value);
    EXPECT_EQ(third.value, "Other-" + tag + ".cube");
    // Only two files exist, because the second store of the same content under the same name
    // reuses the first.
    EXPECT_EQ(namesIn(library().lutDirectory()), (std::vector<std::string>{first.value, third.value}));

    // Two imports of styles with the same embedded table leave one file.
    for (const char* name : {"a.json", "b.json"})
        ASSERT_TRUE(library().importFile(
            writeOutside(name, styleWith(name, {{"lut", {{"file", "Film.cube"}, {"data", cube}}}}))));
    // Both styles name Film.cube with the same table, so importing them adds no third file.
    EXPECT_EQ(namesIn(library().lutDirectory()).size(), 2u);
}

TEST_F(ImportExportTest, AStoreNeverOverwritesAFileOfTheSameName) {
    const std::string cube = cubeText(0.75f);
    // The name storeLUT would pick, worked out without storing anything.
    const std::string name = StyleLibrary::storedLUTName(cube, "Film.cube");
    fs::create_directories(library().lutDirectory());
    writeText(library().lutDirectory() / name, "someone else's bytes");
    // The store still succeeds, yet the foreign file keeps its bytes.
    const auto stored = library().storeLUT(cube, "Film.cube");
    ASSERT_TRUE(stored);
    EXPECT_EQ(readText(library().lutDirectory() / name), "someone else's bytes");
}

TEST_F(ImportExportTest, StoredLutNames) {
    const std::string cube = cubeText(1.0f);
    const std::string tag = platform::hexPrefix(platform::sha256(cube), 4);
    // The slash becomes a dash, so the folder part stays in the title.
    EXPECT_EQ(StyleLibrary::storedLUTName(cube, "Warm/Film.cube"), "Warm-Film-" + tag + ".cube");
    // An empty title falls back to LUT.
    EXPECT_EQ(StyleLibrary::storedLUTName(cube, ".cube"), "LUT-" + tag + ".cube");
    // "../x" becomes "..-x", which would be a hidden file.
    EXPECT_EQ(StyleLibrary::storedLUTName(cube, "../x.cube"), "LUT-" + tag + ".cube");
    // A newline becomes a dash as well.
    EXPECT_EQ(StyleLibrary::storedLUTName(cube, "a\nb.cube"), "a-b-" + tag + ".cube");
    // A 400-character title is cut so the whole name, tag and extension included, is 255
    // characters, and the result still passes isLUTName.
    const std::string longName = StyleLibrary::storedLUTName(cube, std::string(400, 'z') + ".cube");
    EXPECT_EQ(longName.size(), 255u);
    EXPECT_TRUE(StyleLibrary::isLUTName(longName));
}

TEST_F(ImportExportTest, NotALutIsRefusedWithTheReadersSentence) {
    // A table of size 2 with only one row is not a table.
    const auto stored = library().storeLUT("LUT_3D_SIZE 2\n0 0 0\n", "bad.cube");
    EXPECT_FALSE(stored);
    ASSERT_TRUE(stored.libraryError);
    EXPECT_EQ(stored.libraryError->kind, StyleLibraryError::Kind::NotALUT);
    // The error is a fixed prefix followed by cubeProblem's own sentence for the same text.
    EXPECT_EQ(stored.error.logText(), "Это не 3D LUT в формате .cube: " +
                                          QLStyleFile::cubeProblem("LUT_3D_SIZE 2\n0 0 0\n")->logText());
    // A refused table leaves no file behind.
    EXPECT_FALSE(fs::exists(library().lutDirectory() / "bad.cube"));
}

TEST_F(ImportExportTest, TextureStoreNamesByContentWithLowerCaseExtension) {
    const std::vector<std::uint8_t> bytes = test::makeJpeg(8, 8);
    const auto stored = library().storeTexture(bytes, "JPG");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.value, platform::hexPrefix(platform::sha256(asText(bytes)), 16) + ".jpg");
    // A path that steps into a subfolder and back still counts as inside the texture folder, while
    // the same name at root does not.
    EXPECT_TRUE(library().isStyleTexture(library().textureDirectory() / "x" / ".." / stored.value));
    EXPECT_FALSE(library().isStyleTexture(root / stored.value));
    // An extension holding a slash is refused.
    EXPECT_FALSE(library().storeTexture(bytes, "a/b"));
}

// A name, and whether isLUTName and isTextureName should each accept it.
struct NameCase {
    std::string name;
    bool lut;
    bool texture;
};
// Bytes below 0x20 print as ? so NUL and newline cases show readably in test names.
void PrintTo(const NameCase& c, std::ostream* out) {
    for (char ch : c.name)
        *out << (static_cast<unsigned char>(ch) < 0x20 ? '?' : ch);
}

class NameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRules, DecideWhichNamesMayBecomePaths) {
    EXPECT_EQ(StyleLibrary::isLUTName(GetParam().name), GetParam().lut);
    EXPECT_EQ(StyleLibrary::isTextureName(GetParam().name), GetParam().texture);
}

// Extensions match whatever their case, and .mov counts as a texture. Names that are empty, hold a
// parent step, are hidden, hold a slash, NUL, newline or byte 0x7f, hold the byte 0xff, or have
// another extension fail both checks. 251 x plus .png is 255 characters and passes, while 252 x
// makes 256 and fails.
INSTANTIATE_TEST_SUITE_P(
    Names, NameRules,
    ::testing::Values(NameCase{"Film.cube", true, false}, NameCase{"Film.CUBE", true, false},
                      NameCase{"grain.png", false, true}, NameCase{"clip.MOV", false, true},
                      NameCase{"", false, false}, NameCase{"../x.cube", false, false},
                      NameCase{"..", false, false}, NameCase{".hidden.cube", false, false},
                      NameCase{"a/b.png", false, false}, NameCase{std::string("a\0b.png", 7), false, false},
                      NameCase{"a\nb.cube", false, false}, NameCase{"a\x7f.png", false, false},
                      NameCase{std::string(252, 'x') + ".png", false, false},
                      NameCase{std::string(251, 'x') + ".png", false, true},
                      NameCase{"notes.txt", false, false}, NameCase{"bad\xff.png", false, false}));

TEST(LutTitle, StripsExtensionAndStoreTag) {
    // A dash and an eight-character tag before the extension are stripped.
    EXPECT_EQ(StyleLibrary::lutTitle("Film-1a2b3c4d.cube"), "Film");
    // A shorter suffix such as -12 is not taken for a tag and stays.
    EXPECT_EQ(StyleLibrary::lutTitle("Film-12.cube"), "Film-12");
    EXPECT_EQ(StyleLibrary::lutTitle("Film.CUBE"), "Film");
    // The built-in table's file name maps to its display title.
    EXPECT_EQ(StyleLibrary::lutTitle("ZT Rec.709.cube"), "Red Edy · Apple Log");
    // Eight Cyrillic letters after the dash are stripped too, so the tag is counted in characters,
    // not bytes, and need not be hex.
    EXPECT_EQ(StyleLibrary::lutTitle("Фильм-абвгдежз.cube"), "Фильм");
}

TEST_F(ImportExportTest, UnusableNamesInAStyleAreDroppedWithAWarningAndNothingOutsideIsTouched) {
    // Files an unsafe name would reach if it were used as a path.
    writeText(root / "secret.cube", cubeText(0.5f));
    writeText(root / "secret.png", asText(test::makePng(2, 2)));
    // A parent step, an absolute path, an embedded NUL, a control character and a name too long
    // for a file.
    const std::vector<std::string> badNames = {"../secret", "/etc/passwd", std::string("a\0b", 3), "a\x01",
                                               std::string(300, 'y')};
    for (const std::string& bad : badNames) {
        for (const bool lut : {true, false}) {
            // Each bad name is tried as a LUT with no data and as a texture with embedded data.
            const std::string name = bad + (lut ? ".cube" : ".png");
            const nlohmann::json sections =
                lut ? nlohmann::json{{"lut", {{"file", name}}}}
                    : nlohmann::json{
                          {"texture",
                           {{"file", name}, {"data", platform::base64Encode(test::makePng(2, 2))}}}};
            const auto imported = library().importFile(writeOutside("bad.json", styleWith("Bad", sections)));
            ASSERT_TRUE(imported) << imported.error;
            // Exactly one warning, and it names the section that was dropped.
            ASSERT_EQ(imported.value.warnings.size(), 1u);
            EXPECT_NE(imported.value.warnings[0].logText().find(lut ? "lut:" : "texture:"),
                      std::string::npos);
            const auto look = QLStyleFile::lookOfStyleJSON(importedText(imported));
            ASSERT_TRUE(look);
            // The LUT section is gone, and no texture file or data is left.
            EXPECT_FALSE(look->hasLUT);
            EXPECT_TRUE(look->textureFile.empty());
            EXPECT_TRUE(look->textureData.empty());
        }
    }
    // Neither store folder was created, so nothing was written anywhere.
    EXPECT_FALSE(fs::exists(library().lutDirectory()));
    EXPECT_FALSE(fs::exists(library().textureDirectory()));
}

// The data is made when the case runs, not when the cases are listed: the oversized one is 43 MB,
// and every start of this program (one per suite under CTest) would otherwise build and copy it.
struct EmbeddedCase {
    std::string label;
    // Called only when the case runs, to build that case's embedded text.
    std::string (*data)();
};
void PrintTo(const EmbeddedCase& c, std::ostream* out) { *out << c.label; }

class BadEmbeddedPicture : public test::LibraryTest, public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(BadEmbeddedPicture, KeepsTheSectionClearsTheFileAndSaysWhy) {
    fs::create_directories(root / "outside");
    const fs::path file = root / "outside" / "style.json";
    writeText(
        file,
        styleWith(
            "Pic",
            {{"texture",
              {{"source", "file"}, {"file", "pic.png"}, {"amount", 30}, {"data", GetParam().data()}}}}));
    // Kept to prove that the source file is unchanged after the import.
    const std::string before = readText(file);

    const auto imported = library().importFile(file);

    ASSERT_TRUE(imported) << imported.error;
    ASSERT_EQ(imported.value.warnings.size(), 1u);
    EXPECT_NE(imported.value.warnings[0].logText().find("texture:"), std::string::npos);
    const auto look = QLStyleFile::lookOfStyleJSON(readText(imported.value.url));
    ASSERT_TRUE(look);
    // Unlike a bad name, a bad picture keeps the texture section and its amount; only the file and
    // the data are cleared.
    EXPECT_TRUE(look->hasTexture);
    EXPECT_EQ(look->textureAmount, 30);
    EXPECT_TRUE(look->textureFile.empty());
    EXPECT_TRUE(look->textureData.empty());
    EXPECT_EQ(readText(file), before); // the imported file itself is never changed
    // No texture folder appears under the test's data folder.
    EXPECT_FALSE(fs::exists(root / "data" / "Quillet" / "Styles" / "Textures"));
}

// The first 20 bytes of a real PNG: a valid start that ends before the picture.
std::string truncatedPng() {
    std::string png = asText(test::makePng(4, 4));
    return png.substr(0, 20);
}

// The cases are a short non-picture header, plain text, a truncated PNG, a cut-short JPEG start, a
// JPEG of many scans, text that is not base64, base64 with a line break, and an oversized one. The
// oversized one is 44739248 characters of A, which decodes to 33554436 bytes, four more than 32
// MiB.
INSTANTIATE_TEST_SUITE_P(
    Data, BadEmbeddedPicture,
    ::testing::Values(
        EmbeddedCase{"video",
                     [] {
                         // The explicit length of 18 keeps the leading NUL bytes that a plain
                         // literal would end at.
                         return platform::base64Encode(std::string_view("\0\0\0\x18"
                                                                        "ftypmp42 video",
                                                                        18));
                     }},
        EmbeddedCase{"text", [] { return platform::base64Encode(std::string_view("just some text")); }},
        EmbeddedCase{"truncatedPng", [] { return platform::base64Encode(truncatedPng()); }},
        EmbeddedCase{"badJpegHeader",
                     [] { return platform::base64Encode(std::string_view("\xff\xd8\xff\x00\x01", 5)); }},
        EmbeddedCase{"tenThousandScans", [] { return platform::base64Encode(test::manyScansJpeg()); }},
        EmbeddedCase{"notBase64", [] { return std::string("!!!notbase64!!!"); }},
        EmbeddedCase{"lineBreaks", [] { return std::string("iVBO\nRw0K"); }},
        EmbeddedCase{"oversized", [] { return std::string((32u << 20) / 3 * 4 + 8, 'A'); }}));

TEST_F(ImportExportTest, AnEmbeddedPictureWithGigabytesOfTextIsCheckedWithinAMemoryBoundAndStored) {
    const fs::path file = writeOutside(
        "style.json",
        styleWith("Text", {{"texture",
                            {{"file", "text.png"}, {"data", platform::base64Encode(test::zTxtBombPng())}}}}));
    // The import runs in a child process bounded by 2 GiB, so a runaway expansion ends that child
    // and not the test run. exited tells whether it ended on its own.
    const auto outcome = test::runInChild(
        [&] {
            const auto imported = library().importFile(file);
            if (!imported || !imported.value.warnings.empty()) return 1;
            const auto look = QLStyleFile::lookOfStyleJSON(readText(imported.value.url));
            // 0 only when the picture was stored: the style names the stored file and carries no
            // embedded data.
            return look && !look->textureFile.empty() && look->textureData.empty() ? 0 : 2;
        },
        std::size_t(2) << 30);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    // The child's added memory, in kilobytes, must stay under 256 MiB.
    EXPECT_LT(outcome.addedKilobytes, 256 * 1024);
    // The child stored the picture on the shared disk, so the folder is visible here.
    EXPECT_TRUE(fs::exists(library().textureDirectory()));
}

TEST_F(ImportExportTest, ATextureFileBesideTheStyleIsStoredAndNamed) {
    const std::string jpeg = asText(test::makeJpeg(8, 4));
    writeOutside("photo.jpeg", jpeg);
    const auto imported = library().importFile(
        writeOutside("s.json", styleWith("S", {{"texture", {{"source", "file"}, {"file", "photo.jpeg"}}}})));
    ASSERT_TRUE(imported) << imported.error;
    // A file beside the style is named as an embedded one is: a hash prefix and its own extension,
    // here .jpeg.
    const std::string stored = platform::hexPrefix(platform::sha256(jpeg), 16) + ".jpeg";
    EXPECT_EQ(QLStyleFile::lookOfStyleJSON(importedText(imported))->textureFile, stored);
    EXPECT_EQ(readText(library().textureDirectory() / stored), jpeg);
}

// A picture the texture store cannot take (here its folder cannot be made) fails the import, embedded
// or beside the style, and no style is saved without it.
TEST_F(ImportExportTest, ATextureThatCannotBeStoredFailsTheImportAndSavesNothing) {
    fs::create_directories(stylesFolder());
    // A plain file where the texture folder belongs makes creating that folder fail.
    writeText(library().textureDirectory(), "a file where the store's folder belongs");
    const std::vector<std::uint8_t> png = test::makePng(8, 4);
    writeOutside("grain.png", asText(png));
    const nlohmann::json embedded = {
        {"texture", {{"source", "file"}, {"file", "grain.png"}, {"data", platform::base64Encode(png)}}}};
    const nlohmann::json beside = {{"texture", {{"source", "file"}, {"file", "grain.png"}}}};
    // Embedded data and a file beside the style must fail alike.
    for (const nlohmann::json& section : {embedded, beside}) {
        const auto imported = library().importFile(writeOutside("s.json", styleWith("S", section)));
        EXPECT_FALSE(imported) << section.dump();
        EXPECT_FALSE(imported.error.empty());
        EXPECT_TRUE(library().userStyles().empty()) << section.dump();
    }
}

// Only regular files beside a style are read: a FIFO would block the import, a device never end.
// Either, named as the texture or the LUT, is left out with a warning; the style itself comes in.
struct SpecialBeside {
    // fifo or device.
    const char* kind;
    // texture or lut: the section that names the special file.
    const char* section;
};
void PrintTo(const SpecialBeside& c, std::ostream* os) { *os << c.kind << " as " << c.section; }
class SpecialFileBeside : public ImportExportTest, public ::testing::WithParamInterface<SpecialBeside> {};

TEST_P(SpecialFileBeside, IsLeftOutWithAWarning) {
    const SpecialBeside& c = GetParam();
    const bool texture = std::string(c.section) == "texture";
    const std::string name = texture ? "grain.png" : "Film.cube";
    fs::create_directories(root / "outside");
    const fs::path special = root / "outside" / name;
    // mkfifo makes the FIFO; the device case is reached through a symlink named as the file.
    if (std::string(c.kind) == "fifo")
        ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
    else
        fs::create_symlink("/dev/zero", special);
    const nlohmann::json section = texture ? nlohmann::json{{"texture", {{"source", "file"}, {"file", name}}}}
                                           : nlohmann::json{{"lut", {{"file", name}, {"amount", 70}}}};
    const auto imported = library().importFile(writeOutside("s.json", styleWith("S", section)));
    ASSERT_TRUE(imported) << imported.error;
    ASSERT_EQ(imported.value.warnings.size(), 1u);
    EXPECT_NE(imported.value.warnings[0].logText().find("not a regular file"), std::string::npos)
        << imported.value.warnings[0];
    const auto look = QLStyleFile::lookOfStyleJSON(importedText(imported));
    if (texture)
        EXPECT_EQ(look->textureFile, "");
    else
        EXPECT_FALSE(look->hasLUT);
    // The rest of the style still comes through.
    EXPECT_EQ(params(importedText(imported))["contrast"], 25);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileBeside,
                         ::testing::Values(SpecialBeside{"fifo", "texture"},
                                           SpecialBeside{"device", "texture"}, SpecialBeside{"fifo", "lut"},
                                           SpecialBeside{"device", "lut"}));

// A PNG whose header claims `width` × `height` pixels, with no image data.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The signature, then an IHDR chunk holding the two big-endian sizes and five more header
    // bytes, then IEND. There is no image data, so only the header can be read.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    test::hostile::appendBigEndian(header, width, 4);
    test::hostile::appendBigEndian(header, height, 4);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    test::hostile::appendChunk(png, "IHDR", header);
    test::hostile::appendChunk(png, "IEND", {});
    return asText(png);
}

// A texture file beside the style is checked as one embedded in it is: whatever its name says, what
// starts as a picture must be a usable picture, and a name that promises a picture must keep it.
struct BesideTextureCase {
    const char* label;
    const char* name;
    std::function<std::string()> bytes;
    // Whether the import should store the file with no warning.
    bool stored;
};
void PrintTo(const BesideTextureCase& c, std::ostream* out) { *out << c.label; }
class BesideTexture : public ImportExportTest, public ::testing::WithParamInterface<BesideTextureCase> {};

TEST_P(BesideTexture, IsCheckedByItsContentLikeAnEmbeddedOne) {
    const BesideTextureCase& c = GetParam();
    // Built once, so the same bytes are written and later compared.
    const std::string bytes = c.bytes();
    writeOutside(c.name, bytes);
    const auto imported = library().importFile(
        writeOutside("s.json", styleWith("S", {{"texture", {{"source", "file"}, {"file", c.name}}}})));
    ASSERT_TRUE(imported) << imported.error;
    const std::string file = QLStyleFile::lookOfStyleJSON(importedText(imported))->textureFile;
    if (c.stored) {
        EXPECT_TRUE(imported.value.warnings.empty());
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(readText(library().textureDirectory() / file), bytes);
        return;
    }
    // A refused file leaves the texture name empty and one warning that quotes the file's name.
    EXPECT_EQ(file, "");
    ASSERT_EQ(imported.value.warnings.size(), 1u);
    EXPECT_NE(imported.value.warnings[0].logText().find("texture: the file of \u201c" + std::string(c.name) +
                                                        "\u201d is not a usable PNG or JPEG picture ("),
              std::string::npos)
        << imported.value.warnings[0];
    // The texture folder may exist but must hold nothing.
    EXPECT_FALSE(fs::exists(library().textureDirectory()) && !fs::is_empty(library().textureDirectory()));
}

// Text named as a PNG is refused. A header-only 100000 × 100000 PNG named as a video is refused,
// because it starts as a picture. A real PNG named as a video is stored, and so are the video
// bytes. The last argument uses each label as the test's name.
INSTANTIATE_TEST_SUITE_P(
    Contents, BesideTexture,
    ::testing::Values(BesideTextureCase{"TextNamedAsAPicture", "grain.png",
                                        [] { return std::string("just some text"); }, false},
                      BesideTextureCase{"HugePictureNamedAsAVideo", "grain.mov",
                                        [] { return pngHeaderOnly(100'000, 100'000); }, false},
                      BesideTextureCase{"PictureNamedAsAVideo", "grain.mov",
                                        [] { return asText(test::makePng(8, 8)); }, true},
                      BesideTextureCase{"Video", "grain.mov",
                                        [] {
                                            return std::string("\0\0\0\x18"
                                                               "ftypmp42 video",
                                                               18);
                                        },
                                        true}),
    [](const ::testing::TestParamInfo<BesideTextureCase>& info) { return std::string(info.param.label); });

TEST_F(ImportExportTest, AnEmbeddedLutLargerThanTheEngineReadsIsLeftOutAndNotStored) {
    // A valid table behind 16 MiB of comments: the reader takes it, the engine would never read it.
    const std::string comment = "# " + std::string(1022, 'c') + "\n";
    std::string cube;
    cube.reserve(kMaxLUTFileBytes + 2 * comment.size());
    // Lines are added until the text is past kMaxLUTFileBytes, so the table itself starts beyond
    // the cap.
    while (cube.size() <= kMaxLUTFileBytes)
        cube += comment;
    cube += cubeText(0.5f);
    // The reader alone accepts the text, so only the size check can drop it.
    ASSERT_EQ(QLStyleFile::cubeProblem(cube), std::nullopt);
    const auto imported = library().importFile(
        writeOutside("s.json", styleWith("S", {{"lut", {{"file", "Big.cube"}, {"data", cube}}}})));
    ASSERT_TRUE(imported) << imported.error;
    EXPECT_FALSE(QLStyleFile::lookOfStyleJSON(importedText(imported))->hasLUT);
    ASSERT_EQ(imported.value.warnings.size(), 1u);
    EXPECT_NE(imported.value.warnings[0].logText().find("larger than 16 MiB"), std::string::npos)
        << imported.value.warnings[0];
    // The oversized table was not stored.
    EXPECT_FALSE(fs::exists(library().lutDirectory()) && !fs::is_empty(library().lutDirectory()));
}

TEST_F(ImportExportTest, AStyleOfAMillionMembersIsNeitherListedNorImportedAndCostsLittle) {
    const std::string text = tavrilo::test::styleWithUnknownMembers(1'000'000, "Million");
    // The same text goes into the library folder, to test listing, and outside it, to test import.
    writeText(library().directory() / "A1B2.json", text);
    const fs::path outside = writeOutside("million.json", text);
    const auto outcome = test::runInChild(
        [&] {
            // Far beyond a bounded read on a busy machine; an unbounded one never ended.
            const rlimit cpu{30, 30};
            ::setrlimit(RLIMIT_CPU, &cpu);
            // Listing must skip it rather than show it.
            if (!library().userStyles().empty()) return 1;
            const auto imported = library().importFile(outside);
            // The import must fail with exactly the too-many-members error.
            return !imported && imported.error == qlet::style::tooManyMembersError() ? 0 : 2;
        },
        std::size_t(2) << 30);
    ASSERT_TRUE(outcome.exited) << "killed: past the CPU guard or the address space";
    EXPECT_EQ(outcome.status, 0);
    // The listing and the import together may add under 64 MiB.
    EXPECT_LT(outcome.addedKilobytes, 64 * 1024);
}

TEST_F(ImportExportTest, AStyleFileOverTheCapIsRefusedUnread) {
    const fs::path file = writeOutside("huge.json", styleWith("Huge", nlohmann::json::object()));
    // Padding with zeros to one byte past the cap: the file is refused by its size, so the padding
    // is never parsed.
    fs::resize_file(file, kMaxStyleFileBytes + 1);
    const auto imported = library().importFile(file);
    ASSERT_FALSE(imported);
    EXPECT_NE(imported.error.logText().find("larger than 64 MiB"), std::string::npos) << imported.error;
    EXPECT_TRUE(library().userStyles().empty());
    // The refused file is left at its size, untouched.
    EXPECT_EQ(fs::file_size(file), kMaxStyleFileBytes + 1);
}

TEST_F(ImportExportTest, AnEmbeddedLutThatIsNotALutDropsTheLutSection) {
    const auto imported = library().importFile(writeOutside(
        "s.json", styleWith("S", {{"lut", {{"file", "x.cube"}, {"data", "LUT_3D_SIZE 99\n"}}}})));
    ASSERT_TRUE(imported) << imported.error;
    EXPECT_FALSE(QLStyleFile::lookOfStyleJSON(importedText(imported))->hasLUT);
    ASSERT_EQ(imported.value.warnings.size(), 1u);
    EXPECT_NE(imported.value.warnings[0].logText().find("Это не 3D LUT"), std::string::npos);
}

TEST_F(ImportExportTest, BuiltInLookKeepsItsTitleNameAndALutBesideIsStored) {
    const auto builtIn = library().importFile(
        writeOutside("a.json", styleWith("A", {{"lut", {{"file", "ZT Rec.709.cube"}, {"amount", 50}}}})));
    ASSERT_TRUE(builtIn);
    // A style naming the built-in table's file gets the library's name for that built-in.
    EXPECT_EQ(QLStyleFile::lookOfStyleJSON(importedText(builtIn))->lutFile, "Red Edy.cube");

    const std::string cube = cubeText(0.3f);
    writeOutside("Beside.cube", cube);
    const auto beside =
        library().importFile(writeOutside("b.json", styleWith("B", {{"lut", {{"file", "Beside.cube"}}}})));
    ASSERT_TRUE(beside);
    // A table beside the style is stored under its title and content tag.
    EXPECT_EQ(QLStyleFile::lookOfStyleJSON(importedText(beside))->lutFile,
              "Beside-" + platform::hexPrefix(platform::sha256(cube), 4) + ".cube");
}

TEST_F(ImportExportTest, ImportFailuresSaveNothing) {
    const auto missing = library().importFile(root / "outside" / "none.json");
    EXPECT_FALSE(missing);
    // The error names the missing file.
    EXPECT_NE(missing.error.logText().find("none.json"), std::string::npos);

    const auto notStyle = library().importFile(writeOutside("x.json", "[]"));
    EXPECT_FALSE(notStyle);
    // An array in place of an object is refused with this exact sentence.
    EXPECT_EQ(notStyle.error.logText(), "a style file must be a JSON object");
    EXPECT_TRUE(library().userStyles().empty());
}

TEST_F(ImportExportTest, LargePicturesAndVideosAreCopiedBesideOnceAndNotEmbedded) {
    fs::create_directories(library().textureDirectory());
    // 40 MiB that start as a PNG, too large to embed.
    std::string large(40u << 20, '\0');
    large.replace(0, 8, "\x89PNG\r\n\x1a\n");
    writeText(library().textureDirectory() / "big.png", large);
    writeText(library().textureDirectory() / "clip.mp4", "video bytes");
    fs::create_directories(root / "export");

    for (const char* name : {"big.png", "clip.mp4"}) {
        // save() puts the style straight into the library, with no import checks.
        const auto saved =
            library().save(styleWith(name, {{"texture", {{"source", "file"}, {"file", name}}}}));
        ASSERT_TRUE(saved);
        const SavedStyle style{saved.value, name, false};
        // Exporting twice must succeed even though the copies already sit beside the target.
        for (int round = 0; round < 2; ++round) {
            const auto exported =
                library().exportFile(style, root / "export" / (std::string(name) + ".json"));
            ASSERT_TRUE(exported) << exported.error;
        }
        const auto texture = params(readText(root / "export" / (std::string(name) + ".json")))["texture"];
        // The exported style names the copy and carries no data.
        EXPECT_EQ(texture["file"], name);
        EXPECT_FALSE(texture.contains("data"));
    }
    // The copies beside the export hold the whole files.
    EXPECT_EQ(readText(root / "export" / "big.png").size(), large.size());
    EXPECT_EQ(readText(root / "export" / "clip.mp4"), "video bytes");
}

TEST_F(ImportExportTest, ExportOfAStyleWhoseLutIsMissingKeepsTheName) {
    const auto saved =
        library().save(styleWith("S", {{"lut", {{"file", "Gone-12345678.cube"}, {"amount", 40}}}}));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(library().exportFile(SavedStyle{saved.value, "S", false}, root / "out.json"));
    const auto lut = params(readText(root / "out.json"))["lut"];
    // A table that is gone keeps its name in the export, with no data.
    EXPECT_EQ(lut["file"], "Gone-12345678.cube");
    EXPECT_FALSE(lut.contains("data"));
}

TEST_F(ImportExportTest, ATextureTwoStylesUseSurvivesDeletingOne) {
    const auto stored = library().storeTexture(test::makePng(4, 4), "png");
    ASSERT_TRUE(stored);
    const fs::path texture = library().textureDirectory() / stored.value;
    const auto first =
        library().save(styleWith("One", {{"texture", {{"source", "file"}, {"file", stored.value}}}}));
    const auto second =
        library().save(styleWith("Two", {{"texture", {{"source", "file"}, {"file", stored.value}}}}));
    ASSERT_TRUE(first && second);

    ASSERT_TRUE(library().remove(SavedStyle{first.value, "One", false}));
    // Style Two still names the texture, so trashing it leaves it in place.
    library().trashTexture(stored.value, std::nullopt);
    EXPECT_TRUE(fs::exists(texture));

    ASSERT_TRUE(library().remove(SavedStyle{second.value, "Two", false}));
    // The second argument is the texture in use, and that texture is kept.
    library().trashTexture(stored.value, texture); // still the texture in use
    EXPECT_TRUE(fs::exists(texture));
    // With no style naming it and none in use, it moves to the trash's files folder.
    library().trashTexture(stored.value, std::nullopt);
    EXPECT_FALSE(fs::exists(texture));
    EXPECT_TRUE(fs::exists(trashFiles() / stored.value));

    // A texture that is already gone, or an unusable name, is passed over without a failure.
    library().trashTexture(stored.value, std::nullopt); // already gone: nothing happens
    library().trashTexture("../" + stored.value, std::nullopt);
}

TEST_F(ImportExportTest, LutTextRefusesBuiltInAndUnusableNames) {
    const auto stored = library().storeLUT(cubeText(0.5f), "A.cube");
    ASSERT_TRUE(stored);
    EXPECT_EQ(library().lutText(stored.value), cubeText(0.5f));
    // A built-in name, a parent step and a missing name each give no text.
    EXPECT_FALSE(library().lutText("Red Edy.cube"));
    EXPECT_FALSE(library().lutText("../" + stored.value));
    EXPECT_FALSE(library().lutText("missing.cube"));
}

} // namespace
} // namespace tavrilo::app
