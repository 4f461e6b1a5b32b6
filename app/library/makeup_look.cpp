/*
 * Converts makeup looks to and from a JSON array and keeps them in one file. decode accepts a text
 * only when every element passes decodeLook, whose readers check each key's presence, kind and
 * range; encode does the reverse through encodeLook. load checks the size, reads and decodes the
 * file, and on failure tries to rename it aside, recording in keepFile_ whether that failed. save
 * consults keepFile_ before writing, applies the same size limit, creates the folder and writes.
 * builtIn makes the preset looks once per run with fresh ids.
 */
#include "app/library/makeup_look.h"

#include "platform/files/files.h"
#include "platform/log/log.h"

#include <nlohmann/json.hpp>
#include <uuid/uuid.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace tavrilo::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json; // keys sorted, as the file is written

Json encodeColor(const MakeupLook::RGB& color) {
    return Json{{"r", color.r}, {"g", color.g}, {"b", color.b}};
}

// A field read in decodeLook but not written here would make every saved file fail to decode, so
// the two must list the same keys.
Json encodeLook(const MakeupLook& look) {
    Json object = Json::object();
    object["id"] = look.id;
    object["name"] = look.name;
    object["lips"] = look.lips;
    object["lipsFeather"] = look.lipsFeather;
    object["lipsColor"] = encodeColor(look.lipsColor);
    object["blush"] = look.blush;
    object["blushColor"] = encodeColor(look.blushColor);
    object["brows"] = look.brows;
    object["liner"] = look.liner;
    object["lashes"] = look.lashes;
    object["wingLength"] = look.wingLength;
    object["wingLift"] = look.wingLift;
    object["wingWidth"] = look.wingWidth;
    object["contour"] = look.contour;
    return object;
}

// Only integer JSON numbers that fit int32_t pass: 50.0 (a float) and 3000000000 both fail. No
// 0..100 range is checked here.
bool readInteger(const Json& object, const char* key, int32_t& out) {
    const auto found = object.find(key);
    if (found == object.end()) return false;
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    return false;
}

// Integers are accepted too and converted to double; a non-finite result is refused, though out
// has already been overwritten.
bool readDouble(const Json& object, const char* key, double& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return false;
    out = found->get<double>();
    return std::isfinite(out);
}

bool readColor(const Json& object, const char* key, MakeupLook::RGB& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) return false;
    return readDouble(*found, "r", out.r) && readDouble(*found, "g", out.g) && readDouble(*found, "b", out.b);
}

std::optional<MakeupLook> decodeLook(const Json& object) {
    if (!object.is_object()) return std::nullopt;
    MakeupLook look;
    const auto id = object.find("id");
    const auto name = object.find("name");
    if (id == object.end() || !id->is_string() || name == object.end() || !name->is_string())
        return std::nullopt;
    uuid_t uuid;
    // The id must parse as a UUID and is kept re-printed in upper case, so a lower-case id in the
    // file becomes upper case in memory and in the next save.
    if (uuid_parse(id->get_ref<const std::string&>().c_str(), uuid) != 0) return std::nullopt;
    // 36 characters of UUID text plus the terminating null.
    char canonical[37];
    uuid_unparse_upper(uuid, canonical);
    look.id = canonical;
    look.name = name->get<std::string>();
    // One missing or wrongly typed key rejects this look, and decode then rejects the whole file.
    if (!readInteger(object, "lips", look.lips) || !readInteger(object, "lipsFeather", look.lipsFeather) ||
        !readColor(object, "lipsColor", look.lipsColor) || !readInteger(object, "blush", look.blush) ||
        !readColor(object, "blushColor", look.blushColor) || !readInteger(object, "brows", look.brows) ||
        !readInteger(object, "liner", look.liner) || !readInteger(object, "lashes", look.lashes) ||
        !readInteger(object, "wingLength", look.wingLength) ||
        !readInteger(object, "wingLift", look.wingLift) ||
        !readInteger(object, "wingWidth", look.wingWidth) || !readInteger(object, "contour", look.contour))
        return std::nullopt;
    return look;
}

bool near(const MakeupLook::RGB& a, const MakeupLook::RGB& b) {
    // Each component must differ by less than 0.01: 0.72 and 0.725 match, while 0.72 and 0.731 do
    // not.
    return std::fabs(a.r - b.r) < 0.01 && std::fabs(a.g - b.g) < 0.01 && std::fabs(a.b - b.b) < 0.01;
}

MakeupLook builtInLook(const char* name, int32_t lips, int32_t feather, MakeupLook::RGB lipsColor,
                       int32_t blush, MakeupLook::RGB blushColor, int32_t brows, int32_t liner,
                       int32_t lashes, int32_t wingLength, int32_t wingLift, int32_t wingWidth,
                       int32_t contour) {
    // Aggregate initialisation: the order must follow MakeupLook's member order, or values land in
    // the wrong settings.
    return MakeupLook{MakeupLook::newID(), name,   lips,  feather, lipsColor,  blush,
                      blushColor,          brows,  liner, lashes,  wingLength, wingLift,
                      wingWidth,           contour};
}

} // namespace

bool MakeupLook::hasSameValues(const MakeupLook& other) const {
    return lips == other.lips && lipsFeather == other.lipsFeather && blush == other.blush &&
           brows == other.brows && liner == other.liner && lashes == other.lashes &&
           wingLength == other.wingLength && wingLift == other.wingLift && wingWidth == other.wingWidth &&
           contour == other.contour && near(lipsColor, other.lipsColor) && near(blushColor, other.blushColor);
}

// A random UUID printed in upper case, the same form decodeLook normalises stored ids to.
std::string MakeupLook::newID() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

const std::vector<MakeupLook>& MakeupLook::builtIn() {
    // A function-local static, so the looks and their ids are made on the first call and shared
    // after; the ids differ from run to run. Arguments follow builtInLook's order from lips to
    // contour.
    static const std::vector<MakeupLook> looks = {
        builtInLook("Естественный", 25, 60, {0.72, 0.38, 0.38}, 25, {0.9, 0.55, 0.5}, 20, 10, 30, 0, 50, 50,
                    15),
        builtInLook("Дневной", 40, 50, {0.75, 0.3, 0.35}, 35, {0.9, 0.5, 0.48}, 30, 30, 50, 0, 50, 50, 25),
        builtInLook("Вечерний", 60, 40, {0.6, 0.12, 0.2}, 40, {0.8, 0.4, 0.4}, 50, 60, 70, 40, 50, 50, 50),
        builtInLook("Стрелки", 25, 60, {0.72, 0.38, 0.38}, 15, {0.9, 0.55, 0.5}, 30, 80, 60, 80, 55, 55, 15),
        builtInLook("Красные губы", 70, 30, {0.62, 0.05, 0.1}, 15, {0.9, 0.5, 0.48}, 30, 25, 40, 0, 50, 50,
                    20),
    };
    return looks;
}

fs::path MakeupLookLibrary::standardFile() {
    const fs::path data = platform::dataHome();
    // With no data folder the path stays empty rather than becoming a relative one.
    if (data.empty()) return {};
    return data / "Quillet" / "MakeupLooks.json";
}

MakeupLookLibrary::MakeupLookLibrary(std::optional<fs::path> file)
    : file_(file ? std::move(*file) : standardFile()) {}

std::string MakeupLookLibrary::encode(const std::vector<MakeupLook>& looks) {
    Json array = Json::array();
    for (const MakeupLook& look : looks)
        array.push_back(encodeLook(look));
    // Indented by two with non-ASCII kept as is; invalid UTF-8 in a name is replaced instead of
    // throwing, so encoding does not fail on bad text.
    return array.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<std::vector<MakeupLook>> MakeupLookLibrary::decode(std::string_view text) {
    // Parsing without exceptions: malformed text gives a discarded value instead of throwing.
    const Json array = Json::parse(text, nullptr, false);
    if (array.is_discarded() || !array.is_array()) return std::nullopt;
    std::vector<MakeupLook> looks;
    for (const Json& element : array) {
        std::optional<MakeupLook> look = decodeLook(element);
        if (!look) return std::nullopt;
        looks.push_back(std::move(*look));
    }
    return looks;
}

MakeupLookLibrary::LoadResult MakeupLookLibrary::load() {
    LoadResult result;
    // kMaxFileBytes >> 20 turns 4 × 1024 × 1024 bytes into 4 for the message.
    const std::string tooLarge = "\u201c" + file_.string() + "\u201d is larger than " +
                                 std::to_string(kMaxFileBytes >> 20) + " MiB, more than any list of looks.";
    std::string reason;
    // Checked before reading, so that a huge file is never read into memory.
    std::error_code sizeError;
    // file_size returns the maximum uintmax_t on error, which would exceed the limit, hence the
    // !sizeError; it is tested last, after file_size has set it.
    if (fs::is_regular_file(file_, sizeError) && fs::file_size(file_, sizeError) > kMaxFileBytes &&
        !sizeError) {
        reason = tooLarge;
    } else {
        const platform::ReadResult read = platform::readFile(file_);
        // A missing file is an empty list with no notice and leaves keepFile_ unchanged.
        if (read.missing) return result;
        if (!read.ok) {
            reason = read.error.logText();
        } else if (read.bytes.size() > kMaxFileBytes) {
            reason = tooLarge; // it grew after the check
        } else if (std::optional<std::vector<MakeupLook>> looks = decode(read.bytes)) {
            result.looks = std::move(*looks);
            return result;
        } else {
            reason = "\u201c" + file_.string() + "\u201d is not a list of makeup looks.";
        }
    }

    // Keep the file the user cannot see any more, so that the next save does not destroy it.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Local time as YYYYMMDD-HHMMSS gives each broken copy its own name.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside = file_.string() + ".broken-" + stamp;
    std::error_code ec;
    // When the stamped name is taken, say by a failure in the same second, suffixes -2 through -99
    // are tried; symlink_status counts a dangling link as taken too.
    for (int number = 2; fs::exists(fs::symlink_status(aside, ec)) && number < 100; ++number)
        aside = file_.string() + ".broken-" + stamp + "-" + std::to_string(number);
    // All names taken is reported as file_exists, which also blocks overwriting below.
    if (!fs::exists(fs::symlink_status(aside, ec)))
        fs::rename(file_, aside, ec);
    else
        ec = std::make_error_code(std::errc::file_exists);
    // keepFile_ is set either way here; a load that succeeds or finds no file leaves it as it was.
    if (ec) {
        keepFile_ = true;
        result.notice =
            reason + " It could not be moved aside (" + ec.message() + ") and will not be overwritten.";
    } else {
        keepFile_ = false;
        result.notice = reason + " It was kept as \u201c" + aside.filename().string() + "\u201d.";
    }
    platform::log(platform::LogLevel::Warning, "makeup", result.notice);
    return result;
}

MakeupLookLibrary::SaveResult MakeupLookLibrary::save(const std::vector<MakeupLook>& looks) const {
    // While keepFile_ is set, the unusable file is never written over.
    if (keepFile_)
        return {false,
                text::Message(QT_TRANSLATE_NOOP("Message", "“%1” could not be read and is not overwritten."),
                              text::path(file_))};
    const std::string text = encode(looks);
    // What the next start would refuse to read is not written.
    if (text.size() > kMaxFileBytes)
        return {false,
                text::Message(
                    QT_TRANSLATE_NOOP("Message", "The makeup looks would take more than %1 MiB in “%2”."),
                    text::number(static_cast<long long>(kMaxFileBytes >> 20)), text::path(file_))};
    // Writing never starts when the folder cannot be made.
    if (const platform::FileResult made = platform::createDirectories(file_.parent_path()); !made)
        return {false, made.error};
    if (const platform::FileResult written = platform::atomicWrite(file_, text); !written)
        return {false, written.error};
    return {true, {}};
}

} // namespace tavrilo::app
