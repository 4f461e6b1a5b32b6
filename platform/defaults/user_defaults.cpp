#include "platform/defaults/user_defaults.h"

#include "platform/encoding/base64.h"
#include "platform/encoding/bounded_json.h"
#include "platform/encoding/utf8.h"
#include "platform/files/files.h"
#include "platform/log/log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace tavrilo::platform {
namespace {

using Value = UserDefaults::Value;

constexpr std::string_view dataMarker = "$data";

void warn(const std::string& message) { log(LogLevel::Warning, "defaults", message); }

text::Argument maxDepth() { return text::number(static_cast<long long>(UserDefaults::kMaxDepth)); }
text::Argument maxMebibytes() {
    return text::number(static_cast<long long>(UserDefaults::kMaxFileBytes >> 20));
}
text::Argument maxValues() { return text::number(static_cast<long long>(UserDefaults::kMaxValues)); }
text::Message tooLarge() {
    return text::Message(QT_TRANSLATE_NOOP("Message", "it is larger than %1 MiB"), maxMebibytes());
}
text::Message holdsTooMany() {
    return text::Message(QT_TRANSLATE_NOOP("Message", "it holds more than %1 values"), maxValues());
}
text::Message tooDeep() {
    return text::Message(QT_TRANSLATE_NOOP("Message", "nested deeper than %1 levels"), maxDepth());
}

// Checks that `value` is storable and brings it to its one stored form (unsigned integers become
// signed ones, data loses its subtype). `level` is the nesting level the value takes in the file when
// it is an array, a dictionary or data (a top-level value's is 2). Returns no message or the reason it
// is refused.
text::Message normalise(Value& value, int level) {
    if ((value.is_structured() || value.is_binary()) && level > UserDefaults::kMaxDepth) return tooDeep();
    switch (value.type()) {
    case Value::value_t::boolean:
    case Value::value_t::number_integer:
        return {};
    case Value::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return text::Message(QT_TRANSLATE_NOOP("Message", "an integer above the 64-bit signed range"));
        value = static_cast<std::int64_t>(number);
        return {};
    }
    case Value::value_t::number_float:
        return std::isfinite(value.get<double>())
                   ? text::Message()
                   : text::Message(QT_TRANSLATE_NOOP("Message", "a number that is not finite"));
    case Value::value_t::string:
        return isValidUtf8(value.get_ref<const std::string&>())
                   ? text::Message()
                   : text::Message(QT_TRANSLATE_NOOP("Message", "text that is not UTF-8"));
    case Value::value_t::binary:
        value.get_binary().clear_subtype();
        return {};
    case Value::value_t::array:
        for (Value& element : value) {
            if (text::Message problem = normalise(element, level + 1); !problem.empty()) return problem;
        }
        return {};
    case Value::value_t::object:
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!isValidUtf8(item.key()))
                return text::Message(QT_TRANSLATE_NOOP("Message", "a dictionary key that is not UTF-8"));
            if (text::Message problem = normalise(item.value(), level + 1); !problem.empty()) return problem;
        }
        return {};
    case Value::value_t::null:
        return text::Message(QT_TRANSLATE_NOOP("Message", "an empty (null) value"));
    case Value::value_t::discarded:
        return text::Message(QT_TRANSLATE_NOOP("Message", "a value that failed to parse"));
    }
    return text::Message(QT_TRANSLATE_NOOP("Message", "a value of unknown kind"));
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

// A dictionary key as the file has it: a leading "$" doubled, so that no key reads as the data marker.
std::string fileKey(const std::string& key) { return key.starts_with('$') ? "$" + key : key; }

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
            object[fileKey(item.key())] = encodeForFile(item.value());
        }
        return object;
    }
    default:
        return value;
    }
}

std::size_t valueCount(const Value& value) {
    std::size_t count = 1;
    if (value.is_structured())
        for (const Value& element : value)
            count += valueCount(element);
    return count;
}

// The store's form of a JSON text: indented by 2.
std::string dumped(const Value& value) { return value.dump(2, ' ', false, Value::error_handler_t::replace); }

// The inverse of encodeForFile. Returns no message or what makes the file's value unreadable.
text::Message decodeFromFile(const Value& stored, Value& value) {
    switch (stored.type()) {
    case Value::value_t::object: {
        if (stored.size() == 1 && stored.begin().key() == dataMarker) {
            const Value& text = stored.begin().value();
            std::optional<UserDefaults::Data> bytes;
            if (text.is_string()) bytes = base64Decode(text.get_ref<const std::string&>());
            if (!bytes)
                return text::Message(QT_TRANSLATE_NOOP("Message", "a data value that is not base64 text"));
            value = Value::binary(std::move(*bytes));
            return {};
        }
        value = Value::object();
        for (auto item = stored.begin(); item != stored.end(); ++item) {
            std::string key = item.key();
            if (key.starts_with('$')) {
                if (!key.starts_with("$$"))
                    return text::Message(
                        QT_TRANSLATE_NOOP("Message", "a dictionary key “%1” with a lone \"$\""),
                        text::name(key));
                key.erase(0, 1);
            }
            Value element;
            if (text::Message problem = decodeFromFile(item.value(), element); !problem.empty())
                return problem;
            value[key] = std::move(element);
        }
        return {};
    }
    case Value::value_t::array:
        value = Value::array();
        for (const Value& element : stored) {
            Value decoded;
            if (text::Message problem = decodeFromFile(element, decoded); !problem.empty()) return problem;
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

UserDefaults::UserDefaults(std::filesystem::path file) : UserDefaults(std::move(file), Room()) {}

UserDefaults::UserDefaults(std::filesystem::path file, Room room)
    : file_(std::move(file)), room_(std::move(room)) {
    assert(room_.bytes < kMaxFileBytes && room_.values < kMaxValues);
    const std::lock_guard lock(mutex_);
    loadLocked();
}

UserDefaults::~UserDefaults() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        due_ = std::chrono::steady_clock::now();
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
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
            keepBrokenFileAside(tooLarge());
            return;
        }
    }
    const ReadResult read = readFile(file_);
    if (read.missing) {
        fileWritable_ = true;
        return;
    }
    if (!read.ok) {
        // A folder or a device where the file should be is no preferences file. Anything else that
        // stops the reading says nothing of the content: the file stays for a start that can read it.
        std::error_code ec;
        const std::filesystem::file_type type = std::filesystem::status(file_, ec).type();
        if (!ec && type != std::filesystem::file_type::regular) {
            keepBrokenFileAside(read.error);
            return;
        }
        refuseLocked(text::Message(
            QT_TRANSLATE_NOOP("Message", "The preferences file “%1” could not be read, so it is left as it "
                                         "is and the preferences are not saved. %2"),
            text::path(file_), read.error));
        return;
    }
    if (read.bytes.size() > kMaxFileBytes) {
        keepBrokenFileAside(tooLarge());
        return;
    }
    JsonRefusal refusal = JsonRefusal::none;
    const std::optional<Value> parsed =
        parseBoundedJson<Value>(read.bytes, {kMaxDepth, kMaxValues}, &refusal);
    if (!parsed) {
        keepBrokenFileAside(
            refusal == JsonRefusal::tooDeep
                ? text::Message(QT_TRANSLATE_NOOP("Message", "it is nested deeper than %1 levels"),
                                maxDepth())
            : refusal == JsonRefusal::tooManyValues
                ? holdsTooMany()
                : text::Message(QT_TRANSLATE_NOOP("Message", "it is not valid JSON")));
        return;
    }
    if (!parsed->is_object()) {
        keepBrokenFileAside(text::Message(QT_TRANSLATE_NOOP("Message", "it does not hold a dictionary")));
        return;
    }
    Value decoded;
    if (text::Message problem = decodeFromFile(*parsed, decoded); !problem.empty()) {
        keepBrokenFileAside(text::Message(QT_TRANSLATE_NOOP("Message", "it holds %1"), std::move(problem)));
        return;
    }
    if (!decoded.is_object()) {
        keepBrokenFileAside(text::Message(QT_TRANSLATE_NOOP("Message", "it does not hold a dictionary")));
        return;
    }
    Entries entries;
    Size all;
    Size other;
    for (auto item = decoded.begin(); item != decoded.end(); ++item) {
        Entry entry{nullptr, memberSize(item.key(), item.value()), isOwnKey(item.key())};
        entry.value = std::make_shared<const Value>(std::move(item.value()));
        add(all, entry.size);
        if (!entry.ownKey) add(other, entry.size);
        entries[item.key()] = std::move(entry);
    }
    // The store writes the file in its own form (indented, numbers in their shortest form), which a
    // compact file may outgrow; a file that could not be written back would refuse every change, and
    // one whose other keys fill the room would refuse the keys the room is kept for.
    switch (limitPassed(all, other)) {
    case Limit::none:
        break;
    case Limit::bytes:
        keepBrokenFileAside(text::Message(
            QT_TRANSLATE_NOOP("Message", "written again it would be larger than %1 MiB"), maxMebibytes()));
        return;
    case Limit::values:
        keepBrokenFileAside(holdsTooMany());
        return;
    case Limit::room:
        keepBrokenFileAside(text::Message(
            QT_TRANSLATE_NOOP("Message", "it leaves no room for the application's own settings")));
        return;
    }
    values_ = std::move(entries);
    all_ = all;
    other_ = other;
    fileWritable_ = true;
}

void UserDefaults::keepBrokenFileAside(const text::Message& reason) {
    const std::string base = file_.filename().string() + ".broken-" + localTimeText("%Y%m%d-%H%M%S");
    for (int number = 1; number < 1000; ++number) {
        const std::filesystem::path aside =
            file_.parent_path() / (number == 1 ? base : base + "-" + std::to_string(number));
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(file_, aside, ec);
        if (!ec) {
            refuseLocked(text::Message(
                QT_TRANSLATE_NOOP("Message", "The preferences file “%1” could not be used (%2); it was kept "
                                             "as “%3” and the preferences start empty."),
                text::path(file_), reason, text::path(aside)));
            fileWritable_ = true;
            return;
        }
        refuseLocked(text::Message(
            QT_TRANSLATE_NOOP("Message", "The preferences file “%1” could not be used (%2) nor moved aside "
                                         "(%3); preferences stay in memory and are not saved."),
            text::path(file_), reason, text::osError(ec.value())));
        return;
    }
    refuseLocked(text::Message(
        QT_TRANSLATE_NOOP("Message", "The preferences file “%1” could not be used (%2) nor moved aside; "
                                     "preferences stay in memory and are not saved."),
        text::path(file_), reason));
}

void UserDefaults::refuseLocked(text::Message message) {
    warn(message.logText());
    refusal_ = std::move(message);
}

std::size_t UserDefaults::fileBytes(const Size& members) {
    // The file is its dictionary in the store's form and a line break: "{\n", the members joined by
    // ",\n", "\n}" and "\n"; "{}\n" when it has none.
    return members.bytes + 2 * members.members + 3;
}

void UserDefaults::add(Size& total, const Size& member) {
    total.bytes += member.bytes;
    total.values += member.values;
    ++total.members;
}

void UserDefaults::subtract(Size& total, const Size& member) {
    total.bytes -= member.bytes;
    total.values -= member.values;
    --total.members;
}

UserDefaults::Size UserDefaults::memberSize(const std::string& key, const Value& value) {
    // A member's text is exactly the one-member dictionary's text without its "{\n" and "\n}"; its
    // values are those of the value as written.
    Value single = Value::object();
    Value& written = single[fileKey(key)] = encodeForFile(value);
    return {dumped(single).size() - 4, valueCount(written), 1};
}

bool UserDefaults::isOwnKey(std::string_view key) const {
    return std::any_of(room_.keys.begin(), room_.keys.end(), [key](const std::string& own) {
        return own.ends_with('.') ? key.starts_with(own) : key == own;
    });
}

UserDefaults::Limit UserDefaults::limitPassed(const Size& all, const Size& other) const {
    // Each count of values includes the file's own dictionary.
    if (fileBytes(all) > kMaxFileBytes) return Limit::bytes;
    if (all.values + 1 > kMaxValues) return Limit::values;
    if (fileBytes(other) + room_.bytes > kMaxFileBytes || other.values + 1 + room_.values > kMaxValues)
        return Limit::room;
    return Limit::none;
}

void UserDefaults::noteChangeLocked() {
    // A file the store does not write over was told of once, by refusal(), when it was loaded.
    if (file_.empty() || !fileWritable_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!dirty_) {
        dirty_ = true;
        due_ = now + kWriteDelay;
    } else if (failures_ > 0) {
        // A change while a failed write waits for its retry: try again soon, as the change is new.
        due_ = std::min(due_, now + kWriteDelay);
    }
    if (!writer_.joinable()) writer_ = std::thread([this] { writeLoop(); });
    wake_.notify_all();
}

void UserDefaults::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!dirty_) {
            if (stopping_) return;
            wake_.wait(lock);
            continue;
        }
        if (!stopping_ && std::chrono::steady_clock::now() < due_) {
            wake_.wait_until(lock, due_);
            continue;
        }
        // The store as it is now: the values are shared, not copied, and encoded outside the lock.
        const Entries snapshot = values_;
        const std::size_t expectedBytes = fileBytes(all_);
        dirty_ = false;
        ++writesStarted_;
        lock.unlock();

        Value file = Value::object();
        for (const auto& [key, entry] : snapshot)
            file[fileKey(key)] = encodeForFile(*entry.value);
        const std::string text = dumped(file) + "\n";
        assert(text.size() == expectedBytes);
        (void)expectedBytes;
        FileResult result = createDirectories(file_.parent_path());
        if (result) result = atomicWrite(file_, text);

        lock.lock();
        ++writesEnded_;
        const auto now = std::chrono::steady_clock::now();
        if (result) {
            writeError_ = {};
            failures_ = 0;
            // Changes made during the write wait for the next round.
            due_ = now + kWriteDelay;
        } else {
            text::Message error =
                text::Message(QT_TRANSLATE_NOOP("Message", "The preferences could not be saved in “%1”. %2"),
                              text::path(file_), result.error);
            // A change a second can fail the same way each time; one warning per reason is enough.
            if (error != writeError_) warn(error.logText());
            writeError_ = std::move(error);
            dirty_ = true;
            ++failures_;
            auto pause = kFirstRetryDelay;
            for (int i = 1; i < failures_ && pause < kLongestRetryDelay; ++i)
                pause *= 2;
            due_ = now + std::min(pause, kLongestRetryDelay);
        }
        settled_.notify_all();
        // At the end one more attempt is all a failing disk gets.
        if (stopping_ && !result) return;
    }
}

void UserDefaults::flush() {
    std::unique_lock lock(mutex_);
    if (!dirty_ && writesStarted_ == writesEnded_) return;
    // A write that has started may lack the latest changes: wait for one that starts after this call.
    const std::uint64_t ticket = writesStarted_;
    while (writesEnded_ <= ticket && (dirty_ || writesStarted_ != writesEnded_)) {
        // Again after each write that ends: one that failed before this call must not make it wait
        // for the retry's pause.
        due_ = std::chrono::steady_clock::now();
        wake_.notify_all();
        settled_.wait(lock);
    }
}

text::Message UserDefaults::writeError() const {
    const std::lock_guard lock(mutex_);
    return writeError_;
}

text::Message UserDefaults::refusal() const {
    const std::lock_guard lock(mutex_);
    return refusal_;
}

bool UserDefaults::contains(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::optional<UserDefaults::Value> UserDefaults::value(std::string_view key) const {
    std::shared_ptr<const Value> found;
    {
        const std::lock_guard lock(mutex_);
        const auto entry = values_.find(key);
        if (entry == values_.end()) return std::nullopt;
        found = entry->second.value;
    }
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
        const std::lock_guard lock(mutex_);
        refuseLocked(text::Message(
            QT_TRANSLATE_NOOP("Message", "A preference was not stored: its key is not UTF-8 text.")));
        return false;
    }
    const std::string name(key);
    if (text::Message problem = normalise(value, 2); !problem.empty()) {
        const std::lock_guard lock(mutex_);
        refuseLocked(
            text::Message(QT_TRANSLATE_NOOP("Message", "The preference “%1” was not stored: it is %2."),
                          text::name(name), std::move(problem)));
        return false;
    }
    // Measured before taking the lock: the cost grows with this value, never with the store.
    const Size size = memberSize(name, value);
    auto shared = std::make_shared<const Value>(std::move(value));
    const bool ownKey = isOwnKey(name);
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(name);
    const bool replaces = found != values_.end();
    if (replaces && sameValue(*found->second.value, *shared)) return true;
    Size all = all_;
    Size other = other_;
    if (replaces) {
        subtract(all, found->second.size);
        if (!ownKey) subtract(other, found->second.size);
    }
    add(all, size);
    if (!ownKey) add(other, size);
    // A store in memory, or one whose file is never written, has no file to keep loadable.
    const Limit passed = !file_.empty() && fileWritable_ ? limitPassed(all, other) : Limit::none;
    if (passed != Limit::none) {
        refuseLocked(
            passed == Limit::bytes
                ? text::Message(
                      QT_TRANSLATE_NOOP(
                          "Message", "The preference “%1” was not stored: the preferences file would be %2."),
                      text::name(name),
                      text::Message(QT_TRANSLATE_NOOP("Message", "larger than %1 MiB"), maxMebibytes()))
            : passed == Limit::values
                ? text::Message(
                      QT_TRANSLATE_NOOP(
                          "Message",
                          "The preference “%1” was not stored: the preferences file would hold %2."),
                      text::name(name),
                      text::Message(QT_TRANSLATE_NOOP("Message", "more than %1 values"), maxValues()))
                : text::Message(
                      QT_TRANSLATE_NOOP("Message", "The preference “%1” was not stored: it would take the "
                                                   "room kept for the application's own settings."),
                      text::name(name)));
        return false;
    }
    values_[name] = Entry{std::move(shared), size, ownKey};
    all_ = all;
    other_ = other;
    noteChangeLocked();
    return true;
}

bool UserDefaults::setData(std::string_view key, std::span<const std::uint8_t> bytes) {
    return set(key, Value::binary(Data(bytes.begin(), bytes.end())));
}

void UserDefaults::remove(std::string_view key) {
    const std::lock_guard lock(mutex_);
    // Removing only shrinks the file, so it always fits.
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    subtract(all_, found->second.size);
    if (!found->second.ownKey) subtract(other_, found->second.size);
    values_.erase(found);
    noteChangeLocked();
}

std::optional<bool> environmentFlag(const char* name, std::string* unreadable) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    const std::string_view text(value);
    if (text == "1" || text == "true") return true;
    if (text.empty() || text == "0" || text == "false") return false;
    if (unreadable != nullptr) *unreadable = text;
    return std::nullopt;
}

} // namespace tavrilo::platform
