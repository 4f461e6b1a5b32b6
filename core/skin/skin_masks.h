// The 256x256 mask the grade kernels sample: where skin may be, where body skin may cover the face,
// and where the skin must not be cleaned; computed on the CPU from the smoothed segmentation maps and
// the tracked face.
#pragma once

#include "qls_compat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qlet::skin {

// One segmentation's maps, shared and never changed after publication: size x size values each,
// row by row from the top of the frame, 0..1. An empty body-skin or hair map reads as 0.
struct SkinMaps {
    int size = 256;
    std::vector<float> skin;
    std::vector<float> bodySkin;
    std::vector<float> hair;
};

// The face's axis in frame pixels: the top of the face oval (point 0) and the point under the chin
// (point 18).
struct FaceAxis {
    qls::float2 start;
    qls::float2 end;
};

using Outline = std::span<const qls::float2>;

// Softness of the skin edge from the skin and rest zones' exposures: 0.012 of the frame width when
// they agree, up to 0.08 at a difference of 100.
float maskEdgeShare(int skinExposure, int restExposure);

// Softens the segmenter's raw skin map in place into a ramp as wide as the edge share; a map that is
// not size x size is left alone.
void softenSkinEdge(std::vector<float>& map, int size, int frameWidth, int frameHeight, float edgeShare);

// (point 0, point 18) of a 36-point face oval, else all zeros.
FaceAxis faceAxis(Outline outline);

// Rasterises closed outlines (frame pixels) into a size x size grid of 0 and 1 and blurs it by
// `softness` frame pixels.
void fillOutlines(std::span<const Outline> outlines, int size, float scaleX, float scaleY, float softness,
                  std::vector<float>& out);

// The mask bytes (R = G skin, B body skin, A 255 minus keep-out) into `out`; `faceFill` keeps the
// face outline's fill. `faceOutline` may be null; `axisAtMaps` is the face axis at the maps' time.
void composeSkinMasks(const SkinMaps& maps, int frameWidth, int frameHeight,
                      const std::vector<qls::float2>* faceOutline, const std::optional<FaceAxis>& axisAtMaps,
                      float edgeShare, std::vector<std::uint8_t>& out, std::vector<float>& faceFill,
                      std::span<const Outline> keepOut);

// A value 0..1 as a mask byte.
inline std::uint8_t maskByte(float v) {
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return std::uint8_t(c * 255.0f + 0.5f);
}

} // namespace qlet::skin
