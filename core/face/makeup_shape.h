// The makeup's masks for one frame: the tracked face and the makeup settings turned into the
// parameter block the grade kernels draw from (lip outlines, blush ellipses, brow outlines, lid lines
// with the wing, contour patches), then the lid lines moved onto the upper-lid edge of the camera's
// own pixels.
#pragma once

#include "core/face/face_tracker.h"
#include "qls_makeup.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qlet::face {

// The makeup settings of one frame: colours as sRGB components 0..1, strengths and wing values 0..1.
struct MakeupSettings {
    qls::float3 lipsColor{0.75f, 0.2f, 0.3f};
    float lipsStrength = 0.0f;
    float lipsFeather = 0.5f;
    qls::float3 blushColor{0.9f, 0.45f, 0.45f};
    float blushStrength = 0.0f;
    float browStrength = 0.0f;
    float linerStrength = 0.0f;
    float lashStrength = 0.0f;
    float wingLength = 0.0f;
    float wingLift = 0.0f;
    float wingWidth = 0.5f;
    float contourStrength = 0.0f;
    // How the pipeline's lighting changes a colour on skin (linear RGB).
    qls::float3x3 light{qls::float3(1, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1)};
};

// One locked plane of a camera frame.
struct ImagePlane {
    const std::uint8_t* data = nullptr;
    std::int64_t bytesPerRow = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 1; // 1: luma; 2: interleaved Cb, Cr
    bool wide = false;         // 16-bit samples; otherwise 8-bit

    // One channel, 0..1, sampled bilinearly at `position` (pixels; centres at half pixels), clamped
    // to the plane.
    float at(qls::float2 position, int channel) const;
};

struct CameraPlanes {
    ImagePlane lumaPlane;
    ImagePlane chromaPlane;
};

// Each eye's lid offsets along the lid points' normals (pixels), carried from frame to frame.
struct LidSnapState {
    std::array<float, qls::kLinerPoints> left{};
    std::array<float, qls::kLinerPoints> right{};
    bool leftValid = false;
    bool rightValid = false;
};

// All zero without a face or with a visibility of 0 or less.
qls::MakeupShape makeMakeupShape(const std::optional<FaceTracker::Frame>& frame,
                                 const MakeupSettings& settings);

// Moves the lid lines onto the upper-lid edge found in the camera's pixels, blended with the offsets of
// earlier frames; rebuilds the liner boxes and the wings. Clears `state` when there is nothing to snap.
void snapLids(qls::MakeupShape& shape, const CameraPlanes& planes, float faceSize, LidSnapState& state);

} // namespace qlet::face
