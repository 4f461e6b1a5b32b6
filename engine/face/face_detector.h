// The face detector that places the first mesh crop and checks it now and then. Two single-shot
// detectors of one design (896 anchors): the 128-pixel front-camera one, made for faces near the camera,
// sees the whole frame letterboxed into its square input and finds faces down to about a sixth of the
// frame's width; when it finds none, the 256-pixel back-camera one looks for faces farther away, down to
// about a twentieth of the width, and the front-camera one looks again at each of them close up to
// confirm it.
#pragma once

#include "core/face/face_mesh.h"
#include "engine/face/frame_picture.h"
#include "engine/neural/neural_model.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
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

// The anchor centres of both detectors in their input, as shares 0..1: a 16 × 16 grid with two anchors
// per cell, then an 8 × 8 grid with six, cell by cell, row by row.
const std::vector<qls::float2>& blazefaceAnchors();

// Decodes a detector's four outputs (scores and boxes for the 512 and the 384 anchors, found by their
// sizes whatever their order; box values in pixels of its `inputSize` square input) into the faces
// scoring at least `minScore`, overlapping detections merged, the strongest first. `region` is the
// square of the frame the input showed. False, with the reason, when the outputs do not have the
// detector's sizes.
bool decodeBlazeface(const std::vector<neural::Tensor>& outputs, int inputSize, const MeshCrop& region,
                     float minScore, std::vector<FaceBox>& faces, tavrilo::text::Message& error);

// The face with the largest box; the earlier one on equal areas.
std::optional<FaceBox> largestFace(const std::vector<FaceBox>& faces);

// The crop a detected face gives the mesh: at the box's centre, sized from its width and turned along
// its eyes.
MeshCrop cropOf(const FaceBox& face);

class FaceDetector {
public:
    // The least score of a face the near model finds over the whole frame.
    static constexpr float kMinScore = 0.5f;
    // A face of a twentieth of the frame in a corner may score only 0.45 over the whole frame, and
    // patterns of a face's size (a spoon's reflection) as much; the near model, too, takes a busy
    // picture around a small face for a face twice its size. Close up, faces score about 0.9 and those
    // patterns no more than about 0.6.
    static constexpr float kFarScore = 0.3f;
    static constexpr float kCloseUpScore = 0.7f;
    // At most this many of the strongest faces of one look over the frame are looked at again.
    static constexpr int kMostCloseUps = 4;

    // `near` sees the whole frame; with `far`, each face either finds is looked at again by `near` on a
    // square twice its width and counts only when confirmed there, with its closer box. Each takes a
    // 128 or 256-pixel square colour picture.
    explicit FaceDetector(std::unique_ptr<neural::NeuralModel> near,
                          std::unique_ptr<neural::NeuralModel> far = nullptr);

    enum class Reach { nearOnly, farToo };
    // The faces in the whole frame, the strongest first: those near the camera, or else (with the far
    // model, and `reach` farToo) those farther away; none where a refused face is remembered (search).
    // False, with the reason, when a model does not run.
    bool detect(const FramePicture& picture, std::vector<FaceBox>& faces, tavrilo::text::Message& error,
                Reach reach = Reach::farToo);

    // Whether a face the detector found is one: the face mesh's word on its crop. Patterns no face mesh
    // takes for a face (a field of stars at some scales) pass both detectors' looks.
    using Confirmation = std::function<bool(const FaceBox& face)>;
    // detect() for a search frame after frame, answering the largest face `confirm` accepts (the faces
    // tried from the largest down), or none. While no face is accepted, the far look (four times the
    // cost of the near one) comes on every kFarLookEvery-th search only, so a frame without a face costs
    // little more than it did with the near detector alone. A refused face is remembered for the next
    // kRefusedSearches searches: a face found where it stood, at about its size, is neither looked at
    // close up nor given, so a pattern that fools the detectors costs a full look only now and then.
    bool search(const FramePicture& picture, const Confirmation& confirm, std::optional<FaceBox>& face,
                tavrilo::text::Message& error);
    static constexpr int kFarLookEvery = 3;
    static constexpr int kRefusedSearches = 15;

private:
    // Adds to `faces` those of the strongest candidates the near model confirms close up, and to
    // `origins_` the candidate each came from.
    bool confirmCloseUp(const FramePicture& picture, std::vector<FaceBox>& faces,
                        tavrilo::text::Message& error);
    // The faces `model` finds in the square `region` of the frame.
    bool detectIn(neural::NeuralModel& model, const FramePicture& picture, const MeshCrop& region,
                  float minScore, std::vector<FaceBox>& faces, tavrilo::text::Message& error);

    // A place where a face was refused, and for how many more searches it is remembered.
    struct Refused {
        qls::float2 center;
        float width = 0.0f;
        int searchesLeft = 0;
    };
    bool refused(const FaceBox& face) const;

    std::unique_ptr<neural::NeuralModel> near_;
    std::unique_ptr<neural::NeuralModel> far_;
    std::vector<float> input_;
    std::vector<neural::Tensor> outputs_;
    std::vector<FaceBox> candidates_;
    std::vector<FaceBox> closeFaces_;
    std::vector<FaceBox> found_;
    std::vector<FaceBox> origins_; // of the last detect()'s faces, one each: the box that led to it
    std::vector<Refused> refused_;
    int searchesWithoutFace_ = 0;
};

} // namespace qlet::face
