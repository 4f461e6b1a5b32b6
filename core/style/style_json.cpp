/*
 * Reads and writes style files as JSON. parseStyle parses the text with bounded limits.
 * readDocument checks the format, the projected size and the text lengths, then fills a
 * StyleDocument member by member from the setting-key table; it collects warnings for bad members
 * rather than failing. Writing goes through writtenOver, which lays the document's fields over a
 * kept tree (the parse of originalJson, or an empty object) so that members the reader does not
 * know survive a save. editStyle reads a text, lets a callback change the document and writes it
 * back over that same parsed tree. The size check counts what the fullest write could add, so a
 * file that reads is refused when a later save could exceed kMaxStyleJsonValues.
 */
#include "core/style/style_json.h"

#include "core/style/json_text.h"
#include "core/style/setting_keys.h"
#include "platform/encoding/bounded_json.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace qlet::style {

namespace text = tavrilo::text;

namespace detail {

// Starts at NotJson and only moves away from it: to TooManyValues when the bounded parser refused
// on count, and to None once a value came back. Any other refusal or a syntax error stays NotJson.
std::optional<Json> parseJson(std::string_view text, JsonProblem* problem) {
    if (problem) *problem = JsonProblem::NotJson;
    tavrilo::platform::JsonRefusal refusal = tavrilo::platform::JsonRefusal::none;
    std::optional<Json> value =
        tavrilo::platform::parseBoundedJson<Json>(text, {kMaxStyleJsonDepth, kMaxStyleJsonValues}, &refusal);
    if (problem && refusal == tavrilo::platform::JsonRefusal::tooManyValues)
        *problem = JsonProblem::TooManyValues;
    if (problem && value) *problem = JsonProblem::None;
    return value;
}

// An indent of -1 gives the compact one-line form that applyOverride reparses. Non-ASCII
// characters are written as they are, and invalid UTF-8 inside strings is replaced instead of
// throwing.
std::string renderJson(const Json& value, int indent) {
    return value.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

} // namespace detail

namespace {

using detail::Json;
using Warnings = std::vector<text::Message>;

// ---- member rules of the reader ----

// The member's value when it is an object; a warning when it is present but something else.
const Json* readObject(const Json& parent, std::string_view name, const std::string& path,
                       Warnings& warnings) {
    // A missing member is silent and returns nullptr; only a member that is present but not an
    // object warns, under the dotted path given for the message.
    auto it = parent.find(name);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "%1: expected an object, ignored"), text::name(path)));
        return nullptr;
    }
    return &*it;
}

// A non-boolean leaves target unchanged, so it keeps its default or whatever an earlier member
// set.
void readBoolean(const Json& value, const std::string& path, bool& target, Warnings& warnings) {
    if (value.is_boolean()) {
        target = value.get<bool>();
    } else {
        warnings.push_back(text::Message(QT_TRANSLATE_NOOP("Message", "%1: expected true or false, ignored"),
                                         text::name(path)));
    }
}

// The text when the value is a string; a warning otherwise.
std::optional<std::string> readText(const Json& value, const std::string& path, Warnings& warnings) {
    // Nothing is converted to text: a number where a file name belongs gives a warning and leaves
    // the field as it was.
    if (value.is_string()) return value.get<std::string>();
    warnings.push_back(
        text::Message(QT_TRANSLATE_NOOP("Message", "%1: expected text, ignored"), text::name(path)));
    return std::nullopt;
}

// Bound applied to every integer member before normalizeInteger sees it. It keeps the rounded
// value and the int64 casts in range, and it rejects huge numbers outright instead of clamping
// them.
constexpr double kLargestUsableNumber = 1e9;

// A JSON number of magnitude at most 1e9, rounded halves away from zero.
std::optional<int64_t> readRoundedNumber(const Json& value, const std::string& path, Warnings& warnings) {
    if (!value.is_number()) {
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "%1: expected a number, ignored"), text::name(path)));
        return std::nullopt;
    }
    // Shared rejection path: one warning and no value, so the target keeps its current value.
    const auto unusable = [&]() -> std::optional<int64_t> {
        warnings.push_back(text::Message(
            QT_TRANSLATE_NOOP("Message", "%1: value is not a usable number, ignored"), text::name(path)));
        return std::nullopt;
    };
    // Unsigned and signed integers are each checked in their own type before any cast, so an
    // out-of-range integer is rejected before it can be converted.
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > uint64_t(kLargestUsableNumber)) return unusable();
        return int64_t(u);
    }
    if (value.is_number_integer()) {
        int64_t i = value.get<int64_t>();
        if (i > int64_t(kLargestUsableNumber) || i < -int64_t(kLargestUsableNumber)) return unusable();
        return i;
    }
    // Only fractional numbers reach this point. The negated comparison also fails for a NaN.
    // std::round sends 35.5 to 36 and -2.5 to -3.
    double d = value.get<double>();
    if (!(std::fabs(d) <= kLargestUsableNumber)) return unusable(); // also infinities
    return int64_t(std::round(d));                                  // halves away from zero
}

void readInteger(const Json& value, const std::string& path, const SettingKeyInfo& info, int32_t& target,
                 Warnings& warnings) {
    // Rounding comes before normalizing, so the warning reports the rounded number. For example,
    // 150.4 on a key limited to [0, 100] reads as 150, and the warning shows 150 and the value
    // normalizeInteger chose.
    std::optional<int64_t> rounded = readRoundedNumber(value, path, warnings);
    if (!rounded) return;
    NormalizedInteger normalized = normalizeInteger(info, double(*rounded));
    if (normalized.clamped) {
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "%1: %2 is outside [%3, %4], set to %5"),
                          text::name(path), text::number(*rounded), text::number(info.min),
                          text::number(info.max), text::number(normalized.value)));
    }
    target = normalized.value;
}

// A double narrowed to single precision without leaving the float range undefined: magnitudes
// beyond the largest float become infinities, which the 0..1 clamp then catches.
float narrowToFloat(double value) {
    constexpr double largest = double(std::numeric_limits<float>::max());
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return float(value);
}

void readColor(const Json& value, const std::string& path, StyleColor& target, Warnings& warnings) {
    // All three components must be numbers before any of them is read. A shape error leaves the
    // whole colour unchanged, while range errors below are handled per component.
    bool shaped = value.is_array() && value.size() == 3;
    if (shaped) {
        for (const Json& component : value)
            shaped = shaped && component.is_number();
    }
    if (!shaped) {
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "%1: expected [r, g, b], ignored"), text::name(path)));
        return;
    }
    float components[3];
    for (size_t i = 0; i < 3; ++i) {
        float f = narrowToFloat(value[i].get<double>());
        // Each component is clamped and warns on its own, so [2, -1, 0.5] reads as (1, 0, 0.5)
        // with two warnings.
        float clamped = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        if (clamped != f)
            warnings.push_back(
                text::Message(QT_TRANSLATE_NOOP("Message", "%1: out of range, clamped"), text::name(path)));
        components[i] = clamped;
    }
    target = StyleColor{components[0], components[1], components[2]};
}

// Linear search of the key's names table. An unknown text maps to index 0, the first name, with no
// warning.
int32_t nameIndex(std::span<const std::string_view> names, std::string_view text) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return int32_t(i);
    }
    return 0;
}

// Dispatches on the key's type to the accessor for its member. A null accessor result skips the
// value silently. Name keys store the index of the matched name through the integer accessor.
void readLeaf(const Json& value, const std::string& path, const SettingKeyInfo& info, Style& style,
              Warnings& warnings) {
    SceneCorrection unusedScene;
    switch (info.type) {
    case SettingType::Integer:
        if (int32_t* target = info.integer(style, unusedScene))
            readInteger(value, path, info, *target, warnings);
        break;
    case SettingType::Boolean:
        if (bool* target = info.boolean(style)) readBoolean(value, path, *target, warnings);
        break;
    case SettingType::Color:
        if (StyleColor* target = info.color(style)) readColor(value, path, *target, warnings);
        break;
    case SettingType::Text:
        if (std::string* target = info.text(style)) {
            if (auto text = readText(value, path, warnings)) *target = std::move(*text);
        }
        break;
    case SettingType::Name:
        if (int32_t* target = info.integer(style, unusedScene)) {
            if (auto text = readText(value, path, warnings)) *target = nameIndex(info.names, *text);
        }
        break;
    }
}

// Emplaces the named section with its default values. readParams calls this at most once per
// section, when its object is first judged and before any member is read into it.
void createSection(Style& style, std::string_view name) {
    if (name == "makeup") style.makeup.emplace();
    if (name == "cinema") style.cinema.emplace();
    if (name == "texture") style.texture.emplace();
    if (name == "lut") style.lut.emplace();
}

bool isSectionName(std::string_view name) {
    return name == "makeup" || name == "cinema" || name == "texture" || name == "lut";
}

// Reads every look member in the order of the key table. A group is judged once, at the first key
// below it: absent or rejected, its members stay as they are; a section is created when it is an
// object.
void readParams(const Json& params, Style& style, Warnings& warnings) {
    // Group paths (prefixes of keys) already judged, with their object or nullptr when skipped.
    std::vector<std::pair<std::string_view, const Json*>> groups;
    // Linear lookup in a list that holds one entry per group path judged so far.
    const auto judged = [&](std::string_view prefix) -> const std::pair<std::string_view, const Json*>* {
        for (const auto& group : groups) {
            if (group.first == prefix) return &group;
        }
        return nullptr;
    };

    // Walks each key's dot-separated prefixes from the outermost. A prefix already judged reuses
    // its recorded outcome; otherwise it is looked up in the current object and recorded. This way
    // a missing or non-object group warns at most once, however many keys lie below it.
    for (const SettingKeyInfo& info : allSettingKeys()) {
        if (info.isSceneKey()) continue;
        std::string_view key = info.key;
        const Json* current = &params;
        size_t start = 0;
        size_t dot;
        while (current && (dot = key.find('.', start)) != std::string_view::npos) {
            std::string_view prefix = key.substr(0, dot);
            std::string_view name = key.substr(start, dot - start);
            if (const auto* group = judged(prefix)) {
                current = group->second;
            } else {
                std::string path = "params." + std::string(prefix);
                const Json* object = nullptr;
                auto member = current->find(name);
                // When "halation" is a number, it is read as the leaf of this key, the first key
                // below halation in table order. The group is then recorded as skipped, so the
                // later halation keys read nothing.
                if (prefix == "halation" && member != current->end() && member->is_number()) {
                    // The short form: a plain number is the halation amount.
                    readLeaf(*member, path, info, style, warnings);
                } else {
                    object = readObject(*current, name, path, warnings);
                    // Only a top-level group with a section name creates a section. A section
                    // absent from the file stays as it was in style, which in readDocument's fresh
                    // look means no section.
                    if (object && start == 0 && isSectionName(name)) createSection(style, name);
                }
                groups.emplace_back(prefix, object);
                current = object;
            }
            start = dot + 1;
        }
        // A skipped or missing group leaves the key's current value.
        if (!current) continue;
        // The leaf is looked up by its last part, and warnings name its full path, for example
        // "params.vignette.size".
        auto it = current->find(key.substr(start));
        if (it == current->end()) continue;
        readLeaf(*it, "params." + std::string(key), info, style, warnings);
    }
    // A LUT section names a table or is no section at all.
    if (style.lut && style.lut->file.empty()) style.lut.reset();
}

// ---- writer helpers ----

// The member `name` of `parent` made an object (replacing whatever it held, in its place).
Json& objectMember(Json& parent, std::string_view name) {
    // operator[] inserts null when the member is missing. Any non-object, including an array or
    // number kept from the read text, is replaced by an empty object, so the writer can always
    // descend.
    Json& member = parent[std::string(name)];
    if (!member.is_object()) member = Json::object();
    return member;
}

// Components are widened to double. Writing 0.2f therefore gives its exact double value, and
// narrowing it on reading gives back the same float.
Json colorJson(const StyleColor& color) {
    return Json::array({double(color.r), double(color.g), double(color.b)});
}

// Writes every plain look member at its dotted path, creating groups as objects. Section keys are
// left to the section writers and scene keys are never written. Both accessors are dereferenced
// unchecked, so every key reaching here must be boolean or have an integer member for any look.
void writeLookMembers(const Style& look, Json& params) {
    Style& style = const_cast<Style&>(look); // the accessors take a mutable look; nothing is written
    SceneCorrection unusedScene;
    for (const SettingKeyInfo& info : allSettingKeys()) {
        if (info.isSceneKey() || info.isSectionKey()) continue;
        std::string_view key = info.key;
        Json* current = &params;
        size_t start = 0;
        size_t dot;
        while ((dot = key.find('.', start)) != std::string_view::npos) {
            current = &objectMember(*current, key.substr(start, dot - start));
            start = dot + 1;
        }
        std::string name(key.substr(start));
        if (info.type == SettingType::Boolean) {
            (*current)[name] = *info.boolean(style);
        } else {
            (*current)[name] = *info.integer(style, unusedScene);
        }
    }
}

// Members are set into the existing objects, so unknown members of a kept "makeup", "lips" or
// "blush" object survive the write.
void writeMakeup(const StyleMakeup& makeup, Json& params) {
    Json& section = objectMember(params, "makeup");
    section["enabled"] = makeup.enabled;
    Json& lips = objectMember(section, "lips");
    lips["strength"] = makeup.lips;
    lips["feather"] = makeup.lipsFeather;
    lips["color"] = colorJson(makeup.lipsColor);
    Json& blush = objectMember(section, "blush");
    blush["strength"] = makeup.blush;
    blush["color"] = colorJson(makeup.blushColor);
    section["brows"] = makeup.brows;
    section["liner"] = makeup.liner;
    section["lashes"] = makeup.lashes;
    section["wingLength"] = makeup.wingLength;
    section["wingLift"] = makeup.wingLift;
    section["wingWidth"] = makeup.wingWidth;
    section["contour"] = makeup.contour;
}

void writeCinema(const StyleCinema& cinema, Json& params) {
    Json& section = objectMember(params, "cinema");
    section["bokeh"] = cinema.bokeh;
    section["aperture"] = cinema.aperture;
    section["denoise"] = cinema.denoise;
}

// An empty text removes the member instead of writing "". A document without embedded data
// therefore also drops data kept from the original text.
void writeOptionalText(Json& section, const char* name, const std::string& text) {
    if (text.empty()) {
        section.erase(name);
    } else {
        section[name] = text;
    }
}

void writeTexture(const StyleTexture& texture, Json& params) {
    Json& section = objectMember(params, "texture");
    // An index without a name (never produced by the reader or the engine) is written as no
    // texture, which is also what reading any unknown name gives.
    bool known = texture.source >= 0 && size_t(texture.source) < kTextureSources.size();
    // An index outside the table writes "none". The blend is clamped instead, so -1 writes
    // "screen" and 9 writes "add".
    section["source"] = std::string(kTextureSources[known ? size_t(texture.source) : 0]);
    int32_t blend = texture.blend < 0 ? 0 : (texture.blend > 4 ? 4 : texture.blend);
    section["blend"] = std::string(kTextureBlends[size_t(blend)]);
    section["amount"] = texture.amount;
    section["scale"] = texture.scale;
    section["loop"] = texture.loop;
    // The file name is always written, even when empty, unlike the embedded data.
    section["file"] = texture.file;
    writeOptionalText(section, "data", texture.data);
}

void writeLut(const StyleLut& lut, Json& params) {
    Json& section = objectMember(params, "lut");
    section["file"] = lut.file;
    section["amount"] = lut.amount;
    writeOptionalText(section, "data", lut.data);
}

// Any number other than Auto or Reference writes "manual", the same value the reader falls back
// to.
const char* sourceName(int32_t source) {
    switch (source) {
    case int32_t(StyleSource::Auto):
        return "auto";
    case int32_t(StyleSource::Reference):
        return "reference";
    default:
        return "manual";
    }
}

// A kept integer version of 2 or more survives a write, so a file from a newer version keeps its
// number. A string, a float or 1 is replaced by 2.
bool isKeptVersion(const Json& version) {
    if (version.is_number_unsigned()) return version.get<uint64_t>() >= 2;
    if (version.is_number_integer()) return version.get<int64_t>() >= 2;
    return false;
}

} // namespace

// Shared by the parser's count refusal and readDocument's projected-size check, so both report the
// same limit.
text::Message tooManyMembersError() {
    return text::Message(QT_TRANSLATE_NOOP("Message", "style has too many members (more than %1)"),
                         text::number(static_cast<long long>(kMaxStyleJsonValues)));
}

namespace {

text::Message newerVersion(std::string version) {
    return text::Message(
        QT_TRANSLATE_NOOP("Message", "written by a newer version (%1); unknown fields are kept but not used"),
        text::number(std::move(version)));
}

// The values of a JSON value, itself and all it holds, counted up to `enough`.
std::size_t valuesUpTo(const Json& value, std::size_t enough) {
    // Returns the total count when it is below enough, otherwise exactly enough (for enough of at
    // least 1). For example, [1, [2, 3]] holds 5 values, and with enough 3 the walk stops and
    // returns 3.
    std::size_t count = 1;
    if (value.is_structured()) {
        for (auto it = value.begin(); it != value.end() && count < enough; ++it)
            count += valuesUpTo(*it, enough - count);
    }
    return count;
}

// How many values writing `written` over `kept` adds at most: a member the writer sets replaces the
// kept one, and an object it fills keeps the kept object's other members.
std::size_t addedValues(const Json& written, const Json* kept) {
    // Objects on both sides merge member by member, as objectMember and the writers do. Anywhere
    // else the written value replaces the kept one whole and adds its count minus the kept count,
    // never less than zero. For example, a colour array (4 values) written over a kept number (1)
    // adds 3.
    if (kept && written.is_object() && kept->is_object()) {
        std::size_t added = 0;
        for (auto member = written.begin(); member != written.end(); ++member) {
            const auto found = kept->find(member.key());
            added += addedValues(*member, found == kept->end() ? nullptr : &*found);
        }
        return added;
    }
    const std::size_t writes = valuesUpTo(written, std::numeric_limits<std::size_t>::max());
    // The kept value is counted only up to writes, which is all the subtraction needs.
    const std::size_t replaces = kept ? valuesUpTo(*kept, writes) : 0;
    return writes > replaces ? writes - replaces : 0;
}

Json writtenOver(Json root, const StyleDocument& document);

// The path of a text the reader would take that is longer than kMaxStyleTextBytes, if any. Embedded
// data and the texts the reader does not know are bounded by the file's size alone.
std::optional<std::string> longTextPath(const Json& root) {
    // Text members that the reader copies into the document. Each one is resolved by walking its
    // dotted parts from the root.
    static constexpr std::string_view kTexts[] = {"name",
                                                  "createdAt",
                                                  "source.type",
                                                  "params.texture.source",
                                                  "params.texture.blend",
                                                  "params.texture.file",
                                                  "params.lut.file"};
    for (std::string_view path : kTexts) {
        const Json* value = &root;
        for (std::size_t start = 0; value && start <= path.size();) {
            // Clamping the dot to the size marks the last part; start then becomes size + 1 and
            // ends the walk.
            const std::size_t dot = std::min(path.find('.', start), path.size());
            if (!value->is_object()) {
                value = nullptr;
                break;
            }
            const auto member = value->find(path.substr(start, dot - start));
            value = member == value->end() ? nullptr : &*member;
            start = dot + 1;
        }
        if (value && value->is_string() && value->get_ref<const std::string&>().size() > kMaxStyleTextBytes)
            return std::string(path);
    }
    return std::nullopt;
}

// Everything a writer may write into a style: every look member, every section with its embedded
// data, and a thumbnail.
const Json& fullestWrite() {
    // Built once: a document with every section, non-empty embedded data and a thumbnail, written
    // over an empty object. A string counts as one value whatever its length, so this tree's count
    // bounds what a write adds.
    static const Json written = [] {
        StyleDocument document;
        document.referenceThumbnail = "thumbnail";
        Style& look = document.params;
        look.makeup.emplace();
        look.cinema.emplace();
        look.texture.emplace();
        look.texture->data = "data";
        look.lut.emplace();
        look.lut->file = "file";
        look.lut->data = "data";
        return writtenOver(Json::object(), document);
    }();
    return written;
}

// The reader's steps after the parse; the document's originalJson is left to the caller.
StyleLoadResult readDocument(const Json& root) {
    StyleLoadResult result;
    if (!root.is_object()) {
        result.error = text::Message(QT_TRANSLATE_NOOP("Message", "a style file must be a JSON object"));
        return result;
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kStyleFormat) {
        result.error = text::Message(
            QT_TRANSLATE_NOOP("Message", "not a style file: \"format\" must be \"quillet.style\""));
        return result;
    }
    // Refused here rather than by a writer later: a rename or a save must never make a file that no
    // longer reads.
    const std::size_t values = valuesUpTo(root, kMaxStyleJsonValues + 1);
    // values is at most kMaxStyleJsonValues + 1. Adding what the fullest write adds refuses a file
    // that parses now but whose saved form could pass the limit. For example, a file just under
    // the limit without a makeup section fails, because a save could add that section.
    if (values + addedValues(fullestWrite(), &root) > kMaxStyleJsonValues) {
        result.error = tooManyMembersError();
        return result;
    }
    if (std::optional<std::string> path = longTextPath(root)) {
        result.error = text::Message(QT_TRANSLATE_NOOP("Message", "%1: longer than %2 bytes"), text::name(*path),
                                     text::number(static_cast<long long>(kMaxStyleTextBytes)));
        return result;
    }

    StyleDocument document;
    Warnings& warnings = result.warnings;

    // A higher version is only a warning, and reading goes on. The two branches read unsigned and
    // signed integers in their own types; a float or text version is not checked here.
    if (auto version = root.find("version"); version != root.end()) {
        if (version->is_number_unsigned() && version->get<uint64_t>() > 2) {
            warnings.push_back(newerVersion(std::to_string(version->get<uint64_t>())));
        } else if (version->is_number_integer() && !version->is_number_unsigned() &&
                   version->get<int64_t>() > 2) {
            warnings.push_back(newerVersion(std::to_string(version->get<int64_t>())));
        }
    }
    // A name or createdAt of any other type is dropped without a warning, unlike params members.
    if (auto name = root.find("name"); name != root.end() && name->is_string()) {
        document.name = name->get<std::string>();
    }
    if (auto createdAt = root.find("createdAt"); createdAt != root.end() && createdAt->is_string()) {
        document.createdAt = createdAt->get<std::string>();
    }
    // A missing source leaves Manual with no thumbnail. An unknown type warns and stays Manual,
    // and a non-string type or thumbnail is ignored silently.
    if (const Json* source = readObject(root, "source", "source", warnings)) {
        if (auto type = source->find("type"); type != source->end() && type->is_string()) {
            std::string value = type->get<std::string>();
            if (value == "auto") {
                document.source = int32_t(StyleSource::Auto);
            } else if (value == "reference") {
                document.source = int32_t(StyleSource::Reference);
            } else if (value != "manual") {
                warnings.push_back(text::Message(
                    QT_TRANSLATE_NOOP("Message", "source.type: unknown value \"%1\", using \"manual\""),
                    text::name(value)));
            }
        }
        if (auto thumbnail = source->find("referenceThumbnail");
            thumbnail != source->end() && thumbnail->is_string()) {
            document.referenceThumbnail = thumbnail->get<std::string>();
        }
    }
    // A params value that is not an object gets both readObject's warning and this one.
    if (const Json* params = readObject(root, "params", "params", warnings)) {
        readParams(*params, document.params, warnings);
    } else {
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "params: missing, using default values")));
    }
    result.document = std::move(document);
    return result;
}

// The document written over `root`, the parse of the text it was read from (an object), or an empty
// object.
Json writtenOver(Json root, const StyleDocument& document) {
    // The format is always overwritten. The version is overwritten only when the kept one is
    // absent or is not an integer of at least 2.
    root["format"] = std::string(kStyleFormat);
    if (!root.contains("version") || !isKeptVersion(root["version"])) root["version"] = 2;
    root["name"] = document.name;
    root["createdAt"] = document.createdAt;
    Json& source = objectMember(root, "source");
    source["type"] = sourceName(document.source);
    // A missing thumbnail writes an explicit null rather than erasing the member, and the reader
    // skips that null as a non-string.
    if (document.referenceThumbnail) {
        source["referenceThumbnail"] = *document.referenceThumbnail;
    } else {
        source["referenceThumbnail"] = nullptr;
    }

    Json& params = objectMember(root, "params");
    const Style& look = document.params;
    writeLookMembers(look, params);
    if (look.makeup) writeMakeup(*look.makeup, params);
    if (look.cinema) writeCinema(*look.cinema, params);
    if (look.texture) writeTexture(*look.texture, params);
    // A missing LUT erases any kept lut object. The other sections are written only when present,
    // and otherwise their kept objects stay.
    if (look.lut) {
        writeLut(*look.lut, params);
    } else {
        params.erase("lut");
    }
    return root;
}

// Two-space indented text with a final newline, used for saved files.
std::string rendered(const Json& root) { return detail::renderJson(root, 2) + "\n"; }

} // namespace

StyleLoadResult parseStyle(std::string_view text) {
    detail::JsonProblem problem = detail::JsonProblem::None;
    std::optional<Json> parsed = detail::parseJson(text, &problem);
    if (!parsed) {
        StyleLoadResult result;
        result.error = problem == detail::JsonProblem::TooManyValues
                           ? tooManyMembersError()
                           : text::Message(QT_TRANSLATE_NOOP("Message", "not valid JSON"));
        return result;
    }
    // originalJson is set only on success and holds the exact input text, so a later write starts
    // from it.
    StyleLoadResult result = readDocument(*parsed);
    if (result.document) result.document->originalJson = std::string(text);
    return result;
}

namespace detail {

Json writtenStyle(const StyleDocument& document) {
    Json root = Json::object();
    if (!document.originalJson.empty()) {
        // An originalJson that no longer parses, or is not an object, is ignored, and the write
        // starts from an empty object.
        if (std::optional<Json> kept = detail::parseJson(document.originalJson); kept && kept->is_object()) {
            root = std::move(*kept);
        }
    }
    return writtenOver(std::move(root), document);
}

} // namespace detail

std::string serializeStyle(const StyleDocument& document) { return rendered(detail::writtenStyle(document)); }

// Writes over the tree just parsed instead of reparsing originalJson. It returns nothing when the
// text does not read or when edit returns false, and the reader's warnings are discarded.
std::optional<std::string> editStyle(std::string_view text, const std::function<bool(StyleDocument&)>& edit) {
    std::optional<Json> parsed = detail::parseJson(text);
    if (!parsed) return std::nullopt;
    StyleLoadResult read = readDocument(*parsed);
    if (!read.document || !edit(*read.document)) return std::nullopt;
    return rendered(writtenOver(std::move(*parsed), *read.document));
}

} // namespace qlet::style
