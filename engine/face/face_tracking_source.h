// The face tracker as the frame loop's face source: the tracker's filtered landmarks are copied into
// the engine's tracked face (the twenty outlines in order, face size, visibility) together with the
// skin regions derived from them.
#pragma once

#include "engine/face/ql_face_tracking.h"
#include "engine/perception/face_source.h"

#include <memory>

namespace qlet::face {

class FaceTrackingSource : public perception::FaceSource {
public:
    explicit FaceTrackingSource(QLFaceTracking::Options options);

    void offerFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer,
                    const qls::CameraFrameParams& params, double time, double wait) override;
    std::optional<perception::TrackedFace> pointsAtTime(double time) const override;
    void reset() override;
    perception::FrameSize frameSize() const override;
    std::optional<tavrilo::text::Message> meshFailure() const override;
    perception::FaceFigures figures() const override;
    void setIrisesWanted(bool wanted) override;

    // The tracker itself, for its figures.
    QLFaceTracking& tracking() { return tracking_; }

private:
    QLFaceTracking tracking_;
};

// A tracked face in the engine's terms.
perception::TrackedFace trackedFace(const FaceTracker::Frame& frame);

} // namespace qlet::face
