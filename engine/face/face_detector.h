// The face detector that places the first mesh crop and checks it now and then: the short-range
// 128-pixel single-shot detector (896 anchors) over the whole frame, letterboxed into its square input.
#pragma once

#include "core/face/face_mesh.h"
#include "engine/face/frame_picture.h"
#include "engine/neural/neural_model.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlet::face {

// One detected face in frame pixels.
struct FaceBox {
    qls::float2 center;
    float width = 0.0f;
    float height = 0.0f;
    float score = 0.0f; // 0..1
    // The person's right eye, left eye, nose tip, mouth centre, right ear, left ear.
    std::array<qls::float2, 6> keypoints{};
};

// The anchor centres of the 128-pixel detector in its input (0..1): a 16 × 16 grid of stride 8 with
// two anchors per cell, then an 8 × 8 grid of stride 16 with six, cell by cell, row by row.
const std::vector<qls::float2>& blazefaceAnchors();

// Decodes the detector's four outputs (scores and boxes for the 512 and the 384 anchors, found by
// their sizes whatever their order) into the faces scoring at least `minScore`, overlapping
// detections merged. `region` is the square of the frame the input showed. False, with the reason,
// when the outputs do not have the detector's sizes.
bool decodeBlazeface(const std::vector<neural::Tensor>& outputs, const MeshCrop& region, float minScore,
                     std::vector<FaceBox>& faces, std::string& error);

// The face with the largest box; the earlier one on equal areas.
std::optional<FaceBox> largestFace(const std::vector<FaceBox>& faces);

// The crop a detected face gives the mesh: at the box's centre, sized from its width and turned along
// its eyes.
MeshCrop cropOf(const FaceBox& face);

class FaceDetector {
public:
    static constexpr float kMinScore = 0.5f;

    explicit FaceDetector(std::unique_ptr<neural::NeuralModel> model);

    // The faces in the whole frame. False, with the reason, when the model does not run.
    bool detect(const FramePicture& picture, std::vector<FaceBox>& faces, std::string& error);

private:
    std::unique_ptr<neural::NeuralModel> model_;
    std::vector<float> input_;
    std::vector<neural::Tensor> outputs_;
};

} // namespace qlet::face
