#pragma once

// The small frame both outputs' tests publish, and what a YUYV reader must receive of it.

#include "platform/publish/frame_server.h"

#include <cstdint>
#include <vector>

namespace tavrilo::test {

using platform::PublishedFrame;
using platform::PublishedPixelFormat;

// A 4x2 frame: white, black, red, blue / grey, grey, green, (10, 200, 60), as BGRA with rows 20 bytes
// apart; and the same four columns as ten-bit words.
struct TestFrame {
    std::vector<std::uint8_t> bgra = std::vector<std::uint8_t>(40, 0xee);
    std::vector<std::uint32_t> words = std::vector<std::uint32_t>(8);
    TestFrame() {
        const std::uint8_t rgb[8][3] = {{255, 255, 255}, {0, 0, 0},       {255, 0, 0}, {0, 0, 255},
                                        {128, 128, 128}, {128, 128, 128}, {0, 255, 0}, {10, 200, 60}};
        for (int i = 0; i < 8; ++i) {
            std::uint8_t* p = bgra.data() + 20 * (i / 4) + 4 * (i % 4);
            p[0] = rgb[i][2];
            p[1] = rgb[i][1];
            p[2] = rgb[i][0];
            p[3] = 255;
            words[std::size_t(i)] = (3u << 30) | (std::uint32_t(rgb[i][0]) * 4 << 20) |
                                    (std::uint32_t(rgb[i][1]) * 4 << 10) | (std::uint32_t(rgb[i][2]) * 4);
        }
    }
    PublishedFrame eightBit() const { return {PublishedPixelFormat::bgra8, 4, 2, bgra.data(), 20}; }
    PublishedFrame tenBit() const {
        return {PublishedPixelFormat::bgr10a2, 4, 2, reinterpret_cast<const std::uint8_t*>(words.data()), 16};
    }
};

// BT.601 video range, chroma of each pixel pair's mean, computed from the formula
// Y' = 16 + 219/255 (0.299 R + 0.587 G + 0.114 B), Cb = 128 + 224/255 (B - Y)/1.772,
// Cr = 128 + 224/255 (R - Y)/1.402 and rounded.
inline const std::vector<std::uint8_t> kYuyvOfTestFrame = {235, 128, 16,  128, 81,  165, 41,  175,
                                                           126, 128, 126, 128, 145, 74,  125, 44};

} // namespace tavrilo::test
