/*
 * Defines the constexpr table of setting keys. Small constructor helpers build each entry, and
 * each entry carries its range, its new value and a captureless lambda that reaches the member
 * inside a Style, or inside the SceneCorrection for the three scene keys. allSettingKeys exposes
 * the table in order, and findSettingKey scans it linearly. normalizeInteger and wrapHue apply a
 * key's range and wrap rule to a number read from outside. Section keys' accessors return nullptr
 * while their section is absent, so a caller must check the pointer before reading or writing
 * through it.
 */
#include "core/style/setting_keys.h"

#include <array>
#include <cmath>
#include <limits>

namespace qlet::style {

std::string_view hslChannelName(HslChannel channel) {
    auto index = static_cast<size_t>(channel);
    // A channel value past the name table gives an empty view instead of reading beyond it.
    return index < kChannelNames.size() ? kChannelNames[index] : std::string_view{};
}

namespace {

using G = SettingGroup;
using Info = SettingKeyInfo;

constexpr Info integerKey(std::string_view key, G group, int32_t lo, int32_t hi, int32_t newValue,
                          Info::IntegerMember member) {
    // The designated initializers set the identity, type and range; the new value and accessor are
    // assigned afterward.
    Info info{.key = key, .group = group, .type = SettingType::Integer, .min = lo, .max = hi};
    info.newValue = newValue;
    info.integer = member;
    return info;
}

constexpr Info hueKey(std::string_view key, G group, Info::IntegerMember member) {
    // Every hue key shares the range 0..359 and a new value of 0; `wraps` tells normalizeInteger
    // to fold rather than clamp.
    Info info = integerKey(key, group, 0, 359, 0, member);
    info.wraps = true;
    return info;
}

constexpr Info booleanKey(std::string_view key, G group, bool newValue, Info::BooleanMember member) {
    // A boolean gets range 0..1 so it can travel through the integer interface, and its new value
    // is stored as 1 or 0.
    Info info{.key = key, .group = group, .type = SettingType::Boolean, .min = 0, .max = 1};
    info.newValue = newValue ? 1 : 0;
    info.boolean = member;
    return info;
}

constexpr Info colorKey(std::string_view key, G group, StyleColor newColor, Info::ColorMember member) {
    // A colour key has no range, so min and max stay 0; only newColor and the accessor matter.
    Info info{.key = key, .group = group, .type = SettingType::Color};
    info.newColor = newColor;
    info.color = member;
    return info;
}

constexpr Info textKey(std::string_view key, G group, bool required, Info::TextMember member) {
    Info info{.key = key, .group = group, .type = SettingType::Text};
    // `required` marks the member a section cannot be created without, as lut.file is below.
    info.required = required;
    info.text = member;
    return info;
}

constexpr Info nameKey(std::string_view key, G group, std::span<const std::string_view> names,
                       Info::IntegerMember member) {
    // The range is the names' indices: three names give 0..2, and the new value 0 picks the first
    // name. The type set by integerKey is then overwritten with Name.
    Info info = integerKey(key, group, 0, int32_t(names.size()) - 1, 0, member);
    info.type = SettingType::Name;
    info.names = names;
    return info;
}

// Accessors. A section member is reachable only while its section exists.
#define SCENE(member) [](Style&, SceneCorrection& scene) -> int32_t* { return &scene.member; }
// Each macro expands to a captureless lambda, which converts to the plain function pointer the
// entry stores; this conversion is what lets the whole table be constexpr. LOOK ignores the scene
// correction, and its path may include an index, such as hsl[channel].hue.
#define LOOK(path) [](Style& s, SceneCorrection&) -> int32_t* { return &s.path; }
#define LOOK_BOOL(path) [](Style& s) -> bool* { return &s.path; }
#define SECTION(section, member)                                                                             \
    [](Style& s, SceneCorrection&) -> int32_t* { return s.section ? &s.section->member : nullptr; }
#define SECTION_OF(Type, section, member)                                                                    \
    [](Style& s) -> Type* { return s.section ? &s.section->member : nullptr; }

// Each use adds three keys for one HSL channel, gluing the name into the key by adjacent-literal
// concatenation. For example, HSL_KEYS(1, "orange") gives hsl.orange.h, hsl.orange.s and
// hsl.orange.l, all writing hsl[1].
#define HSL_KEYS(channel, name)                                                                              \
    integerKey("hsl." name ".h", G::Hsl, -100, 100, 0, LOOK(hsl[channel].hue)),                              \
        integerKey("hsl." name ".s", G::Hsl, -100, 100, 0, LOOK(hsl[channel].saturation)),                   \
        integerKey("hsl." name ".l", G::Hsl, -100, 100, 0, LOOK(hsl[channel].lightness))

// The element type and count are deduced from the initializers. This order is exactly what
// allSettingKeys returns, and because lookups stop at the first match, a repeated key string would
// hide its later entry.
constexpr std::array kSettingKeys = {
    integerKey("exposure", G::Scene, -100, 100, 0, SCENE(exposure)),
    integerKey("temperature", G::Scene, -100, 100, 0, SCENE(temperature)),
    integerKey("tint", G::Scene, -100, 100, 0, SCENE(tint)),

    integerKey("contrast", G::Look, -100, 100, 0, LOOK(contrast)),
    integerKey("highlights", G::Look, -100, 100, 0, LOOK(highlights)),
    integerKey("shadows", G::Look, -100, 100, 0, LOOK(shadows)),
    integerKey("blacks", G::Look, -100, 100, 0, LOOK(blacks)),
    integerKey("saturation", G::Look, -100, 100, 0, LOOK(saturation)),
    integerKey("density", G::Look, -100, 100, 0, LOOK(density)),

    hueKey("toning.shadowsHue", G::Toning, LOOK(toning.shadowsHue)),
    integerKey("toning.shadowsAmount", G::Toning, 0, 100, 0, LOOK(toning.shadowsAmount)),
    hueKey("toning.highlightsHue", G::Toning, LOOK(toning.highlightsHue)),
    integerKey("toning.highlightsAmount", G::Toning, 0, 100, 0, LOOK(toning.highlightsAmount)),
    integerKey("toning.balance", G::Toning, -100, 100, 0, LOOK(toning.balance)),

    HSL_KEYS(0, "red"),
    HSL_KEYS(1, "orange"),
    HSL_KEYS(2, "yellow"),
    HSL_KEYS(3, "green"),
    HSL_KEYS(4, "cyan"),
    HSL_KEYS(5, "blue"),
    HSL_KEYS(6, "purple"),
    HSL_KEYS(7, "magenta"),

    integerKey("vignette.amount", G::Vignette, -100, 100, 0, LOOK(vignette.amount)),
    integerKey("vignette.size", G::Vignette, 0, 100, 50, LOOK(vignette.size)),
    integerKey("vignette.round", G::Vignette, 0, 100, 100, LOOK(vignette.round)),
    integerKey("vignette.oval", G::Vignette, 0, 100, 0, LOOK(vignette.oval)),

    integerKey("bloom.amount", G::Bloom, 0, 100, 0, LOOK(bloom.amount)),
    integerKey("bloom.size", G::Bloom, 0, 100, 50, LOOK(bloom.size)),

    integerKey("halation.amount", G::Halation, 0, 100, 0, LOOK(halation.amount)),
    integerKey("halation.size", G::Halation, 0, 100, 0, LOOK(halation.size)),
    integerKey("halation.mode", G::Halation, 0, 1, 0, LOOK(halation.mode)),

    integerKey("grain.amount", G::Grain, 0, 100, 0, LOOK(grain.amount)),
    integerKey("grain.size", G::Grain, 0, 100, 50, LOOK(grain.size)),
    booleanKey("grain.forStream", G::Grain, false, LOOK_BOOL(grain.forStream)),

    integerKey("zones.skin.exposure", G::Zones, -100, 100, 0, LOOK(zones.skin.exposure)),
    integerKey("zones.skin.temperature", G::Zones, -100, 100, 0, LOOK(zones.skin.temperature)),
    integerKey("zones.skin.tint", G::Zones, -100, 100, 0, LOOK(zones.skin.tint)),
    integerKey("zones.skin.saturation", G::Zones, -100, 100, 0, LOOK(zones.skin.saturation)),
    integerKey("zones.rest.exposure", G::Zones, -100, 100, 0, LOOK(zones.rest.exposure)),
    integerKey("zones.rest.temperature", G::Zones, -100, 100, 0, LOOK(zones.rest.temperature)),
    integerKey("zones.rest.tint", G::Zones, -100, 100, 0, LOOK(zones.rest.tint)),
    integerKey("zones.rest.saturation", G::Zones, -100, 100, 0, LOOK(zones.rest.saturation)),

    booleanKey("skinProtection", G::Look, true, LOOK_BOOL(skinProtection)),
    integerKey("skinProtectionTransition", G::Look, 0, 100, 50, LOOK(skinProtectionTransition)),
    integerKey("highlightRecovery", G::Look, 0, 100, 0, LOOK(highlightRecovery)),
    integerKey("sharpness", G::Look, -100, 100, 0, LOOK(sharpness)),
    integerKey("textureDetail", G::Look, -100, 100, 0, LOOK(textureDetail)),

    integerKey("skinTone.undertone", G::SkinTone, -100, 100, 0, LOOK(skinTone.undertone)),
    integerKey("skinTone.evenness", G::SkinTone, 0, 100, 0, LOOK(skinTone.evenness)),
    integerKey("skinTone.shield", G::SkinTone, 0, 100, 0, LOOK(skinTone.shield)),
    integerKey("skinTone.clean", G::SkinTone, 0, 100, 0, LOOK(skinTone.clean)),

    booleanKey("makeup.enabled", G::Makeup, false, SECTION_OF(bool, makeup, enabled)),
    integerKey("makeup.lips.strength", G::Makeup, 0, 100, 40, SECTION(makeup, lips)),
    integerKey("makeup.lips.feather", G::Makeup, 0, 100, 50, SECTION(makeup, lipsFeather)),
    colorKey("makeup.lips.color", G::Makeup, {0.75f, 0.2f, 0.3f}, SECTION_OF(StyleColor, makeup, lipsColor)),
    integerKey("makeup.blush.strength", G::Makeup, 0, 100, 0, SECTION(makeup, blush)),
    colorKey("makeup.blush.color", G::Makeup, {0.9f, 0.45f, 0.45f},
             SECTION_OF(StyleColor, makeup, blushColor)),
    integerKey("makeup.brows", G::Makeup, 0, 100, 0, SECTION(makeup, brows)),
    integerKey("makeup.liner", G::Makeup, 0, 100, 0, SECTION(makeup, liner)),
    integerKey("makeup.lashes", G::Makeup, 0, 100, 0, SECTION(makeup, lashes)),
    integerKey("makeup.wingLength", G::Makeup, 0, 100, 0, SECTION(makeup, wingLength)),
    integerKey("makeup.wingLift", G::Makeup, 0, 100, 50, SECTION(makeup, wingLift)),
    integerKey("makeup.wingWidth", G::Makeup, 0, 100, 50, SECTION(makeup, wingWidth)),
    integerKey("makeup.contour", G::Makeup, 0, 100, 0, SECTION(makeup, contour)),

    booleanKey("cinema.bokeh", G::Cinema, false, SECTION_OF(bool, cinema, bokeh)),
    integerKey("cinema.aperture", G::Cinema, 0, 100, 60, SECTION(cinema, aperture)),
    integerKey("cinema.denoise", G::Cinema, 0, 100, 0, SECTION(cinema, denoise)),

    nameKey("texture.source", G::Texture, kTextureSources, SECTION(texture, source)),
    textKey("texture.file", G::Texture, false, SECTION_OF(std::string, texture, file)),
    nameKey("texture.blend", G::Texture, kTextureBlends, SECTION(texture, blend)),
    integerKey("texture.amount", G::Texture, 0, 100, 50, SECTION(texture, amount)),
    integerKey("texture.scale", G::Texture, 0, 100, 50, SECTION(texture, scale)),
    booleanKey("texture.loop", G::Texture, true, SECTION_OF(bool, texture, loop)),
    textKey("texture.data", G::Texture, false, SECTION_OF(std::string, texture, data)),

    textKey("lut.file", G::Lut, true, SECTION_OF(std::string, lut, file)),
    integerKey("lut.amount", G::Lut, 0, 100, 100, SECTION(lut, amount)),
    textKey("lut.data", G::Lut, false, SECTION_OF(std::string, lut, data)),
};

#undef SCENE
#undef LOOK
#undef LOOK_BOOL
#undef SECTION
#undef SECTION_OF
#undef HSL_KEYS

} // namespace

// The span views a namespace-scope array, so it stays valid for the whole program.
std::span<const SettingKeyInfo> allSettingKeys() { return kSettingKeys; }

const SettingKeyInfo* findSettingKey(std::string_view key) {
    // This is a linear, exact string comparison over the table, returning the first match.
    for (const SettingKeyInfo& info : kSettingKeys) {
        if (info.key == key) return &info;
    }
    return nullptr;
}

int32_t wrapHue(int64_t degrees) {
    // C++ % truncates toward zero, so negative inputs leave a negative remainder that is shifted
    // up: −30 becomes 330, and 720 becomes 0.
    int64_t wrapped = degrees % 360;
    return int32_t(wrapped < 0 ? wrapped + 360 : wrapped);
}

NormalizedInteger normalizeInteger(const SettingKeyInfo& info, double value) {
    // NaN has no place in the range, so it yields the key's new value and is reported as clamped.
    if (std::isnan(value)) return {info.newValue, true};
    // For example, 2.5 rounds to 3 and −2.5 to −3.
    double rounded = std::round(value); // halves away from zero
    // A finite hue folds without counting as clamped: 725.4 → 725 → 5, and −370 → −10 → 350. An
    // infinite hue skips this and is clamped below, so +∞ gives 359, marked clamped.
    if (info.wraps && std::isfinite(rounded)) {
        // fmod keeps huge hues exact enough and never overflows an integer conversion.
        double degrees = std::fmod(rounded, 360.0);
        return {wrapHue(int64_t(degrees)), false};
    }
    // The comparisons are made in double before any conversion, so a value like 1e12 becomes max
    // rather than overflowing int32_t.
    if (rounded < info.min) return {info.min, true};
    if (rounded > info.max) return {info.max, true};
    return {int32_t(rounded), false};
}

} // namespace qlet::style
