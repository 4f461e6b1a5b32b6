// Whether the tracked face still stands where the frame shows it, so makeup is drawn only on a face.
// The face points of a slow analysis are older than the frame; when the picture under them changed
// (a cut, a jump, a quick turn) they no longer hold a face and makeup must not follow them.
#pragma once

#include "core/face/makeup_shape.h"
#include "qls_compat.h"

#include <array>
#include <optional>
#include <vector>

namespace qlet::face {

inline constexpr int kSignatureCells = 8;

// The luma of the square around a face as 8 × 8 cell means, normalised to zero mean and unit spread,
// so a change of light alone does not change it.
struct FaceSignature {
    std::array<float, kSignatureCells * kSignatureCells> cells{};
    bool textured = false; // the square shows detail enough to be recognised again
};

// The signature of the square of side `side` (pixels) centred on the mean of the face's oval points,
// in a luma plane; untextured for a square under 8 pixels, no oval or an empty plane.
FaceSignature faceSignature(const ImagePlane& luma, const std::vector<qls::float2>& oval, float side);

// How well the frame's signature matches the reference taken with the face points: their correlation,
// -1..1, near 1 for the same face. 1 when the reference is untextured (nothing to judge by); near 0
// when the frame shows a flat surface where the face was.
float signatureAgreement(const FaceSignature& reference, const FaceSignature& frame);

// The share of makeup to draw, 0..1, frame by frame. It drops to 0 at once on a frame whose face
// points disagree with the picture, stays there until landmarks of a frame at least as new as that one
// arrive, and then rises back to 1 over 0.15 s; a new tracking run (after a jump) rises from 0 the
// same way.
class MakeupGate {
public:
    // `time`: the frame's time; `meshTime`: the time of the frame the newest landmarks came from;
    // `runStart`: when the current tracking run began; `agrees`: the points and the frame agree.
    float update(double time, double meshTime, double runStart, bool agrees);

private:
    bool blocked_ = false;
    double blockedAt_ = 0.0;
    double rampStart_ = -1e9;
    std::optional<double> runStart_;
};

} // namespace qlet::face
