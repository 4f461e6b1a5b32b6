/*
 * Converts texels of the CPU texture between their stored codes and float4 and builds single-texel
 * access, whole-row access and sampling on top of those conversions. Each Format specialisation
 * knows one format's size, channel count, load and store. opsFor gathers the functions
 * instantiated for one format into a TextureOps, kOps holds one entry per PixelFormat in enum
 * order, and textureOps picks an entry, so callers reach the per-format code through pointers and
 * never switch on the format per texel. Texture keeps its level table and shared storage and
 * points at its format's entry, or at a do-nothing entry when level 0 has no data.
 */
#include "platform/gpu/texture.h"

#include "platform/gpu/half_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavrilo::gpu {

namespace cpu {

using qls::float4;

namespace {

// ---- stored codes <-> float4, one specialisation per format ----

template <PixelFormat F> struct Format;

// memcpy has no alignment requirement, so a 16-bit code can be read at any byte address, including
// an odd one in wrapped memory.
inline std::uint16_t load16(const std::byte* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
// Keeps the low 16 bits of v; callers pass floatToUnorm codes of at most 65535 or floatToHalf
// results, so nothing is lost.
inline void store16(std::byte* p, std::uint32_t v) {
    const std::uint16_t c = std::uint16_t(v);
    std::memcpy(p, &c, 2);
}
// Reads a float from a possibly unaligned address through memcpy instead of a pointer cast.
inline float loadFloat(const std::byte* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void storeFloat(std::byte* p, float v) { std::memcpy(p, &v, 4); }
// Byte i of a texel as an unsigned integer 0..255, the code that unormToFloat divides by 255.
inline std::uint8_t u8(const std::byte* p, int i) { return std::to_integer<std::uint8_t>(p[i]); }
// Keeps the low 8 bits, which is the whole code because floatToUnorm with maxCode 255 never
// exceeds 255.
inline std::byte b8(std::uint32_t v) { return std::byte(std::uint8_t(v)); }

// Reads fill the channels that are not stored with 0 and alpha with 1, the same constants
// writeRowTexels uses for a missing plane.
template <> struct Format<PixelFormat::r8Unorm> {
    static constexpr int channels = 1;
    static constexpr std::size_t size = 1;
    static float4 load(const std::byte* p) {
        return float4(unormToFloat(u8(p, 0), 255.0f), 0.0f, 0.0f, 1.0f);
    }
    // Only x is stored; y, z and w of the value are dropped. For example 0.5 scales to 127.5,
    // which rounds to the even code 128.
    static void store(std::byte* p, float4 v) { p[0] = b8(floatToUnorm(v.x, 255.0f)); }
};
template <> struct Format<PixelFormat::rg8Unorm> {
    static constexpr int channels = 2;
    static constexpr std::size_t size = 2;
    static float4 load(const std::byte* p) {
        return float4(unormToFloat(u8(p, 0), 255.0f), unormToFloat(u8(p, 1), 255.0f), 0.0f, 1.0f);
    }
    static void store(std::byte* p, float4 v) {
        p[0] = b8(floatToUnorm(v.x, 255.0f));
        p[1] = b8(floatToUnorm(v.y, 255.0f));
    }
};
// One 16-bit code at native byte order, scaled by 65535.
template <> struct Format<PixelFormat::r16Unorm> {
    static constexpr int channels = 1;
    static constexpr std::size_t size = 2;
    static float4 load(const std::byte* p) {
        return float4(unormToFloat(load16(p), 65535.0f), 0.0f, 0.0f, 1.0f);
    }
    static void store(std::byte* p, float4 v) { store16(p, floatToUnorm(v.x, 65535.0f)); }
};
// Red in the first two bytes, green in the next two.
template <> struct Format<PixelFormat::rg16Unorm> {
    static constexpr int channels = 2;
    static constexpr std::size_t size = 4;
    static float4 load(const std::byte* p) {
        return float4(unormToFloat(load16(p), 65535.0f), unormToFloat(load16(p + 2), 65535.0f), 0.0f, 1.0f);
    }
    static void store(std::byte* p, float4 v) {
        store16(p, floatToUnorm(v.x, 65535.0f));
        store16(p + 2, floatToUnorm(v.y, 65535.0f));
    }
};
// Bytes in red, green, blue, alpha order, each an 8-bit code.
template <> struct Format<PixelFormat::rgba8Unorm> {
    static constexpr int channels = 4;
    static constexpr std::size_t size = 4;
    static float4 load(const std::byte* p) {
        return float4(unormToFloat(u8(p, 0), 255.0f), unormToFloat(u8(p, 1), 255.0f),
                      unormToFloat(u8(p, 2), 255.0f), unormToFloat(u8(p, 3), 255.0f));
    }
    static void store(std::byte* p, float4 v) {
        p[0] = b8(floatToUnorm(v.x, 255.0f));
        p[1] = b8(floatToUnorm(v.y, 255.0f));
        p[2] = b8(floatToUnorm(v.z, 255.0f));
        p[3] = b8(floatToUnorm(v.w, 255.0f));
    }
};
// Stored blue, green, red, alpha; kernels see red, green, blue, alpha.
template <> struct Format<PixelFormat::bgra8Unorm> {
    static constexpr int channels = 4;
    static constexpr std::size_t size = 4;
    // Byte 2 becomes x and byte 0 becomes z, so a kernel reading this format sees the same channel
    // order as rgba8Unorm.
    static float4 load(const std::byte* p) {
        return float4(unormToFloat(u8(p, 2), 255.0f), unormToFloat(u8(p, 1), 255.0f),
                      unormToFloat(u8(p, 0), 255.0f), unormToFloat(u8(p, 3), 255.0f));
    }
    // The swap mirrors load, so a value read and written back lands in the same bytes.
    static void store(std::byte* p, float4 v) {
        p[0] = b8(floatToUnorm(v.z, 255.0f));
        p[1] = b8(floatToUnorm(v.y, 255.0f));
        p[2] = b8(floatToUnorm(v.x, 255.0f));
        p[3] = b8(floatToUnorm(v.w, 255.0f));
    }
};
template <> struct Format<PixelFormat::bgr10a2Unorm> {
    static constexpr int channels = 4;
    static constexpr std::size_t size = 4;
    // The word is copied whole, so the bit fields follow the native byte order of a 32-bit
    // integer.
    static float4 load(const std::byte* p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        // Alpha has only two bits, so it is scaled by 3: code 1 reads as about 0.333 and code 2 as
        // about 0.667.
        return float4(unormToFloat((w >> 20) & 0x3ffu, 1023.0f), unormToFloat((w >> 10) & 0x3ffu, 1023.0f),
                      unormToFloat(w & 0x3ffu, 1023.0f), unormToFloat(w >> 30, 3.0f));
    }
    static void store(std::byte* p, float4 v) {
        // Each field is at most its mask, so the ORs never overlap. For example alpha 0.5 scales
        // to 1.5 and rounds to even, code 2 in bits 30-31; red 1.0 gives 1023 in bits 20-29.
        const std::uint32_t w = floatToUnorm(v.z, 1023.0f) | (floatToUnorm(v.y, 1023.0f) << 10) |
                                (floatToUnorm(v.x, 1023.0f) << 20) | (floatToUnorm(v.w, 3.0f) << 30);
        std::memcpy(p, &w, 4);
    }
};
// One IEEE half per texel, converted with the rounding of floatToHalf.
template <> struct Format<PixelFormat::r16Float> {
    static constexpr int channels = 1;
    static constexpr std::size_t size = 2;
    static float4 load(const std::byte* p) { return float4(halfToFloat(load16(p)), 0.0f, 0.0f, 1.0f); }
    static void store(std::byte* p, float4 v) { store16(p, floatToHalf(v.x)); }
};
template <> struct Format<PixelFormat::rg16Float> {
    static constexpr int channels = 2;
    static constexpr std::size_t size = 4;
    static float4 load(const std::byte* p) {
        return float4(halfToFloat(load16(p)), halfToFloat(load16(p + 2)), 0.0f, 1.0f);
    }
    static void store(std::byte* p, float4 v) {
        store16(p, floatToHalf(v.x));
        store16(p + 2, floatToHalf(v.y));
    }
};
// Four halves in x, y, z, w order, eight bytes per texel.
template <> struct Format<PixelFormat::rgba16Float> {
    static constexpr int channels = 4;
    static constexpr std::size_t size = 8;
    static float4 load(const std::byte* p) {
        return float4(halfToFloat(load16(p)), halfToFloat(load16(p + 2)), halfToFloat(load16(p + 4)),
                      halfToFloat(load16(p + 6)));
    }
    static void store(std::byte* p, float4 v) {
        store16(p, floatToHalf(v.x));
        store16(p + 2, floatToHalf(v.y));
        store16(p + 4, floatToHalf(v.z));
        store16(p + 6, floatToHalf(v.w));
    }
};
// The stored float is returned as it is, NaN and infinity included, with no clamping.
template <> struct Format<PixelFormat::r32Float> {
    static constexpr int channels = 1;
    static constexpr std::size_t size = 4;
    static float4 load(const std::byte* p) { return float4(loadFloat(p), 0.0f, 0.0f, 1.0f); }
    static void store(std::byte* p, float4 v) { storeFloat(p, v.x); }
};
template <> struct Format<PixelFormat::rg32Float> {
    static constexpr int channels = 2;
    static constexpr std::size_t size = 8;
    static float4 load(const std::byte* p) { return float4(loadFloat(p), loadFloat(p + 4), 0.0f, 1.0f); }
    static void store(std::byte* p, float4 v) {
        storeFloat(p, v.x);
        storeFloat(p + 4, v.y);
    }
};
// The 16 stored bytes are copied straight into the float4 and back, the one format with no
// per-channel conversion.
template <> struct Format<PixelFormat::rgba32Float> {
    static constexpr int channels = 4;
    static constexpr std::size_t size = 16;
    static float4 load(const std::byte* p) {
        float4 v;
        std::memcpy(&v, p, 16);
        return v;
    }
    static void store(std::byte* p, float4 v) { std::memcpy(p, &v, 16); }
};

// ---- addressing ----

// Inline stand-ins for library calls (floor and fmin/fmax are calls without fast-math, and they
// would dominate a texel access).

// A value limited to ±2^23, where every float is whole or has a fraction an int can hold; NaN
// gives -2^23, far outside any texture, to be clamped or wrapped like any other position.
inline float limited(float v) {
    v = v > -8388608.0f ? v : -8388608.0f;
    return v < 8388608.0f ? v : 8388608.0f;
}
// Truncates toward zero, so it equals floor only for values that are not negative; used where the
// value is already at least 0.
inline int toInt(float v) { return int(limited(v)); }
// floor as an int, for any float (NaN included).
inline int floorToInt(float v) {
    // Conversion to int truncates toward zero, so a negative fraction needs one step down: -1.5
    // gives int -1, float(-1) is above -1.5, result -2; 2.0 stays 2.
    const float l = limited(v);
    const int i = int(l);
    return float(i) > l ? i - 1 : i;
}
// A weight limited to 0..1; NaN gives 0.
inline float unitWeight(float v) {
    v = v > 0.0f ? v : 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// Requires size of at least 1; with size 1 every index maps to 0.
inline int clampIndex(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

// Modes other than repeat clamp to the edge texel.
inline int address(int i, int size, SamplerAddressMode mode) {
    if (mode == SamplerAddressMode::repeat) {
        // In C++ the remainder takes the sign of i, so a negative index is shifted up by size: i =
        // -1 with size 4 gives -1, then 3.
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    return clampIndex(i, size);
}

// Byte address of a texel from the slice, row and texel strides of the level; the indices must
// already be inside the level.
template <PixelFormat F> inline const std::byte* texel(const TextureLevel& l, int x, int y, int z) {
    return l.data + std::size_t(z) * l.sliceBytes + std::size_t(y) * l.rowBytes +
           std::size_t(x) * Format<F>::size;
}

// Out-of-range coordinates read the nearest edge texel instead of failing, so a read never leaves
// the level.
template <PixelFormat F> float4 readTexel(const TextureLevel& l, int x, int y, int z) {
    return Format<F>::load(
        texel<F>(l, clampIndex(x, l.width), clampIndex(y, l.height), clampIndex(z, l.depth)));
}

template <PixelFormat F> void writeTexel(const TextureLevel& l, float4 v, int x, int y, int z) {
    // Casting to unsigned rejects negative indices in the same compare as the upper bound: x = -1
    // becomes a huge value and fails. Writes outside the level are dropped.
    if (unsigned(x) >= unsigned(l.width) || unsigned(y) >= unsigned(l.height) ||
        unsigned(z) >= unsigned(l.depth))
        return;
    // TextureLevel exposes its data through a read pointer here; texel computes the address and
    // the const is removed only to store.
    Format<F>::store(const_cast<std::byte*>(texel<F>(l, x, y, z)), v);
}

// Reads count texels starting at x into up to four planes, texel i of the row going to index i of
// each plane; a null plane skips that channel.
template <PixelFormat F>
void readRowTexels(const TextureLevel& l, int x, int y, int count, float* const planes[4]) {
    // The row index is clamped, so rows above or below the level read the edge row.
    const std::byte* row = l.data + std::size_t(clampIndex(y, l.height)) * l.rowBytes;
    auto clamped = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // Each texel outside the level is clamped to the edge column and loaded one at a time.
            const float4 v = Format<F>::load(row + std::size_t(clampIndex(x + i, l.width)) * Format<F>::size);
            if (planes[0]) planes[0][i] = v.x;
            if (planes[1]) planes[1][i] = v.y;
            if (planes[2]) planes[2][i] = v.z;
            if (planes[3]) planes[3][i] = v.w;
        }
    };
    // The texels inside the level one plane at a time, without clamping, so the compiler can use
    // vectors; only the margins past the ends are clamped.
    const int first = std::clamp(-x, 0, count);
    // first and last split the run into a left margin, an inside run and a right margin. For x =
    // -3, count 10, width 5: first = 3, last = 8, so indices 0-2 read texel 0, 3-7 read texels 0-4
    // and 8-9 read texel 4. For x = 7 both are 0 and every index reads texel 4.
    const int last = std::clamp(l.width - x, first, count);
    clamped(0, first);
    // Rows of whole floats are moved as they are: one copy, or one pass that splits the channels
    // (unless wrapped memory puts them at an odd address).
    constexpr bool floats =
        F == PixelFormat::r32Float || F == PixelFormat::rg32Float || F == PixelFormat::rgba32Float;
    // Address of the first texel inside the level; it is used only when last > first.
    const std::byte* from = row + std::size_t(x + first) * Format<F>::size;
    // The address check guards the cast to float pointer, which needs float alignment; otherwise
    // the generic per-channel loop below runs.
    if (floats && last > first && reinterpret_cast<std::uintptr_t>(from) % alignof(float) == 0) {
        constexpr int C = Format<F>::channels;
        const float* texels = reinterpret_cast<const float*>(from);
        if constexpr (C == 1) {
            // A single-channel float row is already a plane, so one memcpy moves it.
            if (planes[0]) std::memcpy(planes[0] + first, texels, std::size_t(last - first) * sizeof(float));
        } else {
            // Each plane pointer is moved to first so the helper writes from index 0 of the inside
            // run.
            float* const into[4] = {
                planes[0] ? planes[0] + first : nullptr, planes[1] ? planes[1] + first : nullptr,
                planes[2] ? planes[2] + first : nullptr, planes[3] ? planes[3] + first : nullptr};
            floatTexelsToPlanes(texels, C, std::size_t(last - first), into);
        }
        // Channels the format does not store are filled as a read gives them: 0 for y and z, 1 for
        // alpha.
        for (int c = C; c < 4; ++c)
            if (planes[c]) std::fill(planes[c] + first, planes[c] + last, c == 3 ? 1.0f : 0.0f);
        clamped(last, count);
        return;
    }
    // Loops channel by channel so each inner loop writes one plane; load fills the unstored
    // channels with their constants.
    for (int c = 0; c < 4; ++c) {
        float* plane = planes[c];
        if (!plane) continue;
        for (int i = first; i < last; ++i)
            plane[i] = Format<F>::load(row + std::size_t(x + i) * Format<F>::size)[c];
    }
    clamped(last, count);
}

template <PixelFormat F>
void writeRowTexels(const TextureLevel& l, int x, int y, int count, const float* const planes[4]) {
    // A row outside the level writes nothing, unlike a read, which clamps.
    if (unsigned(y) >= unsigned(l.height)) return;
    std::byte* row = l.data + std::size_t(y) * l.rowBytes;
    // Texels outside the level are dropped: only the run inside is written.
    const int first = std::clamp(-x, 0, count);
    const int last = std::clamp(l.width - x, first, count);
    for (int i = first; i < last; ++i) {
        // A missing plane writes 0, or 1 for alpha, the same values a read returns for an unstored
        // channel.
        const float4 v(planes[0] ? planes[0][i] : 0.0f, planes[1] ? planes[1][i] : 0.0f,
                       planes[2] ? planes[2][i] : 0.0f, planes[3] ? planes[3][i] : 1.0f);
        Format<F>::store(row + std::size_t(x + i) * Format<F>::size, v);
    }
}

// Rows of the 16-bit float formats: the run inside the level converted in chunks in lanes, the
// clamped texels beyond its ends one by one.
constexpr int kHalfChunk = 256;

// What a missing plane writes.
constexpr std::array<float, kHalfChunk> filledWith(float v) {
    // Filled in a loop so the arrays are computed at compile time.
    std::array<float, kHalfChunk> a{};
    for (float& f : a)
        f = v;
    return a;
}
// Planes of kHalfChunk constants stand in for a missing input plane in writeHalfRow; a chunk never
// exceeds kHalfChunk texels, so they are always long enough.
constexpr std::array<float, kHalfChunk> kZeroPlane = filledWith(0.0f), kOnePlane = filledWith(1.0f);
const float* const kZeros = kZeroPlane.data();
const float* const kOnes = kOnePlane.data();

// Selects the half-specific row functions in opsFor.
template <PixelFormat F> constexpr bool isHalfFormat() {
    return F == PixelFormat::r16Float || F == PixelFormat::rg16Float || F == PixelFormat::rgba16Float;
}

template <PixelFormat F>
void readHalfRow(const TextureLevel& l, int x, int y, int count, float* const planes[4]) {
    constexpr int C = Format<F>::channels;
    const std::byte* row = l.data + std::size_t(clampIndex(y, l.height)) * l.rowBytes;
    const int first = std::clamp(-x, 0, count);
    const int end = std::clamp(l.width - x, first, count);
    // Loads one clamped texel and sets every requested plane, unstored channels included.
    const auto single = [&](int i) {
        const float4 v = Format<F>::load(row + std::size_t(clampIndex(x + i, l.width)) * Format<F>::size);
        for (int c = 0; c < 4; ++c)
            if (planes[c]) planes[c][i] = v[c];
    };
    for (int i = 0; i < first; ++i)
        single(i);
    // Four channels straight from the row when its codes are aligned (always, but for wrapped
    // memory at an odd address).
    if constexpr (C == 4) {
        const std::byte* from = row + std::size_t(x + first) * Format<F>::size;
        // The cast to a uint16_t pointer needs 2-byte alignment; an unaligned start falls through
        // to the chunked loop, which copies the codes into an aligned buffer first.
        if (end > first && reinterpret_cast<std::uintptr_t>(from) % alignof(std::uint16_t) == 0) {
            float* const into[4] = {
                planes[0] ? planes[0] + first : nullptr, planes[1] ? planes[1] + first : nullptr,
                planes[2] ? planes[2] + first : nullptr, planes[3] ? planes[3] + first : nullptr};
            halfTexelsToPlanes(reinterpret_cast<const std::uint16_t*>(from), std::size_t(end - first), into);
            // The right margin is read here because this path returns early, skipping the loop at
            // the end.
            for (int i = end; i < count; ++i)
                single(i);
            return;
        }
    }
    // Chunks of at most kHalfChunk texels keep the code and value buffers on the stack at a fixed
    // size; a run of 600 texels takes chunks of 256, 256 and 88.
    for (int start = first; start < end; start += kHalfChunk) {
        const int n = std::min(kHalfChunk, end - start);
        std::uint16_t codes[kHalfChunk * C];
        float values[kHalfChunk * C];
        // memcpy into a local buffer makes the codes aligned whatever the row address.
        std::memcpy(codes, row + std::size_t(x + start) * Format<F>::size, std::size_t(n) * Format<F>::size);
        if constexpr (C == 4) {
            float* const into[4] = {
                planes[0] ? planes[0] + start : nullptr, planes[1] ? planes[1] + start : nullptr,
                planes[2] ? planes[2] + start : nullptr, planes[3] ? planes[3] + start : nullptr};
            halfTexelsToPlanes(codes, std::size_t(n), into);
            continue;
        }
        // Fewer than four channels: all codes of the chunk become floats in one call, then are
        // split by channel.
        halvesToFloats(codes, values, std::size_t(n) * C);
        for (int c = 0; c < 4; ++c) {
            float* plane = planes[c];
            if (!plane) continue;
            // Channels past those stored get their read constants, 0 or 1 for alpha.
            if (c < C)
                for (int i = 0; i < n; ++i)
                    plane[start + i] = values[i * C + c];
            else
                std::fill_n(plane + start, n, c == 3 ? 1.0f : 0.0f);
        }
    }
    for (int i = end; i < count; ++i)
        single(i);
}

template <PixelFormat F>
void writeHalfRow(const TextureLevel& l, int x, int y, int count, const float* const planes[4]) {
    constexpr int C = Format<F>::channels;
    // Like writeRowTexels, a row outside the level is dropped and only the inside run [first, end)
    // is written.
    if (unsigned(y) >= unsigned(l.height)) return;
    std::byte* row = l.data + std::size_t(y) * l.rowBytes;
    const int first = std::clamp(-x, 0, count);
    const int end = std::clamp(l.width - x, first, count);
    for (int start = first; start < end; start += kHalfChunk) {
        const int n = std::min(kHalfChunk, end - start);
        float values[kHalfChunk * C];
        std::uint16_t codes[kHalfChunk * C];
        if constexpr (C == 4) {
            const float* from[4];
            for (int c = 0; c < 4; ++c)
                from[c] = planes[c] ? planes[c] + start : (c == 3 ? kOnes : kZeros);
            std::byte* to = row + std::size_t(x + start) * Format<F>::size;
            // Aligned rows are converted straight into the texture; otherwise the codes go through
            // the local buffer and one memcpy.
            if (reinterpret_cast<std::uintptr_t>(to) % alignof(std::uint16_t) == 0) {
                planesToHalfTexels(from, std::size_t(n), reinterpret_cast<std::uint16_t*>(to));
            } else {
                planesToHalfTexels(from, std::size_t(n), codes);
                std::memcpy(to, codes, std::size_t(n) * Format<F>::size);
            }
            continue;
        }
        // For one or two channels the planes are interleaved into texel order before converting.
        for (int c = 0; c < C; ++c) {
            const float* plane = planes[c];
            if (plane)
                for (int i = 0; i < n; ++i)
                    values[i * C + c] = plane[start + i];
            else
                for (int i = 0; i < n; ++i)
                    values[i * C + c] = c == 3 ? 1.0f : 0.0f;
        }
        // Converts every value of the chunk, n texels times C channels, then the codes are copied
        // to the row in one memcpy.
        floatsToHalves(values, codes, std::size_t(n) * C);
        std::memcpy(row + std::size_t(x + start) * Format<F>::size, codes, std::size_t(n) * Format<F>::size);
    }
}

// Only the stored channels are blended; the others are the same constant in every texel.
template <int Channels> inline float4 lerp(float4 a, float4 b, float t) {
    // Starting from a keeps the constants of unstored channels: a one-channel format blends only x
    // and keeps 0, 0, 1 in y, z, w.
    float4 r = a;
    r.x = a.x + (b.x - a.x) * t;
    if constexpr (Channels > 1) r.y = a.y + (b.y - a.y) * t;
    // No format has three channels, so z and w are blended together for the four-channel formats.
    if constexpr (Channels > 2) {
        r.z = a.z + (b.z - a.z) * t;
        r.w = a.w + (b.w - a.w) * t;
    }
    return r;
}

// One level, nearest or linear, in one to three dimensions (a 2D level has depth 1).
template <PixelFormat F> float4 sampleLevel(const TextureLevel& l, const Sampler& s, float4 c, bool volume) {
    // Nearest takes the texel containing the coordinate: c.x = 0.6 with width 10 gives 6.0, floor
    // 6.
    if (s.filter == SamplerFilter::nearest) {
        const int x = address(floorToInt(c.x * float(l.width)), l.width, s.addressS);
        const int y = address(floorToInt(c.y * float(l.height)), l.height, s.addressT);
        // A 2D level samples slice 0, and c.z is ignored.
        const int z = volume ? address(floorToInt(c.z * float(l.depth)), l.depth, s.addressR) : 0;
        return Format<F>::load(texel<F>(l, x, y, z));
    }
    // The half-texel shift puts texel centres at whole numbers: c.x = 0.5 with width 4 gives 1.5,
    // so x0 = 1 and tx = 0.5, halfway between texels 1 and 2.
    const float fx = c.x * float(l.width) - 0.5f;
    const float fy = c.y * float(l.height) - 0.5f;
    const int x0 = floorToInt(fx);
    const int y0 = floorToInt(fy);
    // Limited so that a NaN or infinite coordinate gives a weight of 0 instead of NaN.
    const float tx = unitWeight(fx - float(x0));
    const float ty = unitWeight(fy - float(y0));
    constexpr int C = Format<F>::channels;
    // unsigned(x0) < unsigned(width - 1) holds only for 0 <= x0 <= width - 2, so x0 + 1 is inside
    // too; with width 1 it never holds and the addressed path runs. Volumes always take the
    // addressed path.
    if (!volume && unsigned(x0) < unsigned(l.width - 1) && unsigned(y0) < unsigned(l.height - 1)) {
        // The whole 2 x 2 footprint is inside: no wrapping or clamping to do, whatever the mode.
        const std::byte* p = l.data + std::size_t(y0) * l.rowBytes + std::size_t(x0) * Format<F>::size;
        // The next row down, rowBytes further on, for the lower pair of the footprint.
        const std::byte* q = p + l.rowBytes;
        return lerp<C>(lerp<C>(Format<F>::load(p), Format<F>::load(p + Format<F>::size), tx),
                       lerp<C>(Format<F>::load(q), Format<F>::load(q + Format<F>::size), tx), ty);
    }
    // Each neighbour is wrapped or clamped on its own, so at the right edge with repeat xb becomes
    // 0 and with clamp both are width - 1.
    const int xa = address(x0, l.width, s.addressS);
    const int xb = address(x0 + 1, l.width, s.addressS);
    const int ya = address(y0, l.height, s.addressT);
    const int yb = address(y0 + 1, l.height, s.addressT);
    int za = 0;
    int zb = 0;
    float tz = 0.0f;
    if (volume) {
        const float fz = c.z * float(l.depth) - 0.5f;
        const int z0 = floorToInt(fz);
        tz = unitWeight(fz - float(z0));
        za = address(z0, l.depth, s.addressR);
        zb = address(z0 + 1, l.depth, s.addressR);
    }
    // Bilinear blend of the four texels in slice za.
    const float4 front =
        lerp<Format<F>::channels>(lerp<Format<F>::channels>(Format<F>::load(texel<F>(l, xa, ya, za)),
                                                            Format<F>::load(texel<F>(l, xb, ya, za)), tx),
                                  lerp<Format<F>::channels>(Format<F>::load(texel<F>(l, xa, yb, za)),
                                                            Format<F>::load(texel<F>(l, xb, yb, za)), tx),
                                  ty);
    // With tz = 0 the second slice would get weight 0, so its four loads are skipped.
    if (!volume || tz == 0.0f) return front;
    const float4 back =
        lerp<Format<F>::channels>(lerp<Format<F>::channels>(Format<F>::load(texel<F>(l, xa, ya, zb)),
                                                            Format<F>::load(texel<F>(l, xb, ya, zb)), tx),
                                  lerp<Format<F>::channels>(Format<F>::load(texel<F>(l, xa, yb, zb)),
                                                            Format<F>::load(texel<F>(l, xb, yb, zb)), tx),
                                  ty);
    return lerp<Format<F>::channels>(front, back, tz);
}

template <PixelFormat F> float4 sampleTexture(const Texture& t, const Sampler& s, float4 c, float lod) {
    // Only 3D textures sample in depth.
    const bool volume = t.textureType() == TextureType::type3D;
    const int last = t.mipmapLevelCount() - 1;
    // No mip filtering, or a single level, always samples level 0 whatever lod is.
    if (s.mipFilter == SamplerMipFilter::none || last == 0) return sampleLevel<F>(t.level(0), s, c, volume);
    float clamped = lod > 0.0f ? lod : 0.0f; // NaN gives level 0
    // lod is limited to the range of existing levels, 0..last.
    clamped = clamped < float(last) ? clamped : float(last);
    if (s.mipFilter == SamplerMipFilter::nearest) {
        // Rounds to the nearest level: lod 1.6 gives 2.1, truncated to 2; min keeps the result at
        // most last.
        return sampleLevel<F>(t.level(std::min(toInt(clamped + 0.5f), last)), s, c, volume);
    }
    // Linear mip filtering blends two neighbouring levels: lod 1.25 samples levels 1 and 2 with
    // 0.25 of level 2.
    const int lower = toInt(clamped);
    const float between = clamped - float(lower);
    const float4 a = sampleLevel<F>(t.level(lower), s, c, volume);
    // A whole lod, or the last level, needs only one sample.
    if (between == 0.0f || lower >= last) return a;
    return lerp<Format<F>::channels>(a, sampleLevel<F>(t.level(lower + 1), s, c, volume), between);
}

// The five functions in TextureOps order: texel read, texel write, sample, row read, row write.
// Half formats swap in the chunked row functions.
template <PixelFormat F> constexpr TextureOps opsFor() {
    if constexpr (isHalfFormat<F>())
        return {&readTexel<F>, &writeTexel<F>, &sampleTexture<F>, &readHalfRow<F>, &writeHalfRow<F>};
    else
        return {&readTexel<F>, &writeTexel<F>, &sampleTexture<F>, &readRowTexels<F>, &writeRowTexels<F>};
}

// The do-nothing operations behind formats without data: reads and samples give 0 in every channel
// and writes are ignored.
float4 readNothing(const TextureLevel&, int, int, int) { return float4(0.0f); }
void writeNothing(const TextureLevel&, float4, int, int, int) {}
float4 sampleNothing(const Texture&, const Sampler&, float4, float) { return float4(0.0f); }
// Zero-fills each requested plane so a caller never sees stale values, alpha included.
void readRowOfNothing(const TextureLevel&, int, int, int count, float* const planes[4]) {
    for (int c = 0; c < 4; ++c)
        if (planes[c]) std::fill(planes[c], planes[c] + count, 0.0f);
}
void writeRowOfNothing(const TextureLevel&, int, int, int, const float* const[4]) {}

constexpr TextureOps kEmptyOps{&readNothing, &writeNothing, &sampleNothing, &readRowOfNothing,
                               &writeRowOfNothing};
// Indexed by the enum value, so entries must follow the order of PixelFormat, starting with
// invalid.
constexpr TextureOps kOps[] = {
    kEmptyOps,
    opsFor<PixelFormat::r8Unorm>(),
    opsFor<PixelFormat::rg8Unorm>(),
    opsFor<PixelFormat::r16Unorm>(),
    opsFor<PixelFormat::rg16Unorm>(),
    opsFor<PixelFormat::bgra8Unorm>(),
    opsFor<PixelFormat::rgba8Unorm>(),
    opsFor<PixelFormat::bgr10a2Unorm>(),
    opsFor<PixelFormat::r16Float>(),
    opsFor<PixelFormat::rg16Float>(),
    opsFor<PixelFormat::rgba16Float>(),
    opsFor<PixelFormat::r32Float>(),
    opsFor<PixelFormat::rg32Float>(),
    opsFor<PixelFormat::rgba32Float>(),
};
// Fails to compile if the enum gains a format without a matching entry.
static_assert(std::size(kOps) == std::size_t(PixelFormat::rgba32Float) + 1);

bool regionInside(const Region& r, const TextureLevel& l) {
    // Comparing r.x with width - r.width avoids the sum r.x + r.width, which could overflow;
    // widths are checked non-negative first. With width 8: x 5, width 3 passes; x 6, width 3
    // fails.
    return r.x >= 0 && r.y >= 0 && r.z >= 0 && r.width >= 0 && r.height >= 0 && r.depth >= 0 &&
           r.x <= l.width - r.width && r.y <= l.height - r.height && r.z <= l.depth - r.depth;
}

} // namespace

const TextureOps& textureOps(PixelFormat format) {
    const auto index = std::size_t(format);
    // Values outside the table, as from a cast integer, get the do-nothing operations instead of
    // an out-of-range read.
    return index < std::size(kOps) ? kOps[index] : kEmptyOps;
}

// The level table is copied in; storage_ keeps the memory that the level pointers address alive
// for as long as this texture or any view of it lives.
Texture::Texture(const TextureDescriptor& descriptor, std::shared_ptr<TextureStorage> storage,
                 const std::array<TextureLevel, kMaxMipLevels>& levels, int levelCount)
    : gpu::Texture(DeviceKind::cpu, descriptor), storage_(std::move(storage)),
      ops_(&textureOps(descriptor.pixelFormat)), levels_(levels) {
    // The descriptor is made to match the levels, so a view reports its own first level's size and
    // its own level count.
    descriptor_.mipmapLevelCount = levelCount;
    descriptor_.width = levels_[0].width;
    descriptor_.height = levels_[0].height;
    descriptor_.depth = levels_[0].depth;
    // A texture without data gets the do-nothing operations, so sampling or writing it reads 0 and
    // changes nothing.
    if (levels_[0].data == nullptr) ops_ = &kEmptyOps;
}

Texture& Texture::empty() {
    // One static texture with no storage and no data, shared by every caller; all its operations
    // do nothing.
    static Texture texture(TextureDescriptor::texture2D(PixelFormat::invalid, 0, 0), nullptr, {}, 1);
    return texture;
}

bool Texture::replaceRegion(const Region& region, int level, const void* bytes, std::size_t bytesPerRow,
                            std::size_t bytesPerImage) {
    // Fails without copying for a bad level, a null source, a level without data, a region outside
    // the level or a source stride shorter than one region row.
    if (level < 0 || level >= mipmapLevelCount() || bytes == nullptr) return false;
    const TextureLevel& l = levels_[level];
    const std::size_t rowLength = std::size_t(region.width) * bytesPerPixel(pixelFormat());
    if (l.data == nullptr || !regionInside(region, l) || bytesPerRow < rowLength) return false;
    // The image stride is checked only when there is more than one slice, since a single slice
    // never reads past its first image.
    if (region.depth > 1 && bytesPerImage < bytesPerRow * std::size_t(region.height)) return false;
    const auto* source = static_cast<const std::byte*>(bytes);
    // Copies row by row because source and texture rows can have different strides; only rowLength
    // bytes of each row are copied.
    for (int z = 0; z < region.depth; ++z) {
        for (int y = 0; y < region.height; ++y) {
            std::byte* target = l.data + std::size_t(region.z + z) * l.sliceBytes +
                                std::size_t(region.y + y) * l.rowBytes +
                                std::size_t(region.x) * bytesPerPixel(pixelFormat());
            std::memcpy(target, source + std::size_t(z) * bytesPerImage + std::size_t(y) * bytesPerRow,
                        rowLength);
        }
    }
    return true;
}

bool Texture::getBytes(void* bytes, std::size_t bytesPerRow, const Region& region, int level,
                       std::size_t bytesPerImage) const {
    // The same checks as replaceRegion, with the strides now describing the destination.
    if (level < 0 || level >= mipmapLevelCount() || bytes == nullptr) return false;
    const TextureLevel& l = levels_[level];
    const std::size_t rowLength = std::size_t(region.width) * bytesPerPixel(pixelFormat());
    if (l.data == nullptr || !regionInside(region, l) || bytesPerRow < rowLength) return false;
    if (region.depth > 1 && bytesPerImage < bytesPerRow * std::size_t(region.height)) return false;
    auto* target = static_cast<std::byte*>(bytes);
    // Each row of the region lands at bytesPerRow intervals within slice z of the destination;
    // padding between rows is left untouched.
    for (int z = 0; z < region.depth; ++z) {
        for (int y = 0; y < region.height; ++y) {
            const std::byte* source = l.data + std::size_t(region.z + z) * l.sliceBytes +
                                      std::size_t(region.y + y) * l.rowBytes +
                                      std::size_t(region.x) * bytesPerPixel(pixelFormat());
            std::memcpy(target + std::size_t(z) * bytesPerImage + std::size_t(y) * bytesPerRow, source,
                        rowLength);
        }
    }
    return true;
}

std::shared_ptr<gpu::Texture> Texture::newTextureView(int firstLevel, int levelCount) const {
    // firstLevel > count - levelCount is the range check without the overflow-prone sum. With 9
    // levels, first 7 and count 2 pass; first 8 and count 2 fail.
    if (firstLevel < 0 || levelCount < 1 || firstLevel > mipmapLevelCount() - levelCount ||
        levels_[0].data == nullptr)
        return nullptr;
    // Unused entries stay zero; the constructor takes its size from the first copied level.
    std::array<TextureLevel, kMaxMipLevels> levels{};
    for (int i = 0; i < levelCount; ++i)
        levels[i] = levels_[firstLevel + i];
    // The view shares storage_ with this texture, so its level pointers stay valid while either
    // lives.
    return std::make_shared<Texture>(descriptor_, storage_, levels, levelCount);
}

} // namespace cpu

TextureDescriptor TextureDescriptor::texture2D(PixelFormat format, int width, int height, bool mipmapped) {
    TextureDescriptor d;
    d.pixelFormat = format;
    d.width = width;
    d.height = height;
    // A mipmapped 2D descriptor gets the full chain down to 1 x 1; otherwise a single level.
    d.mipmapLevelCount = mipmapped ? fullMipLevelCount(width, height) : 1;
    return d;
}

TextureDescriptor TextureDescriptor::texture3D(PixelFormat format, int width, int height, int depth) {
    TextureDescriptor d;
    d.textureType = TextureType::type3D;
    d.pixelFormat = format;
    d.width = width;
    d.height = height;
    d.depth = depth;
    return d;
}

// Counts halvings of the largest dimension down to 1, plus the base level: 256 gives 9 levels and
// 5 gives 3 (5, 2, 1). Zero or negative sizes give 1.
int fullMipLevelCount(int width, int height, int depth) {
    int largest = std::max({width, height, depth, 1});
    int levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

// Must agree with Format<F>::size for every format; invalid and unknown values give 0.
std::size_t bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::r8Unorm:
        return 1;
    case PixelFormat::rg8Unorm:
    case PixelFormat::r16Unorm:
    case PixelFormat::r16Float:
        return 2;
    case PixelFormat::rg16Unorm:
    case PixelFormat::bgra8Unorm:
    case PixelFormat::rgba8Unorm:
    case PixelFormat::bgr10a2Unorm:
    case PixelFormat::rg16Float:
    case PixelFormat::r32Float:
        return 4;
    case PixelFormat::rgba16Float:
    case PixelFormat::rg32Float:
        return 8;
    case PixelFormat::rgba32Float:
        return 16;
    case PixelFormat::invalid:
        break;
    }
    return 0;
}

// Must agree with Format<F>::channels; a row or texel read still returns all four channels, the
// missing ones as constants.
int channelCount(PixelFormat format) {
    switch (format) {
    case PixelFormat::r8Unorm:
    case PixelFormat::r16Unorm:
    case PixelFormat::r16Float:
    case PixelFormat::r32Float:
        return 1;
    case PixelFormat::rg8Unorm:
    case PixelFormat::rg16Unorm:
    case PixelFormat::rg16Float:
    case PixelFormat::rg32Float:
        return 2;
    case PixelFormat::bgra8Unorm:
    case PixelFormat::rgba8Unorm:
    case PixelFormat::bgr10a2Unorm:
    case PixelFormat::rgba16Float:
    case PixelFormat::rgba32Float:
        return 4;
    case PixelFormat::invalid:
        break;
    }
    return 0;
}

// Unknown enum values fall through the switch and are named like invalid.
const char* pixelFormatName(PixelFormat format) {
    switch (format) {
    case PixelFormat::r8Unorm:
        return "R8Unorm";
    case PixelFormat::rg8Unorm:
        return "RG8Unorm";
    case PixelFormat::r16Unorm:
        return "R16Unorm";
    case PixelFormat::rg16Unorm:
        return "RG16Unorm";
    case PixelFormat::bgra8Unorm:
        return "BGRA8Unorm";
    case PixelFormat::rgba8Unorm:
        return "RGBA8Unorm";
    case PixelFormat::bgr10a2Unorm:
        return "BGR10A2Unorm";
    case PixelFormat::r16Float:
        return "R16Float";
    case PixelFormat::rg16Float:
        return "RG16Float";
    case PixelFormat::rgba16Float:
        return "RGBA16Float";
    case PixelFormat::r32Float:
        return "R32Float";
    case PixelFormat::rg32Float:
        return "RG32Float";
    case PixelFormat::rgba32Float:
        return "RGBA32Float";
    case PixelFormat::invalid:
        break;
    }
    return "invalid";
}

} // namespace tavrilo::gpu
