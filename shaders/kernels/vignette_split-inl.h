// Stage 3's vignette taken apart along the axes, for the lane kernels' units (included after the qls
// headers, once per instruction set). Without a turn of the frame a pixel's offset along x depends
// on its column alone and the one along y on its row, so above power 2 their powers are worked out
// once per column (kept per thread while the frame's size and vignette stay) and once per row, with
// the corner's; a pixel only takes the power of their sum: the same operations on the same values as
// stageExposureVignette, with one power per pixel instead of three.
#if defined(QLET_SHADERS_KERNELS_VIGNETTE_SPLIT_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLET_SHADERS_KERNELS_VIGNETTE_SPLIT_INL_H
#undef QLET_SHADERS_KERNELS_VIGNETTE_SPLIT_INL_H
#else
#define QLET_SHADERS_KERNELS_VIGNETTE_SPLIT_INL_H
#endif

#include <hwy/highway.h>

#include "shaders/kernels/frame_kernels_internal.h"

#include "qls_pipeline.h"

#include <vector>

HWY_BEFORE_NAMESPACE();
namespace qlet::kernels::HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128

// The powers along x of a frame's columns and what they were worked out for.
struct VignetteColumns {
    float width = -1.0f, height = 0.0f, centre = 0.0f, zoom = 0.0f, oval = 0.0f, power = 0.0f;
    std::vector<float> powers; // at each column's pixel centre, and a vector of lanes past the end
};

// Whether the frame's vignette takes powers (on, above power 2) and is not turned.
inline bool vignetteSplits(const qls::PipelineUniforms& u) {
    return u.vignetteAmount != 0.0f && u.vignettePower > 2.0f && u.vignetteSin == 0.0f;
}

// The vignette's offset along x to its power at the columns of a frame of `size`; vignetteSplits.
inline const float* vignettePowersAlongX(const qls::PipelineUniforms& u, qls::float2 size) {
    using namespace qls::HWY_NAMESPACE;
    VignetteColumns& c = threadScratch<VignetteColumns>();
    if (c.width == size.x && c.height == size.y && c.centre == u.vignetteCenter.x &&
        c.zoom == u.vignetteCos && c.oval == u.vignetteOval && c.power == u.vignettePower)
        return c.powers.data();
    const LaneTag d;
    const LaneIntTag di;
    const int width = int(size.x);
    const int step = int(laneCount());
    c.powers.assign(std::size_t(width + step), 0.0f);
    for (int x = 0; x < width; x += step) {
        const LaneInt columns = pv::Add(pv::Iota(di, 0), pv::Set(di, x));
        const real centres = real(pv::ConvertTo(d, columns)) + 0.5f;
        // Without a turn the row plays no part in the offset along x.
        const real4 o = vignetteOffsets(real2(centres, real(0.5f)), size, u);
        pv::StoreU(pow(o.x, u.vignettePower).v, d, c.powers.data() + x);
    }
    c.width = size.x;
    c.height = size.y;
    c.centre = u.vignetteCenter.x;
    c.zoom = u.vignetteCos;
    c.oval = u.vignetteOval;
    c.power = u.vignettePower;
    return c.powers.data();
}

// What a row of pixels shares of the vignette where it splits: the power along y and the corner's.
struct VignetteRow {
    qls::HWY_NAMESPACE::real powerY;
    float cornerPower;
};

inline VignetteRow vignetteRow(const qls::PipelineUniforms& u, qls::float2 size, float centreY) {
    using namespace qls::HWY_NAMESPACE;
    return VignetteRow{pow(vignetteOffsets(real2(real(0.5f), real(centreY)), size, u).y, u.vignettePower),
                       vignetteCornerPower(vignetteCorner(size, u), u.vignettePower)};
}

// stagesThreeFour where vignetteSplits, with the power along x of the pixels' offsets.
HWY_INLINE qls::HWY_NAMESPACE::real3 stagesThreeFourSplit(qls::HWY_NAMESPACE::real3 linear,
                                                          qls::HWY_NAMESPACE::real2 centre, qls::float2 size,
                                                          qls::HWY_NAMESPACE::real powerX,
                                                          const VignetteRow& row,
                                                          const qls::PipelineUniforms& u) {
    using namespace qls::HWY_NAMESPACE;
    real vignette = 1.0f;
    const real4 o = vignetteOffsets(centre, size, u);
    const mask inside = vignetteUntouched(o, u);
    if (!allLanes(inside)) {
        vignette = select(
            inside, vignette,
            vignetteGain(vignettePowerRadius(powerX, row.powerY, row.cornerPower, u.vignettePower), u));
    }
    return stageWhiteBalance(linear * u.exposureGain * vignette, u);
}

#endif

} // namespace qlet::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
