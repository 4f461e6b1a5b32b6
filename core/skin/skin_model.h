// The person's skin colour model: face pixels sampled in the grade's colour space, a Gaussian fitted
// to their Oklab (a, b), and how the model reaches the pipeline uniforms.
#pragma once

#include "core/lut/cube.h"
#include "qls_frame.h"
#include "qls_pipeline.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qlet::skin {

// One sampled face pixel: the linear camera colour (after decoding, before exposure and white
// balance) and its position in frame pixels.
struct FaceSample {
    qls::float3 color;
    qls::float2 position;
};

// Mean and covariance of the skin's Oklab (a, b), and how much the grade trusts them (0..1).
struct SkinModel {
    float meanA = 0;
    float meanB = 0;
    float covarianceAA = 0;
    float covarianceAB = 0;
    float covarianceBB = 0;
    float strength = 0;
};

// The model in force before any face was fitted.
SkinModel genericSkinModel();

// Fits a model to Oklab colours; none with too few of them once the darkest and brightest tenth
// are dropped.
std::optional<SkinModel> estimateSkinModel(std::vector<qls::float3> samples);

// Each of the six numbers moved from a towards b by w.
SkinModel blendSkinModels(const SkinModel& a, const SkinModel& b, float w);

// Writes the model into the skin fields of the uniforms, with the face's tone after the skin zone.
void applySkinModel(qls::PipelineUniforms& uniforms, const SkinModel& model);

// The convex hull (monotone chain; collinear points dropped). Fewer than three points come back
// unchanged.
std::vector<qls::float2> convexHull(std::vector<qls::float2> points);

// The two planes of a Y'CbCr 4:2:0 frame as the sampler reads them. Sixteen-bit planes hold their
// values in 16-bit words (10-bit codes in the high bits).
struct CameraPlanes {
    const std::uint8_t* luma = nullptr;
    std::size_t lumaBytesPerRow = 0;
    const std::uint8_t* chroma = nullptr;
    std::size_t chromaBytesPerRow = 0;
    int width = 0;
    int height = 0;
    bool sixteenBit = false;
};

// One code of a plane row, 0..1: component `component` of the `components`-wide element at `column`.
float readPlane(const std::uint8_t* row, int column, int components, int component, bool sixteenBit);

// The face's skin: an outline whose hull is the area, and holes (eyes, brows, lips) left out.
struct FaceRegions {
    std::vector<qls::float2> outline;
    std::vector<std::vector<qls::float2>> holes;
};

// The skin of a face known only by a detected box (centre, width and height in frame pixels) and its
// eyes and mouth: an oval in the box's middle, clear of the hair above and the jaw line around it,
// without the eyes, the brows above them and the mouth.
FaceRegions detectedFaceRegions(qls::float2 center, float width, float height, qls::float2 rightEye,
                                qls::float2 leftEye, qls::float2 mouth);

// Samples about 1200 points of the face's skin on a grid: their Oklab colours after exposure,
// vignette and white balance of `uniforms`, one per sample, in the order of the face samples
// appended to `faceSamples`. `inputLut` may be null.
std::vector<qls::float3> sampleFace(const FaceRegions& regions, const CameraPlanes& planes,
                                    const qls::CameraFrameParams& params,
                                    const qls::PipelineUniforms& uniforms, const lut::CubeLut* inputLut,
                                    std::vector<FaceSample>& faceSamples);

} // namespace qlet::skin
