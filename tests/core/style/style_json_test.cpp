/*
 * Tests parseStyle and serializeStyle, the reader and writer of style files. The reader refuses a
 * text outright, with no document, one error and no warnings, when it is not JSON, is not an
 * object or lacks the exact format marker. Otherwise it yields a document and fixes each bad
 * member by a rule: clamp, round, wrap, reset to the default or drop a section. Each fix adds one
 * warning, in reading order. The document keeps its input in originalJson, and the writer edits
 * that text in place, so unknown members and the order of known ones survive a read and a write.
 */
#include "core/style/setting_keys.h"
#include "core/style/style_json.h"

#include "tests/support/comma_locale.h"
#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace qlet::style;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The warnings as the log writes them.
std::vector<std::string> logTexts(const std::vector<tavrilo::text::Message>& messages) {
    // Keeps the order, so ElementsAre compares the warnings in the order the reader raised them.
    std::vector<std::string> texts;
    for (const tavrilo::text::Message& message : messages)
        texts.push_back(message.logText());
    return texts;
}

// Puts a params value, inserted as raw text that need not be an object, into the smallest text
// carrying the format marker.
std::string withParams(const std::string& params) {
    return R"({"format": "quillet.style", "params": )" + params + "}";
}

// An integer member of the look by key; nothing when its section is absent.
std::optional<int32_t> integerAt(const Style& look, const std::string& key) {
    // The key's table entry supplies accessors into a look; an unknown key fails the test and
    // reads nothing.
    const SettingKeyInfo* info = findSettingKey(key);
    EXPECT_NE(info, nullptr) << key;
    if (!info) return std::nullopt;
    // The accessors hand back writable pointers, so they are given a copy and a throwaway scene
    // rather than the const look.
    Style copy = look;
    SceneCorrection scene;
    // Boolean keys have their own accessor and read as 1 or 0.
    if (info->type == SettingType::Boolean) {
        bool* value = info->boolean(copy);
        // A null pointer means the key's section is absent.
        return value ? std::optional<int32_t>(*value ? 1 : 0) : std::nullopt;
    }
    // Integer accessors also take a scene, because scene keys resolve into it.
    int32_t* value = info->integer(copy, scene);
    return value ? std::optional<int32_t>(*value) : std::nullopt;
}

// ---- texts that are not style files ----

struct FatalCase {
    std::string name;
    std::string text;
    std::string error;
};
void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class StyleFatal : public ::testing::TestWithParam<FatalCase> {};

// A refusal gives no document and no warnings: fixes are reported only for texts that pass these
// checks.
TEST_P(StyleFatal, FailsWithItsErrorAndNoWarnings) {
    StyleLoadResult result = parseStyle(GetParam().text);
    EXPECT_FALSE(result.document.has_value());
    EXPECT_EQ(result.error.logText(), GetParam().error);
    EXPECT_THAT(logTexts(result.warnings), IsEmpty());
}

// The three refusal texts: the text does not parse, it parses but is not an object, or it is an
// object without the exact format marker.
const std::string kNotJson = "not valid JSON";
const std::string kNotObject = "a style file must be a JSON object";
const std::string kBadFormat = "not a style file: \"format\" must be \"quillet.style\"";

// Every parse failure maps to kNotJson. That covers trailing text, comments, NaN and Infinity
// literals, invalid or truncated UTF-8, and a text ending in a NUL byte (the length 28 includes
// it). Numbers beyond double range fail too. Nesting past the reader's limit also counts, both as
// 100000 unclosed brackets and as 300 balanced arrays inside params, while 200 pass below. The
// format match is case-sensitive, and a number never matches.
INSTANTIATE_TEST_SUITE_P(
    Texts, StyleFatal,
    ::testing::Values(
        FatalCase{"Empty", "", kNotJson}, FatalCase{"OpenBrace", "{", kNotJson},
        FatalCase{"TrailingText", R"({"format": "quillet.style"} x)", kNotJson},
        FatalCase{"Comment", "/* c */ {\"format\": \"quillet.style\"}", kNotJson},
        FatalCase{"NanLiteral", withParams(R"({"contrast": NaN})"), kNotJson},
        FatalCase{"InfinityLiteral", withParams(R"({"contrast": Infinity})"), kNotJson},
        FatalCase{"InvalidUtf8InName", "{\"format\": \"quillet.style\", \"name\": \"a\xff\xfe\"}", kNotJson},
        FatalCase{"TruncatedUtf8", "{\"format\": \"quillet.style\", \"name\": \"\xd0\"}", kNotJson},
        FatalCase{"NulByte", std::string("{\"format\": \"quillet.style\"}\0", 28), kNotJson},
        // The JSON parser refuses numbers beyond the double range outright.
        FatalCase{"BeyondDouble", withParams(R"({"contrast": 1e400})"), kNotJson},
        FatalCase{"BeyondDoubleDigits", withParams("{\"contrast\": " + std::string(400, '9') + "}"),
                  kNotJson},
        FatalCase{"Array", "[]", kNotObject}, FatalCase{"Number", "42", kNotObject},
        FatalCase{"NoFormat", "{}", kBadFormat},
        FatalCase{"FormatCase", R"({"format": "Quillet.Style"})", kBadFormat},
        FatalCase{"FormatNotText", R"({"format": 1})", kBadFormat},
        FatalCase{"DeepArrays", std::string(100000, '['), kNotJson},
        FatalCase{"DeepValidNesting",
                  withParams(R"({"x": )" + std::string(300, '[') + std::string(300, ']') + "}"), kNotJson}),
    [](const auto& info) { return info.param.name; });

// 200 nested arrays stay within the limit, and the unknown member x is written back.
TEST(StyleRead, NestingWithinTheLimitIsKept) {
    std::string deep = std::string(200, '[') + std::string(200, ']');
    StyleLoadResult result = parseStyle(withParams(R"({"x": )" + deep + "}"));
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_NE(serializeStyle(*result.document).find("\"x\""), std::string::npos);
}

TEST(StyleRead, FormatOnlyGivesANewDocumentAndOneWarning) {
    StyleLoadResult result = parseStyle(R"({"format": "quillet.style"})");
    ASSERT_TRUE(result.document);
    EXPECT_THAT(logTexts(result.warnings), ElementsAre("params: missing, using default values"));
    const StyleDocument& document = *result.document;
    EXPECT_EQ(document.name, "");
    EXPECT_EQ(document.source, 0);
    EXPECT_EQ(document.params.vignette.round, 100);
    EXPECT_TRUE(document.params.skinProtection);
    EXPECT_FALSE(document.params.makeup || document.params.cinema || document.params.texture ||
                 document.params.lut);
}

// originalJson holds the exact input, including CRLF, trailing spaces and non-ASCII bytes, since
// the writer edits this text rather than rebuilding it.
TEST(StyleRead, KeepsTheInputTextByteForByte) {
    std::string text = "{\"format\":\"quillet.style\",\r\n \"name\": \"Пленка\"}  ";
    StyleLoadResult result = parseStyle(text);
    ASSERT_TRUE(result.document);
    EXPECT_EQ(result.document->originalJson, text);
    EXPECT_EQ(result.document->name, "Пленка");
}

// ---- top-level members ----

struct TopCase {
    std::string name;
    std::string members; // inserted after "format"
    std::vector<std::string> warnings;
};
void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }

class StyleTopLevel : public ::testing::TestWithParam<TopCase> {};

// Each case's members sit between format and an empty params, which warns about nothing, so every
// warning comes from the members under test.
TEST_P(StyleTopLevel, WarnsExactly) {
    StyleLoadResult result =
        parseStyle(R"({"format": "quillet.style", )" + GetParam().members + R"(, "params": {}})");
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_THAT(logTexts(result.warnings), ElementsAreArray(GetParam().warnings));
}

// The suffix of the newer-version warning.
const std::string kNewer = "; unknown fields are kept but not used";

// Only an integer version above 2 warns, and it is echoed in full even at 18446744073709551615.
// 3.0, "3", 1 and -7 are taken silently. Name, createdAt, source.type and referenceThumbnail of
// the wrong kind pass without a warning. A source that is not an object warns, and an unknown type
// name warns and falls back to manual.
INSTANTIATE_TEST_SUITE_P(
    Members, StyleTopLevel,
    ::testing::Values(
        TopCase{"Version3", R"("version": 3)", {"written by a newer version (3)" + kNewer}},
        TopCase{"VersionHuge",
                R"("version": 18446744073709551615)",
                {"written by a newer version (18446744073709551615)" + kNewer}},
        TopCase{"VersionFraction", R"("version": 3.0)", {}}, TopCase{"VersionText", R"("version": "3")", {}},
        TopCase{"VersionOld", R"("version": 1)", {}}, TopCase{"VersionNegative", R"("version": -7)", {}},
        TopCase{"NameNotText", R"("name": 5, "createdAt": [])", {}},
        TopCase{"SourceNotObject", R"("source": "auto")", {"source: expected an object, ignored"}},
        TopCase{"SourceTypeUnknown",
                R"("source": {"type": "Auto"})",
                {"source.type: unknown value \"Auto\", using \"manual\""}},
        TopCase{"SourceTypeNotText", R"("source": {"type": 1, "referenceThumbnail": 5})", {}}),
    [](const auto& info) { return info.param.name; });

// A params that is not an object gives two warnings in order: the wrong kind, then the fallback to
// defaults for a missing params.
TEST(StyleRead, ParamsThatAreNotAnObject) {
    StyleLoadResult result = parseStyle(R"({"format": "quillet.style", "params": [1]})");
    ASSERT_TRUE(result.document);
    EXPECT_THAT(logTexts(result.warnings),
                ElementsAre("params: expected an object, ignored", "params: missing, using default values"));
}

// Source type names map to numbers, reference to 2 and auto to 1; the thumbnail, name and
// createdAt texts are stored as given.
TEST(StyleRead, SourceTypesAndThumbnail) {
    StyleLoadResult result = parseStyle(
        R"({"format": "quillet.style", "name": "N", "createdAt": "2024", "source": {"type": "reference",
        "referenceThumbnail": "abc="}, "params": {}})");
    ASSERT_TRUE(result.document);
    EXPECT_EQ(result.document->source, 2);
    EXPECT_EQ(result.document->referenceThumbnail, "abc=");
    EXPECT_EQ(result.document->name, "N");
    EXPECT_EQ(result.document->createdAt, "2024");
    EXPECT_EQ(parseStyle(R"({"format": "quillet.style", "source": {"type": "auto"}, "params": {}})")
                  .document->source,
              1);
}

// ---- members of "params" ----

struct ParamCase {
    std::string name;
    std::string params;
    std::string key;
    std::optional<int32_t> stored; // nothing: the key's section is absent
    std::vector<std::string> warnings;
};
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

class StyleParams : public ::testing::TestWithParam<ParamCase> {};

// Each case reads one member through integerAt, so rounding, clamping and wrapping are checked on
// the stored integer.
TEST_P(StyleParams, StoresAndWarnsByTheMemberRules) {
    const ParamCase& c = GetParam();
    // Halation may be a bare number, taken as its amount with range [0, 100]; a text there is
    // dropped as a wrong-kind object and its amount stays 0.
    StyleLoadResult result = parseStyle(withParams(c.params));
    ASSERT_TRUE(result.document) << result.error;
    // A key of an absent section reads nothing. Makeup given as a text is dropped. A lut without a
    // non-empty file text is dropped too, although its amount is still checked and warned about,
    // as LutEmptyFile shows with 500.
    EXPECT_EQ(integerAt(result.document->params, c.key), c.stored);
    // Warnings follow the reader's member order, not the text's: ReadingOrder lists contrast
    // before vignette although the text has them the other way round.
    EXPECT_THAT(logTexts(result.warnings), ElementsAreArray(c.warnings));
}

// Numbers round half away from zero before clamping. -150.5 becomes -151, then -100, and the
// warning shows -151; -0.5 is -1, while the double just under 0.5 stays 0. Texts, null and
// booleans reset to the default with a warning. Values with no usable integer (1e10, -10000000000,
// 18446744073709551615, thirty nines) are ignored, yet 1000000000 clamps to 100. Hues wrap modulo
// 360: -30 is 330, 725 is 5, -1000000000 is 80. When a key repeats, the last value wins.
INSTANTIATE_TEST_SUITE_P(
    Members, StyleParams,
    ::testing::Values(
        ParamCase{"ContrastAbove",
                  R"({"contrast": 150})",
                  "contrast",
                  100,
                  {"params.contrast: 150 is outside [-100, 100], set to 100"}},
        ParamCase{"ContrastBelowFraction",
                  R"({"contrast": -150.5})",
                  "contrast",
                  -100,
                  {"params.contrast: -151 is outside [-100, 100], set to -100"}},
        ParamCase{"HalfUp", R"({"contrast": 12.5})", "contrast", 13, {}},
        ParamCase{"HalfDown", R"({"contrast": -12.5})", "contrast", -13, {}},
        ParamCase{"MinusHalf", R"({"contrast": -0.5})", "contrast", -1, {}},
        ParamCase{"JustBelowHalf", R"({"contrast": 0.49999999999999994})", "contrast", 0, {}},
        ParamCase{"Exponent", R"({"contrast": 1e1})", "contrast", 10, {}},
        ParamCase{
            "Text", R"({"contrast": "12"})", "contrast", 0, {"params.contrast: expected a number, ignored"}},
        ParamCase{
            "Null", R"({"contrast": null})", "contrast", 0, {"params.contrast: expected a number, ignored"}},
        ParamCase{"NanText",
                  R"({"contrast": "NaN"})",
                  "contrast",
                  0,
                  {"params.contrast: expected a number, ignored"}},
        ParamCase{"Boolean",
                  R"({"contrast": true})",
                  "contrast",
                  0,
                  {"params.contrast: expected a number, ignored"}},
        ParamCase{"Huge",
                  R"({"contrast": 1e10})",
                  "contrast",
                  0,
                  {"params.contrast: value is not a usable number, ignored"}},
        ParamCase{"HugeNegativeInteger",
                  R"({"contrast": -10000000000})",
                  "contrast",
                  0,
                  {"params.contrast: value is not a usable number, ignored"}},
        ParamCase{"HugeUnsigned",
                  R"({"contrast": 18446744073709551615})",
                  "contrast",
                  0,
                  {"params.contrast: value is not a usable number, ignored"}},
        ParamCase{"LongDigits",
                  "{\"contrast\": " + std::string(30, '9') + "}",
                  "contrast",
                  0,
                  {"params.contrast: value is not a usable number, ignored"}},
        ParamCase{"OneBillion",
                  R"({"contrast": 1000000000})",
                  "contrast",
                  100,
                  {"params.contrast: 1000000000 is outside [-100, 100], set to 100"}},
        ParamCase{"HueNegative", R"({"toning": {"shadowsHue": -30}})", "toning.shadowsHue", 330, {}},
        ParamCase{"Hue360", R"({"toning": {"highlightsHue": 360}})", "toning.highlightsHue", 0, {}},
        ParamCase{"Hue725", R"({"toning": {"shadowsHue": 725}})", "toning.shadowsHue", 5, {}},
        ParamCase{"HueBillion", R"({"toning": {"shadowsHue": -1000000000}})", "toning.shadowsHue", 80, {}},
        ParamCase{"GroupNotObject",
                  R"({"toning": 5, "contrast": 1})",
                  "toning.balance",
                  0,
                  {"params.toning: expected an object, ignored"}},
        ParamCase{"HslChannelNotObject",
                  R"({"hsl": {"red": 5}})",
                  "hsl.red.h",
                  0,
                  {"params.hsl.red: expected an object, ignored"}},
        ParamCase{"HslValue", R"({"hsl": {"magenta": {"l": -7}}})", "hsl.magenta.l", -7, {}},
        ParamCase{"ZoneRestTint",
                  R"({"zones": {"rest": {"tint": 300}}})",
                  "zones.rest.tint",
                  100,
                  {"params.zones.rest.tint: 300 is outside [-100, 100], set to 100"}},
        ParamCase{"HalationNumber", R"({"halation": 40})", "halation.amount", 40, {}},
        ParamCase{"HalationNumberRange",
                  R"({"halation": 140})",
                  "halation.amount",
                  100,
                  {"params.halation: 140 is outside [0, 100], set to 100"}},
        ParamCase{"HalationText",
                  R"({"halation": "40"})",
                  "halation.amount",
                  0,
                  {"params.halation: expected an object, ignored"}},
        ParamCase{"HalationMode",
                  R"({"halation": {"mode": 3}})",
                  "halation.mode",
                  1,
                  {"params.halation.mode: 3 is outside [0, 1], set to 1"}},
        ParamCase{"BooleanAsNumber",
                  R"({"skinProtection": 0})",
                  "skinProtection",
                  1,
                  {"params.skinProtection: expected true or false, ignored"}},
        ParamCase{"BooleanFalse", R"({"skinProtection": false})", "skinProtection", 0, {}},
        ParamCase{"MakeupNotObject",
                  R"({"makeup": "x"})",
                  "makeup.lips.strength",
                  std::nullopt,
                  {"params.makeup: expected an object, ignored"}},
        ParamCase{"MakeupEmpty", R"({"makeup": {"enabled": true}})", "makeup.lips.strength", 40, {}},
        ParamCase{"MakeupLipsNotObject",
                  R"({"makeup": {"lips": 2}})",
                  "makeup.lips.strength",
                  40,
                  {"params.makeup.lips: expected an object, ignored"}},
        ParamCase{"CinemaEmpty", R"({"cinema": {}})", "cinema.aperture", 60, {}},
        ParamCase{"CinemaAllRejected",
                  R"({"cinema": {"bokeh": 1, "aperture": "x"}})",
                  "cinema.aperture",
                  60,
                  {"params.cinema.bokeh: expected true or false, ignored",
                   "params.cinema.aperture: expected a number, ignored"}},
        ParamCase{"TextureSourceWrongCase", R"({"texture": {"source": "Grain"}})", "texture.source", 0, {}},
        ParamCase{"TextureSourceNumber",
                  R"({"texture": {"source": 3}})",
                  "texture.source",
                  0,
                  {"params.texture.source: expected text, ignored"}},
        ParamCase{
            "TextureSourceName", R"({"texture": {"source": "kestan-hair-dust"}})", "texture.source", 9, {}},
        ParamCase{"TextureBlendName", R"({"texture": {"blend": "add"}})", "texture.blend", 4, {}},
        ParamCase{"TextureEmpty", R"({"texture": {}})", "texture.scale", 50, {}},
        ParamCase{"LutWithoutFile", R"({"lut": {"amount": 50}})", "lut.amount", std::nullopt, {}},
        ParamCase{"LutEmptyFile",
                  R"({"lut": {"file": "", "amount": 500}})",
                  "lut.amount",
                  std::nullopt,
                  {"params.lut.amount: 500 is outside [0, 100], set to 100"}},
        ParamCase{"LutFileNotText",
                  R"({"lut": {"file": 5}})",
                  "lut.amount",
                  std::nullopt,
                  {"params.lut.file: expected text, ignored"}},
        ParamCase{"LutDefaultAmount", R"({"lut": {"file": "a.cube"}})", "lut.amount", 100, {}},
        ParamCase{"DuplicateKeyLastWins", R"({"contrast": 5, "contrast": 7})", "contrast", 7, {}},
        ParamCase{"ReadingOrder",
                  R"({"vignette": {"size": -1}, "contrast": 101})",
                  "vignette.size",
                  0,
                  {"params.contrast: 101 is outside [-100, 100], set to 100",
                   "params.vignette.size: -1 is outside [0, 100], set to 0"}}),
    [](const auto& info) { return info.param.name; });

struct ColorCase {
    std::string name;
    std::string lips;
    StyleColor stored;
    std::vector<std::string> warnings;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class StyleColors : public ::testing::TestWithParam<ColorCase> {};

// A colour is read only as exactly three numbers. Each component outside [0, 1] clamps with one
// warning of its own. Any other shape keeps the new section's colour with one warning.
TEST_P(StyleColors, ClampsOrIgnores) {
    StyleLoadResult result =
        parseStyle(withParams(R"({"makeup": {"lips": {"color": )" + GetParam().lips + "}}}"));
    ASSERT_TRUE(result.document && result.document->params.makeup);
    EXPECT_EQ(result.document->params.makeup->lipsColor, GetParam().stored);
    EXPECT_THAT(logTexts(result.warnings), ElementsAreArray(GetParam().warnings));
}

const std::string kClamped = "params.makeup.lips.color: out of range, clamped";
const std::string kNotColor = "params.makeup.lips.color: expected [r, g, b], ignored";
// The lips colour of a new makeup section, expected whenever the given colour is refused.
const StyleColor kNewLips{0.75f, 0.2f, 0.3f};

// 1e300 clamps to 1 and -1e300 to 0 like any out-of-range number. 1e-50 lies inside [0, 1], so it
// raises no warning, though as a float it becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Values, StyleColors,
    ::testing::Values(ColorCase{"InRange", "[0.5, 0, 1]", {0.5f, 0.0f, 1.0f}, {}},
                      ColorCase{"OneAbove", "[1.5, 0, 0]", {1.0f, 0.0f, 0.0f}, {kClamped}},
                      ColorCase{
                          "ThreeOut", "[2, -1, 1e300]", {1.0f, 0.0f, 1.0f}, {kClamped, kClamped, kClamped}},
                      ColorCase{"BeyondFloat", "[-1e300, 0, 1e-50]", {0.0f, 0.0f, 0.0f}, {kClamped}},
                      ColorCase{"TwoComponents", "[1, 0]", kNewLips, {kNotColor}},
                      ColorCase{"FourComponents", "[1, 0, 0, 0]", kNewLips, {kNotColor}},
                      ColorCase{"TextComponent", R"([1, "0", 0])", kNewLips, {kNotColor}},
                      ColorCase{"Object", R"({"r": 1})", kNewLips, {kNotColor}}),
    [](const auto& info) { return info.param.name; });

// ---- writing ----

// A style in the writer's own layout, with members this version does not know at every level and
// known members out of their usual order.
const char* const kKeptText = R"({
  "unknownFirst": {
    "nested": [
      1,
      "два"
    ]
  },
  "format": "quillet.style",
  "name": "Мой стиль",
  "version": 5,
  "createdAt": "2024-01-01T00:00:00Z",
  "source": {
    "futureField": true,
    "type": "auto",
    "referenceThumbnail": null
  },
  "params": {
    "contrast": 10,
    "futureSlider": 77,
    "highlights": 0,
    "shadows": 0,
    "blacks": 0,
    "saturation": 0,
    "density": 0,
    "toning": {
      "shadowsHue": 330,
      "extra": "x",
      "shadowsAmount": 0,
      "highlightsHue": 0,
      "highlightsAmount": 0,
      "balance": 0
    },
    "hsl": {
      "red": {
        "h": 0,
        "s": 0,
        "l": 0,
        "w": 1
      },
      "orange": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "yellow": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "green": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "cyan": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "blue": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "purple": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "magenta": {
        "h": 0,
        "s": 0,
        "l": 0
      },
      "teal": {}
    },
    "vignette": {
      "amount": 0,
      "size": 50,
      "round": 100,
      "oval": 0
    },
    "bloom": {
      "amount": 0,
      "size": 50
    },
    "halation": {
      "amount": 0,
      "size": 0,
      "mode": 0
    },
    "grain": {
      "amount": 0,
      "size": 50,
      "forStream": false
    },
    "zones": {
      "skin": {
        "exposure": 0,
        "temperature": 0,
        "tint": 0,
        "saturation": 0
      },
      "rest": {
        "exposure": 0,
        "temperature": 0,
        "tint": 0,
        "saturation": 0
      }
    },
    "skinProtection": true,
    "skinProtectionTransition": 50,
    "highlightRecovery": 0,
    "sharpness": 0,
    "textureDetail": 0,
    "skinTone": {
      "undertone": 0,
      "evenness": 0,
      "shield": 0,
      "clean": 0
    },
    "makeup": "kept as it is",
    "texture": {
      "source": "grain",
      "blend": "overlay",
      "amount": 50,
      "scale": 50,
      "loop": true,
      "file": "",
      "sparkle": 3
    },
    "lut": {
      "file": "Film.cube",
      "amount": 80,
      "future": null
    }
  },
  "unknownLast": 1.5
}
)";

// The text is in the writer's exact layout, so reading and writing it gives the same bytes.
// Unknown members at every level, the makeup text the reader refused and known members out of
// their usual order all stay where they were.
TEST(StyleWrite, KeepsUnknownMembersInPlaceAndInOrder) {
    StyleLoadResult result = parseStyle(kKeptText);
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_THAT(logTexts(result.warnings), ElementsAre("written by a newer version (5)" + kNewer,
                                                       "params.makeup: expected an object, ignored"));
    EXPECT_EQ(result.document->params.toning.shadowsHue, 330);
    EXPECT_EQ(result.document->params.texture->blend, 1);
    EXPECT_EQ(serializeStyle(*result.document), kKeptText);
}

// Changed values overwrite their members where they stand. Contrast stays before futureSlider and
// the reset lut disappears. The new texture data is appended after the unknown sparkle member, and
// the name stays just before the kept version 5.
TEST(StyleWrite, ChangedValuesReplaceMembersInTheirPlaces) {
    StyleDocument document = *parseStyle(kKeptText).document;
    document.params.contrast = -20;
    document.params.lut.reset();
    document.params.texture->data = "QUJD";
    document.name = "B";
    std::string text = serializeStyle(document);
    EXPECT_LT(text.find("\"unknownFirst\""), text.find("\"format\""));
    EXPECT_LT(text.find("\"contrast\": -20"), text.find("\"futureSlider\": 77"));
    EXPECT_EQ(text.find("\"lut\""), std::string::npos);
    EXPECT_LT(text.find("\"sparkle\": 3"), text.find("\"data\": \"QUJD\""));
    EXPECT_NE(text.find("\"name\": \"B\",\n  \"version\": 5"), std::string::npos);
}

// A new document writes format, version 2, name, createdAt and source first, then params starting
// at contrast. It ends in a closing brace and newline, and reads again without warnings.
TEST(StyleWrite, NewDocumentOrderAndEnding) {
    std::string text = serializeStyle(StyleDocument{});
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // rfind finds the last closing line, which must be the final three characters.
    EXPECT_EQ(text.rfind("\n}\n"), text.size() - 3);
    // The first 115 characters are compared with the raw string below, so the string must be
    // exactly that long.
    EXPECT_EQ(text.substr(0, 115), R"({
  "format": "quillet.style",
  "version": 2,
  "name": "",
  "createdAt": "",
  "source": {
    "type": "manual",)");
    size_t params = text.find("\n  \"params\": {\n    \"contrast\": 0,\n    \"highlights\": 0,");
    EXPECT_NE(params, std::string::npos);
    EXPECT_GT(params, text.find("\"referenceThumbnail\": null"));
    StyleLoadResult again = parseStyle(text);
    ASSERT_TRUE(again.document);
    EXPECT_THAT(logTexts(again.warnings), IsEmpty());
}

// A bare halation number is written back as a full object with default size and mode, indented as
// a params member.
TEST(StyleWrite, HalationNumberBecomesAnObject) {
    StyleLoadResult result = parseStyle(withParams(R"({"halation": 40})"));
    ASSERT_TRUE(result.document);
    std::string text = serializeStyle(*result.document);
    EXPECT_NE(
        text.find("\"halation\": {\n      \"amount\": 40,\n      \"size\": 0,\n      \"mode\": 0\n    }"),
        std::string::npos)
        << text;
}

// Members the input lacks come after its last member, here the unknown z, in the writer's usual
// order: version 2, name, createdAt, then source.
TEST(StyleWrite, MissingSourceIsAppendedLast) {
    StyleLoadResult result = parseStyle(R"({"format": "quillet.style", "params": {}, "z": 1})");
    ASSERT_TRUE(result.document);
    std::string text = serializeStyle(*result.document);
    EXPECT_NE(
        text.find("\"z\": 1,\n  \"version\": 2,\n  \"name\": \"\",\n  \"createdAt\": \"\",\n  \"source\": {\n"
                  "    \"type\": \"manual\",\n    \"referenceThumbnail\": null\n  }\n}\n"),
        std::string::npos)
        << text;
}

// A document built in code, with every section and with non-ASCII and quoted text in the name, is
// written, read back field by field without warnings, then written again to the same text.
TEST(StyleWrite, SectionsRoundTrip) {
    StyleDocument document;
    document.name = "Ночь \"1\"";
    document.source = 2;
    document.referenceThumbnail = "/9j/";
    document.params.contrast = -100;
    document.params.toning.highlightsHue = 359;
    document.params.hsl[7].lightness = 55;
    document.params.grain.forStream = true;
    document.params.skinProtection = false;
    document.params.makeup = StyleMakeup{};
    document.params.makeup->lipsColor = {0.2f, 1.0f, 0.0f};
    document.params.makeup->contour = 12;
    document.params.cinema = StyleCinema{true, 30, 45};
    document.params.texture = StyleTexture{};
    document.params.texture->source = 7;
    document.params.texture->blend = 2;
    document.params.texture->file = "a.mov";
    document.params.texture->loop = false;
    // StyleLut fields in order: file, amount, data.
    document.params.lut = StyleLut{"Red Edy", 64, "LUT_3D_SIZE 2"};

    std::string text = serializeStyle(document);
    // The colour's float widened to double, written in the shortest form that reads back exactly.
    EXPECT_NE(text.find("0.20000000298023224"), std::string::npos);
    StyleLoadResult result = parseStyle(text);
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_THAT(logTexts(result.warnings), IsEmpty());
    const StyleDocument& read = *result.document;
    EXPECT_EQ(read.name, document.name);
    EXPECT_EQ(read.source, 2);
    EXPECT_EQ(read.referenceThumbnail, "/9j/");
    EXPECT_EQ(read.params.contrast, -100);
    EXPECT_EQ(read.params.toning.highlightsHue, 359);
    EXPECT_EQ(read.params.hsl[7].lightness, 55);
    EXPECT_TRUE(read.params.grain.forStream);
    EXPECT_FALSE(read.params.skinProtection);
    ASSERT_TRUE(read.params.makeup && read.params.cinema && read.params.texture && read.params.lut);
    // The float survives the round trip because the double written for it converts back to the
    // same float.
    EXPECT_EQ(read.params.makeup->lipsColor, (StyleColor{0.2f, 1.0f, 0.0f}));
    EXPECT_EQ(read.params.makeup->contour, 12);
    EXPECT_TRUE(read.params.cinema->bokeh);
    EXPECT_EQ(read.params.cinema->denoise, 45);
    EXPECT_EQ(read.params.texture->source, 7);
    EXPECT_EQ(read.params.texture->blend, 2);
    EXPECT_EQ(read.params.texture->file, "a.mov");
    EXPECT_FALSE(read.params.texture->loop);
    EXPECT_EQ(read.params.lut->file, "Red Edy");
    EXPECT_EQ(read.params.lut->amount, 64);
    EXPECT_EQ(read.params.lut->data, "LUT_3D_SIZE 2");
    // Writing what was read must give the same text again, which holds only if every field read
    // back matches the one written.
    EXPECT_EQ(serializeStyle(read), text);
}

// The writer copes with values outside its tables and with unusable texts. Invalid UTF-8 in the
// name becomes replacement characters. Texture source 42 and blend -3 are written as the none and
// screen names. A NaN colour component is written in a form the reader refuses as a colour. An
// originalJson that does not parse is ignored.
TEST(StyleWrite, OutOfTableIndicesAndBadTextsNeverAbort) {
    StyleDocument document;
    document.name = "bad \xff\xfe utf-8";
    document.params.texture = StyleTexture{};
    document.params.texture->source = 42;
    document.params.texture->blend = -3;
    document.params.makeup = StyleMakeup{};
    document.params.makeup->blushColor = {std::nanf(""), 0.5f, 1.0f};
    document.originalJson = "{ not json";
    std::string text = serializeStyle(document);
    EXPECT_NE(text.find("bad \xef\xbf\xbd\xef\xbf\xbd utf-8"), std::string::npos); // U+FFFD twice
    EXPECT_NE(text.find("\"source\": \"none\""), std::string::npos);
    EXPECT_NE(text.find("\"blend\": \"screen\""), std::string::npos);
    StyleLoadResult result = parseStyle(text);
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_THAT(logTexts(result.warnings),
                ElementsAre("params.makeup.blush.color: expected [r, g, b], ignored"));
}

// An originalJson that parses but is not an object is discarded, which gives exactly the new
// document's text.
TEST(StyleWrite, OriginalThatIsNotAnObjectIsDropped) {
    StyleDocument document;
    document.originalJson = "[1, 2]";
    EXPECT_EQ(serializeStyle(document), serializeStyle(StyleDocument{}));
}

// The kept version is written back only when it is an integer of at least 2; anything else,
// including 3.0 and the text "9", becomes 2.
TEST(StyleWrite, KeptVersionRules) {
    const auto versionOf = [](const std::string& version) {
        StyleDocument document;
        document.originalJson = R"({"version": )" + version + "}";
        std::string text = serializeStyle(document);
        size_t at = text.find("\"version\": ");
        // 11 is the length of the version member's name, colon and space; the value runs up to the
        // next comma.
        return text.substr(at + 11, text.find(',', at) - at - 11);
    };
    EXPECT_EQ(versionOf("7"), "7");
    EXPECT_EQ(versionOf("2"), "2");
    EXPECT_EQ(versionOf("1"), "2");
    EXPECT_EQ(versionOf("-3"), "2");
    EXPECT_EQ(versionOf("3.0"), "2");
    EXPECT_EQ(versionOf("\"9\""), "2");
}

// Reading and writing under a locale whose decimal separator is a comma must still read 12.5 as a
// number and write the colour with a point.
TEST(StyleLocale, DecimalCommaLocaleChangesNothing) {
    StyleLoadResult result;
    std::string text;
    {
        // The locale object lives only in this block, so the results are copied out and the checks
        // after it run once it is gone.
        tavrilo::test::CommaLocale locale;
        if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale is installed";
        result =
            parseStyle(withParams(R"({"contrast": 12.5, "makeup": {"lips": {"color": [0.2, 0.5, 1]}}})"));
        text = result.document ? serializeStyle(*result.document) : std::string();
    }
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_EQ(result.document->params.contrast, 13);
    EXPECT_EQ(result.document->params.makeup->lipsColor, (StyleColor{0.2f, 0.5f, 1.0f}));
    // The comma directly after the digits is the array separator; a comma inside the number would
    // mean the locale reached the writer.
    EXPECT_NE(text.find("0.20000000298023224,"), std::string::npos) << text;
}

} // namespace
