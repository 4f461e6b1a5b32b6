// Automatic framing: the turn, zoom and window centre that put the eyes on the upper third line, the
// clamps that keep the turned window inside the frame, the composition pass's parameter block and
// the follower that moves the shown framing smoothly towards its target.
#pragma once

#include "qls_composition.h"
#include "qls_pipeline.h"

#include <optional>
#include <span>
#include <vector>

namespace qlet::pipeline {

// The largest turn automatic framing applies, radians (5 degrees).
inline constexpr float kMaxCompositionAngle = 0.08726647f;
// The largest zoom automatic framing asks for.
inline constexpr float kMaxCompositionZoom = 1.5f;

struct CompositionView {
    float angle = 0.0f;             // radians, source frame to finished frame
    float zoom = 1.0f;              // 1: the whole frame
    qls::float2 center{0.5f, 0.5f}; // the shown window's centre, share of the source's size

    bool isIdentity() const;
};

// The framing the face asks for, from its outlines in frame pixels (0 the 36-point oval with 0 at the
// top of the face and 18 under the chin, 1 and 2 the eyes); nothing when they do not allow one.
std::optional<CompositionView> composeView(std::span<const std::vector<qls::float2>> outlines, int width,
                                           int height);
// The view with its turn, zoom and centre clamped to what a width × height frame allows.
CompositionView fitCompositionView(CompositionView view, int width, int height);
// The composition pass's block for the view; bars are none (the frame loop sets them).
qls::CompositionUniforms compositionUniforms(const CompositionView& view, int width, int height);
// The share of the height each letterbox bar takes to show a width × height frame at `ratio`.
float cinemaBarShare(int width, int height, double ratio);
// A point in source pixels to the finished frame's pixels.
qls::float2 compositionFramePoint(qls::float2 point, const CompositionView& view, int width, int height);
// Centres and turns the vignette on the finished frame.
void applyCompositionToVignette(qls::PipelineUniforms& uniforms, const CompositionView& view);

// Moves the shown view towards a target with a critically damped spring per component; in follow
// mode the target moves only when the smoothed measurement leaves a dead band.
class CompositionFollower {
public:
    void jumpTo(const CompositionView& view);
    void aimAt(const CompositionView& view);
    // One measurement, `dt` seconds after the previous one.
    void observe(const CompositionView& view, float dt);
    // One step of `dt` seconds towards the target with smooth time `smoothTime` seconds.
    void advance(float dt, float smoothTime, int width, int height);

    const CompositionView& current() const { return current_; }
    const CompositionView& target() const { return target_; }
    const CompositionView& smoothed() const { return smoothed_; }

private:
    CompositionView current_;
    CompositionView target_;
    CompositionView smoothed_;
    float velocity_[4] = {0, 0, 0, 0}; // angle, zoom, centre x, centre y
    bool observed_ = false;
    bool following_ = false;
};

} // namespace qlet::pipeline
