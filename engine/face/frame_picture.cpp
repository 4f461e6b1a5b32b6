#include "engine/face/frame_picture.h"

#include "qls_color.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qlet::face {

using namespace tavrilo::platform;
using qls::float2;
using qls::float3;

FramePicture::FramePicture(const PixelBuffer& buffer, const qls::CameraFrameParams& params)
    : buffer_(buffer), params_(params) {
    const FourCharCode format = buffer.format();
    valid_ = (format == kPixelFormat420v || format == kPixelFormat420f || format == kPixelFormatX420 ||
              format == kPixelFormatXF20) &&
             buffer.width() > 0 && buffer.height() > 0;
    sixteenBit_ = format == kPixelFormatX420 || format == kPixelFormatXF20;
}

// Codes as the frame loop's textures read them: 8-bit codes / 255, 16-bit words / 65535.
float FramePicture::luma(int x, int y) const {
    const std::uint8_t* row = buffer_.planeData(0) + std::size_t(y) * buffer_.bytesPerRow(0);
    if (!sixteenBit_) return float(row[x]) * (1.0f / 255.0f);
    std::uint16_t word;
    std::memcpy(&word, row + 2 * std::size_t(x), 2);
    return float(word) * (1.0f / 65535.0f);
}

float2 FramePicture::chroma(int x, int y) const {
    const std::uint8_t* row = buffer_.planeData(1) + std::size_t(y) * buffer_.bytesPerRow(1);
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
    if (!(x > -1.0f && y > -1.0f && x < float(w) + 1.0f && y < float(h) + 1.0f)) return float3(0.0f);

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
    const float coverage = (wx[0] + wx[1]) * (wy[0] + wy[1]);
    if (coverage <= 0.0f) return float3(0.0f);

    float yValue = 0.0f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const float weight = wx[i] * wy[j];
            if (weight > 0.0f) yValue += weight * luma(x0 + i, y0 + j);
        }
    }
    yValue /= coverage;

    // Chroma samples sit at the centres of 2 × 2 luma blocks.
    const int cw = buffer_.planeWidth(1);
    const int ch = buffer_.planeHeight(1);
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

    const float3 ycc = qls::ycbcrExpand(float3(yValue, cb, cr), params_.ycbcrRange);
    const float3 colour = qls::saturate(qls::ycbcrToRgb(ycc, params_.kr, params_.kb));
    return float3(colour.x * coverage, colour.y * coverage, colour.z * coverage);
}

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
    const int taps = std::clamp(int(std::ceil(step - 0.25f)), 1, 4);
    const float s = std::sin(region.angle);
    const float c = std::cos(region.angle);
    const float2 origin = regionToFrame(region, size, false, float2(0.0f, 0.0f));
    const float2 across(c * step, s * step); // one input pixel to the right
    const float2 down(-s * step, c * step);  // one input pixel down
    const float range = hi - lo;
    const float share = 1.0f / float(taps * taps);

    for (int v = 0; v < size; ++v) {
        for (int u = 0; u < size; ++u) {
            float3 sum(0.0f);
            for (int j = 0; j < taps; ++j) {
                const float qy = float(v) + (float(j) + 0.5f) / float(taps);
                for (int i = 0; i < taps; ++i) {
                    const float qx = float(u) + (float(i) + 0.5f) / float(taps);
                    const float3 colour = picture.rgb(origin.x + across.x * qx + down.x * qy,
                                                      origin.y + across.y * qx + down.y * qy);
                    sum = sum + colour;
                }
            }
            const int column = mirror ? size - 1 - u : u;
            float* pixel = out.data() + (std::size_t(v) * std::size_t(size) + std::size_t(column)) * 3;
            pixel[0] = lo + range * sum.x * share;
            pixel[1] = lo + range * sum.y * share;
            pixel[2] = lo + range * sum.z * share;
        }
    }
}

CameraPlanes cameraPlanesOf(const tavrilo::platform::PixelBuffer& buffer) {
    CameraPlanes planes;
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
