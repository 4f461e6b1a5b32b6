// Automatic framing: the framing state the frame loop steps once per frame and the main thread sets,
// reads and resets.
#include "backends/gpu/camera_engine.h"

#include <algorithm>

using namespace tavrilo;
using qlet::pipeline::CompositionView;

namespace {

// Faces measured for a one-shot framing, and how long it waits for a face.
constexpr int kMeasuredFrames = 15;
// Measuring gives up once this many seconds pass from its first step on a frame that shows no
// face.
constexpr double kFaceWaitSeconds = 3.0;
// Seconds to reach a new target: slow while following, quicker for a one-shot or manual framing.
constexpr float kFollowSmoothTime = 1.2f;
// Used for one-shot and manual framing; kFollowSmoothTime applies only while automatic following
// is on.
constexpr float kSettleSmoothTime = 0.4f;

} // namespace

// A face is wanted either while following automatically or while a one-shot measurement is still
// counting.
bool QLCameraEngine::compositionNeedsFace() const {
    if (compositionAuto()) return true;
    std::lock_guard guard(compositionMutex_);
    return measuringFramesLeft_ > 0;
}

// Following is switched off first, so the one-shot result is not pulled away afterwards.
void QLCameraEngine::composeOnce() {
    setCompositionAuto(false);
    std::lock_guard guard(compositionMutex_);
    measuringFramesLeft_ = kMeasuredFrames;
    measuredSum_ = {};
    measuredCount_ = 0;
    // -1 means "not started"; the next stepComposition sets the start time from its own frame
    // time.
    measuringStart_ = -1;
    compositionFaceMissing_ = false;
}

// The view is written to both the requested and the shown state, so compositionValues reports it
// at once. The pending jump makes the next step move there without smoothing, and any running
// measurement is cancelled.
void QLCameraEngine::setCompositionAngle(double angle, double zoom, double centerX, double centerY) {
    const CompositionView view{float(angle), float(zoom), qls::float2(float(centerX), float(centerY))};
    std::lock_guard guard(compositionMutex_);
    requestedComposition_ = view;
    shownComposition_ = view;
    compositionJumpPending_ = true;
    measuringFramesLeft_ = 0;
    compositionFaceMissing_ = false;
}

// The same as setCompositionAngle with the default view, and it also switches following off.
void QLCameraEngine::resetComposition() {
    setCompositionAuto(false);
    std::lock_guard guard(compositionMutex_);
    requestedComposition_ = CompositionView{};
    shownComposition_ = CompositionView{};
    compositionJumpPending_ = true;
    measuringFramesLeft_ = 0;
    compositionFaceMissing_ = false;
}

std::array<double, 4> QLCameraEngine::compositionValues() const {
    std::lock_guard guard(compositionMutex_);
    return {shownComposition_.angle, shownComposition_.zoom, shownComposition_.center.x,
            shownComposition_.center.y};
}

bool QLCameraEngine::compositionFaceMissing() const {
    std::lock_guard guard(compositionMutex_);
    return compositionFaceMissing_;
}

bool QLCameraEngine::compositionMeasuring() const {
    std::lock_guard guard(compositionMutex_);
    return measuringFramesLeft_ > 0;
}

CompositionView QLCameraEngine::stepComposition(const std::optional<qlet::perception::TrackedFace>& face,
                                                double time, int width, int height) {
    // Gaps between steps are clamped to 0.001–0.2 s, so a 0.5 s stall advances only 0.2 s. The
    // first step assumes 1/30 s.
    const double dt =
        lastCompositionStep_ ? std::clamp(time - *lastCompositionStep_, 0.001, 0.2) : 1.0 / 30.0;
    lastCompositionStep_ = time;
    std::optional<CompositionView> measured;
    // A face counts as measured only above 0.5 visibility; otherwise measured stays empty.
    if (face && face->visibility > 0.5f)
        measured = qlet::pipeline::composeView(face->outlines, width, height);

    std::lock_guard guard(compositionMutex_);
    if (compositionJumpPending_) {
        // The jump is fitted to the current frame size before the follower is placed there.
        follower_.jumpTo(qlet::pipeline::fitCompositionView(requestedComposition_, width, height));
        compositionJumpPending_ = false;
    }
    // Only frames with a measured face count toward the 15. Frames without one still pass time
    // toward the face wait.
    if (measuringFramesLeft_ > 0) {
        if (measuringStart_ < 0) measuringStart_ = time;
        if (measured) {
            measuredSum_[0] += measured->angle;
            measuredSum_[1] += measured->zoom;
            measuredSum_[2] += measured->center.x;
            measuredSum_[3] += measured->center.y;
            ++measuredCount_;
            if (--measuringFramesLeft_ == 0) {
                const double n = measuredCount_;
                // The mean of the counted views. For example, zooms of 1.0 and 1.2 over 15 frames
                // that sum to 16.5 give 1.1.
                const CompositionView mean{
                    float(measuredSum_[0] / n), float(measuredSum_[1] / n),
                    qls::float2(float(measuredSum_[2] / n), float(measuredSum_[3] / n))};
                follower_.aimAt(qlet::pipeline::fitCompositionView(mean, width, height));
            }
        } else if (time - measuringStart_ > kFaceWaitSeconds) {
            measuringFramesLeft_ = 0;
            compositionFaceMissing_ = true;
        }
    }
    // Measurement results and jumps settle with the quicker time; automatic following observes
    // each measured face and uses the slower time.
    float smoothTime = kSettleSmoothTime;
    if (compositionAuto()) {
        if (measured) follower_.observe(*measured, float(dt));
        smoothTime = kFollowSmoothTime;
    }
    follower_.advance(float(dt), smoothTime, width, height);
    // The shown view is copied under the lock so the main thread reads a whole view.
    shownComposition_ = follower_.current();
    return follower_.current();
}
