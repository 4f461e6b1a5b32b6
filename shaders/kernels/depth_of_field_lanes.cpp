// The depth-of-field kernels' pixel loops in SIMD lanes. The full-size CoC is the shared maths of
// qls_dof in lanes; the disc gather takes one output pixel per lane, each lane gathering its own
// texels, in the order and with the operations of the pixel-by-pixel gather, so the sums have its
// bits.
#undef HWY_TARGET_INCLUDE
// Foreach_target recompiles this file once per instruction set that Highway targets, so everything
// between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE exists once per target.
#define HWY_TARGET_INCLUDE "shaders/kernels/depth_of_field_lanes.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "shaders/kernels/depth_of_field_internal.h"

// qls_dof includes the colour maths inside its once-only part; each instruction set needs it.
#include "qls_color.h"
#include "qls_dof.h"

// Applies the current target's instruction-set attributes to the code up to HWY_AFTER_NAMESPACE.
HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

// On the scalar and emulated 128-bit targets both entry points report no lanes, so their callers
// take the pixel-by-pixel path.
bool DofGatherLanes(const DofGatherInputs&, int, int, int, DofGatherPixels&) { return false; }
bool DofCocLanes(const qls::DofUniforms&, int, const DofCocRows*, DofCocPixels&) { return false; }

#else

namespace hn = hwy::HWY_NAMESPACE;
using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;

// floor for positions within a few hundred pixels, as the row kernel's floorToInt.
HWY_INLINE VI floorToInt(VF v) {
    // ConvertTo truncates toward zero, so the input is shifted up by 8192 to make it positive,
    // truncated, then shifted back. That gives floor for v above −8192. For example, −0.3 becomes
    // 8191.7, then 8191, then −1.
    const DF df;
    const DI di;
    return hn::Sub(hn::ConvertTo(di, hn::Add(v, hn::Set(df, 8192.0f))), hn::Set(di, 8192));
}

// Clamps to [0, last]; the bilinear reads and the CoC lookup clamp to the texture's edge this way.
HWY_INLINE VI clampIndex(VI i, VI last) { return hn::Min(hn::Max(i, hn::Zero(DI())), last); }

// The bilinear texel of each lane's level at texel position (x, y), channel by channel.
struct Texel {
    VF c[4];
};

// The texel at float index i of each lane (a multiple of 4), as two gathers of channel pairs per
// half of the lanes: half the loads of gathering channel by channel.
HWY_INLINE Texel gatherTexel(const float* base, VI index) {
    const DF df;
    const hn::Half<DI> dh;
    const hn::Repartition<std::int64_t, DF> d64;
    // Each RGBA texel's four floats are read as two 64-bit pairs, (R,G) and (B,A). The index is a
    // multiple of 4, so index / 2 is the pair index of R,G and the pair after it holds B,A. For
    // example, float index 8 gives pairs 4 and 5, which are floats 8–9 and 10–11.
    const auto* pairs = reinterpret_cast<const std::int64_t*>(base);
    const VI pair = hn::ShiftRight<1>(index);
    // 64-bit gathers hold half as many lanes, so the lower and upper halves of the indices are
    // promoted and gathered separately.
    const auto lowIndex = hn::PromoteTo(d64, hn::LowerHalf(dh, pair));
    const auto highIndex = hn::PromoteTo(d64, hn::UpperHalf(dh, pair));
    const auto next = hn::Set(d64, 1);
    const VF rgLow = hn::BitCast(df, hn::GatherIndex(d64, pairs, lowIndex));
    const VF rgHigh = hn::BitCast(df, hn::GatherIndex(d64, pairs, highIndex));
    const VF baLow = hn::BitCast(df, hn::GatherIndex(d64, pairs, hn::Add(lowIndex, next)));
    const VF baHigh = hn::BitCast(df, hn::GatherIndex(d64, pairs, hn::Add(highIndex, next)));
    Texel t;
    // Each 64-bit lane holds R in its even float and G in its odd one. ConcatEven and ConcatOdd
    // therefore collect the channels back into lane order, with the low half first.
    t.c[0] = hn::ConcatEven(df, rgHigh, rgLow);
    t.c[1] = hn::ConcatOdd(df, rgHigh, rgLow);
    t.c[2] = hn::ConcatEven(df, baHigh, baLow);
    t.c[3] = hn::ConcatOdd(df, baHigh, baLow);
    return t;
}

HWY_INLINE Texel bilinear(const DofGatherInputs& in, VF x, VF y, VI offset, VI rowFloats, VI lastX,
                          VI lastY) {
    const DF df;
    const DI di;
    const VI x0 = floorToInt(x);
    const VI y0 = floorToInt(y);
    const VF tx = hn::Sub(x, hn::ConvertTo(df, x0));
    const VF ty = hn::Sub(y, hn::ConvertTo(df, y0));
    const VI one = hn::Set(di, 1);
    // Columns are in texels; shifting left by 2 turns them into float offsets within a row of RGBA
    // texels.
    const VI left = hn::ShiftLeft<2>(clampIndex(x0, lastX));
    const VI right = hn::ShiftLeft<2>(clampIndex(hn::Add(x0, one), lastX));
    // Rows are clamped before being scaled by the level's row pitch and moved to its offset in the
    // shared block.
    const VI top = hn::Add(offset, hn::Mul(clampIndex(y0, lastY), rowFloats));
    const VI bottom = hn::Add(offset, hn::Mul(clampIndex(hn::Add(y0, one), lastY), rowFloats));
    const VI ia = hn::Add(top, left), ib = hn::Add(top, right);
    const VI ic = hn::Add(bottom, left), id = hn::Add(bottom, right);
    const Texel a = gatherTexel(in.base, ia), b = gatherTexel(in.base, ib);
    const Texel cc = gatherTexel(in.base, ic), d = gatherTexel(in.base, id);
    Texel t;
    for (int c = 0; c < 4; ++c) {
        // The mix runs horizontally first (a to b, c to d) and then vertically, using the same
        // operations as the per-pixel path so the results are bit-identical.
        const VF upper = hn::Add(a.c[c], hn::Mul(hn::Sub(b.c[c], a.c[c]), tx));
        const VF lower = hn::Add(cc.c[c], hn::Mul(hn::Sub(d.c[c], cc.c[c]), tx));
        t.c[c] = hn::Add(upper, hn::Mul(hn::Sub(lower, upper), ty));
    }
    return t;
}

// A lane's level fields, picked by its level index.
struct LevelLanes {
    VI offset, rowFloats, lastX, lastY;
    VF scaleX, scaleY;
};

// Picks each lane's level fields by comparing its index with every level in turn. A lane whose
// index matches none of the levels keeps the zero fields.
HWY_INLINE LevelLanes levelLanes(const DofGatherInputs& in, VI level) {
    const DF df;
    const DI di;
    LevelLanes l{hn::Zero(di), hn::Zero(di), hn::Zero(di), hn::Zero(di), hn::Zero(df), hn::Zero(df)};
    for (int k = 0; k < kDofGatherLevels; ++k) {
        const auto is = hn::Eq(level, hn::Set(di, k));
        const auto isF = hn::RebindMask(df, is);
        l.offset = hn::IfThenElse(is, hn::Set(di, in.levelOffset[k]), l.offset);
        l.rowFloats = hn::IfThenElse(is, hn::Set(di, in.levelRowFloats[k]), l.rowFloats);
        l.lastX = hn::IfThenElse(is, hn::Set(di, in.levelWidth[k] - 1), l.lastX);
        l.lastY = hn::IfThenElse(is, hn::Set(di, in.levelHeight[k] - 1), l.lastY);
        l.scaleX = hn::IfThenElse(isF, hn::Set(df, in.levelScaleX[k]), l.scaleX);
        l.scaleY = hn::IfThenElse(isF, hn::Set(df, in.levelScaleY[k]), l.scaleY);
    }
    return l;
}

// Produces the weighted RGBA sums in p.total for the n pixels. p.radius, p.near, p.far and
// p.between must already be filled. Inactive lanes store zero sums. If n is 0, nothing is written
// and the function returns true.
bool DofGatherLanes(const DofGatherInputs& in, int x, int y, int n, DofGatherPixels& p) {
    const DF df;
    const DI di;
    const int lanes = int(hn::Lanes(df));
    const VF half = hn::Set(df, 0.5f);
    const VF zero = hn::Zero(df);
    const VF one = hn::Set(df, 1.0f);
    const VI cocLastX = hn::Set(di, in.cocWidth - 1);
    const VI cocLastY = hn::Set(di, in.cocHeight - 1);
    const VI cocRow = hn::Set(di, in.cocRowFloats);
    const VF py = hn::Add(hn::Set(df, float(y)), half);
    for (int start = 0; start < n; start += lanes) {
        // The last run of lanes overlaps the one before rather than reading past the arrays.
        const int s = start + lanes <= n ? start : (n >= lanes ? n - lanes : -1);
        if (s < 0) return false;
        const VF radius = hn::LoadU(df, p.radius + s);
        // Radii under 0.25 half-size pixels are not gathered; when no lane in the run is active,
        // the whole disc loop is skipped.
        const auto active = hn::Ge(radius, hn::Set(df, 0.25f));
        VF total[4] = {zero, zero, zero, zero};
        if (!hn::AllFalse(df, active)) {
            const VF px = hn::Add(hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, x + s))), half);
            const VF between = hn::LoadU(df, p.between + s);
            const auto twoLevels = hn::Gt(between, zero);
            const bool anyTwo = !hn::AllFalse(df, hn::And(twoLevels, active));
            // Level fields are resolved once per run of lanes rather than once per disc sample.
            const LevelLanes nearLevel = levelLanes(in, hn::LoadU(di, p.near + s));
            const LevelLanes farLevel = levelLanes(in, hn::LoadU(di, p.far + s));
            for (std::uint32_t i = 0; i < in.count; ++i) {
                const VF qx = hn::Add(px, hn::Mul(hn::Set(df, in.discX[i]), radius));
                const VF qy = hn::Add(py, hn::Mul(hn::Set(df, in.discY[i]), radius));
                const VI cx = clampIndex(floorToInt(qx), cocLastX);
                const VI cy = clampIndex(floorToInt(qy), cocLastY);
                const VF reach =
                    hn::Mul(half, hn::GatherIndex(df, in.halfCoc, hn::Add(hn::Mul(cy, cocRow), cx)));
                // discReach, with saturate's NaN-to-0 (maxps returns its second operand).
                const VF d = hn::Mul(hn::Set(df, in.discLength[i]), radius);
                const VF t = hn::Min(hn::Max(hn::Add(hn::Sub(reach, d), half), zero), one);
                // Smoothstep of t = saturate(reach − distance + 0.5). For example, a reach of 2
                // and a distance of 1.8 give t = 0.7 and w = 0.49 × 1.6 = 0.784.
                const VF w =
                    hn::Mul(hn::Mul(t, t), hn::Sub(hn::Set(df, 3.0f), hn::Mul(hn::Set(df, 2.0f), t)));
                // A lane takes the sample only when it is active and its weight is above zero. If
                // no lane takes it, the texture fetches for that sample are skipped.
                const auto take = hn::AndNot(hn::Le(w, zero), active);
                if (hn::AllFalse(df, take)) continue;
                Texel texel = bilinear(in, hn::Sub(hn::Mul(qx, nearLevel.scaleX), half),
                                       hn::Sub(hn::Mul(qy, nearLevel.scaleY), half), nearLevel.offset,
                                       nearLevel.rowFloats, nearLevel.lastX, nearLevel.lastY);
                // The farther level is fetched only when some active lane blends two levels. Lanes
                // whose share is 0 keep the nearer texel.
                if (anyTwo) {
                    const Texel far = bilinear(in, hn::Sub(hn::Mul(qx, farLevel.scaleX), half),
                                               hn::Sub(hn::Mul(qy, farLevel.scaleY), half), farLevel.offset,
                                               farLevel.rowFloats, farLevel.lastX, farLevel.lastY);
                    for (int c = 0; c < 4; ++c)
                        texel.c[c] = hn::IfThenElse(
                            twoLevels, hn::Add(texel.c[c], hn::Mul(hn::Sub(far.c[c], texel.c[c]), between)),
                            texel.c[c]);
                }
                for (int c = 0; c < 4; ++c)
                    total[c] = hn::IfThenElse(take, hn::Add(total[c], hn::Mul(texel.c[c], w)), total[c]);
            }
        }
        for (int c = 0; c < 4; ++c)
            hn::StoreU(total[c], df, p.total[c] + s);
    }
    return true;
}

// A filtered row at the normalised positions u, channel c into out[c], as the row kernel's
// FilteredRow::at does it.
HWY_INLINE void sampleFilteredRow(const DofFilteredRow& row, VF u, float* const out[4]) {
    // Maps the normalised position to u × width − 0.5 texels and mixes the two clamped neighbours.
    // Only out[0..channels) is written, so a row must not have more channels than the non-null
    // pointers it is given.
    const DF df;
    const DI di;
    const VF tx = hn::Sub(hn::Mul(u, hn::Set(df, float(row.width))), hn::Set(df, 0.5f));
    const VI x0 = floorToInt(tx);
    const VF fx = hn::Sub(tx, hn::ConvertTo(df, x0));
    const VI last = hn::Set(di, row.width - 1);
    const VI channels = hn::Set(di, row.channels);
    const VI ia = hn::Mul(clampIndex(x0, last), channels);
    const VI ib = hn::Mul(clampIndex(hn::Add(x0, hn::Set(di, 1)), last), channels);
    for (int c = 0; c < row.channels; ++c) {
        const VF a = hn::GatherIndex(df, row.values, hn::Add(ia, hn::Set(di, c)));
        const VF b = hn::GatherIndex(df, row.values, hn::Add(ib, hn::Set(di, c)));
        hn::StoreU(hn::Add(a, hn::Mul(hn::Sub(b, a), fx)), df, out[c]);
    }
}

// The colour must already be in p.colour. When rows is null, the coefficients, disparity and
// person mask must be filled too. The result goes to p.radius[0..n).
bool DofCocLanes(const qls::DofUniforms& u, int n, const DofCocRows* rows, DofCocPixels& p) {
    if (rows) {
        const DF df;
        const DI di;
        const int lanes = int(hn::Lanes(df));
        for (int start = 0; start < n; start += lanes) {
            // The same overlapping last run as in the gather. If n is below the lane count, the
            // function returns false before any sampling.
            const int s = start + lanes <= n ? start : n - lanes;
            if (s < 0) return false;
            const VF x = hn::ConvertTo(df, hn::Iota(di, rows->x + s));
            // Samples at the full-size pixel's centre, normalised by the frame width, so rows of
            // any width line up with the frame row.
            const VF uv = hn::Div(hn::Add(x, hn::Set(df, 0.5f)), hn::Set(df, float(rows->frameWidth)));
            float* const coefficients[4] = {p.coefficients[0] + s, p.coefficients[1] + s,
                                            p.coefficients[2] + s, p.coefficients[3] + s};
            // Disparity and the person mask each fill a single output array.
            float* const disparity[4] = {p.disparity + s, nullptr, nullptr, nullptr};
            float* const person[4] = {p.person + s, nullptr, nullptr, nullptr};
            sampleFilteredRow(rows->coefficients, uv, coefficients);
            sampleFilteredRow(rows->disparity, uv, disparity);
            sampleFilteredRow(rows->person, uv, person);
        }
    }
    using qls::HWY_NAMESPACE::LaneTag;
    using qls::HWY_NAMESPACE::real;
    using qls::HWY_NAMESPACE::real3;
    using qls::HWY_NAMESPACE::real4;
    namespace pv = qls::HWY_NAMESPACE::pv;
    const LaneTag d;
    // This loop steps by kParts vectors at a time, so its last run is aligned to that wider step.
    // For example, with a step of 16 and n = 40 the runs start at 0, 16 and 24.
    const int step = int(pv::kParts * hn::Lanes(d));
    const auto load = [&](const float* row, int i) { return real(pv::LoadU(d, row + i)); };
    for (int start = 0; start < n; start += step) {
        // The last run overlaps the one before rather than reading past the rows.
        const int s = start + step <= n ? start : n - step;
        if (s < 0) return false;
        const real4 coef(load(p.coefficients[0], s), load(p.coefficients[1], s), load(p.coefficients[2], s),
                         load(p.coefficients[3], s));
        const real3 colour(load(p.colour[0], s), load(p.colour[1], s), load(p.colour[2], s));
        const real radius = qls::HWY_NAMESPACE::guidedRadius(
            u, coef, qls::HWY_NAMESPACE::dofGuide(colour),
            qls::HWY_NAMESPACE::normalizedDisparity(u, load(p.disparity, s)), load(p.person, s));
        pv::StoreU(radius.v, d, p.radius + s);
    }
    return true;
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qlet::kernels {

// Builds the per-target function tables that HWY_DYNAMIC_DISPATCH picks from at run time, using
// the CPU's best supported target.
HWY_EXPORT(DofGatherLanes);
HWY_EXPORT(DofCocLanes);

bool dofGatherLanes(const DofGatherInputs& in, int x, int y, int n, DofGatherPixels& pixels) {
    return HWY_DYNAMIC_DISPATCH(DofGatherLanes)(in, x, y, n, pixels);
}

bool dofCocLanes(const qls::DofUniforms& u, int n, const DofCocRows* rows, DofCocPixels& pixels) {
    return HWY_DYNAMIC_DISPATCH(DofCocLanes)(u, n, rows, pixels);
}

} // namespace qlet::kernels
#endif
