// The depth-of-field kernels and the whole-image kernels (buffers, an 8-bit picture, the texture
// overlay, the makeup) on a Vulkan device against the CPU device's scalar reference, on the frames
// the CPU tests use: the step, the impulse, the noisy half-focused frame and the person at the focus,
// the astronaut picture for the makeup, every blend mode for the overlay. Each kernel is compared on
// its own (the reference's result is the next kernel's input on both devices), and the whole
// depth-of-field chain end to end. Differences are counted in 8-bit codes: of the value itself for
// encoded outputs, of its sRGB encoding for linear-light ones, relative above 1.
#include "benchmarks/looks/looks.h"
#include "core/pipeline/depth_of_field.h"
#include "qls_dof.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_texture.h"
#include "tests/shaders/glsl/gpu_kernel_fixture.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using qls::float2;
using qls::float4;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
using tavrilo::test::BothDevices;
using tavrilo::test::Gpu;
using tavrilo::test::Look;
using tavrilo::test::looks;

// ---- differences ----

float srgbEncoded(float v) {
    // The curve is applied to the magnitude and the sign is put back. A negative linear value then
    // encodes to the mirror of its positive, not to the NaN that pow gives for a negative base.
    const float a = std::abs(v);
    const float e = a <= 0.0031308f ? 12.92f * a : 1.055f * std::pow(a, 1.0f / 2.4f) - 0.055f;
    return std::copysign(e, v);
}

// The distance of two values in 8-bit codes, relative above 1; NaN only matches NaN.
double codes(float expected, float got, bool linear) {
    // A NaN on one side only returns 1e9, far past any tolerance, so it always fails and sets the
    // kernel's recorded maximum.
    if (std::isnan(expected) || std::isnan(got)) return std::isnan(expected) == std::isnan(got) ? 0.0 : 1e9;
    // Infinities are compared exactly; subtracting two infinities would give NaN instead of 0.
    if (std::isinf(expected) || std::isinf(got)) return expected == got ? 0.0 : 1e9;
    if (linear) {
        expected = srgbEncoded(expected);
        got = srgbEncoded(got);
    }
    // Above 1 the distance is divided by the expected magnitude. A highlight of 4.0 off by 0.004
    // counts 0.004 * 255 / 4 = 0.255 codes, while 0.5 off by 0.004 counts 1.02.
    return std::abs(double(got) - double(expected)) * 255.0 / std::max(1.0, std::abs(double(expected)));
}

// Figures for one kernel, summed over every expectClose call made under its name.
struct Stats {
    double most = 0.0;
    // Counts channels that are not bit-identical, so it can be nonzero while the largest distance
    // is 0, e.g. 0.0 against -0.0.
    std::size_t differing = 0; // by any amount
    std::size_t channels = 0;
};

// What each kernel's comparisons came to over every case, printed when the tests end.
std::map<std::string, Stats>& record() {
    // A function-local static is built on its first use by any test and lives until the
    // environment's TearDown reads it.
    static std::map<std::string, Stats> stats;
    return stats;
}

class Report : public ::testing::Environment {
public:
    // gtest runs this once after every test. The percentage guards against a kernel with no
    // channels.
    void TearDown() override {
        std::printf("kernel                 max codes  channels differing\n");
        for (const auto& [kernel, s] : record())
            std::printf("%-22s %9.4f  %.3f%% of %zu\n", kernel.c_str(), s.most,
                        s.channels ? 100.0 * double(s.differing) / double(s.channels) : 0.0, s.channels);
        // Timings that Gpu::get() gathered while compiling the shader library and each kernel's
        // pipeline.
        std::printf("library (compiled once with no kernel): %.0f ms\n", Gpu::get().libraryMilliseconds);
        for (const auto& [kernel, ms] : Gpu::get().pipelineMilliseconds)
            std::printf("pipeline %-22s %6.0f ms (compile and create)\n", kernel.c_str(), ms);
    }
};
// Registering during static initialisation puts the report in place before RUN_ALL_TESTS; gtest
// owns and deletes the environment.
const auto* const kReport = ::testing::AddGlobalTestEnvironment(new Report);

// Every channel of a float or 8-bit texture as floats (codes / 255 for 8 bits).
std::vector<float> values(const std::vector<std::uint8_t>& bytes, PixelFormat format) {
    std::vector<float> v;
    // 32-bit float formats are copied raw. 16-bit halves are read low byte first. Every other
    // format is taken as one byte per channel scaled by 1/255, as for r8Unorm and rgba8Unorm.
    switch (format) {
    case PixelFormat::rgba32Float:
    case PixelFormat::r32Float:
        v.resize(bytes.size() / 4);
        std::memcpy(v.data(), bytes.data(), bytes.size());
        break;
    case PixelFormat::rgba16Float:
        // i + 1 < size stops before an odd trailing byte instead of reading past the end.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            v.push_back(tavrilo::gpu::halfToFloat(std::uint16_t(bytes[i] | bytes[i + 1] << 8)));
        break;
    default:
        for (std::uint8_t b : bytes)
            v.push_back(float(b) / 255.0f);
    }
    return v;
}

// The comparison and upload helpers the depth-of-field and whole-image tests share; BothDevices
// supplies texture, buffer, run and bytesOf.
class KernelsOnBoth : public BothDevices {
protected:
    // Every channel within `tolerance` codes of the reference; the figures go to the record.
    void expectClose(const std::string& kernel, const std::vector<float>& expected,
                     const std::vector<float>& got, const std::string& what, bool linear = false,
                     double tolerance = 1.0) {
        // ASSERT only returns from this helper. The test goes on, but nothing is recorded for this
        // call.
        ASSERT_EQ(expected.size(), got.size()) << what;
        Stats& s = record()[kernel];
        // At most five failures are reported per call so a broken kernel does not flood the log.
        // Every channel still counts towards the figures.
        int reported = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const double d = codes(expected[i], got[i], linear);
            s.most = std::max(s.most, d);
            // memcmp counts bit differences, including 0 against -0 and NaNs with different
            // payloads, which codes treats as equal.
            s.differing += std::memcmp(&expected[i], &got[i], sizeof(float)) != 0;
            if (d > tolerance && ++reported <= 5)
                ADD_FAILURE() << kernel << ", " << what << ": value " << i << " is " << got[i]
                              << ", the reference " << expected[i] << " (" << d << " codes)";
        }
        s.channels += got.size();
    }
    void expectClose(const std::string& kernel, const Pair& output, const std::string& what,
                     bool linear = false, double tolerance = 1.0) {
        // Both sides are decoded in the CPU texture's format; the pair's two textures are made
        // with the same format.
        const PixelFormat format = output.cpu->pixelFormat();
        expectClose(kernel, values(bytesOf(*output.cpu), format), values(bytesOf(*output.gpu), format), what,
                    linear, tolerance);
    }

    // A float texture from floats (RGBA16Float takes halves of them).
    Pair floats(PixelFormat format, int w, int h, const std::vector<float>& v) {
        // For half formats each float is rounded to a half first. Row bytes are total bytes over
        // height: a 16 x 12 RGBA16Float field is 768 halves, 1536 bytes, 128 bytes a row.
        if (format == PixelFormat::rgba16Float || format == PixelFormat::r16Float) {
            std::vector<std::uint16_t> halves;
            for (float f : v)
                halves.push_back(tavrilo::gpu::floatToHalf(f));
            return texture(format, w, h, halves.data(), halves.size() * 2 / std::size_t(h));
        }
        return texture(format, w, h, v.data(), v.size() * 4 / std::size_t(h));
    }
};

// ---- depth of field ----

struct DofCase {
    // One depth-of-field frame. Colour and disparity are functions of the texel, each at its own
    // resolution; the disparity map is smaller than the frame.
    std::string name;
    int width, height;
    std::function<float4(int, int)> colour;
    int disparityWidth, disparityHeight;
    PixelFormat disparityFormat;
    std::function<float(int, int)> disparity;
    // Left empty, the chain binds a single black texel as the mask.
    std::function<float(int, int)> person; // none: no mask
    // Both radii overwrite the values makeDofUniforms chose.
    float maxRadius;
    float personRadius;
};

// An opaque grey of level v.
float4 grey(float v) { return float4(v, v, v, 1.0f); }

std::vector<DofCase> dofCases() {
    // Fixed seeds and function-local statics give every call the same frames. dofCases is called
    // by each test, the instantiation and the name generator, and cases index these vectors by y *
    // width + x.
    static std::vector<float> noise = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> level(0.0f, 0.8f);
        std::vector<float> v(128 * 64);
        for (float& f : v)
            f = level(random);
        return v;
    }();
    static std::vector<float4> colours = [] {
        std::mt19937 random(5);
        // Levels up to 1.4 put highlights past 1 into the odd-sized frame.
        std::uniform_real_distribution<float> level(0.0f, 1.4f);
        std::vector<float4> v(37 * 23);
        for (float4& c : v)
            c = float4(level(random), level(random), level(random), 1.0f);
        return v;
    }();
    // Far 0, near 1, the focus at 1, as the CPU tests have them.
    return {
        {"a step", 128, 64, [](int x, int) { return grey(x < 64 ? 0.0f : 0.5f); }, 32, 16,
         PixelFormat::r32Float, [](int, int) { return 0.0f; }, nullptr, 8.0f, 0.0f},
        {"an impulse", 128, 64, [](int x, int y) { return grey(x == 64 && y == 32 ? 0.5f : 0.0f); }, 32, 16,
         PixelFormat::r32Float, [](int, int) { return 0.0f; }, nullptr, 8.0f, 0.0f},
        {"noise half in focus", 128, 64, [](int x, int y) { return grey(noise[std::size_t(y * 128 + x)]); },
         32, 16, PixelFormat::r32Float, [](int x, int) { return x < 16 ? 1.0f : 0.0f; }, nullptr, 12.0f,
         0.0f},
        {"a person at the focus", 128, 64,
         [](int x, int y) { return grey((x / 2 + y / 2) % 2 == 0 ? 0.2f : 0.6f); }, 32, 16,
         PixelFormat::r32Float, [](int, int) { return 0.9f; },
         [](int x, int) { return x < 16 ? 1.0f : 0.0f; }, 24.0f, 0.4f},
        // Odd sides, colours with highlights past 1, a half-float map and a soft mask.
        {"odd colour frame", 37, 23, [](int x, int y) { return colours[std::size_t(y * 37 + x)]; }, 9, 6,
         PixelFormat::r16Float, [](int x, int y) { return float(x) / 8.0f * float(y + 1) / 6.0f; },
         [](int x, int y) { return float(x + y) / 13.0f; }, 6.0f, 2.0f},
    };
}

// The parameter is an index into dofCases.
class DofKernels : public KernelsOnBoth, public ::testing::WithParamInterface<int> {
protected:
    // Sent as raw bytes at binding 0, so its two 32-bit fields must keep the order and sizes the
    // box kernels read.
    struct BoxParams {
        std::int32_t radius;
        std::int32_t horizontal;
    };

    // One kernel's output, compared when each kernel gets the reference's inputs.
    Pair checked(const std::string& kernel, const Pair& output, const std::string& what) {
        // In the whole-chain test, each device's own output passes on unchecked, so differences
        // add up through the chain.
        if (!isolated) return output;
        expectClose(kernel, output, what);
        // After checking, the next kernel is handed sameOnBoth's pair instead of each device's own
        // output, so its comparison sees only its own error.
        return sameOnBoth(output);
    }

    Pair axis(const std::string& kernel, const Pair& from, int radius, const std::string& what) {
        Pair result = from;
        // A separable pass: horizontal first, then vertical. The vertical pass reads the
        // horizontal pass's result, checked when isolated.
        for (int horizontal : {1, 0}) {
            // Each pass writes a new texture of the source's format and size.
            const Pair to = texture(from.cpu->pixelFormat(), from.cpu->width(), from.cpu->height());
            const BoxParams params{radius, horizontal};
            run(kernel, Size3{qls::uint(to.cpu->width()), qls::uint(to.cpu->height()), 1},
                [&](const Binder& b) {
                    b.texture(0, result);
                    b.texture(1, to);
                    b.bytes(&params, sizeof params, 0);
                });
            result = checked(kernel, to, what + (horizontal ? " across" : " down"));
        }
        return result;
    }

    // The passes' chain as the depth-of-field passes run it; returns the composite.
    Pair chain(const DofCase& c) {
        // Half sizes use integer division: 37 x 23 gives 18 x 11.
        const int w = c.width, h = c.height, hw = w / 2, hh = h / 2;
        const int dw = c.disparityWidth, dh = c.disparityHeight;
        std::vector<float> rgba, disparityValues;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float4 v = c.colour(x, y);
                rgba.insert(rgba.end(), {v.x, v.y, v.z, v.w});
            }
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                disparityValues.push_back(c.disparity(x, y));
        // The frame is uploaded as RGBA16Float, so both devices start from the same half-rounded
        // colours.
        const Pair frame = floats(PixelFormat::rgba16Float, w, h, rgba);
        const Pair disparity = floats(c.disparityFormat, dw, dh, disparityValues);
        // The person mask in 8-bit codes, as the segmenter gives it; a black texel for none.
        std::vector<std::uint8_t> maskBytes{0};
        int mw = 1, mh = 1;
        if (c.person) {
            mw = dw;
            mh = dh;
            maskBytes.resize(std::size_t(mw * mh));
            for (int y = 0; y < mh; ++y)
                for (int x = 0; x < mw; ++x)
                    maskBytes[std::size_t(y * mw + x)] =
                        std::uint8_t(std::lround(255.0f * std::clamp(c.person(x, y), 0.0f, 1.0f)));
        }
        const Pair mask = texture(PixelFormat::r8Unorm, mw, mh, maskBytes.data(), std::size_t(mw));
        qls::DofUniforms u = qlet::pipeline::makeDofUniforms({0.0f, 1.0f, 1.0f}, 100, 1920);
        u.maxRadius = c.maxRadius;
        u.personRadius = c.personRadius;
        const std::string what = c.name;
        // One thread per texel of the given output.
        auto grid = [](const Pair& p) {
            return Size3{qls::uint(p.cpu->width()), qls::uint(p.cpu->height()), 1};
        };

        Pair half = texture(PixelFormat::rgba32Float, hw, hh);
        Pair guide = texture(PixelFormat::rgba32Float, hw, hh);
        // Writes the half-resolution colour and the guide from the full frame; both are checked as
        // outputs of dofHalf.
        run("dofHalf", grid(half), [&](const Binder& b) {
            b.texture(0, frame);
            b.texture(1, half);
            b.texture(2, guide);
        });
        half = checked("dofHalf", half, what + " half");
        guide = checked("dofHalf", guide, what + " guide");

        Pair moments[4];
        for (Pair& m : moments)
            m = texture(PixelFormat::rgba32Float, dw, dh);
        // Four moment textures at disparity resolution, from the guide and the disparity.
        run("dofMoments", grid(moments[0]), [&](const Binder& b) {
            b.texture(0, guide);
            b.texture(1, disparity);
            for (int i = 0; i < 4; ++i)
                b.texture(2 + i, moments[i]);
            b.bytes(&u, sizeof u, 0);
        });
        Pair boxed[4];
        // Each moment is checked before its box pass reads it, and each is blurred on its own with
        // the guide radius.
        for (int i = 0; i < 4; ++i)
            boxed[i] =
                axis("dofBox", checked("dofMoments", moments[i], what + " moment " + std::to_string(i)),
                     qls::kDofGuideRadius, what + " moment " + std::to_string(i));

        Pair coefficients = texture(PixelFormat::rgba32Float, dw, dh);
        // The four boxed moments give the coefficients, which are box-blurred in turn.
        run("dofCoefficients", grid(coefficients), [&](const Binder& b) {
            for (int i = 0; i < 4; ++i)
                b.texture(i, boxed[i]);
            b.texture(4, coefficients);
            b.bytes(&u, sizeof u, 0);
        });
        coefficients = checked("dofCoefficients", coefficients, what);
        const Pair boxedCoefficients =
            axis("dofBox", coefficients, qls::kDofGuideRadius, what + " coefficients");

        Pair coc = texture(PixelFormat::r32Float, w, h);
        // A full-resolution circle of confusion from the frame, the blurred coefficients, the
        // disparity map and the mask.
        run("dofCocFull", grid(coc), [&](const Binder& b) {
            b.texture(0, frame);
            b.texture(1, boxedCoefficients);
            b.texture(2, disparity);
            b.texture(3, mask);
            b.texture(4, coc);
            b.bytes(&u, sizeof u, 0);
        });
        coc = checked("dofCocFull", coc, what);
        // The erosion runs through the same two-pass helper, with the radius from the uniforms.
        const Pair eroded = axis("dofErode", coc, int(u.erosionRadius), what);

        // The gather's source levels, each its own texture here, then one mipmapped texture.
        const int levelCount =
            std::min(3, tavrilo::gpu::TextureDescriptor::texture2D(PixelFormat::rgba32Float, hw, hh, true)
                            .mipmapLevelCount);
        std::vector<Pair> levels{texture(PixelFormat::rgba32Float, hw, hh)};
        Pair halfCoc = texture(PixelFormat::r32Float, hw, hh);
        // Writes the gather's level-0 colour and the half-resolution CoC from the frame and the
        // eroded CoC.
        run("dofSource", grid(levels[0]), [&](const Binder& b) {
            b.texture(0, frame);
            b.texture(1, eroded);
            b.texture(2, levels[0]);
            b.texture(3, halfCoc);
            b.bytes(&u, sizeof u, 0);
        });
        levels[0] = checked("dofSource", levels[0], what + " source");
        halfCoc = checked("dofSource", halfCoc, what + " half CoC");
        for (int l = 1; l < levelCount; ++l) {
            // Each level halves the one above it, at least 1 texel a side: 18 x 11, then 9 x 5,
            // then 4 x 2.
            Pair below = texture(PixelFormat::rgba32Float, std::max(hw >> l, 1), std::max(hh >> l, 1));
            run("dofDownsample", grid(below), [&](const Binder& b) {
                // Reads levels.back() before the push_back below makes the new level the back.
                b.texture(0, levels.back());
                b.texture(1, below);
            });
            levels.push_back(checked("dofDownsample", below, what + " level " + std::to_string(l)));
        }
        // The gather reads its levels from one mipmapped texture. The checked levels are copied
        // into it per level at 16 bytes a texel, four floats.
        auto d = tavrilo::gpu::TextureDescriptor::texture2D(PixelFormat::rgba32Float, hw, hh, true);
        d.mipmapLevelCount = levelCount;
        d.usage = tavrilo::gpu::usageShaderRead;
        const Pair source{cpu->newTexture(d), device->newTexture(d)};
        EXPECT_TRUE(source.cpu && source.gpu);
        for (int l = 0; l < levelCount; ++l) {
            const int lw = levels[std::size_t(l)].cpu->width(), lh = levels[std::size_t(l)].cpu->height();
            const auto cpuBytes = bytesOf(*levels[std::size_t(l)].cpu);
            const auto gpuBytes = bytesOf(*levels[std::size_t(l)].gpu);
            EXPECT_TRUE(
                source.cpu->replaceRegion({0, 0, 0, lw, lh, 1}, l, cpuBytes.data(), std::size_t(lw) * 16));
            EXPECT_TRUE(
                source.gpu->replaceRegion({0, 0, 0, lw, lh, 1}, l, gpuBytes.data(), std::size_t(lw) * 16));
        }
        Pair blurred = texture(PixelFormat::rgba32Float, hw, hh);
        // Gathers the blurred half-resolution colour from the levels, the half colour and the half
        // CoC.
        run("dofGather", grid(blurred), [&](const Binder& b) {
            b.texture(0, source);
            b.texture(1, half);
            b.texture(2, halfCoc);
            b.texture(3, blurred);
            b.bytes(&u, sizeof u, 0);
        });
        blurred = checked("dofGather", blurred, what);

        Pair output = texture(PixelFormat::rgba16Float, w, h);
        // Mixes frame and blur by the eroded CoC. The output goes back uncompared; each test
        // compares it under its own name.
        run("dofComposite", grid(output), [&](const Binder& b) {
            b.texture(0, frame);
            b.texture(1, blurred);
            b.texture(2, eroded);
            b.texture(3, output);
        });
        return output;
    }

    // Chooses between per-kernel checking and the unchecked whole chain; each test sets it before
    // calling chain.
    bool isolated = true;
};

TEST_P(DofKernels, EachKernelMatchesTheReference) {
    const DofCase c = dofCases()[std::size_t(GetParam())];
    // Every kernel is compared on the reference's inputs, and the composite last.
    isolated = true;
    const Pair output = chain(c);
    expectClose("dofComposite", output, c.name);
}

// Each device's own results all the way: what the frame shows.
TEST_P(DofKernels, TheWholeChainMatchesTheReference) {
    const DofCase c = dofCases()[std::size_t(GetParam())];
    // Only the final composite is compared, with each device's errors carried through.
    isolated = false;
    const Pair output = chain(c);
    expectClose("depth of field chained", output, c.name);
}

// One instance per case. Names keep only letters and digits, with other characters replaced by
// '_', so "a step" becomes a_step.
INSTANTIATE_TEST_SUITE_P(Frames, DofKernels, ::testing::Range(0, int(dofCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = dofCases()[std::size_t(info.param)].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// ---- the whole-image kernels ----

struct Picture {
    // A crop in 8-bit RGBA, 4 bytes a pixel, rows packed.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The astronaut portrait python3-skimage ships (public domain, 512 x 512), cut to `w` x `h` at (x, y).
Picture astronaut(int x0, int y0, int w, int h) {
    // The test fails, not skips, when this file is missing.
    const std::filesystem::path file = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << file << " (python3-skimage)";
    // Asking for RGBA before PNG_IMAGE_SIZE sizes the buffer at 4 bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> all(PNG_IMAGE_SIZE(image));
    // A failed header read leaves width 0. The empty Picture returned then has width 0, which the
    // callers' ASSERT_EQ on width stops on.
    if (image.width == 0 || !png_image_finish_read(&image, nullptr, all.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    // The crop is not bounds-checked: x0 + w and y0 + h must stay within the image.
    Picture p{w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4))};
    for (int y = 0; y < h; ++y)
        std::memcpy(&p.rgba[std::size_t(y * w * 4)],
                    &all[(std::size_t(y0 + y) * image.width + std::size_t(x0)) * 4], std::size_t(w) * 4);
    return p;
}

// Turns the picture's 8-bit codes, scaled to 0..1, into linear values for the kernels that take
// linear input.
float srgbDecoded(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

using WholeImages = KernelsOnBoth;

// Pixels in buffers with the skin mask in w; threads past the count and a buffer shorter than it
// leave memory alone.
TEST_F(WholeImages, ProcessLinearBufferMatchesTheReference) {
    // 23 x 11 = 253 pixels, read as one flat row by count.
    const int width = 23, height = 11, count = width * height;
    std::vector<float4> pixels;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < count; ++i) {
        // Red ramps from 0.05 to just under 1.15, past 1. The w mask cycles 0, 1/3, 2/3, 1.
        const float t = float(i) / float(count);
        pixels.emplace_back(0.05f + 1.1f * t, 0.9f * (1.0f - t), 0.3f + 0.2f * float(i % 3),
                            float(i % 4) / 3.0f);
    }
    // A NaN channel and out-of-range values test the kernel and the comparison's NaN and relative
    // rules.
    pixels[5] = float4(nan, 0.2f, 0.3f, 1.0f);
    pixels[6] = float4(40.0f, -0.1f, 0.0f, 0.5f);
    const auto input = buffer(std::size_t(count) * sizeof(float4), pixels.data());
    const qlet::kernels::BufferGeometry geometry{float2(float(width), float(height)), qls::uint(width),
                                                 qls::uint(count)};
    for (const Look& look : looks()) {
        // Two more pixels than the count, with two more threads. Their last eight floats must
        // still read 0 on the device.
        const auto output = buffer(std::size_t(count + 2) * sizeof(float4));
        run("processLinearBuffer", Size3{qls::uint(count + 2), 1, 1}, [&](const Binder& b) {
            b.buffer(0, input);
            b.buffer(1, output);
            b.bytes(&look.uniforms, sizeof look.uniforms, 2);
            b.bytes(&geometry, sizeof geometry, 3);
        });
        const auto* e = static_cast<const float*>(output.cpu->contents());
        const auto* g = static_cast<const float*>(output.gpu->contents());
        // Linear output, so the distances are taken on sRGB encodings.
        expectClose("processLinearBuffer", std::vector<float>(e, e + (count + 2) * 4),
                    std::vector<float>(g, g + (count + 2) * 4), look.name, true);
        for (int i = count * 4; i < (count + 2) * 4; ++i)
            EXPECT_EQ(g[i], 0.0f) << "past the count, " << i;
    }
    // The count says more than the input holds: only what both buffers hold is written.
    const qlet::kernels::BufferGeometry tooMany{geometry.size, geometry.width, qls::uint(count + 8)};
    const qls::PipelineUniforms typical = tavrilo::bench::typicalLookUniforms();
    const auto output = buffer(std::size_t(count + 8) * sizeof(float4));
    run("processLinearBuffer", Size3{qls::uint(count + 8), 1, 1}, [&](const Binder& b) {
        b.buffer(0, input);
        b.buffer(1, output);
        b.bytes(&typical, sizeof typical, 2);
        b.bytes(&tooMany, sizeof tooMany, 3);
    });
    const auto* g = static_cast<const float*>(output.gpu->contents());
    for (int i = count * 4; i < (count + 8) * 4; ++i)
        EXPECT_EQ(g[i], 0.0f) << "past the input, " << i;
}

// The astronaut's face through every product at once, with varying hair weights and body skin.
TEST_F(WholeImages, MakeupOnTheAstronautMatchesTheReference) {
    // 150 x 150 around the face (x 175..275, y 60..190), which the synthetic face's outline covers.
    const Picture picture = astronaut(147, 50, 150, 150);
    ASSERT_EQ(picture.width, 150);
    // The shape is made for a 150 x 150 picture, matching the pixel positions passed below.
    const qls::MakeupShape shape = tavrilo::bench::fullMakeupShape(150, 150);
    // Lips and contour must be active, or comparing two unchanged pictures would prove nothing.
    ASSERT_GT(shape.lipsColor.w, 0.0f);
    ASSERT_GT(shape.contourStrength, 0.0f);
    const int count = picture.width * picture.height;
    std::vector<float4> pixels;
    std::vector<float2> positions;
    std::vector<float> body;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* q = &picture.rgba[std::size_t(i) * 4];
        // Hair weights cycle 0, 0.25, 0.5, 0.75, 1 with i: i = 1 gives 7 % 5 = 2, so 0.5.
        const float hair = float((i * 7) % 5) / 4.0f;
        pixels.emplace_back(srgbDecoded(q[0] / 255.0f), srgbDecoded(q[1] / 255.0f),
                            srgbDecoded(q[2] / 255.0f), hair);
        // Positions are pixel centres in pixels, row-major by the picture's width.
        positions.emplace_back(float(i % picture.width) + 0.5f, float(i / picture.width) + 0.5f);
        // Body skin cycles 0, 0.5, 1.
        body.push_back(float(i % 3) / 2.0f);
    }
    const auto input = buffer(pixels.size() * sizeof(float4), pixels.data());
    const auto where = buffer(positions.size() * sizeof(float2), positions.data());
    const auto skin = buffer(body.size() * sizeof(float), body.data());
    // Two pixels past the count stay as they were.
    const auto output = buffer((pixels.size() + 2) * sizeof(float4));
    // The kernel is told the count at binding 4 and sent two threads more.
    const qls::uint n = qls::uint(count);
    run("applyMakeupBuffer", Size3{n + 2, 1, 1}, [&](const Binder& b) {
        b.buffer(0, input);
        b.buffer(1, where);
        b.buffer(2, output);
        b.bytes(&shape, sizeof shape, 3);
        b.bytes(&n, sizeof n, 4);
        b.buffer(5, skin);
    });
    const auto* e = static_cast<const float*>(output.cpu->contents());
    const auto* g = static_cast<const float*>(output.gpu->contents());
    const std::vector<float> expected(e, e + (count + 2) * 4);
    const std::vector<float> got(g, g + (count + 2) * 4);
    expectClose("applyMakeupBuffer", expected, got, "the astronaut", true);
    for (int i = count * 4; i < (count + 2) * 4; ++i)
        EXPECT_EQ(got[std::size_t(i)], 0.0f) << "past the count, " << i;
    // The makeup is there to compare: many pixels changed.
    int changed = 0;
    // Counts pixels whose reference red moved more than 2e-3 from the input. More than 500 of
    // 22500 shows the makeup took effect.
    for (int i = 0; i < count; ++i)
        changed += std::abs(expected[std::size_t(i) * 4] - pixels[std::size_t(i)].x) > 2e-3f;
    EXPECT_GT(changed, 500);
}

// The astronaut graded from its 8-bit sRGB codes with bloom and halation fields, dithered.
TEST_F(WholeImages, RenderSrgbImageMatchesTheReference) {
    const Picture picture = astronaut(100, 40, 61, 45);
    ASSERT_EQ(picture.width, 61);
    // An odd 61 x 45 crop, uploaded as 8-bit codes with rows of 61 * 4 bytes.
    const Pair input = texture(PixelFormat::rgba8Unorm, 61, 45, picture.rgba.data(), 61 * 4);
    std::vector<float> field;
    // A 16 x 12 field: red ramps across each row, green is 0.5, blue falls by 0.05 a row, alpha is
    // 1.
    for (int i = 0; i < 16 * 12; ++i)
        field.insert(field.end(),
                     {0.1f + 0.8f * float(i % 16) / 15.0f, 0.5f, 0.9f - 0.05f * float(i / 16), 1.0f});
    const Pair bloom = floats(PixelFormat::rgba16Float, 16, 12, field);
    // Reversing the flat vector reverses both the pixel order and each pixel's channels. The
    // halation field's pixels read (1, blue, 0.5, red), with the red ramp in alpha.
    std::reverse(field.begin(), field.end());
    const Pair halation = floats(PixelFormat::rgba16Float, 16, 12, field);
    for (const Look& look : looks()) {
        // The frame number goes in at binding 1; two values are checked on both devices.
        for (qls::uint frame : {0u, 11u}) {
            Pair output = texture(PixelFormat::rgba8Unorm, 61, 45);
            run("renderSrgbImage", Size3{61, 45, 1}, [&](const Binder& b) {
                b.texture(0, input);
                b.texture(1, output);
                b.texture(2, bloom);
                b.texture(3, halation);
                b.bytes(&look.uniforms, sizeof look.uniforms, 0);
                b.bytes(&frame, sizeof frame, 1);
            });
            // 8-bit output, compared code for code, not through the sRGB curve.
            expectClose("renderSrgbImage", output, look.name + " frame " + std::to_string(frame));
        }
    }
}

// A premultiplied layer with three levels over a linear picture, tiled and moved so it repeats,
// read between levels: each blend mode, and an unknown one (screen).
TEST_F(WholeImages, TextureOverlayMatchesTheReferenceInEveryBlendMode) {
    const Picture picture = astronaut(180, 80, 47, 31);
    ASSERT_EQ(picture.width, 47);
    std::vector<float> linear;
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        linear.push_back(i % 4 == 3 ? 0.75f : srgbDecoded(picture.rgba[i] / 255.0f));
    const Pair input = floats(PixelFormat::rgba32Float, 47, 31, linear);
    const Pair layer = premultipliedLayer(16, 12, 3, 4);
    for (int mode : {qls::kBlendScreen, qls::kBlendOverlay, qls::kBlendSoftLight, qls::kBlendMultiply,
                     qls::kBlendAdd, 7}) {
        // Level 0, a read between levels 0 and 1, and 2.5, between levels 2 and 3, the layer
        // having three.
        for (float lod : {0.0f, 0.6f, 2.5f}) {
            qls::TextureOverlay overlay{};
            // Scale above 1 and a negative offset carry coordinates out of 0..1, so the layer
            // repeats across the picture.
            overlay.scale = float2(2.3f, 1.7f);
            overlay.offset = float2(-0.37f, 0.21f);
            overlay.amount = 0.8f;
            overlay.mode = mode;
            overlay.lod = lod;
            Pair output = texture(PixelFormat::rgba32Float, 47, 31);
            run("textureOverlayImage", Size3{47, 31, 1}, [&](const Binder& b) {
                b.texture(0, input);
                b.texture(1, output);
                b.texture(2, layer);
                b.bytes(&overlay, sizeof overlay, 0);
            });
            // The overlay's output is linear, so it is compared on sRGB encodings.
            expectClose("textureOverlayImage", output,
                        "mode " + std::to_string(mode) + " level " + std::to_string(lod), true);
        }
    }
}

} // namespace
