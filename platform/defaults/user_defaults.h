#pragma once

#include "platform/text/message.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavrilo::platform {

// The user's preferences: a thread-safe store of typed values under text keys, shared by the engine
// and the application.
//
// Values are nlohmann::json values of these kinds only: boolean, integer (64-bit signed), floating
// point (finite), text (UTF-8), data (json::binary), arrays and objects (dictionaries) of such values,
// nested freely. Null, non-finite numbers, unsigned integers above INT64_MAX and invalid UTF-8 are
// refused. Every value keeps its kind across a reload: 5 stays an integer, 5.0 stays a double.
//
// Reading rules: each typed getter returns its own kind and no other, with two numeric exceptions:
// - integerValue reads a double that is a whole number within the int64 range; doubleValue reads any
//   integer (rounded to the nearest double above 2^53);
// - boolValue reads the integers 0 and 1 as false and true.
// Text is never read as a number or a bool ("5" is not 5), nor a number as text.
//
// A store made with a file loads it at construction. Changes go to memory at once, where every read sees
// them, and a writer thread of the store writes the whole store back atomically shortly after (setting
// an equal value writes nothing): changes within kWriteDelay share one write, and no change waits for
// the disk, whatever the file's size. flush() and the destructor write what is still pending. A file
// whose content the store cannot take is renamed to "<name>.broken-<YYYYMMDD-HHMMSS>" with a warning
// in the log, and the store starts empty; when even that rename fails, the store keeps working in
// memory and never writes over the file. A file that merely could not be read (no permission, an I/O
// error, too many open files) is left where it is: the store works in memory and never writes over it.
// A file larger than kMaxFileBytes or nested deeper than kMaxDepth counts as content the store cannot
// take, like one holding more than kMaxValues values or one that, written again, would pass a limit, so
// a file the store takes never makes a later change fail; a value that would take the file past a
// limit is refused, and the refusal is told by refusal(). A store made with a Room keeps that room
// free for the keys it names: the other keys never take it, and a file whose other keys already do is
// content the store cannot take. Failed writes are logged once per reason and reported by
// writeError(); the memory stays authoritative, the file keeps its last complete content, and the
// write is tried again after a pause (sooner when another change comes), so a later successful write
// carries every earlier change.
//
// On disk the file is one JSON object. Data is written as {"$data": "<base64>"}; to keep that form
// unambiguous, every dictionary key that starts with "$" is written with one more "$" in front
// ("$data" becomes "$$data") and loses it again on reading; a key with a single leading "$" makes a file
// unreadable, like any other value this store cannot have written.
class UserDefaults {
public:
    using Value = nlohmann::json;
    using Data = std::vector<std::uint8_t>;

    // A preferences file holds a few kilobytes. The largest real content is the current look with the
    // text of its LUT embedded, under 10 MiB for the largest (65-point) table; beyond this a file only
    // slows every start and every write (the whole file is rewritten each time).
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    // Levels of arrays and dictionaries in the file, its own dictionary and each data value's marker
    // dictionary included; the same bound as a style file's.
    static constexpr int kMaxDepth = 256;
    // Values in the file (every one counts: its dictionary, each member, each array element, a data
    // value as its marker dictionary and its text). A store holds some hundreds; the parsed form takes
    // some tens of bytes a value, so this bounds the memory a file costs whatever its shape.
    static constexpr std::size_t kMaxValues = 100000;

    // How long the writer waits after a change for more changes to write with it.
    static constexpr std::chrono::milliseconds kWriteDelay{200};
    // The pause before a failed write is tried again, doubling up to the longest.
    static constexpr std::chrono::milliseconds kFirstRetryDelay{1000};
    static constexpr std::chrono::milliseconds kLongestRetryDelay{60000};

    // Room in the file kept for the keys a program itself writes, so that a file left full by anything
    // else cannot refuse them: those keys together may take `bytes` of the file (each with its ",\n")
    // and `values` of its values. A key ending in "." stands for every key that begins with it.
    struct Room {
        std::vector<std::string> keys;
        std::size_t bytes = 0;
        std::size_t values = 0;
    };

    // A store in memory only: nothing is read or written.
    UserDefaults();
    // A store kept in `file`; its folder is created with missing parents on the first write.
    explicit UserDefaults(std::filesystem::path file);
    // The same, keeping `room` in the file.
    UserDefaults(std::filesystem::path file, Room room);
    // Writes what is still pending (see flush).
    ~UserDefaults();

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // $XDG_CONFIG_HOME/Tavrilo/defaults.json
    static std::filesystem::path standardFile();

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& file() const { return file_; }

    bool contains(std::string_view key) const;
    std::optional<Value> value(std::string_view key) const;
    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::int64_t> integerValue(std::string_view key) const;
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;
    std::optional<Data> dataValue(std::string_view key) const;
    std::optional<Value> arrayValue(std::string_view key) const;
    std::optional<Value> dictionaryValue(std::string_view key) const;

    // Stores `value` under `key`. Returns false, with a warning in the log and the store unchanged,
    // when the key or the value is not storable (see above). `set(key, true)`, `set(key, 5)`,
    // `set(key, 5.0)` and `set(key, "text")` store a bool, an integer, a double and a text.
    bool set(std::string_view key, Value value);
    bool setData(std::string_view key, std::span<const std::uint8_t> bytes);
    void remove(std::string_view key);

    // Writes every change made so far now, without waiting for kWriteDelay or a retry's pause, and
    // returns when the write has ended; whether it failed tells writeError(). Returns at once when
    // nothing is pending. For the end of the application, and for tests that read the file.
    void flush();

    // Why the last write failed, one English text naming the file; empty after a write succeeded (and
    // for a store in memory). Safe to call from any thread.
    text::Message writeError() const;

    // What the store last refused, one English text: a change it did not store (naming the key and
    // the reason), or a preferences file it could not use or read, and so does not save; empty when it
    // refused nothing. Safe to call from any thread.
    text::Message refusal() const;

private:
    // What members add to the file: their text (the separators between them aside), their values and
    // their number.
    struct Size {
        std::size_t bytes = 0;
        std::size_t values = 0;
        std::size_t members = 0;
    };
    // A top-level value, shared with the writer's copy of the store so that taking that copy costs
    // nothing per byte, and what it adds to the file with its key.
    struct Entry {
        std::shared_ptr<const Value> value;
        Size size;
        bool ownKey = false; // one of the room's keys
    };
    using Entries = std::map<std::string, Entry, std::less<>>;
    // Which limit a file of these members would pass.
    enum class Limit { none, bytes, values, room };

    void loadLocked();
    void keepBrokenFileAside(const text::Message& reason);
    void refuseLocked(text::Message message);
    // Notes a change for the writer (starting it on the first one).
    void noteChangeLocked();
    void writeLoop();
    static Size memberSize(const std::string& key, const Value& value);
    // What the file of these members takes, its dictionary's frame included.
    static std::size_t fileBytes(const Size& members);
    static void add(Size& total, const Size& member);
    static void subtract(Size& total, const Size& member);
    bool isOwnKey(std::string_view key) const;
    // `all` the members of the file, `other` those of them that are not the room's keys.
    Limit limitPassed(const Size& all, const Size& other) const;

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool fileWritable_ = false;
    Room room_;
    Entries values_;
    Size all_;   // the sum of the entries' sizes
    Size other_; // the sum of the sizes of the entries that are not the room's keys
    text::Message writeError_;
    text::Message refusal_;

    // The writer, under mutex_.
    std::thread writer_;
    std::condition_variable wake_;    // a change, a flush or the end
    std::condition_variable settled_; // a write ended
    bool dirty_ = false;              // the file lacks a change
    bool stopping_ = false;
    int failures_ = 0; // writes failed in a row
    std::chrono::steady_clock::time_point due_;
    std::uint64_t writesStarted_ = 0;
    std::uint64_t writesEnded_ = 0;
};

// An environment switch, read by the rules of a stored flag: "1" or "true" on, "0" or "false" (or
// an empty value) off. Nothing when the variable is unset, and nothing, with the value in
// `unreadable`, when it holds anything else.
std::optional<bool> environmentFlag(const char* name, std::string* unreadable = nullptr);

} // namespace tavrilo::platform
