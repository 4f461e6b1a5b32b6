/*
 * Runs the face-mesh model on a rendered crop, maps its 468 points into frame pixels, then fills
 * the ten iris slots after them, either from the iris model run on a crop around each eye or with
 * each eye crop's centre. create() checks the models before the private constructor sizes every
 * buffer once, and run() reuses those buffers on each call. With a second iris model, the left eye
 * runs on the otherEye_ queue while the right runs here, and the two are joined before run()
 * returns. The caller's points and score, and the yaw and timing, are written only when the whole
 * run succeeds.
 */
#include "engine/face/ql_face_mesh.h"

#include "platform/log/log.h"

#include <chrono>
#include <cmath>
#include <semaphore>

namespace qlet::face {

using qls::float2;
using tavrilo::platform::LogLevel;
using tavrilo::text::Message;

namespace {

constexpr int kFacePoints = 468;       // the mesh model's points; the irises complete the 478
constexpr int kIrisContourPoints = 71; // eye and brow contour points before the iris's five
constexpr int kIrisPoints = 5;
constexpr float kEyeCropScale = 2.3f;

// renderRegion fills size × size × 3 floats, so only a square, three-channel input can take it.
bool takesSquareColour(const neural::NeuralModel& model) {
    return model.inputWidth() > 0 && model.inputWidth() == model.inputHeight() && model.inputChannels() == 3;
}

// The tensor with the most values is taken as the landmarks; on a tie the first stays, and no
// outputs gives null.
const neural::Tensor* largestOutput(const std::vector<neural::Tensor>& outputs) {
    const neural::Tensor* best = nullptr;
    for (const neural::Tensor& t : outputs)
        if (!best || t.values.size() > best->values.size()) best = &t;
    return best;
}

// The first one-value tensor is taken as the face score; null when there is none.
const neural::Tensor* scoreOutput(const std::vector<neural::Tensor>& outputs) {
    for (const neural::Tensor& t : outputs)
        if (t.values.size() == 1) return &t;
    return nullptr;
}

// The five iris points of one eye, in frame pixels.
bool runIris(QLFaceMesh::Iris& iris, const FramePicture& picture, const MeshCrop& eye, bool mirror,
             float2* irisPoints, Message& error) {
    const int size = iris.model->inputWidth();
    renderRegion(picture, eye, size, 0.0f, 1.0f, mirror, iris.input);
    if (!iris.model->run(iris.input, iris.outputs, error)) return false;
    const neural::Tensor* values = largestOutput(iris.outputs);
    // The iris output holds 71 contour points of (x, y, z) before the iris's five: first = 213, so
    // at least 228 values are needed.
    const std::size_t first = std::size_t(kIrisContourPoints) * 3;
    if (!values || values->values.size() < first + std::size_t(kIrisPoints) * 3) {
        error = Message(QT_TRANSLATE_NOOP("Message", "the iris model gave too few values"));
        return false;
    }
    for (int i = 0; i < kIrisPoints; ++i) {
        const float* p = values->values.data() + first + std::size_t(i) * 3;
        // `mirror` is passed again so the mapping undoes the flip renderRegion applied.
        irisPoints[i] = regionToFrame(eye, size, mirror, float2(p[0], p[1]));
    }
    return true;
}

void logFailure(const Message& error) {
    tavrilo::platform::log(LogLevel::Error, "face", "Face mesh failed: " + error.logText());
}

} // namespace

// Example: corners (100, 50) and (140, 80) give centre (120, 65), width 50 and side 115.
MeshCrop eyeCrop(float2 outerCorner, float2 innerCorner, float angle) {
    const float2 center((outerCorner.x + innerCorner.x) * 0.5f, (outerCorner.y + innerCorner.y) * 0.5f);
    const float width = std::hypot(innerCorner.x - outerCorner.x, innerCorner.y - outerCorner.y);
    return MeshCrop{center, kEyeCropScale * width, angle};
}

std::unique_ptr<QLFaceMesh> QLFaceMesh::create(std::unique_ptr<neural::NeuralModel> mesh,
                                               std::unique_ptr<neural::NeuralModel> iris, Message& error,
                                               std::unique_ptr<neural::NeuralModel> otherIris) {
    if (!mesh) {
        error = Message(QT_TRANSLATE_NOOP("Message", "the face-mesh model is needed"));
        return nullptr;
    }
    // A second iris model needs the first one and the same input width, because the constructor
    // sizes its input from the first model's width.
    if (!takesSquareColour(*mesh) || (iris && !takesSquareColour(*iris)) ||
        (otherIris &&
         (!iris || !takesSquareColour(*otherIris) || otherIris->inputWidth() != iris->inputWidth()))) {
        error = Message(
            QT_TRANSLATE_NOOP("Message", "the face-mesh and iris models must take a square colour picture"));
        return nullptr;
    }
    return std::unique_ptr<QLFaceMesh>(
        new QLFaceMesh(std::move(mesh), std::move(iris), std::move(otherIris)));
}

QLFaceMesh::QLFaceMesh(std::unique_ptr<neural::NeuralModel> mesh, std::unique_ptr<neural::NeuralModel> iris,
                       std::unique_ptr<neural::NeuralModel> otherIris)
    : mesh_(std::move(mesh)) {
    const int meshSize = mesh_->inputWidth();
    // run() never resizes these buffers, so their sizes follow the models' input sizes fixed here.
    meshInput_.resize(std::size_t(meshSize) * std::size_t(meshSize) * 3);
    facePoints_.resize(kMeshPointCount);
    cropPoints_.resize(kFacePoints);
    if (!iris) return;
    const std::size_t irisValues = std::size_t(iris->inputWidth()) * std::size_t(iris->inputWidth()) * 3;
    iris_.model = std::move(iris);
    iris_.input.resize(irisValues);
    if (otherIris) {
        otherIris_.model = std::move(otherIris);
        otherIris_.input.resize(irisValues);
        // The queue exists only with a second model; run() chooses the parallel path by its
        // presence.
        otherEye_ = std::make_unique<tavrilo::platform::SerialQueue>("Quillet.facepoints.eye");
    }
}

QLFaceMesh::~QLFaceMesh() = default;

bool QLFaceMesh::run(const FramePicture& picture, const MeshCrop& crop, std::vector<float2>& points,
                     float& score, bool irises) {
    const auto start = std::chrono::steady_clock::now();
    const int size = mesh_->inputWidth();
    renderRegion(picture, crop, size, 0.0f, 1.0f, false, meshInput_);
    Message error;
    if (!mesh_->run(meshInput_, outputs_, error)) {
        logFailure(error);
        return false;
    }
    const neural::Tensor* landmarks = largestOutput(outputs_);
    const neural::Tensor* face = scoreOutput(outputs_);
    // Each of the 468 points needs three values (x, y, z).
    if (!landmarks || !face || landmarks->values.size() < std::size_t(kFacePoints) * 3) {
        logFailure(
            Message(QT_TRANSLATE_NOOP("Message", "the face-mesh model gave no points or no face score")));
        return false;
    }
    const float faceScore = face->values[0];
    // (x, y, z) in the model's input pixels: x and y placed in the frame, z kept for the head's turn.
    for (int i = 0; i < kFacePoints; ++i) {
        const float* p = landmarks->values.data() + std::size_t(i) * 3;
        facePoints_[std::size_t(i)] = regionToFrame(crop, size, false, float2(p[0], p[1]));
        cropPoints_[std::size_t(i)] = qls::float3(p[0], p[1], p[2]);
    }
    // The iris model knows the person's right eye; the left one is shown to it mirrored.
    const MeshCrop rightEye = eyeCrop(facePoints_[33], facePoints_[133], crop.angle);
    const MeshCrop leftEye = eyeCrop(facePoints_[263], facePoints_[362], crop.angle);
    float2* rightIris = facePoints_.data() + kFacePoints;
    float2* leftIris = rightIris + kIrisPoints;
    bool eyes = false;
    // Without the irises, each eye's five slots take its crop's centre, so the points still lie
    // inside the face.
    if (!irises || !iris_.model) {
        std::fill(rightIris, rightIris + kIrisPoints, rightEye.center);
        std::fill(leftIris, leftIris + kIrisPoints, leftEye.center);
        eyes = true;
    } else if (otherEye_) {
        // The left eye on the other model's thread meanwhile; waited for before anything returns.
        std::binary_semaphore leftDone(0);
        bool leftRan = false;
        Message leftError;
        otherEye_->async([&] {
            leftRan = runIris(otherIris_, picture, leftEye, true, leftIris, leftError);
            leftDone.release();
        });
        const bool rightRan = runIris(iris_, picture, rightEye, false, rightIris, error);
        leftDone.acquire();
        eyes = rightRan && leftRan;
        // When both eyes fail, the right eye's error is the one kept.
        if (rightRan && !leftRan) error = leftError;
    } else {
        // Both eyes share iris_'s buffers, so they run one after the other; the left eye is
        // skipped when the right one fails.
        eyes = runIris(iris_, picture, rightEye, false, rightIris, error) &&
               runIris(iris_, picture, leftEye, true, leftIris, error);
    }
    if (!eyes) {
        logFailure(error);
        return false;
    }
    // Nothing the caller sees changes until every step has succeeded.
    points.assign(facePoints_.begin(), facePoints_.end());
    score = faceScore;
    // The yaw comes from the model's own (x, y, z) in its input pixels, not from the frame points.
    yaw_ = meshYaw(cropPoints_);
    milliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

} // namespace qlet::face
