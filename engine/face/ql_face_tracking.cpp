#include "engine/face/ql_face_tracking.h"

#include "core/face/face_log.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/files.h"
#include "platform/log/log.h"

#include <chrono>
#include <semaphore>
#include <system_error>

namespace qlet::face {

using namespace tavrilo::platform;
using tavrilo::text::Message;

namespace {

constexpr double kBoxCheckInterval = 0.5; // seconds of frame time between face-box checks

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double millisecondsSince(double start) { return (secondsNow() - start) * 1000.0; }

} // namespace

Message meshModelMissing() {
    return Message::engine(QT_TRANSLATE_NOOP("Engine", "Модель точек лица не найдена в приложении"));
}

QLFaceTracking::QLFaceTracking(Options options)
    : queue_(std::make_unique<SerialQueue>("Quillet.facepoints")) {
    if (options.log) {
        // A log that cannot be opened is simply not written.
        log_ = openLogFile(options.logFolder.empty() ? logsFolder() : options.logFolder, "face.csv");
        if (log_) std::fputs(kFaceLogHeader, log_);
    }
    queue_->async([this, options = std::move(options)] { loadModels(options); });
}

QLFaceTracking::~QLFaceTracking() {
    queue_.reset();
    if (log_) std::fclose(log_);
}

void QLFaceTracking::loadModels(const Options& options) {
    const std::filesystem::path folder =
        options.modelsFolder.empty() ? resourcesFolder() / "models" : options.modelsFolder;
    // The iris model twice: one for each eye, so both run at once.
    enum { kNearDetector, kFarDetector, kMesh, kIris, kSecondIris, kModelCount };
    const std::filesystem::path files[kModelCount] = {
        folder / "blazeface.onnx", folder / "blazeface-back.onnx", folder / "facemesh.onnx",
        folder / "iris.onnx", folder / "iris.onnx"};
    Message failure;
    std::unique_ptr<neural::NeuralModel> models[kModelCount];
    for (int i = 0; i < kModelCount && failure.empty(); ++i) {
        std::error_code ignored;
        const bool present = options.loadModel && std::filesystem::is_regular_file(files[i], ignored);
        Message error;
        if (present) models[i] = options.loadModel(files[i], error);
        if (models[i]) continue;
        if (present && error.empty())
            error = Message(QT_TRANSLATE_NOOP("Message", "the model %1 does not load"),
                            tavrilo::text::name(files[i].filename().string()));
        if (i == kFarDetector) {
            // Faces near the camera are still found.
            log(LogLevel::Warning, "face",
                "Face points: no far face detector (" +
                    (present ? error.logText() : files[i].string() + " is missing") +
                    "): faces far from the camera will not be found");
            continue;
        }
        failure = present ? error : meshModelMissing();
    }
    if (failure.empty()) {
        Message error;
        mesh_ = QLFaceMesh::create(std::move(models[kMesh]), std::move(models[kIris]), error,
                                   std::move(models[kSecondIris]));
        if (mesh_) {
            detector_ = std::make_unique<FaceDetector>(std::move(models[kNearDetector]),
                                                       std::move(models[kFarDetector]));
        } else {
            failure = error;
        }
    }
    if (!failure.empty()) {
        log(LogLevel::Warning, "face", "Face points: " + failure.logText());
        std::lock_guard guard(failureMutex_);
        meshFailure_ = failure;
    }
}

std::optional<Message> QLFaceTracking::meshFailure() const {
    std::lock_guard guard(failureMutex_);
    return meshFailure_;
}

void QLFaceTracking::offerFrame(std::shared_ptr<const PixelBuffer> buffer,
                                const qls::CameraFrameParams& params, double time, double wait) {
    if (!buffer) return;
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true)) return;
    auto ready = std::make_shared<std::binary_semaphore>(0);
    queue_->async([this, buffer = std::move(buffer), params, time, ready] {
        analyze(*buffer, params, time, [&ready] { ready->release(); });
        busy_.store(false);
    });
    ready->try_acquire_for(std::chrono::duration<double>(wait));
}

std::optional<FaceTracker::Frame> QLFaceTracking::pointsAtTime(double time, FaceSignature* signature) const {
    std::lock_guard guard(mutex_);
    if (signature != nullptr) *signature = signature_;
    return tracker_.at(time);
}

void QLFaceTracking::reset() {
    queue_->async([this] {
        {
            std::lock_guard guard(mutex_);
            tracker_ = FaceTracker();
            signature_ = FaceSignature{};
        }
        meshCrop_ = MeshCrop{};
    });
}

void QLFaceTracking::waitUntilIdle() {
    queue_->sync([] {});
}

std::optional<FaceBox> QLFaceTracking::findFace(const FramePicture& picture, double time, bool irises,
                                                float& score) {
    // The mesh runs on the faces the detector finds until it takes one for a face; its points of that
    // face then stand as this analysis's.
    const FaceDetector::Confirmation meshConfirms = [&](const FaceBox& face) {
        const MeshCrop crop = cropOf(face);
        return crop.side > 0.0f && mesh_->run(picture, crop, meshPoints_, score, irises) &&
               score >= QLFaceMesh::kMinFaceScore;
    };
    std::optional<FaceBox> face;
    Message ignored; // a detector that fails finds no face
    if (!detector_->search(picture, meshConfirms, face, ignored)) face.reset();
    lastVisionTime_ = time;
    landmarkConfidence_.store(face ? double(face->score) : 0.0);
    return face;
}

void QLFaceTracking::analyze(const PixelBuffer& buffer, const qls::CameraFrameParams& params, double time,
                             const std::function<void()>& pointsReady) {
    const double start = secondsNow();
    const FramePicture picture(buffer, params);
    std::optional<Landmarks> landmarks;
    FaceLogRow row;
    row.time = time;

    // Without the models no face is tracked and the detector does not run.
    const bool models = mesh_ && detector_ && picture.valid();
    // The log's steps are measured over the irises too.
    const bool irises = irisesWanted_.load() || log_ != nullptr;
    float score = -1.0f; // of the mesh's last run; below 0 while it has not run
    bool meshAccepted = false;
    if (models && meshCrop_.side <= 0.0f) {
        row.visionRan = true;
        const std::optional<FaceBox> face = findFace(picture, time, irises, score);
        row.visionFace = face.has_value();
        if (face) {
            meshCrop_ = cropOf(*face);
            row.cropFromVision = true;
            meshAccepted = true;
        }
    } else if (models) {
        // A run that fails leaves the score below 0.
        mesh_->run(picture, meshCrop_, meshPoints_, score, irises);
        meshAccepted = score >= QLFaceMesh::kMinFaceScore;
    }
    if (score >= 0.0f) {
        row.meshScore = score;
        meshMilliseconds_.store(mesh_->milliseconds());
    }
    if (meshAccepted) {
        landmarks = meshLandmarks(meshPoints_);
        if (!irises) {
            for (const int outline :
                 {Landmarks::leftPupil, Landmarks::rightPupil, Landmarks::leftIris, Landmarks::rightIris})
                (*landmarks)[outline].clear();
        }
        meshCrop_ = steadyCrop(meshCrop_, cropFromMesh(meshPoints_));
    } else {
        // Start again from the detector on the next frame.
        meshCrop_ = MeshCrop{};
    }

    meshFound_.store(landmarks.has_value());
    yaw_.store(landmarks ? double(mesh_->yaw()) : 0.0);
    row.meshFound = landmarks.has_value();
    row.cropSide = meshCrop_.side;
    // The picture under the face just found, to recognise it again on later frames.
    std::optional<FaceSignature> signature;
    if (landmarks)
        signature = faceSignature(cameraPlanesOf(buffer).lumaPlane, (*landmarks)[Landmarks::faceOval],
                                  landmarks->faceSize);
    {
        std::lock_guard guard(mutex_);
        tracker_.update(landmarks, time);
        if (signature) signature_ = *signature;
        rawStep_.store(tracker_.rawStep());
        filteredStep_.store(tracker_.filteredStep());
        meshRawStep_.store(tracker_.meshRawStep());
        meshFilteredStep_.store(tracker_.meshFilteredStep());
    }
    frameWidth_.store(buffer.width());
    frameHeight_.store(buffer.height());
    faceFound_.store(landmarks.has_value());
    row.milliseconds = millisecondsSince(start);
    milliseconds_.store(row.milliseconds);

    ++framesInWindow_;
    const double now = secondsNow();
    if (now - windowStart_ >= 1.0) {
        framesPerSecond_.store(windowStart_ == 0.0 ? 0.0 : framesInWindow_ / (now - windowStart_));
        framesInWindow_ = 0;
        windowStart_ = now;
    }

    pointsReady();

    // The face-box check: a crop the mesh still accepts may have drifted off the face.
    if (models && meshCrop_.side > 0.0f && time - lastVisionTime_ >= kBoxCheckInterval) {
        const double checkStart = secondsNow();
        // Faces near the camera only: one larger than the tracked face would be among them, and the
        // check then costs what it does for a face near the camera, whatever the tracked face's size.
        Message ignored; // a detector that fails finds no face
        if (!detector_->detect(picture, faces_, ignored, FaceDetector::Reach::nearOnly)) faces_.clear();
        const std::optional<FaceBox> box = largestFace(faces_);
        lastVisionTime_ = time;
        if (box && cropOffFace(meshCrop_, box->center, box->width)) {
            // The detector's box is the face the full search would find: take its crop.
            landmarkConfidence_.store(box->score);
            const MeshCrop crop = cropOf(*box);
            if (crop.side > 0.0f) {
                meshCrop_ = crop;
                row.visionReset = true;
            }
        }
        row.checkMilliseconds = millisecondsSince(checkStart);
    }

    if (log_) {
        const std::string line = faceLogLine(row);
        std::fputs(line.c_str(), log_);
        std::fflush(log_);
    }
}

} // namespace qlet::face
