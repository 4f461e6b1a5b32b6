#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <png.h>

namespace tavrilo::platform {

// A libpng read struct that reads straight from bytes in memory. Warnings are dropped; any error,
// a short read included, jumps to png_jmpbuf(png), so the caller sets that jump point before the
// first read and makes every object it needs afterwards before it, too.
struct PngMemoryReader {
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngMemoryReader(std::span<const std::uint8_t> data);
    ~PngMemoryReader();
    PngMemoryReader(const PngMemoryReader&) = delete;
    PngMemoryReader& operator=(const PngMemoryReader&) = delete;

    // False when libpng could not set itself up; nothing else may then be called.
    bool ready() const { return png && info; }

    // libpng keeps a pointer to these for its read callback.
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

} // namespace tavrilo::platform
