// Face tracking over time: one-euro filters per landmark point, a visibility that fades in when a face
// appears and out when it is lost, and a short prediction to the time a frame asks for. A face that
// lands more than half its size from where it was predicted (a cut, a quick turn) starts a new run:
// the filters restart on it instead of carrying the jump on as speed. Also the skin
// areas of a face and the check that tells a crop has drifted off the detected face.
#pragma once

#include "core/face/face_mesh.h"

#include <array>
#include <optional>
#include <vector>

namespace qlet::face {

// A one-euro filter for one scalar signal: a low-pass filter whose cut-off rises with the signal's
// speed, so slow movement is smoothed and fast movement follows without lag.
struct OneEuroFilter {
    float minCutoff = 1.0f; // Hz
    float beta = 0.0f;      // cut-off added per unit of scaled speed
    float dCutoff = 1.0f;   // Hz, for the speed estimate
    bool ready = false;
    float value = 0.0f;
    float velocity = 0.0f; // per second

    // `dt` in seconds; `scale` turns the speed into the units `beta` expects. A first value, or a
    // dt of 0 or less, restarts the filter on the input.
    float filter(float input, float dt, float scale);
};

class FaceTracker {
public:
    struct PointFilter {
        OneEuroFilter x;
        OneEuroFilter y;
    };

    // The tracked face at one time.
    struct Frame {
        Landmarks landmarks; // frame pixels, faceSize included
        float visibility = 0.0f;
        double meshTime = 0.0; // time of the newest landmarks
        double runStart = 0.0; // time of the landmarks the current tracking run began with
        // How far, in face sizes, the fastest point may have moved since the newest landmarks beyond
        // what the prediction covers (all of it for a held face): the points are older than the
        // prediction reaches.
        float unsupportedMotion = 0.0f;
        bool held = false; // the face was lost after the newest landmarks: they are held as they were
    };

    // Landmarks of a frame (none, or faceSize 0 or less: no face) at `time` seconds.
    void update(const std::optional<Landmarks>& landmarks, double time);
    // The face predicted to `time`; none before the first face and once a lost face has faded out.
    std::optional<Frame> at(double time) const;
    float visibilityAt(double time) const;

    // Running means of the frame-to-frame step of the incoming and of the filtered points (pixels),
    // over all outlines and over the mesh outlines (lids, brows, irises) only.
    float rawStep() const { return rawStep_; }
    float filteredStep() const { return filteredStep_; }
    float meshRawStep() const { return meshRawStep_; }
    float meshFilteredStep() const { return meshFilteredStep_; }

private:
    float presentVisibility(double time) const;
    // Moves fast points of `landmarks` along their velocities to `time` (at most 0.1 s ahead).
    void predict(Landmarks& landmarks, double time) const;
    float lostFaceVisibility(double time) const;

    std::array<std::vector<PointFilter>, Landmarks::kOutlineCount> filters_;
    OneEuroFilter sizeFilter_{0.5f, 0.0f, 1.0f};
    Landmarks filtered_; // faceSize never below 1
    Landmarks raw_;
    bool hasFiltered_ = false;
    std::array<std::vector<qls::float2>, Landmarks::kOutlineCount> velocities_; // pixels per second
    double lastTime_ = 0.0;
    double runStart_ = 0.0;
    double fadeStartTime_ = 0.0;
    float fadeStartVisibility_ = 0.0f;
    double lostTime_ = -1.0;
    float lostVisibility_ = 0.0f;
    bool hasTime_ = false;
    float rawStep_ = 0.0f;
    float filteredStep_ = 0.0f;
    float meshRawStep_ = 0.0f;
    float meshFilteredStep_ = 0.0f;
};

// The skin of a face: the convex hull of `area` minus the convex hulls of `holes`.
struct FaceSkinRegions {
    std::vector<qls::float2> area;
    std::vector<std::vector<qls::float2>> holes;
};

// Empty regions unless the face oval holds exactly 36 points.
FaceSkinRegions faceSkinRegions(const Landmarks& landmarks);

// True when a crop's centre lies more than half a detected face box's width from the box's centre:
// the mesh may still accept such a crop although it has drifted off the face.
bool cropOffFace(const MeshCrop& crop, qls::float2 boxCenter, float boxWidth);

} // namespace qlet::face
