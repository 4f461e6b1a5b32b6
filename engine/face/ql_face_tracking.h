// Face tracking for the frame path: finds the face in camera frames on its own serial queue
// ("Quillet.facepoints") and keeps its outlines filtered over time (qlet::face::FaceTracker).
//
// How the engine uses it:
//   - Create it when a feature first needs faces, with a model loader (for the ONNX models:
//     qlet::neural::loadOnnxModel) and the "QLFaceLog" preference; release it when none does. The
//     models ("blazeface.onnx", "blazeface-back.onnx", "facemesh.onnx", "iris.onnx" in
//     resourcesFolder()/models) load asynchronously on the queue; until then, and for good when one is
//     missing or unreadable, no face is found and meshFailure() says why. Only "blazeface-back.onnx"
//     may be missing: faces far from the camera are then not found, and the log says so.
//   - For every frame, on the frame path: offerFrame(buffer, decode params, t, 0.02), then
//     pointsAtTime(t) for the tracked face (outlines in frame pixels, visibility 0..1). offerFrame
//     returns at once while an earlier frame is still being analysed (one frame in flight), and
//     otherwise waits at most `wait` seconds for this frame's points; a frame not done in time still
//     finishes, and a later frame uses its points, predicted to its own time.
//   - The overlay's read-outs: pointsAtTime(newest frame time), then outlinePoints(landmarks, 0, 10)
//     for the face points and (10, 20) for the mesh points, divided by frameSize(); visibility as is.
//   - reset() when a camera starts or the external source begins.
//   - The figures (milliseconds, framesPerSecond, faceFound, the steps, meshFailure, ...) for the
//     status read-outs; any thread.
// The face detector stands where the platform's face requests were: it finds the first crop, which
// counts only when the face mesh takes it for a face, and checks the crop every 0.5 s;
// landmarkConfidence() is the detector's score for the face it found. The
// head's yaw comes from the mesh's own depth (meshYaw), 0 while no mesh face is found.
#pragma once

#include "core/face/face_tracker.h"
#include "core/face/makeup_trust.h"
#include "engine/face/face_detector.h"
#include "engine/face/ql_face_mesh.h"
#include "engine/neural/neural_model.h"
#include "platform/video/pixel_buffer.h"
#include "qls_frame.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavrilo::platform {
class SerialQueue;
}

namespace qlet::face {

// Loads one model file; null with the reason in `error` when it cannot.
using ModelLoader = std::function<std::unique_ptr<neural::NeuralModel>(const std::filesystem::path& file,
                                                                       tavrilo::text::Message& error)>;

// Why no face points come when the face-mesh model is not among the application's files.
tavrilo::text::Message meshModelMissing();

class QLFaceTracking {
public:
    struct Options {
        ModelLoader loadModel;              // empty: no model can load, as if the files were missing
        std::filesystem::path modelsFolder; // empty: resourcesFolder()/models
        bool log = false;                   // the "QLFaceLog" preference: write face.csv
        std::filesystem::path logFolder;    // empty: the logs folder (logsFolder())
    };

    explicit QLFaceTracking(Options options);
    // Finishes the analysis in flight and the queued work, then closes the log.
    ~QLFaceTracking();
    QLFaceTracking(const QLFaceTracking&) = delete;
    QLFaceTracking& operator=(const QLFaceTracking&) = delete;

    // Frame path. `params`: the frame's Y'CbCr range and matrix weights as the frame loop decodes it.
    void offerFrame(std::shared_ptr<const tavrilo::platform::PixelBuffer> buffer,
                    const qls::CameraFrameParams& params, double time, double wait);
    // The tracked face predicted to `time`; none without a face. With `signature`, also the picture
    // around the face where its newest landmarks were found (faceSignature). Any thread.
    std::optional<FaceTracker::Frame> pointsAtTime(double time, FaceSignature* signature = nullptr) const;
    // Whether anything shows the pupils and irises. While nothing does (and no log is written), the
    // iris models do not run and the tracked face has no pupil or iris points. Any thread; from the
    // next analysis on.
    void setIrisesWanted(bool wanted) { irisesWanted_.store(wanted); }
    // Forgets the tracked face and the crop (queued behind the analysis in flight).
    void reset();
    // Returns once everything queued so far has run (tests and shutdown).
    void waitUntilIdle();

    // ---- figures; any thread ----
    int frameWidth() const { return frameWidth_.load(); } // last analysed frame, pixels; 0 before one
    int frameHeight() const { return frameHeight_.load(); }
    double milliseconds() const { return milliseconds_.load(); } // last analysis, without the box check
    double rawStep() const { return rawStep_.load(); }
    double filteredStep() const { return filteredStep_.load(); }
    double meshRawStep() const { return meshRawStep_.load(); }
    double meshFilteredStep() const { return meshFilteredStep_.load(); }
    double framesPerSecond() const { return framesPerSecond_.load(); }
    bool faceFound() const { return faceFound_.load(); }
    double yaw() const { return yaw_.load(); } // radians, positive: the face turns towards larger x
    double landmarkConfidence() const { return landmarkConfidence_.load(); }
    double meshMilliseconds() const { return meshMilliseconds_.load(); }
    bool meshFound() const { return meshFound_.load(); }
    // Why the face models are not available; none while they load or once they have.
    std::optional<tavrilo::text::Message> meshFailure() const;

private:
    void loadModels(const Options& options);
    void analyze(const tavrilo::platform::PixelBuffer& buffer, const qls::CameraFrameParams& params,
                 double time, const std::function<void()>& pointsReady);
    // The largest face the detector finds and the mesh confirms, its points left in meshPoints_;
    // `score` is the mesh's score of the last face it ran on (left alone when it did not run).
    std::optional<FaceBox> findFace(const FramePicture& picture, double time, bool irises, float& score);

    // Queue-only state.
    std::unique_ptr<QLFaceMesh> mesh_;
    std::unique_ptr<FaceDetector> detector_;
    MeshCrop meshCrop_;
    std::vector<qls::float2> meshPoints_;
    std::vector<FaceBox> faces_; // of the face-box check
    double lastVisionTime_ = 0.0;
    int framesInWindow_ = 0;
    double windowStart_ = 0.0;
    std::FILE* log_ = nullptr;

    mutable std::mutex mutex_; // guards tracker_ and signature_
    FaceTracker tracker_;
    FaceSignature signature_;

    mutable std::mutex failureMutex_;
    std::optional<tavrilo::text::Message> meshFailure_;

    std::atomic<bool> busy_{false};
    std::atomic<bool> irisesWanted_{true};
    std::atomic<int> frameWidth_{0};
    std::atomic<int> frameHeight_{0};
    std::atomic<double> milliseconds_{0.0};
    std::atomic<double> rawStep_{0.0};
    std::atomic<double> filteredStep_{0.0};
    std::atomic<double> meshRawStep_{0.0};
    std::atomic<double> meshFilteredStep_{0.0};
    std::atomic<double> framesPerSecond_{0.0};
    std::atomic<bool> faceFound_{false};
    std::atomic<double> yaw_{0.0};
    std::atomic<double> landmarkConfidence_{0.0};
    std::atomic<double> meshMilliseconds_{0.0};
    std::atomic<bool> meshFound_{false};

    // Last, so it drains and joins before the state its work uses goes away.
    std::unique_ptr<tavrilo::platform::SerialQueue> queue_;
};

} // namespace qlet::face
