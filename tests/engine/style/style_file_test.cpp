/*
 * Tests the style-file helpers: reading a style's JSON into a look with each section's defaults
 * and ranges applied, reading its name, editing the text while keeping members the reader does not
 * know, the built-in LUT names and amounts, and baking a style into cube text. Small builders wrap
 * a params object in a minimal style, and edited output is parsed back so that whole members can
 * be compared.
 */
#include "engine/style/ql_style_file.h"

#include "core/lut/cube.h"
#include "core/lut/sample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// A style with an empty params object, so every section is absent.
const std::string kBare = R"({"format": "quillet.style", "version": 2, "name": "Bare", "params": {}})";

// The params text is pasted in as it is, so it must itself be valid JSON for the result to parse.
std::string withParams(const std::string& params) {
    return R"({"format": "quillet.style", "version": 2, "name": "S", "params": )" + params + "}";
}

// Parsing with no callback and exceptions off returns a discarded value for bad text instead of
// throwing.
nlohmann::json parsed(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

// A 2-point table that inverts each channel, exact at both grid points.
std::string invertingCube() {
    // Entries run with red fastest, so the first line maps input black to white and each output is
    // one minus its input.
    return "LUT_3D_SIZE 2\n"
           "1 1 1\n0 1 1\n1 0 1\n0 0 1\n"
           "1 1 0\n0 1 0\n1 0 0\n0 0 0\n";
}

TEST(QLStyleFileLook, StyleWithoutSectionsGivesAnEmptyLook) {
    const auto look = QLStyleFile::lookOfStyleJSON(kBare);
    ASSERT_TRUE(look);
    // None of the four section flags is set when params has no members.
    EXPECT_FALSE(look->hasMakeup || look->hasCinema || look->hasTexture || look->hasLUT);
    EXPECT_EQ(look->lipsStrength, 0);
    EXPECT_FALSE(look->lipsColor);
    EXPECT_FALSE(look->blushColor);
    EXPECT_TRUE(look->textureFile.empty());
    EXPECT_TRUE(look->lutFile.empty());
}

TEST(QLStyleFileLook, EmptyMakeupSectionTakesTheNewSectionValues) {
    const auto look = QLStyleFile::lookOfStyleJSON(withParams(R"({"makeup": {}})"));
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->hasMakeup);
    EXPECT_FALSE(look->makeupEnabled);
    // An empty makeup section gives 40 where an absent one gave 0, so the reader tells an empty
    // section apart from a missing one.
    EXPECT_EQ(look->lipsStrength, 40);
    EXPECT_EQ(look->lipsFeather, 50);
    EXPECT_EQ(look->wingLift, 50);
    EXPECT_EQ(look->wingWidth, 50);
    // The colours are the section's single-precision defaults widened to double.
    EXPECT_EQ(look->lipsColor, (QLColor{0.75f, 0.2f, 0.3f, 1.0}));
    EXPECT_EQ(look->blushColor, (QLColor{0.9f, 0.45f, 0.45f, 1.0}));
}

TEST(QLStyleFileLook, TextureAndLutSectionsByIndexAndText) {
    const auto look = QLStyleFile::lookOfStyleJSON(withParams(
        R"({"texture": {"source": "file", "blend": "add", "file": "a.png", "data": "QUJD", "loop": false},
            "lut": {"file": "x.cube", "amount": 150, "data": "LUT_3D_SIZE 2"},
            "cinema": {"bokeh": true}})"));
    ASSERT_TRUE(look);
    // Texture source and blend are written as words and read as indices: "file" gives 5 and "add"
    // gives 4.
    EXPECT_EQ(look->textureSource, 5);
    EXPECT_EQ(look->textureBlend, 4);
    EXPECT_EQ(look->textureFile, "a.png");
    EXPECT_EQ(look->textureData, "QUJD");
    EXPECT_FALSE(look->textureLoop);
    EXPECT_TRUE(look->hasLUT);
    EXPECT_EQ(look->lutAmount, 100); // the reader's range applies
    EXPECT_EQ(look->lutData, "LUT_3D_SIZE 2");
    EXPECT_TRUE(look->bokeh);
    // The cinema section names only bokeh, so aperture takes its default of 60.
    EXPECT_EQ(look->aperture, 60);
}

TEST(QLStyleFileName, NotAnObjectGivesTheReaderMessage) {
    tavrilo::text::Message error;
    // "[]" parses but is not an object, and the error is filled with the reader's sentence.
    EXPECT_FALSE(QLStyleFile::nameOfStyleJSON("[]", &error));
    EXPECT_EQ(error.logText(), "a style file must be a JSON object");
    // Unparsable text with a null error pointer still just returns nothing.
    EXPECT_FALSE(QLStyleFile::nameOfStyleJSON("{", nullptr));
    EXPECT_EQ(QLStyleFile::nameOfStyleJSON(kBare, nullptr), "Bare");
}

TEST(QLStyleFileEdit, RenameKeepsUnknownMembersAndNormalises) {
    const std::string text =
        R"({"format": "quillet.style", "name": "Old", "future": [1, 2], "params": {"contrast": 150, "extra": "x"}})";
    // The non-ASCII name has to survive the round trip as UTF-8.
    const auto renamed = QLStyleFile::styleJSONRenamedTo(text, "Новый");
    ASSERT_TRUE(renamed);
    const auto json = parsed(*renamed);
    EXPECT_EQ(json["name"], "Новый");
    EXPECT_EQ(json["future"], nlohmann::json::parse("[1, 2]"));
    EXPECT_EQ(json["params"]["extra"], "x");
    // The out-of-range contrast of 150 is written back as 100, while the unknown "future" and
    // "extra" members are kept.
    EXPECT_EQ(json["params"]["contrast"], 100);
    EXPECT_FALSE(QLStyleFile::styleJSONRenamedTo("not json", "x"));
}

TEST(QLStyleFileEdit, LutFileNeedsALutSectionAndAnEmptyNameRemovesIt) {
    // A style without a LUT section cannot be pointed at a file.
    EXPECT_FALSE(QLStyleFile::styleJSONLutFile(kBare, "a.cube", ""));
    const std::string withLut = withParams(R"({"lut": {"file": "old.cube", "amount": 40}})");

    // The file and data are replaced and the section's amount of 40 is kept.
    const auto pointed = QLStyleFile::styleJSONLutFile(withLut, "new.cube", "DATA");
    ASSERT_TRUE(pointed);
    EXPECT_EQ(parsed(*pointed)["params"]["lut"],
              nlohmann::json::parse(R"({"file": "new.cube", "amount": 40, "data": "DATA"})"));

    // An empty file name removes the whole LUT section.
    const auto removed = QLStyleFile::styleJSONLutFile(withLut, "", "");
    ASSERT_TRUE(removed);
    EXPECT_FALSE(parsed(*removed)["params"].contains("lut"));
}

TEST(QLStyleFileEdit, TextureFileReplacesFileAndEmptyDataDropsData) {
    EXPECT_FALSE(QLStyleFile::styleJSONTextureFile(kBare, "a.png", ""));
    const std::string withTexture = withParams(R"({"texture": {"file": "a.png", "data": "QUJD"}})");
    // Empty data removes the data member rather than storing an empty string.
    const auto edited = QLStyleFile::styleJSONTextureFile(withTexture, "b.png", "");
    ASSERT_TRUE(edited);
    const auto texture = parsed(*edited)["params"]["texture"];
    EXPECT_EQ(texture["file"], "b.png");
    EXPECT_FALSE(texture.contains("data"));
}

TEST(QLStyleFileLuts, BuiltInLookNamesAndAmounts) {
    // These two files are limited to 88, while any other name, or no file, allows the full 100.
    EXPECT_EQ(QLStyleFile::maximumLUTAmountForFile(std::string("ZT Rec.709.cube")), 88);
    EXPECT_EQ(QLStyleFile::maximumLUTAmountForFile(std::string("Red Edy.cube")), 88);
    EXPECT_EQ(QLStyleFile::maximumLUTAmountForFile(std::string("Teal Hour.cube")), 100);
    EXPECT_EQ(QLStyleFile::maximumLUTAmountForFile(std::nullopt), 100);
    EXPECT_EQ(QLStyleFile::protectedLUTTitleForFile(std::string("Kodak_Portra_400_LOG-82207b95.cube")),
              "Portrait Log");
    EXPECT_EQ(QLStyleFile::protectedLUTTitleForFile(std::string("Cine Lut-ecfb560d.cube")), "Amber Log");
    EXPECT_EQ(QLStyleFile::protectedLUTTitleForFile(std::string("ZT Rec.709 2.cube")), "Teal Hour");
    // A title given as a file name is not recognised, so it gets no title.
    EXPECT_FALSE(QLStyleFile::protectedLUTTitleForFile(std::string("Portrait Log")));
    EXPECT_FALSE(QLStyleFile::protectedLUTTitleForFile(std::nullopt));
}

TEST(QLStyleFileLuts, CubeProblemIsTheReadersSentence) {
    EXPECT_FALSE(QLStyleFile::cubeProblem(invertingCube()));
    // A size-2 table needs 8 entries and has only one, so the problem is exactly the sentence
    // parseCube reports.
    const auto problem = QLStyleFile::cubeProblem("LUT_3D_SIZE 2\n0 0 0\n");
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, qlet::lut::parseCube("LUT_3D_SIZE 2\n0 0 0\n").error);
}

TEST(QLStyleFileBake, NeutralStyleBakesNearIdentityWithTitle) {
    // A neutral look with skin protection and everything else at rest: the baked table maps each grid
    // point to itself (sRGB decode and re-encode only).
    const auto cube = QLStyleFile::cubeOfStyleJSON(kBare, std::nullopt, "My Look");
    ASSERT_TRUE(cube);
    EXPECT_NE(cube->find("TITLE \"My Look\""), std::string::npos);
    const auto table = qlet::lut::parseCube(*cube);
    ASSERT_TRUE(table.lut) << table.error;
    ASSERT_EQ(table.lut->size, 33);
    // The index is r + 33 (g + 33 b); 16 on each axis is the grid centre, 16 / 32 = 0.5.
    const qls::float3 mid = table.lut->values[16 + 33 * (16 + 33 * 16)];
    EXPECT_NEAR(mid.x, 0.5, 2e-3);
    EXPECT_NEAR(mid.y, 0.5, 2e-3);
    EXPECT_NEAR(mid.z, 0.5, 2e-3);
    EXPECT_FALSE(QLStyleFile::cubeOfStyleJSON("[]", std::nullopt, "x"));
}

TEST(QLStyleFileBake, TheStylesLutAppliesAtItsAmountAndABadLutIsIgnored) {
    const std::string style = withParams(R"({"lut": {"file": "inv.cube", "amount": 100}})");
    const auto inverted = qlet::lut::parseCube(*QLStyleFile::cubeOfStyleJSON(style, invertingCube(), "t"));
    ASSERT_TRUE(inverted.lut);
    // Black through an inverting table at full amount is white.
    EXPECT_NEAR(inverted.lut->values.front().x, 1.0, 1e-4);

    // LUT data that does not parse is ignored, so black stays black.
    const auto ignored = qlet::lut::parseCube(*QLStyleFile::cubeOfStyleJSON(style, "not a cube", "t"));
    ASSERT_TRUE(ignored.lut);
    EXPECT_NEAR(ignored.lut->values.front().x, 0.0, 1e-4);
}

} // namespace
