// The gamut's cusp read from GamutCuspTable in SIMD lanes, for the lane kernels' units (included after
// hwy/highway.h with QLS_LANES defined, once per instruction set).
#if defined(QLET_SHADERS_KERNELS_GAMUT_CUSP_TABLE_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLET_SHADERS_KERNELS_GAMUT_CUSP_TABLE_INL_H
#undef QLET_SHADERS_KERNELS_GAMUT_CUSP_TABLE_INL_H
#else
#define QLET_SHADERS_KERNELS_GAMUT_CUSP_TABLE_INL_H
#endif

#include <hwy/highway.h>

#include "shaders/kernels/gamut_cusp_table.h"

#include <bit>
#include <cstdint>

#include "qls_gamut.h"

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128

namespace cusptable {

namespace hn = hwy::HWY_NAMESPACE;
using qls::HWY_NAMESPACE::LaneIntTag;
using qls::HWY_NAMESPACE::LaneTag;
using qls::HWY_NAMESPACE::real;
using qls::HWY_NAMESPACE::ureal;

// perPiece[piece] per lane: one permutation of a vector where it holds every piece, else two.
HWY_INLINE real pieceValue(const float* perPiece, ureal piece) {
    const LaneTag d;
    const LaneIntTag di;
    constexpr int kLanes = int(hn::MaxLanes(d));
    static_assert(GamutCuspTable::kPieces <= 8 && kLanes <= GamutCuspTable::kPieceSlots);
    real r;
    for (size_t k = 0; k < qls::HWY_NAMESPACE::pv::kParts; ++k) {
        const auto index = hn::BitCast(di, piece.v.p[k]);
        if constexpr (kLanes >= GamutCuspTable::kPieces) {
            r.v.p[k] = hn::TableLookupLanes(hn::LoadU(d, perPiece), hn::IndicesFromVec(d, index));
        } else {
            const auto within = hn::IndicesFromVec(d, hn::And(index, hn::Set(di, kLanes - 1)));
            r.v.p[k] = hn::IfThenElse(hn::RebindMask(d, hn::Gt(index, hn::Set(di, kLanes - 1))),
                                      hn::TableLookupLanes(hn::LoadU(d, perPiece + kLanes), within),
                                      hn::TableLookupLanes(hn::LoadU(d, perPiece), within));
        }
    }
    return r;
}

HWY_INLINE float lightnessOf(std::uint64_t word) { return std::bit_cast<float>(std::uint32_t(word)); }
HWY_INLINE float chromaOf(std::uint64_t word) { return std::bit_cast<float>(std::uint32_t(word >> 32)); }

// The lightness and chroma of the cubics of segments `number` (whole numbers) at t, per lane. Where
// every lane is in one segment (a flat colour), its coefficients are read once. Otherwise the words
// of one coefficient come by gathers of 64-bit lanes, half a vector of segments each, and split into
// lightness (the even floats) and chroma (the odd ones): gathers cost by the lane, so half as many.
HWY_INLINE qls::HWY_NAMESPACE::real2 cubicsAt(const GamutCuspTable& table, real number, real t) {
    using qls::HWY_NAMESPACE::real2;
    const float first = hn::GetLane(number.v.p[0]);
    if (qls::HWY_NAMESPACE::allLanes(number == real(first))) {
        const std::uint64_t(&words)[4][GamutCuspTable::kSegments] = table.cubics;
        const int segment = int(first);
        real2 r(real(lightnessOf(words[3][segment])), real(chromaOf(words[3][segment])));
        for (int j = 2; j >= 0; --j)
            r = real2(r.x * t + lightnessOf(words[j][segment]), r.y * t + chromaOf(words[j][segment]));
        return r;
    }
    const LaneTag d;
    const LaneIntTag di;
    const hn::Half<LaneIntTag> dh;
    const hn::Repartition<std::int64_t, LaneTag> dw;
    const hn::Repartition<std::uint64_t, LaneTag> du;
    const ureal segment = ureal(number);
    real2 r;
    for (size_t k = 0; k < qls::HWY_NAMESPACE::pv::kParts; ++k) {
        const auto index = hn::BitCast(di, segment.v.p[k]);
        const auto low = hn::PromoteTo(dw, hn::LowerHalf(dh, index));
        const auto high = hn::PromoteTo(dw, hn::UpperHalf(dh, index));
        hn::Vec<LaneTag> lightness, chroma;
        for (int j = 3; j >= 0; --j) {
            const auto lower = hn::BitCast(d, hn::GatherIndex(du, table.cubics[j], low));
            const auto upper = hn::BitCast(d, hn::GatherIndex(du, table.cubics[j], high));
            const auto l = hn::ConcatEven(d, upper, lower);
            const auto c = hn::ConcatOdd(d, upper, lower);
            lightness = j == 3 ? l : hn::Add(hn::Mul(lightness, t.v.p[k]), l);
            chroma = j == 3 ? c : hn::Add(hn::Mul(chroma, t.v.p[k]), c);
        }
        r.x.v.p[k] = lightness;
        r.y.v.p[k] = chroma;
    }
    return r;
}

} // namespace cusptable

// oklabCusp(a, b) from the table in the `wanted` lanes, any value in the others: within 1.5e-6 of the
// exact cusp in lightness and chroma, 3e-6 in the last degrees before the blue primary, where the
// exact cusp's own rounding is that large. Wanted directions that are not of unit length (a NaN, or
// (0, 0) from an infinite chroma) take the exact cusp; the others' (a neutral colour's, or a vector's
// padding) cost nothing.
HWY_INLINE qls::HWY_NAMESPACE::real2 tabledOklabCusp(qls::HWY_NAMESPACE::real a, qls::HWY_NAMESPACE::real b,
                                                     qls::HWY_NAMESPACE::mask wanted,
                                                     const GamutCuspTable& table) {
    using namespace qls::HWY_NAMESPACE;
    using Table = GamutCuspTable;
    const mask red = oklabRedRegion(a, b);
    const mask green = oklabGreenRegion(a, b, red);
    const real secondaryA = select(red, real(table.secondaryA[0]),
                                   select(green, real(table.secondaryA[1]), real(table.secondaryA[2])));
    const real secondaryB = select(red, real(table.secondaryB[0]),
                                   select(green, real(table.secondaryB[1]), real(table.secondaryB[2])));
    const mask pastSecondary = secondaryA * b - secondaryB * a > 0.0f;
    const mask pastApproach = red && table.blueApproachA * b - table.blueApproachB * a > 0.0f;
    const real firstPiece =
        select(red, real(float(Table::kFirstPiece[0])),
               select(green, real(float(Table::kFirstPiece[1])), real(float(Table::kFirstPiece[2]))));
    const ureal piece = ureal(firstPiece + select(pastSecondary, real(1.0f), real(0.0f)) +
                              select(pastApproach, real(1.0f), real(0.0f)));
    const real sine =
        cusptable::pieceValue(table.middleA, piece) * b - cusptable::pieceValue(table.middleB, piece) * a;
    const real u = (sine - cusptable::pieceValue(table.start, piece)) *
                   cusptable::pieceValue(table.segmentsPerSine, piece);
    // Rounding may put a hue at a piece's end just past it: the end segment's cubic goes on.
    const real within = min(max(floor(u), 0.0f), cusptable::pieceValue(table.lastSegment, piece));
    const real t = u - within;
    const real2 cusp =
        cusptable::cubicsAt(table, within + cusptable::pieceValue(table.firstSegment, piece), t);
    const mask unusual = wanted && !(abs(a * a + b * b - 1.0f) <= 1.0e-3f);
    if (!anyLane(unusual)) return cusp;
    return select(unusual, oklabCusp(a, b), cusp);
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
