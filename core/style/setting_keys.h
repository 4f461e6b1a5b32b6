// The vocabulary of setting keys: every look parameter and the three scene keys, each with its
// member, group, type, range, wrap rule and the value of a new style (or of a new section).
#pragma once

#include "core/style/style.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace qlet::style {

// The record a key belongs to: the scene correction, the look's top level, one of its groups, or
// one of the four optional sections.
enum class SettingGroup {
    Scene,
    Look,
    Toning,
    Hsl,
    Vignette,
    Bloom,
    Halation,
    Grain,
    Zones,
    SkinTone,
    Makeup,
    Cinema,
    Texture,
    Lut,
};

enum class SettingType {
    Integer, // 32-bit, clamped into [min, max] or wrapped when `wraps`
    Boolean, // 1 or 0 through the integer interface
    Color,   // StyleColor, each component 0..1
    Text,
    Name, // an index into `names`; a style file stores the name
};

struct SettingKeyInfo {
    using IntegerMember = int32_t* (*)(Style&, SceneCorrection&);
    using BooleanMember = bool* (*)(Style&);
    using ColorMember = StyleColor* (*)(Style&);
    using TextMember = std::string* (*)(Style&);

    std::string_view key;
    SettingGroup group;
    SettingType type;
    int32_t min = 0;
    int32_t max = 0;
    bool wraps = false;                        // hues: 0..359 and wrapping around
    int32_t newValue = 0;                      // integers and name indices; booleans as 1 or 0
    StyleColor newColor{};                     // colours
    bool required = false;                     // a section without this member is not created ("lut.file")
    std::span<const std::string_view> names{}; // for Name

    // Exactly one of these is set, matching `type` (Integer and Name use `integer`). Each returns
    // nullptr when the key's section is absent.
    IntegerMember integer = nullptr;
    BooleanMember boolean = nullptr;
    ColorMember color = nullptr;
    TextMember text = nullptr;

    bool isSceneKey() const { return group == SettingGroup::Scene; }
    bool isSectionKey() const {
        return group == SettingGroup::Makeup || group == SettingGroup::Cinema ||
               group == SettingGroup::Texture || group == SettingGroup::Lut;
    }
};

// Every key, in the order of the look's members: scene keys first, then the look, then the sections.
std::span<const SettingKeyInfo> allSettingKeys();

// The key's entry, or nullptr for an unknown key. Matching is exact and case-sensitive; nothing is
// guessed from a near miss.
const SettingKeyInfo* findSettingKey(std::string_view key);

struct NormalizedInteger {
    int32_t value = 0;
    bool clamped = false; // the value was outside the range (wrapping a hue is not clamping)
};

// The reader's rule for a whole-number setting: round halves away from zero, then wrap a hue into
// 0..359 or clamp anything else into its range. NaN gives the key's new value, marked clamped.
NormalizedInteger normalizeInteger(const SettingKeyInfo& info, double value);

// Wraps whole degrees into 0..359.
int32_t wrapHue(int64_t degrees);

} // namespace qlet::style
