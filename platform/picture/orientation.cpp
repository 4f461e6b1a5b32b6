/*
 * Reads the EXIF orientation from TIFF-structured bytes and applies it to decoded pixels.
 * `exifOrientation` checks the byte-order mark and the 42 magic, follows the first IFD offset and
 * scans its 12-byte entries for tag 0x0112. `orientPixels` maps each output pixel back to a stored
 * pixel and copies it into a new buffer. The buffer and both dimensions are replaced only at the
 * end.
 */
#include "platform/picture/orientation.h"

#include <cstring>

namespace tavrilo::platform {

namespace {

// For big-endian input the last byte read is the least significant: bytes 00 2A give 42. The
// caller must keep p..p + bytes in range.
std::uint32_t readNumber(const std::uint8_t* p, int bytes, bool littleEndian) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(p[littleEndian ? i : bytes - 1 - i]) << (8 * i);
    return v;
}

} // namespace

int exifOrientation(const std::uint8_t* tiff, std::size_t size) {
    // Eight bytes hold the byte-order mark, the 42 and the offset of the first IFD.
    if (size < 8) return 1;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return 1;
    if (readNumber(tiff + 2, 2, little) != 42) return 1;
    const std::uint32_t ifd = readNumber(tiff + 4, 4, little);
    // The 2-byte entry count must lie inside the block; size is at least 8 here, so size - 2
    // cannot wrap.
    if (ifd > size - 2) return 1;
    const std::uint32_t entries = readNumber(tiff + ifd, 2, little);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Each entry has a tag at offset 0, a type at 2, a count at 4 and a value at 8. A SHORT
        // value sits in the first two bytes of that value field.
        const std::size_t at = std::size_t(ifd) + 2 + 12 * std::size_t(i);
        // A truncated list is read only up to its last whole entry.
        if (at + 12 > size) break;
        if (readNumber(tiff + at, 2, little) != 0x0112) continue;
        if (readNumber(tiff + at + 2, 2, little) != 3) return 1; // SHORT
        const std::uint32_t value = readNumber(tiff + at + 8, 2, little);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

void orientPixels(std::vector<std::uint8_t>& pixels, int& width, int& height, int channels, int orientation) {
    // Orientation 1 and values outside 2..8 leave everything unchanged. `pixels` must hold width ×
    // height × channels bytes.
    if (orientation < 2 || orientation > 8 || width < 1 || height < 1 || channels < 1) return;
    const int w = width, h = height;
    // Orientations 5 to 8 transpose the picture, so output rows come from stored columns.
    const bool swaps = orientation >= 5;
    const int outWidth = swaps ? h : w;
    const int outHeight = swaps ? w : h;
    const std::size_t bytes = std::size_t(channels);
    std::vector<std::uint8_t> out(pixels.size());
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            // The stored pixel seen at (x, y).
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                // Orientation 6 turns the picture clockwise. For a stored 4×3 picture the output
                // is 3×4, and output (0,0) takes stored (0,2), the bottom-left pixel.
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            std::memcpy(&out[(std::size_t(y) * std::size_t(outWidth) + std::size_t(x)) * bytes],
                        &pixels[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * bytes], bytes);
        }
    // width and height are updated only after copying, because the loops above index the source
    // with the old w and h.
    pixels = std::move(out);
    width = outWidth;
    height = outHeight;
}

} // namespace tavrilo::platform
