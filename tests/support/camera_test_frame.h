// The bytes of a synthetic camera frame and what the grade kernels read beside it, for tests that
// run the frame kernels on a compute device and compare: random Y'CbCr planes over gradients (skin
// coloured and saturated areas both occur), a person mask with a skin ellipse and hands in a corner,
// quarter-size half-float side fields with gradients, and a tinting 15-point LUT.
#pragma once

#include "core/colorscience/colorscience.h"
#include "platform/gpu/pixel_format.h"
#include "qls_color.h"
#include "qls_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace tavrilo::test {

struct CameraTestFrame {
    int width = 0;
    int height = 0;
    bool wide = false; // 10-bit codes in the high bits of 16-bit words, else 8-bit
    gpu::PixelFormat lumaFormat = gpu::PixelFormat::r8Unorm;
    gpu::PixelFormat chromaFormat = gpu::PixelFormat::rg8Unorm;
    int chromaWidth = 0;
    int chromaHeight = 0;
    std::vector<std::uint8_t> luma;   // rows of width texels
    std::vector<std::uint8_t> chroma; // rows of chromaWidth texels
    qls::CameraFrameParams params{};

    static constexpr int kMaskWidth = 29;
    static constexpr int kMaskHeight = 17;
    std::vector<std::uint8_t> masks; // RGBA8: G skin, B hands, A may be cleaned

    int fieldWidth = 0; // quarter size
    int fieldHeight = 0;

    static constexpr int kLutSize = 15;
    std::vector<std::uint16_t> lut; // RGBA16F, red fastest

    std::size_t lumaRowBytes() const { return std::size_t(width) * (wide ? 2 : 1); }
    std::size_t chromaRowBytes() const { return std::size_t(chromaWidth) * (wide ? 4 : 2); }

    // A side field (RGBA16F, fieldWidth x fieldHeight) rising from left to right and top to bottom
    // towards `value`.
    std::vector<std::uint16_t> field(const float (&value)[4]) const {
        std::vector<std::uint16_t> texels(std::size_t(fieldWidth) * fieldHeight * 4);
        for (int y = 0; y < fieldHeight; ++y)
            for (int x = 0; x < fieldWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    texels[(std::size_t(y) * fieldWidth + x) * 4 + c] =
                        gpu::floatToHalf(value[c] * float(x + 1) / float(fieldWidth) *
                                         (0.6f + 0.4f * float(y) / float(fieldHeight)));
        return texels;
    }
};

// bits: 8, or 10; full: full range, else video range. Dithered, frame 7, BT.709 weights.
inline CameraTestFrame makeCameraTestFrame(int w, int h, int bits, bool full, int transfer) {
    CameraTestFrame f;
    f.width = w;
    f.height = h;
    f.wide = bits > 8;
    std::mt19937 random(std::uint32_t(w * 131 + h));
    const int maxCode = (1 << bits) - 1;
    std::uniform_int_distribution<int> code(0, maxCode);
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    f.chromaWidth = cw;
    f.chromaHeight = ch;
    auto lumaAt = [&](int x) {
        return std::clamp(int(maxCode * (0.1 + 0.8 * x / double(w))) + code(random) / 16 - maxCode / 32, 0,
                          maxCode);
    };
    auto chromaAt = [&](int x, int y, int which) {
        const double t = which == 0 ? x / double(cw) : y / double(ch);
        return std::clamp(int(maxCode * (0.25 + 0.5 * t)) + code(random) / 8 - maxCode / 16, 0, maxCode);
    };
    std::vector<int> l(std::size_t(w) * h), c(std::size_t(cw) * ch * 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l[std::size_t(y) * w + x] = lumaAt(x);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            for (int k = 0; k < 2; ++k)
                c[(std::size_t(y) * cw + x) * 2 + k] = chromaAt(x, y, k);
    auto store = [&](const std::vector<int>& codes, std::vector<std::uint8_t>& bytes) {
        for (int v : codes) {
            if (f.wide) {
                const auto word = std::uint16_t(v << 6);
                bytes.push_back(std::uint8_t(word & 0xff));
                bytes.push_back(std::uint8_t(word >> 8));
            } else {
                bytes.push_back(std::uint8_t(v));
            }
        }
    };
    store(l, f.luma);
    store(c, f.chroma);
    f.lumaFormat = f.wide ? gpu::PixelFormat::r16Unorm : gpu::PixelFormat::r8Unorm;
    f.chromaFormat = f.wide ? gpu::PixelFormat::rg16Unorm : gpu::PixelFormat::rg8Unorm;
    f.params.ycbcrRange = qlet::colorscience::ycbcrRangeParameters(
        f.wide ? 16 : 8, full ? qlet::colorscience::YCbCrRange::Full : qlet::colorscience::YCbCrRange::Video);
    f.params.kr = qls::kBt709Kr;
    f.params.kb = qls::kBt709Kb;
    f.params.transfer = transfer;
    f.params.dither = 1;
    f.params.frame = 7;

    const int mw = CameraTestFrame::kMaskWidth;
    const int mh = CameraTestFrame::kMaskHeight;
    f.masks.resize(std::size_t(mw) * mh * 4);
    for (int y = 0; y < mh; ++y) {
        for (int x = 0; x < mw; ++x) {
            const double dx = (x - mw / 2.0) / mw;
            const double dy = (y - mh / 2.0) / mh;
            std::uint8_t* p = &f.masks[(std::size_t(y) * mw + x) * 4];
            p[0] = 0;
            p[1] = std::uint8_t(std::clamp(255.0 * (1.0 - (dx * dx + dy * dy) * 6.0), 0.0, 255.0));
            p[2] = x < 4 && y < 4 ? 255 : 0;
            p[3] = 255;
        }
    }
    f.fieldWidth = (w + 3) / 4;
    f.fieldHeight = (h + 3) / 4;

    const int n = CameraTestFrame::kLutSize;
    f.lut.resize(std::size_t(n) * n * n * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float v[4] = {std::pow(float(r) / (n - 1), 0.9f), 0.95f * float(g) / (n - 1),
                                    0.85f * float(b) / (n - 1) + 0.06f, 1.0f};
                for (int k = 0; k < 4; ++k)
                    f.lut[((std::size_t(b) * n + g) * n + r) * 4 + std::size_t(k)] = gpu::floatToHalf(v[k]);
            }
    return f;
}

} // namespace tavrilo::test
