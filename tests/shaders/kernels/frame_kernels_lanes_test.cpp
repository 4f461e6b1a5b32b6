// The lane kernels against the scalar reference, on every instruction set this machine runs (each
// forced in turn): awkward pixels through the whole grade for every benchmark look, and odd-sized
// camera frames of each Y'CbCr format through every per-frame kernel.
//
// Tolerances. The lane maths (own exp2/log2/pow/cbrt/sin/cos/atan2, a few ulp each) moves a graded
// pixel by well under 1e-4 in linear light; 2e-4 absolute, relative above 1, leaves room for the
// gamut search, whose one Halley step amplifies a few ulp near the boundary. Outputs quantised to
// 8 bits may differ by one code where a value sits on a rounding edge; 10-bit and half-float outputs
// by one step of their own.
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/frame_kernels_internal.h"

#include "benchmarks/looks/looks.h"
#include "core/colorscience/colorscience.h"
#include "core/pipeline/uniforms.h"
#include "core/style/style_json.h"
#include "platform/files/files.h"
#include "platform/gpu/device.h"
#include "qls_composition.h"
#include "qls_dither.h"
#include "qls_frame.h"
#include "qls_pipeline.h"
#include "qls_scope.h"
#include "qls_texture.h"
#include "tests/shaders/kernels/lane_fixture.h"
#include "tests/support/camera_test_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using qls::float2;
using qls::float3;
using qls::float4;
using tavrilo::gpu::CommandBufferStatus;
using tavrilo::gpu::ComputeCommandEncoder;
using tavrilo::gpu::Device;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
using tavrilo::gpu::TextureDescriptor;
using tavrilo::gpu::cpu::Texture;
namespace grade = qlet::kernels::grade;

constexpr float kLinearTolerance = 2e-4f;

struct Look {
    std::string name;
    qls::PipelineUniforms uniforms;
};

// The standard style a first start applies, as shipped: no exposure or white balance, so the grade
// starts from the decoded colour itself.
qls::PipelineUniforms standardStyleUniforms() {
    const tavrilo::platform::ReadResult file =
        tavrilo::platform::readFile(tavrilo::platform::resourcesFolder() / "Styles" / "Standard.json");
    EXPECT_TRUE(file.ok) << file.error;
    const qlet::style::StyleLoadResult loaded = qlet::style::parseStyle(file.bytes);
    EXPECT_TRUE(loaded.document) << loaded.error;
    qls::PipelineUniforms u =
        qlet::pipeline::buildUniforms(loaded.document ? loaded.document->params : qlet::style::Style{}, {});
    tavrilo::bench::addSkinModel(u);
    return u;
}

// The benchmarks' looks, and the heavy look turned the other way where a stage has two branches.
std::vector<Look> looks() {
    std::vector<Look> all{{"new style", tavrilo::bench::newStyleUniforms()},
                          {"typical", tavrilo::bench::typicalLookUniforms()},
                          {"heavy", tavrilo::bench::heavyLookUniforms()},
                          {"standard", standardStyleUniforms()}};
    qls::PipelineUniforms other = tavrilo::bench::heavyLookUniforms();
    other.highlights = 0.6f;
    other.blacks = -0.5f;
    other.density = -0.7f;
    other.halationMode = 1;
    other.vignettePower = 2.0f;
    other.detailSharp = -0.5f;
    other.detailTexture = -0.3f;
    all.push_back({"heavy, other branches", other});
    return all;
}

class LaneKernels : public tavrilo::test::LaneFixture {
protected:
    // Runs `produce` on the reference, then on every lane instruction set; `compare` gets the
    // reference's result, the set's and its name.
    template <class T>
    void acrossTargets(const std::function<T()>& produce,
                       const std::function<void(const T&, const T&, const std::string&)>& compare) {
        qlet::kernels::useLaneTargets(reference);
        const T expected = produce();
        ASSERT_GE(targets.size(), 1u);
        for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
            qlet::kernels::useLaneTargets(targets[i].bits);
            compare(expected, produce(), targets[i].name);
        }
        qlet::kernels::useLaneTargets(0);
    }
};

bool close(float expected, float got, float tolerance) {
    if (std::isnan(expected) || std::isnan(got)) return std::isnan(expected) == std::isnan(got);
    if (std::isinf(expected) || std::isinf(got)) return expected == got;
    return std::abs(got - expected) <= tolerance * std::max(1.0f, std::abs(expected));
}

// ---- the whole grade on awkward pixels ----

std::vector<float4> awkwardPixels() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float3> colours{
        // black, greys, white and above
        {0.0f, 0.0f, 0.0f},
        {1e-39f, 1e-39f, 1e-39f},
        {1e-6f, 1e-6f, 1e-6f},
        {0.002f, 0.002f, 0.002f},
        {0.18f, 0.18f, 0.18f},
        {0.5f, 0.5f, 0.5f},
        {1.0f, 1.0f, 1.0f},
        {1.5f, 1.5f, 1.5f},
        {4.0f, 3.5f, 3.0f},
        {40.0f, 40.0f, 40.0f},
        // negative channels, NaN and infinity
        {-0.05f, 0.2f, 0.3f},
        {0.4f, -0.02f, 0.1f},
        {-1.0f, -1.0f, -1.0f},
        {-0.0f, 0.0f, -0.0f},
        {nan, 0.5f, 0.5f},
        {0.5f, nan, 0.2f},
        {nan, nan, nan},
        {inf, 0.5f, 0.5f},
        // saturated primaries and secondaries
        {1.0f, 0.0f, 0.0f},
        {0.0f, 1.0f, 0.0f},
        {0.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, 0.0f},
        {0.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, 1.0f},
        {0.3f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.05f},
        // on and past the gamut's edge, the blue primary's neighbourhood included
        {1.1f, -0.02f, -0.01f},
        {-0.1f, 0.9f, -0.05f},
        {0.02f, 0.02f, 1.0f},
        {0.06f, 0.0f, 0.9f},
        {0.0f, 0.03f, 0.8f},
        {0.95f, 0.9f, 0.0f},
        {0.9f, 0.98f, 1.02f},
        // skin tones
        {0.62f, 0.42f, 0.32f},
        {0.45f, 0.28f, 0.2f},
        {0.8f, 0.6f, 0.5f},
        {0.25f, 0.14f, 0.09f},
        {0.55f, 0.38f, 0.36f}};
    std::vector<float4> pixels;
    for (const float3& c : colours)
        for (float person : {0.0f, 0.5f, 1.0f})
            pixels.emplace_back(c, person);
    // And smooth random colours from a little below black to above white.
    std::mt19937 random(14);
    std::uniform_real_distribution<float> channel(-0.1f, 1.6f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 3001; ++i)
        pixels.emplace_back(channel(random), channel(random), channel(random), unit(random));
    return pixels;
}

TEST_F(LaneKernels, AwkwardPixelsThroughTheWholeGradeMatchTheReference) {
    const std::vector<float4> pixels = awkwardPixels();
    const int width = 37; // not a multiple of any vector's lanes
    const int count = int(pixels.size());
    auto input = device->newBuffer(pixels.size() * sizeof(float4));
    std::memcpy(input->contents(), pixels.data(), pixels.size() * sizeof(float4));
    auto output = device->newBuffer(pixels.size() * sizeof(float4));
    const qlet::kernels::BufferGeometry geometry{float2(float(width), float((count + width - 1) / width)),
                                                 qls::uint(width), qls::uint(count)};
    for (const Look& look : looks()) {
        SCOPED_TRACE(look.name);
        std::vector<std::vector<float4>> byTarget;
        acrossTargets<std::vector<float4>>(
            [&] {
                std::memset(output->contents(), 0xff, pixels.size() * sizeof(float4));
                run("processLinearBuffer", Size3{qls::uint(count), 1, 1}, [&](ComputeCommandEncoder& e) {
                    e.setBuffer(input, 0, 0);
                    e.setBuffer(output, 0, 1);
                    e.setBytes(&look.uniforms, sizeof look.uniforms, 2);
                    e.setBytes(&geometry, sizeof geometry, 3);
                });
                const auto* out = static_cast<const float4*>(output->contents());
                return std::vector<float4>(out, out + count);
            },
            [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                const std::string& target) {
                float worst = 0.0f;
                for (int i = 0; i < count; ++i) {
                    for (int c = 0; c < 3; ++c) {
                        const float e = expected[i][c];
                        const float g = got[i][c];
                        EXPECT_TRUE(close(e, g, kLinearTolerance))
                            << target << " pixel " << i << " (" << pixels[i].x << ", " << pixels[i].y << ", "
                            << pixels[i].z << ", " << pixels[i].w << ") channel " << c << ": " << e << " vs "
                            << g;
                        if (std::isfinite(e) && std::isfinite(g))
                            worst = std::max(worst, std::abs(g - e) / std::max(1.0f, std::abs(e)));
                    }
                }
                RecordProperty(look.name + " " + target + " worst", std::to_string(worst));
                byTarget.push_back(got);
            });
        // Every instruction set gives the same bits; a NaN's sign and payload are the instructions' own.
        for (std::size_t t = 1; t < byTarget.size(); ++t) {
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < 4; ++c) {
                    const float a = byTarget[t][i][c];
                    const float b = byTarget[0][i][c];
                    if (std::isnan(a) && std::isnan(b)) continue;
                    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                        << targets[t].name << " differs from " << targets[0].name << " at pixel " << i
                        << " channel " << c << ": " << a << " against " << b;
                }
            }
        }
    }
}

// Next to the blue primary the Rec.709 gamut is, in Oklab, a spike a few hundredths of a degree of
// hue wide: at 264.052 degrees (the primary's own hue) the largest saturation jumps from 0.586 to
// 0.692, and at 264.205 degrees, where a ray stops leaving the gamut through red = 0 and coming back,
// it jumps again. Any boundary search is discontinuous there, so a few ulp of (a, b) between the lane
// maths and the library's can put a colour on either side. Everywhere else the lanes match the
// reference; at the two jumps the mismatches stay within a thousandth of a degree.
TEST_F(LaneKernels, GamutBoundaryNextToTheBluePrimaryDiffersOnlyAtItsJumps) {
    // Oklab to linear Rec.709 in double, for colours of a given lightness, saturation and hue.
    auto linearOf = [](double l, double saturation, double hueDegrees) {
        const double h = hueDegrees * 3.14159265358979323846 / 180.0;
        const double a = l * saturation * std::cos(h);
        const double b = l * saturation * std::sin(h);
        const double l1 = l + 0.3963377774 * a + 0.2158037573 * b;
        const double m1 = l - 0.1055613458 * a - 0.0638541728 * b;
        const double s1 = l - 0.0894841775 * a - 1.2914855480 * b;
        const double lc = l1 * l1 * l1;
        const double mc = m1 * m1 * m1;
        const double sc = s1 * s1 * s1;
        return float3(float(4.0767416621 * lc - 3.3077115913 * mc + 0.2309699292 * sc),
                      float(-1.2684380046 * lc + 2.6097574011 * mc - 0.3413193965 * sc),
                      float(-0.0041960863 * lc - 0.7034186147 * mc + 1.7076147010 * sc));
    };
    std::vector<float4> pixels;
    std::vector<double> hues;
    for (double hue = 263.9; hue < 264.4; hue += 0.0005) {
        for (double saturation : {0.5, 0.57, 0.62, 0.66}) {
            pixels.emplace_back(linearOf(0.45, saturation, hue), 0.0f);
            hues.push_back(hue);
        }
    }
    // Pure blue at several levels: on the spike's edge, and inside the gamut.
    for (float level : {0.002f, 0.05f, 0.18f, 0.5f, 1.0f}) {
        pixels.emplace_back(0.0f, 0.0f, level, 0.0f);
        hues.push_back(264.052);
    }
    // More saturation pushes them over the boundary, so stage 11 searches it.
    qls::PipelineUniforms u = tavrilo::bench::newStyleUniforms();
    u.flags = 0;
    u.saturation = 1.2f;
    const int count = int(pixels.size());
    auto input = device->newBuffer(pixels.size() * sizeof(float4));
    std::memcpy(input->contents(), pixels.data(), pixels.size() * sizeof(float4));
    auto output = device->newBuffer(pixels.size() * sizeof(float4));
    const qlet::kernels::BufferGeometry geometry{float2(float(count), 1.0f), qls::uint(count),
                                                 qls::uint(count)};
    acrossTargets<std::vector<float4>>(
        [&] {
            run("processLinearBuffer", Size3{qls::uint(count), 1, 1}, [&](ComputeCommandEncoder& e) {
                e.setBuffer(input, 0, 0);
                e.setBuffer(output, 0, 1);
                e.setBytes(&u, sizeof u, 2);
                e.setBytes(&geometry, sizeof geometry, 3);
            });
            const auto* out = static_cast<const float4*>(output->contents());
            return std::vector<float4>(out, out + count);
        },
        [&](const std::vector<float4>& expected, const std::vector<float4>& got, const std::string& target) {
            int atJumps = 0;
            for (int i = 0; i < count; ++i) {
                bool same = true;
                for (int c = 0; c < 3; ++c)
                    same = same && close(expected[i][c], got[i][c], kLinearTolerance);
                if (same) continue;
                const bool nearJump =
                    std::abs(hues[i] - 264.052) < 0.001 || std::abs(hues[i] - 264.205) < 0.001;
                EXPECT_TRUE(nearJump)
                    << target << " hue " << hues[i] << ": " << expected[i].x << ", " << expected[i].y << ", "
                    << expected[i].z << " vs " << got[i].x << ", " << got[i].y << ", " << got[i].z;
                ++atJumps;
            }
            RecordProperty("blue spike mismatches " + target, atJumps);
        });
    // Pure blue is inside the gamut and its input is on the boundary (knee 1): it stays as it is.
    const auto* out = static_cast<const float4*>(output->contents());
    for (int i = count - 5; i < count; ++i) {
        EXPECT_NEAR(out[i].x, 0.0f, 1e-5f) << pixels[i].z;
        EXPECT_NEAR(out[i].y, 0.0f, 1e-5f) << pixels[i].z;
        EXPECT_NEAR(out[i].z, pixels[i].z, 1e-5f * std::max(1.0f, pixels[i].z)) << pixels[i].z;
    }
}

// ---- the dither ----

// Colours whose dithered sum (v * 255 + noise + 1/2) lands at chosen distances from a code's edge,
// from a millionth to half a code, under the pixel's own noise: the lanes add the same noise to the
// same values, so they must pick every code the reference picks, the edges included. An
// approximate noise would flip the codes nearest the edges.
TEST_F(LaneKernels, DitherPicksTheReferencesCodesAtTheirEdges) {
    constexpr int kWidth = 97;
    constexpr int kHeight = 7;
    const qls::uint frame = 23;
    const double distances[] = {-2e-3, -5e-4, -1e-4, -1e-6, 0.0, 1e-6, 1e-4, 5e-4, 2e-3, 0.5};
    std::mt19937 random(3);
    std::vector<float4> colours;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float4 colour(0.0f, 0.0f, 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) {
                const float u = qls::hashNoise(qls::uint(x), qls::uint(y), frame, qls::uint(c));
                const double noise = double(qls::triangularFromUniform(u));
                const int code = 1 + int(random() % 254);
                const double distance = distances[random() % std::size(distances)];
                colour[c] = float((code + distance - 0.5 - noise) / 255.0);
            }
            colours.push_back(colour);
        }
    }
    auto input = texture(PixelFormat::rgba32Float, kWidth, kHeight);
    ASSERT_TRUE(
        input->replaceRegion({0, 0, 0, kWidth, kHeight, 1}, 0, colours.data(), kWidth * sizeof(float4)));
    auto output = texture(PixelFormat::bgra8Unorm, kWidth, kHeight);
    const int dither = 1;
    acrossTargets<std::vector<std::uint8_t>>(
        [&] {
            run("ditherToOutput", Size3{kWidth, kHeight, 1}, [&](ComputeCommandEncoder& e) {
                e.setTexture(input, 0);
                e.setTexture(output, 1);
                e.setBytes(&frame, sizeof frame, 0);
                e.setBytes(&dither, sizeof dither, 1);
            });
            std::vector<std::uint8_t> bytes;
            for (int y = 0; y < kHeight; ++y) {
                const auto* row = reinterpret_cast<const std::uint8_t*>(output->level(0).data) +
                                  std::size_t(y) * output->level(0).rowBytes;
                bytes.insert(bytes.end(), row, row + kWidth * 4);
            }
            return bytes;
        },
        [&](const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& got,
            const std::string& target) {
            int off = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                if (got[i] != expected[i] && ++off <= 5)
                    ADD_FAILURE() << target << " texel " << i / 4 << " byte " << i % 4 << ": " << int(got[i])
                                  << " vs " << int(expected[i]);
            }
            EXPECT_EQ(off, 0) << target;
        });
}

// ---- texel rows ----

// The lanes read the 8- and 16-bit formats themselves (codes to values without a division, the edge
// texel repeated past either end): every code of each format, in reads that cross an end of the row,
// lie wholly past it or are shorter than a vector, must come out as the texture's own reader gives
// them, bit for bit.
TEST_F(LaneKernels, TexelRowsAreTheTexturesOwnValues) {
    struct Layout {
        PixelFormat format;
        int channels;
        int bits;
    };
    const Layout layouts[] = {{PixelFormat::r8Unorm, 1, 8},    {PixelFormat::rg8Unorm, 2, 8},
                              {PixelFormat::r16Unorm, 1, 16},  {PixelFormat::rg16Unorm, 2, 16},
                              {PixelFormat::rgba8Unorm, 4, 8}, {PixelFormat::bgra8Unorm, 4, 8}};
    // 65536 texels: every 16-bit code once in each channel.
    constexpr int kWidth = 1024;
    constexpr int kHeight = 64;
    struct Span {
        int x, count;
    };
    const Span spans[] = {{-45, kWidth + 90}, {0, kWidth}, {3, 5},           {17, 300},
                          {kWidth - 20, 50},  {-70, 30},   {kWidth + 10, 40}};
    for (const Layout& l : layouts) {
        const int bytesPerCode = l.bits / 8;
        const int mask = (1 << l.bits) - 1;
        std::vector<std::uint8_t> bytes(std::size_t(kWidth) * kHeight * l.channels * bytesPerCode);
        for (int t = 0; t < kWidth * kHeight; ++t) {
            for (int c = 0; c < l.channels; ++c) {
                const int code = (t + c * (mask / 3)) & mask;
                const std::size_t at = (std::size_t(t) * l.channels + c) * bytesPerCode;
                bytes[at] = std::uint8_t(code & 0xff);
                if (bytesPerCode == 2) bytes[at + 1] = std::uint8_t(code >> 8);
            }
        }
        auto t = texture(l.format, kWidth, kHeight);
        ASSERT_TRUE(t->replaceRegion({0, 0, 0, kWidth, kHeight, 1}, 0, bytes.data(),
                                     std::size_t(kWidth) * l.channels * bytesPerCode));
        for (const Span span : spans) {
            for (const int y : {-2, 0, 37, kHeight + 3}) {
                for (const bool all : {true, false}) {
                    // All four planes, or the second and the fourth alone.
                    auto read = [&](bool lanes) {
                        std::vector<std::vector<float>> planes(4,
                                                               std::vector<float>(std::size_t(span.count)));
                        float* into[4];
                        for (int c = 0; c < 4; ++c)
                            into[c] = all || c % 2 == 1 ? planes[c].data() : nullptr;
                        if (lanes) {
                            qlet::kernels::lanes::readTexelRow(*t, span.x, y, span.count, into);
                        } else {
                            t->readRow(span.x, y, span.count, into);
                        }
                        return planes;
                    };
                    const auto expected = read(false);
                    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
                        qlet::kernels::useLaneTargets(targets[i].bits);
                        const auto got = read(true);
                        for (int c = 0; c < 4; ++c)
                            EXPECT_EQ(std::memcmp(expected[c].data(), got[c].data(),
                                                  expected[c].size() * sizeof(float)),
                                      0)
                                << targets[i].name << " format " << int(l.format) << " x " << span.x
                                << " count " << span.count << " row " << y << " channel " << c;
                    }
                    qlet::kernels::useLaneTargets(0);
                }
            }
        }
    }
}

// ---- camera frames through the per-frame kernels ----

struct Format {
    int bits;  // 8, or 10 in the high bits of 16-bit words
    bool full; // full range, else video range
    int transfer;
};

class CameraFrames : public LaneKernels, public ::testing::WithParamInterface<Format> {
protected:
    // Random planes of an odd-sized frame; a 15-point LUT, side fields with gradients, a person
    // mask with a skin ellipse and a staged frame.
    void makeFrame(int w, int h) {
        width = w;
        height = h;
        const tavrilo::test::CameraTestFrame f =
            tavrilo::test::makeCameraTestFrame(w, h, GetParam().bits, GetParam().full, GetParam().transfer);
        luma = texture(f.lumaFormat, w, h);
        chroma = texture(f.chromaFormat, f.chromaWidth, f.chromaHeight);
        ASSERT_TRUE(luma->replaceRegion({0, 0, 0, w, h, 1}, 0, f.luma.data(), f.lumaRowBytes()));
        ASSERT_TRUE(chroma->replaceRegion({0, 0, 0, f.chromaWidth, f.chromaHeight, 1}, 0, f.chroma.data(),
                                          f.chromaRowBytes()));
        params = f.params;
        const int mw = tavrilo::test::CameraTestFrame::kMaskWidth;
        const int mh = tavrilo::test::CameraTestFrame::kMaskHeight;
        masks = texture(PixelFormat::rgba8Unorm, mw, mh);
        ASSERT_TRUE(masks->replaceRegion({0, 0, 0, mw, mh, 1}, 0, f.masks.data(), std::size_t(mw) * 4));
        // Quarter-size half-float side fields, as the blur passes leave them.
        auto field = [&](const float(&value)[4]) {
            auto t = texture(PixelFormat::rgba16Float, f.fieldWidth, f.fieldHeight);
            const std::vector<std::uint16_t> texels = f.field(value);
            EXPECT_TRUE(t->replaceRegion({0, 0, 0, f.fieldWidth, f.fieldHeight, 1}, 0, texels.data(),
                                         std::size_t(f.fieldWidth) * 8));
            return t;
        };
        bloom = field({0.9f, 0.8f, 0.6f, 1.0f});
        halation = field({0.7f, 0.5f, 0.4f, 1.0f});
        protection = field({0.8f, 0.0f, 0.0f, 1.0f});
        clean = field({0.4f, 0.02f, 0.7f, 1.0f});
        recovery = field({0.4f, 0.5f, 0.3f, 1.0f});
        detailArea = field({0.6f, 0.0f, 0.0f, 1.0f});
        // A 15-point creative table that tints, in half floats like the engine's.
        const int n = tavrilo::test::CameraTestFrame::kLutSize;
        lut = device->newCpuTexture(TextureDescriptor::texture3D(PixelFormat::rgba16Float, n, n, n));
        ASSERT_TRUE(lut->replaceRegion({0, 0, 0, n, n, n}, 0, f.lut.data(), std::size_t(n) * 8,
                                       std::size_t(n) * n * 8));
        lutSize = float(n);
        staged = texture(PixelFormat::rgba16Float, w, h);
    }

    // The frame's creative table in single floats, as the engine keeps its tables.
    void useSingleFloatTable() {
        const tavrilo::test::CameraTestFrame frame = tavrilo::test::makeCameraTestFrame(
            width, height, GetParam().bits, GetParam().full, GetParam().transfer);
        const int n = tavrilo::test::CameraTestFrame::kLutSize;
        std::vector<float> singles(frame.lut.size());
        for (std::size_t i = 0; i < singles.size(); ++i)
            singles[i] = tavrilo::gpu::halfToFloat(frame.lut[i]);
        lut = device->newCpuTexture(TextureDescriptor::texture3D(PixelFormat::rgba32Float, n, n, n));
        ASSERT_TRUE(lut->replaceRegion({0, 0, 0, n, n, n}, 0, singles.data(), std::size_t(n) * 16,
                                       std::size_t(n) * n * 16));
    }

    void bindGrade(ComputeCommandEncoder& e, const qls::PipelineUniforms& u, const qls::CameraFrameParams& f,
                   const std::shared_ptr<Texture>& output) {
        e.setTexture(luma, grade::kLumaTexture);
        e.setTexture(chroma, grade::kChromaTexture);
        e.setTexture(output, grade::kOutputTexture);
        e.setTexture(masks, grade::kMaskTexture);
        e.setTexture(bloom, grade::kBloomTexture);
        e.setTexture(halation, grade::kHalationTexture);
        e.setTexture(staged, grade::kStagedTexture);
        e.setTexture(protection, grade::kProtectionTexture);
        e.setTexture(clean, grade::kCleanTexture);
        e.setTexture(recovery, grade::kRecoveryTexture);
        e.setTexture(detailArea, grade::kDetailTexture);
        e.setTexture(lut, grade::kCreativeLutTexture);
        e.setTexture(lut, grade::kInputLutTexture);
        e.setBytes(&u, sizeof u, grade::kUniformsBuffer);
        e.setBytes(&f, sizeof f, grade::kFrameBuffer);
    }

    // Every texel of an output.
    std::vector<float4> texels(const Texture& t) {
        std::vector<float4> v;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                v.push_back(t.read(x, y));
        return v;
    }

    // Lanes and reference within `steps` of the format's step (1 / 255 for 8 bits).
    void expectWithin(const std::vector<float4>& expected, const std::vector<float4>& got, float step,
                      const std::string& what) {
        ASSERT_EQ(expected.size(), got.size());
        int off = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            for (int c = 0; c < 4; ++c) {
                if (!close(expected[i][c], got[i][c], step * 1.001f)) {
                    if (++off <= 5)
                        ADD_FAILURE()
                            << what << " texel " << i % std::size_t(width) << "," << i / std::size_t(width)
                            << " channel " << c << ": " << expected[i][c] << " vs " << got[i][c];
                }
            }
        }
        EXPECT_EQ(off, 0) << what;
    }

    int width = 0;
    int height = 0;
    std::shared_ptr<Texture> luma, chroma, masks, bloom, halation, protection, clean, recovery, detailArea,
        lut, staged;
    float lutSize = 0.0f;
    qls::CameraFrameParams params{};
};

TEST_P(CameraFrames, GradeKernelsMatchTheReference) {
    for (const Size3 size : {Size3{37, 9, 1}, Size3{263, 5, 1}}) {
        makeFrame(int(size.width), int(size.height));
        // The staged frame the cinema mode would have made.
        run("cameraToStaged", size, [&](ComputeCommandEncoder& e) {
            const qls::PipelineUniforms u = tavrilo::bench::heavyLookUniforms();
            e.setTexture(luma, 0);
            e.setTexture(chroma, 1);
            e.setTexture(staged, 2);
            e.setBytes(&u, sizeof u, 0);
            e.setBytes(&params, sizeof params, 1);
        });
        for (const Look& look : looks()) {
            for (int variant = 0; variant < 3; ++variant) {
                qls::PipelineUniforms u = look.uniforms;
                u.lutAmount = look.name == "new style" || look.name == "standard" ? 0.0f : 0.7f;
                u.lutSize = lutSize;
                qls::CameraFrameParams f = params;
                // The second pass: the compare split and the skin-mask view.
                // The third: a Log camera through an input LUT.
                if (variant == 1) {
                    f.compareSplit = 0.4f;
                    f.showSkinMask = 1;
                } else if (variant == 2) {
                    f.inputLutSize = lutSize;
                    f.inputLutGamma = look.name == "typical" ? 2.4f : 0.0f;
                    f.transfer = qls::kTransferInputLut;
                }
                for (const char* kernel : {"processCameraFrame", "processStagedFrame"}) {
                    const std::string what = look.name + " " + kernel + " variant " +
                                             std::to_string(variant) + " " + std::to_string(width) + "x" +
                                             std::to_string(height);
                    SCOPED_TRACE(what);
                    auto output = texture(PixelFormat::bgra8Unorm, width, height);
                    acrossTargets<std::vector<float4>>(
                        [&] {
                            run(kernel, size, [&](ComputeCommandEncoder& e) { bindGrade(e, u, f, output); });
                            return texels(*output);
                        },
                        [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                            const std::string& target) {
                            expectWithin(expected, got, 1.0f / 255.0f, target);
                        });
                }
            }
        }
    }
}

// The engine keeps its tables in single floats: the lanes read those texel by texel, four channels
// at a time, and must land on the same corners in the same order as the reference's sampler.
TEST_P(CameraFrames, ASingleFloatTableMatchesTheReference) {
    for (const Size3 size : {Size3{37, 9, 1}, Size3{263, 5, 1}}) {
        makeFrame(int(size.width), int(size.height));
        useSingleFloatTable();
        const struct {
            const char* name;
            bool inputLut; // the camera's own table, else the creative one
            float amount;
        } cases[] = {{"creative table, full", false, 1.0f},
                     {"creative table, mixed", false, 0.6f},
                     {"input table", true, 0.0f}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + "x" + std::to_string(height));
            qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
            u.lutAmount = c.amount;
            u.lutSize = lutSize;
            qls::CameraFrameParams f = params;
            if (c.inputLut) {
                f.inputLutSize = lutSize;
                f.inputLutGamma = 0.0f;
                f.transfer = qls::kTransferInputLut;
            }
            auto output = texture(PixelFormat::bgra8Unorm, width, height);
            acrossTargets<std::vector<float4>>(
                [&] {
                    run("processCameraFrame", size,
                        [&](ComputeCommandEncoder& e) { bindGrade(e, u, f, output); });
                    return texels(*output);
                },
                [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                    const std::string& target) { expectWithin(expected, got, 1.0f / 255.0f, target); });
        }
    }
}

// The lanes read a single-float table's two texels along red with one load, and at the table's
// ends, where both are the last (or the first) texel, take that texel twice. Every instruction set
// must give the same bits as every other: SSE4 reads the texels one by one. The brighter exposure
// sends many colours past the top of the table.
TEST_P(CameraFrames, ASingleFloatTableGivesEveryInstructionSetTheSameBits) {
    if (targets.size() < 3) GTEST_SKIP() << "one lane instruction set only";
    makeFrame(263, 5);
    const Size3 size{qls::uint(width), qls::uint(height), 1};
    useSingleFloatTable();
    for (const float gain : {1.0f, 4.0f}) {
        SCOPED_TRACE("exposure gain " + std::to_string(gain));
        qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
        u.exposureGain *= gain;
        u.lutAmount = 1.0f;
        u.lutSize = lutSize;
        auto output = texture(PixelFormat::rgba32Float, width, height);
        std::vector<std::vector<float4>> byTarget;
        std::vector<std::string> names;
        for (std::size_t t = 0; t + 1 < targets.size(); ++t) {
            qlet::kernels::useLaneTargets(targets[t].bits);
            run("processCameraFrame", size,
                [&](ComputeCommandEncoder& e) { bindGrade(e, u, params, output); });
            byTarget.push_back(texels(*output));
            names.push_back(targets[t].name);
        }
        qlet::kernels::useLaneTargets(0);
        for (std::size_t t = 1; t < byTarget.size(); ++t) {
            int off = 0;
            for (std::size_t i = 0; i < byTarget[0].size(); ++i)
                for (int c = 0; c < 3; ++c)
                    if (std::memcmp(&byTarget[0][i][c], &byTarget[t][i][c], sizeof(float)) != 0 && ++off <= 5)
                        ADD_FAILURE() << names[0] << " vs " << names[t] << " texel " << i << " channel " << c
                                      << ": " << byTarget[0][i][c] << " vs " << byTarget[t][i][c];
            EXPECT_EQ(off, 0) << names[0] << " vs " << names[t];
        }
    }
}

// Without a turn the lanes work out the vignette's powers along x once per column and keep them
// while the frame's size and vignette stay: each change of those must give new powers.
TEST_P(CameraFrames, TheVignettesKeptPowersFollowItsSettings) {
    qls::PipelineUniforms u = tavrilo::bench::heavyLookUniforms();
    u.vignetteAmount = -0.6f;
    u.vignetteStart = 0.2f;
    struct Change {
        const char* name;
        void (*apply)(qls::PipelineUniforms&);
    };
    const Change changes[] = {
        {"power 5", [](qls::PipelineUniforms& v) { v.vignettePower = 5.0f; }},
        {"off centre", [](qls::PipelineUniforms& v) { v.vignetteCenter = qls::float2(0.3f, 0.6f); }},
        {"zoomed", [](qls::PipelineUniforms& v) { v.vignetteCos = 1.6f; }},
        {"oval", [](qls::PipelineUniforms& v) { v.vignetteOval = 1.0f; }},
        {"power 8", [](qls::PipelineUniforms& v) { v.vignettePower = 8.0f; }},
        {"turned", [](qls::PipelineUniforms& v) { v.vignetteSin = 0.3f; }},
        {"not turned again", [](qls::PipelineUniforms& v) { v.vignetteSin = 0.0f; }}};
    for (const Size3 size : {Size3{263, 5, 1}, Size3{37, 9, 1}}) {
        makeFrame(int(size.width), int(size.height));
        for (const Change& change : changes) {
            change.apply(u);
            SCOPED_TRACE(std::string(change.name) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
            auto output = texture(PixelFormat::bgra8Unorm, width, height);
            acrossTargets<std::vector<float4>>(
                [&] {
                    run("processCameraFrame", size,
                        [&](ComputeCommandEncoder& e) { bindGrade(e, u, params, output); });
                    return texels(*output);
                },
                [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                    const std::string& target) { expectWithin(expected, got, 1.0f / 255.0f, target); });
        }
    }
}

// An 8-bit output takes the dither's codes as they are; a float output gets them divided by 255.
// Both are the same quantised colour, code for code, on every instruction set and on either side
// of the compare split.
TEST_P(CameraFrames, DitheredEightBitCodesAreTheQuantisedColour) {
    makeFrame(263, 5);
    const Size3 size{qls::uint(width), qls::uint(height), 1};
    qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
    u.lutAmount = 0.7f;
    u.lutSize = lutSize;
    qls::CameraFrameParams f = params;
    f.dither = 1;
    f.compareSplit = 0.4f;
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        qlet::kernels::useLaneTargets(target.bits);
        auto codes = texture(PixelFormat::bgra8Unorm, width, height);
        auto quantised = texture(PixelFormat::rgba32Float, width, height);
        for (const auto& output : {codes, quantised})
            run("processCameraFrame", size, [&](ComputeCommandEncoder& e) { bindGrade(e, u, f, output); });
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(codes->level(0).data);
        int off = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float4 v = quantised->read(x, y);
                const std::uint8_t* texel =
                    bytes + std::size_t(y) * codes->level(0).rowBytes + std::size_t(x) * 4;
                // BGRA in memory.
                const int expected[3] = {texel[2], texel[1], texel[0]};
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(v[c] * 255.0f - float(expected[c])) < 1e-3f) continue;
                    if (++off <= 5)
                        ADD_FAILURE() << x << "," << y << " channel " << c << ": " << v[c] * 255.0f
                                      << " vs code " << expected[c];
                }
            }
        }
        EXPECT_EQ(off, 0);
    }
    qlet::kernels::useLaneTargets(0);
}

// A premultiplied layer of width × height texels: transparent, half-covered and opaque.
constexpr int kLayerWidth = 23;
constexpr int kLayerHeight = 13;
std::vector<std::uint8_t> makeLayerTexels(int width = kLayerWidth, int height = kLayerHeight) {
    std::mt19937 random(5);
    std::vector<std::uint8_t> texels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        const int alpha = int(random() % 3) * 127;
        for (int c = 0; c < 3; ++c)
            texels[i + std::size_t(c)] = std::uint8_t(alpha == 0 ? 0 : int(random() % unsigned(alpha + 1)));
        texels[i + 3] = std::uint8_t(alpha + (alpha == 254 ? 1 : 0));
    }
    return texels;
}

// Every blend mode, and one the layer does not know (drawn as screen).
constexpr int kBlendModes[] = {qls::kBlendScreen,   qls::kBlendOverlay, qls::kBlendSoftLight,
                               qls::kBlendMultiply, qls::kBlendAdd,     9};

TEST_P(CameraFrames, AFilmTextureInTheGradeMatchesTheReference) {
    makeFrame(263, 5);
    const Size3 size{qls::uint(width), qls::uint(height), 1};
    // The layer repeated across the frame (scale and offset take it past its edges); once as one
    // level, once mipmapped and read between its levels, and a layer wider than a vector's texels
    // drawn about at its size (read a span at a time, and texel by texel where it repeats).
    const int lw = kLayerWidth;
    const int lh = kLayerHeight;
    const std::vector<std::uint8_t> layerTexels = makeLayerTexels();
    auto single = texture(PixelFormat::rgba8Unorm, lw, lh);
    ASSERT_TRUE(single->replaceRegion({0, 0, 0, lw, lh, 1}, 0, layerTexels.data(), std::size_t(lw) * 4));
    auto mipmapped = device->newTexture(TextureDescriptor::texture2D(PixelFormat::rgba8Unorm, lw, lh, true));
    for (int level = 0; level < mipmapped->mipmapLevelCount(); ++level) {
        const int w = std::max(lw >> level, 1);
        const int h = std::max(lh >> level, 1);
        ASSERT_TRUE(
            mipmapped->replaceRegion({0, 0, 0, w, h, 1}, level, layerTexels.data(), std::size_t(w) * 4));
    }
    const int wideWidth = 181, wideHeight = 7;
    const std::vector<std::uint8_t> wideTexels = makeLayerTexels(wideWidth, wideHeight);
    auto wide = texture(PixelFormat::rgba8Unorm, wideWidth, wideHeight);
    ASSERT_TRUE(wide->replaceRegion({0, 0, 0, wideWidth, wideHeight, 1}, 0, wideTexels.data(),
                                    std::size_t(wideWidth) * 4));
    const struct {
        const char* name;
        std::shared_ptr<tavrilo::gpu::Texture> layer;
        float2 scale;
        float lod;
    } layers[] = {{"one level", single, float2(1.7f, -0.6f), 0.0f},
                  {"mipmapped", mipmapped, float2(1.7f, -0.6f), 0.7f},
                  {"wide", wide, float2(1.1f, 0.8f), 0.0f},
                  {"wide, mirrored", wide, float2(-1.1f, 0.8f), 0.0f}};
    for (const Look& look : looks()) {
        for (int mode : kBlendModes) {
            for (const auto& layer : layers) {
                const qls::TextureOverlay overlay{layer.scale, float2(0.3f, -0.45f), 0.8f, mode, layer.lod,
                                                  0.0f};
                const std::string what = look.name + " mode " + std::to_string(mode) + " " + layer.name;
                SCOPED_TRACE(what);
                auto output = texture(PixelFormat::bgra8Unorm, width, height);
                acrossTargets<std::vector<float4>>(
                    [&] {
                        run("processCameraFrame", size, [&](ComputeCommandEncoder& e) {
                            bindGrade(e, look.uniforms, params, output);
                            e.setTexture(layer.layer, grade::kLayerTexture);
                            e.setBytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
                        });
                        return texels(*output);
                    },
                    [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                        const std::string& target) { expectWithin(expected, got, 1.0f / 255.0f, target); });
            }
        }
    }
}

// The layer over a neutral grade, which the lanes blend without the grade's decode and encode: the
// reference's full path within the lane tolerance in linear-light steps, in a float output without
// dither, on every code of the frame's luma (below black and above white included) with neutral,
// lowest and highest chroma (colours outside 0..1 on both sides), for every blend mode, with and
// without the compare split.
TEST_P(CameraFrames, ATextureOverANeutralGradeMatchesTheFullPath) {
    const int codes = 1 << GetParam().bits;
    makeFrame(codes, 6);
    const Size3 size{qls::uint(width), qls::uint(height), 1};
    const bool wide = GetParam().bits > 8;
    const int shift = wide ? 6 : 0;
    auto planeBytes = [&](const std::vector<int>& values) {
        std::vector<std::uint8_t> bytes;
        for (int v : values) {
            const int word = v << shift;
            bytes.push_back(std::uint8_t(word & 0xff));
            if (wide) bytes.push_back(std::uint8_t(word >> 8));
        }
        return bytes;
    };
    std::vector<int> lumaCodes, chromaCodes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            lumaCodes.push_back(x);
    // Chroma rows: neutral, both lowest, both highest.
    const int chromaWidth = (width + 1) / 2;
    for (int row : {codes / 2, 0, codes - 1})
        for (int x = 0; x < chromaWidth * 2; ++x)
            chromaCodes.push_back(row);
    const std::vector<std::uint8_t> lumaBytes = planeBytes(lumaCodes), chromaBytes = planeBytes(chromaCodes);
    const std::size_t sample = wide ? 2 : 1;
    ASSERT_TRUE(
        luma->replaceRegion({0, 0, 0, width, height, 1}, 0, lumaBytes.data(), std::size_t(width) * sample));
    ASSERT_TRUE(chroma->replaceRegion({0, 0, 0, chromaWidth, 3, 1}, 0, chromaBytes.data(),
                                      std::size_t(chromaWidth) * 2 * sample));
    auto layer = texture(PixelFormat::rgba8Unorm, kLayerWidth, kLayerHeight);
    const std::vector<std::uint8_t> layerBytes = makeLayerTexels();
    ASSERT_TRUE(layer->replaceRegion({0, 0, 0, kLayerWidth, kLayerHeight, 1}, 0, layerBytes.data(),
                                     std::size_t(kLayerWidth) * 4));
    const qls::PipelineUniforms u = tavrilo::bench::newStyleUniforms();
    for (const float split : {0.0f, 0.4f}) {
        qls::CameraFrameParams f = params;
        f.dither = 0;
        f.compareSplit = split;
        for (int mode : kBlendModes) {
            const qls::TextureOverlay overlay{
                float2(7.3f, 1.9f), float2(0.3f, -0.45f), 0.8f, mode, 0.0f, 0.0f};
            ASSERT_TRUE(qlet::kernels::overlayOnNeutralGrade(u, f, overlay) ==
                        (f.transfer <= qls::kTransferBt709));
            SCOPED_TRACE("mode " + std::to_string(mode) + ", split " + std::to_string(split));
            auto output = texture(PixelFormat::rgba32Float, width, height);
            acrossTargets<std::vector<float4>>(
                [&] {
                    run("processCameraFrame", size, [&](ComputeCommandEncoder& e) {
                        bindGrade(e, u, f, output);
                        e.setTexture(layer, grade::kLayerTexture);
                        e.setBytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
                    });
                    return texels(*output);
                },
                [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                    const std::string& target) { expectWithin(expected, got, kLinearTolerance, target); });
        }
    }
}

// The BT.709 blend's two curves, read by linear interpolation, against the exact curves everywhere
// between their points. Each curve has one step, where BT.709's published constants leave a gap
// between its segments (about a fifteenth of an 8-bit code); the interval across it is off by up to
// the step, under a quarter of a 10-bit code and of the lane tolerance in linear light.
// Elsewhere the tables are off by a few millionths.
TEST(OverlayOnNeutralGrade, CurveTablesFollowTheExactCurves) {
    const qlet::kernels::OverlayCurves& curves = qlet::kernels::overlayCurves();
    const int steps = qlet::kernels::kOverlayCurveSteps;
    struct Curve {
        const char* name;
        const float* table;
        float (*exact)(float);
        float (*decode)(float); // the curve's answer to linear light
        float step;             // where the curve steps
    };
    const Curve list[] = {
        {"frame to base", curves.toBase,
         [](float v) { return std::clamp(qls::srgbEncode(qls::bt709Decode(v)), 0.0f, 1.0f); },
         [](float v) { return qls::srgbDecode(v); }, qls::kBt709DecodeThreshold},
        {"blend to frame", curves.fromBlend, [](float v) { return qls::bt709Encode(qls::srgbDecode(v)); },
         [](float v) { return qls::bt709Decode(v); }, qls::srgbEncode(qls::kBt709Beta)},
    };
    for (const Curve& c : list) {
        double worst = 0, worstAtStep = 0, worstLinear = 0;
        for (int i = 0; i < steps; ++i) {
            for (double t : {0.0, 0.125, 0.25, 0.5, 0.75, 0.875}) {
                const float v = float((i + t) / steps);
                const float exact = c.exact(v);
                const float tabled = float(c.table[i] + (c.table[i + 1] - c.table[i]) * t);
                const double off = std::abs(double(tabled) - exact);
                double& into = std::abs(v - c.step) * float(steps) < 1.0f ? worstAtStep : worst;
                into = std::max(into, off);
                worstLinear = std::max(worstLinear, double(std::abs(c.decode(tabled) - c.decode(exact))));
            }
        }
        EXPECT_LT(worst, 4e-6) << c.name;
        EXPECT_LT(worstAtStep, 0.25 / 1023.0) << c.name;
        EXPECT_LT(worstLinear, 0.25 * kLinearTolerance) << c.name;
        EXPECT_EQ(c.table[0], 0.0f) << c.name;
        EXPECT_NEAR(c.table[steps], 1.0f, 1e-6f) << c.name;
    }
}

// The blend goes without the grade only when nothing but the layer changes the frame.
TEST(OverlayOnNeutralGrade, OnlyTheLayerOnANeutralGradeOfAPlainCurve) {
    const qls::PipelineUniforms neutral = tavrilo::bench::newStyleUniforms();
    ASSERT_NE(neutral.flags & qls::kPipelineIdentity, 0);
    const qls::TextureOverlay layer{
        float2(1.0f, 1.0f), float2(0.0f, 0.0f), 0.35f, qls::kBlendOverlay, 0.0f, 0.0f};
    qls::CameraFrameParams srgb{};
    srgb.transfer = qls::kTransferSrgb;
    struct Case {
        const char* what;
        std::function<void(qls::PipelineUniforms&, qls::CameraFrameParams&, qls::TextureOverlay&)> change;
        bool alone;
    };
    const Case cases[] = {
        {"the layer on a neutral grade", [](auto&, auto&, auto&) {}, true},
        {"a BT.709 frame", [](auto&, auto& f, auto&) { f.transfer = qls::kTransferBt709; }, true},
        {"the compare split", [](auto&, auto& f, auto&) { f.compareSplit = 0.5f; }, true},
        {"no layer", [](auto&, auto&, auto& o) { o.amount = 0.0f; }, false},
        {"a look", [](auto& u, auto&, auto&) { u = tavrilo::bench::typicalLookUniforms(); }, false},
        {"a creative LUT", [](auto& u, auto&, auto&) { u.lutAmount = 0.5f; }, false},
        {"grain", [](auto& u, auto&, auto&) { u.grainAmount = 0.2f; }, false},
        {"the skin-mask view", [](auto&, auto& f, auto&) { f.showSkinMask = 1; }, false},
        {"a camera's input LUT", [](auto&, auto& f, auto&) { f.inputLutSize = 33.0f; }, false},
        {"an HLG frame", [](auto&, auto& f, auto&) { f.transfer = qls::kTransferHlg2020; }, false},
        {"a PQ frame", [](auto&, auto& f, auto&) { f.transfer = qls::kTransferPq2020; }, false},
        {"a BT.2020 frame", [](auto&, auto& f, auto&) { f.transfer = qls::kTransferBt2020; }, false},
    };
    for (const Case& c : cases) {
        qls::PipelineUniforms u = neutral;
        qls::CameraFrameParams f = srgb;
        qls::TextureOverlay o = layer;
        c.change(u, f, o);
        EXPECT_EQ(qlet::kernels::overlayOnNeutralGrade(u, f, o), c.alone) << c.what;
    }
}

// Every makeup element over the frame (a hand in one corner of the person mask), graded in lanes and
// by the reference.
// The dark-spot measure: single dark pixels on a flat field next to the frame's edges (their rings
// reach past them), either side of a chunk's boundary, and next to dark lines that cross only the near ring
// or only the far ring (a spot has to be darker than every point of one whole ring), on skin that may be
// cleaned.
TEST_P(CameraFrames, DarkSpotsAreCleanedAsTheReferenceCleansThem) {
    // At this width the near ring lies 3 pixels out, the far ring 5.
    const Size3 size{600, 24, 1};
    makeFrame(int(size.width), int(size.height));
    const int maxCode = (1 << GetParam().bits) - 1;
    const struct {
        int x, y;
    } spots[] = {{1, 12}, {598, 3}, {300, 1}, {20, 22}, {255, 10}, {256, 12}, {397, 12}, {395, 6}, {150, 15}};
    std::vector<int> codes(std::size_t(width) * height, int(maxCode * 0.35));
    for (int y = 0; y < height; ++y)
        codes[std::size_t(y) * width + 400] = int(maxCode * 0.15); // through (397, 12)'s near ring only
    for (int x = 100; x <= 200; ++x)
        codes[std::size_t(18) * width + x] = int(maxCode * 0.15); // through (150, 15)'s near ring
    for (const auto& spot : spots)
        codes[std::size_t(spot.y) * width + spot.x] = int(maxCode * 0.27);
    std::vector<std::uint8_t> bytes;
    for (const int v : codes) {
        if (GetParam().bits > 8) {
            bytes.push_back(std::uint8_t((v << 6) & 0xff));
            bytes.push_back(std::uint8_t((v << 6) >> 8));
        } else {
            bytes.push_back(std::uint8_t(v));
        }
    }
    ASSERT_TRUE(luma->replaceRegion({0, 0, 0, width, height, 1}, 0, bytes.data(), bytes.size() / height));
    // A skin colour everywhere, all of it to be cleaned.
    bytes.clear();
    for (int i = 0; i < chroma->width() * chroma->height(); ++i) {
        for (const int v : {int(maxCode * 0.43), int(maxCode * 0.59)}) {
            if (GetParam().bits > 8) {
                bytes.push_back(std::uint8_t((v << 6) & 0xff));
                bytes.push_back(std::uint8_t((v << 6) >> 8));
            } else {
                bytes.push_back(std::uint8_t(v));
            }
        }
    }
    ASSERT_TRUE(chroma->replaceRegion({0, 0, 0, chroma->width(), chroma->height(), 1}, 0, bytes.data(),
                                      bytes.size() / std::size_t(chroma->height())));
    const int mw = tavrilo::test::CameraTestFrame::kMaskWidth;
    const int mh = tavrilo::test::CameraTestFrame::kMaskHeight;
    const std::vector<std::uint8_t> skin(std::size_t(mw) * mh * 4, 255);
    ASSERT_TRUE(masks->replaceRegion({0, 0, 0, mw, mh, 1}, 0, skin.data(), std::size_t(mw) * 4));
    qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
    u.cleanAmount = 1.0f;
    auto output = texture(PixelFormat::bgra8Unorm, width, height);
    auto grade = [&](const qls::PipelineUniforms& uniforms) {
        run("processCameraFrame", size,
            [&](ComputeCommandEncoder& e) { bindGrade(e, uniforms, params, output); });
        return texels(*output);
    };
    acrossTargets<std::vector<float4>>(
        [&] { return grade(u); },
        [&](const std::vector<float4>& expected, const std::vector<float4>& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 255.0f, target);
        });
    // Every spot is measured as one: cleaning lifts it by a code or more.
    const std::vector<float4> cleaned = grade(u);
    qls::PipelineUniforms plain = u;
    plain.cleanAmount = 0.0f;
    const std::vector<float4> uncleaned = grade(plain);
    for (const auto& spot : spots) {
        const std::size_t i = std::size_t(spot.y) * width + spot.x;
        EXPECT_GT(cleaned[i].y - uncleaned[i].y, 0.5f / 255.0f) << spot.x << "," << spot.y;
    }
}

TEST_P(CameraFrames, MakeupMatchesTheReference) {
    // Three chunks of a row: the face across the first two, the third beside it skips the makeup.
    const Size3 size{530, 97, 1};
    makeFrame(int(size.width), int(size.height));
    const qls::MakeupShape shape = tavrilo::bench::fullMakeupShape(width, height);
    ASSERT_GT(shape.lipsColor.w, 0.0f);
    ASSERT_GT(shape.contourStrength, 0.0f);
    ASSERT_GT(shape.wingOn, 0.0f);
    // Dark dots every four pixels, darker than the ring around them: hairs for the brows and lashes.
    {
        const bool wide = GetParam().bits > 8;
        const int maxCode = (1 << GetParam().bits) - 1;
        std::vector<std::uint16_t> l16(std::size_t(width) * height);
        std::vector<std::uint8_t> l8(std::size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int v = int(maxCode * (x % 4 == 0 && y % 4 == 0 ? 0.15 : 0.55));
                l16[std::size_t(y) * width + x] = std::uint16_t(v << 6);
                l8[std::size_t(y) * width + x] = std::uint8_t(v);
            }
        ASSERT_TRUE(
            wide ? luma->replaceRegion({0, 0, 0, width, height, 1}, 0, l16.data(), std::size_t(width) * 2)
                 : luma->replaceRegion({0, 0, 0, width, height, 1}, 0, l8.data(), std::size_t(width)));
    }
    // The staged frame the cinema mode would have made.
    run("cameraToStaged", size, [&](ComputeCommandEncoder& e) {
        const qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
        e.setTexture(luma, 0);
        e.setTexture(chroma, 1);
        e.setTexture(staged, 2);
        e.setBytes(&u, sizeof u, 0);
        e.setBytes(&params, sizeof params, 1);
    });
    for (const char* lookName : {"new style", "typical"}) {
        qls::PipelineUniforms u = lookName == std::string("typical") ? tavrilo::bench::typicalLookUniforms()
                                                                     : tavrilo::bench::newStyleUniforms();
        u.lutSize = lutSize;
        for (const char* kernel : {"processCameraFrame", "processStagedFrame"}) {
            SCOPED_TRACE(std::string(lookName) + " " + kernel);
            auto output = texture(PixelFormat::bgra8Unorm, width, height);
            auto without = texture(PixelFormat::bgra8Unorm, width, height);
            acrossTargets<std::vector<float4>>(
                [&] {
                    run(kernel, size, [&](ComputeCommandEncoder& e) {
                        bindGrade(e, u, params, output);
                        e.setBytes(&shape, sizeof shape, grade::kMakeupBuffer);
                    });
                    return texels(*output);
                },
                [&](const std::vector<float4>& expected, const std::vector<float4>& got,
                    const std::string& target) { expectWithin(expected, got, 1.0f / 255.0f, target); });
            // The makeup is there to compare: the frame without it differs.
            qls::MakeupShape none{};
            run(kernel, size, [&](ComputeCommandEncoder& e) {
                bindGrade(e, u, params, without);
                e.setBytes(&none, sizeof none, grade::kMakeupBuffer);
            });
            const std::vector<float4> a = texels(*output);
            const std::vector<float4> b = texels(*without);
            int differing = 0;
            for (std::size_t i = 0; i < a.size(); ++i)
                differing +=
                    std::fabs(a[i].x - b[i].x) + std::fabs(a[i].y - b[i].y) + std::fabs(a[i].z - b[i].z) >
                    3.5f / 255.0f;
            EXPECT_GT(differing, 200);
        }
    }
}

TEST_P(CameraFrames, OtherPerFrameKernelsMatchTheReference) {
    makeFrame(41, 7);
    const Size3 size{qls::uint(width), qls::uint(height), 1};
    const qls::PipelineUniforms u = tavrilo::bench::heavyLookUniforms();

    auto stagedOut = texture(PixelFormat::rgba16Float, width, height);
    acrossTargets<std::vector<float4>>(
        [&] {
            run("cameraToStaged", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(luma, 0);
                e.setTexture(chroma, 1);
                e.setTexture(stagedOut, 2);
                e.setBytes(&u, sizeof u, 0);
                e.setBytes(&params, sizeof params, 1);
            });
            return texels(*stagedOut);
        },
        // One step of a half float near 1 (2^-10) over the linear tolerance.
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 1024.0f, "cameraToStaged " + target);
        });

    // A finished frame to overlay, dither, copy and compose: the graded frame.
    auto finished = texture(PixelFormat::bgra8Unorm, width, height);
    qlet::kernels::useLaneTargets(reference);
    run("processCameraFrame", size, [&](ComputeCommandEncoder& e) { bindGrade(e, u, params, finished); });
    qlet::kernels::useLaneTargets(0);

    qls::CameraFrameParams previewParams = params;
    previewParams.compareSplit = 0.5f;
    previewParams.showSkinMask = 1;
    auto preview = texture(PixelFormat::bgra8Unorm, width, height);
    acrossTargets<std::vector<float4>>(
        [&] {
            run("previewOverlay", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(luma, 0);
                e.setTexture(chroma, 1);
                e.setTexture(finished, 2);
                e.setTexture(preview, 3);
                e.setTexture(masks, 4);
                e.setBytes(&u, sizeof u, 0);
                e.setBytes(&previewParams, sizeof previewParams, 1);
            });
            return texels(*preview);
        },
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 255.0f, "previewOverlay " + target);
        });

    // The skin check's false colours right of the split, with the vectorscope counted: the same
    // pixels in the same bins, in every target.
    qls::CameraFrameParams checkParams = params;
    checkParams.compareSplit = 0.25f;
    checkParams.skinCheck = 1;
    checkParams.scope = 2;
    auto counters = device->newBuffer(2 * qls::kScopeBins * sizeof(std::uint32_t));
    using Checked = std::pair<std::vector<float4>, std::vector<std::uint32_t>>;
    acrossTargets<Checked>(
        [&] {
            std::memset(counters->contents(), 0, counters->length());
            run("previewOverlay", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(luma, 0);
                e.setTexture(chroma, 1);
                e.setTexture(finished, 2);
                e.setTexture(preview, 3);
                e.setTexture(masks, 4);
                e.setBytes(&u, sizeof u, 0);
                e.setBytes(&checkParams, sizeof checkParams, 1);
                e.setBuffer(counters, 0, 2);
            });
            const auto* c = static_cast<const std::uint32_t*>(counters->contents());
            return Checked{texels(*preview), std::vector<std::uint32_t>(c, c + 2 * qls::kScopeBins)};
        },
        [&](const Checked& expected, const Checked& got, const std::string& target) {
            expectWithin(expected.first, got.first, 1.0f / 255.0f, "skin check " + target);
            const auto all = [](const std::vector<std::uint32_t>& v) {
                return std::vector<std::uint32_t>(v.begin(), v.begin() + qls::kScopeBins);
            };
            EXPECT_EQ(all(expected.second), all(got.second)) << target;
            const auto skin = [](const std::vector<std::uint32_t>& v) {
                return std::accumulate(v.begin() + qls::kScopeBins, v.end(), std::uint64_t(0));
            };
            // A skin value right at 0.5 may round either way.
            EXPECT_NEAR(double(skin(got.second)), double(skin(expected.second)), 2.0) << target;
        });

    auto dithered = texture(PixelFormat::bgra8Unorm, width, height);
    const qls::uint frame = 11;
    const int dither = 1;
    acrossTargets<std::vector<float4>>(
        [&] {
            run("ditherToOutput", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(stagedOut, 0);
                e.setTexture(dithered, 1);
                e.setBytes(&frame, sizeof frame, 0);
                e.setBytes(&dither, sizeof dither, 1);
            });
            return texels(*dithered);
        },
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 255.0f, "ditherToOutput " + target);
        });

    auto linearCopy = texture(PixelFormat::bgr10a2Unorm, width, height);
    acrossTargets<std::vector<float4>>(
        [&] {
            run("linearForSrgbClient", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(finished, 0);
                e.setTexture(linearCopy, 1);
                e.setBytes(&frame, sizeof frame, 0);
            });
            return texels(*linearCopy);
        },
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 1023.0f, "linearForSrgbClient " + target);
        });

    // Turned by 10 degrees, zoomed 1.3 times, with bars.
    const float turn = 10.0f / qls::kDegreesPerRadian;
    const qls::CompositionUniforms composition{
        float2(0.52f, 0.48f), float2(std::cos(turn) / 1.3f, std::sin(turn) / 1.3f),
        float2(-std::sin(turn) / 1.3f, std::cos(turn) / 1.3f), float2(0.1f, 0.0f)};
    auto composed = texture(PixelFormat::bgra8Unorm, width, height);
    acrossTargets<std::vector<float4>>(
        [&] {
            run("composeFrame", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(stagedOut, 0);
                e.setTexture(composed, 1);
                e.setBytes(&composition, sizeof composition, 0);
            });
            return texels(*composed);
        },
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 255.0f, "composeFrame " + target);
        });
    // The same from an 8-bit frame, as the engine composes its output: the lanes gather its texels.
    acrossTargets<std::vector<float4>>(
        [&] {
            run("composeFrame", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(finished, 0);
                e.setTexture(composed, 1);
                e.setBytes(&composition, sizeof composition, 0);
            });
            return texels(*composed);
        },
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, 1.0f / 255.0f, "composeFrame from 8 bits " + target);
        });

    // A half-transparent layer in overlay mode over the staged frame.
    const qls::TextureOverlay overlay{
        float2(1.3f, 0.9f), float2(0.1f, 0.2f), 0.8f, qls::kBlendOverlay, 0.0f, 0.0f};
    auto overlaid = texture(PixelFormat::rgba32Float, width, height);
    acrossTargets<std::vector<float4>>(
        [&] {
            run("textureOverlayImage", size, [&](ComputeCommandEncoder& e) {
                e.setTexture(stagedOut, 0);
                e.setTexture(overlaid, 1);
                e.setTexture(halation, 2);
                e.setBytes(&overlay, sizeof overlay, 0);
            });
            return texels(*overlaid);
        },
        [&](const auto& expected, const auto& got, const std::string& target) {
            expectWithin(expected, got, kLinearTolerance, "textureOverlayImage " + target);
        });
}

void PrintTo(const Format& f, std::ostream* os) {
    *os << f.bits << "bit_" << (f.full ? "full" : "video") << "_transfer" << f.transfer;
}

// The four accepted 4:2:0 formats, over the transfers a camera tags.
// Framing of a noisy 8-bit frame large enough for several bands of rows per tile: the lanes within a
// code of the reference for the views framing makes, in the frame loop's tiles and in framing's own.
TEST_F(LaneKernels, FramingMatchesTheReferenceInEitherTileShape) {
    const int width = 301, height = 203;
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(random() & 0xff);
    auto source = texture(PixelFormat::bgra8Unorm, width, height);
    ASSERT_TRUE(source->replaceRegion({0, 0, 0, width, height, 1}, 0, bytes.data(), std::size_t(width) * 4));
    auto composed = texture(PixelFormat::bgra8Unorm, width, height);
    const Size3 size{qls::uint(width), qls::uint(height), 1};
    const float aspect = float(width) / float(height);
    // {turn in degrees, zoom, centre, bars}: bars alone, a zoom without a turn, the largest turns.
    struct View {
        float degrees, zoom;
        float2 center;
        float bars;
    };
    for (const View& v :
         {View{0.0f, 1.0f, float2(0.5f, 0.5f), 0.128f}, View{0.0f, 1.5f, float2(0.4f, 0.6f), 0.0f},
          View{5.0f, 1.3f, float2(0.48f, 0.45f), 0.128f}, View{-5.0f, 1.2f, float2(0.55f, 0.5f), 0.0f}}) {
        const float turn = v.degrees / qls::kDegreesPerRadian;
        const float sine = std::sin(turn), cosine = std::cos(turn);
        const qls::CompositionUniforms c{v.center, float2(cosine / v.zoom, aspect * sine / v.zoom),
                                         float2(-(sine / v.zoom) / aspect, cosine / v.zoom),
                                         float2(v.bars, 0.0f)};
        for (const Size3 group : {qlet::kernels::kFrameThreadgroup, qlet::kernels::kComposeThreadgroup}) {
            const std::string what = "turn " + std::to_string(v.degrees) + ", zoom " +
                                     std::to_string(v.zoom) + ", tiles " + std::to_string(group.width) + "x" +
                                     std::to_string(group.height);
            auto compose = [&] {
                run(
                    "composeFrame", size,
                    [&](ComputeCommandEncoder& e) {
                        e.setTexture(source, 0);
                        e.setTexture(composed, 1);
                        e.setBytes(&c, sizeof c, 0);
                    },
                    group);
                std::vector<float4> out;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        out.push_back(composed->read(x, y));
                return out;
            };
            acrossTargets<std::vector<float4>>(
                compose, [&](const auto& expected, const auto& got, const std::string& target) {
                    ASSERT_EQ(expected.size(), got.size());
                    int off = 0;
                    for (std::size_t i = 0; i < got.size(); ++i)
                        for (int k = 0; k < 4; ++k)
                            off += !close(expected[i][k], got[i][k], 1.001f / 255.0f);
                    EXPECT_EQ(off, 0) << what << " on " << target;
                });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CameraFrames,
    ::testing::Values(Format{8, false, qls::kTransferBt709}, Format{8, true, qls::kTransferSrgb},
                      Format{10, false, qls::kTransferHlg2020}, Format{10, true, qls::kTransferPq2020},
                      Format{10, false, qls::kTransferBt2020}, Format{8, false, qls::kTransferSrgb}));

} // namespace
