#include "core/style/settings.h"

#include "core/style/json_text.h"
#include "core/style/setting_keys.h"
#include "core/style/style_json.h"

#include <charconv>
#include <limits>

namespace qlet::style {

namespace {

using detail::Json;

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.push_back('"');
    result.append(text);
    result.push_back('"');
    return result;
}

// The scene correction's member for "exposure", "temperature" or "tint", else nullptr.
const SettingKeyInfo* sceneKey(std::string_view key) {
    const SettingKeyInfo* info = findSettingKey(key);
    return info && info->isSceneKey() ? info : nullptr;
}

int32_t& sceneMember(const SettingKeyInfo& info, SceneCorrection& scene) {
    Style unusedLook;
    return *info.integer(unusedLook, scene);
}

// The member that key names below "params", following every point-separated part as an exact
// member name; nullptr when a part is missing or its parent is not an object.
Json* findParam(Json& root, std::string_view key) {
    if (!root.is_object()) return nullptr;
    auto params = root.find("params");
    if (params == root.end()) return nullptr;
    Json* current = &*params;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        std::string_view part =
            key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!current->is_object()) return nullptr;
        auto member = current->find(part);
        if (member == current->end()) return nullptr;
        current = &*member;
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

} // namespace

std::optional<std::string> applyOverride(StyleDocument& document, SceneCorrection& scene,
                                         std::string_view key, std::string_view value,
                                         std::vector<tavrilo::text::Message>& warnings) {
    if (const SettingKeyInfo* info = sceneKey(key)) {
        // Only a plain whole decimal number: from_chars takes no sign but minus and no spaces.
        int32_t number = 0;
        const char* end = value.data() + value.size();
        auto [rest, status] = std::from_chars(value.data(), end, number);
        if (value.empty() || status != std::errc() || rest != end) {
            return std::string(key) + ": expected an integer, got " + quoted(value);
        }
        NormalizedInteger normalized = normalizeInteger(*info, double(number));
        if (normalized.clamped) {
            warnings.push_back(tavrilo::text::Message(
                QT_TRANSLATE_NOOP("Message", "%1: %2 is outside [%3, %4], set to %5"),
                tavrilo::text::name(key), tavrilo::text::number(number), tavrilo::text::number(info->min),
                tavrilo::text::number(info->max), tavrilo::text::number(normalized.value)));
        }
        sceneMember(*info, scene) = normalized.value;
        return std::nullopt;
    }

    Json root = detail::writtenStyle(document);
    Json* member = findParam(root, key);
    if (!member) return "unknown setting " + quoted(key);
    if (member->is_object()) return quoted(key) + " is a group, set one of its fields";
    std::optional<Json> parsed = detail::parseJson(value);
    if (!parsed || !(parsed->is_boolean() || parsed->is_number())) {
        return std::string(key) + ": expected a number or true/false, got " + quoted(value);
    }
    *member = std::move(*parsed);
    StyleLoadResult read = parseStyle(detail::renderJson(root, -1));
    if (!read.document) return read.error.logText();
    warnings.insert(warnings.end(), read.warnings.begin(), read.warnings.end());
    document = std::move(*read.document);
    return std::nullopt;
}

std::optional<int32_t> readSetting(const StyleDocument& document, const SceneCorrection& scene,
                                   std::string_view key) {
    if (const SettingKeyInfo* info = sceneKey(key)) {
        return sceneMember(*info, const_cast<SceneCorrection&>(scene));
    }
    // A look member is written from the document's own field, so the field is the answer; only what
    // the written text takes from the kept one (unknown members, and a makeup, cinema or texture
    // member the document lacks) needs the text written and searched.
    if (const SettingKeyInfo* info = findSettingKey(key)) {
        Style& look = const_cast<Style&>(document.params); // the accessors take a mutable look
        SceneCorrection unusedScene;
        switch (info->type) {
        case SettingType::Integer:
            if (const int32_t* value = info->integer(look, unusedScene)) return *value;
            break;
        case SettingType::Boolean:
            if (const bool* value = info->boolean(look)) return *value ? 1 : 0;
            break;
        case SettingType::Color:
        case SettingType::Text:
        case SettingType::Name:
            return std::nullopt; // written as an array or a text
        }
        // The section is absent: the writer drops "lut", and keeps the others' members of the text.
        if (info->group == SettingGroup::Lut || document.originalJson.empty()) return std::nullopt;
    }
    Json root = detail::writtenStyle(document);
    const Json* member = findParam(root, key);
    if (!member) return std::nullopt;
    if (member->is_boolean()) return member->get<bool>() ? 1 : 0;
    // A member kept from a newer version's text may hold any integer: only a 32-bit one reads.
    if (member->is_number_unsigned()) {
        uint64_t u = member->get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return int32_t(u);
    }
    if (member->is_number_integer()) {
        int64_t i = member->get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return int32_t(i);
    }
    return std::nullopt;
}

} // namespace qlet::style
