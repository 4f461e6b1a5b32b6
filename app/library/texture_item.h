#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrilo::app {

// The film texture sources the application offers; the raw values are the style's texture source
// indices.
enum class TextureSource : int32_t {
    None = 0,
    Grain = 1,
    Dust = 2,
    Scratches = 3,
    Leak = 4,
    File = 5,
    Grain2K = 6,
    KestanDustLight = 7,
    KestanScratches = 8,
    KestanHairDust = 9,
};

// One entry of the texture list: a built-in source, or a user's picture or video.
struct TextureItem {
    TextureSource source = TextureSource::None;
    std::optional<std::filesystem::path> file; // only for a user picture or video

    // "builtin:<raw value>" without a file, else "file:<path>"; the id favourites store.
    std::string id() const;
    // A file item whose file no longer exists (tested each time it is asked).
    bool isMissing() const;

    friend bool operator==(const TextureItem&, const TextureItem&) = default;
};

} // namespace tavrilo::app
