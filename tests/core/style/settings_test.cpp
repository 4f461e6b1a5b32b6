/*
 * Tests applyOverride and readSetting, which set and read one look or scene setting by a dotted
 * key. applyOverride parses the value text by the key's kind and stores it the way the style
 * reader stores a member: it clamps, rounds, wraps or resets with a warning. On a refused key or
 * value it returns an error text and leaves the document, the scene and the warnings as they were.
 * readSetting answers an integer (a boolean as 0 or 1) or nothing, and one test checks it against
 * what serializeStyle writes at the same path. Scene keys (exposure, temperature, tint) are held
 * in SceneCorrection, not in the document.
 */
#include "core/style/setting_keys.h"
#include "core/style/settings.h"
#include "core/style/style_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

using namespace qlet::style;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The warnings as the log writes them.
std::vector<std::string> logTexts(const std::vector<tavrilo::text::Message>& messages) {
    // Keeps the messages in order, so ElementsAre checks both the texts and the order in which
    // they were added.
    std::vector<std::string> texts;
    for (const tavrilo::text::Message& message : messages)
        texts.push_back(message.logText());
    return texts;
}

// One override case: the key and value text as given, whether the start document has a LUT
// section, and either the expected error or the value readSetting gives afterwards, with the
// warnings expected after the earlier one.
struct OverrideCase {
    std::string name;
    std::string key;
    std::string value;
    // lut.* keys resolve only while the section exists; LutAmountWithoutLut shows that a missing
    // section makes the key unknown.
    bool withLut = false;
    std::optional<std::string> error;  // the edit fails with this text
    std::optional<int32_t> readBack{}; // else the key reads this afterwards
    std::vector<std::string> warnings{};
};
// Prints only the case name, so gtest output names the case instead of dumping its fields.
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

// A look with values away from their new-style ones, so a rejected value shows as a reset.
StyleDocument startDocument(bool withLut) {
    StyleDocument document;
    document.name = "Start";
    // Contrast 50 and skinProtection false differ from a new document's 0 and true. A value
    // ignored with a warning therefore reads back as the reset value (contrast 0, skinProtection
    // 1), not as the start value.
    document.params.contrast = 50;
    document.params.skinProtection = false;
    // StyleLut fields in order: file, amount, data. The amount of 40 lets LutAmount show the clamp
    // to 100 from a different value.
    if (withLut) document.params.lut = StyleLut{"Film.cube", 40, ""};
    return document;
}

class ApplyOverride : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(ApplyOverride, StoresByTheReaderRulesOrFailsWithoutChanges) {
    const OverrideCase& c = GetParam();
    StyleDocument document = startDocument(c.withLut);
    // Exposure 7, temperature 8 and tint 9 differ from each other and from every expected read, so
    // a failed edit that touched the scene shows in the checks below.
    SceneCorrection scene{7, 8, 9};
    // A warning already present checks that applyOverride appends to the list rather than
    // replacing it, and that a failed edit adds nothing.
    std::vector<tavrilo::text::Message> warnings = {tavrilo::text::Message("earlier")};
    // The written form taken before the edit is what a failed edit must reproduce exactly.
    std::string before = serializeStyle(document);

    std::optional<std::string> error = applyOverride(document, scene, c.key, c.value, warnings);

    // A failed edit must leave everything as it was: the written document, the empty originalJson,
    // all three scene values and the single earlier warning.
    if (c.error) {
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(serializeStyle(document), before);
        EXPECT_EQ(document.originalJson, "");
        EXPECT_EQ(scene.exposure, 7);
        EXPECT_EQ(scene.temperature, 8);
        EXPECT_EQ(scene.tint, 9);
        EXPECT_THAT(logTexts(warnings), ElementsAre("earlier"));
        return;
    }
    // The streamed text is built only when the check fails, which is when error holds a text to
    // print.
    ASSERT_EQ(error, std::nullopt) << *error;
    // The result is read back through readSetting, so a scene key is read from the scene and a
    // document key from the document.
    EXPECT_EQ(readSetting(document, scene, c.key), c.readBack);
    std::vector<std::string> expected = {"earlier"};
    expected.insert(expected.end(), c.warnings.begin(), c.warnings.end());
    EXPECT_THAT(logTexts(warnings), ElementsAreArray(expected));
    // No case names the document's name, so it must stay as startDocument set it.
    EXPECT_EQ(document.name, "Start");
}

// Error for an integer-only key, which in these cases is a scene key. It accepts only plain
// decimal digits with an optional minus that fit in 32 bits. Fractions, a plus sign, spaces, an
// empty text, a lone minus and 2147483648 all get this error.
std::string integerError(const std::string& key, const std::string& value) {
    return key + ": expected an integer, got \"" + value + "\"";
}
// Error for a document key whose value text is not a single JSON number or boolean. It covers
// words, null, NaN, quoted texts, arrays, two values, invalid UTF-8 and numbers beyond double
// range such as 1e400.
std::string kindError(const std::string& key, const std::string& value) {
    return key + ": expected a number or true/false, got \"" + value + "\"";
}
// Error for a key that no setting matches. Matching is exact, so a capital letter, a stray point
// or a path below a leaf all miss.
std::string unknown(const std::string& key) { return "unknown setting \"" + key + "\""; }

// Scene keys clamp to [-100, 100] with a warning naming the bare key: exposure 150 reads 100.
// Document keys warn under their params. path and follow the reader. 12.5 rounds to 13, and 1e3 is
// 1000, clamped to 100. 1e300 is a double but no usable number, so contrast resets to 0. A hue of
// -30 wraps to 330, and -100.4 rounds to -100. A number given to a boolean or to lut.file is
// ignored with a warning instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ApplyOverride,
    ::testing::Values(
        OverrideCase{"ExposureAbove",
                     "exposure",
                     "150",
                     false,
                     {},
                     100,
                     {"exposure: 150 is outside [-100, 100], set to 100"}},
        OverrideCase{"TintLowest",
                     "tint",
                     "-2147483648",
                     false,
                     {},
                     -100,
                     {"tint: -2147483648 is outside [-100, 100], set to -100"}},
        OverrideCase{"TemperatureInRange", "temperature", "-12", false, {}, -12},
        OverrideCase{"ExposureFraction", "exposure", "12.5", false, integerError("exposure", "12.5")},
        OverrideCase{"ExposurePlus", "exposure", "+5", false, integerError("exposure", "+5")},
        OverrideCase{"ExposureSpace", "exposure", " 5", false, integerError("exposure", " 5")},
        OverrideCase{"ExposureTrailing", "exposure", "5 ", false, integerError("exposure", "5 ")},
        OverrideCase{"ExposureEmpty", "exposure", "", false, integerError("exposure", "")},
        OverrideCase{"ExposureMinus", "exposure", "-", false, integerError("exposure", "-")},
        OverrideCase{"ExposureBeyond32Bits", "exposure", "2147483648", false,
                     integerError("exposure", "2147483648")},
        OverrideCase{"ContrastHalf", "contrast", "12.5", false, {}, 13},
        OverrideCase{"ContrastExponent",
                     "contrast",
                     "1e3",
                     false,
                     {},
                     100,
                     {"params.contrast: 1000 is outside [-100, 100], set to 100"}},
        OverrideCase{"ContrastHuge",
                     "contrast",
                     "1e300",
                     false,
                     {},
                     0,
                     {"params.contrast: value is not a usable number, ignored"}},
        OverrideCase{"ContrastBeyondDouble", "contrast", "1e400", false, kindError("contrast", "1e400")},
        OverrideCase{"ContrastWord", "contrast", "abc", false, kindError("contrast", "abc")},
        OverrideCase{"ContrastNull", "contrast", "null", false, kindError("contrast", "null")},
        OverrideCase{"ContrastNaN", "contrast", "NaN", false, kindError("contrast", "NaN")},
        OverrideCase{"ContrastText", "contrast", "\"5\"", false, kindError("contrast", "\"5\"")},
        OverrideCase{"ContrastArray", "contrast", "[5]", false, kindError("contrast", "[5]")},
        OverrideCase{"ContrastTwoValues", "contrast", "5 6", false, kindError("contrast", "5 6")},
        OverrideCase{"ContrastBadUtf8", "contrast", "\"\xff\"", false, kindError("contrast", "\"\xff\"")},
        OverrideCase{"ContrastTrue",
                     "contrast",
                     "true",
                     false,
                     {},
                     0,
                     {"params.contrast: expected a number, ignored"}},
        OverrideCase{"HueWraps", "toning.shadowsHue", "-30", false, {}, 330},
        OverrideCase{"HslKey", "hsl.purple.s", "-100.4", false, {}, -100},
        OverrideCase{"Group", "toning", "5", false, "\"toning\" is a group, set one of its fields"},
        OverrideCase{"NestedGroup", "zones.skin", "5", false,
                     "\"zones.skin\" is a group, set one of its fields"},
        OverrideCase{"CapitalLetter", "Contrast", "5", false, unknown("Contrast")},
        OverrideCase{"EmptyKey", "", "5", false, unknown("")},
        OverrideCase{"TrailingPoint", "contrast.", "5", false, unknown("contrast.")},
        OverrideCase{"LeadingPoint", ".contrast", "5", false, unknown(".contrast")},
        OverrideCase{"TwoPoints", "toning..balance", "5", false, unknown("toning..balance")},
        OverrideCase{"BelowALeaf", "contrast.x", "5", false, unknown("contrast.x")},
        OverrideCase{"SceneKeyBelowParams", "params.contrast", "5", false, unknown("params.contrast")},
        OverrideCase{"BooleanOff", "skinProtection", "true", false, {}, 1},
        OverrideCase{"BooleanAsNumber",
                     "skinProtection",
                     "0",
                     false,
                     {},
                     1,
                     {"params.skinProtection: expected true or false, ignored"}},
        OverrideCase{"LutAmount",
                     "lut.amount",
                     "130",
                     true,
                     {},
                     100,
                     {"params.lut.amount: 130 is outside [0, 100], set to 100"}},
        OverrideCase{"LutAmountWithoutLut", "lut.amount", "30", false, unknown("lut.amount")},
        OverrideCase{"LutFileNumber",
                     "lut.file",
                     "5",
                     true,
                     {},
                     std::nullopt,
                     {"params.lut.file: expected text, ignored"}},
        OverrideCase{"MakeupWithoutSection", "makeup.contour", "3", false, unknown("makeup.contour")}),
    [](const auto& info) { return info.param.name; });

// A number where the LUT section needs its file text drops the whole section, as the reader does
// with a lut that has no usable file. lut.amount then reads nothing.
TEST(ApplyOverride, NumberOnLutFileDropsTheSection) {
    StyleDocument document = startDocument(true);
    SceneCorrection scene;
    std::vector<tavrilo::text::Message> warnings;
    ASSERT_EQ(applyOverride(document, scene, "lut.file", "5", warnings), std::nullopt);
    EXPECT_FALSE(document.params.lut.has_value());
    EXPECT_EQ(readSetting(document, scene, "lut.amount"), std::nullopt);
}

// A document parsed from text keeps that text in originalJson, including params members it does
// not know. Overriding one of those members edits the kept text without touching known values or
// the name.
TEST(ApplyOverride, EditKeepsOtherValuesAndUnknownMembers) {
    StyleLoadResult read = parseStyle(
        R"({"format": "quillet.style", "name": "Old", "params": {"futureSlider": 4, "contrast": 9, "sharpness": 20}})");
    ASSERT_TRUE(read.document);
    StyleDocument document = *read.document;
    SceneCorrection scene;
    std::vector<tavrilo::text::Message> warnings;
    // futureSlider names no known setting. It is accepted here because the kept params object
    // already holds that member.
    ASSERT_EQ(applyOverride(document, scene, "futureSlider", "5.5", warnings), std::nullopt);
    EXPECT_EQ(document.params.contrast, 9);
    EXPECT_EQ(document.params.sharpness, 20);
    EXPECT_EQ(document.name, "Old");
    // The kept member is set although the look has no use for it; it reads as nothing (a fraction).
    EXPECT_NE(document.originalJson.find("\"futureSlider\":5.5"), std::string::npos) << document.originalJson;
    EXPECT_EQ(readSetting(document, scene, "futureSlider"), std::nullopt);
    // A whole value written over the fraction reads back as the integer 6.
    ASSERT_EQ(applyOverride(document, scene, "futureSlider", "6", warnings), std::nullopt);
    EXPECT_EQ(readSetting(document, scene, "futureSlider"), 6);
    // Neither edit of the unknown member raised a warning.
    EXPECT_TRUE(warnings.empty());
}

// A scene key changes only the SceneCorrection: originalJson stays empty and the written look
// holds no temperature of -40.
TEST(ApplyOverride, SceneKeyLeavesTheDocument) {
    StyleDocument document = startDocument(false);
    SceneCorrection scene;
    std::vector<tavrilo::text::Message> warnings;
    ASSERT_EQ(applyOverride(document, scene, "temperature", "-40", warnings), std::nullopt);
    EXPECT_EQ(scene.temperature, -40);
    EXPECT_EQ(document.originalJson, "");
    EXPECT_EQ(serializeStyle(document).find("temperature\": -40"), std::string::npos);
}

// What the written document holds at a key's path below "params": an integer or a boolean as a
// number, anything else (no member, a group, a text, a colour, a fraction) as nothing.
std::optional<int32_t> heldByWrittenDocument(const StyleDocument& document, std::string_view key) {
    // Parsed from a fresh serialization, so the answer does not depend on how readSetting walks
    // the document's fields.
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(serializeStyle(document));
    const nlohmann::ordered_json* current = &root["params"];
    // Walks the key one dot-separated part at a time. An empty key, or two points in a row, yields
    // an empty part that is looked up like any other.
    for (size_t start = 0;;) {
        const size_t dot = key.find('.', start);
        // Without a further point the rest of the key is the last part; npos as the count takes
        // everything up to the end.
        const std::string part(key.substr(start, dot == std::string_view::npos ? key.npos : dot - start));
        // A missing member, or a part below a number, text, array or null, ends the walk with
        // nothing.
        if (!current->is_object() || !current->contains(part)) return std::nullopt;
        current = &(*current)[part];
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Booleans count as 1 and 0, matching how readSetting reports them.
    if (current->is_boolean()) return current->get<bool>() ? 1 : 0;
    // Only integers that fit in int32_t count; 3000000000 or a fraction such as 5.5 gives nothing.
    if (current->is_number_integer() && current->get<int64_t>() >= INT32_MIN &&
        current->get<int64_t>() <= INT32_MAX)
        return int32_t(current->get<int64_t>());
    return std::nullopt;
}

// A setting is read from the document's fields rather than from the document written and parsed
// again; whatever the document, it must read what the written document holds.
TEST(ReadSettingOfAnyDocument, ReadsWhatTheWrittenDocumentHolds) {
    const auto read = [](const std::string& text) { return *parseStyle(text).document; };
    // The documents are chosen so that reading from fields could differ from the written form.
    // There is a new one and one with unknown members in every section. One has sections of the
    // wrong JSON kind, which the reader drops. The last has sections removed after reading while
    // its originalJson still holds them.
    std::vector<std::pair<const char*, StyleDocument>> documents;
    documents.emplace_back("new", StyleDocument());
    documents.emplace_back("every section and members of a newer version",
                           read(R"({"format": "quillet.style", "params": {
        "future": 5, "contrast": 30, "halation": 40, "toning": {"extra": 7, "shadowsHue": -30},
        "makeup": {"lips": {"strength": 70, "x": 3}}, "cinema": {}, "texture": {"source": "dust"},
        "lut": {"file": "a.cube", "amount": 50, "note": 1}}})"));
    documents.emplace_back("sections of the wrong kind",
                           read(R"({"format": "quillet.style", "params": {"makeup": "pink", "cinema": 4,
        "texture": [1], "lut": {"amount": 50}, "toning": 5}})"));
    StyleDocument sectionDropped = read(
        R"({"format": "quillet.style", "params": {"makeup": {"lips": {"strength": 30}}, "cinema": {}}})");
    // The writer omits a section that was reset, so makeup and cinema must read as nothing even
    // though the kept text still has them.
    sectionDropped.params.makeup.reset();
    sectionDropped.params.cinema.reset();
    documents.emplace_back("sections dropped after reading", sectionDropped);

    // Keys beyond the known ones: unknown members, members below known groups, group names, a path
    // below a leaf, the empty key and a path to nothing.
    std::vector<std::string> keys = {"future", "toning.extra", "makeup.lips.x", "lut.note", "toning",
                                     "makeup", "cinema",       "halation",      "lut",      "contrast.x",
                                     "",       "nothing.here"};
    // Every known non-scene key is added; scene keys are left out because they are not stored
    // under params.
    for (const SettingKeyInfo& info : allSettingKeys())
        if (!info.isSceneKey()) keys.emplace_back(info.key);
    // A default scene is enough, since no scene key is checked.
    const SceneCorrection scene;
    for (const auto& [name, document] : documents)
        for (const std::string& key : keys)
            EXPECT_EQ(readSetting(document, scene, key), heldByWrittenDocument(document, key))
                << name << ": \"" << key << '"';
}

struct ReadCase {
    std::string key;
    std::optional<int32_t> value;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.key << '"'; }

class ReadSetting : public ::testing::TestWithParam<ReadCase> {};

// The texture section with source 2 and an empty makeup section are set in code. The kept text
// adds members outside int32 range, a null and a text, and each of them must read as nothing.
TEST_P(ReadSetting, NewDocumentWithTexture) {
    StyleDocument document;
    document.params.texture = StyleTexture{};
    document.params.texture->source = 2;
    document.params.makeup = StyleMakeup{};
    document.originalJson = R"({"params": {"big": 3000000000, "small": -3000000000, "n": null, "t": "x"}})";
    // The scene has exposure -5, so exposure reads -5 while tint reads 0.
    SceneCorrection scene{-5, 0, 0};
    EXPECT_EQ(readSetting(document, scene, GetParam().key), GetParam().value);
}

// Defaults show through: vignette.round 100, makeup.lips.strength 40, texture.loop 1.
// makeup.lips.color is a colour and toning is a group, so both read nothing. lut.amount reads
// nothing without a LUT section. texture.source is written as a name rather than a number, so it
// reads nothing although it holds 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadSetting,
    ::testing::Values(ReadCase{"skinProtection", 1}, ReadCase{"vignette.round", 100},
                      ReadCase{"exposure", -5}, ReadCase{"tint", 0}, ReadCase{"grain.forStream", 0},
                      ReadCase{"makeup.lips.strength", 40}, ReadCase{"makeup.lips.color", std::nullopt},
                      ReadCase{"toning", std::nullopt}, ReadCase{"lut.amount", std::nullopt},
                      ReadCase{"texture.source", std::nullopt}, ReadCase{"texture.loop", 1},
                      ReadCase{"big", std::nullopt}, ReadCase{"small", std::nullopt},
                      ReadCase{"n", std::nullopt}, ReadCase{"t", std::nullopt}, ReadCase{"", std::nullopt},
                      ReadCase{"Contrast", std::nullopt}));

} // namespace
