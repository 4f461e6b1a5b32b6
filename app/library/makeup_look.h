#pragma once

#include "platform/text/message.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrilo::app {

// A named preset of every makeup setting. The integers are the makeup settings of the same names
// (0..100); colours are sRGB-encoded components 0..1.
struct MakeupLook {
    struct RGB {
        double r = 0.0;
        double g = 0.0;
        double b = 0.0;
        friend bool operator==(const RGB&, const RGB&) = default;
    };

    std::string id; // a UUID in upper-case text form
    std::string name;
    int32_t lips = 0;
    int32_t lipsFeather = 0;
    RGB lipsColor;
    int32_t blush = 0;
    RGB blushColor;
    int32_t brows = 0;
    int32_t liner = 0;
    int32_t lashes = 0;
    int32_t wingLength = 0;
    int32_t wingLift = 0;
    int32_t wingWidth = 0;
    int32_t contour = 0;

    friend bool operator==(const MakeupLook&, const MakeupLook&) = default;

    // The settings only: the eleven integers equal and each colour component within 0.01; id and name
    // are ignored.
    bool hasSameValues(const MakeupLook& other) const;

    // The five built-in looks, made once per run with fresh random ids (never stored).
    static const std::vector<MakeupLook>& builtIn();
    static std::string newID();
};

// The user's makeup looks in one JSON file: an array of look objects in list order, pretty-printed with
// keys sorted.
class MakeupLookLibrary {
public:
    struct LoadResult {
        std::vector<MakeupLook> looks;
        // Why the file was not used, when it exists but could not be read; empty otherwise.
        std::string notice;
    };
    struct SaveResult {
        bool ok = false;
        text::Message error;
        explicit operator bool() const { return ok; }
    };

    // A look takes about 450 bytes in the file, so this holds thousands of looks; a larger file is
    // not one the application wrote and would only cost every start its reading.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    // "Quillet/MakeupLooks.json" in the user's data folder.
    static std::filesystem::path standardFile();

    explicit MakeupLookLibrary(std::optional<std::filesystem::path> file = std::nullopt);

    const std::filesystem::path& file() const { return file_; }

    // The user's looks; an empty list when the file does not exist or cannot be used. A file that exists
    // but is unreadable, malformed or larger than kMaxFileBytes is renamed to
    // "<name>.broken-<YYYYMMDD-HHMMSS>" so that the next save does not destroy it; when even that fails,
    // saving refuses to write over it.
    LoadResult load();

    // Writes the whole list atomically, creating the folder with its missing parents.
    SaveResult save(const std::vector<MakeupLook>& looks) const;

    // The JSON text of a list, and a list from such a text (nothing unless every look has every key
    // with a value of the right kind).
    static std::string encode(const std::vector<MakeupLook>& looks);
    static std::optional<std::vector<MakeupLook>> decode(std::string_view text);

private:
    std::filesystem::path file_;
    bool keepFile_ = false; // the file could not be used nor moved aside: never write over it
};

} // namespace tavrilo::app
