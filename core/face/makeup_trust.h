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

// What a frame tells of the tracked face's points.
struct FaceEvidence {
    double meshTime = 0.0; // the frame the newest landmarks came from
    double runStart = 0.0; // when the current tracking run began: a new run is a jump
    // How far, in face sizes, the face may have moved since its newest landmarks beyond what the
    // prediction covers.
    float unsupportedMotion = 0.0f;
    // signatureAgreement of the picture where the newest landmarks were found and this frame's under
    // the points.
    float agreement = 1.0f;
};

// The share of makeup to draw, 0..1, frame by frame. Makeup stays while the points still stand on the
// face, also on frames the tracker holds after a missed analysis: the face's own hold and fade decide
// those. It drops to 0 at once on evidence that the face moved (the picture under the points no longer
// agrees, or the face may have moved beyond the prediction), stays there until landmarks of a frame at
// least as new as that one arrive, and then rises back to 1 over 0.15 s; a new tracking run (after a
// jump) rises from 0 the same way.
class MakeupGate {
public:
    // Below this agreement the picture under the points is not the face they were found on.
    static constexpr float kLeastAgreement = 0.5f;
    // Beyond this many face sizes of unsupported motion the points may have left the face.
    static constexpr float kMostUnsupportedMotion = 0.15f;

    // `time`: the frame's time.
    float update(double time, const FaceEvidence& evidence);

private:
    bool blocked_ = false;
    double blockedAt_ = 0.0;
    double rampStart_ = -1e9;
    std::optional<double> runStart_;
};

} // namespace qlet::face
