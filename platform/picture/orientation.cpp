#include "platform/picture/orientation.h"

#include <array>
#include <cstring>
#include <fstream>

namespace tavrilo::platform {

namespace {

// An EXIF block is at most one JPEG segment or one small PNG chunk.
constexpr std::size_t kMaxExifBytes = 64 * 1024;

std::uint32_t readNumber(const std::uint8_t* p, int bytes, bool littleEndian) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(p[littleEndian ? i : bytes - 1 - i]) << (8 * i);
    return v;
}

bool readExactly(std::ifstream& in, std::uint8_t* out, std::size_t count) {
    in.read(reinterpret_cast<char*>(out), std::streamsize(count));
    return in && std::size_t(in.gcount()) == count;
}

// The TIFF part of a JPEG's APP1 "Exif" segment, walking the segments before the first scan.
std::vector<std::uint8_t> jpegExif(std::ifstream& in) {
    std::array<std::uint8_t, 4> head{};
    while (readExactly(in, head.data(), 2)) {
        if (head[0] != 0xFF) return {};
        const std::uint8_t marker = head[1];
        if (marker == 0xFF) { // a fill byte: the marker follows
            in.seekg(-1, std::ios::cur);
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return {}; // the scan or the end: no EXIF before it
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // markers without a length
        if (!readExactly(in, head.data() + 2, 2)) return {};
        const std::size_t length = readNumber(head.data() + 2, 2, false);
        if (length < 2) return {};
        if (marker == 0xE1 && length - 2 > 6 && length - 2 <= kMaxExifBytes) {
            std::vector<std::uint8_t> segment(length - 2);
            if (!readExactly(in, segment.data(), segment.size())) return {};
            if (std::memcmp(segment.data(), "Exif\0\0", 6) == 0) return {segment.begin() + 6, segment.end()};
            continue;
        }
        in.seekg(std::streamoff(length - 2), std::ios::cur);
    }
    return {};
}

// The data of a PNG's eXIf chunk, walking the chunks before the image data.
std::vector<std::uint8_t> pngExif(std::ifstream& in) {
    std::array<std::uint8_t, 8> head{};
    while (readExactly(in, head.data(), 8)) {
        const std::uint32_t length = readNumber(head.data(), 4, false);
        const auto type = [&](const char* name) { return std::memcmp(head.data() + 4, name, 4) == 0; };
        if (type("IDAT") || type("IEND") || length > 0x7FFFFFFFu) return {};
        if (type("eXIf")) {
            if (length > kMaxExifBytes) return {};
            std::vector<std::uint8_t> chunk(length);
            if (!readExactly(in, chunk.data(), chunk.size())) return {};
            return chunk;
        }
        in.seekg(std::streamoff(length) + 4, std::ios::cur); // the data and the CRC
    }
    return {};
}

} // namespace

int exifOrientation(const std::uint8_t* tiff, std::size_t size) {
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
    if (ifd > size - 2) return 1;
    const std::uint32_t entries = readNumber(tiff + ifd, 2, little);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = std::size_t(ifd) + 2 + 12 * std::size_t(i);
        if (at + 12 > size) break;
        if (readNumber(tiff + at, 2, little) != 0x0112) continue;
        if (readNumber(tiff + at + 2, 2, little) != 3) return 1; // SHORT
        const std::uint32_t value = readNumber(tiff + at + 8, 2, little);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

int fileOrientation(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint8_t, 8> signature{};
    if (!readExactly(in, signature.data(), 2)) return 1;
    std::vector<std::uint8_t> exif;
    if (signature[0] == 0xFF && signature[1] == 0xD8)
        exif = jpegExif(in);
    else if (readExactly(in, signature.data() + 2, 6) &&
             std::memcmp(signature.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
        exif = pngExif(in);
    return exifOrientation(exif.data(), exif.size());
}

void orientPixels(std::vector<std::uint8_t>& pixels, int& width, int& height, int channels, int orientation) {
    if (orientation < 2 || orientation > 8 || width < 1 || height < 1 || channels < 1) return;
    const int w = width, h = height;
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
    pixels = std::move(out);
    width = outWidth;
    height = outHeight;
}

} // namespace tavrilo::platform
