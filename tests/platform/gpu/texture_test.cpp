// Texel formats, host access, reads, writes and sampling of the compute device's textures.
#include "platform/gpu/device.h"
#include "platform/gpu/half_rows.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tavrilo::gpu::cpu {
namespace {

using qls::float2;
using qls::float3;
using qls::float4;

// Returns one device shared by every test in this file. The function-local static is built on the
// first call and kept until the program ends, so each test reuses it instead of creating its own.
std::shared_ptr<Device> testDevice() {
    static std::shared_ptr<Device> device = tavrilo::gpu::cpu::Device::create({2, nullptr});
    return device;
}

// ---- format round trips ----

struct FormatCase {
    // Used by PrintTo and by the instantiation's name generator, so it must be a valid gtest name
    // made of letters, digits and underscores.
    const char* name;
    PixelFormat format;
    // The value handed to write(). A format with fewer channels ignores the extra ones, so several
    // cases fill them with numbers that must not show up in readBack.
    float4 written;
    // What read() must give back. The channels a format lacks come back as 0, and alpha as 1, as
    // the R8 and RG cases expect.
    float4 readBack;
    std::vector<std::uint8_t> stored; // the texel's bytes, little-endian
};

// gtest finds this overload by argument lookup when it prints a parameter. Printing only the name
// keeps failure messages short instead of dumping the byte vector.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Expands 16-bit codes into bytes, low byte first, so an expected texel can be written as its
// codes. For example, 32768 (0x8000) becomes {0x00, 0x80}, and 65535 becomes {0xff, 0xff}.
std::vector<std::uint8_t> le16(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes;
    for (auto v : values) {
        bytes.push_back(std::uint8_t(v & 0xff));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    return bytes;
}

// Splits one 32-bit word into four bytes, least significant first. For example, (2u << 30) alone
// puts 0x80 in the last byte and zeros in the other three.
std::vector<std::uint8_t> le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

class FormatRoundTrip : public ::testing::TestWithParam<FormatCase> {};

// Writes one texel at (1, 1) of a 3 x 2 texture, copies just that texel's bytes out, then reads it
// back as floats. This checks the stored encoding and the decoding separately. An interior texel
// is used so the test also checks that both calls address the right offset, not just the start of
// the level.
TEST_P(FormatRoundTrip, StoresCodesAndReadsThemBack) {
    const FormatCase& c = GetParam();
    auto texture = testDevice()->newCpuTexture(TextureDescriptor::texture2D(c.format, 3, 2));
    ASSERT_TRUE(texture);
    texture->write(c.written, 1, 1);

    // The buffer holds exactly one texel. Its size is also passed as the bytes per row of the
    // one-texel region, which is the smallest row getBytes could accept.
    std::vector<std::uint8_t> bytes(bytesPerPixel(c.format));
    ASSERT_TRUE(texture->getBytes(bytes.data(), bytes.size(), Region{1, 1, 0, 1, 1, 1}, 0));
    EXPECT_EQ(bytes, c.stored);

    // EXPECT_FLOAT_EQ allows a few units in the last place. The stored bytes were already compared
    // exactly, so this check only needs the decoded value to be close.
    const float4 v = texture->read(1, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(v[i], c.readBack[i]) << "channel " << i;
}

// Writing NaN into a unorm format must store code 0, as the R8_clamps_and_nan case expects.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Unorm codes are round(clamp(v, 0, 1) * max), halves to even: 0.5 * 255 = 127.5 -> 128,
// 0.5 * 65535 = 32767.5 -> 32768, 0.5 * 1023 = 511.5 -> 512, 0.5 * 3 = 1.5 -> 2.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatRoundTrip,
    ::testing::Values(
        FormatCase{"R8", PixelFormat::r8Unorm, float4(0.5f, 0.7f, 0.1f, 0.2f), float4(128.0f / 255, 0, 0, 1), {128}},
        FormatCase{"R8_clamps_and_nan", PixelFormat::r8Unorm, float4(kNaN, 0, 0, 0), float4(0, 0, 0, 1), {0}},
        FormatCase{"RG8_clamps", PixelFormat::rg8Unorm, float4(-0.5f, 1.5f, 0, 0), float4(0, 1, 0, 1), {0, 255}},
        FormatCase{"RG8_rounds", PixelFormat::rg8Unorm, float4(0.2f, 0.8f, 0, 0),
                   float4(51.0f / 255, 204.0f / 255, 0, 1), {51, 204}},
        FormatCase{"R16", PixelFormat::r16Unorm, float4(0.5f, 0, 0, 0), float4(32768.0f / 65535, 0, 0, 1),
                   le16({32768})},
        FormatCase{"RG16", PixelFormat::rg16Unorm, float4(0.25f, 1.0f, 0, 0),
                   float4(16384.0f / 65535, 1, 0, 1), le16({16384, 65535})}, // 16383.75 -> 16384
        FormatCase{"RGBA8", PixelFormat::rgba8Unorm, float4(1.0f, 0.0f, 0.5f, 0.25f),
                   float4(1, 0, 128.0f / 255, 64.0f / 255), {255, 0, 128, 64}}, // 63.75 -> 64
        FormatCase{"BGRA8_stores_blue_first", PixelFormat::bgra8Unorm, float4(1.0f, 0.5f, 0.0f, 1.0f),
                   float4(1, 128.0f / 255, 0, 1), {0, 128, 255, 255}},
        // Blue in bits 0-9, green 10-19, red 20-29, alpha 30-31.
        FormatCase{"BGR10A2", PixelFormat::bgr10a2Unorm, float4(1.0f, 0.5f, 0.0f, 0.5f),
                   float4(1, 512.0f / 1023, 0, 2.0f / 3), le32((1023u << 20) | (512u << 10) | (2u << 30))},
        FormatCase{"BGR10A2_blue", PixelFormat::bgr10a2Unorm, float4(0.0f, 0.0f, 0.1f, 1.0f),
                   float4(0, 0, 102.0f / 1023, 1), le32(102u | (3u << 30))}, // 102.3 -> 102
        FormatCase{"R16F", PixelFormat::r16Float, float4(1.0f, 0, 0, 0), float4(1, 0, 0, 1), le16({0x3c00})},
        // 0.1 lies between the halves 0x2e66 (0.0999755859375) and 0x2e67 (0.10003662109375),
        // nearer the first.
        FormatCase{"RG16F", PixelFormat::rg16Float, float4(-2.0f, 0.1f, 0, 0), float4(-2, 0.0999755859375f, 0, 1),
                   le16({0xc000, 0x2e66})},
        FormatCase{"RGBA16F", PixelFormat::rgba16Float, float4(65504.0f, 65520.0f, 5.9604644775390625e-8f, 0.5f),
                   float4(65504.0f, std::numeric_limits<float>::infinity(), 5.9604644775390625e-8f, 0.5f),
                   le16({0x7bff, 0x7c00, 0x0001, 0x3800})},
        FormatCase{"R32F", PixelFormat::r32Float, float4(1.0e-30f, 0, 0, 0), float4(1.0e-30f, 0, 0, 1),
                   le32(std::bit_cast<std::uint32_t>(1.0e-30f))},
        FormatCase{"RG32F", PixelFormat::rg32Float, float4(-3.25f, 7.5f, 0, 0), float4(-3.25f, 7.5f, 0, 1),
                   [] {
                       // Concatenates the two floats' little-endian bytes, red first, matching the
                       // channel order of an rg32Float texel.
                       auto a = le32(std::bit_cast<std::uint32_t>(-3.25f));
                       auto b = le32(std::bit_cast<std::uint32_t>(7.5f));
                       a.insert(a.end(), b.begin(), b.end());
                       return a;
                   }()},
        FormatCase{"RGBA32F", PixelFormat::rgba32Float, float4(1, 2, 3, 4), float4(1, 2, 3, 4),
                   [] {
                       // Builds the 16 bytes of four floats in channel order, each float in
                       // little-endian order.
                       std::vector<std::uint8_t> bytes;
                       for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) {
                           auto b = le32(std::bit_cast<std::uint32_t>(v));
                           bytes.insert(bytes.end(), b.begin(), b.end());
                       }
                       return bytes;
                   }()}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Half conversion at the awkward places: ties go to even, subnormals, overflow, NaN.
struct HalfCase {
    // A float passed to floatToHalf. The code is the expected 16-bit half bit pattern, with the
    // sign in the top bit.
    float value;
    std::uint16_t code;
};

// Prints the float so a failing case is named by its input value.
void PrintTo(const HalfCase& c, std::ostream* os) { *os << c.value; }

class HalfConversion : public ::testing::TestWithParam<HalfCase> {};

// Checks only floatToHalf. The reverse direction is covered by the round-trip test below.
TEST_P(HalfConversion, RoundsToNearestEven) { EXPECT_EQ(floatToHalf(GetParam().value), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(Codes, HalfConversion,
                         ::testing::Values(HalfCase{1.0f + 0x1p-11f, 0x3c00},     // tie, stays even
                                           HalfCase{1.0f + 3 * 0x1p-11f, 0x3c02}, // tie, up to even
                                           HalfCase{0x1p-14f, 0x0400},            // smallest normal
                                           HalfCase{0x1p-25f, 0x0000},            // tie with 0
                                           HalfCase{3 * 0x1p-25f, 0x0002},        // tie, up to even
                                           HalfCase{0x1p-24f * 1023, 0x03ff},     // largest subnormal
                                           HalfCase{65519.0f, 0x7bff},            // below the tie
                                           HalfCase{-1.0e9f, 0xfc00},             // overflow
                                           HalfCase{-0.0f, 0x8000}));

// Every half code converts to a float and back to itself (NaNs stay NaN).
TEST(HalfConversion, EveryCodeSurvivesARoundTrip) {
    // Walks all 65536 half codes. A NaN code only needs to come back as some NaN, because the
    // check does not look at its payload. Every other code, including both zeros, both infinities
    // and all subnormals, must return its exact bits, so floatToHalf has to be exact on values
    // that are already halves. ASSERT stops at the first bad code, so one fault does not report
    // thousands of failures.
    for (std::uint32_t code = 0; code < 0x10000; ++code) {
        const float value = halfToFloat(std::uint16_t(code));
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(halfToFloat(floatToHalf(value)))) << code;
            continue;
        }
        ASSERT_EQ(floatToHalf(value), code);
    }
}

// Against a double-precision reference: a normal half keeps 11 significant bits.
TEST(HalfConversion, MatchesDoubleReferenceOverTheNormalRange) {
    // The fixed seed keeps the 20000 samples the same on every run.
    std::mt19937 random(7);
    // Exponents from -14 to 15.9 give values from the smallest normal half, 2^-14, up to about
    // 61147. That stays inside the normal range, where halves have a fixed 11-bit precision.
    std::uniform_real_distribution<double> exponent(-14.0, 15.9);
    for (int i = 0; i < 20000; ++i) {
        const float value = float(std::exp2(exponent(random)));
        // e is the value's binary exponent, so value * 2^(10 - e) falls in [1024, 2048). nearbyint
        // rounds that to an integer, ties to even in the default rounding mode, which keeps 11
        // significant bits. Scaling back gives the nearest half. For example, 3.14159 has e = 1,
        // 3.14159 * 512 = 1608.49 rounds to 1608, and 1608 / 512 = 3.140625.
        const int e = int(std::floor(std::log2(double(value))));
        const double expected = std::ldexp(std::nearbyint(std::ldexp(double(value), 10 - e)), e - 10);
        // Skips any reference at or above 65520, where a half would round to infinity instead of a
        // finite value.
        if (expected >= 65520.0) continue;
        ASSERT_EQ(double(halfToFloat(floatToHalf(value))), expected) << value;
    }
}

// Runs a check once on each instruction set the conversion was built for and this CPU has.
template <class Check> void onEveryTarget(Check check) {
    // SupportedAndGeneratedTargets lists the targets that were compiled in and that this CPU runs.
    // SetSupportedTargetsForTest restricts dispatch to one of them, so each pass runs that
    // target's code path.
    for (std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        // Adds the target's name to every failure inside the check.
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        check();
    }
    // Passing 0 restores normal target detection. Without it, later tests would stay pinned to the
    // last target tried.
    hwy::SetSupportedTargetsForTest(0);
}

// The lane conversion of runs must give the scalar conversion's bits for every half code, NaN
// payloads included; the runs start off a vector boundary and end in a partial vector.
TEST(HalfRows, EveryCodeReadsAsTheScalarConversion) {
    // Every half code from 0 to 65535, in order.
    std::vector<std::uint16_t> codes(0x10000);
    for (std::uint32_t c = 0; c < 0x10000; ++c)
        codes[c] = std::uint16_t(c);
    onEveryTarget([&] {
        // With offset 3, the input starts 6 bytes past the buffer's start and the run is 65533
        // codes long. An odd length is not a multiple of any lane count above 1, so it forces a
        // partial tail. Offset 0 is the aligned, full-length case.
        for (std::size_t offset : {0, 3}) {
            std::vector<float> values(codes.size() - offset);
            halvesToFloats(codes.data() + offset, values.data(), values.size());
            // Bit patterns are compared rather than floats, because NaN never compares equal to
            // itself and its payload must match too.
            for (std::size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(values[i]),
                          std::bit_cast<std::uint32_t>(halfToFloat(codes[offset + i])))
                    << std::hex << codes[offset + i];
        }
    });
}

// Floats to halves: every tie between neighbouring halves and the floats just either side of it
// (where rounding to even, subnormals and the overflow to infinity are decided), and a sweep over
// all float bit patterns (NaN payloads, both signs, the huge and the tiny).
TEST(HalfRows, FloatsWriteAsTheScalarConversion) {
    std::vector<float> values;
    // Covers each finite non-negative half below 0x7c00, the half encoding of infinity, together
    // with the next half up. For the largest finite half, 65504, the next step is taken as 65536,
    // so its tie lands at 65520, the point where rounding overflows to infinity.
    for (std::uint32_t code = 0; code < 0x7c00; ++code) {
        const double low = double(halfToFloat(std::uint16_t(code)));
        const double high = code + 1 == 0x7c00 ? 65536.0 : double(halfToFloat(std::uint16_t(code + 1)));
        // Two neighbouring halves differ only in the last of 11 significant bits, so their
        // midpoint needs at most 12 bits and is exact in float. Taking nextafter toward 0 and
        // toward 1e30 gives the floats just either side of the tie.
        const float tie = float((low + high) / 2.0);
        // Pushes six values per code: the tie and its two neighbours, each with both signs.
        for (float v : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1e30f)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    // Takes every 997th 32-bit pattern, about 4.3 million floats in all. The counter is 64 bits
    // wide so that it can reach 2^32 and end the loop; a 32-bit counter would wrap around and
    // never stop.
    for (std::uint64_t bits = 0; bits < 0x100000000ull; bits += 997)
        values.push_back(std::bit_cast<float>(std::uint32_t(bits)));
    // Adds both infinities and two NaN bit patterns explicitly, so they are present whatever the
    // stride happens to hit.
    for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::bit_cast<float>(0x7f800001u), std::bit_cast<float>(0xffffe000u)})
        values.push_back(v);
    onEveryTarget([&] {
        std::vector<std::uint16_t> codes(values.size());
        // Converts the whole list in one call, then compares each element with the scalar
        // floatToHalf. hexfloat prints a failing input exactly.
        floatsToHalves(values.data(), codes.data(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(codes[i], floatToHalf(values[i])) << std::hexfloat << values[i];
    });
}

// A texture the row tests read and write.
std::shared_ptr<Texture> rowTexture(PixelFormat format, int w, int h) {
    // Sets both shader usages on the descriptor. newCpuTexture can return null, so callers assert
    // on the result.
    auto descriptor = TextureDescriptor::texture2D(format, w, h);
    descriptor.usage = usageShaderRead | usageShaderWrite;
    return testDevice()->newCpuTexture(descriptor);
}

// check(format) for each of the formats on every instruction set.
template <class Check> void onEveryTargetAndFormat(std::initializer_list<PixelFormat> formats, Check check) {
    // Nests a per-format trace inside the per-target trace of onEveryTarget, so each failure names
    // both.
    onEveryTarget([&] {
        for (PixelFormat format : formats) {
            SCOPED_TRACE(pixelFormatName(format));
            check(format);
        }
    });
}

// Row reads and writes of the half formats against texel reads and writes, over a row longer than
// one conversion chunk, starting and ending outside the texture (reads clamp, writes drop), with
// planes left out (reads skip them, writes store 0 and alpha 1).
TEST(HalfRows, RowsMatchTexelAccessInEveryHalfFormat) {
    onEveryTargetAndFormat(
        {PixelFormat::r16Float, PixelFormat::rg16Float, PixelFormat::rgba16Float}, [](PixelFormat format) {
            // count = 308 texels. The writes cover x = -3 to 304, which is 3 texels before the row
            // and 4 past its last column, 300. The reads cover x = -4 to 303.
            constexpr int w = 301, h = 2;
            auto texture = rowTexture(format, w, h);
            auto expected = rowTexture(format, w, h);
            ASSERT_TRUE(texture && expected);
            const int count = w + 7;
            std::vector<float> in[4];
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < count; ++i)
                    in[c].push_back(float(c + 1) * 0.37f * float(i - 150) + (i == 40 ? 1e6f : 0.0f));
            // Builds the expected texture texel by texel with write(). Green is given as 0 because
            // the row write below leaves that plane out. Positions outside the row are dropped
            // here just as they are by writeRow.
            for (int i = 0; i < count; ++i)
                expected->write(float4(in[0][i], 0.0f, in[2][i], in[3][i]), i - 3, 1);
            const float* const writes[4] = {in[0].data(), nullptr, in[2].data(), in[3].data()};
            // The planes array is indexed red, green, blue, alpha. A null entry means that plane
            // is not written.
            texture->writeRow(-3, 1, count, writes);
            std::vector<float> out[4];
            for (auto& plane : out)
                plane.assign(std::size_t(count), -7.0f);
            // The blue plane is left out, so readRow must leave out[2] at the -7 sentinel. The
            // read starts one texel before the write, so out[i] matches x = i - 4; this checks
            // clamping and index alignment together.
            float* const reads[4] = {out[0].data(), out[1].data(), nullptr, out[3].data()};
            texture->readRow(-4, 1, count, reads);
            for (int i = 0; i < count; ++i) {
                const float4 t = expected->read(i - 4, 1);
                // Red is compared by bits so that the infinity from index 40 is matched exactly.
                // The other planes are compared by value.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(out[0][i]), std::bit_cast<std::uint32_t>(t.x)) << i;
                ASSERT_EQ(out[1][i], t.y) << i;
                ASSERT_EQ(out[2][i], -7.0f) << i;
                ASSERT_EQ(out[3][i], t.w) << i;
            }
            // Row 0 was never written, so a texel there still reads 0, which shows writeRow
            // touched only row 1.
            const float4 untouched = texture->read(5, 0);
            EXPECT_EQ(untouched.x, 0.0f);
        });
}

// Row reads of the 32-bit float formats give the texels' own bits (a NaN's payload and -0 included)
// on every instruction set, clamped past both ends, with left-out planes untouched and the channels a
// format lacks read as 0 and alpha 1.
TEST(FloatRows, ReadsMatchTexelReadsInEveryFloatFormat) {
    onEveryTargetAndFormat(
        {PixelFormat::r32Float, PixelFormat::rg32Float, PixelFormat::rgba32Float}, [](PixelFormat format) {
            // The three runs are: the whole row overhanging 5 texels on the left and 6 on the
            // right (x = -5 to 58, last column 52), an interior run from 3 to 19, and a run from
            // 51 that goes 4 past the end.
            constexpr int w = 53, h = 2;
            auto texture = rowTexture(format, w, h);
            ASSERT_TRUE(texture);
            for (int i = 0; i < w; ++i) {
                // Texel 7's red becomes NaN and texel 30's red becomes negative infinity. This
                // puts non-finite values into the texels the row reads must reproduce.
                const float special = i == 7    ? std::bit_cast<float>(0x7fc01234u)
                                      : i == 8  ? -0.0f
                                      : i == 30 ? -std::numeric_limits<float>::infinity()
                                                : 0.0f;
                texture->write(
                    float4(0.25f * float(i) + special, -1.5f * float(i), float(i * i), 1.0f / float(i + 1)),
                    i, 1);
            }
            for (auto [x, count] : {std::pair{-5, w + 11}, std::pair{3, 17}, std::pair{w - 2, 6}}) {
                SCOPED_TRACE(x);
                // The masks 1, 6 and 11 select planes {0}, {1, 2} and {0, 1, 3}, so the requested
                // set changes from pass to pass. Each mask bit c enables the plane with that
                // index.
                for (int mask = 1; mask < 16; mask += 5) {
                    std::vector<float> out[4];
                    float* reads[4] = {};
                    for (int c = 0; c < 4; ++c) {
                        out[c].assign(std::size_t(count), -7.0f);
                        if (mask & (1 << c)) reads[c] = out[c].data();
                    }
                    texture->readRow(x, 1, count, reads);
                    for (int i = 0; i < count; ++i) {
                        // The expected value comes from read(), which clamps in the same way.
                        // Planes that were not requested must still hold -7.
                        const float4 t = texture->read(x + i, 1);
                        for (int c = 0; c < 4; ++c)
                            ASSERT_EQ(std::bit_cast<std::uint32_t>(out[c][i]),
                                      std::bit_cast<std::uint32_t>((mask & (1 << c)) ? t[c] : -7.0f))
                                << "texel " << i << " channel " << c;
                    }
                }
            }
        });
}

// Reading a code is a multiplication; it must give what the division code / max gives, the
// correctly rounded quotient, for every code of every unorm width.
TEST(UnormConversion, EveryCodeReadsAsTheCorrectlyRoundedQuotient) {
    // These are the unorm widths the formats above use: 2 bits (the alpha of bgr10a2), 8, 10 and
    // 16. The 16-bit width alone has 65536 codes.
    for (std::uint32_t bits : {2u, 8u, 10u, 16u}) {
        const std::uint32_t maxCode = (1u << bits) - 1;
        for (std::uint32_t code = 0; code <= maxCode; ++code) {
            // Exact equality with the float division is required, not just closeness.
            ASSERT_EQ(unormToFloat(code, float(maxCode)), float(code) / float(maxCode))
                << bits << " bits, " << code;
            // The quotient must map back to the same code, so reading a texel and writing the
            // result back changes nothing.
            ASSERT_EQ(floatToUnorm(float(code) / float(maxCode), float(maxCode)), code)
                << bits << " bits, " << code;
        }
    }
}

// ---- reads, writes and host access ----

std::shared_ptr<Texture> rampTexture(int width, int height, PixelFormat format = PixelFormat::r32Float) {
    // Texel (x, y) gets red 10y + x and green y. The default r32Float format stores these small
    // integers exactly, so tests can compare with EXPECT_EQ.
    auto texture = testDevice()->newCpuTexture(TextureDescriptor::texture2D(format, width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->write(float4(float(10 * y + x), float(y), 0, 1), x, y);
    return texture;
}

struct ClampCase {
    // The requested position, which can lie far outside the 4 x 3 ramp, including at the int
    // limits.
    int x, y;
    float expected; // 10 * row + column of the clamped position in a 4 x 3 ramp
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class ReadClamps : public ::testing::TestWithParam<ClampCase> {};

// read clamps each coordinate to the nearest edge on its own. For example, (-100000, 2) becomes
// (0, 2), which reads 20.
TEST_P(ReadClamps, ToTheNearestEdgeTexel) {
    auto texture = rampTexture(4, 3);
    EXPECT_EQ(texture->read(GetParam().x, GetParam().y).x, GetParam().expected);
}

// The int minimum and maximum case checks that clamping handles the extreme values and still lands
// on the corner (0, 2).
INSTANTIATE_TEST_SUITE_P(Positions, ReadClamps,
                         ::testing::Values(ClampCase{2, 1, 12}, ClampCase{-1, 0, 0}, ClampCase{4, 0, 3},
                                           ClampCase{-100000, 2, 20}, ClampCase{3, 99, 23},
                                           ClampCase{std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max(), 20}));

TEST(TextureWrite, OutsideTheTextureChangesNothing) {
    auto texture = rampTexture(4, 3);
    // Positions one past each edge, and one at 1 << 30, must all be dropped. The check afterwards
    // confirms that every texel still holds its ramp value.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {1 << 30, 1}})
        texture->write(float4(-1.0f), x, y);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(texture->read(x, y).x, float(10 * y + x));
}

TEST(TextureHost, RegionsOutsideTheLevelAreRefused) {
    auto texture = rampTexture(4, 3);
    // 16 floats is 64 bytes, enough room for every region tried here.
    float values[16] = {};
    EXPECT_FALSE(texture->getBytes(values, 16, Region{2, 0, 0, 3, 1, 1}, 0)); // one column too wide
    // Three r32Float texels need 12 bytes per row, so 8 bytes per row is refused.
    EXPECT_FALSE(texture->getBytes(values, 8, Region{0, 0, 0, 3, 1, 1}, 0));  // rows too short
    EXPECT_FALSE(texture->getBytes(values, 16, Region{0, 0, 0, 1, 1, 1}, 1)); // no such level
    // A negative origin is refused by replaceRegion as well. Its last argument is the bytes per
    // row.
    EXPECT_FALSE(texture->replaceRegion(Region{0, -1, 0, 1, 1, 1}, 0, values, 4));
    // A 2 x 2 region at (2, 1) with 8-byte rows fills values[0] and values[1] from row 1 (12 and
    // 13), and values[2] and values[3] from row 2 (22 and 23).
    EXPECT_TRUE(texture->getBytes(values, 8, Region{2, 1, 0, 2, 2, 1}, 0));
    EXPECT_EQ(values[0], 12.0f);
    EXPECT_EQ(values[1], 13.0f);
    EXPECT_EQ(values[2], 22.0f);
    EXPECT_EQ(values[3], 23.0f);
}

TEST(TextureDevice, RefusesDescriptorsItCannotMake) {
    // Each bad descriptor yields a null pointer: a zero width, a 2D width of 16385, the invalid
    // format, a 3D width of 2049, too many levels, and depth 2 on a 2D texture.
    auto d = testDevice();
    EXPECT_FALSE(d->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, 0, 4)));
    EXPECT_FALSE(d->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, 16385, 1)));
    EXPECT_FALSE(d->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::invalid, 4, 4)));
    EXPECT_FALSE(d->newCpuTexture(TextureDescriptor::texture3D(PixelFormat::r8Unorm, 2049, 1, 1)));
    auto tooManyLevels = TextureDescriptor::texture2D(PixelFormat::r8Unorm, 4, 4);
    tooManyLevels.mipmapLevelCount = 4; // 4, 2, 1: three levels at most
    EXPECT_FALSE(d->newCpuTexture(tooManyLevels));
    auto flatWithDepth = TextureDescriptor::texture2D(PixelFormat::r8Unorm, 4, 4);
    flatWithDepth.depth = 2;
    EXPECT_FALSE(d->newCpuTexture(flatWithDepth));
    // With the mipmapped flag set, each level halves both sides, rounding down but never below 1.
    // Width goes 5, 2, 1 and height goes 3, 1, 1, so the count follows the longer side: floor(log2
    // 5) + 1 = 3.
    auto full = d->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, 5, 3, true));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->mipmapLevelCount(), 3); // 5x3, 2x1, 1x1
    EXPECT_EQ(full->level(2).width, 1);
    EXPECT_EQ(full->level(1).height, 1);
}

// A camera plane wrapped with padded rows: reads and writes land in the plane's own memory, and
// the plane's owner lives as long as the texture.
TEST(WrappedPlane, UsesTheRowStrideAndKeepsItsOwnerAlive) {
    // Texel (x, y) sits at byte y * 8 + x and holds 10y + x. Bytes 5 to 7 of each row keep 0xee as
    // padding.
    auto plane = std::make_shared<std::vector<std::uint8_t>>(3 * 8, 0xee); // 3 rows of 5 texels, stride 8
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            (*plane)[std::size_t(y * 8 + x)] = std::uint8_t(10 * y + x);
    // Watches the vector's lifetime without owning it.
    std::weak_ptr<std::vector<std::uint8_t>> watch = plane;
    // The arguments are the descriptor, the first byte, 8 bytes per row, and plane as the owner
    // whose reference the texture keeps.
    auto texture =
        wrapHostMemory(TextureDescriptor::texture2D(PixelFormat::r8Unorm, 5, 3), plane->data(), 8, plane);
    ASSERT_TRUE(texture);
    std::uint8_t* memory = plane->data();
    // After this reset the texture holds the only reference, so if watch has not expired, the
    // texture kept the owner alive.
    plane.reset();
    EXPECT_FALSE(watch.expired());

    // Texel (4, 2) is byte 20, which holds 24.
    EXPECT_FLOAT_EQ(texture->read(4, 2).x, 24.0f / 255);
    EXPECT_FLOAT_EQ(texture->read(9, 1).x, 14.0f / 255); // clamped to the row's last texel, not the padding
    texture->write(float4(1.0f), 0, 1);
    // Writing 1.0 at (0, 1) stores code 255 at byte 1 * 8 + 0.
    EXPECT_EQ(memory[8], 255);
    EXPECT_EQ(memory[5], 0xee); // padding untouched

    // Releasing the texture drops the last reference, so the vector is freed.
    texture.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(WrappedPlane, RefusesMemoryThatCannotHoldIt) {
    std::vector<std::uint8_t> memory(64);
    auto d = testDevice();
    const auto rg = TextureDescriptor::texture2D(PixelFormat::rg8Unorm, 5, 2);
    // Five rg8 texels need 10 bytes per row.
    EXPECT_FALSE(d->newTexture(rg, memory.data(), 9, nullptr)); // rows of 10 bytes do not fit 9
    EXPECT_FALSE(d->newTexture(rg, nullptr, 16, nullptr));
    auto mipmapped = TextureDescriptor::texture2D(PixelFormat::r8Unorm, 4, 4, true);
    // With 4 bytes per row, a 4 x 4 r8 level would fit, so this descriptor is refused for wrapped
    // memory only because it asks for mipmap levels.
    EXPECT_FALSE(d->newTexture(mipmapped, memory.data(), 4, nullptr));
    EXPECT_TRUE(d->newTexture(rg, memory.data(), 10, nullptr));
}

// ---- sampling ----

const Sampler kLinearClamp(SamplerFilter::linear, SamplerMipFilter::none, SamplerAddressMode::clampToEdge);
// None of the four samplers filters between mip levels, so each one samples only level 0.
const Sampler kLinearRepeat(SamplerFilter::linear, SamplerMipFilter::none, SamplerAddressMode::repeat);
const Sampler kNearestClamp(SamplerFilter::nearest, SamplerMipFilter::none, SamplerAddressMode::clampToEdge);
const Sampler kNearestRepeat(SamplerFilter::nearest, SamplerMipFilter::none, SamplerAddressMode::repeat);

struct SampleCase {
    const char* name;
    Sampler sampler;
    // Normalized coordinates. A value of 1 is the far edge of the texture, not the last texel's
    // centre.
    float u, v;
    double expected; // in the 4 x 3 ramp, texel (x, y) holds 10 y + x
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class Sampling2D : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Sampling2D, MatchesBilinearWeights) {
    const SampleCase& c = GetParam();
    auto texture = rampTexture(4, 3);
    // Worked cases follow. between_columns: x = 0.5 * 4 - 0.5 = 1.5, halfway between 1 and 2 in
    // row 0. beyond_right_clamps: u = 1.7 clamps to column 3 in row 2, giving 23. nearest_repeats:
    // u = 1.1 wraps to 0.1, and 0.1 * 4 = 0.4 picks column 0; v = -0.1 wraps to 0.9, and 0.9 * 3 =
    // 2.7 picks row 2, giving 20. For nan_coordinates_stay_inside, a NaN u must land on column 0.
    EXPECT_NEAR(texture->sample(c.sampler, float2(c.u, c.v)).x, c.expected, 1e-5);
}

// Texel centres are at ((x + 0.5) / 4, (y + 0.5) / 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, Sampling2D,
    ::testing::Values(
        SampleCase{"centre", kLinearClamp, 2.5f / 4, 1.5f / 3, 12.0},
        SampleCase{"between_columns", kLinearClamp, 2.0f / 4, 0.5f / 3, 1.5},
        // x = 1.25, y = 0.75: rows 0 and 1 weighted 1/4 and 3/4, columns 1 and 2 weighted 3/4 and 1/4.
        SampleCase{"quarter_way", kLinearClamp, 1.75f / 4, 1.25f / 3,
                   0.25 * (0.75 * 1 + 0.25 * 2) + 0.75 * (0.75 * 11 + 0.25 * 12)},
        SampleCase{"left_edge_clamps", kLinearClamp, 0.0f, 0.5f / 3, 0.0},
        SampleCase{"beyond_right_clamps", kLinearClamp, 1.7f, 2.5f / 3, 23.0},
        SampleCase{"corner_clamps", kLinearClamp, -3.0f, -3.0f, 0.0},
        // At u = 0 a repeating sampler mixes the last column (3) and the first (0) half and half.
        SampleCase{"left_edge_repeats", kLinearRepeat, 0.0f, 0.5f / 3, 1.5},
        SampleCase{"one_period_later", kLinearRepeat, 1.0f + 2.5f / 4, 1.0f + 1.5f / 3, 12.0},
        SampleCase{"negative_period", kLinearRepeat, -1.0f + 0.5f / 4, 0.5f / 3, 0.0},
        SampleCase{"top_edge_repeats", kLinearRepeat, 0.5f / 4, 0.0f, 0.5 * 20 + 0.5 * 0},
        SampleCase{"nearest_picks_containing_texel", kNearestClamp, 2.99f / 4, 0.01f, 2.0},
        SampleCase{"nearest_at_right_edge", kNearestClamp, 1.0f, 1.0f, 23.0},
        SampleCase{"nearest_repeats", kNearestRepeat, 1.1f, -0.1f, 20.0},
        SampleCase{"nan_coordinates_stay_inside", kLinearClamp, std::numeric_limits<float>::quiet_NaN(),
                   0.5f / 3, 0.0}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

// Three levels holding 1, 3 and 7 everywhere: a lod picks or mixes them.
struct LodCase {
    const char* name;
    SamplerMipFilter mip;
    // Level of detail passed to sample(). Its whole-number part names a level.
    float lod;
    double expected;
};

void PrintTo(const LodCase& c, std::ostream* os) { *os << c.name; }

class MipSampling : public ::testing::TestWithParam<LodCase> {};

// A 4 x 4 rgba16Float texture with the full chain has levels of 4 x 4, 2 x 2 and 1 x 1. The values
// 1, 3 and 7 are exact in half precision. Each level is filled through a view whose level 0 is
// that level.
std::shared_ptr<Texture> levelsTexture() {
    auto texture =
        testDevice()->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::rgba16Float, 4, 4, true));
    const float values[3] = {1.0f, 3.0f, 7.0f};
    for (int level = 0; level < 3; ++level) {
        auto view = cpuTexture(texture->newTextureView(level));
        for (int y = 0; y < view->height(); ++y)
            for (int x = 0; x < view->width(); ++x)
                view->write(float4(values[level]), x, y);
    }
    return texture;
}

TEST_P(MipSampling, ClampsAndMixesLevels) {
    const LodCase& c = GetParam();
    Sampler sampler(SamplerFilter::linear, c.mip, SamplerAddressMode::clampToEdge);
    // Each level is constant, so the coordinates do not matter. With the linear mip filter, lod
    // 0.25 gives 0.75 * 1 + 0.25 * 3 = 1.5 and lod 1.5 gives 0.5 * 3 + 0.5 * 7 = 5. With the
    // nearest filter, lods 0.6 and 1.4 both pick level 1. A lod past the last level or below 0
    // clamps, and a NaN lod reads level 0.
    EXPECT_NEAR(levelsTexture()->sample(sampler, float2(0.3f, 0.6f), c.lod).x, c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MipSampling,
    ::testing::Values(LodCase{"linear_quarter", SamplerMipFilter::linear, 0.25f, 1.5},
                      LodCase{"linear_between_1_and_2", SamplerMipFilter::linear, 1.5f, 5.0},
                      LodCase{"linear_exact_level", SamplerMipFilter::linear, 2.0f, 7.0},
                      LodCase{"linear_beyond_last", SamplerMipFilter::linear, 9.0f, 7.0},
                      LodCase{"linear_negative", SamplerMipFilter::linear, -2.0f, 1.0},
                      LodCase{"nearest_rounds_up", SamplerMipFilter::nearest, 0.6f, 3.0},
                      LodCase{"nearest_rounds_down", SamplerMipFilter::nearest, 1.4f, 3.0},
                      LodCase{"none_ignores_lod", SamplerMipFilter::none, 2.0f, 1.0},
                      LodCase{"nan_lod_is_level_0", SamplerMipFilter::linear,
                              std::numeric_limits<float>::quiet_NaN(), 1.0}),
    [](const ::testing::TestParamInfo<LodCase>& info) { return std::string(info.param.name); });

// A level view sees only its level: level 0 of the view is level 1 of the texture.
TEST(LevelView, ReadsAndSamplesItsOwnLevel) {
    auto texture = levelsTexture();
    // The view of level 1 is 2 x 2 and has a single level.
    auto view = cpuTexture(texture->newTextureView(1));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->width(), 2);
    EXPECT_EQ(view->mipmapLevelCount(), 1);
    EXPECT_EQ(view->read(0, 0).x, 3.0f);
    // Even with lod 5 and the linear mip filter, the view has no level past its own, so the sample
    // stays 3.
    EXPECT_EQ(view->sample(Sampler(SamplerFilter::linear, SamplerMipFilter::linear,
                                   SamplerAddressMode::clampToEdge),
                           float2(0.5f, 0.5f), 5.0f)
                  .x,
              3.0f);
    // Both requests are refused and return null.
    EXPECT_FALSE(texture->newTextureView(2, 2));
    EXPECT_FALSE(texture->newTextureView(-1));
    std::weak_ptr<Texture> parent = texture;
    // After the texture is released, the view still reads level 1's values.
    texture.reset();
    EXPECT_EQ(view->read(1, 1).x, 3.0f); // the view keeps the memory
}

// Trilinear interpolation computed in double from the texel values.
double trilinear(const std::vector<float>& v, int w, int h, int d, double u, double s, double t) {
    // Maps a normalized coordinate to texel space as p = c * n - 0.5, which puts texel centres at
    // whole numbers. i0 and i1 are the neighbours, clamped to [0, n - 1], and f is the weight of
    // i1. For example, c = 0.5 and n = 5 give p = 2, so f = 0 and the result is texel 2 exactly.
    // Clamping the indices but not f acts like clampToEdge: c = -0.2 gives p = -1.5, f = 0.5, and
    // both neighbours become 0.
    auto axis = [](double c, int n, int& i0, int& i1, double& f) {
        const double p = c * n - 0.5;
        const double fl = std::floor(p);
        f = p - fl;
        i0 = std::clamp(int(fl), 0, n - 1);
        i1 = std::clamp(int(fl) + 1, 0, n - 1);
    };
    int x0, x1, y0, y1, z0, z1;
    double fx, fy, fz;
    axis(u, w, x0, x1, fx);
    axis(s, h, y0, y1, fy);
    axis(t, d, z0, z1, fz);
    // Texels are stored x fastest, then y, then z. This matches the packed rows and slices that
    // replaceRegion is given below.
    auto at = [&](int x, int y, int z) { return double(v[std::size_t((z * h + y) * w + x)]); };
    double sum = 0;
    // Sums the eight corners, each weighted by the product of its three axis weights. The weights
    // add up to 1.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                sum += at(i ? x1 : x0, j ? y1 : y0, k ? z1 : z0) * (i ? fx : 1 - fx) * (j ? fy : 1 - fy) *
                       (k ? fz : 1 - fz);
    return sum;
}

TEST(Sampling3D, LinearEqualsTrilinearInterpolation) {
    // The three sizes all differ, so swapping any two axes would make the samples disagree.
    const int w = 5, h = 4, d = 3;
    auto texture =
        testDevice()->newCpuTexture(TextureDescriptor::texture3D(PixelFormat::rgba32Float, w, h, d));
    ASSERT_TRUE(texture);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 2.0f);
    std::vector<float> red(std::size_t(w * h * d));
    std::vector<float4> texels(red.size());
    for (std::size_t i = 0; i < red.size(); ++i) {
        red[i] = value(random);
        texels[i] = float4(red[i], 0.0f, 0.0f, 1.0f);
    }
    // An rgba32Float texel is 16 bytes, so rows are w * 16 = 80 bytes and slices are w * h * 16 =
    // 320 bytes, packed with no gaps.
    ASSERT_TRUE(texture->replaceRegion(Region{0, 0, 0, w, h, d}, 0, texels.data(), w * 16, w * h * 16));

    // The coordinates reach 0.2 past each edge, so clamping is tested along every axis.
    std::uniform_real_distribution<float> coordinate(-0.2f, 1.2f);
    for (int i = 0; i < 500; ++i) {
        const float3 c(coordinate(random), coordinate(random), coordinate(random));
        const double expected = trilinear(red, w, h, d, c.x, c.y, c.z);
        // The 2e-6 tolerance allows for float rounding in the sampler against the double
        // reference.
        ASSERT_NEAR(texture->sample(kLinearClamp, c).x, expected, 2e-6) << c.x << " " << c.y << " " << c.z;
    }
    // At a texel centre the sample is the texel.
    EXPECT_FLOAT_EQ(texture->sample(kLinearClamp, float3(3.5f / w, 1.5f / h, 2.5f / d)).x,
                    red[(2 * h + 1) * w + 3]);
}

TEST(EmptyTexture, ReadsZeroAndIgnoresWrites) {
    // Writes to the empty texture change nothing. Even alpha reads 0, not the 1 that a format's
    // missing channels give.
    Texture& empty = Texture::empty();
    empty.write(float4(1.0f), 0, 0);
    EXPECT_EQ(empty.read(0, 0).w, 0.0f);
    EXPECT_EQ(empty.sample(kLinearClamp, float2(0.5f, 0.5f)).x, 0.0f);
    EXPECT_EQ(empty.width(), 0);
}

} // namespace
} // namespace tavrilo::gpu::cpu
