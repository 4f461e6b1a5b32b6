// Small picture files that cost a careless decoder gigabytes or minutes, made in memory for tests,
// benchmarks and fuzz seeds (scripts/hostile_pictures.py writes the same files).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <zlib.h>

namespace tavrilo::test {

namespace hostile {

inline void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

inline std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& data, int level) {
    uLongf size = compressBound(uLong(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), level) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

inline void appendChunk(std::vector<std::uint8_t>& png, const char* type,
                        const std::vector<std::uint8_t>& data) {
    appendBigEndian(png, std::uint32_t(data.size()), 4);
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0, png.data() + start, uInt(png.size() - start));
    appendBigEndian(png, std::uint32_t(crc), 4);
}

} // namespace hostile

// A 16 × 16 black RGB PNG with `chunks` zTXt chunks before its image data, each inflating to
// `textBytes` bytes: 990 chunks of 7.9 MB are 7.6 MB on disk and 7.8 GB of text.
inline std::vector<std::uint8_t> zTxtBombPng(int chunks = 990, std::size_t textBytes = 7'900'000) {
    using namespace hostile;
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, 16, 4);
    appendBigEndian(header, 16, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, not interlaced
    appendChunk(png, "IHDR", header);
    std::vector<std::uint8_t> text = {'C', 0, 0}; // keyword "C", deflate
    const std::vector<std::uint8_t> packed = deflated(std::vector<std::uint8_t>(textBytes, 'A'), 9);
    text.insert(text.end(), packed.begin(), packed.end());
    for (int i = 0; i < chunks; ++i)
        appendChunk(png, "zTXt", text);
    appendChunk(
        png, "IDAT",
        deflated(std::vector<std::uint8_t>(49 * 16, 0), Z_DEFAULT_COMPRESSION)); // 16 rows: filter + 48 bytes
    appendChunk(png, "IEND", {});
    return png;
}

// A width × height grey progressive JPEG: one DC scan, then `scans` AC scans of 141 bytes each (their
// data runs out at once, which the decoder reads as zeros, yet every scan walks every block).
inline std::vector<std::uint8_t> manyScansJpeg(int scans = 10'000, int width = 10'000, int height = 10'000) {
    std::vector<std::uint8_t> jpeg;
    jpeg.reserve(200 + 141 * std::size_t(scans));
    const auto put = [&](std::initializer_list<int> bytes) {
        for (const int b : bytes)
            jpeg.push_back(std::uint8_t(b));
    };
    const auto repeat = [&](std::size_t count, std::uint8_t value) {
        jpeg.resize(jpeg.size() + count, value);
    };
    put({0xff, 0xd8});
    // Quantisation table 0: all ones.
    put({0xff, 0xdb, 0x00, 0x43, 0x00});
    repeat(64, 1);
    // Progressive frame: 8 bits, one component, no subsampling, table 0.
    put({0xff, 0xc2, 0x00, 0x0b, 0x08, height >> 8, height & 0xff, width >> 8, width & 0xff, 0x01, 0x01, 0x11,
         0x00});
    // Huffman tables 0 (DC and AC): one 1-bit code for symbol 0 (DC difference 0; end of block).
    for (const int tableClass : {0x00, 0x10}) {
        put({0xff, 0xc4, 0x00, 0x14, tableClass, 1});
        repeat(16, 0);
    }
    // DC scan, then the AC scans: Ss = 1, Se = 63, Ah = Al = 0, and 131 bytes of zero bits.
    put({0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00});
    repeat(16, 0);
    for (int i = 0; i < scans; ++i) {
        put({0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x00});
        repeat(131, 0);
    }
    put({0xff, 0xd9});
    return jpeg;
}

// A flat grey width × height progressive JPEG holding only its DC scan, in a few hundred bytes:
// three components at 4:4:4 (`subsampled` false) or 4:2:0. A decoder keeps all its coefficients, 6
// or 3 bytes a pixel.
inline std::vector<std::uint8_t> flatProgressiveJpeg(int width, int height, bool subsampled) {
    std::vector<std::uint8_t> jpeg;
    const auto put = [&](std::initializer_list<int> bytes) {
        for (const int b : bytes)
            jpeg.push_back(std::uint8_t(b));
    };
    put({0xff, 0xd8});
    put({0xff, 0xdb, 0x00, 0x43, 0x00});
    jpeg.resize(jpeg.size() + 64, 1);
    const int luma = subsampled ? 0x22 : 0x11;
    put({0xff, 0xc2, 0x00, 0x11, 0x08, height >> 8, height & 0xff, width >> 8, width & 0xff, 0x03, 0x01, luma,
         0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00});
    // DC table 0: one 1-bit code for symbol 0, a difference of 0 for every block.
    put({0xff, 0xc4, 0x00, 0x14, 0x00, 1});
    jpeg.resize(jpeg.size() + 16, 0);
    // The DC scan of all three components; its data runs out at once and reads as zeros.
    put({0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00});
    jpeg.resize(jpeg.size() + 16, 0);
    put({0xff, 0xd9});
    return jpeg;
}

// A flat black PNG of width × height, deflated row by row: 16-bit RGB (colour type 2) of 10000 × 10000
// inflates to 600 MB from under a megabyte.
inline std::vector<std::uint8_t> flatPng(std::uint32_t width, std::uint32_t height, int bitDepth = 16,
                                         int colourType = 2) {
    using namespace hostile;
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, width, 4);
    appendBigEndian(header, height, 4);
    header.insert(header.end(),
                  {std::uint8_t(bitDepth), std::uint8_t(colourType), 0, 0, 0}); // not interlaced
    appendChunk(png, "IHDR", header);
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK) std::abort();
    const std::size_t channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
    std::vector<std::uint8_t> row(1 + std::size_t(width) * channels * std::size_t(bitDepth) / 8, 0);
    std::vector<std::uint8_t> data(1 << 16);
    std::vector<std::uint8_t> packed;
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = data.data();
            stream.avail_out = uInt(data.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.insert(packed.end(), data.begin(), data.end() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    for (std::size_t at = 0; at < packed.size(); at += 1 << 20)
        appendChunk(png, "IDAT",
                    std::vector<std::uint8_t>(packed.begin() + std::ptrdiff_t(at),
                                              packed.begin() +
                                                  std::ptrdiff_t(std::min(at + (1 << 20), packed.size()))));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace tavrilo::test
