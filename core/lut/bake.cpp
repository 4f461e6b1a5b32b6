/*
 * Bakes a style into a cube table by running each grid colour through the same per-pixel pipeline
 * as a frame, at one fixed pixel. The uniforms are built once, from a copy of the style with the
 * vignette off. Each grid point is decoded from sRGB, processed unless the uniforms mark the
 * pipeline as identity, and passed through the style's own table when one is given and its amount
 * is above 0. It is then stored in the table's input encoding.
 */
#include "core/lut/bake.h"

#include "core/lut/sample.h"
#include "core/pipeline/uniforms.h"
#include "qls_lut.h"
#include "qls_pipeline.h"

namespace qlet::lut {

CubeLut bakeStyle(const style::Style& style, const CubeLut* lut, int32_t size) {
    // A position-dependent darkening cannot be part of a colour table.
    style::Style look = style;
    look.vignette.amount = 0;
    const qls::PipelineUniforms uniforms = qlet::pipeline::buildUniforms(look, style::SceneCorrection{});
    const bool identity = (uniforms.flags & qls::kPipelineIdentity) != 0;
    const bool applyLut = uniforms.lutAmount > 0.0f && lut != nullptr && canSample(*lut);

    CubeLut baked;
    baked.size = size;
    // The requested size is stored even when it is refused, so the caller gets that size with no
    // values.
    if (size < 1 || size > kMaxCubeSize) return baked;
    baked.values.reserve(size_t(size) * size_t(size) * size_t(size));

    // The middle of a 2 × 2 frame, where with the vignette at 0 the gain is the exposure gain alone.
    const qls::float2 pixelCenter(1.0f, 1.0f);
    const qls::float2 imageSize(2.0f, 2.0f);
    const qls::PixelEffects effects = qls::noEffects();
    for (int b = 0; b < size; ++b) {
        for (int g = 0; g < size; ++g) {
            // Red varies fastest, then green, then blue, the order of a .cube file's values: at
            // size 3, (1,0,0) lands at index 1 and (0,0,1) at index 9.
            for (int r = 0; r < size; ++r) {
                // k / (size - 1) as one division, in single precision.
                qls::float3 encoded(size > 1 ? float(r) / float(size - 1) : 0.0f,
                                    size > 1 ? float(g) / float(size - 1) : 0.0f,
                                    size > 1 ? float(b) / float(size - 1) : 0.0f);
                qls::float3 linearRgb = qls::srgbDecode(encoded);
                qls::float3 processed = linearRgb;
                if (!identity) {
                    // Every grid point uses the same middle pixel of the 2 × 2 frame, so any
                    // position-dependent stage acts the same on all of them.
                    qls::float3 staged = qls::stagesThreeFour(linearRgb, pixelCenter, imageSize, uniforms);
                    processed = qls::processFromStage4(linearRgb, staged, 0.0f, effects, uniforms);
                }
                if (applyLut) {
                    const qls::float3 input = qls::lutInput(processed);
                    processed = qls::lutOutput(input, sample(*lut, input), uniforms.lutAmount);
                }
                // The value is stored in the same lutInput encoding the lookup above uses for its
                // input, so the baked table reads like the style's own.
                baked.values.push_back(qls::lutInput(processed));
            }
        }
    }
    return baked;
}

} // namespace qlet::lut
