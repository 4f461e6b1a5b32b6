// The frame engine: captures camera frames (or takes frames offered from outside), grades each one
// with the live look on the compute device, and hands the finished frames to the preview and to the
// frame server. The application model creates one engine at start and keeps it; every operation
// here is called from the main thread unless said otherwise, and every property may be set from any
// thread while the frame loop reads it.
#pragma once

#include "backends/gpu/camera_formats.h"
#include "backends/gpu/dof_passes.h"
#include "backends/gpu/motion_blur.h"
#include "backends/gpu/pipelines.h"
#include "backends/gpu/ql_auto_variants.h"
#include "backends/gpu/ql_skin_check.h"
#include "backends/gpu/thermal_budget.h"
#include "core/analysis/auto_frames.h"
#include "core/analysis/auto_sampling.h"
#include "core/analysis/auto_solver.h"
#include "core/face/makeup_trust.h"
#include "core/lut/cube.h"
#include "core/pipeline/composition.h"
#include "core/style/style.h"
#include "engine/depth/ql_depth.h"
#include "engine/perception/face_source.h"
#include "engine/perception/ql_perception.h"
#include "engine/style/ql_error.h"
#include "engine/style/ql_style_file.h"
#include "engine/texture/ql_texture_layer.h"
#include "platform/defaults/user_defaults.h"
#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/publish/frame_server.h"
#include "platform/system/system_status.h"
#include "platform/text/message.h"
#include "platform/video/capture.h"
#include "qls_frame.h"
#include "qls_pipeline.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qlet::gpu {
class GlowPasses;
class DenoisePasses;
} // namespace qlet::gpu

// A camera as the engine lists it.
class QLCameraDevice {
public:
    explicit QLCameraDevice(const tavrilo::platform::CaptureDeviceInfo& device)
        : isBuiltIn_(device.isBuiltIn), isContinuity_(device.isContinuity), isFile_(device.isFile),
          uniqueID_(device.uniqueID), name_(device.name) {}

    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& name() const { return name_; }
    bool isBuiltIn() const { return isBuiltIn_; }
    bool isContinuity() const { return isContinuity_; }
    // A video or picture file played as a camera.
    bool isFile() const { return isFile_; }

private:
    bool isBuiltIn_;
    bool isContinuity_;
    bool isFile_;
    std::string uniqueID_;
    std::string name_;
};

// Why the camera asked for last gives no frames.
struct QLCameraFailure {
    bool started = false; // true: the stream ran and then broke; false: it never started
    tavrilo::text::Message reason; // the platform's (or the engine's, for an unknown camera)

    friend bool operator==(const QLCameraFailure&, const QLCameraFailure&) = default;
};

// A point in frame coordinates divided by the frame's width and height.
struct QLFacePoint {
    double x = 0;
    double y = 0;
};

class QLCameraEngine : public std::enable_shared_from_this<QLCameraEngine> {
public:
    // What the engine is made with; every member has a default for the running application.
    struct Options {
        // The compiled-in kernels of the CPU device. Empty: the program's frame kernels.
        std::span<const tavrilo::gpu::KernelDescriptor> kernels;
        // The kernel text a GPU device compiles. Empty: the program's.
        std::string_view kernelText;
        // The compute device, used as it is (tests). Null: the device the "QLComputeDevice" setting
        // or the TAVRILO_DEVICE variable asks for ("auto": a graphics card that passes the start-up
        // check, else the processor; "cpu"; "vulkan": any Vulkan device, a software one included),
        // the processor whenever the graphics card cannot run the frames. The frames start on the
        // processor at once and move to the card when its kernels are made and checked.
        std::function<std::shared_ptr<tavrilo::gpu::Device>()> makeDevice;
        // The frames run on the processor whatever the setting, the variable or makeDevice ask for:
        // the engine its owner makes after a graphics card was lost.
        bool processorOnly = false;
        std::shared_ptr<tavrilo::platform::CaptureSystem> captureSystem;
        std::shared_ptr<tavrilo::platform::UserDefaults> defaults;
        std::shared_ptr<tavrilo::platform::FrameServerProvider> frameServers;
        // The machine's thermal state 0..3 (read on each frame) and low-power mode.
        std::function<int()> thermalState;
        std::function<bool()> lowPowerMode;
        // Seconds on a monotonic clock, for the statistics window, external frames and the intervals
        // of the analyses beside the frame loop.
        std::function<double()> clock;
        // Loads the person-segmentation network; null: "selfie.onnx" in resourcesFolder()/models. A
        // loader that gives null leaves person segmentation unavailable.
        QLPerception::ModelLoader loadPersonModel;
        // Makes a face tracker when a feature first needs faces; null: the face tracker on the ONNX
        // models in resourcesFolder()/models, logging when "QLFaceLog" is set. A maker that gives null
        // tracks no face.
        std::function<std::shared_ptr<qlet::perception::FaceSource>()> makeFaceTracking;
        // Loads the face detector: once per request for the one that keeps faces out of a
        // style-transfer reference's colours, once for perception's, which finds the face while no
        // tracked face is visible (with "blazeface-back.onnx" for faces farther away and
        // "facemesh.onnx" to confirm them). Null:
        // "blazeface.onnx" in resourcesFolder()/models. A loader that gives null finds no faces.
        QLPerception::ModelLoader loadFaceDetector;
        // The film textures shipped with the application; empty: resourcesFolder()/Textures.
        std::filesystem::path texturesFolder;
        // Where the completions of the skin check and of snapshots go; null: the skin check's run on
        // its queue, a snapshot's on the thread that wrote the files.
        std::shared_ptr<tavrilo::platform::MainQueue> mainQueue;
        // Reads a file of the LUT folder, refusing one larger than the limit (bytes); null: readLutFile.
        std::function<std::optional<std::string>(const std::filesystem::path&, std::size_t)> readLutFile;
        // Tests: steps of the graphics card's start beside the first frames, each called on the thread
        // that takes the step, which waits for it. `stop` is the start's own, requested when the engine
        // ends, so a hook that holds its step can wait for it too (std::condition_variable_any).
        struct DeviceStartHooks {
            // Before one of the card's kernels is compiled (see gpu::vulkan::DeviceOptions).
            std::function<void(std::string_view kernel, const std::stop_token& stop)> beforeCompile;
            // Once the card has passed its check, before it takes the frames over.
            std::function<void(const std::stop_token& stop)> beforeHandOver;
        };
        DeviceStartHooks deviceStartHooks;
    };

    // A new engine, or null with the error set (error may be null).
    static std::shared_ptr<QLCameraEngine> createWithError(QLError* error);
    static std::shared_ptr<QLCameraEngine> createWithError(Options options, QLError* error);
    ~QLCameraEngine();

    QLCameraEngine(const QLCameraEngine&) = delete;
    QLCameraEngine& operator=(const QLCameraEngine&) = delete;

    // The device that runs the frames now. Any thread.
    std::shared_ptr<tavrilo::gpu::Device> device() const;
    // The GPU kernel text carried in the program; empty in a build without a GPU device.
    static std::string_view programKernelText();

    // ---- cameras ----
    std::vector<QLCameraDevice> availableCamerasWithContinuity(bool continuity) const;
    bool startCameraWithID(const std::string& uniqueID, QLError* error);
    std::vector<int> resolutionsForCameraID(const std::string& uniqueID) const;
    std::vector<int> frameRatesForCameraID(const std::string& uniqueID, int resolution) const;
    void setCinema24Enabled(bool enabled);
    bool cinema24Enabled() const;
    void stop();
    void beginExternalCamera();
    // Why the camera asked for last gives no frames: its start failed, at once or on the session
    // queue, or its stream broke. Nothing while it runs or when none was asked for; the next start,
    // stop or switch to external frames clears it. Each failure is logged once, where it is noticed.
    // Any thread.
    std::optional<QLCameraFailure> cameraFailure() const;
    // Any thread. Dropped, uncounted, unless the engine takes external frames and none is pending.
    void offerExternalFrame(std::shared_ptr<tavrilo::platform::PixelBuffer> buffer);
    // Waits until the session queue and the capture queue have run everything queued so far.
    void waitForQueues();
    // The serial queue the whole frame loop runs on ("Quillet.capture").
    const std::shared_ptr<tavrilo::platform::SerialQueue>& captureQueue() const { return captureQueue_; }
    // Frames that got an in-flight slot and their textures so far.
    std::uint32_t framesStarted() const { return framesStarted_.load(); }
    // Frames whose GPU work has completed (or failed) so far.
    std::uint32_t framesFinished() const;

    // ---- frames ----
    // The frame loop; capture queue only (public for the capture handler and tests).
    void processCameraPixels(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer, double time);
    // The newest finished preview frame, or null.
    std::shared_ptr<tavrilo::gpu::Texture> latestFrame() const;
    // The newest finished output frame (before preview overlays), or null.
    std::shared_ptr<tavrilo::gpu::Texture> latestOutputFrame() const;
    bool syphonHasClients() const;
    // The outputs' own lines for the user (PipeWire and the V4L2 loopback), empty when none.
    std::vector<tavrilo::text::Message> outputStatus() const;

    // ---- statistics and thermal state ----
    double framesPerSecond() const { return statistics()->framesPerSecond(); }
    double gpuMilliseconds() const { return statistics()->gpuMilliseconds(); }
    double cinemaGpuMilliseconds() const { return statistics()->cinemaGpuMilliseconds(); }
    std::int64_t droppedFrames() const { return statistics()->droppedFrames(); }
    bool gpuNearFrameBudget() const { return statistics()->gpuNearFrameBudget(); }
    // Whether the frames run on a graphics card; the statistics above then time it, else the
    // processor's cores.
    bool framesOnGpu() const { return framesOnGpu_.load(std::memory_order_acquire); }
    // The graphics card whose kernels are being made while the processor runs the frames; empty when
    // none is. Any thread.
    std::string preparingDevice() const;
    // Waits until the graphics card's start, begun beside the first frames, is over: the frames run on
    // the card, or it was given up (deviceFallback). At once when none began. Not on the capture queue.
    void waitForDeviceStart();
    // Device settings the engine could not follow as given; fixed once the engine is made, and each
    // logged then.
    struct DeviceSettingProblems {
        std::string unknownChoice;           // a value of the choice that names no device
        std::string choiceSource;            // where it came from: "TAVRILO_DEVICE" or "QLComputeDevice"
        std::string unreadableValidation;    // a TAVRILO_VULKAN_VALIDATION value that is no switch value
        bool validationLayerMissing = false; // validation asked for without the layer installed
        bool any() const {
            return !unknownChoice.empty() || !unreadableValidation.empty() || validationLayerMissing;
        }
    };
    const DeviceSettingProblems& deviceSettingProblems() const { return deviceSettingProblems_; }
    // Why the graphics card asked for, or found, does not run the frames (they run on the processor);
    // empty when it does or none was there to use. Any thread may ask, while frames run.
    tavrilo::text::Message deviceFallback() const;
    // Whether the device was lost while frames ran: no later frame of this engine completes, so its
    // owner makes a new engine on the processor.
    bool deviceLost() const;
    // Called once when the device is lost (at once when it already is), on the thread that finds it
    // lost: never the capture queue, never under the engine's locks. The handler only hands the news
    // on. Replaces the handler set before; the engine drops it when it ends and calls it no more.
    void setDeviceLostHandler(std::function<void()> handler);
    bool cinemaReduced() const { return suspension_.reduced(); }
    bool cinemaSuspended() const { return suspension_.suspended(); }
    void resumeCinemaMode() { suspension_.resume(); }
    int thermalLevel() const;
    bool lowPowerMode() const;
    // The budget the last frame ran with (its depth interval and disc samples go to the depth and
    // depth-of-field passes).
    qlet::pipeline::CinemaBudget lastCinemaBudget() const;

    // ---- style bridge ----
    static int maxDenoiseStrength() { return 60; }
    std::optional<std::string> setSetting(const std::string& key, std::int64_t value);
    // The key's value, or nothing for an unknown key, a group or a member that is not a number.
    std::optional<std::int64_t> valueForSetting(const std::string& key) const;
    void resetStyle();
    void resetSettings();
    std::optional<tavrilo::text::Message> applyStyleJSON(const std::string& json);
    std::string styleJSONWithName(const std::string& name, const std::string& createdAt,
                                  const std::optional<std::string>& textureFile) const;
    std::optional<tavrilo::text::Message> setLUTFile(const std::string& fileName);
    std::optional<std::string> lutFile() const;
    std::optional<tavrilo::text::Message> lutNotice() const;
    std::optional<tavrilo::text::Message> setInputLUTFile(const std::string& fileName, double gamma);
    // The input LUT's table, shared with analyses that decode camera pixels; null without one.
    std::shared_ptr<const qlet::lut::CubeLut> inputLutTable() const;
    void setTextureSource(std::int64_t source, const std::optional<std::string>& file);
    // The texture layer's load problem, whether it plays a video, and a video from its start again.
    std::optional<tavrilo::text::Message> textureNotice() const { return textureLayer_->notice(); }
    bool textureIsVideo() const { return textureLayer_->isVideo(); }
    void restartTexture() { textureLayer_->restart(); }
    const std::shared_ptr<QLTextureLayer>& textureLayer() const { return textureLayer_; }
    // The pipeline uniforms with the loaded LUT's amount and size, as the next frame copies them.
    qls::PipelineUniforms uniforms() const;
    // The 3D texture of a table: size³ texels of RGBA16Float, red fastest; null when it cannot be made.
    std::shared_ptr<tavrilo::gpu::Texture> textureForLUT(const qlet::lut::CubeLut& table) const;
    static std::shared_ptr<tavrilo::gpu::Texture> textureForLUT(tavrilo::gpu::Device& device,
                                                                const qlet::lut::CubeLut& table);

    void setLutDirectory(std::optional<std::string> directory);
    std::optional<std::string> lutDirectory() const;

    // ---- properties ----
#define QL_ENGINE_PROPERTY(Type, name, Name, initial)                                                        \
public:                                                                                                      \
    Type name() const { return name##_.load(); }                                                             \
    void set##Name(Type value) { name##_.store(value); }                                                     \
                                                                                                             \
private:                                                                                                     \
    std::atomic<Type> name##_{initial};

    QL_ENGINE_PROPERTY(bool, externalInputRec709, ExternalInputRec709, false)
    QL_ENGINE_PROPERTY(bool, compareEnabled, CompareEnabled, false)
    QL_ENGINE_PROPERTY(bool, showSkinMask, ShowSkinMask, false)
    QL_ENGINE_PROPERTY(bool, skinCheckEnabled, SkinCheckEnabled, false)
    QL_ENGINE_PROPERTY(std::int64_t, vectorscopeZoom, VectorscopeZoom, 2)
    QL_ENGINE_PROPERTY(bool, syphonEnabled, SyphonEnabled, true)
    QL_ENGINE_PROPERTY(bool, syphonLinearForOBS, SyphonLinearForOBS, true)
    QL_ENGINE_PROPERTY(std::int64_t, denoiseStrength, DenoiseStrength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, aperture, Aperture, 60)
    QL_ENGINE_PROPERTY(std::int64_t, cameraResolution, CameraResolution, 0)
    QL_ENGINE_PROPERTY(std::int64_t, cameraFrameRate, CameraFrameRate, 0)
    QL_ENGINE_PROPERTY(bool, compositionAuto, CompositionAuto, false)
    QL_ENGINE_PROPERTY(std::int64_t, textureSourceValue, TextureSourceValue, 0)
    QL_ENGINE_PROPERTY(std::int64_t, textureBlend, TextureBlend, 0)
    QL_ENGINE_PROPERTY(std::int64_t, textureAmount, TextureAmount, 0)
    QL_ENGINE_PROPERTY(std::int64_t, textureScale, TextureScale, 50)
    QL_ENGINE_PROPERTY(bool, textureLoop, TextureLoop, true)
    QL_ENGINE_PROPERTY(double, cinemaBarsRatio, CinemaBarsRatio, 0)
    QL_ENGINE_PROPERTY(std::int64_t, shutterAngle, ShutterAngle, 180)
    QL_ENGINE_PROPERTY(bool, cameraSupports24, CameraSupports24, false)
    QL_ENGINE_PROPERTY(bool, facePointsEnabled, FacePointsEnabled, false)
    QL_ENGINE_PROPERTY(bool, makeupEnabled, MakeupEnabled, false)
    QL_ENGINE_PROPERTY(std::int64_t, lipsStrength, LipsStrength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, lipsFeather, LipsFeather, 0)
    QL_ENGINE_PROPERTY(std::int64_t, blushStrength, BlushStrength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, browStrength, BrowStrength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, linerStrength, LinerStrength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, lashStrength, LashStrength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, wingLength, WingLength, 0)
    QL_ENGINE_PROPERTY(std::int64_t, wingLift, WingLift, 50)
    QL_ENGINE_PROPERTY(std::int64_t, wingWidth, WingWidth, 50)
    QL_ENGINE_PROPERTY(std::int64_t, contourStrength, ContourStrength, 0)
#undef QL_ENGINE_PROPERTY

public:
    // Colours are copied under their own lock.
    std::optional<QLColor> lipsColor() const;
    void setLipsColor(std::optional<QLColor> color);
    std::optional<QLColor> blushColor() const;
    void setBlushColor(std::optional<QLColor> color);
    // The depth-of-field switch: tells perception whether the person mask is needed, makes the depth
    // estimator the first time it is switched on and starts it. Depth of field is drawn while the
    // flag is on, a disparity map exists and the aperture is above 0.
    void setDepthOfFieldEnabled(bool enabled);
    bool depthOfFieldEnabled() const;
    // The cinema panel's depth line, or nothing while depth of field is off or suspended.
    std::optional<tavrilo::text::Message> depthStatus() const;
    // The cinema panel's 24 fps line, or nothing while 24 fps is off or the cinema mode suspended.
    std::optional<tavrilo::text::Message> motionStatus() const;
    // The motion-blur processor, made on the first 24 fps frame; null before.
    std::shared_ptr<QLMotionBlur> motionBlur() const;
    // The preview's format text: size, pixel type, matrix and curve; none before the first frame.
    tavrilo::text::Message formatDescription() const;

    // ---- perception ----
    const std::shared_ptr<QLPerception>& perception() const { return perception_; }
    bool faceDetected() const { return perception_->faceDetected(); }
    double perceptionMilliseconds() const { return perception_->milliseconds(); }
    double segmenterMilliseconds() const { return perception_->segmenterMilliseconds(); }
    std::optional<tavrilo::text::Message> segmenterFailure() const { return perception_->segmenterFailure(); }
    // Why person segmentation, which the skin map then comes from, is not available; nothing while its
    // network loads or once it has.
    std::optional<tavrilo::text::Message> personSegmentationFailure() const {
        return perception_->personFailure();
    }
    // The depth estimator, made by the first switch-on of depth of field; null before.
    std::shared_ptr<QLDepth> depth() const;

    // ---- face points of the overlay ----
    // Tracked face points in the shown frame, x to the right and y downward, each divided by the
    // tracked frame's width and height: the outline points and the points derived from the face mesh.
    // Empty without a tracker or a face.
    std::vector<QLFacePoint> facePoints() const;
    std::vector<QLFacePoint> faceMeshPoints() const;
    // How visible the tracked face is at the newest frame's time, 0 to 1; 0 without a tracked face.
    double facePointsVisibility() const;
    // Width over height of the last frame the face tracker analysed; 0 without one.
    double frameAspect() const;
    // The face tracker's figures for the status poll: analysis time per frame (ms), analyses per
    // second, whether the last analysis found a face, face-mesh time (ms), the mean frame-to-frame
    // step of the filtered and of the raw lid, brow and iris points (pixels), and why the face models
    // are not available. Zeros, false and nothing while no feature keeps a tracker.
    double facePointsMilliseconds() const;
    double facePointsRate() const;
    bool facePointsFound() const;
    double faceMeshMilliseconds() const;
    double faceMeshFilteredStep() const;
    double faceMeshRawStep() const;
    std::optional<tavrilo::text::Message> faceMeshFailure() const;
    // The same steps over all the face's points (pixels), the face finder's confidence (0..1), whether
    // the last analysis's face mesh found a face, and the head's turn in degrees (positive: towards
    // the frame's larger x). Zeros and false while no feature keeps a tracker.
    double faceRawStep() const;
    double faceFilteredStep() const;
    double faceLandmarkConfidence() const;
    bool faceMeshFound() const;
    double faceYawDegrees() const;

    // ---- skin check and vectorscope ----
    using SkinCheckCompletion = std::function<void(std::shared_ptr<const QLSkinCheck>)>;
    // The settings the step changes (key to new value), or nothing without a result; and whether the
    // skin was already inside its zones.
    using SkinStepCompletion =
        std::function<void(std::optional<std::map<std::string, std::int64_t>> changes, bool done)>;
    // Both copy the face samples, the skin model, the look and the scene here and compute on the
    // skin-check queue ("Quillet.skincheck"); the completion gets null or nothing with fewer than
    // 50 face samples.
    void checkSkinWithCompletion(SkinCheckCompletion completion);
    void autoSkinStepWithCompletion(SkinStepCompletion completion);
    // After a frame whose preview overlay counted the scope (GPU completion thread): keeps the counts
    // when `keep`, then clears the counters for the next counted frame.
    void takeScopeCounts(bool keep);
    // The last kept counts (all pixels, then skin pixels); empty before the first counted frame.
    std::vector<std::uint32_t> scopeCounts() const;
    // The picture of the last counts, or nothing before any.
    std::optional<QLVectorscopeImage> vectorscopeImage() const;

    // ---- automatic correction and style transfer ----
    using FramesCompletion = std::function<void(const qlet::analysis::AutoFrames& frames)>;
    // Takes up to 20 frames within 3 seconds from the frame loop, samples each on a coarse grid on the
    // automatic-correction queue ("Quillet.auto") and calls `completion` there once with them (there
    // may be none). A request made while a collection runs is dropped and its completion never runs.
    void collectFramesThen(FramesCompletion completion);
    using AutoCompletion =
        std::function<void(std::map<std::string, std::int64_t> values, tavrilo::text::Message summary,
                           std::shared_ptr<const QLAutoVariants> variants)>;
    // Collects frames, solves them and renders the variants on the automatic-correction queue; the
    // completion runs once on `mainQueue` (on that queue without one), with no variants when no frame
    // came. Dropped like collectFramesThen while a collection runs. Nothing is applied.
    void runAutoWithCompletion(AutoCompletion completion);
    // Three previews of the middle frame along the result's variant axis, on the live look and scene
    // with `values` applied; automatic-correction queue only (it reads the grid of the last frame).
    std::shared_ptr<const QLAutoVariants> variantsFor(const qlet::analysis::AutoResult& result,
                                                      const std::map<std::string, std::int64_t>& values,
                                                      const qlet::analysis::AutoFrames& frames);
    // Samples one frame handed over by the frame loop into the running collection; ignored when none
    // runs. Automatic-correction queue only (public for tests).
    void collectAutoFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer,
                          const qls::CameraFrameParams& params, const qls::PipelineUniforms& uniforms,
                          const std::shared_ptr<const qlet::lut::CubeLut>& inputLut);
    // Ends the running collection and delivers its frames; automatic-correction queue only.
    void finishCollection();
    // The queue the collections, the solves and the previews run on, in order ("Quillet.auto").
    tavrilo::platform::SerialQueue& autoQueue() const { return *autoQueue_; }
    // Style transfer: values (every tone, saturation, density, toning and HSL key), the summary and the
    // reference's thumbnail (base64 JPEG; none when it does not encode), or only an error.
    using TransferCompletion = std::function<void(std::optional<std::map<std::string, std::int64_t>> values,
                                                  std::optional<tavrilo::text::Message> summary,
                                                  std::optional<std::string> thumbnail,
                                                  std::optional<tavrilo::text::Message> error)>;
    // Reads the picture (PNG or JPEG) on the shared worker pool, then collects frames (collectFramesThen)
    // and solves them on the automatic-correction queue with the scene correction live now. The
    // completion runs once on `mainQueue` (on the solving thread without one); a request made while a
    // collection runs is dropped with it. Nothing is applied.
    void transferStyleFromImageAtURL(const std::filesystem::path& file, TransferCompletion completion);
    // Marks the live look as made from a reference with this thumbnail, or by hand with none.
    void setStyleReferenceThumbnail(std::optional<std::string> thumbnailBase64);

    // ---- automatic framing ----
    // While the continuous mode is on or a one-shot framing measures, the frame loop tracks faces.
    bool compositionNeedsFace() const;
    // Switches the continuous mode off and measures the face over the next 15 frames that show one.
    void composeOnce();
    // Shows this framing from the next frame on, without gliding; the continuous mode is kept.
    void setCompositionAngle(double angle, double zoom, double centerX, double centerY);
    // Switches the continuous mode off; the shown values are the identity at once.
    void resetComposition();
    // The shown framing: angle (radians), zoom, centre x and y (shares of the frame).
    std::array<double, 4> compositionValues() const;
    // A one-shot framing gave up: no face for 3 seconds.
    bool compositionFaceMissing() const;
    bool compositionMeasuring() const;
    // One step of the framing for a frame at `time` seconds; capture queue only (public for tests).
    qlet::pipeline::CompositionView stepComposition(const std::optional<qlet::perception::TrackedFace>& face,
                                                    double time, int width, int height);

    // ---- snapshots ----
    // Called once with the written base path (the folder and the time name, without suffix) or with
    // an error sentence.
    using SnapshotCompletion =
        std::function<void(std::optional<std::string> basePath, tavrilo::text::Message error)>;
    // Saves the next frame that gets an in-flight slot and completes as three PNG pictures (input,
    // output, mask) and a settings text in `directory`. A request not yet taken is merged into this
    // one: the folder is this one's, and both completions get its answer. A frame whose device work
    // fails writes nothing: on a lost device the request waits for the engine that follows (see
    // takeSnapshotRequest), otherwise it is answered with the failure. A request no frame will take
    // is answered with the failure when the engine goes. Any thread.
    void saveSnapshotToDirectory(std::filesystem::path directory, SnapshotCompletion completion);
    // Takes back the request no frame has taken yet, for another engine to take, after the frames in
    // flight finished (one that failed has given its request back by then); false when there is none
    // (a frame that took it calls its completion). Blocks while frames are in flight; any thread but
    // the engine's own.
    bool takeSnapshotRequest(std::filesystem::path& directory, SnapshotCompletion& completion);
    // The answer of a snapshot that could not be made, on `mainQueue` (or on this thread without one).
    static void answerSnapshotFailure(SnapshotCompletion completion,
                                      const std::shared_ptr<tavrilo::platform::MainQueue>& mainQueue);
    // The pictures of one frame: 8-bit BGRA rows of width × 4 bytes, in the order input, output, mask.
    struct SnapshotPicture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bgra;
    };
    // Writes the pictures (mirrored left to right when `mirrored`, as the preview shows a camera) and
    // the text under a new time-named base in `directory`, all four or none, never over an existing
    // file; the result goes to `completion` on `mainQueue` (or on this thread without one).
    static void writeSnapshot(const std::array<SnapshotPicture, 3>& pictures, const std::string& settings,
                              const std::filesystem::path& directory, bool mirrored,
                              SnapshotCompletion completion,
                              const std::shared_ptr<tavrilo::platform::MainQueue>& mainQueue);
    // Completes the snapshots in `directory` that a writer killed part-way through placing its files
    // left without all four; for the start of the application. Returns how many files it placed.
    static std::size_t finishInterruptedSnapshots(const std::filesystem::path& directory);

    struct Private; // what the frame loop's completion handlers share with the engine

private:
    explicit QLCameraEngine(Options options);
    bool initWithError(QLError* error);
    // The engine's pipelines and pass objects on `device`; false with the creation error.
    // On a GPU device `alongside` runs with the library beside the owners' pipelines.
    struct DeviceKit;
    bool makePipelines(const std::shared_ptr<tavrilo::gpu::Device>& device, tavrilo::text::Message& message,
                       DeviceKit& kit);
    // The pipelines, passes and fixed textures of `device`; false with the creation error.
    bool makeDeviceKit(const std::shared_ptr<tavrilo::gpu::Device>& device, tavrilo::text::Message& message,
                       DeviceKit& kit);
    // Makes `kit` the one the frames run on; capture queue, or before the first frame.
    void installDeviceKit(DeviceKit&& kit);
    // Beside the first frames: the GPU device the choice allows, with its kernels made and its start-up
    // check passed, handed to the capture queue to run the frames from the next one on; when it fails,
    // deviceFallback_ says why where that is news to the user, and the frames stay on the processor.
    void startGpuDevice(const std::string& choice);
    void prepareGpuDevice(const std::string& choice, bool validation);
    // Capture queue: the frames in flight finish on the processor, then the card runs the next ones.
    void adoptGpuDevice(const std::shared_ptr<DeviceKit>& kit);
    void endGpuStart(tavrilo::text::Message fallback);
    // A frame the card cannot run: the owner hears of it as of a lost device, and the frames go to
    // the processor. Capture queue.
    void failFrameOnCard(tavrilo::text::Message reason);
    // `texture` on the device the frames run on: a picture made on the processor before the frames
    // moved to the card is copied (each frame, until its maker makes its next one on the card).
    std::shared_ptr<tavrilo::gpu::Texture>
    onFrameDevice(const std::shared_ptr<tavrilo::gpu::Texture>& texture);
    std::string deviceChoice();
    static constexpr const char* kDeviceKey = "QLComputeDevice";
    static constexpr const char* kDeviceAuto = "auto";
    static constexpr const char* kDeviceCpu = "cpu";
    static constexpr const char* kDeviceVulkan = "vulkan";

    const std::shared_ptr<qlet::gpu::FrameStatistics>& statistics() const;

    // Frame loop pieces.
    std::shared_ptr<tavrilo::gpu::Texture> nextOutputTexture(int width, int height);
    std::shared_ptr<tavrilo::gpu::Texture> previewTextureFor(const tavrilo::gpu::Texture& output);
    std::shared_ptr<tavrilo::gpu::Texture> syphonLinearFrame(int width, int height);
    void updateFormatDescription(tavrilo::text::Message description);
    // The face tracker's figures; zeros without a tracker.
    qlet::perception::FaceFigures faceFigures() const;
    // The face tracker as it is now; null while no feature keeps one.
    std::shared_ptr<qlet::perception::FaceSource> currentFaceTracking() const;
    // The points of outlines [from, to) of the tracked face at the newest frame's time.
    std::vector<QLFacePoint> facePointsFrom(int from, int to) const;

    // Style bridge pieces; the `Locked` ones run with settingsMutex_ held.
    void applyLutAmountCapLocked();
    void rebuildUniformsLocked();
    // Changes the look whose LUT is `lutFile` (empty: none): the LUT is read and parsed without the
    // settings lock when the name changes; then, under the lock, `changeLocked` changes the look and
    // the look, its LUT and its uniforms are swapped in together. Takes lutLoadMutex_ itself.
    void changeLook(const std::string& lutFile, const std::function<void()>& changeLocked);
    // The .cube text of a built-in look or of a file in the LUT folder; nothing when there is none.
    std::optional<std::string> lutText(const std::string& fileName) const;
    // A regular file's bytes, or nothing when it is missing, unreadable or larger than `limit`.
    static std::optional<std::string> readLutFile(const std::filesystem::path& path, std::size_t limit);

    // Camera pieces.
    // Tells the depth estimator and the face tracker that a new source begins; objectLock_ held.
    void forgetSourceLocked();
    bool startCamera(const std::string& uniqueID, std::uint64_t generation, QLError& error);
    void applyFrameRate();
    // Keeps the failure of the camera started in `generation`; a late report of a camera stopped or
    // replaced since changes nothing.
    void recordCameraFailure(std::uint64_t generation, bool started, const tavrilo::text::Message& reason);

    Options options_;
    // The frames' device and what runs on it: swapped on the capture queue when a graphics card takes
    // over, so read there; deviceMutex_ guards the pointer for other threads.
    std::shared_ptr<tavrilo::gpu::Device> device_;
    mutable std::mutex deviceMutex_; // device_ for other threads, deviceFallback_, preparingDevice_
    tavrilo::text::Message deviceFallback_;
    std::string preparingDevice_;
    std::condition_variable deviceStartOver_;
    bool deviceStarting_ = false; // under deviceMutex_
    std::atomic<bool> framesOnGpu_{false};
    // Requested when the engine ends: the card's start gives up what it has still to do.
    std::stop_source gpuStartStop_;
    std::thread gpuStart_;
    DeviceSettingProblems deviceSettingProblems_;
    // What perception, the texture layer and depth make their pictures on: the frames' device, also
    // after a graphics card took over.
    std::shared_ptr<tavrilo::gpu::Device> pictureDevice_;
    std::shared_ptr<tavrilo::gpu::CommandQueue> queue_;
    std::array<std::shared_ptr<qlet::gpu::ComputePipeline>, 8> pipelines_;
    // A still picture of the texture layer made on the processor, copied once to the card.
    std::weak_ptr<tavrilo::gpu::Texture> carriedLayerFrom_;
    std::shared_ptr<tavrilo::gpu::Texture> carriedLayer_;
    std::shared_ptr<tavrilo::gpu::Texture> emptyMask_;
    std::shared_ptr<tavrilo::gpu::Texture> emptyLut_;
    std::shared_ptr<tavrilo::gpu::Texture> neutralField_; // stands for every side field not computed
    std::shared_ptr<tavrilo::gpu::Buffer> scopeBuffer_;
    // Glow, side fields and noise reduction; the noise reduction is shared with the completion
    // handlers, which hand its statistics back.
    std::shared_ptr<qlet::gpu::GlowPasses> glowPasses_;
    std::shared_ptr<qlet::gpu::DenoisePasses> denoisePasses_;
    std::shared_ptr<tavrilo::gpu::Library> library_; // the kernels, for the motion blur made later
    bool denoiseRan_ = false; // capture queue only: noise reduction ran on an earlier frame
    // Capture queue only: the time of the newest frame delivered, and the camera's pace in seconds (0
    // before two frames).
    double lastFrameArrival_ = 0;
    double frameInterval_ = 0;

    // Settings lock and what it guards.
    mutable std::mutex settingsMutex_;
    qlet::style::StyleDocument style_;
    qlet::style::SceneCorrection correction_;
    qls::PipelineUniforms uniforms_{};
    std::string lutEmbeddedData_; // the look's "lut.data", kept out of the document (see applyStyleJSON)
    std::shared_ptr<tavrilo::gpu::Texture> lutTexture_;
    std::shared_ptr<const qlet::lut::CubeLut> lutTable_; // the table lutTexture_ holds
    std::int32_t lutSize_ = 0;
    std::string lutLoadedFile_;
    std::optional<tavrilo::text::Message> lutNotice_;
    std::shared_ptr<tavrilo::gpu::Texture> inputLutTexture_;
    std::shared_ptr<const qlet::lut::CubeLut> inputLutTable_;
    std::string inputLutFile_;
    float inputLutGamma_ = 0;
    std::optional<std::string> lutDirectory_;
    // Serialises the application's LUT loads, so a load can read its file with settingsMutex_ free.
    mutable std::mutex lutLoadMutex_;

    mutable std::mutex colourMutex_;
    std::optional<QLColor> lipsColor_;
    std::optional<QLColor> blushColor_;
    mutable std::mutex formatMutex_;
    tavrilo::text::Message formatDescription_;
    std::shared_ptr<QLPerception> perception_;
    std::shared_ptr<QLTextureLayer> textureLayer_;

    // Camera state: the session and the queue that starts and stops it, in call order.
    mutable std::recursive_mutex objectLock_;
    std::shared_ptr<tavrilo::platform::CaptureSession> session_; // written on the main thread
    std::optional<tavrilo::platform::CaptureDeviceInfo> camera_; // under objectLock_
    bool cinema24Enabled_ = false;                               // under objectLock_
    std::uint64_t cameraGeneration_ = 0;                         // under objectLock_; counts stops
    std::shared_ptr<qlet::perception::FaceSource> faceTracking_; // under objectLock_
    std::shared_ptr<QLDepth> depth_;                             // under objectLock_
    bool depthOfFieldEnabled_ = false;                           // under objectLock_
    std::optional<QLCameraFailure> cameraFailure_;               // under objectLock_
    std::unique_ptr<tavrilo::platform::SerialQueue> sessionQueue_;
    std::shared_ptr<tavrilo::platform::SerialQueue> captureQueue_;
    std::atomic<bool> externalCamera_{false};
    std::atomic<bool> externalFramePending_{false};

    // Frame loop state (capture queue only).
    std::array<std::shared_ptr<tavrilo::gpu::Texture>, 4> outputPool_;
    std::array<std::shared_ptr<tavrilo::gpu::Texture>, 4> previewPool_;
    int poolIndex_ = 0;
    std::uint32_t frameNumber_ = 0;
    std::shared_ptr<tavrilo::gpu::Texture> syphonLinearFrame_;
    qlet::gpu::DofPasses dof_;
    std::shared_ptr<tavrilo::gpu::Texture> staged_;
    std::shared_ptr<tavrilo::gpu::Texture> stagedTexture(int width, int height);
    mutable std::mutex motionMutex_; // guards the pointer for readers off the capture queue
    std::shared_ptr<QLMotionBlur> motion_;
    qlet::face::MakeupGate makeupGate_;                      // capture queue only
    std::shared_ptr<tavrilo::platform::FrameServer> syphon_; // written on the capture queue
    mutable std::mutex syphonMutex_;                         // guards writes and other threads' reads
    void replaceFrameServer(std::shared_ptr<tavrilo::platform::FrameServer> server);
    bool syphonLinear_ = false;
    std::atomic<bool> syphonHasClients_{false};
    std::atomic<double> latestFrameTime_{0};
    std::atomic<std::uint32_t> framesStarted_{0};

    std::int64_t thermalOverride_ = -1;
    qlet::gpu::CinemaSuspension suspension_;
    mutable std::mutex budgetMutex_;
    qlet::pipeline::CinemaBudget lastBudget_;

    // Automatic framing, under compositionMutex_.
    mutable std::mutex compositionMutex_;
    qlet::pipeline::CompositionFollower follower_;
    qlet::pipeline::CompositionView shownComposition_;
    qlet::pipeline::CompositionView requestedComposition_;
    bool compositionJumpPending_ = false;
    int measuringFramesLeft_ = 0;
    std::array<double, 4> measuredSum_{};
    int measuredCount_ = 0;
    double measuringStart_ = -1;
    bool compositionFaceMissing_ = false;
    std::optional<double> lastCompositionStep_;
    // Targets of the composition pass (capture queue only), same ring slot as the output.
    std::array<std::shared_ptr<tavrilo::gpu::Texture>, 4> compositionPool_;
    std::array<std::shared_ptr<tavrilo::gpu::Texture>, 4> compositionPreviewPool_;
    std::shared_ptr<tavrilo::gpu::Texture>
    composedTextureFrom(std::array<std::shared_ptr<tavrilo::gpu::Texture>, 4>& pool,
                        const tavrilo::gpu::Texture& like);
    // The snapshot text of the frame being encoded (capture queue).
    std::string snapshotSettings(const std::string& format, const std::string& inputLut, float inputLutGamma,
                                 const qlet::skin::SkinModel& skin,
                                 const qlet::pipeline::CompositionView& view) const;

    std::shared_ptr<Private> private_;

    // Automatic correction's collection. The flag and the count are shared with the frame loop, which
    // checks the flag first; the rest belongs to autoQueue_.
    void startCollection(FramesCompletion completion, qlet::analysis::AutoMask mask);
    // The skin model and skin colour width perception gives the grade, for the frame path and the
    // previews alike.
    void applyPerceptionSkin(qls::PipelineUniforms& uniforms) const;
    // Capture queue: hands the frame to a running collection that still takes frames.
    void offerAutoFrame(const std::shared_ptr<tavrilo::platform::PixelBuffer>& buffer,
                        const qls::CameraFrameParams& params, const qls::PipelineUniforms& uniforms,
                        const std::shared_ptr<const qlet::lut::CubeLut>& inputLut);
    std::atomic<bool> autoCollecting_{false};
    std::atomic<std::uint64_t> autoFramesTaken_{0};
    qlet::analysis::AutoFrames autoFrames_;
    qlet::analysis::AutoMask autoMask_; // the person mask's skin channel at the start
    std::uint64_t autoGridWidth_ = 0;   // grid of the frame sampled last
    std::uint64_t autoGridHeight_ = 0;
    FramesCompletion framesCompletion_;
    std::uint64_t autoCollection_ = 0; // counts starts, so a timer ends only its own collection
    // Its items call into the engine: the destructor lets it drain before what they read goes.
    std::unique_ptr<tavrilo::platform::SerialQueue> autoQueue_ =
        std::make_unique<tavrilo::platform::SerialQueue>("Quillet.auto");

    struct SkinCheckInputs;
    SkinCheckInputs skinCheckInputs() const;
    // Its items hold copies only, never the engine.
    std::unique_ptr<tavrilo::platform::SerialQueue> skinCheckQueue_ =
        std::make_unique<tavrilo::platform::SerialQueue>("Quillet.skincheck");
};
