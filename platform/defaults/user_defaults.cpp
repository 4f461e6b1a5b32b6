#include "platform/defaults/user_defaults.h"

#include "platform/encoding/base64.h"
#include "platform/encoding/json_nesting.h"
#include "platform/encoding/utf8.h"
#include "platform/files/files.h"
#include "platform/log/log.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace tavrilo::platform {
namespace {

using Value = UserDefaults::Value;

constexpr std::string_view dataMarker = "$data";

void warn(const std::string& message) { log(LogLevel::Warning, "defaults", message); }

std::string tooDeep() { return "nested deeper than " + std::to_string(UserDefaults::kMaxDepth) + " levels"; }
std::string tooLarge() { return "larger than " + std::to_string(UserDefaults::kMaxFileBytes >> 20) + " MiB"; }

// Checks that `value` is storable and brings it to its one stored form (unsigned integers become
// signed ones, data loses its subtype). `level` is the nesting level the value takes in the file when
// it is an array, a dictionary or data (a top-level value's is 2). Returns an empty text or the reason
// it is refused.
std::string normalise(Value& value, int level) {
    if ((value.is_structured() || value.is_binary()) && level > UserDefaults::kMaxDepth) return tooDeep();
    switch (value.type()) {
    case Value::value_t::boolean:
    case Value::value_t::number_integer:
        return {};
    case Value::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return "an integer above the 64-bit signed range";
        value = static_cast<std::int64_t>(number);
        return {};
    }
    case Value::value_t::number_float:
        return std::isfinite(value.get<double>()) ? std::string() : "a number that is not finite";
    case Value::value_t::string:
        return isValidUtf8(value.get_ref<const std::string&>()) ? std::string() : "text that is not UTF-8";
    case Value::value_t::binary:
        value.get_binary().clear_subtype();
        return {};
    case Value::value_t::array:
        for (Value& element : value) {
            if (std::string problem = normalise(element, level + 1); !problem.empty()) return problem;
        }
        return {};
    case Value::value_t::object:
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!isValidUtf8(item.key())) return "a dictionary key that is not UTF-8";
            if (std::string problem = normalise(item.value(), level + 1); !problem.empty()) return problem;
        }
        return {};
    case Value::value_t::null:
        return "an empty (null) value";
    case Value::value_t::discarded:
        return "a value that failed to parse";
    }
    return "a value of unknown kind";
}

// Equal in kind as well as in value: nlohmann's == holds 5 and 5.0 equal.
bool sameValue(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Value::value_t::array:
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i])) return false;
        }
        return true;
    case Value::value_t::object: {
        if (a.size() != b.size()) return false;
        for (auto item = a.begin(); item != a.end(); ++item) {
            const auto other = b.find(item.key());
            if (other == b.end() || !sameValue(item.value(), *other)) return false;
        }
        return true;
    }
    case Value::value_t::number_float:
        return a.get<double>() == b.get<double>() &&
               std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    default:
        return a == b;
    }
}

Value encodeForFile(const Value& value) {
    switch (value.type()) {
    case Value::value_t::binary: {
        Value marker = Value::object();
        marker[std::string(dataMarker)] = base64Encode(std::span<const std::uint8_t>(value.get_binary()));
        return marker;
    }
    case Value::value_t::array: {
        Value array = Value::array();
        for (const Value& element : value)
            array.push_back(encodeForFile(element));
        return array;
    }
    case Value::value_t::object: {
        Value object = Value::object();
        for (auto item = value.begin(); item != value.end(); ++item) {
            const std::string& key = item.key();
            object[key.starts_with('$') ? "$" + key : key] = encodeForFile(item.value());
        }
        return object;
    }
    default:
        return value;
    }
}

// The inverse of encodeForFile. Returns an empty text or what makes the file's value unreadable.
std::string decodeFromFile(const Value& stored, Value& value) {
    switch (stored.type()) {
    case Value::value_t::object: {
        if (stored.size() == 1 && stored.begin().key() == dataMarker) {
            const Value& text = stored.begin().value();
            std::optional<UserDefaults::Data> bytes;
            if (text.is_string()) bytes = base64Decode(text.get_ref<const std::string&>());
            if (!bytes) return "a data value that is not base64 text";
            value = Value::binary(std::move(*bytes));
            return {};
        }
        value = Value::object();
        for (auto item = stored.begin(); item != stored.end(); ++item) {
            std::string key = item.key();
            if (key.starts_with('$')) {
                if (!key.starts_with("$$"))
                    return "a dictionary key \u201c" + key + "\u201d with a lone \"$\"";
                key.erase(0, 1);
            }
            Value element;
            if (std::string problem = decodeFromFile(item.value(), element); !problem.empty()) return problem;
            value[key] = std::move(element);
        }
        return {};
    }
    case Value::value_t::array:
        value = Value::array();
        for (const Value& element : stored) {
            Value decoded;
            if (std::string problem = decodeFromFile(element, decoded); !problem.empty()) return problem;
            value.push_back(std::move(decoded));
        }
        return {};
    default:
        // A single value: its nesting was bounded on the text.
        value = stored;
        return normalise(value, 0);
    }
}

} // namespace

UserDefaults::UserDefaults() = default;

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    const std::lock_guard lock(mutex_);
    loadLocked();
}

std::filesystem::path UserDefaults::standardFile() {
    const std::filesystem::path config = configHome();
    return config.empty() ? config : config / "Tavrilo" / "defaults.json";
}

void UserDefaults::loadLocked() {
    // Checked before reading so that a huge file is not read into memory first.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file_, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(file_, ec);
        if (!ec && size > kMaxFileBytes) {
            keepBrokenFileAside("it is " + tooLarge());
            return;
        }
    }
    const ReadResult read = readFile(file_);
    if (read.missing) {
        fileWritable_ = true;
        return;
    }
    if (!read.ok) {
        keepBrokenFileAside(read.error);
        return;
    }
    if (read.bytes.size() > kMaxFileBytes) {
        keepBrokenFileAside("it is " + tooLarge());
        return;
    }
    if (!jsonNestingWithin(read.bytes, kMaxDepth)) {
        keepBrokenFileAside("it is " + tooDeep());
        return;
    }
    const Value parsed = Value::parse(read.bytes, nullptr, false);
    if (parsed.is_discarded()) {
        keepBrokenFileAside("it is not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        keepBrokenFileAside("it does not hold a dictionary");
        return;
    }
    Value decoded;
    if (std::string problem = decodeFromFile(parsed, decoded); !problem.empty()) {
        keepBrokenFileAside("it holds " + problem);
        return;
    }
    if (!decoded.is_object()) {
        keepBrokenFileAside("it does not hold a dictionary");
        return;
    }
    values_ = std::move(decoded);
    fileWritable_ = true;
}

void UserDefaults::keepBrokenFileAside(const std::string& reason) {
    const std::string base = file_.filename().string() + ".broken-" + localTimeText("%Y%m%d-%H%M%S");
    for (int number = 1; number < 1000; ++number) {
        const std::filesystem::path aside =
            file_.parent_path() / (number == 1 ? base : base + "-" + std::to_string(number));
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(file_, aside, ec);
        if (!ec) {
            warn("The preferences file \u201c" + file_.string() + "\u201d could not be used (" + reason +
                 "); it was kept as \u201c" + aside.string() + "\u201d and the preferences start empty.");
            fileWritable_ = true;
            return;
        }
        warn("The preferences file \u201c" + file_.string() + "\u201d could not be used (" + reason +
             ") nor moved aside (" + ec.message() + "); preferences stay in memory and are not saved.");
        return;
    }
    warn("The preferences file \u201c" + file_.string() + "\u201d could not be used (" + reason +
         ") nor moved aside; preferences stay in memory and are not saved.");
}

bool UserDefaults::saveChangeLocked() {
    if (file_.empty()) return true;
    if (!fileWritable_) {
        writeError_ = "The preferences are not saved: the file \u201c" + file_.string() +
                      "\u201d could not be used nor moved aside.";
        return true;
    }
    const std::string text =
        encodeForFile(values_).dump(2, ' ', false, Value::error_handler_t::replace) + "\n";
    if (text.size() > kMaxFileBytes) return false;
    FileResult result = createDirectories(file_.parent_path());
    if (result) result = atomicWrite(file_, text);
    if (result) {
        writeError_.clear();
        return true;
    }
    std::string error =
        "The preferences could not be saved in \u201c" + file_.string() + "\u201d. " + result.error;
    // A change a second can fail the same way each time; one warning per reason is enough.
    if (error != writeError_) warn(error);
    writeError_ = std::move(error);
    return true;
}

std::string UserDefaults::writeError() const {
    const std::lock_guard lock(mutex_);
    return writeError_;
}

bool UserDefaults::contains(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return values_.contains(std::string(key));
}

std::optional<UserDefaults::Value> UserDefaults::value(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(std::string(key));
    if (found == values_.end()) return std::nullopt;
    return *found;
}

std::optional<bool> UserDefaults::boolValue(std::string_view key) const {
    const std::optional<Value> stored = value(key);
    if (!stored) return std::nullopt;
    if (stored->is_boolean()) return stored->get<bool>();
    if (stored->is_number_integer()) {
        const auto number = stored->get<std::int64_t>();
        if (number == 0 || number == 1) return number == 1;
    }
    return std::nullopt;
}

std::optional<std::int64_t> UserDefaults::integerValue(std::string_view key) const {
    const std::optional<Value> stored = value(key);
    if (!stored) return std::nullopt;
    if (stored->is_number_integer()) return stored->get<std::int64_t>();
    if (stored->is_number_float()) {
        const double number = stored->get<double>();
        // 2^63 itself is out of range; every double below it in magnitude converts exactly.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0)
            return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(std::string_view key) const {
    const std::optional<Value> stored = value(key);
    if (!stored) return std::nullopt;
    if (stored->is_number_float()) return stored->get<double>();
    if (stored->is_number_integer()) return static_cast<double>(stored->get<std::int64_t>());
    return std::nullopt;
}

std::optional<std::string> UserDefaults::stringValue(std::string_view key) const {
    const std::optional<Value> stored = value(key);
    if (!stored || !stored->is_string()) return std::nullopt;
    return stored->get<std::string>();
}

std::optional<UserDefaults::Data> UserDefaults::dataValue(std::string_view key) const {
    const std::optional<Value> stored = value(key);
    if (!stored || !stored->is_binary()) return std::nullopt;
    const Value::binary_t& bytes = stored->get_binary();
    return Data(bytes.begin(), bytes.end());
}

std::optional<UserDefaults::Value> UserDefaults::arrayValue(std::string_view key) const {
    std::optional<Value> stored = value(key);
    if (!stored || !stored->is_array()) return std::nullopt;
    return stored;
}

std::optional<UserDefaults::Value> UserDefaults::dictionaryValue(std::string_view key) const {
    std::optional<Value> stored = value(key);
    if (!stored || !stored->is_object()) return std::nullopt;
    return stored;
}

bool UserDefaults::set(std::string_view key, Value value) {
    if (!isValidUtf8(key)) {
        warn("A preference was not stored: its key is not UTF-8 text.");
        return false;
    }
    if (std::string problem = normalise(value, 2); !problem.empty()) {
        warn("The preference \u201c" + std::string(key) + "\u201d was not stored: it is " + problem + ".");
        return false;
    }
    const std::lock_guard lock(mutex_);
    const std::string name(key);
    const auto found = values_.find(name);
    if (found != values_.end() && sameValue(*found, value)) return true;
    std::optional<Value> previous;
    if (found != values_.end()) previous = std::move(*found);
    values_[name] = std::move(value);
    if (saveChangeLocked()) return true;
    if (previous)
        values_[name] = std::move(*previous);
    else
        values_.erase(name);
    warn("The preference \u201c" + name + "\u201d was not stored: the preferences file would be " +
         tooLarge() + ".");
    return false;
}

bool UserDefaults::setData(std::string_view key, std::span<const std::uint8_t> bytes) {
    return set(key, Value::binary(Data(bytes.begin(), bytes.end())));
}

void UserDefaults::remove(std::string_view key) {
    const std::lock_guard lock(mutex_);
    // Removing only shrinks the file, so it always fits.
    if (values_.erase(std::string(key)) > 0) saveChangeLocked();
}

} // namespace tavrilo::platform
