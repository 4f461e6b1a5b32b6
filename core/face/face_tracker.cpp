/*
 * Smooths a stream of per-frame faces with a pair of one-euro filters per landmark point and keeps
 * the state that says whether a face is present, held after loss, or fading. update takes each
 * frame's landmarks in time order. It decides whether the face continues the current run or starts
 * a new one (after a jump, or a return far from where it was lost), feeds every point through its
 * filters, and keeps the filtered points, their velocities and running step means. at and
 * visibilityAt read that state for a later time without changing it, carrying fast points ahead by
 * at most 0.1 s. faceSkinRegions and cropOffFace are stateless helpers.
 */
#include "core/face/face_tracker.h"

#include <algorithm>
#include <cmath>

namespace qlet::face {

using qls::float2;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr double kFadeSeconds = 0.15;
constexpr double kHoldSeconds = 0.3;
constexpr double kLongestPrediction = 0.1;
// A face landing farther than this share of its size from its prediction has jumped.
constexpr float kJumpShare = 0.5f;

// The one-euro blend factor 1 / (1 + τ/dt) with τ = 1/(2π·cutoff). At 1 Hz and dt = 1/30 s it is
// about 0.17, so each sample moves the value 17% of the way to the input; it nears 1 as dt or the
// cut-off grows.
float smoothing(float cutoff, float dt) { return 1.0f / (1.0f + 1.0f / (kTwoPi * cutoff * dt)); }

float clamp01(double v) { return float(std::clamp(v, 0.0, 1.0)); }

bool isLidOrIris(int outline) {
    return outline == Landmarks::leftUpperLid || outline == Landmarks::rightUpperLid ||
           outline == Landmarks::leftLowerLid || outline == Landmarks::rightLowerLid ||
           outline == Landmarks::leftIris || outline == Landmarks::rightIris;
}

// The mean distance between corresponding points over the outlines, from `first` on, that hold the same
// non-zero number of points on both sides; none when no outline qualifies.
std::optional<float> meanStep(const Landmarks& a, const Landmarks& b, int first = 0) {
    double sum = 0.0;
    std::size_t count = 0;
    for (int k = first; k < Landmarks::kOutlineCount; ++k) {
        const auto& pa = a[k];
        const auto& pb = b[k];
        // Outlines that are empty, or whose point count changed between the two, cannot be paired
        // point by point, so they are left out rather than counted as large steps.
        if (pa.empty() || pa.size() != pb.size()) continue;
        for (std::size_t i = 0; i < pa.size(); ++i)
            sum += std::hypot(pa[i].x - pb[i].x, pa[i].y - pb[i].y);
        count += pa.size();
    }
    if (count == 0) return std::nullopt;
    return float(sum / double(count));
}

void runningMean(float& mean, std::optional<float> step) {
    // An exponential mean that moves 1/30 of the way to each new step; a missing step leaves the
    // mean as it was.
    if (step) mean += (*step - mean) / 30.0f;
}

} // namespace

float OneEuroFilter::filter(float input, float dt, float scale) {
    // A first sample, or a time that did not advance, would divide by zero in the speed estimate,
    // so the filter starts over on the input with no speed.
    if (dt <= 0.0f || !ready) {
        ready = true;
        value = input;
        velocity = 0.0f;
        return value;
    }
    // The speed estimate is low-passed at dCutoff; its size, times `scale`, raises the value's
    // cut-off so fast motion lags less.
    velocity += smoothing(dCutoff, dt) * ((input - value) / dt - velocity);
    const float cutoff = minCutoff + beta * std::fabs(velocity) * scale;
    value += smoothing(cutoff, dt) * (input - value);
    return value;
}

float FaceTracker::presentVisibility(double time) const {
    // Rises linearly over 0.15 s from the visibility at the fade's start: starting from 0, it is
    // 0.5 after 0.075 s and 1 from 0.15 s on.
    return clamp01(double(fadeStartVisibility_) + (time - fadeStartTime_) / kFadeSeconds);
}

float FaceTracker::lostFaceVisibility(double time) const {
    // A lost face keeps its visibility at loss for 0.3 s, then fades over 0.15 s: lost at 1, it is
    // still 1 at 0.3 s, 0.5 at 0.375 s and 0 from 0.45 s.
    return clamp01(double(lostVisibility_) - std::max(time - lostTime_ - kHoldSeconds, 0.0) / kFadeSeconds);
}

float FaceTracker::visibilityAt(double time) const {
    if (!hasTime_) return 0.0f;
    // lostTime_ below 0 marks a present face; only update sets it to a loss time.
    return lostTime_ < 0.0 ? presentVisibility(time) : lostFaceVisibility(time);
}

void FaceTracker::update(const std::optional<Landmarks>& landmarks, double time) {
    // dt is 0 on the first update, which makes every filter start over on these points.
    const float dt = hasTime_ ? float(time - lastTime_) : 0.0f;

    if (!landmarks || landmarks->faceSize <= 0.0f) {
        // Only the first frame without a face records the loss, so the hold and fade count from it
        // and start from the visibility the face had then.
        if (hasTime_ && lostTime_ < 0.0) {
            lostVisibility_ = presentVisibility(time);
            lostTime_ = time;
        }
        // With hasFiltered_ false, the next face is not compared with these old points as if they
        // were the previous frame. filtered_ itself stays for the held face and for the return
        // check.
        hasFiltered_ = false;
        return;
    }
    const Landmarks& face = *landmarks;

    float v = 0.0f;
    bool restart = true;
    if (hasTime_) {
        v = visibilityAt(time);
        if (v > 0.0f && lostTime_ < 0.0) {
            // A jump is no movement to follow: the run starts again on the new place.
            restart = false;
            if (hasFiltered_) {
                Landmarks expected = filtered_;
                // predict still reads the previous update's lastTime_ here, so the expected points
                // are the filtered ones carried forward by up to 0.1 s.
                predict(expected, time);
                const std::optional<float> jump = meanStep(face, expected);
                // With a filtered size of 200 px, a mean step of more than 100 px from the
                // prediction restarts the run; when no outline can be compared, the run does not
                // restart.
                restart = jump && *jump > kJumpShare * std::max(filtered_.faceSize, 1.0f);
            }
        } else if (v > 0.0f) {
            // Back while still fading out: the same face if it is near where it was lost.
            const std::optional<float> jump = meanStep(face, filtered_);
            // For a 200 px face, a return within a mean 50 px of the held points keeps the filters
            // and fades in again from the current visibility rather than from 0.
            if (jump && *jump <= 0.25f * std::max(filtered_.faceSize, 1.0f)) {
                fadeStartVisibility_ = v;
                fadeStartTime_ = time;
                restart = false;
            }
        }
    }
    // Clearing the filter lists makes the loop below rebuild them, unready, for every outline, so
    // points and size are taken as they are, with no speed.
    if (restart) {
        runStart_ = time;
        for (auto& list : filters_)
            list.clear();
        sizeFilter_.ready = false;
        hasFiltered_ = false;
        // A jump while the face stays present keeps the fade already running; only a first face or
        // a lost one starts a fade-in from its visibility now.
        if (lostTime_ >= 0.0 || !hasTime_) {
            fadeStartVisibility_ = v;
            fadeStartTime_ = time;
        }
    }
    lastTime_ = time;
    hasTime_ = true;
    lostTime_ = -1.0;

    // Steps are measured only between consecutive present frames of one run.
    if (hasFiltered_) {
        runningMean(rawStep_, meanStep(face, raw_));
        runningMean(meshRawStep_, meanStep(face, raw_, Landmarks::kFirstMeshOutline));
    }

    // beta is 0 for the size, so it is smoothed at a fixed 0.5 Hz; the floor of 1 keeps the
    // divisions by size below finite.
    sizeFilter_.filter(face.faceSize, dt, 1.0f);
    const float size = std::max(sizeFilter_.value, 1.0f);

    Landmarks next;
    for (int k = 0; k < Landmarks::kOutlineCount; ++k) {
        const std::vector<float2>& points = face[k];
        std::vector<PointFilter>& list = filters_[std::size_t(k)];
        // A new run or a changed point count gives the outline fresh filters. They use a 1 Hz
        // minimum cut-off and beta 40, with a 5 Hz speed cut-off for lids and irises so their
        // movement is picked up sooner than the rest.
        if (list.size() != points.size()) {
            const OneEuroFilter axis{1.0f, 40.0f, isLidOrIris(k) ? 5.0f : 1.0f};
            list.assign(points.size(), PointFilter{axis, axis});
        }
        std::vector<float2>& out = next[k];
        std::vector<float2>& speeds = velocities_[std::size_t(k)];
        out.resize(points.size());
        speeds.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            PointFilter& f = list[i];
            // Scaling speed by 1/size makes beta act per face size: a point moving 0.1 face sizes
            // per second adds 4 Hz to its cut-off whatever the face's size in pixels.
            f.x.filter(points[i].x, dt, 1.0f / size);
            f.y.filter(points[i].y, dt, 1.0f / size);
            out[i] = float2(f.x.value, f.y.value);
            speeds[i] = float2(f.x.velocity, f.y.velocity);
        }
    }

    if (hasFiltered_) {
        // Compared against the previous filtered points before they are replaced below.
        runningMean(filteredStep_, meanStep(next, filtered_));
        runningMean(meshFilteredStep_, meanStep(next, filtered_, Landmarks::kFirstMeshOutline));
    }
    next.faceSize = size;
    filtered_ = std::move(next);
    raw_ = face;
    hasFiltered_ = true;
}

void FaceTracker::predict(Landmarks& landmarks, double time) const {
    // Predict fast-moving points ahead; slow ones (under 0.1 face sizes per second) stay put so a still
    // face does not drift.
    const float h = float(std::clamp(time - lastTime_, 0.0, kLongestPrediction));
    const float size = std::max(landmarks.faceSize, 1.0f);
    for (int k = 0; k < Landmarks::kOutlineCount; ++k) {
        std::vector<float2>& points = landmarks[k];
        const std::vector<float2>& speeds = velocities_[std::size_t(k)];
        // An outline whose point count differs from its stored velocities is moved only as far as
        // both lists go.
        for (std::size_t i = 0; i < points.size() && i < speeds.size(); ++i) {
            const float2 u = speeds[i];
            // The weight ramps smoothly from 0 at 0.1 to full at 0.2 face sizes per second. For a
            // 200 px face, a point at 30 px/s (0.15) gets half weight and moves 1.5 px over the
            // full 0.1 s.
            const float r = std::clamp((std::hypot(u.x, u.y) / size - 0.1f) / 0.1f, 0.0f, 1.0f);
            const float w = r * r * (3.0f - 2.0f * r) * h;
            points[i] = float2(points[i].x + u.x * w, points[i].y + u.y * w);
        }
    }
}

std::optional<FaceTracker::Frame> FaceTracker::at(double time) const {
    if (!hasTime_) return std::nullopt;
    // Works on a copy of the filtered landmarks, so the prediction never alters the tracker's
    // state.
    Frame frame{filtered_, 0.0f, lastTime_, runStart_, 0.0f, false};
    if (lostTime_ >= 0.0) {
        frame.held = true;
        frame.visibility = lostFaceVisibility(time);
        if (frame.visibility <= 0.0f) return std::nullopt;
    } else {
        predict(frame.landmarks, time);
        frame.visibility = presentVisibility(time);
    }
    // What the points' own speed says they may have moved past the prediction's reach; a held face is
    // not predicted at all.
    const double predicted = frame.held ? 0.0 : kLongestPrediction;
    const float size = std::max(frame.landmarks.faceSize, 1.0f);
    const float beyond = float(std::max(time - lastTime_ - predicted, 0.0));
    float fastest = 0.0f;
    for (const std::vector<float2>& speeds : velocities_)
        for (const float2 u : speeds)
            fastest = std::max(fastest, std::hypot(u.x, u.y));
    // A fastest point at 100 px/s on a 200 px face, asked for 0.3 s after the newest landmarks, is
    // 0.2 s beyond the prediction: 0.1 face sizes.
    frame.unsupportedMotion = fastest / size * beyond;
    return frame;
}

FaceSkinRegions faceSkinRegions(const Landmarks& landmarks) {
    FaceSkinRegions regions;
    const std::vector<float2>& oval = landmarks[Landmarks::faceOval];
    // The jaw slice below picks oval points by position, so it needs the oval in its full 36-point
    // order.
    if (oval.size() != kFaceOval.size()) return regions;
    auto append = [](std::vector<float2>& to, const std::vector<float2>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    // The jaw, from one cheek under the chin to the other, then the brows close the area above.
    regions.area.assign(oval.begin() + 8, oval.begin() + 29);
    append(regions.area, landmarks[Landmarks::leftBrowTop]);
    append(regions.area, landmarks[Landmarks::leftBrowBottom]);
    append(regions.area, landmarks[Landmarks::rightBrowTop]);
    append(regions.area, landmarks[Landmarks::rightBrowBottom]);

    // Each brow's top and bottom points form one hole, so the skin between its two edges is cut
    // out along with the eyes and mouth.
    regions.holes.push_back(landmarks[Landmarks::leftEye]);
    regions.holes.push_back(landmarks[Landmarks::rightEye]);
    std::vector<float2> brow = landmarks[Landmarks::leftBrowTop];
    append(brow, landmarks[Landmarks::leftBrowBottom]);
    regions.holes.push_back(std::move(brow));
    brow = landmarks[Landmarks::rightBrowTop];
    append(brow, landmarks[Landmarks::rightBrowBottom]);
    regions.holes.push_back(std::move(brow));
    regions.holes.push_back(landmarks[Landmarks::outerLips]);
    return regions;
}

bool cropOffFace(const MeshCrop& crop, float2 boxCenter, float boxWidth) {
    return std::hypot(crop.center.x - boxCenter.x, crop.center.y - boxCenter.y) > 0.5f * boxWidth;
}

} // namespace qlet::face
