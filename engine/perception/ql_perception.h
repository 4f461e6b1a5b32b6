// The analyses beside the frame loop: person segmentation, the face's skin samples and the skin
// model, and the per-frame composition of the skin mask the grade kernels sample. Nothing here blocks
// the frame path: each analysis runs on its own queue, at most one in flight and at most 15 a
// second, and a frame that comes too early or while one runs is simply not analysed.
//
// No skin segmentation model exists, so the person mask stands in for the skin map (the body-skin and
// hair maps fade out). The person mask comes from a person-segmentation network loaded at creation;
// without it there is no person mask and the mask holds only the tracked face.
//
// The face of the skin samples and of the face box is the tracked face while it is clearly visible;
// otherwise (no face tracker, or its face hidden or lost) each analysis finds it with the face
// detector, so the skin model and depth of field see the face whether or not a face feature is on and
// while the tracker looks for it again. A face the detector finds counts only when the face mesh takes
// it for one, as the tracker's does.
#pragma once

#include "core/lut/cube.h"
#include "core/pipeline/plane.h"
#include "core/skin/skin_maps.h"
#include "core/skin/skin_model.h"
#include "engine/face/face_detector.h"
#include "engine/face/ql_face_mesh.h"
#include "engine/neural/neural_model.h"
#include "engine/perception/face_source.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/gpu/device.h"
#include "platform/video/pixel_buffer.h"
#include "qls_frame.h"
#include "qls_pipeline.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The two planes of a bi-planar Y'CbCr 4:2:0 buffer as the CPU samplers read them.
qlet::skin::CameraPlanes cameraPlanesOf(const tavrilo::platform::PixelBuffer& buffer);

// Why person segmentation is unavailable when its network is not among the application's files.
tavrilo::text::Message personModelMissing();

class QLPerception {
public:
    using ModelLoader =
        std::function<std::unique_ptr<qlet::neural::NeuralModel>(tavrilo::text::Message& error)>;

    struct Options {
        // Loads the person-segmentation network (256x256 RGB 0..1 in, one person probability per
        // input pixel out); null or a loader that fails leaves person segmentation unavailable.
        ModelLoader loadPersonModel;
        // Load the face detector (FaceDetector's near and far networks) and the face-mesh network that
        // confirms its faces, on the first analysis that looks for the face itself. Without the near
        // detector or the mesh (null, or a loader that fails) the analyses see no face but the
        // tracker's; without the far detector only faces near the camera.
        ModelLoader loadFaceDetector;
        ModelLoader loadFarFaceDetector;
        ModelLoader loadFaceMesh;
        // Wall-clock seconds, for the analysis intervals and the log's rows.
        std::function<double()> clock;
        bool log = false;                // the "QLMaskLog" preference: write mask.csv
        std::filesystem::path logFolder; // empty: the logs folder (logsFolder())
    };

    QLPerception(std::shared_ptr<tavrilo::gpu::Device> device, Options options);
    // Finishes the work queued so far, then joins both queues and closes the log.
    ~QLPerception();
    QLPerception(const QLPerception&) = delete;
    QLPerception& operator=(const QLPerception&) = delete;

    // ---- capture queue, every frame ----
    // Records the frame size; a skin segmentation would start here (there is no segmentation model).
    void startSkinForFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer, double time);
    // Composes the mask for the frame at `time` and publishes it. `faceOutline` is the tracked face's
    // 36-point oval or null; `keepOut` the outlines where skin is not cleaned.
    void composeMasksAtTime(double time, const std::vector<qls::float2>* faceOutline, float edgeShare,
                            std::span<const qlet::skin::Outline> keepOut);
    // With the log on, appends the tracked face's place (the mean of its oval) to it; called while a
    // tracked face exists.
    void logFacePoints(const qlet::perception::TrackedFace& face);
    // Starts one analysis when the schedule allows; copies everything it keeps. `meshFace` is null
    // without a working face tracker, else the tracked face when it is visible above 0.5; without a
    // tracked face the analysis looks for the face itself.
    void offerFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer,
                    const qls::CameraFrameParams& params, const qls::PipelineUniforms& uniforms,
                    std::shared_ptr<const qlet::lut::CubeLut> inputLut,
                    const std::optional<qlet::perception::TrackedFace>* meshFace);

    // ---- published results, any thread ----
    // The newest 256x256 RGBA8 mask (R = G skin, B body skin, A 1 - keep-out), or null before the
    // first composition.
    std::shared_ptr<tavrilo::gpu::Texture> personMask() const;
    // The newest smoothed person mask (R8 at the network's output size), or null.
    std::shared_ptr<tavrilo::gpu::Texture> figureMask() const;
    qlet::pipeline::Plane<float> personMaskCopy() const;
    std::optional<qlet::pipeline::FaceBox> faceBox() const;
    qlet::skin::SkinModel skinModel() const;
    // The face samples of the last analysis that fitted a model, and the frame size they were taken at.
    std::vector<qlet::skin::FaceSample> faceSamples(qls::float2* frameSize) const;

    // ---- properties ----
    bool personNeeded() const { return personNeeded_.load(); }
    void setPersonNeeded(bool needed) { personNeeded_.store(needed); }
    bool faceDetected() const { return faceDetected_.load(); }
    bool skinSegmented() const { return skinSegmented_.load(); }
    double milliseconds() const { return milliseconds_.load(); }
    double segmenterMilliseconds() const { return segmenterMilliseconds_.load(); }
    // Why the skin segmentation model is not available; nothing while it loads or once it has.
    std::optional<tavrilo::text::Message> segmenterFailure() const;
    // Why person segmentation is not available; nothing while its network loads or once it has.
    std::optional<tavrilo::text::Message> personFailure() const;
    // The person-segmentation network has loaded and runs in each analysis.
    bool personReady() const { return personReady_.load(); }

    // Waits until both queues have run everything queued so far (the model load included).
    void waitForIdle();

private:
    struct Analysis;
    void loadPersonModel();
    void analyze(const Analysis& analysis);
    // Runs the person network on the frame; false (reason in `error`) when it cannot.
    bool segmentPerson(const tavrilo::platform::PixelBuffer& buffer, const qls::CameraFrameParams& params,
                       std::vector<std::uint8_t>& mask, int& width, int& height,
                       tavrilo::text::Message& error);
    void updateFigure(std::vector<std::uint8_t> mask, int width, int height);
    // The largest face the detector finds in the frame and the face mesh confirms (perception queue).
    std::optional<qlet::face::FaceBox> detectFace(const tavrilo::platform::PixelBuffer& buffer,
                                                  const qls::CameraFrameParams& params);
    void loadFaceDetector();
    void uploadSkin(std::vector<float> skin, double time);

    std::shared_ptr<tavrilo::gpu::Device> device_;
    Options options_;

    // Perception queue: analyses, the person network and the figure mask.
    std::atomic<bool> busy_{false};
    double lastStart_ = -1e9; // capture queue
    std::unique_ptr<qlet::neural::NeuralModel> personModel_;
    std::vector<float> personInput_;
    std::vector<qlet::neural::Tensor> personOutputs_;
    std::vector<float> maskHistory_;
    int maskWidth_ = 0;
    int maskHeight_ = 0;
    // The figure's pixels, into the first of them nothing holds.
    std::array<std::shared_ptr<std::vector<std::uint8_t>>, 3> figurePixels_;
    int figureIndex_ = 0;
    std::unique_ptr<qlet::face::FaceDetector> detector_;
    std::unique_ptr<qlet::face::QLFaceMesh> faceMesh_; // with detector_
    bool detectorTried_ = false;
    std::vector<qls::float2> meshPoints_;

    // Guards every published result below.
    mutable std::mutex mutex_;
    qlet::skin::SkinModel model_ = qlet::skin::genericSkinModel();
    bool haveFaceModel_ = false;
    std::shared_ptr<tavrilo::gpu::Texture> publishedMask_;
    struct AxisEntry {
        double time = -1;
        qlet::skin::FaceAxis axis;
    };
    std::array<AxisEntry, 32> faceTrack_;
    std::uint64_t faceTrackNext_ = 0;
    double maskTime_ = 0;
    std::shared_ptr<const qlet::skin::SkinMaps> maps_;
    std::shared_ptr<tavrilo::gpu::Texture> publishedFigure_;
    qlet::pipeline::Plane<float> maskCopy_;
    std::optional<qlet::pipeline::FaceBox> faceBox_;
    std::vector<qlet::skin::FaceSample> faceSamples_;
    qls::float2 faceFrameSize_;
    std::optional<tavrilo::text::Message> segmenterFailure_;
    std::optional<tavrilo::text::Message> personFailure_;

    // Capture queue: what the published mask was composed from. A frame whose inputs are all the
    // same (a still face, or none, and the same maps) keeps that mask instead of composing it again.
    struct MaskInputs {
        std::shared_ptr<const qlet::skin::SkinMaps> maps;
        int frameWidth = 0;
        int frameHeight = 0;
        bool face = false;
        std::vector<qls::float2> outline;
        std::optional<qlet::skin::FaceAxis> axis;
        float edgeShare = 0;
        std::vector<std::vector<qls::float2>> keepOut;

        // Whether a mask composed from these inputs would be the one composed from the kept ones.
        bool matches(const std::shared_ptr<const qlet::skin::SkinMaps>& maps, int width, int height,
                     const std::vector<qls::float2>* faceOutline,
                     const std::optional<qlet::skin::FaceAxis>& axis, float edgeShare,
                     std::span<const qlet::skin::Outline> keepOut) const;
        // Keeps these inputs as the published mask's.
        void take(const std::shared_ptr<const qlet::skin::SkinMaps>& maps, int width, int height,
                  const std::vector<qls::float2>* faceOutline,
                  const std::optional<qlet::skin::FaceAxis>& axis, float edgeShare,
                  std::span<const qlet::skin::Outline> keepOut);
    };
    MaskInputs composedFrom_;
    // Capture queue: the mask composition, into the first of these pixels nothing holds.
    std::array<std::shared_ptr<std::vector<std::uint8_t>>, 3> maskPixels_;
    int maskIndex_ = 0;
    std::vector<float> composeScratch_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    // Skin queue: map smoothing and every row of the log (its one writer).
    qlet::skin::MapHistory history_;
    std::FILE* maskLog_ = nullptr;  // set only at creation
    std::vector<float> lastLogged_; // the skin map of the last "m" row

    std::atomic<bool> segmenterReady_{false};
    std::atomic<bool> personReady_{false};
    std::atomic<bool> personNeeded_{false};
    std::atomic<bool> faceDetected_{false};
    std::atomic<bool> skinSegmented_{false};
    std::atomic<double> milliseconds_{0};
    std::atomic<double> segmenterMilliseconds_{0};

    // Last, so they are drained and joined before anything their work uses goes.
    std::unique_ptr<tavrilo::platform::SerialQueue> skinQueue_;
    std::unique_ptr<tavrilo::platform::SerialQueue> queue_;
};
