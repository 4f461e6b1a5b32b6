/*
 * Generates the four procedural film textures on the CPU, and computes the overlay block that
 * scales a texture layer onto a frame. makeBuiltinTexture seeds one Random and hands it to a
 * single generator. Each generator allocates zeroed frames through frameSet and fills them in
 * frame order, so the order of draws inside a generator fixes the result for a seed. Grain and
 * leak write texels directly, while dust and scratches composite marks through Canvas onto
 * transparent black.
 */
#include "core/pipeline/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace qlet::pipeline {

namespace {

constexpr double kTwoPi = 6.283185307179586;

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // a..b from one 32-bit draw.
    double uniform(double a, double b) { return a + (b - a) * (double(engine_()) * 0x1p-32); }
    double unit() { return uniform(0.0, 1.0); }
    // Sum of four uniform 0..1 values minus 2: a cheap bell around 0.
    double bell() { return unit() + unit() + unit() + unit() - 2.0; }

private:
    std::mt19937 engine_;
};

// Out-of-range values clamp first; 0.5 becomes lround(127.5) = 128.
std::uint8_t to8(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// One frame of premultiplied RGBA texels being drawn on.
class Canvas {
public:
    Canvas(std::uint8_t* pixels, int width, int height) : p_(pixels), w_(width), h_(height) {}

    // Colour c (0..1, the same on R, G and B) laid over the texel with coverage a: the premultiplied
    // "over", rounded to 8 bits each time.
    void draw(int x, int y, double c, double a) {
        // Marks that cross the border are clipped texel by texel here, so callers may draw shapes
        // partly off the canvas.
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0) return;
        a = std::min(a, 1.0);
        std::uint8_t* t = p_ + (std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4;
        for (int i = 0; i < 3; ++i)
            t[i] = std::uint8_t(std::lround(t[i] * (1.0 - a) + c * 255.0 * a));
        t[3] = std::uint8_t(std::lround(t[3] * (1.0 - a) + 255.0 * a));
    }

private:
    std::uint8_t* p_;
    int w_;
    int h_;
};

GeneratedTexture frameSet(int width, int height, int frames, float rate, bool tiled) {
    GeneratedTexture t;
    t.width = width;
    t.height = height;
    t.frameCount = frames;
    t.framesPerSecond = rate;
    t.tiled = tiled;
    // Zero bytes are transparent black, which dust and scratches rely on as their empty
    // background.
    t.pixels.assign(t.frameBytes() * std::size_t(frames), 0);
    return t;
}

GeneratedTexture makeGrain(Random& random) {
    constexpr int kSide = 512;
    // A 512-square tile, 8 frames at 24 frames per second, marked tiled.
    GeneratedTexture t = frameSet(kSide, kSide, 8, 24, true);
    std::vector<double> n(std::size_t(kSide) * kSide);
    // Coordinates wrap, so x = -1 reads column 511. Because neighbours on opposite edges blend
    // together, the tile repeats without a seam.
    auto at = [&](int x, int y) { return n[std::size_t((y + kSide) % kSide) * kSide + (x + kSide) % kSide]; };
    for (int f = 0; f < t.frameCount; ++f) {
        for (double& v : n)
            v = random.bell();
        std::uint8_t* frame = t.pixels.data() + t.frameBytes() * std::size_t(f);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Neighbour weights 0.4 + 4 × 0.15 sum to 1. With bell variance 1/3 the blend's
                // spread is sqrt(0.25 / 3) ≈ 0.29, so the grey wanders about 0.32 × 0.29 ≈ 0.09
                // around 0.5.
                const double base = 0.5 + 0.32 * (0.4 * at(x, y) + 0.15 * (at(x + 1, y) + at(x - 1, y) +
                                                                           at(x, y + 1) + at(x, y - 1)));
                std::uint8_t* texel = frame + (std::size_t(y) * kSide + std::size_t(x)) * 4;
                for (int c = 0; c < 3; ++c)
                    texel[c] = to8(base + 0.02 * random.bell());
                texel[3] = 255;
            }
        }
    }
    return t;
}

GeneratedTexture makeDust(Random& random) {
    // Not tiled: 960 × 540, 16 frames at 12 frames per second.
    GeneratedTexture t = frameSet(960, 540, 16, 12, false);
    for (int f = 0; f < t.frameCount; ++f) {
        Canvas canvas(t.pixels.data() + t.frameBytes() * std::size_t(f), t.width, t.height);
        // uniform(0, 30) truncates to 0..29, so each frame gets 25 to 54 specks.
        const int specks = 25 + int(random.uniform(0, 30));
        for (int s = 0; s < specks; ++s) {
            const double u = random.unit();
            // Cubing u favours small specks: r spans 0.7..3.7, and the median u = 0.5 gives r ≈
            // 1.08.
            const double r = 0.7 + 3.0 * u * u * u;
            const double cx = random.uniform(0, t.width);
            const double cy = random.uniform(0, t.height);
            // About 70% of specks are white and the rest black.
            const double colour = random.unit() < 0.7 ? 1.0 : 0.0;
            const double opacity = random.uniform(0.5, 1.0);
            // The square reaches two pixels past r, covering the disc and its soft rim.
            const int half = int(r + 2.0);
            for (int y = int(cy) - half; y <= int(cy) + half; ++y) {
                for (int x = int(cx) - half; x <= int(cx) + half; ++x) {
                    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    // Coverage is full where d ≤ r - 0.5 and falls to zero at r + 0.5: a one-pixel
                    // antialiased edge.
                    canvas.draw(x, y, colour, std::clamp(r + 0.5 - d, 0.0, 1.0) * opacity);
                }
            }
        }
        // About half the frames also get one hair.
        if (random.unit() < 0.5) {
            double px = random.uniform(0, t.width);
            double py = random.uniform(0, t.height);
            double heading = random.uniform(0, kTwoPi);
            // A constant turn of up to 0.05 radians per one-pixel step bends the hair into an arc
            // of 20 to 79 steps.
            const double turn = random.uniform(-0.05, 0.05);
            const int steps = 20 + int(random.uniform(0, 60));
            const double colour = random.unit() < 0.7 ? 1.0 : 0.0;
            for (int i = 0; i < steps; ++i) {
                for (int y = int(py) - 2; y <= int(py) + 2; ++y) {
                    for (int x = int(px) - 2; x <= int(px) + 2; ++x) {
                        const double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
                        // Only texels within one pixel of the point get coverage, at most half.
                        // Overlapping steps stack through repeated "over".
                        canvas.draw(x, y, colour, std::max(1.0 - d, 0.0) * 0.5);
                    }
                }
                heading += turn;
                px += std::cos(heading);
                py += std::sin(heading);
            }
        }
    }
    return t;
}

GeneratedTexture makeScratches(Random& random) {
    GeneratedTexture t = frameSet(960, 540, 16, 24, false);
    struct Line {
        double x;
        double chance;
    };
    // Line positions and chances are drawn once for the whole clip, so scratches recur in the same
    // places from frame to frame.
    std::array<Line, 6> lines{};
    for (Line& line : lines) {
        line.x = random.uniform(0, 960);
        line.chance = random.uniform(0.35, 0.9);
    }
    for (int f = 0; f < t.frameCount; ++f) {
        Canvas canvas(t.pixels.data() + t.frameBytes() * std::size_t(f), t.width, t.height);
        for (const Line& line : lines) {
            // Each line shows in a frame with its own chance of 0.35..0.9.
            if (random.unit() >= line.chance) continue;
            const double opacity = random.uniform(0.35, 0.9);
            const double phase1 = random.uniform(0, 6.28);
            const double phase2 = random.uniform(0, 6.28);
            // The start jitters by up to 1.5 pixels each frame, so the scratch seems to wobble.
            double x = line.x + random.uniform(-1.5, 1.5);
            for (int y = 0; y < t.height; ++y) {
                const double wave =
                    0.5 * std::sin(9.0 * y / 540.0 + phase1) * std::sin(23.0 * y / 540.0 + phase2);
                // The wave lies in -0.5..0.5. At wave ≥ 0.1 the scratch is at full opacity and at
                // wave ≤ -0.3 it vanishes, so it breaks into fragments along its length.
                const double q = opacity * std::clamp((wave + 0.5 - 0.2) * 2.5, 0.0, 1.0);
                x += random.uniform(-0.04, 0.04);
                // int() truncates toward zero, so an x in (-1, 0) would land on column 0 without
                // the x >= 0 check.
                if (q > 0 && x >= 0) canvas.draw(int(x), y, 1.0, q);
            }
        }
    }
    return t;
}

GeneratedTexture makeLeak(Random& random) {
    // 96 frames at 24 frames per second: a four-second loop at 256 × 144.
    GeneratedTexture t = frameSet(256, 144, 96, 24, false);
    constexpr std::array<std::array<double, 3>, 3> kColours{
        {{1.0, 0.42, 0.12}, {1.0, 0.2, 0.1}, {1.0, 0.68, 0.3}}};
    struct Blob {
        double cx, cy, rx, ry, phase, sigma, intensity;
    };
    std::array<Blob, 3> blobs{};
    for (Blob& b : blobs) {
        const bool left = random.unit() < 0.5;
        // Blobs sit near the left or right edge, some centred slightly outside the frame.
        b.cx = left ? random.uniform(-0.05, 0.15) : random.uniform(0.85, 1.05);
        b.cy = random.uniform(0.1, 0.9);
        b.rx = random.uniform(0.03, 0.08);
        b.ry = random.uniform(0.08, 0.2);
        b.phase = random.uniform(0, 6.28);
        b.sigma = random.uniform(0.18, 0.32);
        b.intensity = random.uniform(0.6, 1.0);
    }
    for (int f = 0; f < t.frameCount; ++f) {
        // One full cycle over the clip, so it loops without a seam.
        const double beat = kTwoPi * f / 96.0;
        std::array<double, 3> centreX{}, centreY{}, strength{};
        for (std::size_t i = 0; i < blobs.size(); ++i) {
            const Blob& b = blobs[i];
            centreX[i] = b.cx + b.rx * std::cos(b.phase + beat);
            centreY[i] = b.cy + b.ry * std::sin(b.phase + beat);
            // Strength breathes twice per loop, between 0.85 and 1.0 of the blob's intensity.
            strength[i] = b.intensity * (0.85 + 0.15 * std::sin(2.0 * beat + b.phase));
        }
        std::uint8_t* frame = t.pixels.data() + t.frameBytes() * std::size_t(f);
        for (int py = 0; py < t.height; ++py) {
            for (int px = 0; px < t.width; ++px) {
                const double x = (px + 0.5) / t.width;
                const double y = (py + 0.5) / t.height;
                double clear = 1.0;
                std::array<double, 3> colour{};
                for (std::size_t i = 0; i < blobs.size(); ++i) {
                    // x and y are shares of a 16:9 frame, so scaling dx by 16/9 keeps the blobs
                    // round on screen.
                    const double dx = 16.0 / 9.0 * (x - centreX[i]);
                    const double dy = y - centreY[i];
                    const double v =
                        strength[i] * std::exp(-(dx * dx + dy * dy) / (blobs[i].sigma * blobs[i].sigma));
                    // Alphas combine as stacked layers: two blobs at v = 0.5 leave clear 0.25, so
                    // alpha is 0.75. Their summed red of 1.0 is then capped at 0.75 so colour
                    // stays premultiplied.
                    clear *= 1.0 - v;
                    for (int c = 0; c < 3; ++c)
                        colour[std::size_t(c)] += v * kColours[i][std::size_t(c)];
                }
                const double alpha = 1.0 - clear;
                std::uint8_t* texel = frame + (std::size_t(py) * std::size_t(t.width) + std::size_t(px)) * 4;
                for (int c = 0; c < 3; ++c)
                    texel[c] = to8(std::min(alpha, colour[std::size_t(c)]));
                texel[3] = to8(alpha);
            }
        }
    }
    return t;
}

} // namespace

GeneratedTexture makeBuiltinTexture(BuiltinTexture texture, std::uint32_t seed) {
    Random random(seed);
    switch (texture) {
    case BuiltinTexture::grain:
        return makeGrain(random);
    case BuiltinTexture::dust:
        return makeDust(random);
    case BuiltinTexture::scratches:
        return makeScratches(random);
    case BuiltinTexture::leak:
        return makeLeak(random);
    }
    // Reached only for a value outside the enumerators; the result has zero size and no pixels.
    return {};
}

int defaultBlendMode(BuiltinTexture texture) {
    return texture == BuiltinTexture::grain ? qls::kBlendOverlay : qls::kBlendScreen;
}

qls::TextureOverlay makeTextureOverlay(double layerWidth, double layerHeight, double frameWidth,
                                       double frameHeight, bool tiled, int blend, double amount,
                                       double scale) {
    qls::TextureOverlay overlay{};
    // The slider's 0..100 becomes 0..1, with out-of-range values clamped.
    overlay.amount = float(std::clamp(amount, 0.0, 100.0) / 100.0);
    overlay.mode = blend;
    // The negated test also catches NaN. Any unusable size makes the layer invisible instead of
    // dividing by zero below.
    if (!(layerWidth >= 1 && layerHeight >= 1 && frameWidth >= 1 && frameHeight >= 1)) {
        overlay.amount = 0;
        return overlay;
    }
    // Scale 50 shows the layer at its own size, 100 four times larger, 0 four times smaller.
    const double g = std::exp2((std::clamp(scale, 0.0, 100.0) - 50.0) / 25.0);
    double sx = 1;
    double sy = 1;
    if (tiled) {
        // The tile at its pixel size on a frame 1920 pixels wide.
        sx = 1920.0 / layerWidth;
        // For a 512 tile on a 1920 × 1080 frame, sx = 3.75 and sy = 1080 / 512 ≈ 2.11.
        sy = (frameHeight / frameWidth) * 1920.0 / layerHeight;
    } else {
        // Cover the frame, cropping the layer's excess.
        const double frameAspect = frameWidth / frameHeight;
        const double layerAspect = layerWidth / layerHeight;
        // One factor is always 1 and the other at most 1. A 960 × 540 layer on a 1080 × 1920
        // portrait frame gives sx ≈ 0.316 and sy = 1.
        sx = std::min(frameAspect / layerAspect, 1.0);
        sy = std::min(layerAspect / frameAspect, 1.0);
    }
    // Dividing by g means a larger scale slider yields smaller scale values.
    overlay.scale = qls::float2(float(sx / g), float(sy / g));
    // Layer texels per frame pixel across the width, in log2, floored at 0. A 512 tile on 1920 at
    // scale 50 gives 3.75 × 512 / 1920 = 1, so lod 0. At scale 0 it gives 4, so lod 2.
    overlay.lod = float(std::max(std::log2(double(overlay.scale.x) * layerWidth / frameWidth), 0.0));
    return overlay;
}

} // namespace qlet::pipeline
