#include "platform/publish/frame_convert.h"

#include <cstring>

namespace tavrilo::platform {

namespace {

// BT.601 weights scaled to video range (219 steps of luma, 224 of chroma) in 16.16 fixed point:
// Y' = 16 + (0.299 R + 0.587 G + 0.114 B) * 219/255, Cb = 128 + (B - Y) / 1.772 * 224/255,
// Cr = 128 + (R - Y) / 1.402 * 224/255, each rounded to the nearest code.
constexpr std::int32_t kYR = 16829, kYG = 33039, kYB = 6416;
constexpr std::int32_t kCbR = -9714, kCbG = -19070, kCbB = 28784;
constexpr std::int32_t kCrR = 28784, kCrG = -24103, kCrB = -4681;
constexpr std::int32_t kHalf = 1 << 15;
// The Cb and Cr weights are rounded so that each sums to 0: every grey gets chroma 128.

inline std::uint8_t lumaOf(const std::uint8_t* bgra) {
    return std::uint8_t(16 + ((kYR * bgra[2] + kYG * bgra[1] + kYB * bgra[0] + kHalf) >> 16));
}

// Chroma of the sums of two pixels' components.
inline void chromaOfPair(std::int32_t b, std::int32_t g, std::int32_t r, std::uint8_t& cb, std::uint8_t& cr) {
    constexpr std::int32_t half = 1 << 16;
    cb = std::uint8_t(128 + ((kCbR * r + kCbG * g + kCbB * b + half) >> 17));
    cr = std::uint8_t(128 + ((kCrR * r + kCrG * g + kCrB * b + half) >> 17));
}

inline const std::uint8_t* rowOf(const PublishedFrame& frame, int y) {
    return frame.pixels + frame.bytesPerRow * std::size_t(y);
}

} // namespace

void copyFrameRows(const PublishedFrame& frame, std::uint8_t* target, std::size_t targetBytesPerRow) {
    const std::size_t row = std::size_t(frame.width) * 4;
    if (row == targetBytesPerRow && row == frame.bytesPerRow) {
        std::memcpy(target, frame.pixels, row * std::size_t(frame.height));
        return;
    }
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(target + targetBytesPerRow * std::size_t(y), rowOf(frame, y), row);
}

void convertFrameToR210(const PublishedFrame& frame, std::uint8_t* target, std::size_t targetBytesPerRow) {
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* __restrict in = rowOf(frame, y);
        std::uint8_t* __restrict out = target + targetBytesPerRow * std::size_t(y);
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, in + 4 * x, 4);
            out[4 * x] = std::uint8_t(word >> 24);
            out[4 * x + 1] = std::uint8_t(word >> 16);
            out[4 * x + 2] = std::uint8_t(word >> 8);
            out[4 * x + 3] = std::uint8_t(word);
        }
    }
}

void convertFrameToYuyv(const PublishedFrame& frame, std::uint8_t* target, std::size_t targetBytesPerRow) {
    const int fullPairs = frame.width / 2;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* __restrict in = rowOf(frame, y);
        std::uint8_t* __restrict out = target + targetBytesPerRow * std::size_t(y);
        // Straight-line pairs, so the compiler can keep the loop in vector registers.
        for (int i = 0; i < fullPairs; ++i) {
            const std::int32_t b0 = in[8 * i], g0 = in[8 * i + 1], r0 = in[8 * i + 2];
            const std::int32_t b1 = in[8 * i + 4], g1 = in[8 * i + 5], r1 = in[8 * i + 6];
            out[4 * i] = std::uint8_t(16 + ((kYR * r0 + kYG * g0 + kYB * b0 + kHalf) >> 16));
            out[4 * i + 2] = std::uint8_t(16 + ((kYR * r1 + kYG * g1 + kYB * b1 + kHalf) >> 16));
            chromaOfPair(b0 + b1, g0 + g1, r0 + r1, out[4 * i + 1], out[4 * i + 3]);
        }
        if (frame.width % 2) { // the last pixel pairs with itself
            const std::uint8_t* p = in + 8 * fullPairs;
            out[4 * fullPairs] = out[4 * fullPairs + 2] = lumaOf(p);
            chromaOfPair(2 * p[0], 2 * p[1], 2 * p[2], out[4 * fullPairs + 1], out[4 * fullPairs + 3]);
        }
    }
}

} // namespace tavrilo::platform
