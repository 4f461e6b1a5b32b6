// The per-frame kernels in SIMD lanes: the shared pixel maths of shaders/common compiled once per
// instruction set (SSE4, AVX2, AVX-512) and chosen at run time. A kernel takes a row segment in
// chunks: the planes, masks and side fields of the chunk are read into rows of floats (bilinear
// samples included), the maths runs on as many pixels as the vectors hold, and the results go to
// the output in one pass. A machine with none of these instruction sets runs the scalar reference.
//
// What the lanes leave to the reference, pixel by pixel: the layer texture's mipmapped sample and the
// vectorscope's bins.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "shaders/kernels/frame_kernels_lanes.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "platform/gpu/kernel.h"
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/frame_kernels_internal.h"
#include "shaders/kernels/gamut_cusp_table-inl.h"
#include "shaders/kernels/texel_rows-inl.h"
#include "shaders/kernels/vignette_split-inl.h"

#include "qls_composition.h"
#include "qls_dither.h"
#include "qls_frame.h"
#include "qls_lut.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_scope.h"
#include "qls_skin_check.h"
#include "qls_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

// One lane is slower than the reference: machines without SSE4 run the reference.
void ProcessCameraFrame(const Arguments& a, const Tile& t) { scalar::processCameraFrame(a, t); }
void ProcessStagedFrame(const Arguments& a, const Tile& t) { scalar::processStagedFrame(a, t); }
void CameraToStaged(const Arguments& a, const Tile& t) { scalar::cameraToStaged(a, t); }
void PreviewOverlay(const Arguments& a, const Tile& t) { scalar::previewOverlay(a, t); }
void DitherToOutput(const Arguments& a, const Tile& t) { scalar::ditherToOutput(a, t); }
void ComposeFrame(const Arguments& a, const Tile& t) { scalar::composeFrame(a, t); }
void LinearForSrgbClient(const Arguments& a, const Tile& t) { scalar::linearForSrgbClient(a, t); }
void ProcessLinearBuffer(const Arguments& a, const Tile& t) { scalar::processLinearBuffer(a, t); }
void TextureOverlayImage(const Arguments& a, const Tile& t) { scalar::textureOverlayImage(a, t); }
void ReadTexelRow(const Texture& t, int x, int y, int count, float* const planes[4]) {
    t.readRow(x, y, count, planes);
}

#else

namespace hn = hwy::HWY_NAMESPACE;
using namespace qls;
using namespace qls::HWY_NAMESPACE;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::RowSegment;
using tavrilo::gpu::TextureType;
using tavrilo::gpu::cpu::TextureLevel;

// Pixels per chunk; rows of floats hold a chunk and the widest vector past its end.
constexpr int kChunk = 256;
constexpr int kRow = kChunk + 64;

struct alignas(64) Row {
    float v[kRow];
};

// The most pixel offsets a measure compares a pixel with, and the most columns between two of them
// that one read of their image row covers.
constexpr int kMostOffsets = 17;
constexpr int kMostOffsetReach = 2 * kChunk;
struct alignas(64) OffsetRow {
    float v[kRow + kMostOffsetReach];
};
// The image rows that pixel offsets (dx[k], dy[k]) meet: few, since offsets share rows, so each is
// read once over the columns all of its offsets reach (offsets further apart than a row read holds
// get reads of their own). Offset k reads row rowOf[k], which starts at column offset left[].
struct OffsetRowPlan {
    int rows = 0;
    int rowOf[kMostOffsets], rowY[kMostOffsets], left[kMostOffsets], right[kMostOffsets];
};
// A plan kept for the offsets it was made for: the measures' offsets stay the same over a frame, and
// making a plan costs more than comparing them.
struct KeptPlan {
    int count = 0;
    int dx[kMostOffsets], dy[kMostOffsets];
    OffsetRowPlan plan;
};
constexpr int kKeptPlans = 3; // the detail, dark-spot and hair measures'

struct alignas(64) OffsetCodes {
    uint16_t v[kRow + kMostOffsetReach];
};

// Where along x a chunk samples a texture (sampleColumns): kept for every chunk of a tile row across a
// frame, for as many textures as a chunk samples at different widths (chroma, masks, fields), so a
// thread's next tile row finds them. The keys sit apart, so a look-up reads a few cache lines.
constexpr int kKeptColumns = 32;
struct SampleColumnsKey {
    int from = -1, count = 0, textureWidth = 0;
    float width = 0.0f; // the output's
};
struct SampleColumns {
    Row weight;
    alignas(64) int32_t first[kRow], second[kRow];
    int left[kChunk];
    bool near[kChunk];
};

// One thread's rows: every input a chunk reads, and the two texel rows of a bilinear footprint.
struct Scratch {
    Row luma, cb, cr, skin, cleanHere, bodySkin, hair, protection, area, spot, fine, medium;
    Row bloom[3], halation[3], clean[3], recovery[3], staged[3], out[4], layer[4], u, v;
    Row upper[4], lower[4];
    // The grade's colours after stage 11. Stage 11 runs on full vectors of the pixels that need it:
    // their colours before and after the edits and their places in the chunk, packed; then the
    // knee, and the inputs whose knee only the boundary search finds, packed again. Then the
    // boundary's chroma (`kept` 1 where stage 11 keeps a colour as it is), the colours' chroma, its
    // inverse and its share of the boundary's, and the roll-off. Each search packs once more the lanes of its
    // costly part, with their places: the colours above their hue's cusp for the boundary's Halley step,
    // those past a knee below 1 for the roll-off.
    // The inputs are packed as linear colours, or as Oklab ones where the grade had them already.
    Row graded[3], packedLab[3], packedInput[3], knee, kneeLab[3], kneeFound, kept, boundary, rolled;
    Row chroma, inverseChroma, position; // position: chroma / boundary
    Row repacked[4], repackedFound;
    int searched[kRow], kneeAt[kRow], repackedAt[kRow];
    // The image rows the detail, dark-spot and hair measures compare a chunk's pixels with, as values,
    // or as the luma plane's codes of 8 or 16 bits; and the dark-spot measure's codes of each pixel
    // and of its rings' darkest.
    OffsetRow offsetRows[kMostOffsets];
    OffsetCodes offsetCodes[kMostOffsets];
    alignas(64) uint16_t middleCodes[kRow], darkestCodes[kRow];
    SampleColumnsKey columnKeys[kKeptColumns]; // of the chunks and widths last sampled
    SampleColumns columns[kKeptColumns];
    int nextColumns = 0;
    KeptPlan plans[kKeptPlans];
    int nextPlan = 0;
};

Scratch& scratch() { return threadScratch<Scratch>(); }

// ---- loads and stores of rows ----

// One vector of a value's parts, for the samplers, which work vector by vector.
using Vec = hn::Vec<LaneTag>;
using IntVec = hn::Vec<LaneIntTag>;
using UintVec = hn::Vec<LaneUintTag>;

HWY_INLINE int partLanes() { return int(hn::Lanes(LaneTag())); }

HWY_INLINE real loadRow(const Row& r, int i) { return real(pv::LoadU(LaneTag(), r.v + i)); }
HWY_INLINE real3 loadRows(const Row* r, int i) {
    return real3(loadRow(r[0], i), loadRow(r[1], i), loadRow(r[2], i));
}
HWY_INLINE void storeRow(Row& r, int i, real v) { pv::StoreU(v.v, LaneTag(), r.v + i); }

// x + 0.5 for the lanes' pixels from x.
// From a constant: an index vector made from x itself goes through memory lane by lane.
HWY_INLINE LaneInt indicesFrom(int x) { return pv::Add(pv::Iota(LaneIntTag(), 0), pv::Set(LaneIntTag(), x)); }
HWY_INLINE real pixelCentres(int x) { return real(pv::ConvertTo(LaneTag(), indicesFrom(x))) + 0.5f; }
HWY_INLINE ureal pixelIndices(int x) { return ureal(pv::BitCast(LaneUintTag(), indicesFrom(x))); }

// A weight limited to 0..1, NaN giving 0, as the texture sampler limits it.
HWY_INLINE Vec unitWeight(Vec v) {
    const LaneTag d;
    return hn::IfThenElse(hn::Lt(v, hn::Set(d, 1.0f)), hn::IfThenElse(hn::Gt(v, hn::Zero(d)), v, hn::Zero(d)),
                          hn::Set(d, 1.0f));
}

void fill(Row& r, int n, float value) { std::fill(r.v, r.v + n, value); }

// Where along x a chunk's bilinear samples read a texture of a given width: per pixel the weight and
// the two texel indices, from the footprint's first texel `lo`; per vector whether its texels fit in
// one vector from its first (any upsampling: chroma, side fields, masks), and then the indices are
// from that texel, where one load and a permute per row replace the gathers. The same for every field
// of that width, and the same on the next rows of the chunk's threadgroup and the next tile rows: kept
// (`lo` follows from the rest).
const SampleColumns& sampleColumns(Scratch& s, int x0, int n, float width, int textureWidth, int lo) {
    for (int k = 0; k < kKeptColumns; ++k) {
        const SampleColumnsKey& kept = s.columnKeys[k];
        if (kept.from == x0 && kept.count >= n && kept.width == width && kept.textureWidth == textureWidth)
            return s.columns[k];
    }
    SampleColumns& c = s.columns[s.nextColumns];
    s.columnKeys[s.nextColumns] = SampleColumnsKey{x0, n, textureWidth, width};
    s.nextColumns = (s.nextColumns + 1) % kKeptColumns;
    const LaneTag d;
    const LaneIntTag di;
    const IntVec first = hn::Set(di, lo);
    const IntVec last = hn::Set(di, textureWidth - 1);
    const int step = partLanes();
    for (int i = 0; i < n; i += step) {
        const Vec centres =
            hn::Add(hn::ConvertTo(d, hn::Add(hn::Iota(di, 0), hn::Set(di, x0 + i))), hn::Set(d, 0.5f));
        const Vec fx = hn::Sub(hn::Mul(hn::Div(centres, hn::Set(d, width)), hn::Set(d, float(textureWidth))),
                               hn::Set(d, 0.5f));
        const Vec fl = hn::Floor(fx);
        hn::StoreU(unitWeight(hn::Sub(fx, fl)), d, c.weight.v + i);
        const IntVec xi = hn::ConvertTo(di, fl);
        const IntVec ia = hn::Sub(hn::Min(hn::Max(xi, hn::Zero(di)), last), first);
        const IntVec ib = hn::Sub(hn::Min(hn::Max(hn::Add(xi, hn::Set(di, 1)), hn::Zero(di)), last), first);
        // Texel indices grow with x.
        const int left = hn::GetLane(ia);
        const bool near = hn::ExtractLane(ib, size_t(step - 1)) - left < step;
        c.left[i / step] = left;
        c.near[i / step] = near;
        hn::StoreU(hn::Sub(ia, hn::Set(di, near ? left : 0)), di, c.first + i);
        hn::StoreU(hn::Sub(ib, hn::Set(di, near ? left : 0)), di, c.second + i);
    }
    return c;
}

// Bilinear samples, clamped to the edge, at the frame positions of pixels [x0, x0 + n) of row y of
// an output of the given size, as the kernels' linear sampler takes them: the two texel rows of the
// footprint are read once and the lanes interpolate between them. Channels with a null row are
// skipped. A texture much wider than the output is sampled pixel by pixel.
void sampleRow(const Texture& t, int x0, int n, int y, float2 size, Row* const out[4]) {
    const TextureLevel& l = t.level(0);
    if (l.data == nullptr) {
        for (int c = 0; c < 4; ++c)
            if (out[c]) fill(*out[c], n, 0.0f);
        return;
    }
    if (l.width == 1 && l.height == 1 && t.textureType() == TextureType::type2D) {
        // A single texel (a neutral field): every sample is that texel.
        const float4 v = t.read(0, 0);
        for (int c = 0; c < 4; ++c)
            if (out[c]) fill(*out[c], n, v[c]);
        return;
    }
    const float fy = ((float(y) + 0.5f) / size.y) * float(l.height) - 0.5f;
    const float y0 = std::floor(fy);
    const float ty = qls::saturate(fy - y0);
    const int lo =
        std::clamp(int(std::floor(((float(x0) + 0.5f) / size.x) * float(l.width) - 0.5f)), 0, l.width - 1);
    const int hi = std::clamp(
        int(std::floor(((float(x0 + n - 1) + 0.5f) / size.x) * float(l.width) - 0.5f)) + 1, 0, l.width - 1);
    const int count = hi - lo + 1;
    Scratch& s = scratch();
    if (t.textureType() != TextureType::type2D || count > kChunk + 16) {
        for (int i = 0; i < n; ++i) {
            const float4 v =
                t.sample(kLinear, float2((float(x0 + i) + 0.5f) / size.x, (float(y) + 0.5f) / size.y));
            for (int c = 0; c < 4; ++c)
                if (out[c]) out[c]->v[i] = v[c];
        }
        return;
    }
    float* upper[4];
    float* lower[4];
    for (int c = 0; c < 4; ++c) {
        upper[c] = out[c] ? s.upper[c].v : nullptr;
        lower[c] = out[c] ? s.lower[c].v : nullptr;
    }
    const int ya = std::clamp(int(y0), 0, l.height - 1);
    const int yb = std::clamp(int(y0) + 1, 0, l.height - 1);
    readPlanes(t, lo, ya, count, upper);
    readPlanes(t, lo, yb, count, lower);
    const LaneTag d;
    const LaneIntTag di;
    const Vec weightY = hn::Set(d, ty);
    const int step = partLanes();
    const SampleColumns& columns = sampleColumns(s, x0, n, size.x, l.width, lo);
    for (int i = 0; i < n; i += step) {
        const Vec tx = hn::LoadU(d, columns.weight.v + i);
        const IntVec ia = hn::LoadU(di, columns.first + i);
        const IntVec ib = hn::LoadU(di, columns.second + i);
        const int left = columns.left[i / step];
        const bool near = columns.near[i / step];
        const auto pa = hn::IndicesFromVec(d, ia);
        const auto pb = hn::IndicesFromVec(d, ib);
        for (int c = 0; c < 4; ++c) {
            if (!out[c]) continue;
            Vec a0, a1, b0, b1;
            if (near) {
                const Vec up = hn::LoadU(d, upper[c] + left);
                const Vec down = hn::LoadU(d, lower[c] + left);
                a0 = hn::TableLookupLanes(up, pa);
                a1 = hn::TableLookupLanes(up, pb);
                b0 = hn::TableLookupLanes(down, pa);
                b1 = hn::TableLookupLanes(down, pb);
            } else {
                a0 = hn::GatherIndex(d, upper[c], ia);
                a1 = hn::GatherIndex(d, upper[c], ib);
                b0 = hn::GatherIndex(d, lower[c], ia);
                b1 = hn::GatherIndex(d, lower[c], ib);
            }
            const Vec top = hn::Add(a0, hn::Mul(hn::Sub(a1, a0), tx));
            const Vec bottom = hn::Add(b0, hn::Mul(hn::Sub(b1, b0), tx));
            hn::StoreU(hn::Add(top, hn::Mul(hn::Sub(bottom, top), weightY)), d, out[c]->v + i);
        }
    }
}

// Half floats to floats, exactly: normal, subnormal, infinite and NaN codes.
HWY_INLINE Vec halfToFloat(UintVec h) {
    const LaneTag d;
    const LaneUintTag du;
    const UintVec sign = hn::ShiftLeft<16>(hn::And(h, hn::Set(du, 0x8000u)));
    const UintVec exponent = hn::And(hn::ShiftRight<10>(h), hn::Set(du, 0x1fu));
    const UintVec mantissa = hn::And(h, hn::Set(du, 0x3ffu));
    const UintVec normal = hn::Or(
        sign, hn::Or(hn::ShiftLeft<23>(hn::Add(exponent, hn::Set(du, 112u))), hn::ShiftLeft<13>(mantissa)));
    const UintVec special = hn::Or(sign, hn::Or(hn::Set(du, 0x7f800000u), hn::ShiftLeft<13>(mantissa)));
    const Vec bits = hn::BitCast(d, hn::IfThenElse(hn::Eq(exponent, hn::Set(du, 31u)), special, normal));
    const Vec small =
        hn::Mul(hn::ConvertTo(d, hn::BitCast(LaneIntTag(), mantissa)), hn::Set(d, 5.9604644775390625e-8f));
    const Vec smallSigned = hn::CopySign(small, hn::BitCast(d, sign));
    return hn::IfThenElse(hn::RebindMask(d, hn::Eq(exponent, hn::Zero(du))), smallSigned, bits);
}

struct Vec3 {
    Vec x, y, z;
};

#if HWY_ARCH_X86 && (HWY_TARGET <= HWY_AVX2)
// volumeTexel's layout of four registers (register k, block j: lane 4j + k) back to red, green and
// blue in lane order.
HWY_INLINE Vec3 texelsToChannels(const Vec (&texels)[4]) {
    const LaneTag d;
    const hn::Repartition<double, LaneTag> dd;
    const Vec rg01 = hn::InterleaveLower(d, texels[0], texels[1]); // r0 r1 g0 g1 per block
    const Vec ba01 = hn::InterleaveUpper(d, texels[0], texels[1]);
    const Vec rg23 = hn::InterleaveLower(d, texels[2], texels[3]);
    const Vec ba23 = hn::InterleaveUpper(d, texels[2], texels[3]);
    auto low = [&](Vec a, Vec b) {
        return hn::BitCast(d, hn::InterleaveLower(dd, hn::BitCast(dd, a), hn::BitCast(dd, b)));
    };
    auto high = [&](Vec a, Vec b) {
        return hn::BitCast(d, hn::InterleaveUpper(dd, hn::BitCast(dd, a), hn::BitCast(dd, b)));
    };
    return Vec3{low(rg01, rg23), high(rg01, rg23), low(ba01, ba23)};
}
#endif

// One corner of a volume's texels: red, green and blue.
HWY_INLINE Vec3 volumeTexel(const TextureLevel& l, bool half, IntVec word) {
    const LaneIntTag di;
    if (half) {
        const int32_t* base = reinterpret_cast<const int32_t*>(l.data);
        const UintVec rg = hn::BitCast(LaneUintTag(), hn::GatherIndex(di, base, word));
        const UintVec ba =
            hn::BitCast(LaneUintTag(), hn::GatherIndex(di, base, hn::Add(word, hn::Set(di, 1))));
        const UintVec low = hn::Set(LaneUintTag(), 0xffffu);
        return Vec3{halfToFloat(hn::And(rg, low)), halfToFloat(hn::ShiftRight<16>(rg)),
                    halfToFloat(hn::And(ba, low))};
    }
    const float* base = reinterpret_cast<const float*>(l.data);
    const LaneTag d;
#if HWY_ARCH_X86 && (HWY_TARGET <= HWY_AVX2)
    // A texel's four floats are one 128-bit load; four of them, one per register and block, turned
    // round in each block give red, green and blue in lane order. Loads are cheaper than gathers,
    // and the values are the same.
    constexpr size_t kBlocks = hn::MaxLanes(d) / 4;
    alignas(64) int32_t at[hn::MaxLanes(d)];
    hn::Store(word, di, at);
    Vec texels[4]; // register k, block j: the texel of lane 4j + k
    for (size_t k = 0; k < 4; ++k) {
#if HWY_TARGET <= HWY_AVX3
        __m512 v = _mm512_castps128_ps512(_mm_loadu_ps(base + at[k]));
        v = _mm512_insertf32x4(v, _mm_loadu_ps(base + at[4 + k]), 1);
        v = _mm512_insertf32x4(v, _mm_loadu_ps(base + at[8 + k]), 2);
        v = _mm512_insertf32x4(v, _mm_loadu_ps(base + at[12 + k]), 3);
#else
        __m256 v = _mm256_castps128_ps256(_mm_loadu_ps(base + at[k]));
        v = _mm256_insertf128_ps(v, _mm_loadu_ps(base + at[4 + k]), 1);
#endif
        static_assert(kBlocks == (HWY_TARGET <= HWY_AVX3 ? 4 : 2), "one block per four lanes");
        texels[k] = Vec{v};
    }
    return texelsToChannels(texels);
#else
    return Vec3{hn::GatherIndex(d, base, word), hn::GatherIndex(d, base, hn::Add(word, hn::Set(di, 1))),
                hn::GatherIndex(d, base, hn::Add(word, hn::Set(di, 2)))};
#endif
}

// Where along one axis a linear sample reads: the two clamped texel indices and the weight.
HWY_INLINE void axisOf(Vec c, int size, IntVec& a, IntVec& b, Vec& t) {
    const LaneTag d;
    const LaneIntTag di;
    const Vec f = hn::Sub(hn::Mul(c, hn::Set(d, float(size))), hn::Set(d, 0.5f));
    // Limited to +-2^23 (NaN to the low end), as the texture sampler limits positions.
    const Vec low = hn::Set(d, -8388608.0f);
    const Vec high = hn::Set(d, 8388608.0f);
    const Vec limited = hn::IfThenElse(hn::Lt(f, high), hn::IfThenElse(hn::Gt(f, low), f, low), high);
    const Vec fl = hn::Floor(limited);
    t = unitWeight(hn::Sub(f, fl));
    const IntVec i = hn::ConvertTo(di, fl);
    const IntVec top = hn::Set(di, size - 1);
    a = hn::Min(hn::Max(i, hn::Zero(di)), top);
    b = hn::Min(hn::Max(hn::Add(i, hn::Set(di, 1)), hn::Zero(di)), top);
}

// Per lane through the texture's own sampler, for what the lanes do not sample themselves.
real4 sampleEachLane(const Texture& t, const Sampler& sampler, real3 c, float lod) {
    constexpr size_t kMost = pv::kParts * hn::MaxLanes(LaneTag());
    float x[kMost];
    float y[kMost];
    float z[kMost];
    float r[4][kMost];
    pv::StoreU(c.x.v, LaneTag(), x);
    pv::StoreU(c.y.v, LaneTag(), y);
    pv::StoreU(c.z.v, LaneTag(), z);
    const bool volume = t.textureType() == TextureType::type3D;
    for (size_t i = 0; i < laneCount(); ++i) {
        const float4 v = volume ? t.sample(sampler, float3(x[i], y[i], z[i]), lod)
                                : t.sample(sampler, float2(x[i], y[i]), lod);
        for (int k = 0; k < 4; ++k)
            r[k][i] = v[k];
    }
    return real4(real(pv::LoadU(LaneTag(), r[0])), real(pv::LoadU(LaneTag(), r[1])),
                 real(pv::LoadU(LaneTag(), r[2])), real(pv::LoadU(LaneTag(), r[3])));
}

#if HWY_ARCH_X86 && (HWY_TARGET <= HWY_AVX2)
// A lane's value in all four floats of its texel's block, in volumeTexel's layout: register k.
HWY_INLINE Vec perTexel(Vec v, int k) {
    const LaneIntTag di;
    alignas(64) int32_t index[hn::MaxLanes(di)];
    for (size_t i = 0; i < hn::MaxLanes(di); ++i)
        index[i] = int32_t(4 * (i / 4) + size_t(k));
    return hn::TableLookupLanes(v, hn::SetTableIndices(LaneTag(), index));
}

// Which of a lane's two texels along x are one texel clamped at an edge of the volume, per register
// of perTexel's layout: `first` where the first texel is the pair's second (the upper edge), `second`
// where the second is the first (the lower edge).
struct EdgeTexels {
    bool any = false;
    hn::Mask<LaneTag> first[4], second[4];
};

// One plane of a single-float volume's trilinear sample: the lanes' two texels along x are read
// by one 32-byte load from the first of them (from the one before it at the upper edge), and the
// interpolation runs on whole texels (alpha along, unused) before one transpose. The same
// operations on the same values as the per-channel way, with half the loads and a third of the shuffles.
// rowA and rowB: the lanes' float offsets of that load in the plane's rows ya and yb; txk and tyk:
// perTexel's weights.
HWY_INLINE Vec3 neighbourPlane(const float* base, const int32_t* rowA, const int32_t* rowB,
                               const Vec (&txk)[4], const Vec (&tyk)[4], const EdgeTexels& edges) {
    auto lerp = [](Vec a, Vec b, Vec t) { return hn::Add(a, hn::Mul(hn::Sub(b, a), t)); };
    // Register k's texels at xa and xa + 1 of one row: lanes k, 4 + k, ... per block.
    auto along = [&](const int32_t* at, int k) {
#if HWY_TARGET <= HWY_AVX3
        __m512 p = _mm512_castps256_ps512(_mm256_loadu_ps(base + at[k]));
        p = _mm512_insertf32x8(p, _mm256_loadu_ps(base + at[4 + k]), 1);
        __m512 q = _mm512_castps256_ps512(_mm256_loadu_ps(base + at[8 + k]));
        q = _mm512_insertf32x8(q, _mm256_loadu_ps(base + at[12 + k]), 1);
        const Vec a{_mm512_shuffle_f32x4(p, q, _MM_SHUFFLE(2, 0, 2, 0))};
        const Vec b{_mm512_shuffle_f32x4(p, q, _MM_SHUFFLE(3, 1, 3, 1))};
#else
        const __m256 p = _mm256_loadu_ps(base + at[k]);
        const __m256 q = _mm256_loadu_ps(base + at[4 + k]);
        const Vec a{_mm256_permute2f128_ps(p, q, 0x20)};
        const Vec b{_mm256_permute2f128_ps(p, q, 0x31)};
#endif
        if (edges.any)
            return lerp(hn::IfThenElse(edges.first[k], b, a), hn::IfThenElse(edges.second[k], a, b), txk[k]);
        return lerp(a, b, txk[k]);
    };
    Vec texels[4];
    for (int k = 0; k < 4; ++k)
        texels[k] = lerp(along(rowA, k), along(rowB, k), tyk[k]);
    return texelsToChannels(texels);
}
#endif

// One vector of a trilinear sample.
Vec3 sampleVolumePart(const TextureLevel& l, bool half, Vec cx, Vec cy, Vec cz) {
    const LaneTag d;
    const LaneIntTag di;
    IntVec xa, xb, ya, yb, za, zb;
    Vec tx, ty, tz;
    axisOf(cx, l.width, xa, xb, tx);
    axisOf(cy, l.height, ya, yb, ty);
    axisOf(cz, l.depth, za, zb, tz);
#if HWY_ARCH_X86 && (HWY_TARGET <= HWY_AVX2)
    if (!half && l.width >= 2) {
        const float* base = reinterpret_cast<const float*>(l.data);
        const IntVec one = hn::Set(di, 1);
        const auto clamped = hn::Eq(xa, xb);
        EdgeTexels edges;
        edges.any = !hn::AllFalse(di, clamped);
        if (edges.any) {
            const auto upper = hn::And(clamped, hn::Gt(xa, hn::Zero(di)));
            const auto lower = hn::AndNot(upper, clamped);
            const Vec upperLanes = hn::IfThenElseZero(hn::RebindMask(d, upper), hn::Set(d, 1.0f));
            const Vec lowerLanes = hn::IfThenElseZero(hn::RebindMask(d, lower), hn::Set(d, 1.0f));
            for (int k = 0; k < 4; ++k) {
                edges.first[k] = hn::Ne(perTexel(upperLanes, k), hn::Zero(d));
                edges.second[k] = hn::Ne(perTexel(lowerLanes, k), hn::Zero(d));
            }
            xa = hn::IfThenElse(upper, hn::Sub(xa, one), xa);
        }
        const IntVec x = hn::Mul(xa, hn::Set(di, 4));
        const IntVec row = hn::Set(di, int(l.rowBytes / 4));
        const IntVec slice = hn::Set(di, int(l.sliceBytes / 4));
        const IntVec rowA = hn::Add(x, hn::Mul(ya, row));
        const IntVec rowB = hn::Add(x, hn::Mul(yb, row));
        // The offsets go through memory: scalar loads of them are cheaper than lane extractions. Both
        // planes' are stored before the weights are arranged, so the loads find the stores done.
        alignas(64) int32_t at[4][hn::MaxLanes(di)];
        const IntVec frontSlice = hn::Mul(za, slice);
        const IntVec backSlice = hn::Mul(zb, slice);
        hn::Store(hn::Add(frontSlice, rowA), di, at[0]);
        hn::Store(hn::Add(frontSlice, rowB), di, at[1]);
        hn::Store(hn::Add(backSlice, rowA), di, at[2]);
        hn::Store(hn::Add(backSlice, rowB), di, at[3]);
        Vec txk[4], tyk[4];
        for (int k = 0; k < 4; ++k) {
            txk[k] = perTexel(tx, k);
            tyk[k] = perTexel(ty, k);
        }
        const Vec3 front = neighbourPlane(base, at[0], at[1], txk, tyk, edges);
        const auto flat = hn::Eq(tz, hn::Zero(d));
        if (hn::AllTrue(d, flat)) return front;
        const Vec3 back = neighbourPlane(base, at[2], at[3], txk, tyk, edges);
        auto lerp = [](Vec a, Vec b, Vec t) { return hn::Add(a, hn::Mul(hn::Sub(b, a), t)); };
        return Vec3{hn::IfThenElse(flat, front.x, lerp(front.x, back.x, tz)),
                    hn::IfThenElse(flat, front.y, lerp(front.y, back.y, tz)),
                    hn::IfThenElse(flat, front.z, lerp(front.z, back.z, tz))};
    }
#endif
    const IntVec texel = hn::Set(di, half ? 2 : 4);
    const IntVec row = hn::Set(di, int(l.rowBytes / 4));
    const IntVec slice = hn::Set(di, int(l.sliceBytes / 4));
    const IntVec xA = hn::Mul(xa, texel);
    const IntVec xB = hn::Mul(xb, texel);
    const IntVec yA = hn::Mul(ya, row);
    const IntVec yB = hn::Mul(yb, row);
    auto lerp = [](Vec a, Vec b, Vec t) { return hn::Add(a, hn::Mul(hn::Sub(b, a), t)); };
    auto plane = [&](IntVec z) {
        const IntVec zs = hn::Mul(z, slice);
        const Vec3 t00 = volumeTexel(l, half, hn::Add(zs, hn::Add(yA, xA)));
        const Vec3 t10 = volumeTexel(l, half, hn::Add(zs, hn::Add(yA, xB)));
        const Vec3 t01 = volumeTexel(l, half, hn::Add(zs, hn::Add(yB, xA)));
        const Vec3 t11 = volumeTexel(l, half, hn::Add(zs, hn::Add(yB, xB)));
        return Vec3{lerp(lerp(t00.x, t10.x, tx), lerp(t01.x, t11.x, tx), ty),
                    lerp(lerp(t00.y, t10.y, tx), lerp(t01.y, t11.y, tx), ty),
                    lerp(lerp(t00.z, t10.z, tx), lerp(t01.z, t11.z, tx), ty)};
    };
    const Vec3 front = plane(za);
    const auto flat = hn::Eq(tz, hn::Zero(d));
    if (hn::AllTrue(d, flat)) return front;
    const Vec3 back = plane(zb);
    return Vec3{hn::IfThenElse(flat, front.x, lerp(front.x, back.x, tz)),
                hn::IfThenElse(flat, front.y, lerp(front.y, back.y, tz)),
                hn::IfThenElse(flat, front.z, lerp(front.z, back.z, tz))};
}

// A 3D table's trilinear sample (level 0, clamped), red, green and blue; half- and single-float
// tables are gathered in lanes.
real3 sampleVolume(const Texture& t, real3 c) {
    const TextureLevel& l = t.level(0);
    const bool half = t.pixelFormat() == PixelFormat::rgba16Float;
    const bool single = t.pixelFormat() == PixelFormat::rgba32Float;
    if (l.data == nullptr || t.textureType() != TextureType::type3D || !(half || single) ||
        l.rowBytes % 4 != 0 || l.sliceBytes % 4 != 0 ||
        l.sliceBytes / 4 * std::size_t(l.depth) > 0x7fffffffu) {
        const real4 v = sampleEachLane(t, kLinear, c, 0.0f);
        return real3(v.x, v.y, v.z);
    }
    real3 result;
    for (size_t k = 0; k < pv::kParts; ++k) {
        const Vec3 v = sampleVolumePart(l, half, c.x.v.p[k], c.y.v.p[k], c.z.v.p[k]);
        result.x.v.p[k] = v.x;
        result.y.v.p[k] = v.y;
        result.z.v.p[k] = v.z;
    }
    return result;
}

// Output rows: 8-bit BGRA and RGBA straight from the lanes, anything else through the texture.
bool storesDirectly(const Texture& t) {
    return t.level(0).data != nullptr &&
           (t.pixelFormat() == PixelFormat::bgra8Unorm || t.pixelFormat() == PixelFormat::rgba8Unorm);
}

HWY_INLINE real unormCode(real v) {
    const real clamped = select(v < 1.0f, select(v > 0.0f, v, real(0.0f)), real(1.0f));
    return (clamped * 255.0f + 12582912.0f) - 12582912.0f;
}

// Lanes [0, valid) of an opaque colour's codes (whole numbers 0..255) to texels from x of row y; the
// caller checked the bounds.
HWY_INLINE void storeCodes(const Texture& t, int x, int y, real3 codes, int valid) {
    const LaneUintTag du;
    auto toUint = [](real code) { return pv::BitCast(LaneUintTag(), pv::ConvertTo(LaneIntTag(), code.v)); };
    const bool bgra = t.pixelFormat() == PixelFormat::bgra8Unorm;
    const LaneUint first = toUint(bgra ? codes.z : codes.x);
    const LaneUint third = toUint(bgra ? codes.x : codes.z);
    const LaneUint word = pv::Or(pv::Or(first, pv::ShiftLeft<8>(toUint(codes.y))),
                                 pv::Or(pv::ShiftLeft<16>(third), pv::Set(du, 0xff000000u)));
    const TextureLevel& l = t.level(0);
    auto* p = reinterpret_cast<uint32_t*>(l.data + std::size_t(y) * l.rowBytes) + x;
    const int step = partLanes();
    for (size_t k = 0; k < pv::kParts; ++k) {
        const int left = valid - int(k) * step;
        if (left >= step) {
            hn::StoreU(word.p[k], du, p + k * step);
        } else if (left > 0) {
            hn::BlendedStore(word.p[k], hn::FirstN(du, size_t(left)), du, p + k * step);
        }
    }
}

// Lanes [0, valid) of an opaque colour to texels from x of row y; the caller checked the bounds.
HWY_INLINE void storeColour(const Texture& t, int x, int y, real3 rgb, int valid) {
    storeCodes(t, x, y, real3(unormCode(rgb.x), unormCode(rgb.y), unormCode(rgb.z)), valid);
}

// A chunk's colour: straight to an 8-bit texture, or to rows for the texture's own writer.
HWY_INLINE void putColour(const Texture& t, Scratch& s, int x0, int i, int n, int y, real3 rgb) {
    if (storesDirectly(t)) {
        storeColour(t, x0 + i, y, rgb, n - i);
    } else {
        storeRow(s.out[0], i, rgb.x);
        storeRow(s.out[1], i, rgb.y);
        storeRow(s.out[2], i, rgb.z);
    }
}
void finishChunk(const Texture& t, Scratch& s, int x0, int n, int y) {
    if (storesDirectly(t)) return;
    fill(s.out[3], n, 1.0f);
    const float* planes[4] = {s.out[0].v, s.out[1].v, s.out[2].v, s.out[3].v};
    t.writeRow(x0, y, n, planes);
}

// The part of a row segment inside an output: false when nothing is.
bool clip(const Texture& output, RowSegment r, int& begin, int& end) {
    if (int(r.y) >= output.height() || int(r.z) > 0) return false;
    begin = int(r.x);
    end = std::min(output.width(), int(r.x + r.count));
    return begin < end;
}

// The reference for one row segment.
void referenceRow(void (*kernel)(const Arguments&, const Tile&), const Arguments& a, RowSegment r) {
    tavrilo::gpu::Tile tile{};
    tile.origin = tavrilo::gpu::ThreadPosition{r.x, r.y, r.z};
    tile.size = tavrilo::gpu::Size3{r.count, 1, 1};
    kernel(a, tile);
}

// The dither noise of a row: its seeds are hashed once, the pixels' part per lane.
struct RowNoise {
    ureal seed[3];
};
HWY_INLINE RowNoise rowNoise(int y, uint frame) {
    const ureal py = ureal(uint(y));
    return RowNoise{{hashRowSeed(py, frame, 0u), hashRowSeed(py, frame, 1u), hashRowSeed(py, frame, 2u)}};
}
HWY_INLINE real3 ditherNoise(const RowNoise& row, int x) {
    const ureal px = pixelIndices(x);
    return real3(hashNoiseInRow(px, row.seed[0]), hashNoiseInRow(px, row.seed[1]),
                 hashNoiseInRow(px, row.seed[2]));
}

// ---- decoding, stages 1 and 2 ----

// Luma at the pixels and chroma sampled at their positions, for a chunk.
void readCamera(const Arguments& a, Scratch& s, int x0, int n, int y, float2 size) {
    float* luma[4] = {s.luma.v, nullptr, nullptr, nullptr};
    readPlanes(a.texture(grade::kLumaTexture), x0, y, n, luma);
    Row* chroma[4] = {&s.cb, &s.cr, nullptr, nullptr};
    sampleRow(a.texture(grade::kChromaTexture), x0, n, y, size, chroma);
}

HWY_INLINE real3 decodeCamera(const Scratch& s, int i, QLS_UNIFORM(CameraFrameParams) f) {
    const real3 codes(loadRow(s.luma, i), loadRow(s.cb, i), loadRow(s.cr, i));
    return ycbcrToRgb(ycbcrExpand(codes, f.ycbcrRange), f.kr, f.kb);
}

HWY_INLINE real3 cameraLinear(const Arguments& a, real3 encoded, QLS_UNIFORM(CameraFrameParams) f) {
    if (f.inputLutSize > 0.0f) {
        const real3 table =
            sampleVolume(a.texture(grade::kInputLutTexture), lutTexel(saturate(encoded), f.inputLutSize));
        return inputLutLinear(table, f.inputLutGamma);
    }
    return transferDecode(encoded, f.transfer);
}

HWY_INLINE real3 unprocessed(const Arguments& a, real3 encoded, QLS_UNIFORM(CameraFrameParams) f) {
    if (f.inputLutSize <= 0.0f && f.transfer >= kTransferBt2020) {
        return transferEncode(cameraLinear(a, encoded, f), f.transfer);
    }
    return encoded;
}

// ---- finishing ----

// Byte `index` (0 for the lowest) of each lane's 8-bit texel as a code, 0..255.
HWY_INLINE Vec byteCode(UintVec texels, int index) {
    const LaneTag d;
    const LaneIntTag di;
    const LaneUintTag du;
    return hn::ConvertTo(
        d, hn::BitCast(di, hn::And(hn::Shr(texels, hn::Set(du, uint32_t(8 * index))), hn::Set(du, 0xffu))));
}

// The texels at xa and xa + 1 of two layer rows when the lanes' texels lie in one span of two
// vectors inside the row (a layer drawn at its size or larger, the usual case): two loads per row
// and each texel picked by lane instead of four gathers. False, with nothing read, otherwise.
HWY_INLINE bool neighbourTexels(const int32_t* rowA, const int32_t* rowB, IntVec xa, int width, UintVec& a,
                                UintVec& b, UintVec& e, UintVec& f) {
    const LaneIntTag di;
    const LaneUintTag du;
    const int lanes = partLanes();
    const int from = hn::GetLane(xa);
    const IntVec offset = hn::Sub(xa, hn::Set(di, from));
    if (from < 0 || from + 2 * lanes > width ||
        !hn::AllTrue(di,
                     hn::And(hn::Lt(offset, hn::Set(di, 2 * lanes - 1)), hn::Gt(offset, hn::Set(di, -1)))))
        return false;
    const IntVec half = hn::Set(di, lanes);
    const IntVec wrap = hn::Set(di, lanes - 1);
    const IntVec next = hn::Add(offset, hn::Set(di, 1));
    const auto here = hn::IndicesFromVec(di, hn::And(offset, wrap));
    const auto there = hn::IndicesFromVec(di, hn::And(next, wrap));
    const auto hereLow = hn::Lt(offset, half);
    const auto thereLow = hn::Lt(next, half);
    auto pair = [&](const int32_t* row, UintVec& first, UintVec& second) {
        const IntVec low = hn::LoadU(di, row + from);
        const IntVec high = hn::LoadU(di, row + from + lanes);
        first = hn::BitCast(
            du, hn::IfThenElse(hereLow, hn::TableLookupLanes(low, here), hn::TableLookupLanes(high, here)));
        second = hn::BitCast(du, hn::IfThenElse(thereLow, hn::TableLookupLanes(low, there),
                                                hn::TableLookupLanes(high, there)));
    };
    pair(rowA, a, b);
    pair(rowB, e, f);
    return true;
}

// One level of an 8-bit layer at the chunk's places (u, v), into `out`: the sampler's repeating
// bilinear read straight from the bytes. The layer row is the same for the whole output row.
void bilinearLayerLevel(const TextureLevel& l, const Row& u, const Row& v, int n, Row (&out)[4]) {
    auto wrap = [](int i, int size) {
        if (unsigned(i) < unsigned(size)) return i;
        const int m = i % size;
        return m < 0 ? m + size : m;
    };
    auto weight = [](float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; };
    const float fy = v.v[0] * float(l.height) - 0.5f;
    const float y0 = std::floor(fy);
    const float ty = weight(fy - y0);
    const int yi = std::isfinite(fy) && std::abs(fy) < 1e8f ? int(y0) : 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(l.data);
    const std::uint8_t* rowA = bytes + std::size_t(wrap(yi, l.height)) * l.rowBytes;
    const std::uint8_t* rowB = bytes + std::size_t(wrap(yi + 1, l.height)) * l.rowBytes;
    const float width = float(l.width);
    const LaneTag d;
    const LaneIntTag di;
    const LaneUintTag du;
    const int32_t* wordsA = reinterpret_cast<const int32_t*>(rowA);
    const int32_t* wordsB = reinterpret_cast<const int32_t*>(rowB);
    const IntVec last = hn::Set(di, l.width - 1);
    const Vec widthVec = hn::Set(d, width);
    const Vec scale = hn::Set(d, 1.0f / 255.0f);
    // Lanes whose place is far out (or not a number) read the layer's first texel, as the sampler
    // does; within 2^22 texels the wrap below is exact.
    const Vec far = hn::Set(d, 4194304.0f);
    for (int i = 0; i < n; i += partLanes()) {
        const Vec fx = hn::Sub(hn::Mul(hn::LoadU(d, u.v + i), widthVec), hn::Set(d, 0.5f));
        const auto near = hn::Lt(hn::Abs(fx), far);
        const Vec x0 = hn::IfThenElse(near, hn::Floor(fx), hn::Zero(d));
        const Vec tx = hn::IfThenElse(near, unitWeight(hn::Sub(fx, x0)), hn::Zero(d));
        // The repeat: x0 into 0..width-1, its right neighbour wrapping to 0.
        const Vec wrapped = hn::Sub(x0, hn::Mul(hn::Floor(hn::Div(x0, widthVec)), widthVec));
        const IntVec xa = hn::Min(hn::Max(hn::ConvertTo(di, wrapped), hn::Zero(di)), last);
        UintVec a, b, e, f;
        if (!neighbourTexels(wordsA, wordsB, xa, l.width, a, b, e, f)) {
            const IntVec next = hn::Add(xa, hn::Set(di, 1));
            const IntVec xb = hn::IfThenElse(hn::Gt(next, last), hn::Zero(di), next);
            a = hn::BitCast(du, hn::GatherIndex(di, wordsA, xa));
            b = hn::BitCast(du, hn::GatherIndex(di, wordsA, xb));
            e = hn::BitCast(du, hn::GatherIndex(di, wordsB, xa));
            f = hn::BitCast(du, hn::GatherIndex(di, wordsB, xb));
        }
        const Vec tyVec = hn::Set(d, ty);
        for (int c = 0; c < 4; ++c) {
            const Vec ca = byteCode(a, c), cb = byteCode(b, c), ce = byteCode(e, c), cf = byteCode(f, c);
            // In codes, scaled to 0..1 once, in the sampler's order.
            const Vec top = hn::Add(ca, hn::Mul(hn::Sub(cb, ca), tx));
            const Vec bottom = hn::Add(ce, hn::Mul(hn::Sub(cf, ce), tx));
            hn::StoreU(hn::Mul(hn::Add(top, hn::Mul(hn::Sub(bottom, top), tyVec)), scale), d, out[c].v + i);
        }
    }
}

// The layer's samples for a chunk (repeating, mipmapped).
void sampleLayer(const Texture& layer, Scratch& s, int x0, int n, int y, float2 size,
                 QLS_UNIFORM(TextureOverlay) overlay) {
    for (int i = 0; i < n; i += int(laneCount())) {
        const real2 position = real2(pixelCentres(x0 + i), real((float(y) + 0.5f))) / size;
        const real2 c = textureCoordinate(position, overlay);
        storeRow(s.u, i, c.x);
        storeRow(s.v, i, c.y);
    }
    const bool direct = layer.pixelFormat() == PixelFormat::rgba8Unorm && layer.level(0).data != nullptr &&
                        layer.textureType() == TextureType::type2D;
    if (!direct) {
        for (int i = 0; i < n; ++i) {
            const float4 v = layer.sample(kLayer, float2(s.u.v[i], s.v.v[i]), overlay.lod);
            for (int c = 0; c < 4; ++c)
                s.layer[c].v[i] = v[c];
        }
        return;
    }
    // 8-bit layers (videos, the generated textures, pictures): the level the sampler reads, and where
    // the layer is drawn smaller than a level, the next one mixed in by the level of detail's
    // fraction, as the sampler's linear mip filter does.
    const int last = layer.mipmapLevelCount() - 1;
    float lod = overlay.lod > 0.0f ? overlay.lod : 0.0f; // NaN gives the first level
    lod = lod < float(last) ? lod : float(last);
    const int lower = int(lod);
    const float between = lod - float(lower);
    bilinearLayerLevel(layer.level(lower), s.u, s.v, n, s.layer);
    if (between == 0.0f || lower >= last) return;
    // s.upper is free here: the side fields' sampling is done with it.
    bilinearLayerLevel(layer.level(lower + 1), s.u, s.v, n, s.upper);
    const LaneTag d;
    const Vec t = hn::Set(d, between);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < n; i += partLanes()) {
            const Vec first = hn::LoadU(d, s.layer[c].v + i);
            hn::StoreU(hn::Add(first, hn::Mul(hn::Sub(hn::LoadU(d, s.upper[c].v + i), first), t)), d,
                       s.layer[c].v + i);
        }
}

HWY_INLINE real4 layerAt(const Scratch& s, int i) {
    return real4(loadRow(s.layer[0], i), loadRow(s.layer[1], i), loadRow(s.layer[2], i),
                 loadRow(s.layer[3], i));
}

HWY_INLINE real3 finishCameraPixel(const Arguments& a, const Scratch& s, int i, real3 made, real grain,
                                   QLS_UNIFORM(PipelineUniforms) u, QLS_UNIFORM(TextureOverlay) overlay,
                                   int transfer) {
    real3 result = made;
    const bool blendIsOutput = overlay.amount > 0.0f && overlayBlendIsOutput(u, transfer);
    if (u.lutAmount > 0.0f) {
        const real3 input = lutInput(result);
        const real3 table = sampleVolume(a.texture(grade::kCreativeLutTexture), lutTexel(input, u.lutSize));
        if (lutAnswerIsOutput(u, overlay, transfer)) return lutMix(input, table, u.lutAmount);
        if (blendIsOutput)
            return blendTextureEncoded(lutMix(input, table, u.lutAmount), layerAt(s, i), overlay);
        result = lutOutput(input, table, u.lutAmount);
    }
    if (overlay.amount > 0.0f) {
        if (blendIsOutput) return blendTextureEncoded(saturate(srgbEncode(result)), layerAt(s, i), overlay);
        result = stageTexture(result, layerAt(s, i), overlay);
    }
    return transferEncode(stageGrainLinear(result, grain, u), transfer);
}

// A curve of overlayCurves() at values 0..1 (outside them: its ends), interpolated
// between its two nearest points.
HWY_INLINE real overlayCurve(const float* table, real v) {
    const LaneTag d;
    const LaneIntTag di;
    const Vec steps = hn::Set(d, float(kOverlayCurveSteps));
    real r;
    for (size_t k = 0; k < pv::kParts; ++k) {
        const Vec place = hn::Mul(v.v.p[k], steps);
        const Vec low = hn::Floor(place);
        const IntVec index =
            hn::Min(hn::Max(hn::ConvertTo(di, low), hn::Zero(di)), hn::Set(di, kOverlayCurveSteps - 1));
        const Vec t = unitWeight(hn::Sub(place, hn::ConvertTo(d, index)));
        const Vec a = hn::GatherIndex(d, table, index);
        const Vec b = hn::GatherIndex(d, table + 1, index);
        r.v.p[k] = hn::MulAdd(hn::Sub(b, a), t, a);
    }
    return r;
}

// The texture over a neutral grade (overlayOnNeutralGrade): what finishCameraPixel makes of the
// camera's own value. On sRGB the decode and the encode around the blend cancel; on BT.709 they are
// the two compositions of overlayCurves().
HWY_INLINE real3 overlaidCamera(real3 encoded, real4 layer, QLS_UNIFORM(TextureOverlay) overlay,
                                int transfer) {
    if (transfer != kTransferBt709) return blendTextureEncoded(saturate(encoded), layer, overlay);
    const OverlayCurves& curves = overlayCurves();
    auto apply = [](const float* table, real3 v) {
        return real3(overlayCurve(table, v.x), overlayCurve(table, v.y), overlayCurve(table, v.z));
    };
    return apply(curves.fromBlend, blendTextureEncoded(apply(curves.toBase, encoded), layer, overlay));
}

// ---- the detail and dark-spot measures ----

// The lightness they compare for texels [x, x + count) of row y (clamped to the edge), into `out`
// with room for a vector past the end: the luma plane on a camera frame, the staged frame's own on a
// staged one (so a blurred background does not get sharp again).
void lightnessRow(const Arguments& a, Scratch& s, bool staged, int x, int y, int count, float* out) {
    if (!staged) {
        float* rows[4] = {out, nullptr, nullptr, nullptr};
        readPlanes(a.texture(grade::kLumaTexture), x, y, count, rows);
        return;
    }
    for (int from = 0; from < count; from += kChunk) {
        const int piece = std::min(kChunk, count - from);
        float* rows[4] = {s.out[0].v, s.out[1].v, s.out[2].v, nullptr};
        a.texture(grade::kStagedTexture).readRow(x + from, y, piece, rows);
        for (int i = 0; i < piece; i += int(laneCount()))
            pv::StoreU(detailLightness(loadRows(s.out, i)).v, LaneTag(), out + from + i);
    }
}

OffsetRowPlan planOffsetRows(const int* dx, const int* dy, int count) {
    OffsetRowPlan p;
    for (int k = 0; k < count; ++k) {
        int r = 0;
        while (r < p.rows && !(p.rowY[r] == dy[k] &&
                               std::max(p.right[r], dx[k]) - std::min(p.left[r], dx[k]) <= kMostOffsetReach))
            ++r;
        if (r == p.rows) {
            p.rowY[r] = dy[k];
            p.left[r] = p.right[r] = dx[k];
            ++p.rows;
        }
        p.left[r] = std::min(p.left[r], dx[k]);
        p.right[r] = std::max(p.right[r], dx[k]);
        p.rowOf[k] = r;
    }
    return p;
}

// The plan of the offsets, kept or made.
const OffsetRowPlan& offsetRowPlan(Scratch& s, const int* dx, const int* dy, int count) {
    const std::size_t bytes = sizeof(int) * std::size_t(count);
    for (const KeptPlan& kept : s.plans)
        if (kept.count == count && std::memcmp(kept.dx, dx, bytes) == 0 &&
            std::memcmp(kept.dy, dy, bytes) == 0)
            return kept.plan;
    KeptPlan& kept = s.plans[s.nextPlan];
    s.nextPlan = (s.nextPlan + 1) % kKeptPlans;
    kept.count = count;
    std::memcpy(kept.dx, dx, bytes);
    std::memcpy(kept.dy, dy, bytes);
    kept.plan = planOffsetRows(dx, dy, count);
    return kept.plan;
}

// The lightness at pixel offsets (dx[k], dy[k]) from a chunk's pixels: at[k][i] for pixel x0 + i of
// row y.
void offsetLightness(const Arguments& a, Scratch& s, bool staged, int x0, int n, int y, const int* dx,
                     const int* dy, int count, const float* at[]) {
    const OffsetRowPlan& p = offsetRowPlan(s, dx, dy, count);
    for (int r = 0; r < p.rows; ++r)
        lightnessRow(a, s, staged, x0 + p.left[r], y + p.rowY[r], n + p.right[r] - p.left[r],
                     s.offsetRows[r].v);
    for (int k = 0; k < count; ++k)
        at[k] = s.offsetRows[p.rowOf[k]].v + (dx[k] - p.left[p.rowOf[k]]);
}

HWY_INLINE real loadAt(const float* row, int i) { return real(pv::LoadU(LaneTag(), row + i)); }

// (fine, medium) detail differences of a chunk: the middle against its four neighbours, and the
// small neighbourhood against the blurred area.
void detailRow(const Arguments& a, Scratch& s, bool staged, int x0, int n, int y, float2 size) {
    // The middle, left, right, above, below.
    constexpr int dx[5] = {0, -1, 1, 0, 0};
    constexpr int dy[5] = {0, 0, 0, -1, 1};
    const float* at[5];
    offsetLightness(a, s, staged, x0, n, y, dx, dy, 5, at);
    Row* area[4] = {&s.area, nullptr, nullptr, nullptr};
    sampleRow(a.texture(grade::kDetailTexture), x0, n, y, size, area);
    for (int i = 0; i < n; i += int(laneCount())) {
        const real neighbours =
            (loadAt(at[1], i) + loadAt(at[2], i) + loadAt(at[3], i) + loadAt(at[4], i)) * 0.25f;
        const real2 d = detailDifferences(loadAt(at[0], i), neighbours, loadRow(s.area, i));
        storeRow(s.fine, i, d.x);
        storeRow(s.medium, i, d.y);
    }
}

// spotRow's depths on a camera frame, from the luma plane's codes (8- or 16-bit words): converting
// codes to values keeps their order, so the rings' minima and the darker of the two are taken on whole
// vectors of codes, and only the pixel's and the darkest's codes are converted, where some pixel is
// darker than its ring.
template <class Code>
void spotFromCodes(const Texture& luma, Scratch& s, int x0, int n, int y, const int* dx, const int* dy) {
    const TextureLevel& l = luma.level(0);
    const OffsetRowPlan& p = offsetRowPlan(s, dx, dy, 17);
    const hn::ScalableTag<Code> dc;
    const int step = int(hn::Lanes(dc));
    const Code* rows[kMostOffsets];
    for (int r = 0; r < p.rows; ++r) {
        // The row's codes from x, clamped to the edges: the plane's own where the vectors' reach lies
        // inside its row, else a copy.
        const Code* texels = reinterpret_cast<const Code*>(
            l.data + std::size_t(std::clamp(y + p.rowY[r], 0, l.height - 1)) * l.rowBytes);
        const int x = x0 + p.left[r];
        const int count = n + p.right[r] - p.left[r];
        const int reach = (n + step - 1) / step * step + p.right[r] - p.left[r];
        if (x >= 0 && x + reach <= l.width) {
            rows[r] = texels + x;
            continue;
        }
        Code* copy = reinterpret_cast<Code*>(s.offsetCodes[r].v);
        const int first = std::clamp(-x, 0, count);
        const int last = std::clamp(l.width - x, first, count);
        std::fill(copy, copy + first, texels[0]);
        std::copy(texels + x + first, texels + x + last, copy + first);
        std::fill(copy + last, copy + count, texels[l.width - 1]);
        rows[r] = copy;
    }
    const Code* at[17];
    for (int k = 0; k < 17; ++k)
        at[k] = rows[p.rowOf[k]] + (dx[k] - p.left[p.rowOf[k]]);
    Code* darkestCodes = reinterpret_cast<Code*>(s.darkestCodes);
    Code* middleCodes = reinterpret_cast<Code*>(s.middleCodes);
    const float maxCode = sizeof(Code) == 1 ? 255.0f : 65535.0f;
    const UnormScale scale{hn::Set(LaneTag(), maxCode), hn::Set(LaneTag(), 1.0f / maxCode)};
    auto values = [&](const Code* codes, int i) {
        real v;
        for (size_t k = 0; k < pv::kParts; ++k) {
            const auto words = hn::LoadU(hn::Rebind<Code, LaneTag>(), codes + i + int(k) * partLanes());
            v.v.p[k] = unormValues(hn::PromoteTo(LaneUintTag(), words), scale);
        }
        return v;
    };
    // A vector of codes holds a whole number of lane values.
    for (int i = 0; i < n; i += step) {
        auto nearest = hn::LoadU(dc, at[0] + i);
        auto farthest = hn::LoadU(dc, at[8] + i);
        for (int k = 1; k < 8; ++k) {
            nearest = hn::Min(nearest, hn::LoadU(dc, at[k] + i));
            farthest = hn::Min(farthest, hn::LoadU(dc, at[8 + k] + i));
        }
        const auto darkest = hn::Max(nearest, farthest);
        const auto middle = hn::LoadU(dc, at[16] + i);
        // No pixel darker than its ring's darkest: no spot in the vector.
        if (hn::AllTrue(dc, hn::Eq(hn::Min(darkest, middle), darkest))) {
            for (int j = i; j < i + step; j += int(laneCount()))
                storeRow(s.spot, j, real(0.0f));
            continue;
        }
        hn::StoreU(darkest, dc, darkestCodes + i);
        hn::StoreU(middle, dc, middleCodes + i);
        for (int j = i; j < i + step; j += int(laneCount())) {
            const mask here = loadRow(s.cleanHere, j) > 0.0f && loadRow(s.skin, j) > 0.0f;
            const real depth = cleanSpotDepth(values(middleCodes, j), values(darkestCodes, j));
            storeRow(s.spot, j, select(here, depth, real(0.0f)));
        }
    }
}

// The dark-spot depth of a chunk's pixels where skin may be cleaned, 0 elsewhere.
void spotRow(const Arguments& a, Scratch& s, bool staged, int x0, int n, int y, float2 size) {
    bool wanted = false;
    for (int i = 0; i < n && !wanted; i += int(laneCount()))
        wanted = anyLane(loadRow(s.cleanHere, i) > 0.0f && loadRow(s.skin, i) > 0.0f &&
                         pixelCentres(i) < float(n));
    if (!wanted) {
        fill(s.spot, n, 0.0f);
        return;
    }
    // The near ring's eight offsets, the far ring's eight, then the pixel.
    const SpotRing ring = spotRing(size.x);
    int dx[17], dy[17];
    for (int k = 0; k < 8; ++k) {
        dx[k] = ring.nearX[k], dy[k] = ring.nearY[k];
        dx[8 + k] = ring.farX[k], dy[8 + k] = ring.farY[k];
    }
    dx[16] = dy[16] = 0;
    const Texture& luma = a.texture(grade::kLumaTexture);
    if (!staged && luma.level(0).data != nullptr) {
        if (luma.pixelFormat() == PixelFormat::r8Unorm)
            return spotFromCodes<uint8_t>(luma, s, x0, n, y, dx, dy);
        if (luma.pixelFormat() == PixelFormat::r16Unorm)
            return spotFromCodes<uint16_t>(luma, s, x0, n, y, dx, dy);
    }
    const float* at[17];
    offsetLightness(a, s, staged, x0, n, y, dx, dy, 17, at);
    for (int i = 0; i < n; i += int(laneCount())) {
        const mask here = loadRow(s.cleanHere, i) > 0.0f && loadRow(s.skin, i) > 0.0f;
        if (!anyLane(here)) {
            storeRow(s.spot, i, real(0.0f));
            continue;
        }
        real nearest = 1.0f;
        real farthest = 1.0f;
        for (int k = 0; k < 8; ++k) {
            nearest = min(nearest, loadAt(at[k], i));
            farthest = min(farthest, loadAt(at[8 + k], i));
        }
        const real middle = loadAt(at[16], i);
        const real darkest = max(nearest, farthest);
        // Most pixels are no darker than their ring's darkest: no spot there, nothing to weigh.
        if (allLanes(darkest - middle <= 0.0f)) {
            storeRow(s.spot, i, real(0.0f));
            continue;
        }
        storeRow(s.spot, i, select(here, cleanSpotDepth(middle, darkest), real(0.0f)));
    }
}

// ---- the makeup ----

// Whether any makeup element is on, and the rows it can reach: the union of its elements' boxes.
struct MakeupReach {
    bool active = false;
    float4 box; // union of the elements' boxes
};

MakeupReach makeupReach(const MakeupShape& m) {
    MakeupReach r;
    r.active = m.lipsColor.w > 0.0f || m.blushColor.w > 0.0f || m.browStrength > 0.0f ||
               m.linerStrength > 0.0f || m.lashStrength > 0.0f || m.contourStrength > 0.0f;
    r.box = float4(1e30f, 1e30f, -1e30f, -1e30f);
    auto add = [&](float4 box) {
        r.box = float4(std::min(r.box.x, box.x), std::min(r.box.y, box.y), std::max(r.box.z, box.z),
                       std::max(r.box.w, box.w));
    };
    if (m.lipsColor.w > 0.0f && m.lipsOuterCount >= 3) add(m.lipsBox);
    if (m.blushColor.w > 0.0f) {
        for (const float4& e : {m.blushLeft, m.blushRight}) {
            const float reach = std::max(e.z, e.w);
            add(float4(e.x - reach, e.y - reach, e.x + reach, e.y + reach));
        }
    }
    if (m.browStrength > 0.0f) {
        if (m.browCountLeft >= 2) add(m.browBoxLeft);
        if (m.browCountRight >= 2) add(m.browBoxRight);
    }
    if (m.linerStrength > 0.0f || m.lashStrength > 0.0f) {
        if (m.linerCountLeft >= 2) add(m.linerBoxLeft);
        if (m.linerCountRight >= 2) add(m.linerBoxRight);
    }
    if (m.contourStrength > 0.0f) add(m.contourBox);
    return r;
}

// Whether a chunk of row y from x0 to x1 meets a box.
bool chunkMeets(float4 box, float x0, float x1, float cy) {
    return cy >= box.y && cy <= box.w && x1 >= box.x && x0 <= box.z;
}

// The hair weight of a chunk's pixels: their mean luma with the four neighbours against a ring of
// eight, where a brow's or a lid line's box reaches; 0 elsewhere.
void hairRow(const Arguments& a, Scratch& s, const MakeupShape& m, int x0, int n, int y) {
    const float cy = float(y) + 0.5f;
    const float first = float(x0) + 0.5f;
    const float last = float(x0 + n - 1) + 0.5f;
    bool wanted = false;
    if (m.browStrength > 0.0f) {
        wanted = wanted || (m.browCountLeft >= 2 && chunkMeets(m.browBoxLeft, first, last, cy));
        wanted = wanted || (m.browCountRight >= 2 && chunkMeets(m.browBoxRight, first, last, cy));
    }
    if (m.linerStrength > 0.0f || m.lashStrength > 0.0f) {
        wanted = wanted || (m.linerCountLeft >= 2 && chunkMeets(m.linerBoxLeft, first, last, cy));
        wanted = wanted || (m.linerCountRight >= 2 && chunkMeets(m.linerBoxRight, first, last, cy));
    }
    if (!wanted) {
        fill(s.hair, n, 0.0f);
        return;
    }
    // Limited so that a stray half width cannot overflow the conversion.
    const int r = int(qls::clamp(qls::floor(m.browHalfWidth + 0.5f), 3.0f, 65536.0f));
    const int d = int(float(r) * 0.7071f + 0.5f);
    // The pixel, left, right, above and below (the reference's order of additions), then the ring.
    const int dx[13] = {0, -1, 1, 0, 0, -r, r, 0, 0, -d, d, -d, d};
    const int dy[13] = {0, 0, 0, -1, 1, 0, 0, -r, r, -d, -d, d, d};
    const float* at[13];
    offsetLightness(a, s, false, x0, n, y, dx, dy, 13, at);
    for (int i = 0; i < n; i += int(laneCount())) {
        const real middle =
            (loadAt(at[0], i) + loadAt(at[1], i) + loadAt(at[2], i) + loadAt(at[3], i) + loadAt(at[4], i)) *
            0.2f;
        real ring = loadAt(at[5], i);
        for (int k = 6; k < 13; ++k)
            ring = ring + loadAt(at[k], i);
        const real2 centre(pixelCentres(x0 + i), real(cy));
        const real weight = hairWeight(middle, ring * 0.125f);
        storeRow(s.hair, i, select(nearHairMakeup(centre, m), weight, real(0.0f)));
    }
}

// ---- the grade ----

// Packs the lanes of v that m selects into consecutive places from `to` on, writing whole vectors:
// the places past the packed lanes take any values, so `to` needs a vector's room past them (rows and
// place arrays have it). A compress in registers and a plain store cost less than a compressing store.
template <class V, class T> HWY_INLINE void packLanes(pv::Parts<V> v, mask m, T* to) {
    const hn::DFromV<V> d;
    static_assert(kRow - kChunk >= int(pv::kParts * hn::MaxLanes(d)), "a vector's room past a chunk");
    for (size_t k = 0; k < pv::kParts; ++k) {
        const auto lanes = hn::RebindMask(d, m.m.p[k]);
        hn::StoreU(hn::Compress(v.p[k], lanes), d, to);
        to += hn::CountTrue(d, lanes);
    }
}
HWY_INLINE void packLanes(real3 v, mask m, Row (&rows)[3], int at) {
    packLanes(v.x.v, m, rows[0].v + at);
    packLanes(v.y.v, m, rows[1].v + at);
    packLanes(v.z.v, m, rows[2].v + at);
}

HWY_INLINE void packLanes(real v, mask m, Row& row, int at) { packLanes(v.v, m, row.v + at); }

// Places for `count` packed lanes: whole vectors.
HWY_INLINE int wholeVectors(int count) {
    const int step = int(laneCount());
    return (count + step - 1) / step * step;
}

// Puts the first `count` packed values back where `at` says they came from: whole vectors by scatters,
// the rest one by one (the places past `count` are not the chunk's).
void unpackLanes(const Row& from, const int* at, int count, Row& to) {
    const LaneTag d;
    const LaneIntTag di;
    const int step = partLanes();
    int j = 0;
    for (; j + step <= count; j += step)
        hn::ScatterIndex(hn::LoadU(d, from.v + j), d, to.v, hn::LoadU(di, at + j));
    for (; j < count; ++j)
        to.v[at[j]] = from.v[j];
}

// Rows [count, padded) of packed values set to `value`: black (0) needs no search; a grey input (a
// positive value) also keeps the cube roots of its Oklab conversion off their slow path for zero.
template <size_t kRows> void padPacked(Row (&rows)[kRows], int count, int padded, float value = 0.0f) {
    for (Row& row : rows)
        std::fill(row.v + count, row.v + padded, value);
}

// The boundary's chroma at the lightness and hue of the first `padded` (whole vectors) Oklab colours
// of `lab`, into s.boundary where the colour needs it and `wanted(j)` selects the lane of the vector
// at j; every colour's chroma and its inverse into s.chroma and s.inverseChroma, for the passes after.
// The cusp (from its table) and the triangle on every vector; the Halley step above the cusp only on
// full vectors of the colours whose boundary lies there.
template <class Wanted>
void boundaryChroma(Scratch& s, const Row (&lab)[3], int padded, const Wanted& wanted) {
    const int step = int(laneCount());
    const GamutCuspTable& cusps = gamutCuspTable();
    int above = 0;
    for (int j = 0; j < padded; j += step) {
        const real3 colour = loadRows(lab, j);
        const real c = oklabChroma(colour);
        const real inverse = 1.0f / c;
        storeRow(s.chroma, j, c);
        storeRow(s.inverseChroma, j, inverse);
        const mask needs = !gamutNeedsNoBoundary(colour, c) && wanted(j);
        if (!anyLane(needs)) continue;
        const real2 direction = gamutHueDirection(colour, inverse);
        const real2 cusp = tabledOklabCusp(direction.x, direction.y, needs, cusps);
        const mask below = gamutBelowCusp(cusp, colour.x, 1.0f, colour.x);
        const real t = gamutTriangle(cusp, below, colour.x, 1.0f, colour.x);
        storeRow(s.boundary, j, t);
        const mask halley = needs && !below;
        if (!anyLane(halley)) continue;
        packLanes(direction.x, halley, s.repacked[0], above);
        packLanes(direction.y, halley, s.repacked[1], above);
        packLanes(colour.x, halley, s.repacked[2], above);
        packLanes(t, halley, s.repacked[3], above);
        packLanes(indicesFrom(j), halley, s.repackedAt + above);
        above += int(lanesTrue(halley));
    }
    const int abovePadded = wholeVectors(above);
    padPacked(s.repacked, above, abovePadded);
    for (int j = 0; j < abovePadded; j += step) {
        const real l = loadRow(s.repacked[2], j);
        storeRow(s.repackedFound, j,
                 gamutAboveCusp(loadRow(s.repacked[0], j), loadRow(s.repacked[1], j),
                                loadRow(s.repacked[3], j), l, 1.0f, l));
    }
    unpackLanes(s.repackedFound, s.repackedAt, above, s.boundary);
}

// Stage 11 of the `count` pixels packed from the chunk (none of them passed the shortcut test), their
// inputs packed as Oklab colours when `inputsOklab`, else as linear ones. The knee from the input's
// cheap tests where they decide it, the boundary search on full vectors of the rest, then the
// compression.
void gamutSearched(Scratch& s, int count, bool inputsOklab) {
    const int step = int(laneCount());
    const int padded = wholeVectors(count);
    padPacked(s.packedLab, count, padded);
    padPacked(s.packedInput, count, padded, 0.18f);
    int undecided = 0;
    for (int j = 0; j < padded; j += step) {
        const mask padding = pixelCentres(j) > float(count);
        const real3 input = loadRows(s.packedInput, j);
        const real3 labIn = inputsOklab ? input : linearToOklab(input);
        const real knee = gamutKneeShortcut(labIn);
        storeRow(s.knee, j, knee);
        const mask search = knee <= 0.0f && !padding;
        if (!anyLane(search)) continue;
        packLanes(labIn, search, s.kneeLab, undecided);
        packLanes(indicesFrom(j), search, s.kneeAt + undecided);
        undecided += int(lanesTrue(search));
    }
    const int searchPadded = wholeVectors(undecided);
    padPacked(s.kneeLab, undecided, searchPadded);
    boundaryChroma(s, s.kneeLab, searchPadded, [&](int j) { return pixelCentres(j) < float(undecided); });
    for (int j = 0; j < searchPadded; j += step) {
        storeRow(s.kneeFound, j,
                 gamutKneeWithin(loadRows(s.kneeLab, j), loadRow(s.chroma, j), loadRow(s.boundary, j)));
    }
    unpackLanes(s.kneeFound, s.kneeAt, undecided, s.knee);
    for (int j = 0; j < padded; j += step) {
        // The padding is inside. Only a knee of 1 can keep a colour that left the shortcut's room.
        const mask padding = pixelCentres(j) > float(count);
        const real knee = loadRow(s.knee, j);
        const mask keep =
            anyLane(knee >= 1.0f) ? gamutKept(loadRows(s.packedLab, j), knee, padding) : padding;
        storeRow(s.kept, j, select(keep, real(1.0f), real(0.0f)));
    }
    boundaryChroma(s, s.packedLab, padded, [&](int j) { return loadRow(s.kept, j) == 0.0f; });
    // The roll-off on full vectors of the colours past a knee below 1.
    int rolling = 0;
    for (int j = 0; j < padded; j += step) {
        const real3 lab = loadRows(s.packedLab, j);
        const real c = loadRow(s.chroma, j);
        const real cmax = loadRow(s.boundary, j);
        const real knee = loadRow(s.knee, j);
        const real position = c / cmax;
        storeRow(s.position, j, position);
        const mask rolls = loadRow(s.kept, j) == 0.0f && !gamutNeedsNoBoundary(lab, c) &&
                           !gamutWithoutRollOff(position, knee);
        if (!anyLane(rolls)) continue;
        packLanes(position, rolls, s.repacked[0], rolling);
        packLanes(cmax, rolls, s.repacked[1], rolling);
        packLanes(knee, rolls, s.repacked[2], rolling);
        packLanes(indicesFrom(j), rolls, s.repackedAt + rolling);
        rolling += int(lanesTrue(rolls));
    }
    const int rollingPadded = wholeVectors(rolling);
    padPacked(s.repacked, rolling, rollingPadded);
    for (int j = 0; j < rollingPadded; j += step) {
        storeRow(s.repackedFound, j,
                 gamutRolledChroma(loadRow(s.repacked[0], j), loadRow(s.repacked[1], j),
                                   loadRow(s.repacked[2], j)));
    }
    unpackLanes(s.repackedFound, s.repackedAt, rolling, s.rolled);
    for (int j = 0; j < padded; j += step) {
        const real3 out = stageGamutRolled(
            loadRows(s.packedLab, j), loadRow(s.chroma, j), loadRow(s.inverseChroma, j), loadRow(s.knee, j),
            loadRow(s.kept, j) != 0.0f, loadRow(s.boundary, j), loadRow(s.position, j), loadRow(s.rolled, j));
        storeRow(s.packedLab[0], j, out.x);
        storeRow(s.packedLab[1], j, out.y);
        storeRow(s.packedLab[2], j, out.z);
    }
    for (int c = 0; c < 3; ++c)
        unpackLanes(s.packedLab[c], s.searched, count, s.graded[c]);
}

void gradeRow(const Arguments& a, RowSegment r, bool staged) {
    const Texture& output = a.texture(grade::kOutputTexture);
    int begin, end;
    if (!clip(output, r, begin, end)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(grade::kUniformsBuffer);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(grade::kFrameBuffer);
    const TextureOverlay& overlay = a.constant<TextureOverlay>(grade::kOverlayBuffer);
    const MakeupShape& shape = a.constant<MakeupShape>(grade::kMakeupBuffer);
    const MakeupReach reach = makeupReach(shape);
    const int y = int(r.y);
    const float cy = float(y) + 0.5f;
    // Rows and chunks the makeup cannot reach skip it; the frame still goes through the grade when it
    // is on.
    const bool makeupRow = reach.active && cy >= reach.box.y && cy <= reach.box.w;
    const bool identity = (u.flags & kPipelineIdentity) != 0;
    const bool masksWanted = !identity || reach.active || f.showSkinMask != 0;
    const bool detailWanted = !identity && (u.detailSharp != 0.0f || u.detailTexture != 0.0f);
    const bool passThrough = !staged && !reach.active && passesThrough(u, f, overlay);
    const bool overlayAlone = !staged && !reach.active && overlayOnNeutralGrade(u, f, overlay);
    const float2 size(float(output.width()), float(output.height()));
    const bool splitVignette = !identity && !staged && vignetteSplits(u);
    // The colour entering stage 4a' is the decoded one: its Oklab colour serves both the skin mask and
    // stage 11's knee.
    const bool fromInput = !identity && !staged && gradeStartsFromInput(u);
    const float* vignetteX = splitVignette ? vignettePowersAlongX(u, size) : nullptr;
    const VignetteRow rowVignette = splitVignette ? vignetteRow(u, size, cy) : VignetteRow{real(0.0f), 0.0f};
    const float grainCell = u.grainCell * size.x;
    const GrainRow grainCells = grainRow(real(cy), grainCell, f.frame / uint(max(u.grainFrameStep, 1.0f)));
    const RowNoise noise = rowNoise(y, f.frame);
    Scratch& s = scratch();
    for (int x0 = begin; x0 < end; x0 += kChunk) {
        const int n = std::min(kChunk, end - x0);
        const bool makeupChunk =
            makeupRow && chunkMeets(reach.box, float(x0) + 0.5f, float(x0 + n - 1) + 0.5f, cy);
        readCamera(a, s, x0, n, y, size);
        if (masksWanted) {
            Row* masks[4] = {nullptr, &s.skin, makeupChunk ? &s.bodySkin : nullptr, &s.cleanHere};
            sampleRow(a.texture(grade::kMaskTexture), x0, n, y, size, masks);
        }
        if (makeupChunk) hairRow(a, s, shape, x0, n, y);
        auto sampleField = [&](bool wanted, int index, Row* rows, int channels) {
            if (!wanted) return;
            Row* out[4] = {&rows[0], channels > 1 ? &rows[1] : nullptr, channels > 2 ? &rows[2] : nullptr,
                           nullptr};
            sampleRow(a.texture(index), x0, n, y, size, out);
        };
        sampleField(u.bloomAmount > 0.0f, grade::kBloomTexture, s.bloom, 3);
        sampleField(u.halationAmount > 0.0f, grade::kHalationTexture, s.halation, 3);
        sampleField(!identity && u.skinProtection > 0.0f, grade::kProtectionTexture, &s.protection, 1);
        sampleField(!identity && u.cleanAmount > 0.0f, grade::kCleanTexture, s.clean, 3);
        sampleField(!identity && u.recoveryAmount > 0.0f, grade::kRecoveryTexture, s.recovery, 3);
        const bool spots = !identity && u.cleanAmount > 0.0f;
        if (spots) spotRow(a, s, staged, x0, n, y, size);
        if (detailWanted) detailRow(a, s, staged, x0, n, y, size);
        if (staged) {
            float* rows[4] = {s.staged[0].v, s.staged[1].v, s.staged[2].v, nullptr};
            a.texture(grade::kStagedTexture).readRow(x0, y, n, rows);
        }
        if (overlay.amount > 0.0f) sampleLayer(a.texture(grade::kLayerTexture), s, x0, n, y, size, overlay);

        // Stages up to 10b, and stage 11 where the shortcut test leaves the colour alone; the other
        // pixels are packed for gamutSearched.
        int searched = 0;
        for (int i = 0; i < n; i += int(laneCount())) {
            const real2 centre(pixelCentres(x0 + i), real(cy));
            const mask right = centre.x >= f.compareSplit * size.x;
            if (passThrough || overlayAlone || !anyLane(right)) continue;
            const real3 linear = cameraLinear(a, decodeCamera(s, i, f), f);
            const real skin = masksWanted ? loadRow(s.skin, i) : real(0.0f);
            PixelEffects fx = noEffects();
            if (u.bloomAmount > 0.0f) fx.bloom = loadRows(s.bloom, i);
            if (u.halationAmount > 0.0f) fx.halation = loadRows(s.halation, i);
            if (!identity) {
                if (u.skinProtection > 0.0f) fx.protection = loadRow(s.protection, i);
                if (u.cleanAmount > 0.0f) fx.clean = loadRows(s.clean, i);
                if (u.recoveryAmount > 0.0f) fx.recovery = loadRows(s.recovery, i);
                fx.cleanHere = loadRow(s.cleanHere, i);
                if (spots) fx.cleanSpot = loadRow(s.spot, i);
                if (detailWanted) {
                    fx.fineDetail = loadRow(s.fine, i);
                    fx.mediumDetail = loadRow(s.medium, i);
                }
            }
            real3 graded;
            if (identity) {
                // With every slider at zero the frame still carries the cinema mode's own changes.
                graded = staged ? loadRows(s.staged, i) : linear;
            } else {
                // With fromInput, stages 3 to 4a'' keep the decoded colour exactly.
                real3 afterStage4;
                if (staged) {
                    afterStage4 = loadRows(s.staged, i);
                } else if (splitVignette) {
                    afterStage4 = stagesThreeFourSplit(
                        linear, centre, size, real(pv::LoadU(LaneTag(), vignetteX + x0 + i)), rowVignette, u);
                } else {
                    afterStage4 = stagesThreeFour(linear, centre, size, u);
                }
                const real3 rgb = stageHighlightRecovery(afterStage4, fx.recovery, u);
                const bool maskLab = gradeSkinMaskWanted(skin, u);
                real3 rgbLab = maskLab ? linearToOklab(rgb) : real3(0.0f);
                const real3 lab = gradedOklabFrom(rgb, rgbLab, skin, fx, u);
                // Lanes left of the compare split are not shown graded; the rest of the chunk is not
                // the row's.
                const mask untouched = gamutUntouched(lab) || !right;
                graded = oklabToLinear(lab);
                const mask search = !untouched && pixelCentres(i) < float(n);
                if (anyLane(search)) {
                    packLanes(lab, search, s.packedLab, searched);
                    if (fromInput && !maskLab) rgbLab = linearToOklab(linear);
                    packLanes(fromInput ? rgbLab : linear, search, s.packedInput, searched);
                    packLanes(indicesFrom(i), search, s.searched + searched);
                    searched += int(lanesTrue(search));
                }
            }
            storeRow(s.graded[0], i, graded.x);
            storeRow(s.graded[1], i, graded.y);
            storeRow(s.graded[2], i, graded.z);
        }
        if (searched > 0) gamutSearched(s, searched, fromInput);

        for (int i = 0; i < n; i += int(laneCount())) {
            const real2 centre(pixelCentres(x0 + i), real(cy));
            const mask right = centre.x >= f.compareSplit * size.x;
            const bool grades = !passThrough && !overlayAlone && anyLane(right);
            // The camera's own colour where the output shows it, or the skin-mask view measures it.
            const bool wantsEncoded = !grades || !allLanes(right) || f.showSkinMask != 0;
            const real3 encoded = wantsEncoded ? decodeCamera(s, i, f) : real3(0.0f);
            real3 result = encoded;
            if (overlayAlone) {
                if (anyLane(right))
                    result =
                        select(right, overlaidCamera(encoded, layerAt(s, i), overlay, f.transfer), encoded);
            } else if (grades) {
                const real skin = masksWanted ? loadRow(s.skin, i) : real(0.0f);
                // The grain comes after the makeup instead of at stage 10b.
                const real grain =
                    u.grainAmount > 0.0f ? grainNoiseInRow(centre.x, grainCell, grainCells) : real(0.0f);
                real3 graded = loadRows(s.graded, i);
                // Makeup comes after the colour, so the skin check and skin protection leave it alone.
                if (makeupChunk) {
                    graded =
                        applyMakeup(graded, centre, shape, loadRow(s.hair, i), loadRow(s.bodySkin, i), skin);
                }
                result = finishCameraPixel(a, s, i, graded, grain, u, overlay, f.transfer);
                if (f.showSkinMask != 0) {
                    const real3 linear = cameraLinear(a, encoded, f);
                    result = mix(result, real3(kSkinMaskMagenta),
                                 kSkinMaskMix * pixelSkinWeight(linear, centre, size, skin, u));
                }
            }
            if (!passThrough && !overlayAlone && !allLanes(right))
                result = select(right, result, unprocessed(a, encoded, f));
            result = saturate(result);
            if (f.dither != 0 && storesDirectly(output)) {
                // The dither's own codes: divided by 255 for the store to multiply back, they would
                // come out the same.
                storeCodes(output, x0 + i, y, ditherCode(result, ditherNoise(noise, x0 + i), 255.0f), n - i);
                continue;
            }
            if (f.dither != 0) result = ditherQuantize(result, ditherNoise(noise, x0 + i), 255.0f);
            putColour(output, s, x0, i, n, y, result);
        }
        finishChunk(output, s, x0, n, y);
    }
}

void processCameraFrameRow(const Arguments& a, RowSegment r) { gradeRow(a, r, false); }
void processStagedFrameRow(const Arguments& a, RowSegment r) { gradeRow(a, r, true); }

// Cinema mode, before depth of field: stages 3 and 4 of every pixel.
void cameraToStagedRow(const Arguments& a, RowSegment r) {
    const Texture& staged = a.texture(2);
    int begin, end;
    if (!clip(staged, r, begin, end)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    const float2 size(float(staged.width()), float(staged.height()));
    const int y = int(r.y);
    Scratch& s = scratch();
    for (int x0 = begin; x0 < end; x0 += kChunk) {
        const int n = std::min(kChunk, end - x0);
        readCamera(a, s, x0, n, y, size);
        for (int i = 0; i < n; i += int(laneCount())) {
            const real2 centre(pixelCentres(x0 + i), real(float(y) + 0.5f));
            const real3 linear = cameraLinear(a, decodeCamera(s, i, f), f);
            const real3 out = stagesThreeFour(linear, centre, size, u);
            storeRow(s.out[0], i, out.x);
            storeRow(s.out[1], i, out.y);
            storeRow(s.out[2], i, out.z);
        }
        fill(s.out[3], n, 1.0f);
        const float* planes[4] = {s.out[0].v, s.out[1].v, s.out[2].v, s.out[3].v};
        staged.writeRow(x0, y, n, planes);
    }
}

// The preview: the compare split, the skin-mask view and the skin check's false colours in lanes. On
// a counted row of the vectorscope the finished colours and skin values of the chunk are kept and
// every fourth pixel is counted one by one.
void previewOverlayRow(const Arguments& a, RowSegment r) {
    const Texture& preview = a.texture(3);
    int begin, end;
    if (!clip(preview, r, begin, end)) return;
    const PipelineUniforms& u = a.constant<PipelineUniforms>(0);
    const CameraFrameParams& f = a.constant<CameraFrameParams>(1);
    const float2 size(float(preview.width()), float(preview.height()));
    const int y = int(r.y);
    const bool counting = f.scope != 0 && y % kScopeStep == 0;
    const bool check = f.skinCheck != 0;
    const bool maskView = f.showSkinMask != 0 || check;
    const bool haveModel = u.skinInverseCov.w > 0.0f;
    const bool samplePerson = counting || maskView;
    const int decodeAs = f.transfer >= kTransferBt2020 ? kTransferSrgb : f.transfer;
    Scratch& s = scratch();
    for (int x0 = begin; x0 < end; x0 += kChunk) {
        const int n = std::min(kChunk, end - x0);
        // The camera is read only for the skin model or for pixels left of the compare split: a chunk
        // right of it with neither is the finished frame as it is.
        const bool cameraWanted =
            (samplePerson && haveModel) || !(float(x0) + 0.5f >= f.compareSplit * size.x);
        if (cameraWanted) readCamera(a, s, x0, n, y, size);
        float* finished[4] = {s.staged[0].v, s.staged[1].v, s.staged[2].v, nullptr};
        a.texture(2).readRow(x0, y, n, finished);
        if (samplePerson) {
            Row* masks[4] = {nullptr, &s.skin, nullptr, nullptr};
            sampleRow(a.texture(4), x0, n, y, size, masks);
        }
        for (int i = 0; i < n; i += int(laneCount())) {
            const real2 centre(pixelCentres(x0 + i), real(float(y) + 0.5f));
            const real3 camera = decodeCamera(s, i, f);
            real3 result = loadRows(s.staged, i);
            const mask right = centre.x >= f.compareSplit * size.x;
            const mask masked = right && maskView;
            real skin = 0.0f;
            real3 before = real3(0.0f);
            if (samplePerson && haveModel) {
                const mask wanted = (counting ? mask(true) : masked) && loadRow(s.skin, i) > 0.0f;
                if (anyLane(wanted)) {
                    before = linearToOklab(stagesThreeFour(cameraLinear(a, camera, f), centre, size, u));
                    skin = select(wanted, loadRow(s.skin, i) * skinLikelihood(before, u), real(0.0f));
                }
            }
            if (counting) {
                storeRow(s.out[0], i, result.x);
                storeRow(s.out[1], i, result.y);
                storeRow(s.out[2], i, result.z);
                storeRow(s.out[3], i, skin);
            }
            if (anyLane(masked)) {
                real3 shown;
                if (check) {
                    // Below 0.35 no zone colour is shown.
                    const mask judged = skin > 0.35f;
                    real severity = 0.0f;
                    if (anyLane(judged))
                        severity = select(judged, skinCheckSeverity(before, transferDecode(result, decodeAs)),
                                          real(0.0f));
                    shown = skinCheckOverlay(result, severity, skin);
                } else {
                    shown = mix(result, real3(kSkinMaskMagenta), kSkinMaskMix * skin);
                }
                result = select(masked, shown, result);
            }
            if (!allLanes(right)) result = select(right, result, saturate(unprocessed(a, camera, f)));
            putColour(preview, s, x0, i, n, y, result);
        }
        if (counting) {
            for (int k = (kScopeStep - x0 % kScopeStep) % kScopeStep; k < n; k += kScopeStep) {
                scalar::countScope(a, qls::float3(s.out[0].v[k], s.out[1].v[k], s.out[2].v[k]), s.out[3].v[k],
                                   f.scope);
            }
        }
        finishChunk(preview, s, x0, n, y);
    }
}

// 24 fps cinema mode, after motion blur: the encoded half-float frame to 8 bits.
void ditherToOutputRow(const Arguments& a, RowSegment r) {
    const Texture& output = a.texture(1);
    int begin, end;
    if (!clip(output, r, begin, end)) return;
    const bool dither = a.constant<int>(1) != 0;
    const uint frame = a.constant<uint>(0);
    const int y = int(r.y);
    const RowNoise noise = rowNoise(y, frame);
    Scratch& s = scratch();
    for (int x0 = begin; x0 < end; x0 += kChunk) {
        const int n = std::min(kChunk, end - x0);
        float* rows[4] = {s.staged[0].v, s.staged[1].v, s.staged[2].v, nullptr};
        a.texture(0).readRow(x0, y, n, rows);
        for (int i = 0; i < n; i += int(laneCount())) {
            real3 result = saturate(loadRows(s.staged, i));
            if (dither) result = ditherQuantize(result, ditherNoise(noise, x0 + i), 255.0f);
            putColour(output, s, x0, i, n, y, result);
        }
        finishChunk(output, s, x0, n, y);
    }
}

// The frame copy for clients that take it as linear light, ten bits per channel.
void linearForSrgbClientRow(const Arguments& a, RowSegment r) {
    const Texture& output = a.texture(1);
    int begin, end;
    if (!clip(output, r, begin, end)) return;
    const uint seed = a.constant<uint>(0) ^ kClientNoiseSeed;
    const int y = int(r.y);
    const RowNoise noise = rowNoise(y, seed);
    Scratch& s = scratch();
    for (int x0 = begin; x0 < end; x0 += kChunk) {
        const int n = std::min(kChunk, end - x0);
        float* rows[4] = {s.staged[0].v, s.staged[1].v, s.staged[2].v, nullptr};
        a.texture(0).readRow(x0, y, n, rows);
        for (int i = 0; i < n; i += int(laneCount())) {
            const real3 out = linearForSrgbClient(loadRows(s.staged, i), ditherNoise(noise, x0 + i));
            putColour(output, s, x0, i, n, y, out);
        }
        finishChunk(output, s, x0, n, y);
    }
}

// ---- framing ----

// The most source rows a band of output rows resamples: the band's own span and the filter's reach.
constexpr int kBandRows = 32;

// One thread's source rows, resampled at each output column's crossing, and the first source row of
// each column.
struct ComposeScratch {
    Row rows[kBandRows][3];
    Row first;
    int rowsUsed[kChunk]; // per vector of a chunk: the rows its pixels reach
    // Each output column's share of its pixels' source row (compositionSource's y less the output
    // row's share, before the scale to pixels), the same for every row.
    Row columnShare;
};

// The lowest lane of `lowest` and the highest of `highest` (whole numbers), limited to what an int
// holds.
HWY_INLINE void laneRange(Vec lowest, Vec highest, int& low, int& high) {
    const LaneTag d;
    const float lo = hn::GetLane(hn::MinOfLanes(d, lowest));
    const float hi = hn::GetLane(hn::MaxOfLanes(d, highest));
    low = lo >= -1e6f ? (lo <= 1e6f ? int(lo) : 1000000) : -1000000;
    high = hi >= -1e6f ? (hi <= 1e6f ? int(hi) : 1000000) : -1000000;
}

ComposeScratch& composeScratch() { return threadScratch<ComposeScratch>(); }

// Whether output row y of a frame `height` rows high lies under a letterbox bar (compositionInBar for
// the row's centre): the bars lie at the top and the bottom only.
HWY_INLINE bool barRow(const CompositionUniforms& c, int y, float height) {
    const float rowPosition = (float(y) + 0.5f) / height;
    return rowPosition < c.bars.x || rowPosition > 1.0f - c.bars.x;
}

// sum += the three rows' values at the vector from `at` × weight, each channel in one fused step.
HWY_INLINE void addWeighted(Vec sum[3], const Row (&rows)[3], int at, Vec weight) {
    for (int c = 0; c < 3; ++c)
        sum[c] = hn::MulAdd(hn::LoadU(LaneTag(), rows[c].v + at), weight, sum[c]);
}

// The sum down the band's rows for one vector of pixels from `at`: each lane weighs (w) the four
// rows from its `offset` on, of the `used` rows its column resampled. At a small turn the lanes
// start on one row or on two neighbouring ones, the lower first when `rising`; other lanes weigh
// every row they reach by the tap it is to each. Every lane sums its own four rows in the same
// order on every path.
HWY_INLINE void weighRows(const ComposeScratch& cs, int at, Vec offset, const Vec (&w)[4], int used,
                          bool rising, Vec sum[3]) {
    const LaneTag d;
    const Vec zero = hn::Zero(d);
    sum[0] = sum[1] = sum[2] = zero;
    const float lead = hn::GetLane(offset);
    if (lead >= 0.0f && lead + 3.0f < float(used) && hn::AllTrue(d, hn::Eq(offset, hn::Set(d, lead)))) {
        for (int k = 0; k < 4; ++k)
            addWeighted(sum, cs.rows[int(lead) + k], at, w[k]);
        return;
    }
    const float base = rising ? lead : lead - 1.0f;
    if (base >= 0.0f && base + 4.0f < float(used) &&
        hn::AllTrue(d, hn::And(hn::Ge(offset, hn::Set(d, base)), hn::Le(offset, hn::Set(d, base + 1.0f))))) {
        const auto later = hn::Gt(offset, hn::Set(d, base));
        const Vec taps[6] = {zero, w[0], w[1], w[2], w[3], zero};
        for (int k = 0; k < 5; ++k)
            addWeighted(sum, cs.rows[int(base) + k], at, hn::IfThenElse(later, taps[k], taps[k + 1]));
        return;
    }
    int low = 0, high = 0;
    laneRange(offset, offset, low, high);
    low = std::max(low, 0);
    high = std::min(high + 3, used - 1);
    for (int r = low; r <= high; ++r) {
        const Vec k = hn::Sub(hn::Set(d, float(r)), offset);
        Vec weight = zero;
        for (int t = 3; t >= 0; --t)
            weight = hn::IfThenElse(hn::Eq(k, hn::Set(d, float(t))), w[t], weight);
        addWeighted(sum, cs.rows[r], at, weight);
    }
}

// Source rows per output pixel along an output row.
float composedSlope(QLS_UNIFORM(CompositionUniforms) c, float2 sourceSize, float2 size) {
    return std::abs(c.axisX.y * sourceSize.y / size.x);
}

// The source's place (pixels) for the lanes' output pixels from x of row y.
HWY_INLINE real2 composedPlace(int x, int y, float2 size, float2 sourceSize,
                               QLS_UNIFORM(CompositionUniforms) c) {
    const real2 position = real2(pixelCentres(x), real(float(y) + 0.5f)) / size;
    return compositionSource(position, c) * sourceSize;
}

// The source pixels (x0, y0, x1, y1, inclusive, clamped to the source) that the output pixels
// [x0, x0 + n) of rows yb..yLast read, with the filter's reach.
std::array<int, 4> composedCorners(int x0, int n, int yb, int yLast, float2 size, float2 sourceSize,
                                   QLS_UNIFORM(CompositionUniforms) c) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int y : {yb, yLast})
        for (int x : {x0, x0 + n - 1}) {
            const float2 position((float(x) + 0.5f) / size.x, (float(y) + 0.5f) / size.y);
            const float2 place =
                (c.center + c.axisX * (position.x - 0.5f) + c.axisY * (position.y - 0.5f)) * sourceSize;
            lo[0] = std::min(lo[0], place.x), hi[0] = std::max(hi[0], place.x);
            lo[1] = std::min(lo[1], place.y), hi[1] = std::max(hi[1], place.y);
        }
    auto edge = [](float v, int last) { return int(std::clamp(v, 0.0f, float(last))); };
    return {edge(lo[0] - 3.0f, int(sourceSize.x) - 1), edge(lo[1] - 3.0f, int(sourceSize.y) - 1),
            edge(hi[0] + 3.0f, int(sourceSize.x) - 1), edge(hi[1] + 3.0f, int(sourceSize.y) - 1)};
}

// Asks for the texels a band reads all at once, so their misses overlap instead of each row's
// waiting for its own.
void prefetchFootprint(const TextureLevel& l, std::array<int, 4> box) {
    for (int y = box[1]; y <= box[3]; ++y) {
        const std::byte* row = l.data + std::size_t(y) * l.rowBytes;
        for (int x = box[0] * 4; x <= box[2] * 4 + 3; x += 64)
            __builtin_prefetch(row + x);
        __builtin_prefetch(row + box[2] * 4 + 3);
    }
}

// A texel's three bytes as codes (0..255), in the texel's byte order.
HWY_INLINE void byteCodes(IntVec texels, Vec codes[3]) {
    const UintVec word = hn::BitCast(LaneUintTag(), texels);
    for (int c = 0; c < 3; ++c)
        codes[c] = byteCode(word, c);
}

// Lane `at` (0 .. 2 × lanes - 1) of the two vectors low, high laid end to end, for each lane.
HWY_INLINE Vec pickOfTwo(Vec low, Vec high, IntVec at) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    return Vec{_mm512_permutex2var_ps(low.raw, at.raw, high.raw)};
#else
    const LaneIntTag di;
    const auto pick = hn::IndicesFromVec(LaneTag(), hn::And(at, hn::Set(di, partLanes() - 1)));
    return hn::IfThenElse(hn::RebindMask(LaneTag(), hn::Lt(at, hn::Set(di, partLanes()))),
                          hn::TableLookupLanes(low, pick), hn::TableLookupLanes(high, pick));
#endif
}

// codes += the Catmull-Rom sum (weights w) of the four taps from `lead` on for each lane of one
// source row, clamped to its edge, per byte of the texels. Neighbouring lanes read neighbouring
// texels, so the vector's span is read with one or two loads, turned into codes once, and each tap
// picked from them by lane; a span that does not fit, or reaches an edge, is gathered.
HWY_INLINE void addRowTaps(const int32_t* row, IntVec lead, int width, const Vec w[4], Vec codes[3]) {
    const LaneIntTag di;
    const int lanes = partLanes();
    // The first lane reads furthest left when the frame is not mirrored.
    const int from = hn::GetLane(lead);
    const IntVec offset = hn::Sub(lead, hn::Set(di, from));
    if (from >= 0 && hn::AllTrue(di, hn::Gt(offset, hn::Set(di, -1)))) {
        // The span within one vector (a crop that enlarges), or within two.
        if (from + lanes <= width && hn::AllTrue(di, hn::Lt(offset, hn::Set(di, lanes - 3)))) {
            Vec span[3];
            byteCodes(hn::LoadU(di, row + from), span);
            for (int t = 0; t < 4; ++t) {
                const auto pick = hn::IndicesFromVec(LaneTag(), hn::Add(offset, hn::Set(di, t)));
                for (int c = 0; c < 3; ++c)
                    codes[c] = hn::MulAdd(hn::TableLookupLanes(span[c], pick), w[t], codes[c]);
            }
            return;
        }
        if (from + 2 * lanes <= width && hn::AllTrue(di, hn::Lt(offset, hn::Set(di, 2 * lanes - 3)))) {
            Vec low[3], high[3];
            byteCodes(hn::LoadU(di, row + from), low);
            byteCodes(hn::LoadU(di, row + from + lanes), high);
            for (int t = 0; t < 4; ++t) {
                const IntVec at = hn::Add(offset, hn::Set(di, t));
                for (int c = 0; c < 3; ++c)
                    codes[c] = hn::MulAdd(pickOfTwo(low[c], high[c], at), w[t], codes[c]);
            }
            return;
        }
    }
    const IntVec last = hn::Set(di, width - 1);
    for (int t = 0; t < 4; ++t) {
        const IntVec at = hn::Min(hn::Max(hn::Add(lead, hn::Set(di, t)), hn::Zero(di)), last);
        Vec tap[3];
        byteCodes(hn::GatherIndex(di, row, at), tap);
        for (int c = 0; c < 3; ++c)
            codes[c] = hn::MulAdd(tap[c], w[t], codes[c]);
    }
}

// The last pass of a frame in two steps per band of output rows. First each source row the band
// reads is resampled along x at every output column's crossing (sixteen gathered texels of 8 bits
// per lane for four rows' taps); then each output pixel sums the four rows around it, read straight
// from those rows. A column's rows serve all the band's output rows, so a pixel costs a few gathers
// instead of the sixteen taps of the straight filter. Rows yBegin..yEnd lie clear of the letterbox
// bars (composeFrameTile writes those black).
void composeColumns(const Arguments& a, int x0, int n, int yBegin, int yEnd) {
    const Texture& output = a.texture(1);
    const Texture& source = a.texture(0);
    const CompositionUniforms& c = a.constant<CompositionUniforms>(0);
    const TextureLevel& l = source.level(0);
    const bool bgra = source.pixelFormat() == PixelFormat::bgra8Unorm;
    const float2 size(float(output.width()), float(output.height()));
    const float2 sourceSize(float(source.width()), float(source.height()));
    const float shear = compositionShear(c, sourceSize, size);
    // Source rows per output row; a band's span grows with it.
    float down = std::abs(c.axisY.y * sourceSize.y / size.y);
    if (!(down <= 1e6f)) down = 1e6f;
    // A column's line that the shear does not follow (a turn of 45 degrees or more) gives every
    // output row its own source rows.
    const float across = c.axisY.x * sourceSize.x / size.y;
    const bool shared = across == 0.0f || across * across < down * down;
    // Source rows a vector's lanes differ by along an output row (they share their first row).
    const float reach = float(partLanes() - 1) * composedSlope(c, sourceSize, size);
    const int spare = kBandRows - 6 - int(reach);
    Scratch& s = scratch();
    ComposeScratch& cs = composeScratch();
    const LaneTag d;
    const LaneIntTag di;
    const int32_t* texels = reinterpret_cast<const int32_t*>(l.data);
    const std::size_t rowWords = l.rowBytes / 4;
    // A pixel's source row grows along the output row unless the turn is the other way.
    const bool rising = !(c.axisX.y < 0.0f);
    // compositionSource's y on the frame's middle row, where the row adds nothing (an exact zero).
    for (int i = 0; i < n; i += int(laneCount()))
        storeRow(cs.columnShare, i, compositionSource(real2(pixelCentres(x0 + i) / size.x, real(0.5f)), c).y);
    for (int yb = yBegin; yb < yEnd;) {
        const int left = yEnd - yb;
        const int band = !shared                                  ? 1
                         : float(left - 1) * down <= float(spare) ? left
                                                                  : std::max(1, int(float(spare) / down) + 1);
        const int rows = std::min(kBandRows, int(float(band - 1) * down + reach) + 6);
        const int yLast = yb + band - 1;
        prefetchFootprint(l, composedCorners(x0, n, yb, yLast, size, sourceSize, c));
        // And the next tile's, which this thread usually takes next.
        if (x0 + 2 * n <= output.width())
            prefetchFootprint(l, composedCorners(x0 + n, n, yb, yLast, size, sourceSize, c));
        for (int i = 0; i < n; i += int(laneCount())) {
            const real2 top = composedPlace(x0 + i, yb, size, sourceSize, c);
            const real2 bottom = composedPlace(x0 + i, yLast, size, sourceSize, c);
            // One first row for each vector, so a vector's lanes read the same source row.
            const real lowest =
                floor(min(compositionCoordinate(top.y - 0.5f), compositionCoordinate(bottom.y - 0.5f))) -
                1.0f;
            real first;
            for (size_t k = 0; k < pv::kParts; ++k)
                first.v.p[k] = hn::MinOfLanes(d, lowest.v.p[k]);
            storeRow(cs.first, i, first);
            // The rows this vector's pixels reach: from its first to the last pixel's fourth.
            const real last =
                floor(max(compositionCoordinate(top.y - 0.5f), compositionCoordinate(bottom.y - 0.5f))) +
                2.0f;
            int low = 0, high = rows - 1;
            const real spread = last - first;
            laneRange(hn::Min(spread.v.p[0], spread.v.p[1]), hn::Max(spread.v.p[0], spread.v.p[1]), low,
                      high);
            const int reached = std::clamp(high + 1, 1, rows);
            cs.rowsUsed[i / int(laneCount())] = reached;
            // Without a turn every row crosses a column at the same place: its taps and weights are
            // found once.
            real x0f, fx;
            real4 w;
            for (int r = 0; r < reached; ++r) {
                const real j = first + float(r);
                if (r == 0 || shear != 0.0f) {
                    fx = compositionCoordinate(top.x - 0.5f + (j + 0.5f - top.y) * shear);
                    x0f = floor(fx);
                    w = catmullRomWeights(fx - x0f);
                }
                real3 sum;
                for (size_t k = 0; k < pv::kParts; ++k) {
                    const int y = std::clamp(int(hn::GetLane(j.v.p[k])), 0, l.height - 1);
                    const int32_t* row = texels + std::size_t(y) * std::size_t(rowWords);
                    const IntVec lead = hn::Sub(hn::ConvertTo(di, x0f.v.p[k]), hn::Set(di, 1));
                    const Vec wk[4] = {w.x.v.p[k], w.y.v.p[k], w.z.v.p[k], w.w.v.p[k]};
                    Vec channel[3] = {hn::Zero(d), hn::Zero(d), hn::Zero(d)};
                    addRowTaps(row, lead, l.width, wk, channel);
                    // Codes to 0..1 once; BGRA keeps red in its third byte.
                    const Vec scale = hn::Set(d, 1.0f / 255.0f);
                    sum.x.v.p[k] = hn::Mul(channel[bgra ? 2 : 0], scale);
                    sum.y.v.p[k] = hn::Mul(channel[1], scale);
                    sum.z.v.p[k] = hn::Mul(channel[bgra ? 0 : 2], scale);
                }
                storeRow(cs.rows[r][0], i, sum.x);
                storeRow(cs.rows[r][1], i, sum.y);
                storeRow(cs.rows[r][2], i, sum.z);
            }
        }
        for (int y = yb; y <= yLast; ++y) {
            // The row's share of its pixels' source row, added last as compositionSource adds it.
            const float rowShare = c.axisY.y * ((float(y) + 0.5f) / size.y - 0.5f);
            for (int i = 0; i < n; i += int(laneCount())) {
                const real fy =
                    compositionCoordinate((loadRow(cs.columnShare, i) + rowShare) * sourceSize.y - 0.5f);
                const real y0 = floor(fy);
                const real4 wy = catmullRomWeights(fy - y0);
                // This pixel's four rows start `offset` rows past its column's first.
                const real offset = y0 - 1.0f - loadRow(cs.first, i);
                const int used = cs.rowsUsed[i / int(laneCount())];
                real3 sum;
                for (size_t k = 0; k < pv::kParts; ++k) {
                    const Vec w[4] = {wy.x.v.p[k], wy.y.v.p[k], wy.z.v.p[k], wy.w.v.p[k]};
                    Vec part[3];
                    weighRows(cs, i + int(k) * partLanes(), offset.v.p[k], w, used, rising, part);
                    sum.x.v.p[k] = part[0];
                    sum.y.v.p[k] = part[1];
                    sum.z.v.p[k] = part[2];
                }
                putColour(output, s, x0, i, n, y, saturate(sum));
            }
            finishChunk(output, s, x0, n, y);
        }
        yb += band;
    }
}

// 8-bit sources in lanes; others through the reference.
void composeFrameTile(const Arguments& a, const Tile& t) {
    const Texture& output = a.texture(1);
    const Texture& source = a.texture(0);
    const TextureLevel& l = source.level(0);
    const bool eightBit =
        source.pixelFormat() == PixelFormat::bgra8Unorm || source.pixelFormat() == PixelFormat::rgba8Unorm;
    if (l.data == nullptr || source.textureType() != TextureType::type2D || !eightBit ||
        l.rowBytes % 4 != 0 || l.width < 1 || l.height < 1 ||
        l.rowBytes / 4 * std::size_t(l.height) > 0x7fffffffu) {
        scalar::composeFrame(a, t);
        return;
    }
    // A frame turned so far that a vector's lanes cross more source rows than a band holds (framing
    // turns 5 degrees at most): the reference.
    const float2 size(float(output.width()), float(output.height()));
    const float2 sourceSize(float(source.width()), float(source.height()));
    if (!(float(partLanes() - 1) * composedSlope(a.constant<CompositionUniforms>(0), sourceSize, size) <
          float(kBandRows - 7))) {
        scalar::composeFrame(a, t);
        return;
    }
    if (t.origin.z > 0) return;
    const int xEnd = std::min(int(t.origin.x + t.size.width), output.width());
    const int yEnd = std::min(int(t.origin.y + t.size.height), output.height());
    const CompositionUniforms& c = a.constant<CompositionUniforms>(0);
    const TextureLevel& out = output.level(0);
    if (c.center.x == 0.5f && c.center.y == 0.5f && c.axisX.x == 1.0f && c.axisX.y == 0.0f &&
        c.axisY.x == 0.0f && c.axisY.y == 1.0f && out.data != nullptr &&
        output.pixelFormat() == source.pixelFormat() && output.width() == l.width &&
        output.height() == l.height) {
        // The whole frame unturned and uncropped (bars alone): every pixel its own texel, opaque.
        for (int y = int(t.origin.y); y < yEnd; ++y) {
            const bool bar = barRow(c, y, float(output.height()));
            const auto* from = reinterpret_cast<const uint32_t*>(l.data + std::size_t(y) * l.rowBytes);
            auto* to = reinterpret_cast<uint32_t*>(out.data + std::size_t(y) * out.rowBytes);
            for (int x = int(t.origin.x); x < xEnd; ++x)
                to[x] = bar ? 0xff000000u : from[x] | 0xff000000u;
        }
        return;
    }
    // Rows under the letterbox bars (at the top and the bottom only) are black without resampling
    // the source rows their columns would read.
    int top = int(t.origin.y), bottom = yEnd;
    while (top < bottom && barRow(c, top, size.y))
        ++top;
    while (bottom > top && barRow(c, bottom - 1, size.y))
        --bottom;
    Scratch& s = scratch();
    for (int x0 = int(t.origin.x); x0 < xEnd; x0 += kChunk) {
        const int n = std::min(kChunk, xEnd - x0);
        auto black = [&](int y) {
            for (int i = 0; i < n; i += int(laneCount()))
                putColour(output, s, x0, i, n, y, real3(0.0f));
            finishChunk(output, s, x0, n, y);
        };
        for (int y = int(t.origin.y); y < top; ++y)
            black(y);
        if (top < bottom) composeColumns(a, x0, n, top, bottom);
        for (int y = bottom; y < yEnd; ++y)
            black(y);
    }
}

// Whole images in buffers: linear Rec.709 RGB with the skin mask in w, one thread per pixel index.
void processLinearBufferRow(const Arguments& a, RowSegment r) {
    const BufferGeometry& g = a.constant<BufferGeometry>(3);
    if (g.width == 0u || r.y > 0 || r.z > 0) return;
    const std::size_t count = std::min({std::size_t(g.count), a.count<float4>(0), a.count<float4>(1)});
    if (r.x >= count) return;
    const int total = int(std::min<std::size_t>(r.count, count - r.x));
    const PipelineUniforms& u = a.constant<PipelineUniforms>(2);
    const float4* in = a.elements<float4>(0);
    float4* out = a.elements<float4>(1);
    Scratch& s = scratch();
    for (int done = 0; done < total; done += kChunk) {
        const int n = std::min(kChunk, total - done);
        for (int i = 0; i < n; ++i) {
            const std::size_t index = r.x + std::size_t(done + i);
            const float4 v = in[index];
            s.staged[0].v[i] = v.x;
            s.staged[1].v[i] = v.y;
            s.staged[2].v[i] = v.z;
            s.skin.v[i] = v.w;
            s.u.v[i] = float(index % g.width) + 0.5f;
            s.v.v[i] = float(index / g.width) + 0.5f;
        }
        for (int i = 0; i < n; i += int(laneCount())) {
            const real3 result = processPixel(loadRows(s.staged, i), real2(loadRow(s.u, i), loadRow(s.v, i)),
                                              g.size, loadRow(s.skin, i), u);
            storeRow(s.out[0], i, result.x);
            storeRow(s.out[1], i, result.y);
            storeRow(s.out[2], i, result.z);
        }
        for (int i = 0; i < n; ++i)
            out[r.x + std::size_t(done + i)] = float4(s.out[0].v[i], s.out[1].v[i], s.out[2].v[i], 1.0f);
    }
}

// A linear picture with the texture layer over it, as a camera frame gets it.
void textureOverlayImageRow(const Arguments& a, RowSegment r) {
    const Texture& output = a.texture(1);
    int begin, end;
    if (!clip(output, r, begin, end)) return;
    const TextureOverlay& overlay = a.constant<TextureOverlay>(0);
    const float2 size(float(output.width()), float(output.height()));
    const int y = int(r.y);
    Scratch& s = scratch();
    for (int x0 = begin; x0 < end; x0 += kChunk) {
        const int n = std::min(kChunk, end - x0);
        float* rows[4] = {s.out[0].v, s.out[1].v, s.out[2].v, s.out[3].v};
        a.texture(0).readRow(x0, y, n, rows);
        if (overlay.amount > 0.0f) {
            sampleLayer(a.texture(2), s, x0, n, y, size, overlay);
            for (int i = 0; i < n; i += int(laneCount())) {
                const real4 layerTexel(loadRow(s.layer[0], i), loadRow(s.layer[1], i), loadRow(s.layer[2], i),
                                       loadRow(s.layer[3], i));
                const real3 result = stageTexture(loadRows(s.out, i), layerTexel, overlay);
                storeRow(s.out[0], i, result.x);
                storeRow(s.out[1], i, result.y);
                storeRow(s.out[2], i, result.z);
            }
        }
        const float* planes[4] = {s.out[0].v, s.out[1].v, s.out[2].v, s.out[3].v};
        output.writeRow(x0, y, n, planes);
    }
}

void ProcessCameraFrame(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&processCameraFrameRow>(a, t);
}
void ProcessStagedFrame(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&processStagedFrameRow>(a, t);
}
void CameraToStaged(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&cameraToStagedRow>(a, t); }
void PreviewOverlay(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&previewOverlayRow>(a, t); }
void DitherToOutput(const Arguments& a, const Tile& t) { tavrilo::gpu::perRow<&ditherToOutputRow>(a, t); }
void ComposeFrame(const Arguments& a, const Tile& t) { composeFrameTile(a, t); }
void LinearForSrgbClient(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&linearForSrgbClientRow>(a, t);
}
void ProcessLinearBuffer(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&processLinearBufferRow>(a, t);
}
void TextureOverlayImage(const Arguments& a, const Tile& t) {
    tavrilo::gpu::perRow<&textureOverlayImageRow>(a, t);
}
void ReadTexelRow(const Texture& t, int x, int y, int count, float* const planes[4]) {
    readPlanes(t, x, y, count, planes);
}

#endif // lanes || HWY_TARGET == HWY_EMU128

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace qlet::kernels {

HWY_EXPORT(ProcessCameraFrame);
HWY_EXPORT(ProcessStagedFrame);
HWY_EXPORT(CameraToStaged);
HWY_EXPORT(PreviewOverlay);
HWY_EXPORT(DitherToOutput);
HWY_EXPORT(ComposeFrame);
HWY_EXPORT(LinearForSrgbClient);
HWY_EXPORT(ProcessLinearBuffer);
HWY_EXPORT(TextureOverlayImage);
HWY_EXPORT(ReadTexelRow);

namespace lanes {
void processCameraFrame(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(ProcessCameraFrame)(a, t); }
void processStagedFrame(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(ProcessStagedFrame)(a, t); }
void cameraToStaged(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(CameraToStaged)(a, t); }
void previewOverlay(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(PreviewOverlay)(a, t); }
void ditherToOutput(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(DitherToOutput)(a, t); }
void composeFrame(const Arguments& a, const Tile& t) { HWY_DYNAMIC_DISPATCH(ComposeFrame)(a, t); }
void linearForSrgbClient(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(LinearForSrgbClient)(a, t);
}
void processLinearBuffer(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(ProcessLinearBuffer)(a, t);
}
void textureOverlayImage(const Arguments& a, const Tile& t) {
    HWY_DYNAMIC_DISPATCH(TextureOverlayImage)(a, t);
}
void readTexelRow(const Texture& t, int x, int y, int count, float* const planes[4]) {
    HWY_DYNAMIC_DISPATCH(ReadTexelRow)(t, x, y, count, planes);
}
} // namespace lanes

std::vector<LaneTarget> laneTargets() {
    std::vector<LaneTarget> targets;
    for (std::int64_t bits : {std::int64_t(HWY_AVX3), std::int64_t(HWY_AVX2), std::int64_t(HWY_SSE4)}) {
        if ((bits & HWY_TARGETS) != 0 && (hwy::SupportedTargets() & bits) != 0)
            targets.push_back({bits, hwy::TargetName(bits)});
    }
    targets.push_back({std::int64_t(HWY_SCALAR | HWY_EMU128), "reference"});
    return targets;
}

void useLaneTargets(std::int64_t targets) { hwy::SetSupportedTargetsForTest(targets); }

} // namespace qlet::kernels

#endif // HWY_ONCE
