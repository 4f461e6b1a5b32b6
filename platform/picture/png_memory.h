#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <png.h>

namespace tavrilo::platform {

// The widest and tallest PNG read: the longest row libpng is asked to hold.
inline constexpr png_uint_32 kMaxPngSide = 1'000'000;

// A libpng read struct that reads straight from bytes in memory. Warnings are dropped; any error,
// a short read included, jumps to png_jmpbuf(png), so the caller sets that jump point before the
// first read and makes every object it needs afterwards before it, too.
//
// Text and every other ancillary chunk but eXIf and iCCP are skipped unread: a few megabytes of
// compressed text inflate to gigabytes. What is kept is bounded by libpng's chunk limits.
struct PngMemoryReader {
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngMemoryReader(std::span<const std::uint8_t> data);
    ~PngMemoryReader();
    PngMemoryReader(const PngMemoryReader&) = delete;
    PngMemoryReader& operator=(const PngMemoryReader&) = delete;

    // False when libpng could not set itself up; nothing else may then be called.
    bool ready() const { return png && info; }

    // Called before the last row is read: after that row libpng drains the rest of the image data
    // stream, which a hostile file makes inflate for minutes. Reading then stops a little past the
    // row's own data; stoppedAtEnd tells the caller that the jump came from there, with the row whole.
    void finishAt(std::size_t rowBytes);
    bool stoppedAtEnd = false;
    // libpng's message for the error that made it jump, empty when none.
    char failure[128] = {};

    // libpng keeps a pointer to these for its read callback.
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t end = 0;
    bool finishing = false;
};

} // namespace tavrilo::platform
