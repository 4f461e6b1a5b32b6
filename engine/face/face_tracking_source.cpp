/*
 * Adapts the face tracker to the engine's face source interface: each call is handed straight to
 * the one QLFaceTracking member, and its results come back in the engine's types. pointsAtTime
 * asks the tracker for the filtered frame at a time, together with its face signature, converts
 * the frame with trackedFace and attaches the signature. figures gathers the tracker's timing,
 * step and confidence readings into one struct.
 */
#include "engine/face/face_tracking_source.h"

namespace qlet::face {

// The outlines array is copied as a whole from the landmarks into the tracked face, so both sides
// must agree on the outline count, on where the mesh outlines begin and on the index of each named
// outline; a mismatch stops the build instead of silently shifting outlines.
static_assert(Landmarks::kOutlineCount == perception::kOutlineCount);
static_assert(Landmarks::kFirstMeshOutline == perception::kFacePointOutlines);
static_assert(int(Landmarks::faceOval) == int(perception::kFaceOval) &&
              int(Landmarks::leftEye) == int(perception::kLeftEye) &&
              int(Landmarks::rightEye) == int(perception::kRightEye) &&
              int(Landmarks::outerLips) == int(perception::kOuterLips));

perception::TrackedFace trackedFace(const FaceTracker::Frame& frame) {
    perception::TrackedFace face;
    face.outlines = frame.landmarks.outlines;
    face.faceSize = frame.landmarks.faceSize;
    face.visibility = frame.visibility;
    face.meshTime = frame.meshTime;
    face.runStart = frame.runStart;
    face.held = frame.held;
    face.unsupportedMotion = frame.unsupportedMotion;
    // The skin regions are derived from the landmarks again on each call, then moved into the face
    // because `skin` is not used afterwards.
    FaceSkinRegions skin = faceSkinRegions(frame.landmarks);
    face.skinArea = std::move(skin.area);
    face.skinHoles = std::move(skin.holes);
    return face;
}

FaceTrackingSource::FaceTrackingSource(QLFaceTracking::Options options) : tracking_(std::move(options)) {}

void FaceTrackingSource::offerFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer,
                                    const qls::CameraFrameParams& params, double time, double wait) {
    tracking_.offerFrame(buffer, params, time, wait);
}

std::optional<perception::TrackedFace> FaceTrackingSource::pointsAtTime(double time) const {
    FaceSignature signature;
    // The tracker fills the signature as an out parameter; when it returns no frame, the signature
    // is dropped along with it.
    const std::optional<FaceTracker::Frame> frame = tracking_.pointsAtTime(time, &signature);
    if (!frame) return std::nullopt;
    perception::TrackedFace face = trackedFace(*frame);
    face.signature = signature;
    return face;
}

void FaceTrackingSource::reset() { tracking_.reset(); }

void FaceTrackingSource::setIrisesWanted(bool wanted) { tracking_.setIrisesWanted(wanted); }

perception::FrameSize FaceTrackingSource::frameSize() const {
    return {tracking_.frameWidth(), tracking_.frameHeight()};
}

std::optional<tavrilo::text::Message> FaceTrackingSource::meshFailure() const {
    return tracking_.meshFailure();
}

perception::FaceFigures FaceTrackingSource::figures() const {
    perception::FaceFigures figures;
    figures.milliseconds = tracking_.milliseconds();
    figures.framesPerSecond = tracking_.framesPerSecond();
    figures.faceFound = tracking_.faceFound();
    figures.meshMilliseconds = tracking_.meshMilliseconds();
    figures.meshFilteredStep = tracking_.meshFilteredStep();
    figures.meshRawStep = tracking_.meshRawStep();
    figures.rawStep = tracking_.rawStep();
    figures.filteredStep = tracking_.filteredStep();
    figures.landmarkConfidence = tracking_.landmarkConfidence();
    figures.meshFound = tracking_.meshFound();
    figures.yaw = tracking_.yaw();
    return figures;
}

} // namespace qlet::face
