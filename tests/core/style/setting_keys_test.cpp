/*
 * These tests check the setting-key table against a vocabulary written out by hand. findSettingKey
 * must resolve each listed key to its type, range, wrap rule and new value. Its accessors must
 * reach a member of Style (integers also take a SceneCorrection) that holds that new value.
 * allSettingKeys is enumerated to prove each key appears once and reaches its own member, and keys
 * inside optional sections yield null until the section exists. normalizeInteger is checked to
 * round, wrap hue keys and clamp the others, including NaN and huge inputs.
 */
#include "core/style/setting_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace qlet::style;

namespace {

// The key vocabulary as the look's documentation lists it, written out by hand: key, type, range,
// wrap rule and the value of a new style (or new section). The code's table must agree row by row.
struct ExpectedKey {
    std::string key;
    SettingType type;
    int min;
    int max;
    bool wraps;
    int newValue;
};

// One-letter aliases keep each table row on one line.
constexpr auto I = SettingType::Integer;
constexpr auto B = SettingType::Boolean;
constexpr auto C = SettingType::Color;
constexpr auto T = SettingType::Text;
constexpr auto N = SettingType::Name;

// Colour and text rows carry 0 for range and new value only as padding; the test ignores them for
// those types.
std::vector<ExpectedKey> documentedKeys() {
    std::vector<ExpectedKey> keys = {
        {"exposure", I, -100, 100, false, 0},
        {"temperature", I, -100, 100, false, 0},
        {"tint", I, -100, 100, false, 0},
        {"contrast", I, -100, 100, false, 0},
        {"highlights", I, -100, 100, false, 0},
        {"shadows", I, -100, 100, false, 0},
        {"blacks", I, -100, 100, false, 0},
        {"saturation", I, -100, 100, false, 0},
        {"density", I, -100, 100, false, 0},
        {"toning.shadowsHue", I, 0, 359, true, 0},
        {"toning.shadowsAmount", I, 0, 100, false, 0},
        {"toning.highlightsHue", I, 0, 359, true, 0},
        {"toning.highlightsAmount", I, 0, 100, false, 0},
        {"toning.balance", I, -100, 100, false, 0},
        {"vignette.amount", I, -100, 100, false, 0},
        {"vignette.size", I, 0, 100, false, 50},
        {"vignette.round", I, 0, 100, false, 100},
        {"vignette.oval", I, 0, 100, false, 0},
        {"bloom.amount", I, 0, 100, false, 0},
        {"bloom.size", I, 0, 100, false, 50},
        {"halation.amount", I, 0, 100, false, 0},
        {"halation.size", I, 0, 100, false, 0},
        {"halation.mode", I, 0, 1, false, 0},
        {"grain.amount", I, 0, 100, false, 0},
        {"grain.size", I, 0, 100, false, 50},
        {"grain.forStream", B, 0, 1, false, 0},
        {"zones.skin.exposure", I, -100, 100, false, 0},
        {"zones.skin.temperature", I, -100, 100, false, 0},
        {"zones.skin.tint", I, -100, 100, false, 0},
        {"zones.skin.saturation", I, -100, 100, false, 0},
        {"zones.rest.exposure", I, -100, 100, false, 0},
        {"zones.rest.temperature", I, -100, 100, false, 0},
        {"zones.rest.tint", I, -100, 100, false, 0},
        {"zones.rest.saturation", I, -100, 100, false, 0},
        {"skinProtection", B, 0, 1, false, 1},
        {"skinProtectionTransition", I, 0, 100, false, 50},
        {"highlightRecovery", I, 0, 100, false, 0},
        {"sharpness", I, -100, 100, false, 0},
        {"textureDetail", I, -100, 100, false, 0},
        {"skinTone.undertone", I, -100, 100, false, 0},
        {"skinTone.evenness", I, 0, 100, false, 0},
        {"skinTone.shield", I, 0, 100, false, 0},
        {"skinTone.clean", I, 0, 100, false, 0},
        {"makeup.enabled", B, 0, 1, false, 0},
        {"makeup.lips.strength", I, 0, 100, false, 40},
        {"makeup.lips.feather", I, 0, 100, false, 50},
        {"makeup.lips.color", C, 0, 0, false, 0},
        {"makeup.blush.strength", I, 0, 100, false, 0},
        {"makeup.blush.color", C, 0, 0, false, 0},
        {"makeup.brows", I, 0, 100, false, 0},
        {"makeup.liner", I, 0, 100, false, 0},
        {"makeup.lashes", I, 0, 100, false, 0},
        {"makeup.wingLength", I, 0, 100, false, 0},
        {"makeup.wingLift", I, 0, 100, false, 50},
        {"makeup.wingWidth", I, 0, 100, false, 50},
        {"makeup.contour", I, 0, 100, false, 0},
        {"cinema.bokeh", B, 0, 1, false, 0},
        {"cinema.aperture", I, 0, 100, false, 60},
        {"cinema.denoise", I, 0, 100, false, 0},
        {"texture.source", N, 0, 9, false, 0},
        {"texture.file", T, 0, 0, false, 0},
        {"texture.blend", N, 0, 4, false, 0},
        {"texture.amount", I, 0, 100, false, 50},
        {"texture.scale", I, 0, 100, false, 50},
        {"texture.loop", B, 0, 1, false, 1},
        {"texture.data", T, 0, 0, false, 0},
        {"lut.file", T, 0, 0, false, 0},
        {"lut.amount", I, 0, 100, false, 100},
        {"lut.data", T, 0, 0, false, 0},
    };
    // The 8 channels times h, s and l add 24 generated keys, all integers in -100..100 starting at
    // 0.
    for (std::string channel : {"red", "orange", "yellow", "green", "cyan", "blue", "purple", "magenta"}) {
        for (std::string part : {"h", "s", "l"}) {
            keys.push_back({"hsl." + channel + "." + part, I, -100, 100, false, 0});
        }
    }
    return keys;
}

// A look with all four sections present as newly created, so every member is reachable.
Style styleWithNewSections() {
    Style style;
    style.makeup.emplace();
    style.cinema.emplace();
    style.texture.emplace();
    style.lut.emplace();
    return style;
}

} // namespace

TEST(SettingKeys, EveryDocumentedKeyResolvesWithItsRangeAndNewValue) {
    Style style = styleWithNewSections();
    SceneCorrection scene;
    for (const ExpectedKey& expected : documentedKeys()) {
        SCOPED_TRACE(expected.key);
        const SettingKeyInfo* info = findSettingKey(expected.key);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->key, expected.key);
        EXPECT_EQ(info->type, expected.type);
        EXPECT_EQ(info->wraps, expected.wraps);
        // Range and new value are compared only for integer, name and boolean keys; colour keys
        // are instead checked against newColor and text keys must start empty.
        if (expected.type == I || expected.type == N || expected.type == B) {
            EXPECT_EQ(info->min, expected.min);
            EXPECT_EQ(info->max, expected.max);
            EXPECT_EQ(info->newValue, expected.newValue);
        }
        // The member the key reaches holds the new value in a new style.
        switch (expected.type) {
        case I:
        case N: {
            // The integer accessor takes the scene too, because some integer keys (see
            // SceneKeysAreNotLookMembers) are not look members.
            int32_t* member = info->integer(style, scene);
            ASSERT_NE(member, nullptr);
            EXPECT_EQ(*member, expected.newValue);
            break;
        }
        case B: {
            bool* member = info->boolean(style);
            ASSERT_NE(member, nullptr);
            // A boolean's new value is written as 0 or 1 in the table.
            EXPECT_EQ(*member ? 1 : 0, expected.newValue);
            break;
        }
        case C:
            ASSERT_NE(info->color(style), nullptr);
            EXPECT_EQ(*info->color(style), info->newColor);
            break;
        case T:
            ASSERT_NE(info->text(style), nullptr);
            EXPECT_TRUE(info->text(style)->empty());
            break;
        }
    }
}

// Set equality catches keys missing from the table and extra ones. The insert result catches a key
// listed twice, which a set comparison alone would hide.
TEST(SettingKeys, TableHoldsExactlyTheDocumentedKeysOnce) {
    std::set<std::string> documented;
    for (const ExpectedKey& expected : documentedKeys())
        documented.insert(expected.key);
    std::set<std::string> inTable;
    for (const SettingKeyInfo& info : allSettingKeys()) {
        EXPECT_TRUE(inTable.insert(std::string(info.key)).second) << "duplicate " << info.key;
    }
    EXPECT_EQ(inTable, documented);
}

TEST(SettingKeys, KeysReachDistinctMembers) {
    // A copy-paste slip in the table (two keys writing one member) shows up as a second key
    // seeing the first key's write.
    Style style = styleWithNewSections();
    SceneCorrection scene;
    std::set<const void*> members;
    for (const SettingKeyInfo& info : allSettingKeys()) {
        // The first accessor that is set decides how the member is reached, tried in the order
        // integer, boolean, colour, and otherwise text. With all sections present, a repeated
        // address means two keys share one member.
        const void* member = info.integer   ? static_cast<const void*>(info.integer(style, scene))
                             : info.boolean ? static_cast<const void*>(info.boolean(style))
                             : info.color   ? static_cast<const void*>(info.color(style))
                                            : static_cast<const void*>(info.text(style));
        EXPECT_TRUE(members.insert(member).second) << info.key;
    }
}

TEST(SettingKeys, SectionKeysNeedTheirSection) {
    Style style; // a new style has no sections
    SceneCorrection scene;
    // One key from each of the four sections; with its section absent the accessor must return
    // null instead of a member.
    for (const char* key : {"makeup.contour", "cinema.aperture", "texture.amount", "lut.amount"}) {
        const SettingKeyInfo* info = findSettingKey(key);
        ASSERT_NE(info, nullptr) << key;
        EXPECT_TRUE(info->isSectionKey());
        EXPECT_EQ(info->integer(style, scene), nullptr) << key;
    }
    EXPECT_TRUE(findSettingKey("lut.file")->required);
    style.makeup.emplace();
    // Emplacing makeup gives the colour keys these starting colours without any write.
    EXPECT_EQ(*findSettingKey("makeup.lips.color")->color(style), (StyleColor{0.75f, 0.2f, 0.3f}));
    EXPECT_EQ(*findSettingKey("makeup.blush.color")->color(style), (StyleColor{0.9f, 0.45f, 0.45f}));
}

TEST(SettingKeys, SceneKeysAreNotLookMembers) {
    for (const char* key : {"exposure", "temperature", "tint"}) {
        EXPECT_TRUE(findSettingKey(key)->isSceneKey()) << key;
    }
    EXPECT_FALSE(findSettingKey("zones.skin.exposure")->isSceneKey());
}

TEST(SettingKeys, UnknownAndMalformedKeysAreRefused) {
    // Keys must match exactly. Case matters, there is no trimming of spaces or dots, and a section
    // or channel name alone is not a key. Only the eight channel names and h, s and l are
    // accepted, and an unknown prefix makes the key fail.
    for (const char* key : {"", "Contrast", "contrast.", ".contrast", "toning..balance", "toning",
                            "zones.skin", "hsl.red", "hsl.pink.h", "hsl.red.hue", "hsl.0.h", " contrast",
                            "contrast ", "makeup.lips", "params.contrast", "lut"}) {
        EXPECT_EQ(findSettingKey(key), nullptr) << '"' << key << '"';
    }
}

struct NormalizeCase {
    const char* key;
    double in;
    int32_t out;
    bool clamped;
};

// GoogleTest uses this to name each parameter set in failure output.
void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << c.key << " " << c.in; }

class NormalizeInteger : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeInteger, WrapsHuesAndClampsTheRest) {
    const NormalizeCase& c = GetParam();
    NormalizedInteger result = normalizeInteger(*findSettingKey(c.key), c.in);
    EXPECT_EQ(result.value, c.out);
    EXPECT_EQ(result.clamped, c.clamped);
}

// Hue keys wrap without being marked clamped: -30 → 330, 725 → 5, and 359.5 rounds to 360 first
// and so wraps to 0. Other keys round half away from zero (12.5 → 13, -12.5 → -13). They are
// marked clamped only when the rounded value leaves the range, so 100.4 → 100 counts as in range.
// 1e300 must clamp rather than overflow.
INSTANTIATE_TEST_SUITE_P(
    Keys, NormalizeInteger,
    ::testing::Values(
        NormalizeCase{"toning.shadowsHue", -30, 330, false},
        NormalizeCase{"toning.shadowsHue", 360, 0, false},
        NormalizeCase{"toning.highlightsHue", 725, 5, false},
        NormalizeCase{"toning.highlightsHue", -720, 0, false},
        NormalizeCase{"toning.highlightsHue", 359.5, 0, false}, // rounds to 360
        NormalizeCase{"contrast", 150, 100, true}, NormalizeCase{"contrast", -101, -100, true},
        NormalizeCase{"contrast", 12.5, 13, false}, NormalizeCase{"contrast", -12.5, -13, false},
        NormalizeCase{"contrast", 1e300, 100, true}, NormalizeCase{"contrast", -1e300, -100, true},
        NormalizeCase{"vignette.size", -1, 0, true}, NormalizeCase{"halation.mode", 2, 1, true},
        NormalizeCase{"exposure", 100, 100, false}, NormalizeCase{"lut.amount", 100.4, 100, false}));

TEST(NormalizeIntegerEdges, HugeAndNotANumberValuesStayInRange) {
    const SettingKeyInfo& hue = *findSettingKey("toning.shadowsHue");
    // -9.3e18 lies below the smallest 64-bit integer, so the hue must wrap without converting such
    // values into an integer first.
    for (double v : {1e300, -1e300, 1e18, -9.3e18}) {
        NormalizedInteger r = normalizeInteger(hue, v);
        EXPECT_GE(r.value, 0) << v;
        EXPECT_LE(r.value, 359) << v;
    }
    // NaN falls back to the key's new value, 100 for vignette.round, and counts as clamped.
    NormalizedInteger nan = normalizeInteger(*findSettingKey("vignette.round"), std::nan(""));
    EXPECT_EQ(nan.value, 100);
    EXPECT_TRUE(nan.clamped);
}

TEST(HslChannels, NamesInChannelOrder) {
    EXPECT_EQ(hslChannelName(HslChannel::Red), "red");
    EXPECT_EQ(hslChannelName(HslChannel::Cyan), "cyan");
    EXPECT_EQ(hslChannelName(HslChannel::Magenta), "magenta");
    // 8 is one past Magenta, the last of the eight channels, and gives an empty name.
    EXPECT_EQ(hslChannelName(static_cast<HslChannel>(8)), "");
}
