// The face mesh: 478 face points from a square, turned crop of the frame. Two models stand behind it:
// the face-mesh model (points 0-467 and a face score, on a 192 × 192 picture of the crop) and the iris
// model (on a 64 × 64 picture around each eye, the person's left eye mirrored) for the irises 468-477.
// Crop coordinates follow the crop's 256-pixel input, scaled to each model's own input size.
// Not reentrant: one face-tracking queue uses it.
#pragma once

#include "core/face/face_mesh.h"
#include "engine/face/frame_picture.h"
#include "engine/neural/neural_model.h"
#include "platform/dispatch/serial_queue.h"

#include <memory>
#include <vector>

namespace qlet::face {

class QLFaceMesh {
public:
    // Null when the face-mesh model is missing, or a model does not take a square colour picture
    // (`error` says so). Without the iris model the irises never run (as run() without `irises`): that
    // mesh only tells faces and places them. A second copy of the iris model (`otherIris`, optional,
    // the same input size) runs the person's left eye beside the right one, so the two eyes take the
    // time of one.
    static std::unique_ptr<QLFaceMesh> create(std::unique_ptr<neural::NeuralModel> mesh,
                                              std::unique_ptr<neural::NeuralModel> iris,
                                              tavrilo::text::Message& error,
                                              std::unique_ptr<neural::NeuralModel> otherIris = nullptr);
    ~QLFaceMesh();

    // The least face score of a face.
    static constexpr float kMinFaceScore = 0.5f;

    // On success `points` holds exactly 478 points in frame pixels and `score` the face's presence
    // (kMinFaceScore or more: a face). On failure (logged) neither is touched. Without `irises` the iris
    // models do not run and each eye's five iris points stand at its crop's centre, inside the face, so the
    // points still give the next crop; they are no iris and nothing may show them as one.
    bool run(const FramePicture& picture, const MeshCrop& crop, std::vector<qls::float2>& points,
             float& score, bool irises = true);

    // Duration of the last successful run.
    double milliseconds() const { return milliseconds_; }
    // The head's yaw of the last successful run (meshYaw of the model's own points), radians.
    float yaw() const { return yaw_; }

    // One iris model with its input and outputs.
    struct Iris {
        std::unique_ptr<neural::NeuralModel> model;
        std::vector<float> input;
        std::vector<neural::Tensor> outputs;
    };

private:
    QLFaceMesh(std::unique_ptr<neural::NeuralModel> mesh, std::unique_ptr<neural::NeuralModel> iris,
               std::unique_ptr<neural::NeuralModel> otherIris);

    std::unique_ptr<neural::NeuralModel> mesh_;
    Iris iris_;
    Iris otherIris_; // no model: the left eye runs after the right one on iris_
    std::unique_ptr<tavrilo::platform::SerialQueue> otherEye_;
    std::vector<float> meshInput_;
    std::vector<neural::Tensor> outputs_;
    std::vector<qls::float2> facePoints_;
    std::vector<qls::float3> cropPoints_; // the mesh model's (x, y, z), its input pixels
    double milliseconds_ = 0.0;
    float yaw_ = 0.0f;
};

// The square around an eye that the iris model sees: centred between its corners, 2.3 × their
// distance wide, turned with the face crop.
MeshCrop eyeCrop(qls::float2 outerCorner, qls::float2 innerCorner, float angle);

} // namespace qlet::face
