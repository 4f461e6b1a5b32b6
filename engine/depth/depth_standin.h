// A stand-in for a depth network: relative disparity (larger is nearer) made from the person mask and
// the face box alone. The person stands before a flat background and the face is a little nearer than
// the body, so depth of field can keep the person sharp and blur what is behind; it knows nothing of
// depth inside the background or of objects that are not the person.
#pragma once

#include "core/pipeline/plane.h"

#include <optional>

namespace qlet::depth {

constexpr float kBackgroundDisparity = 0.2f;
constexpr float kPersonDisparity = 0.7f;
constexpr float kFaceRelief = 0.1f; // how much nearer the middle of the face is than the body

// Disparity at the person mask's size; an empty mask gives an empty plane.
pipeline::Plane<float> standInDisparity(const pipeline::Plane<float>& personMask,
                                        const std::optional<pipeline::FaceBox>& face);

// Focus on the face (else on the person) between the background and the nearest disparity.
pipeline::FocusTracker::Result standInFocus(const pipeline::Plane<float>& disparity,
                                            const pipeline::Plane<float>& personMask,
                                            const std::optional<pipeline::FaceBox>& face);

} // namespace qlet::depth
