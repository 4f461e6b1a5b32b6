/*
 * Reads colour from a camera frame of two planes, luma and interleaved Cb/Cr at half resolution,
 * in 8-bit or 16-bit formats, and renders rotated square regions of it into a model's input.
 * FramePicture works out the affine YCbCr-to-RGB decoding for the frame once, then offers a
 * bilinear point sample (rgb) and a grid of block averages (blocks). renderRegion chooses a
 * power-of-two block size close to one input pixel, has the picture average the blocks under the
 * region, and samples them bilinearly along the region's rotated axes, mapping 0..1 colour into
 * lo..hi. regionToFrame maps input positions back to the frame with the same geometry.
 */
#include "engine/face/frame_picture.h"

#include "qls_color.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qlet::face {

using namespace tavrilo::platform;
using qls::float2;
using qls::float3;

// valid_ holds only for the four listed formats at a nonzero size; rgb and blocks assert it, so
// callers must not sample an invalid picture.
FramePicture::FramePicture(const PixelBuffer& buffer, const qls::CameraFrameParams& params)
    : buffer_(buffer) {
    const FourCharCode format = buffer.format();
    valid_ = (format == kPixelFormat420v || format == kPixelFormat420f || format == kPixelFormatX420 ||
              format == kPixelFormatXF20) &&
             buffer.width() > 0 && buffer.height() > 0;
    // The X420 and XF20 formats store a 16-bit word per code, the others one byte.
    sixteenBit_ = format == kPixelFormatX420 || format == kPixelFormatXF20;
    // The decoding is affine in the codes: its offset and one column per code, taken once from the
    // frame loop's own functions.
    auto decode = [&](float3 codes) {
        // Decoding zero codes gives the offset, and each unit code minus the offset gives that
        // code's column, so colour() needs only three multiply-adds per pixel instead of both
        // conversion functions.
        return qls::ycbcrToRgb(qls::ycbcrExpand(codes, params.ycbcrRange), params.kr, params.kb);
    };
    offset_ = decode(float3(0.0f));
    perY_ = decode(float3(1.0f, 0.0f, 0.0f)) - offset_;
    perCb_ = decode(float3(0.0f, 1.0f, 0.0f)) - offset_;
    perCr_ = decode(float3(0.0f, 0.0f, 1.0f)) - offset_;
}

// Codes as the frame loop's textures read them: 8-bit codes / 255, 16-bit words / 65535.
float FramePicture::luma(int x, int y) const {
    // x and y must lie inside the plane; nothing is checked here, so rgb and blocks filter their
    // taps first. The memcpy reads a word that may not be aligned.
    const std::uint8_t* row = buffer_.planeData(0) + std::size_t(y) * buffer_.bytesPerRow(0);
    if (!sixteenBit_) return float(row[x]) * (1.0f / 255.0f);
    std::uint16_t word;
    std::memcpy(&word, row + 2 * std::size_t(x), 2);
    return float(word) * (1.0f / 65535.0f);
}

float2 FramePicture::chroma(int x, int y) const {
    const std::uint8_t* row = buffer_.planeData(1) + std::size_t(y) * buffer_.bytesPerRow(1);
    // Each chroma sample is a Cb code followed by a Cr code, so sample x starts at byte 2x with
    // 8-bit codes and at byte 4x with 16-bit words.
    if (!sixteenBit_)
        return float2(float(row[2 * x]) * (1.0f / 255.0f), float(row[2 * x + 1]) * (1.0f / 255.0f));
    std::uint16_t words[2];
    std::memcpy(words, row + 4 * std::size_t(x), 4);
    return float2(float(words[0]) * (1.0f / 65535.0f), float(words[1]) * (1.0f / 65535.0f));
}

float3 FramePicture::rgb(float x, float y) const {
    assert(valid_);
    const int w = buffer_.width();
    const int h = buffer_.height();
    // A point more than a pixel outside the frame has no tap inside it and returns black at once;
    // the negated test also sends NaN coordinates here.
    if (!(x > -1.0f && y > -1.0f && x < float(w) + 1.0f && y < float(h) + 1.0f)) return float3(0.0f);

    // Pixel centres lie at half-integers, so x = 0.5 reads pixel 0 alone (fx 0, tx 0), and x = 1.0
    // gives fx 0.5, x0 0, tx 0.5: an even mix of pixels 0 and 1.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    const int x0 = int(x0f);
    const int y0 = int(y0f);
    // Taps outside the frame count as black: their weight is left out of the coverage.
    const float wx[2] = {x0 >= 0 && x0 < w ? 1.0f - tx : 0.0f, x0 + 1 >= 0 && x0 + 1 < w ? tx : 0.0f};
    const float wy[2] = {y0 >= 0 && y0 < h ? 1.0f - ty : 0.0f, y0 + 1 >= 0 && y0 + 1 < h ? ty : 0.0f};
    // At x = -0.25, fx is -0.75, x0 is -1 and tx is 0.25, so wx is {0, 0.25}; with y well inside,
    // the coverage is 0.25.
    const float coverage = (wx[0] + wx[1]) * (wy[0] + wy[1]);
    if (coverage <= 0.0f) return float3(0.0f);

    float yValue = 0.0f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const float weight = wx[i] * wy[j];
            if (weight > 0.0f) yValue += weight * luma(x0 + i, y0 + j);
        }
    }
    // Luma is divided by the coverage to become the mean of the taps inside, decoded to colour,
    // then scaled back by the coverage, so colour fades to black across the frame's edge: a
    // quarter of pixel 0's colour in the example above.
    yValue /= coverage;

    return colour(yValue, chromaAt(x, y)) * coverage;
}

float2 FramePicture::chromaAt(float x, float y) const {
    // Chroma samples sit at the centres of 2 × 2 luma blocks.
    const int cw = buffer_.planeWidth(1);
    const int ch = buffer_.planeHeight(1);
    // Luma position x falls at chroma position x/2 - 0.5, so x = 1.0, the centre of chroma sample
    // 0, gives 0. Clamping holds the edge samples instead of fading them, and at the last column
    // cx1 equals cx0.
    const float cx = std::clamp(0.5f * x - 0.5f, 0.0f, float(cw - 1));
    const float cy = std::clamp(0.5f * y - 0.5f, 0.0f, float(ch - 1));
    const int cx0 = int(cx);
    const int cy0 = int(cy);
    const int cx1 = std::min(cx0 + 1, cw - 1);
    const int cy1 = std::min(cy0 + 1, ch - 1);
    const float ux = cx - float(cx0);
    const float uy = cy - float(cy0);
    const float2 c00 = chroma(cx0, cy0), c10 = chroma(cx1, cy0), c01 = chroma(cx0, cy1),
                 c11 = chroma(cx1, cy1);
    const float cb = (c00.x * (1 - ux) + c10.x * ux) * (1 - uy) + (c01.x * (1 - ux) + c11.x * ux) * uy;
    const float cr = (c00.y * (1 - ux) + c10.y * ux) * (1 - uy) + (c01.y * (1 - ux) + c11.y * ux) * uy;
    return float2(cb, cr);
}

float3 FramePicture::colour(float y, float2 cbcr) const {
    // saturate clamps each channel to 0..1 after decoding.
    return qls::saturate(offset_ + perY_ * y + perCb_ * cbcr.x + perCr_ * cbcr.y);
}

namespace {

// The i-th of `count` sample offsets in a block of `size` pixels, mirrored about the block's middle so
// that their mean is its centre and a block shifts nothing.
int sampleOffset(int size, int count, int i) {
    // For a block of 8 pixels read in 4 places the offsets are 1, 3, 4 and 6, whose mean 3.5 is
    // the block's centre; mirroring the second half keeps the integer division's rounding
    // symmetric.
    if (2 * i < count) return (2 * i + 1) * size / (2 * count);
    return size - 1 - (2 * (count - 1 - i) + 1) * size / (2 * count);
}

} // namespace

void FramePicture::blocks(int factor, int x0, int y0, int columns, int rows, std::vector<float>& out) const {
    assert(valid_ && factor >= 1 && (factor & (factor - 1)) == 0);
    // The output is zeroed first, so the blocks skipped below, outside the frame, stay black;
    // negative column or row counts give an empty output.
    out.assign(std::size_t(std::max(columns, 0)) * std::size_t(std::max(rows, 0)) * 3, 0.0f);
    if (sixteenBit_)
        blocksOf<std::uint16_t>(factor, x0, y0, columns, rows, out);
    else
        blocksOf<std::uint8_t>(factor, x0, y0, columns, rows, out);
}

template <typename Word>
void FramePicture::blocksOf(int factor, int x0, int y0, int columns, int rows,
                            std::vector<float>& out) const {
    const int w = buffer_.width();
    const int h = buffer_.height();
    const int cw = buffer_.planeWidth(1);
    const int ch = buffer_.planeHeight(1);
    const float scale = 1.0f / float(std::numeric_limits<Word>::max());
    auto word = [](const std::uint8_t* row, int i) {
        Word value;
        std::memcpy(&value, row + std::size_t(i) * sizeof(Word), sizeof(Word));
        return float(value);
    };
    // A block is read in at most 4 × 4 luma places, so a block of 16 pixels reads 16 of its 256,
    // and its chroma in at most 2 × 2 of the factor/2 samples it covers.
    const int n = std::min(factor, 4);
    const int chromaSize = std::max(factor / 2, 1);
    const int nc = std::min(chromaSize, 2);
    int offsets[4], chromaOffsets[2];
    for (int i = 0; i < n; ++i)
        offsets[i] = sampleOffset(factor, n, i);
    for (int i = 0; i < nc; ++i)
        chromaOffsets[i] = sampleOffset(chromaSize, nc, i);
    // share weights one luma place of a block lying wholly inside the frame; chromaShare folds the
    // scaling of codes to 0..1 into the averaging of the chroma places.
    const float share = 1.0f / float(n * n);
    const float chromaShare = scale / float(nc * nc);

    const std::uint8_t* lumaRows[4];
    const std::uint8_t* chromaRows[2];
    for (int by = 0; by < rows; ++by) {
        const int top = (y0 + by) * factor;
        // Block rows wholly outside the frame are skipped; in a partly covered row, only the luma
        // rows inside are kept, and rowCount counts them.
        if (top >= h || top + factor <= 0) continue;
        int rowCount = 0;
        for (int j = 0; j < n; ++j) {
            const int y = top + offsets[j];
            if (y >= 0 && y < h)
                lumaRows[rowCount++] = buffer_.planeData(0) + std::size_t(y) * buffer_.bytesPerRow(0);
        }
        // Chroma rows are clamped rather than dropped, so a block at the frame's edge borrows the
        // nearest chroma row.
        for (int j = 0; j < nc; ++j)
            chromaRows[j] =
                buffer_.planeData(1) +
                std::size_t(std::clamp(top / 2 + chromaOffsets[j], 0, ch - 1)) * buffer_.bytesPerRow(1);
        float* outRow = out.data() + std::size_t(by) * std::size_t(columns) * 3;
        for (int bx = 0; bx < columns; ++bx) {
            const int left = (x0 + bx) * factor;
            if (left >= w || left + factor <= 0) continue;
            float lumaSum = 0.0f;
            int columnCount = 0;
            for (int i = 0; i < n; ++i) {
                const int x = left + offsets[i];
                if (x < 0 || x >= w) continue;
                ++columnCount;
                for (int j = 0; j < rowCount; ++j)
                    lumaSum += word(lumaRows[j], x);
            }
            const int inside = columnCount * rowCount;
            if (inside == 0) continue;
            float2 cbcr;
            // A block of one pixel covers half a chroma sample, so its chroma is interpolated at
            // the pixel's centre instead.
            if (factor == 1) {
                cbcr = chromaAt(float(left) + 0.5f, float(top) + 0.5f);
            } else {
                // A block of 2k luma pixels is k whole chroma samples.
                for (int j = 0; j < nc; ++j) {
                    for (int i = 0; i < nc; ++i) {
                        const int cx = std::clamp(left / 2 + chromaOffsets[i], 0, cw - 1);
                        cbcr.x += word(chromaRows[j], 2 * cx);
                        cbcr.y += word(chromaRows[j], 2 * cx + 1);
                    }
                }
                cbcr = cbcr * chromaShare;
            }
            // As in rgb, luma is averaged over the places inside, then the colour is scaled by
            // inside / (n × n): a block read in 4 × 4 places with two of its columns outside has
            // inside 8 and keeps half its colour.
            const float3 c = colour(lumaSum * scale / float(inside), cbcr) * (float(inside) * share);
            outRow[3 * bx] = c.x;
            outRow[3 * bx + 1] = c.y;
            outRow[3 * bx + 2] = c.z;
        }
    }
}

// Input pixel q of a size × size input is taken relative to the input's centre, scaled to the
// region's side, turned by the angle and moved to the region's centre, after flipping x when
// mirrored. With size 128, side 256 and angle 0, q (64, 64) lands on the centre and q (0, 0) at
// the centre minus (128, 128).
float2 regionToFrame(const MeshCrop& region, int size, bool mirror, float2 q) {
    const float s = std::sin(region.angle);
    const float c = std::cos(region.angle);
    const float qx = mirror ? float(size) - q.x : q.x;
    const float ex = (qx / float(size) - 0.5f) * region.side;
    const float ey = (q.y / float(size) - 0.5f) * region.side;
    return float2(region.center.x + c * ex - s * ey, region.center.y + s * ex + c * ey);
}

void renderRegion(const FramePicture& picture, const MeshCrop& region, int size, float lo, float hi,
                  bool mirror, std::span<float> out) {
    assert(out.size() >= std::size_t(size) * std::size_t(size) * 3);
    const float step = region.side / float(size); // frame pixels per input pixel
    // A region of no size, of no number or far beyond any frame shows black.
    constexpr float kFar = 1e7f;
    // Comparisons with NaN are false, so a region with a NaN centre or side is also filled with
    // lo.
    if (!(step > 0.0f && region.side < kFar && std::abs(region.center.x) < kFar &&
          std::abs(region.center.y) < kFar && std::isfinite(region.angle))) {
        std::fill_n(out.begin(), std::size_t(size) * std::size_t(size) * 3, lo);
        return;
    }
    // Blocks of 2/3 to 4/3 of an input pixel: about one block falls in each input pixel, and one
    // smaller than it (5/4 or more blocks to the pixel) is read in four places.
    int factor = 1;
    // With 3 frame pixels per input pixel, factor grows from 1 to 2 (2 ≤ 4.5) and to 4 (4 ≤ 4.5),
    // then stops (8 > 4.5), so blockStep is 0.75 with one tap. With a step of 2.6, factor is 2 and
    // blockStep 1.3, so each input pixel is read in 2 × 2 places.
    while (float(2 * factor) <= 1.5f * step)
        factor *= 2;
    const float blockStep = step / float(factor);
    const int taps = blockStep > 1.25f ? 2 : 1;

    // The blocks under the region and one more on each side for the bilinear taps; those outside the
    // frame stay black.
    const float s = std::sin(region.angle);
    const float c = std::cos(region.angle);
    // reach is half the width of the box around the turned square: at 45° it is about 0.707 times
    // the side.
    const float reach = 0.5f * region.side * (std::abs(c) + std::abs(s));
    const float inv = 1.0f / float(factor);
    const int x0 = int(std::floor((region.center.x - reach) * inv)) - 1;
    const int y0 = int(std::floor((region.center.y - reach) * inv)) - 1;
    const int columns = int(std::floor((region.center.x + reach) * inv)) + 2 - x0;
    const int rows = int(std::floor((region.center.y + reach) * inv)) + 2 - y0;
    // The thread_local buffer keeps its capacity between calls on one thread, and each thread
    // renders into its own.
    thread_local std::vector<float> plane;
    picture.blocks(factor, x0, y0, columns, rows, plane);

    // Bilinear in the blocks. Every tap lies inside them; the clamp only guards rounding.
    const std::size_t stride = std::size_t(columns) * 3;
    auto sample = [&](float x, float y, float* sum) {
        // Subtracting 0.5 puts block centres at half-integers as in rgb; the upper clamp keeps ix
        // + 1 and iy + 1 inside the grid for the taps at p[k + 3] and q.
        const float fx = std::clamp(x * inv - float(x0) - 0.5f, 0.0f, float(columns - 1) - 0.001f);
        const float fy = std::clamp(y * inv - float(y0) - 0.5f, 0.0f, float(rows - 1) - 0.001f);
        const int ix = int(fx);
        const int iy = int(fy);
        const float tx = fx - float(ix);
        const float ty = fy - float(iy);
        const float* p = plane.data() + std::size_t(iy) * stride + std::size_t(ix) * 3;
        const float* q = p + stride;
        for (int k = 0; k < 3; ++k) {
            const float upper = p[k] + (p[k + 3] - p[k]) * tx;
            const float lower = q[k] + (q[k + 3] - q[k]) * tx;
            sum[k] += upper + (lower - upper) * ty;
        }
    };

    // origin is the frame position of the input's corner (0, 0); across and down step one input
    // pixel along the turned axes, the same mapping as regionToFrame without mirroring.
    const float2 origin = regionToFrame(region, size, false, float2(0.0f, 0.0f));
    const float2 across(c * step, s * step); // one input pixel to the right
    const float2 down(-s * step, c * step);  // one input pixel down
    const float range = hi - lo;
    const float share = 1.0f / float(taps * taps);

    for (int v = 0; v < size; ++v) {
        for (int u = 0; u < size; ++u) {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int j = 0; j < taps; ++j) {
                // With two taps, each input pixel is read at a quarter and at three quarters of
                // its width and height.
                const float qy = float(v) + (float(j) + 0.5f) / float(taps);
                for (int i = 0; i < taps; ++i) {
                    const float qx = float(u) + (float(i) + 0.5f) / float(taps);
                    sample(origin.x + across.x * qx + down.x * qy, origin.y + across.y * qx + down.y * qy,
                           sum);
                }
            }
            // Mirroring is applied to the column written, not to the positions read, so the
            // mirrored input is the plain one flipped left to right.
            const int column = mirror ? size - 1 - u : u;
            float* pixel = out.data() + (std::size_t(v) * std::size_t(size) + std::size_t(column)) * 3;
            // Colour 0..1 maps to lo..hi: with lo -1 and hi 1, black, including any block outside
            // the frame, becomes -1.
            pixel[0] = lo + range * sum[0] * share;
            pixel[1] = lo + range * sum[1] * share;
            pixel[2] = lo + range * sum[2] * share;
        }
    }
}

CameraPlanes cameraPlanesOf(const tavrilo::platform::PixelBuffer& buffer) {
    CameraPlanes planes;
    // Whether words are wide is taken from the luma plane and applied to both planes; only the
    // first two planes are described, and fewer when the buffer has fewer.
    const bool wide = buffer.bytesPerElement(0) == 2;
    for (int plane = 0; plane < 2 && plane < buffer.planeCount(); ++plane) {
        ImagePlane& out = plane == 0 ? planes.lumaPlane : planes.chromaPlane;
        out.data = buffer.planeData(plane);
        out.bytesPerRow = std::int64_t(buffer.bytesPerRow(plane));
        out.width = buffer.planeWidth(plane);
        out.height = buffer.planeHeight(plane);
        out.channels = plane == 0 ? 1 : 2;
        out.wide = wide;
    }
    return planes;
}

} // namespace qlet::face
