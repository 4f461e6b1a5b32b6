/*
 * Keeps the user's style library on disk. It lists the built-in styles found in the resources
 * folder together with the user's JSON styles in the library folder, and it saves, renames and
 * trashes user styles. Beside them it keeps stores of LUT and texture files named by their
 * content. Listing goes through a cache guarded by a mutex and keyed by path, which remembers each
 * file's size, inode and change time so that unchanged files are not parsed again. Import reads a
 * style once, moves its texture and LUT into the stores, rewrites the document to name the stored
 * copies and saves it under a new UUID name. Export does the reverse: it embeds small pictures and
 * LUT text in the document, or copies files beside the target.
 */
#include "app/library/style_library.h"

#include "core/style/style_json.h"
#include "engine/style/ql_style_file.h"
#include "platform/digest/sha256.h"
#include "platform/encoding/base64.h"
#include "platform/encoding/bounded_json.h"
#include "platform/encoding/utf8.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/picture/picture_reader.h"

#include <nlohmann/json.hpp>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <uuid/uuid.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tavrilo::app {
namespace {

namespace fs = std::filesystem;
using platform::readFile;
using platform::ReadResult;

// Per-name byte limit. It is used both to reject names taken from documents and to size the title
// part of stored LUT names.
constexpr std::size_t kMaxFileNameBytes = 255;

// Folds only A to Z, so the bytes of multi-byte UTF-8 sequences are left untouched while
// extensions compare without regard to ASCII case.
std::string lowercaseAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The part after the last "." of a file name, or empty.
std::string_view extensionOf(std::string_view name) {
    const std::size_t point = name.rfind('.');
    // A leading dot marks a hidden name, not an extension: ".cube" gives empty, "a.b.cube" gives
    // "cube", and "name." gives empty.
    if (point == std::string_view::npos || point == 0) return {};
    return name.substr(point + 1);
}

// The rules every name taken from a document must pass before a path is built from it.
bool isPlainFileName(std::string_view name) {
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > kMaxFileNameBytes || name.front() == '.') return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The separator, control bytes and DEL are all refused, so no name can reach into another
        // folder or carry unprintable bytes into a path.
        if (c == '/' || byte < 0x20 || byte == 0x7f) return false;
    }
    if (!platform::isValidUtf8(name)) return false;
    // A final check that the path library sees the whole string as one file name component; a name
    // it would split or change is refused.
    return fs::path(name).filename().string() == name;
}

// Extensions whose files the texture layer opens as pictures (PNG and JPEG decoders) or as videos
// (through FFmpeg).
bool isPictureExtension(std::string_view lower) {
    return lower == "png" || lower == "jpg" || lower == "jpeg";
}
bool isMovieExtension(std::string_view lower) {
    return lower == "mov" || lower == "mp4" || lower == "m4v" || lower == "mkv" || lower == "webm" ||
           lower == "avi";
}

// Makes the file stem of each saved style. The buffer holds the 36 characters of the unparsed UUID
// plus the terminator.
std::string newUuidText() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

// Case-insensitive, locale-aware comparison with digits compared by value, as file browsers sort.
class NaturalOrder {
public:
    NaturalOrder() {
        // The C and POSIX locales tailor collation to byte order, which would sort "Style 10" before
        // "style 2"; they mean "no language chosen", so the root order serves them.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getVariant()) == "POSIX" ||
            std::string_view(locale.getLanguage()).empty())
            locale = icu::Locale::getRoot();
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(locale, status));
        // Without a collator, less() falls back to byte order, so listing still sorts when ICU
        // cannot be set up.
        if (U_FAILURE(status)) {
            collator_.reset();
            return;
        }
        // Numeric collation puts "Style 2" before "Style 10". Secondary strength ignores
        // differences of case but still tells accented letters apart.
        collator_->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        collator_->setStrength(icu::Collator::SECONDARY);
    }

    bool less(const std::string& a, const std::string& b) const {
        if (!collator_) return a < b;
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator_->compareUTF8(a, b, status);
        // A comparison that ICU reports as failed also falls back to byte order.
        if (U_FAILURE(status)) return a < b;
        return result == UCOL_LESS;
    }

private:
    std::unique_ptr<icu::Collator> collator_;
};

// Gives an absolute, lexically normalised form so that paths can be compared by value. When the
// absolute path cannot be made, the path is only normalised. Symbolic links are not resolved.
fs::path standardised(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    return absolute.lexically_normal();
}

std::string quoted(const fs::path& path) { return "\u201c" + path.string() + "\u201d"; }

// Whole mebibytes, rounded down, for untranslated log text. For example, 33554432 bytes gives "32
// MiB" and 2 MiB minus one byte gives "1 MiB".
std::string mebibytes(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

// The translatable form of the same rounded-down figure, for messages shown to the user.
text::Message mebibytesMessage(std::uint64_t bytes) {
    return text::Message(QT_TRANSLATE_NOOP("Message", "%1 MiB"),
                         text::number(static_cast<long long>(bytes / (1024 * 1024))));
}

text::Message embeddedTooLarge() {
    return text::Message(
        QT_TRANSLATE_NOOP("Message", "texture: the embedded picture is larger than 32 MiB and was left out"));
}

text::Message tooLargeToRead(const fs::path& file, std::uint64_t maxBytes) {
    return text::Message(QT_TRANSLATE_NOOP("Message", "“%1” is larger than %2 and was not read."),
                         text::path(file), mebibytesMessage(maxBytes));
}

// Why a style written by the library would not be listed or imported again; nothing when it would.
std::optional<text::Message> writtenStyleProblem(std::string_view json) {
    // A document of exactly kMaxStyleFileBytes bytes still passes. This matches readBoundedFile,
    // which refuses only files larger than the limit.
    if (json.size() <= kMaxStyleFileBytes) return std::nullopt;
    return text::Message(
        QT_TRANSLATE_NOOP("Message",
                          "The written style would be larger than %1, more than the library reads, and "
                          "was not written."),
        mebibytesMessage(kMaxStyleFileBytes));
}

// `name`, or the first of "<name> (2)", "<name> (3)", … that no style of `listed` is shown by, cut to
// stay a name the style reader takes. An empty name is shown as the library's own and stays empty.
std::string distinctName(const std::string& name, const std::vector<SavedStyle>& listed) {
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(listed.begin(), listed.end(),
                           [&](const SavedStyle& style) { return style.name == candidate; });
    };
    // Both an empty name and a name that no listed style uses are returned unchanged.
    if (name.empty() || !taken(name)) return name;
    // Counts upward until a candidate is free. The list is finite, so some number is eventually
    // untaken.
    for (std::size_t number = 2;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        // Leaves room for the suffix within kMaxStyleTextBytes. With " (12)", which is 5 bytes, at
        // most kMaxStyleTextBytes minus 5 bytes of the name are kept.
        std::size_t cut = std::min(name.size(), qlet::style::kMaxStyleTextBytes - suffix.size());
        // Steps back over UTF-8 continuation bytes so the cut never splits a character. A cut
        // equal to the name's size keeps the whole name and needs no step.
        while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;
        const std::string candidate = name.substr(0, cut) + suffix;
        if (!taken(candidate)) return candidate;
    }
}

} // namespace

// What the last listing learnt of each user style file: its name, or that it is not a style.
struct StyleLibrary::ListingCache {
    // The four stat fields form a fingerprint. When all of them match, the verdict from the last
    // listing is reused without reading the file. That verdict is either the style's name, which
    // may be empty, or nothing when the file did not read as a style.
    struct Entry {
        std::uint64_t size = 0;
        std::int64_t inode = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;
        std::optional<std::string> name; // nothing: not listed
    };
    // Held for the whole of a userStyles walk, so two listings never interleave their updates to
    // entries.
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

// ---------------------------------------------------------------------------------------------------
// Value types

std::string SavedStyle::preferenceID() const {
    // The key under which preferences store this style is its file name. Two standard files answer
    // with other fixed keys instead; user styles with the same file names keep their own names.
    const std::string file = url.filename().string();
    if (isStandard && file == "RedEdy.json") return "ZTRec709.json";
    if (isStandard && file == "TealHour.json") return "ZTRec7092.json";
    return file;
}

std::string StyleBefore::toJSON() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["json"] = json;
    object["textureSource"] = textureSource;
    if (textureFile) object["textureFile"] = *textureFile;
    object["textureAmount"] = textureAmount;
    // Compact output. Invalid UTF-8 inside the strings is replaced rather than making dump throw.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<StyleBefore> StyleBefore::fromJSON(std::string_view text) {
    // It comes from the preferences at every start: bounded like the style it carries.
    const std::optional<nlohmann::json> parsed = platform::parseBoundedJson<nlohmann::json>(
        text, {qlet::style::kMaxStyleJsonDepth, qlet::style::kMaxStyleJsonValues});
    // Input that breaks the depth or value bounds, or that is not an object, yields nothing, so a
    // damaged preference is dropped instead of throwing.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& object = *parsed;
    const auto json = object.find("json");
    const auto source = object.find("textureSource");
    const auto file = object.find("textureFile");
    const auto amount = object.find("textureAmount");
    if (json == object.end() || !json->is_string()) return std::nullopt;
    if (source == object.end() || !source->is_number_integer()) return std::nullopt;
    if (amount == object.end() || !amount->is_number()) return std::nullopt;
    // The integer is read wide and range-checked before narrowing, so 4294967296 is refused
    // instead of becoming 0 in an int32_t.
    const auto sourceValue = source->get<std::int64_t>();
    if (sourceValue < INT32_MIN || sourceValue > INT32_MAX) return std::nullopt;
    StyleBefore before;
    before.json = json->get<std::string>();
    before.textureSource = static_cast<int32_t>(sourceValue);
    before.textureAmount = amount->get<double>();
    // textureFile may be absent or null. Any other type that is not a string makes the whole
    // record invalid.
    if (file != object.end() && !file->is_null()) {
        if (!file->is_string()) return std::nullopt;
        before.textureFile = file->get<std::string>();
    }
    return before;
}

text::Message StyleLibraryError::errorDescription() const {
    // NotALUT carries the cube problem text into its message. NotAStyle falls through to the
    // generic message below.
    switch (kind) {
    case Kind::NotALUT:
        return text::Message::inContext("StyleLibrary", kNotALUTText, problem);
    case Kind::NotAStyle:
        break;
    }
    return text::Message::inContext("StyleLibrary", kNotAStyleText);
}

// ---------------------------------------------------------------------------------------------------
// Listing, saving, renaming, deleting

const std::vector<StyleLibrary::StandardStyle>& StyleLibrary::standard() {
    // The built-in styles, in the order they are listed. The first field is the id that names the
    // JSON file in the resources Styles folder; the second is the title shown.
    static const std::vector<StandardStyle> table = {
        {"Standard", "Стандартный"},
        {"SoftBase", "Soft Base"},
        {"DarkChocolate", "Dark Chocolate"},
        {"Kino303", "Кино 303"},
        {"Kino303Makeup", "Кино 303+макияж"},
        {"WhiteSkin", "Белая кожа"},
        {"KinoSoft", "Кино Мягкий"},
        {"Style911", "911"},
        {"AmberRoom", "Amber Room"},
        {"Glacier", "Glacier"},
        {"RoseMist", "Rose Mist"},
        {"SilverScreen", "Silver Screen"},
        {"RedEdy", "Red Edy · Apple Log"},
        {"TealHour", "Teal Hour · Apple Log"},
    };
    return table;
}

fs::path StyleLibrary::standardDirectory() {
    const fs::path data = platform::dataHome();
    // Empty when the platform knows no data home, so callers can tell that there is no library
    // folder.
    if (data.empty()) return {};
    return data / "Quillet" / "Styles";
}

// An empty resources path means the platform's resources folder. Each library starts with a new,
// empty listing cache.
StyleLibrary::StyleLibrary(fs::path directory, fs::path resources)
    : directory_(std::move(directory)),
      resources_(resources.empty() ? platform::resourcesFolder() : std::move(resources)),
      cache_(std::make_shared<ListingCache>()) {}

platform::ReadResult StyleLibrary::readBoundedFile(const fs::path& file, std::uint64_t maxBytes) {
    ReadResult result;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // missing is set only when the status says the file does not exist, so callers such as
    // importedLUT can tell absence apart from other failures.
    if (ec || !fs::exists(status)) {
        result.missing = !fs::exists(status);
        result.error = text::Message(QT_TRANSLATE_NOOP("Message", "Could not open “%1”: %2."),
                                     text::path(file), text::osError(ec ? ec.value() : ENOENT));
        return result;
    }
    // Directories, FIFOs and devices are refused before any read, so reading never waits on a pipe
    // or runs on without end.
    if (!fs::is_regular_file(status)) {
        result.error = text::Message(
            QT_TRANSLATE_NOOP("Message", "“%1” is not a regular file and was not read."), text::path(file));
        return result;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    // When the size cannot be read, this check is skipped; the check after the read still applies.
    if (!ec && size > maxBytes) {
        result.error = tooLargeToRead(file, maxBytes);
        return result;
    }
    result = readFile(file);
    // It may have grown since its size was read.
    if (result.ok && result.bytes.size() > maxBytes) {
        // Reset so that no bytes from an oversized read reach the caller.
        result = ReadResult{};
        result.error = tooLargeToRead(file, maxBytes);
    }
    return result;
}

ReadResult StyleLibrary::readTextFile(const fs::path& file, std::uint64_t maxBytes) {
    ReadResult result = readBoundedFile(file, maxBytes);
    // Invalid UTF-8 becomes a failed read with empty bytes, so callers get either text or an
    // error.
    if (result.ok && !platform::isValidUtf8(result.bytes)) {
        result = ReadResult{};
        result.error =
            text::Message(QT_TRANSLATE_NOOP("Message", "“%1” is not UTF-8 text."), text::path(file));
    }
    return result;
}

void StyleLibrary::removeStaleTemporaries() const {
    // Without a data folder the names below would be relative to the working folder.
    if (directory_.empty()) return;
    // Sweeps the style, LUT and texture folders in turn.
    for (const fs::path& folder : {directory_, lutDirectory(), textureDirectory()})
        platform::removeStaleTemporaries(folder);
}

std::optional<fs::path> StyleLibrary::standardStyleFile(std::string_view id) const {
    const fs::path file = resources_ / "Styles" / (std::string(id) + ".json");
    std::error_code ec;
    // A standard style is offered only when its JSON is a regular file among the resources; one
    // that is missing or cannot be checked is skipped.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::vector<SavedStyle> StyleLibrary::list() const {
    // The abandon test here never answers true, so the inner list always returns a value and the
    // dereference holds.
    return *list([] { return false; });
}

// The standard styles come first, in table order, followed by the user styles in natural order. If
// the user listing is abandoned, the whole list is abandoned.
std::optional<std::vector<SavedStyle>> StyleLibrary::list(const std::function<bool()>& abandoned) const {
    std::optional<std::vector<SavedStyle>> user = userStyles(abandoned);
    if (!user) return std::nullopt;
    std::vector<SavedStyle> styles = standardStyles();
    styles.insert(styles.end(), std::make_move_iterator(user->begin()), std::make_move_iterator(user->end()));
    return styles;
}

std::vector<SavedStyle> StyleLibrary::standardStyles() const {
    std::vector<SavedStyle> styles;
    for (const StandardStyle& row : standard())
        if (auto file = standardStyleFile(row.id)) styles.push_back({*file, std::string(row.title), true});
    return styles;
}

std::vector<SavedStyle> StyleLibrary::userStyles() const {
    return *userStyles([] { return false; });
}

std::optional<std::vector<SavedStyle>>
StyleLibrary::userStyles(const std::function<bool()>& abandoned) const {
    std::vector<SavedStyle> styles;
    std::error_code ec;
    fs::directory_iterator entries(directory_, ec);
    // A library folder that is missing or cannot be opened lists no user styles rather than
    // failing.
    if (ec) return styles;
    std::unordered_map<std::string, ListingCache::Entry> seen;
    // The lock spans the whole walk, including the reading and parsing of changed files, so a slow
    // folder holds other listings back.
    const std::lock_guard lock(cache_->mutex);
    for (const fs::directory_entry& entry : entries) {
        if (abandoned()) {
            // The files read so far are known; the others as they were.
            seen.merge(cache_->entries);
            cache_->entries = std::move(seen);
            return std::nullopt;
        }
        const fs::path& path = entry.path();
        // Only files whose extension is exactly ".json" are considered.
        if (path.extension() != ".json" || path.stem().empty()) continue;
        struct stat info {};
        // stat follows links, so a link to a regular file is listed as a style; anything that is
        // not a regular file is skipped.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Size, inode and change time down to the nanosecond make the fingerprint compared below;
        // name starts empty, meaning not listed.
        ListingCache::Entry now{std::uint64_t(info.st_size),
                                std::int64_t(info.st_ino),
                                std::int64_t(info.st_ctim.tv_sec),
                                std::int64_t(info.st_ctim.tv_nsec),
                                {}};
        const auto known = cache_->entries.find(path.string());
        // All four fields must match for the earlier verdict to be reused. Any write to the file
        // updates its change time and so forces a new read.
        if (known != cache_->entries.end() && known->second.size == now.size &&
            known->second.inode == now.inode && known->second.changedSeconds == now.changedSeconds &&
            known->second.changedNanoseconds == now.changedNanoseconds) {
            now.name = known->second.name;
        } else if (now.size > kMaxStyleFileBytes) {
            platform::log(platform::LogLevel::Warning, "styles",
                          quoted(path) + " is larger than " + mebibytes(kMaxStyleFileBytes) +
                              "; it is not listed as a style and was left as it is.");
        } else {
            const ReadResult read = readTextFile(path, kMaxStyleFileBytes);
            // A file that cannot be read as UTF-8 text, or in which nameOfStyleJSON finds no name,
            // stays without a name and is remembered as not a style.
            if (read.ok) now.name = QLStyleFile::nameOfStyleJSON(read.bytes, nullptr);
        }
        if (now.name)
            styles.push_back({path, now.name->empty() ? std::string(kUntitledStyleName) : *now.name, false});
        seen.emplace(path.string(), std::move(now));
    }
    // Files that went away are forgotten.
    cache_->entries = std::move(seen);
    const NaturalOrder order;
    // A stable sort keeps folder order among names that the collator calls equal, such as names
    // that differ only in case.
    std::stable_sort(styles.begin(), styles.end(),
                     [&](const SavedStyle& a, const SavedStyle& b) { return order.less(a.name, b.name); });
    return styles;
}

LibraryResult<fs::path> StyleLibrary::save(std::string_view json) const {
    using Result = LibraryResult<fs::path>;
    // Checked before the folder is made or anything is written, so an oversized style never
    // reaches the library.
    if (std::optional<text::Message> problem = writtenStyleProblem(json)) return Result::failure(*problem);
    if (const platform::FileResult made = platform::createDirectories(directory_); !made)
        return Result::failure(made.error);
    // Each save goes to a new random UUID name rather than to an existing style's file.
    const fs::path file = directory_ / (newUuidText() + ".json");
    if (const platform::FileResult written = platform::atomicWrite(file, json); !written)
        return Result::failure(written.error);
    return Result::success(file);
}

std::optional<text::Message> StyleLibrary::nameProblem(std::string_view name) {
    // The limit counts bytes, not characters, so a name in a non-Latin script reaches it with
    // fewer letters.
    if (name.size() <= qlet::style::kMaxStyleTextBytes) return std::nullopt;
    return text::Message(QT_TRANSLATE_NOOP("Message", "The name is longer than %1 bytes."),
                         text::number(static_cast<long long>(qlet::style::kMaxStyleTextBytes)));
}

LibraryStatus StyleLibrary::rename(const SavedStyle& style, std::string_view name) const {
    if (std::optional<text::Message> problem = nameProblem(name)) return LibraryStatus::failure(*problem);
    const ReadResult read = readBoundedFile(style.url, kMaxStyleFileBytes);
    if (!read.ok) return LibraryStatus::failure(read.error);
    // Only the name inside the JSON changes; the file keeps its path.
    const std::optional<std::string> renamed = QLStyleFile::styleJSONRenamedTo(read.bytes, name);
    if (!renamed) return LibraryStatus::failure(StyleLibraryError{StyleLibraryError::Kind::NotAStyle, {}});
    // A longer name can push the document past the read limit, so the size is checked again before
    // writing.
    if (std::optional<text::Message> problem = writtenStyleProblem(*renamed))
        return LibraryStatus::failure(*problem);
    if (const platform::FileResult written = platform::atomicWrite(style.url, *renamed); !written)
        return LibraryStatus::failure(written.error);
    return LibraryStatus::success({});
}

LibraryStatus StyleLibrary::remove(const SavedStyle& style) const {
    // Moves the file to the trash instead of deleting it.
    const platform::TrashResult trashed = platform::moveToTrash(style.url);
    if (!trashed) return LibraryStatus::failure(trashed.error);
    return LibraryStatus::success({});
}

std::map<std::string, double> StyleLibrary::lutDefaultAmounts(const fs::path& resources) {
    std::map<std::string, double> amounts;
    // Built with an empty library folder, so only resources_ is used.
    const StyleLibrary library({}, resources);
    for (const StandardStyle& row : standard()) {
        const std::optional<fs::path> file = library.standardStyleFile(row.id);
        if (!file) continue;
        const ReadResult read = readFile(*file);
        // Files that cannot be read, or that are not valid UTF-8, are skipped rather than failing
        // the whole table.
        if (!read.ok || !platform::isValidUtf8(read.bytes)) continue;
        const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(read.bytes);
        if (!look || !look->hasLUT) continue;
        // Only protected LUTs add an amount, keyed by their title. A later row with the same title
        // overwrites an earlier one.
        if (const auto title = QLStyleFile::protectedLUTTitleForFile(look->lutFile))
            amounts[*title] = static_cast<double>(look->lutAmount);
    }
    return amounts;
}

const std::map<std::string, double>& StyleLibrary::bundledLUTDefaultAmounts() {
    // Worked out once, on first use, from the platform's resources folder.
    static const std::map<std::string, double> amounts = lutDefaultAmounts(platform::resourcesFolder());
    return amounts;
}

// ---------------------------------------------------------------------------------------------------
// Names of the stores

bool StyleLibrary::isLUTName(std::string_view name) {
    // ".cube" in any ASCII case: "Look.CUBE" passes, while ".cube" fails because it starts with a
    // dot.
    return isPlainFileName(name) && lowercaseAscii(extensionOf(name)) == "cube";
}

bool StyleLibrary::isTextureName(std::string_view name) {
    if (!isPlainFileName(name)) return false;
    const std::string extension = lowercaseAscii(extensionOf(name));
    return isPictureExtension(extension) || isMovieExtension(extension);
}

std::string StyleLibrary::lutTitle(std::string_view name) {
    // A protected LUT gets a fixed suffix and keeps no part of the file name.
    if (const auto title = QLStyleFile::protectedLUTTitleForFile(std::string(name)))
        return *title + " · Apple Log";
    std::string_view stem = name;
    if (const std::size_t point = name.rfind('.'); point != std::string_view::npos && point != 0)
        stem = name.substr(0, point);
    // Removes a trailing tag of exactly eight characters after the last dash. For example,
    // "Warm-1a2b3c4d.cube" gives "Warm", while "Warm-up.cube" stays "Warm-up".
    if (const std::size_t dash = stem.rfind('-'); dash != std::string_view::npos) {
        // Count characters (code points), not bytes, after the dash.
        std::size_t characters = 0;
        for (char c : stem.substr(dash + 1))
            if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++characters;
        if (characters == 8) stem = stem.substr(0, dash);
    }
    return std::string(stem);
}

std::string StyleLibrary::storedLUTName(std::string_view lutText, std::string_view name) {
    // The tag comes from a hash of the content, so the same table under the same name always maps
    // to one stored file.
    const std::string tag = platform::hexPrefix(platform::sha256(lutText), 4);
    std::string title = lutTitle(name);
    // The title becomes part of a file name: no separators, no control characters, and short enough
    // that the whole name stays within the file system's limit.
    for (char& c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7f) c = '-';
    }
    // The room left for the title is 255 minus the dash, the tag and the five bytes of ".cube".
    // With an 8-character tag, that leaves 241 bytes.
    const std::size_t room = kMaxFileNameBytes - (1 + tag.size() + std::string_view(".cube").size());
    if (title.size() > room) {
        std::size_t cut = room;
        // Backs up to the start of a character so the cut does not split a UTF-8 sequence.
        // title[cut] exists because the title is longer than room.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xc0) == 0x80)
            --cut;
        title.resize(cut);
    }
    // A title that would be empty, hidden or invalid UTF-8 becomes "LUT", so the result stays a
    // plain file name.
    if (title.empty() || title.front() == '.' || !platform::isValidUtf8(title)) title = "LUT";
    return title + "-" + tag + ".cube";
}

std::string StyleLibrary::storedTextureName(const std::array<std::uint8_t, 32>& digest,
                                            std::string_view extension) {
    // The extension is lowercased but not otherwise checked here, which is why the texture stores
    // test the result with isPlainFileName.
    return platform::hexPrefix(digest, 16) + "." + lowercaseAscii(extension);
}

// ---------------------------------------------------------------------------------------------------
// The stores

LibraryResult<std::string> StyleLibrary::storeLUT(std::string_view lutText, std::string_view name) const {
    using Result = LibraryResult<std::string>;
    // The size and the cube syntax are checked before the folder is touched, so a refused LUT
    // leaves nothing behind.
    if (lutText.size() > kMaxLUTFileBytes)
        return Result::failure(text::Message(
            QT_TRANSLATE_NOOP("Message",
                              "The LUT is larger than %1, more than the engine reads, and was not stored."),
            mebibytesMessage(kMaxLUTFileBytes)));
    if (std::optional<text::Message> problem = QLStyleFile::cubeProblem(lutText))
        return Result::failure(StyleLibraryError{StyleLibraryError::Kind::NotALUT, std::move(*problem)});
    const fs::path folder = lutDirectory();
    if (const platform::FileResult made = platform::createDirectories(folder); !made)
        return Result::failure(made.error);
    const std::string stored = storedLUTName(lutText, name);
    const fs::path file = folder / stored;
    std::error_code ec;
    // A file already present under this content name holds the same table and is reused.
    // symlink_status makes even a dangling link count as present.
    if (fs::exists(fs::symlink_status(file, ec))) return Result::success(stored);
    if (const platform::FileResult written = platform::createExclusive(file, lutText); !written) {
        // Made by someone else in the meantime: a content-named file is the same table.
        if (fs::exists(fs::symlink_status(file, ec))) return Result::success(stored);
        return Result::failure(written.error);
    }
    return Result::success(stored);
}

LibraryResult<std::string> StyleLibrary::storeTexture(std::span<const std::uint8_t> bytes,
                                                      std::string_view extension) const {
    using Result = LibraryResult<std::string>;
    const fs::path folder = textureDirectory();
    if (const platform::FileResult made = platform::createDirectories(folder); !made)
        return Result::failure(made.error);
    platform::Sha256 hash;
    constexpr std::size_t kChunk = 1 << 20;
    // Hashed in 1 MiB slices. An empty buffer hashes nothing and still gets a name.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kChunk)
        hash.update(bytes.subspan(offset, std::min(kChunk, bytes.size() - offset)));
    const std::string stored = storedTextureName(hash.finish(), extension);
    // The extension comes from a document and may hold a separator or a control byte; a name with
    // one is refused before any path is built.
    if (!isPlainFileName(stored))
        return Result::failure(text::Message(
            QT_TRANSLATE_NOOP("Message", "The texture extension “%1” cannot be part of a file name."),
            text::name(extension)));
    const fs::path file = folder / stored;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return Result::success(stored);
    if (const platform::FileResult written = platform::createExclusive(file, bytes); !written) {
        // Made by another writer in the meantime under the same content name, so it is taken as
        // the stored copy.
        if (fs::exists(fs::symlink_status(file, ec))) return Result::success(stored);
        return Result::failure(written.error);
    }
    return Result::success(stored);
}

LibraryResult<std::string> StyleLibrary::storeTextureFile(const fs::path& source,
                                                          std::string_view extension) const {
    using Result = LibraryResult<std::string>;
    const fs::path folder = textureDirectory();
    if (const platform::FileResult made = platform::createDirectories(folder); !made)
        return Result::failure(made.error);
    // The digest is taken from the source file, and the copy below is made under that digest's
    // name.
    const platform::FileDigestResult digest = platform::sha256OfFile(source);
    if (!digest.ok) return Result::failure(digest.error);
    const std::string stored = storedTextureName(digest.digest, extension);
    if (!isPlainFileName(stored))
        return Result::failure(text::Message(
            QT_TRANSLATE_NOOP("Message", "The texture extension “%1” cannot be part of a file name."),
            text::name(extension)));
    const platform::CopyResult copied = platform::copyExclusive(source, folder / stored);
    // A file that already exists under the content name counts as success, since its digest names
    // the same content.
    if (!copied && !copied.exists) return Result::failure(copied.error);
    return Result::success(stored);
}

std::optional<std::string> StyleLibrary::lutText(std::string_view name) const {
    // Protected LUT names and names that fail isLUTName are refused, so no path is built from
    // them.
    if (!isLUTName(name) || QLStyleFile::protectedLUTTitleForFile(std::string(name))) return std::nullopt;
    ReadResult read = readTextFile(lutDirectory() / std::string(name), kMaxLUTFileBytes);
    if (!read.ok) return std::nullopt;
    return std::move(read.bytes);
}

void StyleLibrary::trashTexture(std::string_view name, const std::optional<fs::path>& current) const {
    if (!isTextureName(name)) return;
    const fs::path file = standardised(textureDirectory() / std::string(name));
    // The texture in use at this moment is kept whatever the styles say.
    if (current && standardised(*current) == file) return;
    // Reads every listed style, standard ones included. The first style that names this texture,
    // or that cannot be read, keeps the file.
    for (const SavedStyle& style : list()) {
        const ReadResult read = readFile(style.url);
        // A style that cannot be read might use the texture: keep it.
        if (!read.ok) return;
        const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(read.bytes);
        if (look && look->textureFile == name) return;
    }
    // A failure to trash is only logged; the caller is not told.
    if (const platform::TrashResult trashed = platform::moveToTrash(file); !trashed)
        platform::log(platform::LogLevel::Info, "styles", trashed.error.logText());
}

bool StyleLibrary::isStyleTexture(const fs::path& file) const {
    // True only for files directly in the texture folder, compared as normalised absolute paths.
    // Files in subfolders do not count.
    return standardised(file).parent_path() == standardised(textureDirectory());
}

// ---------------------------------------------------------------------------------------------------
// Import and export

LibraryResult<StyleImport> StyleLibrary::importFile(const fs::path& file) const {
    using Result = LibraryResult<StyleImport>;
    ReadResult read = readBoundedFile(file, kMaxStyleFileBytes);
    if (!read.ok) return Result::failure(read.error);
    // Invalid UTF-8 is reported as not a style rather than as a read error.
    if (!platform::isValidUtf8(read.bytes))
        return Result::failure(StyleLibraryError{StyleLibraryError::Kind::NotAStyle, {}});
    std::string text = std::move(read.bytes);
    // Read once: every decision below is made from this look, and the document is written once.
    text::Message error;
    const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(text, &error);
    if (!look) return Result::failure(std::move(error));

    const fs::path folder = file.parent_path();
    std::vector<text::Message> warnings;
    std::optional<QLStyleFile::Part> texture;
    std::optional<QLStyleFile::Part> lut;
    // A texture with an empty file name is ignored, even when data is embedded for it.
    if (look->hasTexture && !look->textureFile.empty()) {
        // A picture that cannot be stored fails the import: nothing is saved without it.
        LibraryResult<std::string> stored = importedTexture(*look, folder, warnings);
        if (!stored) return Result::failure(stored.error);
        texture = QLStyleFile::Part{std::move(stored.value), {}};
    }
    // A LUT never fails the import; importedLUT adds a warning instead.
    if (look->hasLUT) lut = QLStyleFile::Part{importedLUT(*look, folder, warnings), {}};
    // Listed after the stores are filled, so distinctName compares against every current name and
    // adds " (2)" and upward when the imported name is taken.
    const std::vector<SavedStyle> listed = list();
    std::optional<std::string> edited = QLStyleFile::styleJSONWithParts(
        text, texture, lut, [&](const std::string& name) { return distinctName(name, listed); });
    // It read above: only a fault of the writer leaves it without an edit, and the unedited text
    // would carry what the store was meant to hold.
    if (!edited) return Result::failure(StyleLibraryError{StyleLibraryError::Kind::NotAStyle, {}});

    // Goes through save, so the imported style gets its own new UUID file.
    LibraryResult<fs::path> saved = save(*edited);
    if (!saved) return Result::failure(saved.error);
    return Result::success(StyleImport{std::move(saved.value), std::move(warnings)});
}

LibraryResult<std::string> StyleLibrary::importedTexture(const QLStyleLook& look, const fs::path& folder,
                                                         std::vector<text::Message>& warnings) const {
    using Result = LibraryResult<std::string>;
    // Success with an empty name: the import goes on without a texture, and the reason is in
    // warnings.
    const Result leftOut = Result::success({});
    // An embedded picture, or a file of that name beside the imported style, goes into the store; the
    // document then names the stored copy and carries no picture. Either is checked as a picture by
    // its content whenever it is one, so a picture named as a video is checked too.
    const std::string& name = look.textureFile;
    const bool usableName = isTextureName(name);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!look.textureData.empty()) {
        // The bound on the decoded size is checked before decoding, so an oversized payload is
        // never decoded. The exact decoded size is checked again afterwards.
        if (platform::base64DecodedSizeLimit(look.textureData.size()) > kMaxEmbeddedTextureBytes + 2) {
            warnings.push_back(embeddedTooLarge());
        } else {
            bytes = platform::base64Decode(look.textureData);
            if (!bytes)
                warnings.push_back(text::Message(QT_TRANSLATE_NOOP(
                    "Message", "texture: the embedded picture is not valid base64 and was left out")));
            else if (bytes->size() > kMaxEmbeddedTextureBytes) {
                warnings.push_back(embeddedTooLarge());
                bytes.reset();
            }
        }
    }
    const auto notAPicture = [&](const char* source, const text::Message& problem) {
        warnings.push_back(text::Message(source, text::name(name), problem));
    };
    std::error_code ec;
    // Decoded data that turns out empty counts as no embedded picture, and the code falls through
    // to a file beside the style.
    if (bytes && !bytes->empty()) {
        if (!usableName) {
            warnings.push_back(text::Message(
                QT_TRANSLATE_NOOP(
                    "Message",
                    "texture: the name “%1” is not a usable picture file name; the picture was left out"),
                text::name(name)));
            return leftOut;
        }
        // Embedded bytes must decode as a picture whatever the extension says, so data under a
        // video name is checked too.
        if (text::Message problem; !platform::inspectPicture(*bytes, problem)) {
            notAPicture(QT_TRANSLATE_NOOP("Message", "texture: the embedded data of “%1” is not a usable PNG "
                                                     "or JPEG picture (%2) and was left out"),
                        problem);
            return leftOut;
        }
        // Stored under a name built from the hash of the bytes and the extension from the
        // document.
        return storeTexture(*bytes, extensionOf(name));
    }
    // symlink_status makes a dangling link count as present; it is then refused below as not a
    // regular file.
    if (usableName && fs::exists(fs::symlink_status(folder / name, ec))) {
        // Only a regular file (or a link to one) is read: a FIFO or a device named as the texture
        // would block the read or never end.
        const fs::path beside = folder / name;
        if (!fs::is_regular_file(beside, ec)) {
            warnings.push_back(text::Message(
                QT_TRANSLATE_NOOP("Message", "texture: “%1” is not a regular file; the texture was left out"),
                text::path(beside)));
            return leftOut;
        }
        // A file is opened as a picture when its extension says so or its content looks like PNG
        // or JPEG, so a picture named ".mp4" is checked too. Other files are stored as videos
        // without a check.
        const bool picture =
            isPictureExtension(lowercaseAscii(extensionOf(name))) || platform::isPngOrJpegFile(beside);
        if (text::Message problem; picture && !platform::openPicture(beside, problem)) {
            notAPicture(
                QT_TRANSLATE_NOOP(
                    "Message",
                    "texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out"),
                problem);
            return leftOut;
        }
        return storeTextureFile(beside, extensionOf(name));
    }
    if (!look.textureData.empty() && !bytes) return leftOut; // already said why
    // An unusable name and an absent file each get their own warning.
    if (!usableName)
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "texture: the name “%1” is not a usable picture or "
                                                       "video file name; the texture was left out"),
                          text::name(name)));
    else
        warnings.push_back(text::Message(
            QT_TRANSLATE_NOOP(
                "Message",
                "texture: “%1” is neither embedded nor beside the style; the texture was left out"),
            text::name(name)));
    return leftOut;
}

std::string StyleLibrary::importedLUT(const QLStyleLook& look, const fs::path& folder,
                                      std::vector<text::Message>& warnings) const {
    // A built-in look keeps its name; embedded text, or a file of that name beside the imported style,
    // goes into the store. A LUT that cannot be taken is dropped, never fails the import.
    const std::string& name = look.lutFile;
    // A protected LUT is referred to by its fixed title and is never copied into the store.
    if (const auto title = QLStyleFile::protectedLUTTitleForFile(name)) return *title + ".cube";
    const auto stored = [&](std::string_view lutText) -> std::string {
        LibraryResult<std::string> result = storeLUT(lutText, name);
        if (result) return std::move(result.value);
        warnings.push_back(text::Message(QT_TRANSLATE_NOOP("Message", "lut: %1; the LUT was left out"),
                                         std::move(result.error)));
        return {};
    };
    // Embedded text comes before any file beside the style. Its name need not pass isLUTName,
    // because storeLUT builds the stored name itself.
    if (!look.lutData.empty()) return stored(look.lutData);
    if (!isLUTName(name)) {
        warnings.push_back(text::Message(
            QT_TRANSLATE_NOOP("Message",
                              "lut: the name “%1” is not a usable .cube file name; the LUT was left out"),
            text::name(name)));
        return {};
    }
    // The file beside the style must be UTF-8 text within the LUT size limit.
    const ReadResult beside = readTextFile(folder / name, kMaxLUTFileBytes);
    if (beside.ok) return stored(beside.bytes);
    // A missing file gets its own warning; any other failure passes on the read error.
    if (beside.missing)
        warnings.push_back(text::Message(
            QT_TRANSLATE_NOOP("Message",
                              "lut: “%1” is neither embedded nor beside the style; the LUT was left out"),
            text::name(name)));
    else
        warnings.push_back(
            text::Message(QT_TRANSLATE_NOOP("Message", "lut: %1 The LUT was left out"), beside.error));
    return {};
}

LibraryStatus StyleLibrary::exportFile(const SavedStyle& style, const fs::path& target) const {
    ReadResult read = readBoundedFile(style.url, kMaxStyleFileBytes);
    if (!read.ok) return LibraryStatus::failure(read.error);
    std::string text = std::move(read.bytes);
    tavrilo::text::Message error;
    const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(text, &error);
    if (!look) return LibraryStatus::failure(std::move(error));
    std::optional<QLStyleFile::Part> texture;
    std::optional<QLStyleFile::Part> lut;
    std::error_code ec;

    // Only a stored texture with a plain name is carried over. A texture that is missing from the
    // store is left out without a warning, and the document keeps its name.
    if (look->hasTexture && isTextureName(look->textureFile) &&
        fs::exists(textureDirectory() / look->textureFile, ec)) {
        const fs::path stored = textureDirectory() / look->textureFile;
        const std::uintmax_t size = fs::file_size(stored, ec);
        if (ec)
            return LibraryStatus::failure(
                text::Message(QT_TRANSLATE_NOOP("Message", "Could not read the size of “%1”: %2."),
                              text::path(stored), text::osError(ec.value())));
        const bool picture = isPictureExtension(lowercaseAscii(extensionOf(look->textureFile)));
        // Pictures up to the embed limit go into the document as base64. Larger pictures and every
        // video are copied beside the target under their stored name.
        if (picture && size <= kMaxEmbeddedTextureBytes) {
            const ReadResult bytes = readFile(stored);
            if (!bytes.ok) return LibraryStatus::failure(bytes.error);
            texture = QLStyleFile::Part{look->textureFile, platform::base64Encode(bytes.bytes)};
        } else {
            const platform::CopyResult copied =
                platform::copyExclusive(stored, target.parent_path() / look->textureFile);
            // A file that already exists under that name beside the target is kept and counts as
            // success.
            if (!copied && !copied.exists) return LibraryStatus::failure(copied.error);
        }
    }

    if (look->hasLUT) {
        // A protected LUT is written under its fixed title; any other LUT is embedded with its
        // text. A LUT whose text cannot be read stays named as it was.
        if (const auto title = QLStyleFile::protectedLUTTitleForFile(look->lutFile))
            lut = QLStyleFile::Part{*title + ".cube", {}};
        else if (std::optional<std::string> cube = lutText(look->lutFile))
            lut = QLStyleFile::Part{look->lutFile, std::move(*cube)};
    }
    // A document with nothing to embed is written exactly as it was read.
    if (texture || lut) {
        std::optional<std::string> edited = QLStyleFile::styleJSONWithParts(text, texture, lut);
        if (!edited) return LibraryStatus::failure(StyleLibraryError{StyleLibraryError::Kind::NotAStyle, {}});
        text = std::move(*edited);
    }
    // Embedding can push the document past the library's read limit, which would stop it from
    // being imported again, so it is refused here.
    if (std::optional<text::Message> problem = writtenStyleProblem(text))
        return LibraryStatus::failure(*problem);

    // The target is replaced as a whole, so a failed export leaves no partial file at its path.
    if (const platform::FileResult written = platform::atomicWrite(target, text); !written)
        return LibraryStatus::failure(written.error);
    return LibraryStatus::success({});
}

} // namespace tavrilo::app
