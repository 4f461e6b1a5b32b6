#include "shaders/kernels/motion_kernels.h"

#include "qls_compat.h"
#include "qls_motion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace qlet::kernels {

using namespace qls;
using tavrilo::gpu::Arguments;
using tavrilo::gpu::KernelDescriptor;
using tavrilo::gpu::perRow;
using tavrilo::gpu::RowSegment;
using tavrilo::gpu::Tile;
using tavrilo::gpu::cpu::Texture;

bool motionBlurs(const Arguments& a) {
    const MotionUniforms& u = a.constant<MotionUniforms>(motion::kUniformsBuffer);
    if ((u.flags & kMotionBlurs) == 0u) return false;
    if (a.count<uint>(motion::kCountersBuffer) < 2) return true;
    const uint* counters = a.elements<uint>(motion::kCountersBuffer);
    return !motionIsCut(counters[0], counters[1]);
}

namespace {

// A thread's working row; it grows to the widest row met and is then reused.
std::vector<float>& scratchRow(std::size_t count) {
    thread_local std::vector<float> row;
    if (row.size() < count) row.resize(count);
    return row;
}

// A run of flow texels of one row: the mean luma of the frame's blocks, and how far each lies from
// the previous frame as it was and from the previous frame moved by the flow.
void lumaRow(const Arguments& a, RowSegment s) {
    constexpr int kMaxTexels = 256;
    if (s.count > unsigned(kMaxTexels)) {
        for (std::uint32_t done = 0; done < s.count; done += kMaxTexels)
            lumaRow(a, RowSegment{s.x + done, s.y, s.z, std::min<std::uint32_t>(kMaxTexels, s.count - done)});
        return;
    }
    const Texture& luma = a.texture(motion::kLumaTexture);
    if (s.y >= unsigned(luma.height()) || s.x >= unsigned(luma.width())) return;
    const MotionUniforms& u = a.constant<MotionUniforms>(motion::kUniformsBuffer);
    const Texture& source = a.texture(motion::kSourceTexture);
    const int scale = int(std::clamp(u.scale, 1u, 16u));
    const int texels = std::min(int(s.count), luma.width() - int(s.x));
    const int x0 = int(s.x) * scale;
    const int n = std::min(texels * scale, source.width() - x0);
    if (n <= 0) return;
    std::vector<float>& row = scratchRow(std::size_t(4 * n));
    float* const planes[4] = {row.data(), row.data() + n, row.data() + 2 * n, row.data() + 3 * n};
    float sums[kMaxTexels];
    std::fill_n(sums, texels, 0.0f);
    const int y0 = int(s.y) * scale;
    const int y1 = std::min(y0 + scale, source.height());
    // Half-float rows give their luma straight from the codes, in lanes where the machine has them.
    const tavrilo::gpu::cpu::TextureLevel& level = source.level(0);
    const bool halves = source.pixelFormat() == tavrilo::gpu::PixelFormat::rgba16Float;
    for (int y = y0; y < y1; ++y) {
        // The row's luma in place of its alpha, pixels apart (so in vectors), then added texel by
        // texel in a register in the row's order.
        float* const lumas = planes[3];
        const auto* codes =
            reinterpret_cast<const std::uint16_t*>(level.data + std::size_t(y) * level.rowBytes) +
            4 * std::size_t(x0);
        if (!halves || !lanes::motionLumaRow(codes, n, lumas)) {
            source.readRow(x0, y, n, planes);
            for (int i = 0; i < n; ++i)
                lumas[i] = motionLuma(planes[0][i], planes[1][i], planes[2][i]);
        }
        int t = 0, i = 0;
        // The session's scale: each texel's four additions in the row's order, in lanes.
        if (scale == 4) {
            t = lanes::motionAddFours(lumas, n / 4, sums);
            i = 4 * t;
        }
        for (; i < n; ++t) {
            const int end = std::min(i + scale, n);
            float sum = sums[t];
            for (; i < end; ++i)
                sum += lumas[i];
            sums[t] = sum;
        }
    }
    const int lastX = luma.width() - 1;
    const int lastY = luma.height() - 1;
    const Texture& previous = a.texture(motion::kPreviousLumaTexture);
    const Texture& flows = a.texture(motion::kFlowTexture);
    const bool checks = (u.flags & kMotionChecks) != 0u;
    // Where the lumas and the flow are plain floats of the luma's size (as the blur's session makes
    // them), a texel is a load at the index read() clamps to, not a call through the format's table.
    using tavrilo::gpu::PixelFormat;
    using tavrilo::gpu::cpu::TextureLevel;
    const TextureLevel& lumaLevel = luma.level(0);
    const TextureLevel& previousLevel = previous.level(0);
    const TextureLevel& flowLevel = flows.level(0);
    const bool plainLuma = luma.pixelFormat() == PixelFormat::r32Float;
    const bool plainChecks = plainLuma && previous.pixelFormat() == PixelFormat::r32Float &&
                             flows.pixelFormat() == PixelFormat::rgba32Float &&
                             previous.width() == luma.width() && previous.height() == luma.height() &&
                             flows.width() == luma.width() && flows.height() == luma.height();
    const auto levelRow = [](const TextureLevel& level, int y) {
        return reinterpret_cast<float*>(level.data + std::size_t(y) * level.rowBytes);
    };
    const auto previousAt = [&](int x, int y) {
        if (!plainChecks) return previous.read(x, y).x;
        return levelRow(previousLevel, std::clamp(y, 0, lastY))[std::clamp(x, 0, lastX)];
    };
    float* const lumaOut = plainLuma ? levelRow(lumaLevel, int(s.y)) : nullptr;
    const float* const flowRow = plainChecks ? levelRow(flowLevel, int(s.y)) : nullptr;
    // The texels' lumas, in place of their sums.
    for (int t = 0; t < texels; ++t) {
        const int fx = int(s.x) + t;
        const int count = std::min(scale, source.width() - fx * scale) * (y1 - y0);
        sums[t] /= float(count);
        if (lumaOut)
            lumaOut[fx] = sums[t];
        else
            luma.write(float4(sums[t], 0.0f, 0.0f, 1.0f), fx, int(s.y));
    }
    if (!checks) return;
    // Summed here and added to the frame's counters once per run: every thread adding each texel's
    // share to the same two counters keeps their cache line moving between the cores.
    uint residuals[2] = {0u, 0u};
    const bool inLanes =
        plainChecks &&
        lanes::motionLumaResiduals(sums, flowRow + 4 * s.x, int(s.x), int(s.y), texels,
                                   levelRow(previousLevel, 0), previousLevel.rowBytes / sizeof(float),
                                   luma.width(), luma.height(), float(scale), residuals);
    for (int t = 0; !inLanes && t < texels; ++t) {
        const int fx = int(s.x) + t;
        const float now = sums[t];
        const float4 flow =
            flowRow ? float4(0.0f, 0.0f, flowRow[4 * fx + 2], flowRow[4 * fx + 3]) : flows.read(fx, int(s.y));
        // Where this texel's content was a frame ago, if it moves as the flow says.
        const float px = motionTapPosition(float(fx), -flow.z / float(scale), 1.0f, float(lastX));
        const float py = motionTapPosition(float(s.y), -flow.w / float(scale), 1.0f, float(lastY));
        const int ax = int(floor(px));
        const int ay = int(floor(py));
        const int bx = std::min(ax + 1, lastX);
        const int by = std::min(ay + 1, lastY);
        const float moved = motionBilinear(previousAt(ax, ay), previousAt(bx, ay), previousAt(ax, by),
                                           previousAt(bx, by), px - float(ax), py - float(ay));
        residuals[0] += motionResidual(now, previousAt(fx, int(s.y)));
        residuals[1] += motionResidual(now, moved);
    }
    a.atomicAdd(motion::kCountersBuffer, 0, residuals[0]);
    a.atomicAdd(motion::kCountersBuffer, 1, residuals[1]);
}

// The motion at a frame pixel: the flow between the centres of its texels, the picture's edges
// clamped.
float2 flowAt(const Texture& flow, int x, int y, uint scale) {
    const float s = float(scale);
    const float fx = clamp((float(x) + 0.5f) / s - 0.5f, 0.0f, float(flow.width() - 1));
    const float fy = clamp((float(y) + 0.5f) / s - 0.5f, 0.0f, float(flow.height() - 1));
    const int ax = int(floor(fx));
    const int ay = int(floor(fy));
    const int bx = std::min(ax + 1, flow.width() - 1);
    const int by = std::min(ay + 1, flow.height() - 1);
    const float4 a = flow.read(ax, ay), b = flow.read(bx, ay), c = flow.read(ax, by), d = flow.read(bx, by);
    const float tx = fx - float(ax);
    const float ty = fy - float(ay);
    return float2(motionBilinear(a.x, b.x, c.x, d.x, tx, ty), motionBilinear(a.y, b.y, c.y, d.y, tx, ty));
}

} // namespace

int motionBlockPixels(unsigned scale) { return kMotionBlockTexels * int(std::max(scale, 1u)); }

namespace {

// Block (bx, by)'s motion from a field of width x height texels, motionAt(fx, fy) a texel's (x, y).
template <class MotionAt>
BlockMotion blockMotionFrom(int width, int height, int bx, int by, const MotionAt& motionAt) {
    const int fx0 = std::max(kMotionBlockTexels * bx - 1, 0);
    const int fx1 = std::min(kMotionBlockTexels * bx + kMotionBlockTexels, width - 1);
    const int fy0 = std::max(kMotionBlockTexels * by - 1, 0);
    const int fy1 = std::min(kMotionBlockTexels * by + kMotionBlockTexels, height - 1);
    const float2 first = motionAt(fx0, fy0);
    float lowX = first.x, highX = first.x, lowY = first.y, highY = first.y;
    for (int fy = fy0; fy <= fy1; ++fy)
        for (int fx = fx0; fx <= fx1; ++fx) {
            const float2 m = motionAt(fx, fy);
            // Infinite or undefined motion has no middle to share.
            if (!(std::abs(m.x) <= 1e30f && std::abs(m.y) <= 1e30f)) return {};
            lowX = std::min(lowX, m.x);
            highX = std::max(highX, m.x);
            lowY = std::min(lowY, m.y);
            highY = std::max(highY, m.y);
        }
    if (!motionMovesAsOne(lowX, highX, lowY, highY)) return {};
    return {true, motionBlockMotion(lowX, highX), motionBlockMotion(lowY, highY)};
}

} // namespace

int motionBlocksWide(int width) { return (width + kMotionBlockTexels - 1) / kMotionBlockTexels; }
int motionBlocksHigh(int height) { return (height + kMotionBlockTexels - 1) / kMotionBlockTexels; }

void motionBlockTable(const float* fields, int width, int height, std::vector<BlockMotion>& blocks) {
    const int wide = motionBlocksWide(width);
    const int high = motionBlocksHigh(height);
    blocks.resize(std::size_t(wide) * std::size_t(high));
    const auto motionAt = [&](int fx, int fy) {
        const float* texel = fields + 4 * (std::size_t(fy) * std::size_t(width) + std::size_t(fx));
        return float2(texel[0], texel[1]);
    };
    for (int by = 0; by < high; ++by)
        for (int bx = 0; bx < wide; ++bx)
            blocks[std::size_t(by) * std::size_t(wide) + std::size_t(bx)] =
                blockMotionFrom(width, height, bx, by, motionAt);
}

BlockMotion blockMotionOf(const Arguments& a, const Texture& flow, int bx, int by) {
    const std::size_t wide = std::size_t(motionBlocksWide(flow.width()));
    if (a.count<BlockMotion>(motion::kBlocksBuffer) < wide * std::size_t(motionBlocksHigh(flow.height())))
        return blockMotionFrom(flow.width(), flow.height(), bx, by, [&](int fx, int fy) {
            // The motion's two floats of a texel: straight from the level where it holds them as they are.
            if (flow.pixelFormat() != tavrilo::gpu::PixelFormat::rgba32Float) {
                const float4 m = flow.read(fx, fy);
                return float2(m.x, m.y);
            }
            const tavrilo::gpu::cpu::TextureLevel& level = flow.level(0);
            const auto* texel =
                reinterpret_cast<const float*>(level.data + std::size_t(fy) * level.rowBytes) + 4 * fx;
            return float2(texel[0], texel[1]);
        });
    return a.elements<BlockMotion>(motion::kBlocksBuffer)[std::size_t(by) * wide + std::size_t(bx)];
}

namespace {

// Pixel (x, y) averaged along `motion`: each sample between the four texels around it, clamped to
// the picture.
float4 blurPixel(const Texture& picture, const MotionUniforms& u, float2 motion, int x, int y) {
    const float4 own = picture.read(x, y);
    const float taps = motionTapCount(motion.x, motion.y, u.shutter, u.maxTaps);
    if (taps <= 1.0f) return own;
    const int lastX = picture.width() - 1;
    const int lastY = picture.height() - 1;
    float4 sum(0.0f);
    for (int i = 0; float(i) < taps; ++i) {
        const float share = motionTapShare(taps, float(i), u.shutter);
        const float ox = motionTapOffset(motion.x, share, float(picture.width()));
        const float oy = motionTapOffset(motion.y, share, float(picture.height()));
        const float wholeX = floor(ox);
        const float wholeY = floor(oy);
        const int ax = x + int(wholeX);
        const int ay = y + int(wholeY);
        const int x0 = std::clamp(ax, 0, lastX), x1 = std::clamp(ax + 1, 0, lastX);
        const int y0 = std::clamp(ay, 0, lastY), y1 = std::clamp(ay + 1, 0, lastY);
        const float4 ta = picture.read(x0, y0), tb = picture.read(x1, y0);
        const float4 tc = picture.read(x0, y1), td = picture.read(x1, y1);
        const float tx = ox - wholeX;
        const float ty = oy - wholeY;
        for (int c = 0; c < 4; ++c)
            sum[c] = motionAddTap(sum[c], motionBilinear(ta[c], tb[c], tc[c], td[c], tx, ty), taps, float(i));
    }
    return sum / taps;
}

// Texel k of the row (alongRows) or column `line`, clamped to the picture.
float4 texelOnLine(const Texture& picture, bool alongRows, int line, int k) {
    return alongRows ? picture.read(std::clamp(k, 0, picture.width() - 1), line)
                     : picture.read(line, std::clamp(k, 0, picture.height() - 1));
}

} // namespace

BoxEnds boxEnds(float motionX, float motionY, float shutter) {
    BoxEnds e;
    e.length = motionBoxLength(motionX, motionY, shutter);
    const float half = e.length * 0.5f;
    const float low = floor(-half);
    const float high = floor(half);
    e.low = int(low);
    e.high = int(high);
    e.lowPart = -half - low;
    e.highPart = half - high;
    return e;
}

namespace {

// Pixel (x, y) of a block `block` px wide that moves as one along one axis: the box's mean from
// running sums along the axis that start at the low end of the first pixel of its stretch of row
// (kMotionRowStretch px) or of its block's first row. A short box,
// or one whose sum has met a texel that is not finite, sums the pixel's own whole texels afresh
// (so that one infinite texel leaves the pixels past it alone).
float4 boxPixel(const Texture& picture, int block, float2 motion, float shutter, int x, int y) {
    const bool alongRows = motion.x != 0.0f;
    const BoxEnds e = boxEnds(motion.x, motion.y, shutter);
    const int p = alongRows ? x : y;
    const int line = alongRows ? y : x;
    const int low = p + e.low;
    const int high = p + e.high;
    const auto texel = [&](int k) { return texelOnLine(picture, alongRows, line, k); };
    float4 sum(0.0f), lowSum(0.0f);
    const bool direct = e.high - e.low <= kMotionDirectSpan;
    const int stretch = alongRows ? kMotionRowStretch : block;
    for (int k = p / stretch * stretch + e.low; !direct && k < high; ++k) {
        if (k == low) lowSum = sum;
        const float4 a = texel(k), b = texel(k + 1);
        for (int c = 0; c < 4; ++c)
            sum[c] = sum[c] + motionTrapezoid(a[c], b[c]);
    }
    const float4 a0 = texel(low), a1 = texel(low + 1), b0 = texel(high), b1 = texel(high + 1);
    float4 mean;
    for (int c = 0; c < 4; ++c) {
        float whole = sum[c] - lowSum[c];
        if (direct || !std::isfinite(sum[c])) {
            whole = 0.0f;
            for (int k = low; k < high; ++k)
                whole = whole + motionTrapezoid(texel(k)[c], texel(k + 1)[c]);
        }
        mean[c] = motionBoxMean(whole, motionPartial(a0[c], a1[c], e.lowPart),
                                motionPartial(b0[c], b1[c], e.highPart), e.length);
    }
    return mean;
}

// Pixel by pixel: a pixel of a block that moves as one takes the block's motion, any other its own.
void blurTile(const Arguments& a, const Tile& tile) {
    const Texture& out = a.texture(motion::kOutputTexture);
    const Texture& picture = a.texture(motion::kSourceTexture);
    const Texture& flow = a.texture(motion::kFlowTexture);
    const MotionUniforms& u = a.constant<MotionUniforms>(motion::kUniformsBuffer);
    const bool blurs = motionBlurs(a);
    const int block = motionBlockPixels(u.scale);
    const int x1 = std::min(int(tile.origin.x + tile.size.width), out.width());
    const int y1 = std::min(int(tile.origin.y + tile.size.height), out.height());
    for (int y = int(tile.origin.y); y < y1; ++y) {
        BlockMotion shared;
        int sharedBlock = -1;
        for (int x = int(tile.origin.x); x < x1; ++x) {
            if (!blurs) {
                out.write(picture.read(x, y), x, y);
                continue;
            }
            if (x / block != sharedBlock) {
                sharedBlock = x / block;
                shared = blockMotionOf(a, flow, sharedBlock, y / block);
            }
            const float2 m = shared.asOne ? float2(shared.x, shared.y) : flowAt(flow, x, y, u.scale);
            if (shared.asOne && motionTakesBox(m.x, m.y, u.shutter))
                out.write(boxPixel(picture, block, m, u.shutter, x, y), x, y);
            else
                out.write(blurPixel(picture, u, m, x, y), x, y);
        }
    }
}

const KernelDescriptor kMotionKernels[] = {
    {"motionLuma", &perRow<&lumaRow>},
    {"motionBlur", &lanes::motionBlur},
};

} // namespace

namespace scalar {
void motionBlur(const Arguments& a, const Tile& tile) { blurTile(a, tile); }

MotionResiduals motionResiduals(const float* now, const float* before, const float* motion, int width,
                                int height) {
    // The value of `before` between texels, its edges clamped.
    const auto beforeAt = [&](float x, float y) {
        const float fx = motionTapPosition(x, 0.0f, 0.0f, float(width - 1));
        const float fy = motionTapPosition(y, 0.0f, 0.0f, float(height - 1));
        const int ax = int(std::floor(fx));
        const int ay = int(std::floor(fy));
        const int bx = std::min(ax + 1, width - 1);
        const int by = std::min(ay + 1, height - 1);
        const auto at = [&](int px, int py) { return before[std::size_t(py * width + px)]; };
        return motionBilinear(at(ax, ay), at(bx, ay), at(ax, by), at(bx, by), fx - float(ax), fy - float(ay));
    };
    MotionResiduals sums;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = row + std::size_t(x);
            const float mx = motion[2 * i], my = motion[2 * i + 1];
            if (!std::isfinite(mx) || !std::isfinite(my)) return {false, 0, 0};
            const float here = now[i];
            const uint residual = motionResidual(here, before[i]);
            sums.still += residual;
            // Where a texel is still, the moved prediction is the still one: no reading between texels.
            sums.moved += mx == 0.0f && my == 0.0f
                              ? residual
                              : motionResidual(here, beforeAt(float(x) - mx, float(y) - my));
        }
    }
    return sums;
}

void motionSweeps(const float* motion, int count, int y, float from, float to, MotionSweeps& sweeps) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const float mx = motion[2 * i], my = motion[2 * i + 1];
        const float ax = float(i) + mx * from, ay = float(y) + my * from;
        const float bx = float(i) + mx * to, by = float(y) + my * to;
        const int x = int(floor(ax + 0.5f)), row = int(floor(ay + 0.5f));
        const int endX = int(floor(bx + 0.5f)), endY = int(floor(by + 0.5f));
        const float dx = bx - ax, dy = by - ay;
        const int stepX = dx > 0.0f ? 1 : -1, stepY = dy > 0.0f ? 1 : -1;
        const std::size_t k = std::size_t(i);
        sweeps.x[k] = x;
        sweeps.y[k] = row;
        sweeps.steps[k] = std::abs(endX - x) + std::abs(endY - row);
        sweeps.stepX[k] = stepX;
        sweeps.stepY[k] = stepY;
        sweeps.nextX[k] = dx != 0.0f ? ((float(x) + 0.5f * float(stepX)) - ax) / dx : kNever;
        sweeps.nextY[k] = dy != 0.0f ? ((float(row) + 0.5f * float(stepY)) - ay) / dy : kNever;
        sweeps.acrossX[k] = dx != 0.0f ? 1.0f / abs(dx) : kNever;
        sweeps.acrossY[k] = dy != 0.0f ? 1.0f / abs(dy) : kNever;
    }
}

namespace {

// Calls visit(t) for every texel of a width x height field that sweep i passes through, once each and in
// order; texels off the field are passed over.
template <class Visit>
void walkTexels(const MotionSweeps& sweeps, std::size_t i, int width, int height, const Visit& visit) {
    int x = sweeps.x[i], y = sweeps.y[i];
    float nextX = sweeps.nextX[i], nextY = sweeps.nextY[i];
    for (int left = sweeps.steps[i];; --left) {
        if (x >= 0 && y >= 0 && x < width && y < height) visit(std::ptrdiff_t(y) * width + x);
        if (left == 0) return;
        if (nextX < nextY) {
            x += sweeps.stepX[i];
            nextX += sweeps.acrossX[i];
        } else {
            y += sweeps.stepY[i];
            nextY += sweeps.acrossY[i];
        }
    }
}

// Puts a motion, times `scale`, into the two floats at `texel` unless a faster one is there (fastest, its
// speed, then becomes this one's). Which one is faster follows the flow's noise, which no branch
// foresees: the texel is written either way, with the new values or its own, chosen by masks (a
// compiler turns a plain choice back into a branch).
void putFaster(float* texel, float& fastest, float mx, float my, float speed, float scale) {
    const std::uint32_t keep = std::uint32_t(speed > fastest) - 1u; // all ones unless faster
    const auto choose = [keep](float fresh, float kept) {
        return std::bit_cast<float>((std::bit_cast<std::uint32_t>(fresh) & ~keep) |
                                    (std::bit_cast<std::uint32_t>(kept) & keep));
    };
    fastest = choose(speed, fastest);
    texel[0] = choose(mx * scale, texel[0]);
    texel[1] = choose(my * scale, texel[1]);
}

// Texel x's motion and its speed (the squared motion); false where it is under the still threshold (a
// NaN's is not).
bool movingAt(const MotionCarryRow& r, int x, float& mx, float& my, float& speed) {
    mx = r.motion[2 * x];
    my = r.motion[2 * x + 1];
    speed = mx * mx + my * my;
    return !(speed < r.still);
}

} // namespace

void motionLandAt(const MotionCarryRow& r, int x) {
    float mx, my, speed;
    if (!movingAt(r, x, mx, my, speed)) return;
    // The texel nearest the landing place (halves away from zero, as lround rounds), if on the field.
    const float px = float(x) + mx, py = float(r.y) + my;
    if (!(px > -0.5f && py > -0.5f && px < float(r.width) - 0.5f && py < float(r.height) - 0.5f)) return;
    const std::size_t t = std::size_t(int(py + 0.5f) * r.width + int(px + 0.5f));
    putFaster(r.fields + 4 * t + 2, r.landedSpeeds[t], mx, my, speed, r.scale);
}

void motionLandRow(const MotionCarryRow& r) {
    for (int x = 0; x < r.width; ++x)
        motionLandAt(r, x);
}

void motionSweepRow(const MotionCarryRow& r) {
    for (int x = 0; x < r.width; ++x) {
        float mx, my, speed;
        if (!movingAt(r, x, mx, my, speed)) continue;
        walkTexels(*r.sweeps, std::size_t(x), r.width, r.height, [&](std::ptrdiff_t t) {
            putFaster(r.fields + 4 * t, r.sweptSpeeds[t], mx, my, speed, r.scale);
        });
    }
}

void motionSweepOffRow(const MotionCarryRow& r, int x, int& low, int& high) {
    const std::ptrdiff_t rowStart = std::ptrdiff_t(r.y) * r.width;
    low = std::numeric_limits<int>::max();
    high = std::numeric_limits<int>::min();
    float mx, my, speed;
    if (!movingAt(r, x, mx, my, speed)) return;
    walkTexels(*r.sweeps, std::size_t(x), r.width, r.height, [&](std::ptrdiff_t t) {
        if (t < rowStart || t >= rowStart + r.width) {
            putFaster(r.fields + 4 * t, r.sweptSpeeds[t], mx, my, speed, r.scale);
            return;
        }
        low = std::min(low, int(t - rowStart));
        high = std::max(high, int(t - rowStart));
    });
}

void motionCarryRow(const MotionCarryRow& r) {
    motionLandRow(r);
    motionSweepRow(r);
}

void motionFlowBytes(const float* lumas, std::size_t count, std::uint8_t* bytes) {
    for (std::size_t i = 0; i < count; ++i) {
        // max(0, v) first: a NaN comes out as 0.
        const float v = std::min(std::max(0.0f, lumas[i] * 255.0f), 255.0f) + 0.5f;
        bytes[i] = std::uint8_t(int(v));
    }
}

} // namespace scalar

void MotionSweeps::resize(std::size_t count) {
    for (auto* ints : {&x, &y, &steps, &stepX, &stepY})
        ints->resize(count);
    for (auto* floats : {&nextX, &nextY, &acrossX, &acrossY})
        floats->resize(count);
}

std::span<const KernelDescriptor> motionKernelTable() { return kMotionKernels; }

} // namespace qlet::kernels
