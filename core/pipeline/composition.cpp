/*
 * Computes automatic framing and moves it smoothly over time. composeView takes the turn from the
 * eye line and the zoom from headroom and face height, then raises the zoom until the window
 * around the eyes fits; fitCompositionView makes the final clamp. The other free functions turn a
 * view into shader parameters or frame points. CompositionFollower keeps current, target and
 * smoothed views: observe moves the target and advance springs current towards it.
 */
#include "core/pipeline/composition.h"

#include <algorithm>
#include <cmath>

namespace qlet::pipeline {

namespace {

// The eyes' height in the window: headroom above them takes this share of the window, so with the
// margin below they sit on the upper third line.
constexpr float kHeadroomShare = 0.29333335f;
// Together with the headroom share this makes one third of the window height.
constexpr float kHeadroomMargin = 0.04f;
// The face takes at most this share of the window's height.
constexpr float kFaceShare = 0.42f;

// The turned window's half extents per unit of zoom.
struct Extents {
    float x;
    float y;
};

// At 5 degrees on a 16:9 frame, x is 0.996 + 0.087/1.778 ≈ 1.045 and y is 0.087·1.778 + 0.996 ≈
// 1.151, so the zoom must reach 1.151 to keep the turned window inside the frame.
Extents windowExtents(float angle, float aspect) {
    const float s = std::fabs(std::sin(angle));
    const float c = std::fabs(std::cos(angle));
    return {c + s / aspect, s * aspect + c};
}

// The two bounds always straddle 0.5, so std::clamp always gets a valid range. With r = 0.25 the
// centre may range over 0.25..0.75, and any r ≥ 0.5 pins it to 0.5.
float clampCentre(float centre, float r) {
    return std::clamp(centre, std::min(r, 0.5f), std::max(1.0f - r, 0.5f));
}

// The list must not be empty; composeView checks the eye lists before calling this.
qls::float2 meanPoint(const std::vector<qls::float2>& points) {
    qls::float2 sum(0.0f, 0.0f);
    for (const qls::float2& p : points)
        sum = sum + p;
    return sum / float(points.size());
}

float distance(qls::float2 a, qls::float2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The order 0..3 matches velocity_: angle, zoom, centre x, centre y. Any other index reads centre
// y.
float component(const CompositionView& v, int i) {
    switch (i) {
    case 0:
        return v.angle;
    case 1:
        return v.zoom;
    case 2:
        return v.center.x;
    default:
        return v.center.y;
    }
}

void setComponent(CompositionView& v, int i, float value) {
    switch (i) {
    case 0:
        v.angle = value;
        break;
    case 1:
        v.zoom = value;
        break;
    case 2:
        v.center.x = value;
        break;
    default:
        v.center.y = value;
        break;
    }
}

// True when a and b differ by more than the limits (angle, zoom, centre) in any component.
bool differs(const CompositionView& a, const CompositionView& b, float angle, float zoom, float centre) {
    return std::fabs(a.angle - b.angle) > angle || std::fabs(a.zoom - b.zoom) > zoom ||
           std::fabs(a.center.x - b.center.x) > centre || std::fabs(a.center.y - b.center.y) > centre;
}

} // namespace

bool CompositionView::isIdentity() const {
    return std::fabs(angle) < 1e-4f && std::fabs(zoom - 1.0f) < 0.001f &&
           std::fabs(center.x - 0.5f) < 1e-4f && std::fabs(center.y - 0.5f) < 1e-4f;
}

// Non-positive sizes return the view untouched. The turn is clamped first because the minimum zoom
// depends on it. That minimum overrides kMaxCompositionZoom when covering the frame needs more, as
// on very wide frames.
CompositionView fitCompositionView(CompositionView view, int width, int height) {
    if (width <= 0 || height <= 0) return view;
    const float aspect = float(width) / float(height);
    view.angle = std::clamp(view.angle, -kMaxCompositionAngle, kMaxCompositionAngle);
    const Extents e = windowExtents(view.angle, aspect);
    const float minimum = std::max(e.x, e.y);
    view.zoom = std::clamp(view.zoom, minimum, std::max(minimum, kMaxCompositionZoom));
    view.center.x = clampCentre(view.center.x, e.x / (2.0f * view.zoom));
    view.center.y = clampCentre(view.center.y, e.y / (2.0f * view.zoom));
    return view;
}

std::optional<CompositionView> composeView(std::span<const std::vector<qls::float2>> outlines, int width,
                                           int height) {
    if (width <= 0 || height <= 0 || outlines.size() < 3) return std::nullopt;
    const std::vector<qls::float2>& oval = outlines[0];
    // Oval points 0 and 18 are read below.
    if (outlines[1].empty() || outlines[2].empty() || oval.size() != 36) return std::nullopt;

    qls::float2 left = meanPoint(outlines[1]);
    qls::float2 right = meanPoint(outlines[2]);
    if (right.x < left.x) std::swap(left, right);
    const float angle = std::clamp(std::atan2(right.y - left.y, right.x - left.x), -kMaxCompositionAngle,
                                   kMaxCompositionAngle);
    const qls::float2 eyes = (left + right) * 0.5f;

    const float faceHeight = distance(oval[0], oval[18]);
    if (faceHeight == 0.0f) return std::nullopt;
    const float headroom = distance(eyes, oval[0]) + 0.2f * faceHeight;

    const float h = float(height);
    const float w = float(width);
    const Extents e = windowExtents(angle, w / h);
    // With h = 1080, headroom 300 and face height 400, the two candidates are 1.056 and 1.134, so
    // the zoom starts at 1.056 unless covering the turned window needs more.
    const float start = std::min(kHeadroomShare * h / headroom, kFaceShare * h / faceHeight);
    const float covering = std::max({e.x, e.y, 1.0f});
    float zoom = start < covering ? covering : std::min(start, kMaxCompositionZoom);

    const qls::float2 down(std::sin(angle), -std::cos(angle));
    CompositionView view;
    view.angle = angle;
    // The zoom grows by 0.01 until the window fits or reaches the cap, so the loop always ends;
    // fitCompositionView clamps whatever still sticks out.
    for (;;) {
        const float k = std::min(zoom, kMaxCompositionZoom);
        const float share = headroom * k / h + kHeadroomMargin;
        // When the share is under a third, the centre sits a sixth of the window height from the
        // eyes, which puts them on the third line; otherwise the shift keeps that share above
        // them. Headroom 200, h = 1080 and k = 1.2 give a share of 0.262 and a shift of −150; at
        // angle 0, down is (0, −1), so the centre's y is the eyes' y plus 150 px.
        const float shift = (share < 1.0f / 3.0f ? -1.0f / 6.0f : std::min(share, 0.5f) - 0.5f) * h / k;
        const qls::float2 centre((eyes.x + shift * down.x) / w, (eyes.y + shift * down.y) / h);
        view.zoom = k;
        view.center = centre;
        const float rx = e.x / (2.0f * k);
        const float ry = e.y / (2.0f * k);
        const bool inside =
            centre.x >= rx && centre.x <= 1.0f - rx && centre.y >= ry && centre.y <= 1.0f - ry;
        if (inside || k >= kMaxCompositionZoom) break;
        zoom += 0.01f;
    }
    return fitCompositionView(view, width, height);
}

// A height of 0 or less falls back to aspect 1. The aspect scales the cross terms because the
// centre is given in shares of width and height.
qls::CompositionUniforms compositionUniforms(const CompositionView& view, int width, int height) {
    const float s = std::sin(view.angle);
    const float c = std::cos(view.angle);
    const float z = view.zoom;
    const float a = height > 0 ? float(width) / float(height) : 1.0f;
    qls::CompositionUniforms u{};
    u.center = view.center;
    u.axisX = qls::float2(c / z, a * s / z);
    u.axisY = qls::float2(-(s / z) / a, c / z);
    u.bars = qls::float2(0.0f, 0.0f);
    return u;
}

// A NaN ratio also gives 0. A 16:9 frame shown at 2.39 gives (1 − 1.778/2.39)/2 ≈ 0.128 per bar.
float cinemaBarShare(int width, int height, double ratio) {
    if (width <= 0 || height <= 0) return 0.0f;
    const double aspect = double(width) / double(height);
    if (!(ratio > aspect)) return 0.0f;
    return float((1.0 - aspect / ratio) / 2.0);
}

// At angle 0 and zoom 2, a point 100 px right of the window centre lands 200 px right of the frame
// centre.
qls::float2 compositionFramePoint(qls::float2 point, const CompositionView& view, int width, int height) {
    const float s = std::sin(view.angle);
    const float c = std::cos(view.angle);
    const float z = view.zoom;
    const float dx = point.x - view.center.x * float(width);
    const float dy = point.y - view.center.y * float(height);
    return qls::float2(float(width) / 2.0f + z * (c * dx + s * dy),
                       float(height) / 2.0f + z * (-s * dx + c * dy));
}

void applyCompositionToVignette(qls::PipelineUniforms& uniforms, const CompositionView& view) {
    uniforms.vignetteCenter = view.center;
    uniforms.vignetteCos = std::cos(view.angle) * view.zoom;
    uniforms.vignetteSin = std::sin(view.angle) * view.zoom;
}

void CompositionFollower::jumpTo(const CompositionView& view) {
    current_ = view;
    target_ = view;
    std::fill(std::begin(velocity_), std::end(velocity_), 0.0f);
    observed_ = false;
    following_ = false;
}

// Keeps current_ and the velocities, so the spring bends towards the new target instead of
// restarting.
void CompositionFollower::aimAt(const CompositionView& view) {
    target_ = view;
    observed_ = false;
    following_ = false;
}

// At dt = 1/30 s, smoothing moves each component about 3.3% of the way to the measurement. Leaving
// the wide band starts following, which pins the target to the smoothed view until current settles
// within the narrow band, so jitter inside the band never moves the target.
void CompositionFollower::observe(const CompositionView& view, float dt) {
    if (!observed_) {
        smoothed_ = view;
        observed_ = true;
    }
    // A time constant of one second.
    const float blend = 1.0f - std::exp(-dt);
    for (int i = 0; i < 4; ++i)
        setComponent(smoothed_, i,
                     component(smoothed_, i) + (component(view, i) - component(smoothed_, i)) * blend);
    // Dead band: 1.5 degrees, 0.08 of zoom, 0.05 of centre.
    if (differs(smoothed_, target_, 0.02617994f, 0.08f, 0.05f)) following_ = true;
    if (!following_) return;
    target_ = smoothed_;
    // Settled: within 0.3 degrees, 0.016 of zoom and 0.01 of centre.
    if (!differs(current_, target_, 0.005235988f, 0.016f, 0.01f)) following_ = false;
}

// k approximates exp(−omega·dt), the decay of a critically damped spring; smoothTime is floored at
// 1 ms so omega stays finite. After the refit, the velocities keep the values from the unclamped
// step.
void CompositionFollower::advance(float dt, float smoothTime, int width, int height) {
    const float omega = 2.0f / std::max(smoothTime, 0.001f);
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    CompositionView next;
    for (int i = 0; i < 4; ++i) {
        const float change = component(current_, i) - component(target_, i);
        const float temp = (velocity_[i] + omega * change) * dt;
        velocity_[i] = (velocity_[i] - omega * temp) * k;
        setComponent(next, i, component(target_, i) + (change + temp) * k);
    }
    current_ = fitCompositionView(next, width, height);
}

} // namespace qlet::pipeline
