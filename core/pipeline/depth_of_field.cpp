/*
 * Tracks the focus for depth of field from a disparity map. update takes the 2% and 98% ranks as
 * the far and near ends and the median of a focus region as the focus, then smooths all three
 * across calls in shared state. result maps the focus to 0..1 between the two ends, and
 * makeDofUniforms packs a result into the kernels' block. scratch_ is reused for each ranking and
 * each region.
 */
#include "core/pipeline/depth_of_field.h"

#include <algorithm>
#include <cmath>

namespace qlet::pipeline {

namespace {

// The value of the given rank in ascending order; reorders `values`.
float rankValue(std::vector<float>& values, double share) {
    // The rank rounds down: 100 values at share 0.02 give rank 1, and at 0.98 give rank 97. values
    // must not be empty, which update ensures before each call.
    const std::size_t rank = std::size_t(double(values.size() - 1) * share);
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
    return values[rank];
}

// The mask read bilinearly at a point given in shares of the frame, indices clamped.
float maskAt(const Plane<float>& mask, float x, float y) {
    // Texel centres sit at (i + 0.5)/width, hence the half-texel shift. At x = 0 both columns
    // clamp to 0, giving column 0's value.
    const float mx = x * float(mask.width) - 0.5f;
    const float my = y * float(mask.height) - 0.5f;
    const float fx = std::floor(mx);
    const float fy = std::floor(my);
    const float tx = mx - fx;
    const float ty = my - fy;
    auto at = [&](int i, int j) {
        i = std::clamp(i, 0, mask.width - 1);
        j = std::clamp(j, 0, mask.height - 1);
        return mask.values[std::size_t(j) * std::size_t(mask.width) + std::size_t(i)];
    };
    const int x0 = int(fx);
    const int y0 = int(fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

bool usable(const Plane<float>& plane) {
    return plane.width > 0 && plane.height > 0 &&
           plane.values.size() == std::size_t(plane.width) * std::size_t(plane.height);
}

} // namespace

FocusTracker::Result FocusTracker::update(const Plane<float>& disparity, const Plane<float>* personMask,
                                          const std::optional<FaceBox>& face, double time) {
    // An unusable map leaves the state alone and returns the last result.
    if (!usable(disparity)) return result();
    scratch_.assign(disparity.values.begin(), disparity.values.end());
    const float farSample = rankValue(scratch_, 0.02);
    float nearSample = rankValue(scratch_, 0.98);

    // Focus samples: the middle of the face, else the person, else the middle of the frame.
    auto collect = [&](auto inside) {
        // Each fallback clears the buffer first, so a later region replaces the samples rather
        // than adding to them.
        scratch_.clear();
        for (int row = 0; row < disparity.height; ++row) {
            const float y = (float(row) + 0.5f) / float(disparity.height);
            for (int column = 0; column < disparity.width; ++column) {
                const float x = (float(column) + 0.5f) / float(disparity.width);
                if (inside(x, y))
                    scratch_.push_back(disparity.values[std::size_t(row) * std::size_t(disparity.width) +
                                                        std::size_t(column)]);
            }
        }
    };
    // A region with fewer than 16 cells passes on to the next one. The face box is compared in
    // shares of the frame, and only its middle half in each direction is used.
    constexpr std::size_t kEnough = 16;
    scratch_.clear();
    if (face) {
        const FaceBox b = *face;
        collect([&](float x, float y) {
            return x >= b.x + 0.25f * b.width && x <= b.x + 0.75f * b.width && y >= b.y + 0.25f * b.height &&
                   y <= b.y + 0.75f * b.height;
        });
    }
    if (scratch_.size() < kEnough && personMask != nullptr && usable(*personMask))
        collect([&](float x, float y) { return maskAt(*personMask, x, y) >= 0.5f; });
    if (scratch_.size() < kEnough)
        collect([](float x, float y) { return x >= 0.4f && x <= 0.6f && y >= 0.4f && y <= 0.6f; });
    // A map too small for the middle fifth to hold a cell focuses on the whole map.
    if (scratch_.empty()) scratch_.assign(disparity.values.begin(), disparity.values.end());
    const float focusSample = rankValue(scratch_, 0.5);

    // Keeps near above far so that result never divides by zero.
    nearSample = std::max(nearSample, farSample + 1e-6f);
    // Far and near move 10% per call regardless of the time step. Focus eases with a 0.4 s time
    // constant: 0.1 s gives 1 − e^−0.25 ≈ 0.22, and a clock that runs backwards counts as no time.
    if (initialized_) {
        far_ += (farSample - far_) * 0.1f;
        near_ += (nearSample - near_) * 0.1f;
        focus_ += (focusSample - focus_) * float(1.0 - std::exp(-std::max(time - lastTime_, 0.0) / 0.4));
    } else {
        far_ = farSample;
        near_ = nearSample;
        focus_ = focusSample;
        initialized_ = true;
    }
    lastTime_ = time;
    return result();
}

FocusTracker::Result FocusTracker::result() const {
    if (!initialized_) return Result{};
    const float near = std::max(near_, far_ + 1e-6f);
    return Result{far_, near, std::clamp((focus_ - far_) / (near - far_), 0.0f, 1.0f)};
}

qls::DofUniforms makeDofUniforms(const FocusTracker::Result& focus, std::int64_t aperture, int frameWidth) {
    // At a width of 3840, s = 2, giving a radius of 48, a person radius of 4 and an erosion of 4.
    // At 640, the erosion rounds 0.67 to 1, which is the floor. An aperture of 150 clamps to 1.
    const float s = float(frameWidth) / 1920.0f;
    qls::DofUniforms u{};
    u.disparityFar = focus.far;
    u.disparityNear = focus.near;
    u.focus = focus.focus;
    u.maxRadius = 24.0f * s;
    u.aperture = float(std::clamp<std::int64_t>(aperture, 0, 100)) / 100.0f;
    u.focusMargin = 0.03f;
    u.nearMargin = 0.15f;
    u.personRadius = 2.0f * s;
    u.highlightBoost = 3.0f;
    u.guideEpsilon = 0.001f;
    u.sampleCount = 48;
    u.erosionRadius = std::uint32_t(std::max(1.0f, std::round(2.0f * s)));
    return u;
}

} // namespace qlet::pipeline
