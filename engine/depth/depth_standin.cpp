/*
 * Builds a relative disparity map, larger being nearer, from a person mask and an optional face
 * box, and picks a focus value from it. Each cell blends the background and person levels by its
 * clamped mask value and adds relief that peaks in the middle of the face. standInFocus averages
 * disparity over cells the mask counts as person, preferring those well inside the face, and maps
 * that average into the range between the background and the nearest disparity that
 * standInDisparity can give.
 */
#include "engine/depth/depth_standin.h"

#include <algorithm>
#include <cmath>

namespace qlet::depth {

namespace {

// 1 in the middle of the ellipse inscribed in the face box, falling to 0 at its edge.
float faceWeight(const std::optional<pipeline::FaceBox>& face, float x, float y) {
    // A missing or zero-sized box adds no relief, so every person cell stays at the body level.
    if (!face || face->width <= 0.0f || face->height <= 0.0f) return 0.0f;
    const float u = (x - (face->x + face->width * 0.5f)) / (face->width * 0.5f);
    const float v = (y - (face->y + face->height * 0.5f)) / (face->height * 0.5f);
    const float r = std::sqrt(u * u + v * v);
    // u and v put the ellipse's edge at r = 1; the weight is 1 for r up to 0.4 and 0 from r = 1,
    // with a smoothstep between: r = 0.7 gives t = 0.5 and weight 0.5.
    const float t = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

pipeline::Plane<float> standInDisparity(const pipeline::Plane<float>& personMask,
                                        const std::optional<pipeline::FaceBox>& face) {
    pipeline::Plane<float> disparity;
    // A mask whose value count does not match its size also gives an empty plane.
    if (personMask.width < 1 || personMask.height < 1 ||
        personMask.values.size() != std::size_t(personMask.width) * std::size_t(personMask.height))
        return disparity;
    disparity.width = personMask.width;
    disparity.height = personMask.height;
    disparity.values.resize(personMask.values.size());
    for (int i = 0; i < personMask.height; ++i) {
        const float y = (float(i) + 0.5f) / float(personMask.height);
        for (int j = 0; j < personMask.width; ++j) {
            const std::size_t cell = std::size_t(i) * std::size_t(personMask.width) + std::size_t(j);
            const float x = (float(j) + 0.5f) / float(personMask.width);
            const float person = std::clamp(personMask.values[cell], 0.0f, 1.0f);
            // The relief is multiplied by the mask as well, so it never lifts background cells: a
            // full person cell at the face centre gets 0.2 + 0.5 + 0.1 = 0.8, a cell outside the
            // mask 0.2.
            disparity.values[cell] = kBackgroundDisparity +
                                     (kPersonDisparity - kBackgroundDisparity) * person +
                                     kFaceRelief * faceWeight(face, x, y) * person;
        }
    }
    return disparity;
}

pipeline::FocusTracker::Result standInFocus(const pipeline::Plane<float>& disparity,
                                            const pipeline::Plane<float>& personMask,
                                            const std::optional<pipeline::FaceBox>& face) {
    pipeline::FocusTracker::Result result;
    // Planes of different sizes return the default result untouched.
    if (disparity.values.empty() || disparity.values.size() != personMask.values.size()) return result;
    const float near = kPersonDisparity + kFaceRelief;
    result.far = kBackgroundDisparity;
    result.near = near;
    double faceSum = 0, faceCount = 0, personSum = 0, personCount = 0;
    for (int i = 0; i < disparity.height; ++i) {
        const float y = (float(i) + 0.5f) / float(disparity.height);
        for (int j = 0; j < disparity.width; ++j) {
            const std::size_t cell = std::size_t(i) * std::size_t(disparity.width) + std::size_t(j);
            // Only cells with mask above 0.5 take part, in both averages.
            if (personMask.values[cell] <= 0.5f) continue;
            const float x = (float(j) + 0.5f) / float(disparity.width);
            personSum += disparity.values[cell];
            personCount += 1;
            if (faceWeight(face, x, y) > 0.5f) {
                faceSum += disparity.values[cell];
                faceCount += 1;
            }
        }
    }
    // -1 marks a frame with no person cells, which leaves focus unset.
    const double focus = faceCount > 0 ? faceSum / faceCount : personCount > 0 ? personSum / personCount : -1;
    // A face average of 0.8 maps to 1; a body average of 0.7 maps to (0.7 − 0.2) / 0.6 ≈ 0.83.
    if (focus >= 0) result.focus = std::clamp(float((focus - result.far) / (near - result.far)), 0.0f, 1.0f);
    return result;
}

} // namespace qlet::depth
