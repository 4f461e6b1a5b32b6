#pragma once

#include "app/library/texture_item.h"
#include "app/translatable.h"
#include "core/lut/cube.h"
#include "platform/files/files.h"
#include "platform/text/message.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct QLStyleLook;

namespace tavrilo::app {

// The library's texts for the user, in the sources' language; messageText (app/model/engine_texts.h)
// shows them in the interface's.
inline constexpr const char* kUntitledStyleName = QT_TRANSLATE_NOOP("StyleLibrary", "Без названия");
inline constexpr const char* kNotAStyleText = QT_TRANSLATE_NOOP("StyleLibrary", "Файл не является стилем");
// %1 is the .cube reader's sentence.
inline constexpr const char* kNotALUTText =
    QT_TRANSLATE_NOOP("StyleLibrary", "Это не 3D LUT в формате .cube: %1");

// A style in a list: one of the standard styles that ship with the application, or a user's file.
struct SavedStyle {
    std::filesystem::path url; // also the identity
    std::string name;          // display name
    bool isStandard = false;

    const std::filesystem::path& id() const { return url; }
    // The id under which settings about the style are stored: the file name, except for two standard
    // styles that keep the ids of older versions.
    std::string preferenceID() const;

    friend bool operator==(const SavedStyle&, const SavedStyle&) = default;
};

// The live look as it was before a style was applied, so that applying can be undone.
struct StyleBefore {
    std::string json;
    int32_t textureSource = 0; // a TextureSource raw value
    std::optional<std::string> textureFile;
    double textureAmount = 0.0;

    // {"json", "textureSource", "textureFile" (only when present), "textureAmount"}.
    std::string toJSON() const;
    // Nothing unless the text is an object with the three required members of the right kinds.
    static std::optional<StyleBefore> fromJSON(std::string_view text);

    friend bool operator==(const StyleBefore&, const StyleBefore&) = default;
};

struct StyleLibraryError {
    enum class Kind { NotALUT, NotAStyle };
    Kind kind = Kind::NotAStyle;
    text::Message problem; // the .cube reader's for NotALUT

    text::Message errorDescription() const;
};

// What a library operation gives: the value, or the error's description for the user (and, for the
// library's own errors, which one).
template <typename T> struct LibraryResult {
    bool ok = false;
    T value{};
    text::Message error;
    std::optional<StyleLibraryError> libraryError;

    explicit operator bool() const { return ok; }

    static LibraryResult success(T value) { return LibraryResult{true, std::move(value), {}, {}}; }
    static LibraryResult failure(text::Message description) {
        return LibraryResult{false, T{}, std::move(description), {}};
    }
    static LibraryResult failure(StyleLibraryError error) {
        text::Message description = error.errorDescription();
        return LibraryResult{false, T{}, std::move(description), std::move(error)};
    }
};
using LibraryStatus = LibraryResult<std::monostate>;

// What an import did: the new style's file, and what it had to leave out of the imported style (a LUT
// or texture it could not take), one message each.
struct StyleImport {
    std::filesystem::path url;
    std::vector<text::Message> warnings;
};

// A picture of at most this size is embedded in an exported style; larger pictures and videos are
// copied beside it. An import takes embedded pictures of at most this size.
inline constexpr std::uint64_t kMaxEmbeddedTextureBytes = 32ull * 1024 * 1024;

// Larger style files are neither imported nor listed: a style with its largest embedded picture is
// about 43 MiB of text, and reading a larger one would only cost the memory and time of a file that
// cannot be a style the application wrote.
inline constexpr std::uint64_t kMaxStyleFileBytes = 64ull * 1024 * 1024;
// Larger LUTs are neither imported nor stored: the engine reads no larger table.
inline constexpr std::uint64_t kMaxLUTFileBytes = qlet::lut::kMaxCubeTextBytes;

// The saved looks on disk: the standard styles that ship with the application, and the user's style
// files in the styles folder with its content-named LUT and texture stores. Every listing reads the
// folder afresh, but a style file whose size, change time and inode are as at the last listing is not
// read again: the copies of a library share what they learnt. All operations block on file access on
// the caller's thread; the shared record is guarded, so copies may be used on different threads.
class StyleLibrary {
public:
    struct StandardStyle {
        std::string_view id;
        std::string_view title;
    };
    // The standard styles in display order.
    static const std::vector<StandardStyle>& standard();

    // "Quillet/Styles" in the user's data folder.
    static std::filesystem::path standardDirectory();

    // `resources` is the application's resource folder, whose "Styles" holds the standard styles.
    explicit StyleLibrary(std::filesystem::path directory = standardDirectory(),
                          std::filesystem::path resources = {});

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path lutDirectory() const { return directory_ / "LUTs"; }
    std::filesystem::path textureDirectory() const { return directory_ / "Textures"; }

    // The standard styles in table order, then the user's styles by name in natural order. Never fails:
    // unreadable entries are left out.
    std::vector<SavedStyle> list() const;
    // The same, unless `abandoned` turns true before the last file is read (it is asked before each):
    // a listing nobody waits for any more ends early, and what it learnt so far is kept.
    std::optional<std::vector<SavedStyle>> list(const std::function<bool()>& abandoned) const;
    // The two halves of a list: the standard styles read nothing but the resource folder's entries,
    // so they are at hand before a large styles folder is listed.
    std::vector<SavedStyle> standardStyles() const;
    std::vector<SavedStyle> userStyles() const;
    std::optional<std::vector<SavedStyle>> userStyles(const std::function<bool()>& abandoned) const;

    // Stores a new user style under a fresh UUID name; the text is stored as it is. A text larger than
    // a listing reads is refused unwritten.
    LibraryResult<std::filesystem::path> save(std::string_view json) const;
    // Refuses, leaving the file as it was, a name the style reader would not take and a rewritten
    // style larger than a listing reads.
    LibraryStatus rename(const SavedStyle& style, std::string_view name) const;
    // Why a style cannot be given `name`, for a rename and a save; nothing when it can.
    static std::optional<text::Message> nameProblem(std::string_view name);
    // Moves the style's file to the Trash.
    LibraryStatus remove(const SavedStyle& style) const;
    // Removes what writes cut short by a killed process left in the styles folder and its LUT and
    // texture stores (see platform::removeStaleTemporaries). Meant for the start of the application.
    void removeStaleTemporaries() const;

    // Title of a built-in LUT look -> the LUT amount the standard styles give it. Built once.
    static const std::map<std::string, double>& bundledLUTDefaultAmounts();
    // The same map built from the standard styles in `resources`.
    static std::map<std::string, double> lutDefaultAmounts(const std::filesystem::path& resources);

    // Import and export of self-contained style files. An import whose name a listed style already
    // has is named "<name> (2)" (or the next number that is free), so it never looks like a second copy
    // of a row; either fails, writing nothing, when the written style would not be one a listing reads.
    LibraryResult<StyleImport> importFile(const std::filesystem::path& file) const;
    LibraryStatus exportFile(const SavedStyle& style, const std::filesystem::path& target) const;

    // The content-named stores. Both return the stored file name; an existing file of that name is
    // reused, never overwritten.
    LibraryResult<std::string> storeLUT(std::string_view lutText, std::string_view name) const;
    LibraryResult<std::string> storeTexture(std::span<const std::uint8_t> bytes,
                                            std::string_view extension) const;
    // Streams the file in chunks to name and copy it.
    LibraryResult<std::string> storeTextureFile(const std::filesystem::path& file,
                                                std::string_view extension) const;

    // The .cube text of a stored LUT; nothing for an unusable name, a built-in look or a file that
    // cannot be read as UTF-8.
    std::optional<std::string> lutText(std::string_view name) const;

    // Moves a stored texture to the Trash when no style uses it and it is not the one in use.
    void trashTexture(std::string_view name, const std::optional<std::filesystem::path>& current) const;

    // True when the file lies directly in the texture store.
    bool isStyleTexture(const std::filesystem::path& file) const;

    // Checks on a bare file name, made before any path is built from a name found in a document: not
    // empty, at most 255 bytes, not starting with ".", no "/", NUL or other control character, one path
    // component; a LUT name ends in ".cube" (any case), a texture name in a picture or video extension.
    static bool isLUTName(std::string_view name);
    static bool isTextureName(std::string_view name);

    // Display title of a LUT file: a built-in look's title with " · Apple Log", else the name without
    // its extension and without the store's "-<8 characters>" tag.
    static std::string lutTitle(std::string_view name);

    // Reads a regular file of at most `maxBytes`; anything else (a folder, a FIFO, a device, a larger
    // file) is refused with a sentence naming the file, without reading it.
    static platform::ReadResult readBoundedFile(const std::filesystem::path& file, std::uint64_t maxBytes);
    // The same for a text file, which must be UTF-8.
    static platform::ReadResult readTextFile(const std::filesystem::path& file, std::uint64_t maxBytes);

    // The store's file names.
    static std::string storedLUTName(std::string_view lutText, std::string_view name);
    static std::string storedTextureName(const std::array<std::uint8_t, 32>& digest,
                                         std::string_view extension);

private:
    std::optional<std::filesystem::path> standardStyleFile(std::string_view id) const;
    // The stored names an import gives the style's texture and LUT, empty when the part is left out
    // (with the reason added to `warnings`); a texture that cannot be stored fails the import.
    LibraryResult<std::string> importedTexture(const QLStyleLook& look, const std::filesystem::path& folder,
                                               std::vector<text::Message>& warnings) const;
    std::string importedLUT(const QLStyleLook& look, const std::filesystem::path& folder,
                            std::vector<text::Message>& warnings) const;

    struct ListingCache;

    std::filesystem::path directory_;
    std::filesystem::path resources_;
    std::shared_ptr<ListingCache> cache_;
};

} // namespace tavrilo::app

template <> struct std::hash<tavrilo::app::SavedStyle> {
    std::size_t operator()(const tavrilo::app::SavedStyle& style) const noexcept {
        std::size_t seed = std::filesystem::hash_value(style.url);
        seed ^= std::hash<std::string>{}(style.name) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        seed ^= std::hash<bool>{}(style.isStandard) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        return seed;
    }
};
