// What the frame loop and the perception analyses need of face tracking: one seam, so the skin work
// runs against any tracker. The face tracker is adapted to it by copying its filtered landmarks (the
// twenty outlines in their fixed order), their face size and visibility, and the skin regions it
// derives from them.
#pragma once

#include "core/face/makeup_trust.h"
#include "platform/text/message.h"
#include "platform/video/pixel_buffer.h"
#include "qls_compat.h"
#include "qls_frame.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlet::perception {

// Outline indices of the tracked face (the face tracker's own order).
enum FaceOutlineIndex {
    kFaceOval = 0, // 36 points: 0 the top of the face, 18 under the chin
    kLeftEye = 1,
    kRightEye = 2,
    kOuterLips = 6,
    kFacePointOutlines = 10, // outlines 0..9 are the face points, 10..19 the mesh points
    kOutlineCount = 20,
};

// The tracked face at one time, in frame pixels (origin top left, y down).
struct TrackedFace {
    std::array<std::vector<qls::float2>, kOutlineCount> outlines;
    float faceSize = 0;   // the unit of face-relative lengths, pixels
    float visibility = 0; // 0..1, fading in and out
    // The face's skin: the hull of `skinArea` without the hulls of `skinHoles` (eyes, brows, lips).
    std::vector<qls::float2> skinArea;
    std::vector<std::vector<qls::float2>> skinHoles;
    // How far the points may be trusted on the frame asked for (makeup is drawn only on trusted
    // points): when the newest landmarks and the current run came, whether they are held after the
    // face was lost, how far the face may have moved beyond the prediction (face sizes), and the
    // picture around the face where the newest landmarks were found.
    double meshTime = 0;
    double runStart = 0;
    bool held = false;
    float unsupportedMotion = 0;
    qlet::face::FaceSignature signature;
};

struct FrameSize {
    int width = 0;
    int height = 0;
};

// What the tracker measured of its latest analyses, for the status read-outs.
struct FaceFigures {
    double milliseconds = 0;     // the last analysis
    double framesPerSecond = 0;  // analyses per second
    bool faceFound = false;      // the last analysis gave landmarks
    double meshMilliseconds = 0; // the last face-mesh run
    // Running means of the frame-to-frame step of the lid, brow and iris points, filtered and raw,
    // in pixels: how much the points tremble.
    double meshFilteredStep = 0;
    double meshRawStep = 0;
    // The same running means over all the face's points.
    double rawStep = 0;
    double filteredStep = 0;
    double landmarkConfidence = 0; // the face finder's confidence in the face it found, 0..1
    bool meshFound = false;        // the last analysis's face mesh found a face
    double yaw = 0;                // the head's turn, radians; positive towards larger x
};

// A face tracker as the engine uses it. Called from the frame loop's queue; `pointsAtTime`,
// `frameSize`, `meshFailure` and `figures` also from the read-outs' threads.
class FaceSource {
public:
    virtual ~FaceSource() = default;
    // Starts one analysis of the frame unless one is in flight, and waits for it at most `wait`
    // seconds; a frame not finished in time is still analysed and its points serve a later frame.
    // `params`: the Y'CbCr range and matrix the frame loop decodes the frame with.
    virtual void offerFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer,
                            const qls::CameraFrameParams& params, double time, double wait) = 0;
    // The tracked face predicted to `time`, or none.
    virtual std::optional<TrackedFace> pointsAtTime(double time) const = 0;
    // Forgets the tracked face: a new source begins, and its frames owe nothing to the last one's.
    virtual void reset() = 0;
    // Size of the last analysed frame; zeros before the first.
    virtual FrameSize frameSize() const = 0;
    // Why the face-mesh model is not available, or nothing.
    virtual std::optional<tavrilo::text::Message> meshFailure() const = 0;
    // A source that measures nothing reports zeros.
    virtual FaceFigures figures() const { return {}; }
    // Whether anything shows the pupils and irises; a source may skip finding them while nothing does.
    virtual void setIrisesWanted(bool) {}
};

} // namespace qlet::perception
