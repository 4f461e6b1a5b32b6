/*
 * Sets up and drives the camera engine outside the per-frame work: it makes the processing device
 * and its compute pipelines, starts and stops capture sessions, bridges the style document and its
 * LUTs to the uniforms frames read, and reports face, depth and motion status. Creation runs
 * createWithError, the constructor, then initWithError, which installs a device kit and may start
 * a GPU device that takes over from the processor later. Camera starts and stops go through the
 * serial session queue, and a generation counter drops late failures of replaced sessions. Look
 * changes go through changeLook, which loads a LUT outside settingsMutex_ and swaps look, texture
 * and uniforms together under it.
 */
#include "backends/gpu/camera_engine.h"

#include "backends/gpu/camera_engine_private.h"
#include "backends/gpu/denoise_passes.h"
#include "backends/gpu/following_device.h"
#include "backends/gpu/glow_passes.h"
#include "core/lut/cube.h"
#include "core/pipeline/uniforms.h"
#include "core/style/setting_keys.h"
#include "core/style/settings.h"
#include "core/style/style_json.h"
#include "engine/face/face_tracking_source.h"
#include "engine/neural/onnx_model.h"
#include "engine/style/protected_luts.h"
#include "engine/style/ql_style_file.h"
#include "platform/encoding/utf8.h"
#include "platform/files/files.h"
#include "platform/gpu/device.h"
#include "platform/gpu/pixel_format.h"
#include "platform/log/log.h"
#include "shaders/kernels/frame_kernels.h"
#if TAVRILO_HAS_VULKAN
#include "platform/gpu/vulkan_device.h"
#include "shaders/glsl/kernel_source.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <limits>
#include <numbers>

using namespace tavrilo;
using tavrilo::platform::LogLevel;

namespace {

constexpr const char* kLogCategory = "engine";
// The largest LUT file the engine reads: a 65-point table written with six decimals is about 9 MB.
constexpr std::uintmax_t kMaxLutFileBytes = qlet::lut::kMaxCubeTextBytes;

// Does nothing when the caller passed no error out-parameter.
void setError(QLError* error, text::Message text) {
    if (error != nullptr) *error = makeEngineError(std::move(text));
}

// Seconds on the steady clock, the default engine clock; only differences between two readings
// mean anything.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The person-segmentation network among the application's resources. A missing file gives no
// reason, so perception reports the model as missing; a network of another shape is refused here,
// since the mask composition assumes the 256 × 256 person map.
std::unique_ptr<qlet::neural::NeuralModel> loadPersonNetwork(text::Message& error) {
    const std::filesystem::path file = platform::resourcesFolder() / "models" / "selfie.onnx";
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return nullptr;
    std::unique_ptr<qlet::neural::NeuralModel> model = qlet::neural::loadOnnxModel(file, error);
    // Only an exact 256 × 256 × 3 input passes. When loading itself failed, model is null and is
    // returned as it is, with whatever error the loader set.
    if (model && (model->inputWidth() != 256 || model->inputHeight() != 256 || model->inputChannels() != 3)) {
        error = text::Message(
            QT_TRANSLATE_NOOP(
                "Message",
                "%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3"),
            text::path(file), text::number(model->inputWidth()), text::number(model->inputHeight()),
            text::number(model->inputChannels()));
        return nullptr;
    }
    return model;
}

// A face detector network of the installed models; null (no faces) when it is missing or does not
// load.
std::unique_ptr<qlet::neural::NeuralModel> loadInstalledModel(const char* name, text::Message& error) {
    const std::filesystem::path file = platform::resourcesFolder() / "models" / name;
    std::error_code ignored;
    // A missing file returns null and leaves error untouched, so the caller sees no reason for it.
    if (!std::filesystem::is_regular_file(file, ignored)) return nullptr;
    return qlet::neural::loadOnnxModel(file, error);
}

std::unique_ptr<qlet::neural::NeuralModel> loadFaceDetectorNetwork(text::Message& error) {
    return loadInstalledModel("blazeface.onnx", error);
}

// The detector of faces farther from the camera, and the face mesh that confirms the faces, for
// perception's.
std::unique_ptr<qlet::neural::NeuralModel> loadFarFaceDetectorNetwork(text::Message& error) {
    return loadInstalledModel("blazeface-back.onnx", error);
}

std::unique_ptr<qlet::neural::NeuralModel> loadFaceMeshNetwork(text::Message& error) {
    return loadInstalledModel("facemesh.onnx", error);
}

// A name that stays inside the LUT folder: not hidden, no separator, no NUL.
bool usableFileName(const std::string& name) {
    // "look.cube" passes; "", ".hidden" and "a/b.cube" fail.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Saturates instead of wrapping: 5,000,000,000 becomes 2,147,483,647 and a very negative value
// becomes the int32 minimum.
std::int32_t clampToInt32(std::int64_t value) {
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The embedded data of a look's LUT and texture, taken out of the document so that an edit, which
// writes and reads the whole document, does not carry megabytes of base64 every time.
std::string stripEmbeddedData(qlet::style::StyleDocument& document) {
    // The LUT's data is moved out and returned so the engine can keep it beside the document,
    // while the texture's data is simply dropped. The JSON text is serialized again only when
    // something was removed, so it matches the stripped fields.
    std::string lutData;
    bool changed = false;
    if (document.params.lut && !document.params.lut->data.empty()) {
        lutData = std::move(document.params.lut->data);
        document.params.lut->data.clear();
        changed = true;
    }
    if (document.params.texture && !document.params.texture->data.empty()) {
        document.params.texture->data.clear();
        changed = true;
    }
    if (changed) document.originalJson = qlet::style::serializeStyle(document);
    return lutData;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

std::string_view QLCameraEngine::programKernelText() {
#if TAVRILO_HAS_VULKAN
    return qlet::kernels::gpuKernelSource();
#else
    // Builds without Vulkan have no built-in kernel text; a caller can still supply one through
    // options_.kernelText.
    return {};
#endif
}

std::shared_ptr<QLCameraEngine> QLCameraEngine::createWithError(QLError* error) {
    return createWithError(Options(), error);
}

std::shared_ptr<QLCameraEngine> QLCameraEngine::createWithError(Options options, QLError* error) {
    // If initWithError fails, the shared_ptr destroys the half-made engine here, and the caller
    // gets null with error holding the reason.
    std::shared_ptr<QLCameraEngine> engine(new QLCameraEngine(std::move(options)));
    if (!engine->initWithError(error)) return nullptr;
    return engine;
}

QLCameraEngine::QLCameraEngine(Options options) : options_(std::move(options)) {
    // Filled in before the statistics object is made, since that object and, later, perception and
    // depth take this clock.
    if (!options_.clock) options_.clock = steadyNow;
    private_ = std::make_shared<Private>();
    private_->mainQueue = options_.mainQueue;
    private_->statistics = std::make_shared<qlet::gpu::FrameStatistics>(options_.clock);
}

bool QLCameraEngine::makePipelines(const std::shared_ptr<gpu::Device>& device, text::Message& message,
                                   DeviceKit& kit) {
    gpu::KernelSource source;
    // The caller's kernel table and text replace the built-in ones when they are given.
    source.table = options_.kernels.empty() ? qlet::kernels::kernelTable() : options_.kernels;
    source.text = options_.kernelText.empty() ? programKernelText() : options_.kernelText;
    std::shared_ptr<gpu::Library> library = qlet::gpu::createPipelineLibrary(device, source, message);
    if (!library) return false;
    // One slot per engine kernel, by index into kEngineKernels; the index lists checked below
    // refer to these slots.
    std::array<std::shared_ptr<qlet::gpu::ComputePipeline>, 8> pipelines;
    auto glow = std::make_shared<qlet::gpu::GlowPasses>();
    auto denoise = std::make_shared<qlet::gpu::DenoisePasses>();
    qlet::gpu::DofPasses dof;
    // On a GPU device the owners make their pipelines side by side: compiling their kernels is most
    // of a start without kept modules (the driver's own pipelines are made by the device in the
    // background). Each keeps its own message, read below in the order the engine requires the
    // pieces, so the text is the one a creation in turn would leave.
    text::Message passMessages[3];
    bool passMade[3] = {false, false, false};
    const auto makeGlow = [&] { return passMade[0] = glow->create(device, library, passMessages[0]); };
    const auto makeDenoise = [&] { return passMade[1] = denoise->create(device, library, passMessages[1]); };
    const auto makeDof = [&] { return passMade[2] = dof.create(device, library, passMessages[2]); };
    // On the processor device nothing runs in parallel, and each pass is made inside passReady, in
    // checking order.
    const bool together = device->kind() != gpu::DeviceKind::cpu;
    if (together) {
        // The three pass owners compile on their own threads while this thread makes the eight
        // pipelines. All three futures are waited on before any result is read, so the lambdas'
        // references to locals stay valid.
        auto glowMade = std::async(std::launch::async, makeGlow);
        auto denoiseMade = std::async(std::launch::async, makeDenoise);
        auto dofMade = std::async(std::launch::async, makeDof);
        // The return value is not used: a pipeline that failed is found afterwards as an empty
        // slot by pipelinesReady.
        qlet::gpu::createPipelines(device, library, qlet::gpu::kEngineKernels, pipelines, message);
        glowMade.get();
        denoiseMade.get();
        dofMade.get();
    } else {
        qlet::gpu::createPipelines(device, library, qlet::gpu::kEngineKernels, pipelines, message);
    }
    // Checked in the order the engine requires the pieces, the first missing one giving the message:
    // the camera, linear and composition pipelines, the glow and noise-reduction passes, the staged,
    // glow-prefilter, dither and overlay pipelines, then depth of field.
    const auto pipelinesReady = [&](std::initializer_list<std::size_t> indices) {
        for (std::size_t index : indices) {
            if (pipelines[index]) continue;
            // For the first empty slot the pipeline is created once more only to leave its failure
            // text in message; the result is discarded and false stops the chain.
            qlet::gpu::createComputePipeline(device, library, qlet::gpu::kEngineKernels[index], message);
            return false;
        }
        return true;
    };
    const auto passReady = [&](int pass, const auto& make) {
        // Made lazily when not made in parallel, so on the processor a missing earlier piece stops
        // creation before later passes are compiled.
        if (!together) make();
        // When the pass failed, its own message replaces the one in message, so the caller sees
        // the text of the first piece missing in the required order.
        if (!passMade[pass]) message = passMessages[pass];
        return passMade[pass];
    };
    // Short-circuits at the first missing piece; nothing is placed in the kit unless every
    // pipeline and every pass exists.
    if (!pipelinesReady({0, 1, 4}) || !passReady(0, makeGlow) || !passReady(1, makeDenoise) ||
        !pipelinesReady({2, 3, 5, 6, 7}) || !passReady(2, makeDof))
        return false;
    // The cache is saved only once every piece was made.
    device->savePipelineCache();
    kit.pipelines = pipelines;
    kit.glow = std::move(glow);
    kit.denoise = std::move(denoise);
    kit.dof = std::move(dof);
    kit.library = library;
    return true;
}

bool QLCameraEngine::initWithError(QLError* error) {
    // Face tracking, perception and the thermal override read settings from this store, so one is
    // made when the caller gave none.
    if (!options_.defaults) options_.defaults = std::make_shared<platform::UserDefaults>();
    text::Message message;
    DeviceKit kit;
    std::string choice = kDeviceCpu;
    // A caller's device factory is used directly unless the engine is limited to the processor. A
    // factory that returns null fails creation with no fallback to the processor.
    if (options_.makeDevice && !options_.processorOnly) {
        std::shared_ptr<gpu::Device> device = options_.makeDevice();
        if (!device) {
            setError(error, text::Message::engine(
                                QT_TRANSLATE_NOOP("Engine", "Нет устройства для обработки кадров")));
            return false;
        }
        if (!makeDeviceKit(device, message, kit)) {
            setError(error, message);
            return false;
        }
    } else {
        // A kernel table of the caller's runs on the processor, whatever the choice. The processor runs
        // the first frames in any case: a graphics card takes over once its kernels are made.
        if (options_.kernels.empty() && !options_.processorOnly) choice = deviceChoice();
        if (!makeDeviceKit(gpu::cpu::Device::create(), message, kit)) {
            setError(error, message);
            return false;
        }
    }
    installDeviceKit(std::move(kit));
    // With a GPU choice, perception, depth and the texture layer are given a FollowingDevice
    // wrapping device_, instead of device_ itself.
    pictureDevice_ = choice == kDeviceCpu ? device_ : std::make_shared<qlet::gpu::FollowingDevice>(device_);
    // Default makeup colours, the same values styleJSONWithName writes when a colour is unset.
    lipsColor_ = QLColor{0.75, 0.2, 0.3, 1.0};
    blushColor_ = QLColor{0.9, 0.45, 0.45, 1.0};

    // Default loaders read the bundled models. A caller's loader, kept in options_, is also handed
    // to perception below.
    if (!options_.loadPersonModel) options_.loadPersonModel = loadPersonNetwork;
    if (!options_.loadFaceDetector) options_.loadFaceDetector = loadFaceDetectorNetwork;
    if (!options_.makeFaceTracking) {
        // The lambda captures the defaults store, not the engine. The log switch is read each time
        // a tracking source is made.
        options_.makeFaceTracking = [defaults = options_.defaults] {
            qlet::face::QLFaceTracking::Options tracking;
            tracking.loadModel = qlet::neural::loadOnnxModel;
            tracking.log = defaults->boolValue("QLFaceLog").value_or(false);
            return std::make_shared<qlet::face::FaceTrackingSource>(std::move(tracking));
        };
    }
    QLPerception::Options perceptionOptions;
    perceptionOptions.loadPersonModel = options_.loadPersonModel;
    perceptionOptions.loadFaceDetector = options_.loadFaceDetector;
    perceptionOptions.loadFarFaceDetector = loadFarFaceDetectorNetwork;
    perceptionOptions.loadFaceMesh = loadFaceMeshNetwork;
    perceptionOptions.clock = options_.clock;
    // Unlike the face log, the mask log switch is read once, at creation.
    perceptionOptions.log = options_.defaults->boolValue("QLMaskLog").value_or(false);
    perception_ = std::make_shared<QLPerception>(pictureDevice_, std::move(perceptionOptions));
    textureLayer_ = std::make_shared<QLTextureLayer>(
        pictureDevice_,
        options_.texturesFolder.empty() ? platform::resourcesFolder() / "Textures" : options_.texturesFolder);

    thermalOverride_ = qlet::gpu::readThermalOverride(*options_.defaults);

    captureQueue_ = std::make_shared<platform::SerialQueue>("Quillet.capture");
    sessionQueue_ = std::make_unique<platform::SerialQueue>("Quillet.session");
    if (!options_.captureSystem) options_.captureSystem = platform::makeDefaultCaptureSystem();
    if (!options_.frameServers) options_.frameServers = platform::makeDefaultFrameServerProvider();
    // One SystemStatus serves both defaults and is kept alive by their captures.
    if (!options_.thermalState || !options_.lowPowerMode) {
        auto status = std::make_shared<platform::SystemStatus>();
        if (!options_.thermalState) options_.thermalState = [status] { return int(status->thermalState()); };
        if (!options_.lowPowerMode) options_.lowPowerMode = [status] { return status->lowPowerMode(); };
    }
    // Uniforms from the empty style and correction, so frames have valid values before any look is
    // applied.
    uniforms_ = qlet::pipeline::buildUniforms(style_.params, correction_);
    // The GPU start begins last, once queues, perception and uniforms exist.
    if (choice != kDeviceCpu) startGpuDevice(choice);
    return true;
}

QLCameraEngine::~QLCameraEngine() {
    // Order matters: the camera stops first (its streaming thread posts to the capture queue), then
    // the capture queue drains (its items use this engine), then the GPU queue finishes the frames in
    // flight; their handlers hold only the shared part, never the engine.
    setDeviceLostHandler(nullptr); // the owner hears of a loss no more
    // A graphics card still being prepared is given up at its next step, without the kernels still
    // to compile; one ready to take over takes no frame.
    gpuStartStop_.request_stop();
    if (gpuStart_.joinable()) gpuStart_.join();
    // The session is taken out under the lock and stopped on the session queue, behind any start
    // still queued there.
    std::shared_ptr<platform::CaptureSession> session;
    {
        std::lock_guard guard(objectLock_);
        session = std::move(session_);
    }
    if (sessionQueue_) {
        sessionQueue_->async([session = std::move(session)] {
            if (session) session->stopRunning();
        });
        sessionQueue_.reset();
    }
    // External frames are refused from here on by offerExternalFrame.
    externalCamera_.store(false);
    // A frame the camera posted holds the capture queue through its delivery, so letting go of the
    // queue does not wait for a frame being processed: wait for it here. Frames still queued behind
    // it are dropped, the session being stopped.
    if (captureQueue_) captureQueue_->sync([] {});
    captureQueue_.reset();
    // Collections and solves read the settings and the perception object; a collection's timer not yet
    // due is dropped.
    autoQueue_.reset();
    queue_.reset();
    {
        // The analyses' queues join before the perception object they read goes.
        std::lock_guard guard(objectLock_);
        depth_.reset();
        faceTracking_.reset();
    }
    perception_.reset();
    // The frame server is stopped last, after everything that produces frames is gone.
    if (syphon_) syphon_->stop();
}

// ---------------------------------------------------------------------------------------------------
// Properties

const std::shared_ptr<qlet::gpu::FrameStatistics>& QLCameraEngine::statistics() const {
    return private_->statistics;
}

std::optional<QLColor> QLCameraEngine::lipsColor() const {
    // colourMutex_ guards only the two colours, so reading or setting them never waits on the
    // settings or object locks.
    std::lock_guard guard(colourMutex_);
    return lipsColor_;
}
void QLCameraEngine::setLipsColor(std::optional<QLColor> color) {
    std::lock_guard guard(colourMutex_);
    lipsColor_ = color;
}
std::optional<QLColor> QLCameraEngine::blushColor() const {
    std::lock_guard guard(colourMutex_);
    return blushColor_;
}
void QLCameraEngine::setBlushColor(std::optional<QLColor> color) {
    std::lock_guard guard(colourMutex_);
    blushColor_ = color;
}

text::Message QLCameraEngine::formatDescription() const {
    std::lock_guard guard(formatMutex_);
    return formatDescription_;
}

std::vector<QLFacePoint> QLCameraEngine::facePointsFrom(int from, int to) const {
    // The tracker is copied out under objectLock_ and used unlocked; the shared_ptr keeps it alive
    // if a stop or the destructor resets faceTracking_ meanwhile.
    std::shared_ptr<qlet::perception::FaceSource> tracker;
    {
        std::lock_guard guard(objectLock_);
        tracker = faceTracking_;
    }
    std::vector<QLFacePoint> points;
    if (!tracker) return points;
    const qlet::perception::FrameSize size = tracker->frameSize();
    // A size of 0 means nothing has been tracked yet, and it would be a divisor below.
    if (size.width <= 0 || size.height <= 0) return points;
    const std::optional<qlet::perception::TrackedFace> face =
        tracker->pointsAtTime(latestFrameTime_.load(std::memory_order_acquire));
    if (!face) return points;
    // Into the shown frame, turned and cropped by the framing.
    qlet::pipeline::CompositionView view;
    {
        std::lock_guard guard(compositionMutex_);
        view = shownComposition_;
    }
    // Outlines from through to - 1. Each point is divided by the frame size, so x = 960 in a
    // 1920-wide frame becomes 0.5.
    for (int outline = from; outline < to; ++outline)
        for (const qls::float2& p : face->outlines[std::size_t(outline)]) {
            const qls::float2 shown = qlet::pipeline::compositionFramePoint(p, view, size.width, size.height);
            points.push_back({double(shown.x) / size.width, double(shown.y) / size.height});
        }
    return points;
}

std::vector<QLFacePoint> QLCameraEngine::facePoints() const {
    return facePointsFrom(0, qlet::perception::kFacePointOutlines);
}

std::vector<QLFacePoint> QLCameraEngine::faceMeshPoints() const {
    return facePointsFrom(qlet::perception::kFacePointOutlines, qlet::perception::kOutlineCount);
}

double QLCameraEngine::facePointsVisibility() const {
    std::shared_ptr<qlet::perception::FaceSource> tracker;
    {
        std::lock_guard guard(objectLock_);
        tracker = faceTracking_;
    }
    if (!tracker) return 0;
    const auto face = tracker->pointsAtTime(latestFrameTime_.load(std::memory_order_acquire));
    // Zero when there is no tracker or no face at the latest frame's time.
    return face ? double(face->visibility) : 0.0;
}

double QLCameraEngine::frameAspect() const {
    std::shared_ptr<qlet::perception::FaceSource> tracker;
    {
        std::lock_guard guard(objectLock_);
        tracker = faceTracking_;
    }
    if (!tracker) return 0;
    const qlet::perception::FrameSize size = tracker->frameSize();
    // Width over height, 1920/1080 ≈ 1.78; zero before a frame size is known.
    return size.height > 0 ? double(size.width) / size.height : 0.0;
}

std::shared_ptr<qlet::perception::FaceSource> QLCameraEngine::currentFaceTracking() const {
    std::lock_guard guard(objectLock_);
    return faceTracking_;
}

qlet::perception::FaceFigures QLCameraEngine::faceFigures() const {
    const auto tracker = currentFaceTracking();
    // With no tracker, default figures: zeros and false.
    return tracker ? tracker->figures() : qlet::perception::FaceFigures{};
}

double QLCameraEngine::facePointsMilliseconds() const { return faceFigures().milliseconds; }
double QLCameraEngine::facePointsRate() const { return faceFigures().framesPerSecond; }
bool QLCameraEngine::facePointsFound() const { return faceFigures().faceFound; }
double QLCameraEngine::faceMeshMilliseconds() const { return faceFigures().meshMilliseconds; }
double QLCameraEngine::faceMeshFilteredStep() const { return faceFigures().meshFilteredStep; }
double QLCameraEngine::faceMeshRawStep() const { return faceFigures().meshRawStep; }
double QLCameraEngine::faceRawStep() const { return faceFigures().rawStep; }
double QLCameraEngine::faceFilteredStep() const { return faceFigures().filteredStep; }
double QLCameraEngine::faceLandmarkConfidence() const { return faceFigures().landmarkConfidence; }
bool QLCameraEngine::faceMeshFound() const { return faceFigures().meshFound; }
// The tracker's yaw is in radians; π/6 gives 30 degrees.
double QLCameraEngine::faceYawDegrees() const { return faceFigures().yaw * 180.0 / std::numbers::pi; }

std::optional<text::Message> QLCameraEngine::faceMeshFailure() const {
    const auto tracker = currentFaceTracking();
    return tracker ? tracker->meshFailure() : std::nullopt;
}

void QLCameraEngine::setDepthOfFieldEnabled(bool enabled) {
    // Under objectLock_, so concurrent calls make the depth object only once. Once made it is kept
    // when the effect is turned off, and turning off stops asking perception for the person mask.
    std::lock_guard guard(objectLock_);
    depthOfFieldEnabled_ = enabled;
    perception_->setPersonNeeded(enabled);
    if (enabled && !depth_) depth_ = std::make_shared<QLDepth>(pictureDevice_, perception_, options_.clock);
    if (depth_) depth_->start();
}

bool QLCameraEngine::depthOfFieldEnabled() const {
    std::lock_guard guard(objectLock_);
    return depthOfFieldEnabled_;
}

std::shared_ptr<QLDepth> QLCameraEngine::depth() const {
    std::lock_guard guard(objectLock_);
    return depth_;
}

std::optional<text::Message> QLCameraEngine::depthStatus() const {
    std::shared_ptr<QLDepth> depth;
    {
        std::lock_guard guard(objectLock_);
        // Nothing while the effect is off. The same goes for no depth object yet, or cinema
        // suspended, so the status line stays empty.
        if (!depthOfFieldEnabled_) return std::nullopt;
        depth = depth_;
    }
    if (!depth || cinemaSuspended()) return std::nullopt;
    const text::Message preparing =
        text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Кинорежим готовится…"));
    // Whole milliseconds and estimates a second, as the line shows them.
    const auto whole = [](double value) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.0f", value);
        return text::number(std::string(digits));
    };
    switch (depth->state()) {
    case QLDepth::kIdle:
    case QLDepth::kLoading:
        return preparing;
    case QLDepth::kReady:
        // Ready but with no disparity map yet still shows the preparing text.
        if (!depth->latestDisparity(nullptr)) return preparing;
        return text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Глубина %1 мс · %2 раз в секунду"),
                                     whole(depth->milliseconds()),
                                     whole(depth->interval() > 0 ? 1.0 / depth->interval() : 0.0));
    case QLDepth::kFailed:
        return text::Message::engine(
            QT_TRANSLATE_NOOP("Engine", "Глубина недоступна: %1"),
            depth->failure().value_or(text::Message::engine(QT_TRANSLATE_NOOP("Engine", "ошибка"))));
    default:
        return std::nullopt;
    }
}

std::shared_ptr<QLMotionBlur> QLCameraEngine::motionBlur() const {
    std::lock_guard guard(motionMutex_);
    return motion_;
}

std::optional<text::Message> QLCameraEngine::motionStatus() const {
    // Order matters. With 24 fps off there is nothing. An unsupporting camera is reported even
    // while suspended, then suspension gives nothing. A failure wins over readiness, and no motion
    // object or not ready yet shows the preparing text.
    if (!cinema24Enabled()) return std::nullopt;
    if (!cameraSupports24())
        return text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Эта камера не снимает 24 кадра в секунду"));
    if (cinemaSuspended()) return std::nullopt;
    const std::shared_ptr<QLMotionBlur> motion = motionBlur();
    if (motion) {
        if (std::optional<text::Argument> failure = motion->failure())
            return text::Message::engine(QT_TRANSLATE_NOOP("Engine", "24 кадра без размытия: %1"), *failure);
        if (motion->ready())
            return text::Message::engine(
                QT_TRANSLATE_NOOP("Engine", "24 кадра · затвор %1° · размытие сила %2"),
                text::number(static_cast<long long>(shutterAngle())),
                text::number(static_cast<long long>(QLMotionBlurStrength(shutterAngle()))));
    }
    return text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Размытие движения готовится…"));
}

void QLCameraEngine::updateFormatDescription(text::Message description) {
    std::lock_guard guard(formatMutex_);
    // An equal description is not assigned again.
    if (!(formatDescription_ == description)) formatDescription_ = std::move(description);
}

int QLCameraEngine::thermalLevel() const {
    // Without a thermal source the state counts as 0; the override read at creation is combined
    // with it.
    return int(
        qlet::gpu::thermalLevel(thermalOverride_, options_.thermalState ? options_.thermalState() : 0));
}

bool QLCameraEngine::lowPowerMode() const { return options_.lowPowerMode ? options_.lowPowerMode() : false; }

qlet::pipeline::CinemaBudget QLCameraEngine::lastCinemaBudget() const {
    std::lock_guard guard(budgetMutex_);
    return lastBudget_;
}

std::shared_ptr<gpu::Texture> QLCameraEngine::latestFrame() const {
    // The latest frames live in the shared private part under its own mutex, so reading them does
    // not touch the engine's locks.
    std::lock_guard guard(private_->frameMutex);
    return private_->latest;
}

std::shared_ptr<gpu::Texture> QLCameraEngine::latestOutputFrame() const {
    std::lock_guard guard(private_->frameMutex);
    return private_->latestOutput;
}

std::uint32_t QLCameraEngine::framesFinished() const { return private_->framesFinished.load(); }

bool QLCameraEngine::syphonHasClients() const { return syphonHasClients_.load(); }

std::vector<text::Message> QLCameraEngine::outputStatus() const {
    std::lock_guard guard(syphonMutex_);
    // An empty list when no frame server is set.
    return syphon_ ? syphon_->status() : std::vector<text::Message>();
}

void QLCameraEngine::replaceFrameServer(std::shared_ptr<platform::FrameServer> server) {
    std::shared_ptr<platform::FrameServer> old;
    {
        std::lock_guard guard(syphonMutex_);
        old = std::move(syphon_);
        syphon_ = std::move(server);
    }
    // Swapped under the lock, so a reader sees either the old server or the new one.
    if (old) old->stop(); // outside the lock: a stop may take a moment
}

// ---------------------------------------------------------------------------------------------------
// Cameras

std::vector<QLCameraDevice> QLCameraEngine::availableCamerasWithContinuity(bool continuity) const {
    std::vector<QLCameraDevice> cameras;
    for (const auto& device : options_.captureSystem->devices()) {
        QLCameraDevice camera(device);
        // Cameras for which isContinuity is true are left out unless continuity is asked for.
        if (!continuity && camera.isContinuity()) continue;
        cameras.push_back(camera);
    }
    return cameras;
}

namespace {

std::optional<platform::CaptureDeviceInfo> findDevice(platform::CaptureSystem& system,
                                                      const std::string& id) {
    for (auto& device : system.devices())
        if (device.uniqueID == id) return device;
    return std::nullopt;
}

// Keeps settings in 0..100000, so a negative value becomes 0, meaning no preference to the format
// choice, and a huge one cannot overflow int.
int clampedInt(std::int64_t value) { return int(std::clamp<std::int64_t>(value, 0, 100000)); }

} // namespace

std::vector<int> QLCameraEngine::resolutionsForCameraID(const std::string& uniqueID) const {
    auto device = findDevice(*options_.captureSystem, uniqueID);
    if (!device) return {};
    return qlet::pipeline::cameraHeights(qlet::pipeline::coreFormats(device->formats));
}

std::vector<int> QLCameraEngine::frameRatesForCameraID(const std::string& uniqueID, int resolution) const {
    auto device = findDevice(*options_.captureSystem, uniqueID);
    if (!device) return {};
    return qlet::pipeline::cameraRates(qlet::pipeline::coreFormats(device->formats), resolution);
}

bool QLCameraEngine::startCameraWithID(const std::string& uniqueID, QLError* error) {
    // stop() raises the generation, so the value read below belongs to this start, and failures
    // still reported by the previous session are ignored.
    stop();
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(objectLock_);
        generation = cameraGeneration_;
        // Depth and face tracking forget the previous source before the new one delivers frames.
        forgetSourceLocked();
    }
    QLError failure;
    if (startCamera(uniqueID, generation, failure)) return true;
    // Said here, once, for every way a start fails: the capture layers hand their reasons back
    // without logging them.
    platform::log(LogLevel::Warning, kLogCategory, "Camera start: " + failure.description.logText());
    // started is false: the camera failed before it ran.
    recordCameraFailure(generation, false, failure.description);
    if (error != nullptr) *error = std::move(failure);
    return false;
}

bool QLCameraEngine::startCamera(const std::string& uniqueID, std::uint64_t generation, QLError& error) {
    auto device = findDevice(*options_.captureSystem, uniqueID);
    if (!device) {
        setError(&error, text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Камера не найдена")));
        return false;
    }
    platform::CaptureSessionResult opened = options_.captureSystem->openSession(uniqueID);
    if (!opened) {
        // The platform's own error, passed on unchanged.
        error = QLError{"Tavrilo.Capture", 1, opened.error};
        return false;
    }
    std::shared_ptr<platform::CaptureSession> session = std::move(opened.session);

    // The format: the user's choice, else the preset sizes 1920x1080 then 1280x720. Both go through
    // the one rule that prefers a format delivering the wanted rate.
    const auto formats = qlet::pipeline::coreFormats(session->device().formats);
    const int height = clampedInt(cameraResolution());
    const int rate = clampedInt(cameraFrameRate());
    qlet::pipeline::FormatChoice choice;
    // With neither set, 1080 is tried then 720 at any rate. A height or rate set alone goes
    // straight to pickCameraFormat, 0 standing for no preference on the other.
    if (height != 0 || rate != 0) {
        choice = qlet::pipeline::pickCameraFormat(formats, height, rate);
    } else {
        for (int preset : {1080, 720}) {
            choice = qlet::pipeline::pickCameraFormat(formats, preset, 0);
            if (choice.found) break;
        }
    }
    // When nothing fits, the device keeps its own active format; a refused format is only logged
    // and the start goes on.
    if (choice.found) {
        text::Message formatError;
        if (!session->setActiveFormat(choice.index, formatError))
            platform::log(LogLevel::Warning, kLogCategory, "Camera format: " + formatError.logText());
    }
    // Frames arrive on captureQueue_ and are dropped while an external source is active. The
    // handler captures this, so the destructor stops the session and drains the capture queue
    // before the engine goes.
    session->setFrameHandler(captureQueue_,
                             [this](const std::shared_ptr<platform::PixelBuffer>& buffer, double time) {
                                 if (!externalCamera_.load()) processCameraPixels(buffer, time);
                             });
    // The start's generation is captured, so an error from a session already replaced is dropped
    // by recordCameraFailure.
    session->setErrorHandler([this, generation, name = device->name](const text::Message& message) {
        platform::log(LogLevel::Warning, kLogCategory, "Camera " + name + " stopped: " + message.logText());
        recordCameraFailure(generation, true, message);
    });
    {
        std::lock_guard guard(objectLock_);
        session_ = session;
        camera_ = *device;
    }
    const int active = session->activeFormatIndex();
    // An index below 0 means no active format, and then 24 fps is not offered.
    setCameraSupports24(active >= 0 && qlet::pipeline::supports24(formats[std::size_t(active)]));

    // A device that refuses its format or stream is known only here, after the start has returned:
    // the failure waits for the status poll.
    sessionQueue_->async([this, session, generation] {
        text::Message startError;
        // Runs on the session queue after any earlier stop. The frame rate is applied only after a
        // successful start.
        if (!session->startRunning(startError)) {
            platform::log(LogLevel::Warning, kLogCategory, "Camera start: " + startError.logText());
            recordCameraFailure(generation, false, startError);
            return;
        }
        applyFrameRate();
    });
    return true;
}

void QLCameraEngine::recordCameraFailure(std::uint64_t generation, bool started,
                                         const text::Message& reason) {
    std::lock_guard guard(objectLock_);
    // A report from an older start or session, the generation having moved on, is dropped, so it
    // cannot mark the current camera as failed.
    if (generation != cameraGeneration_) return;
    cameraFailure_ = QLCameraFailure{started, reason};
}

std::optional<QLCameraFailure> QLCameraEngine::cameraFailure() const {
    std::lock_guard guard(objectLock_);
    return cameraFailure_;
}

void QLCameraEngine::applyFrameRate() {
    std::shared_ptr<platform::CaptureSession> session;
    bool wants24 = false;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(objectLock_);
        // No camera, or no session, means nothing to apply: the call comes after a stop or before
        // a start.
        if (!camera_) return;
        wants24 = cinema24Enabled_;
        session = session_;
        generation = cameraGeneration_;
    }
    if (!session) return;
    const auto formats = qlet::pipeline::coreFormats({session->activeFormat()});
    const qlet::pipeline::CameraFormat& format = formats.front();
    const bool use24 = wants24 && qlet::pipeline::supports24(format);
    // Priority is 24 when wanted and supported, then the user's rate, then the format's automatic
    // rate, else 0 for the device's default. Cinema on with a user rate of 60 on a format that
    // supports 24 gives 24.
    double rate = 0; // the device's own default
    const int chosen = clampedInt(cameraFrameRate());
    if (use24)
        rate = 24;
    else if (chosen > 0)
        rate = chosen;
    else if (int automatic = qlet::pipeline::automaticFrameRate(format); automatic > 0)
        rate = automatic;
    text::Message error;
    const bool wasRunning = session->isRunning();
    // Only a rate that differs from the current one is set.
    if (rate != session->frameRate() && !session->setFrameRate(rate, error)) {
        platform::log(LogLevel::Warning, kLogCategory, "Frame rate: " + error.logText());
        // A refused rate leaves the stream as it was; a restart at the new rate that failed leaves
        // none.
        if (wasRunning && !session->isRunning()) recordCameraFailure(generation, true, error);
    }
}

void QLCameraEngine::setCinema24Enabled(bool enabled) {
    {
        std::lock_guard guard(objectLock_);
        cinema24Enabled_ = enabled;
    }
    // Queued on the session queue, so it takes effect after a start still pending there.
    sessionQueue_->async([this] { applyFrameRate(); });
}

bool QLCameraEngine::cinema24Enabled() const {
    std::lock_guard guard(objectLock_);
    return cinema24Enabled_;
}

void QLCameraEngine::stop() {
    // Leaves external mode, so external frames are refused from here on.
    externalCamera_.store(false);
    std::shared_ptr<platform::CaptureSession> session;
    {
        std::lock_guard guard(objectLock_);
        session = std::move(session_);
        session_.reset();
        camera_.reset();
        // A new generation makes reports from the old session's handlers be ignored, and the old
        // failure is cleared with it.
        ++cameraGeneration_;
        cameraFailure_.reset();
    }
    // Stopping joins the streaming thread; it runs on the session queue behind any start, so a start
    // and a stop always take effect in the order they were asked for.
    if (session) sessionQueue_->async([session = std::move(session)] { session->stopRunning(); });
}

void QLCameraEngine::forgetSourceLocked() {
    // The new source's frames get no depth of field from the old one's disparity map and focus, and
    // no makeup or framing on the old one's face.
    if (depth_) depth_->reset();
    if (faceTracking_) faceTracking_->reset();
}

void QLCameraEngine::beginExternalCamera() {
    stop();
    // Runs on the capture queue and waits for it, so the switch falls between frames: the last
    // camera frame is done before the state resets, and external frames come only after.
    captureQueue_->sync([this] {
        externalCamera_.store(true);
        setCameraSupports24(false);
        {
            std::lock_guard guard(objectLock_);
            forgetSourceLocked();
        }
        if (motion_) motion_->reset();
        private_->statistics->clearFramesPerSecond();
    });
}

void QLCameraEngine::offerExternalFrame(std::shared_ptr<platform::PixelBuffer> buffer) {
    if (!buffer || !externalCamera_.load()) return;
    // At most one external frame waits on the capture queue. A frame offered meanwhile is dropped
    // rather than queued, so a slow pipeline builds no backlog.
    if (externalFramePending_.exchange(true)) return;
    captureQueue_->async([this, buffer = std::move(buffer)] {
        // Checked again on the queue, as external mode may have ended while the frame waited. The
        // frame is timed by the engine clock when it is processed.
        if (externalCamera_.load()) processCameraPixels(buffer, options_.clock());
        // Cleared after processing, so the next offer can queue a frame.
        externalFramePending_.store(false, std::memory_order_release);
    });
}

void QLCameraEngine::waitForQueues() {
    // Waits for everything already posted to each queue, the session queue first.
    sessionQueue_->sync([] {});
    captureQueue_->sync([] {});
}

// ---------------------------------------------------------------------------------------------------
// Style bridge

void QLCameraEngine::applyLutAmountCapLocked() {
    if (!style_.params.lut) return;
    // An amount of 100 with a file capped at 60 becomes 60; a lower amount is kept.
    const int cap = QLStyleFile::maximumLUTAmountForFile(style_.params.lut->file);
    style_.params.lut->amount = std::min(style_.params.lut->amount, cap);
}

void QLCameraEngine::rebuildUniformsLocked() {
    uniforms_ = qlet::pipeline::buildUniforms(style_.params, correction_);
}

std::optional<std::string> QLCameraEngine::setSetting(const std::string& key, std::int64_t value) {
    std::string text;
    const qlet::style::SettingKeyInfo* info = qlet::style::findSettingKey(key);
    // These two keys take a true/false text, any non-zero value being true.
    if (key == "skinProtection" || key == "grain.forStream")
        text = value != 0 ? "true" : "false";
    else if (info && info->isSceneKey())
        // As it is: a scene value must be a 32-bit whole number, and one beyond is refused.
        text = std::to_string(value);
    else
        // Into the range the style reader takes (it ignores numbers beyond 1e9), so an absurd value
        // clamps to the key's range like any other value outside it.
        text = std::to_string(std::clamp<std::int64_t>(value, -1000000000, 1000000000));
    std::lock_guard guard(settingsMutex_);
    std::vector<tavrilo::text::Message> warnings; // dropped: the clamped value is what reads back
    // A refused key or value returns its reason before the cap and the uniforms are touched.
    if (auto failure = qlet::style::applyOverride(style_, correction_, key, text, warnings)) return failure;
    applyLutAmountCapLocked();
    rebuildUniformsLocked();
    return std::nullopt;
}

std::optional<std::int64_t> QLCameraEngine::valueForSetting(const std::string& key) const {
    std::lock_guard guard(settingsMutex_);
    if (auto value = qlet::style::readSetting(style_, correction_, key)) return *value;
    return std::nullopt;
}

void QLCameraEngine::resetStyle() {
    // An empty LUT name drops a loaded LUT's texture in changeLook. The scene correction survives,
    // unlike in resetSettings.
    changeLook({}, [this] {
        style_ = qlet::style::StyleDocument();
        lutEmbeddedData_.clear();
    });
}

void QLCameraEngine::resetSettings() {
    changeLook({}, [this] {
        style_ = qlet::style::StyleDocument();
        correction_ = qlet::style::SceneCorrection();
        lutEmbeddedData_.clear();
    });
}

std::optional<tavrilo::text::Message> QLCameraEngine::applyStyleJSON(const std::string& json) {
    qlet::style::StyleLoadResult read = qlet::style::parseStyle(json);
    // A document that does not parse changes nothing and returns the parser's reason.
    if (!read.document) return std::move(read.error);
    qlet::style::StyleDocument document = std::move(*read.document);
    // Stripped before any lock. The LUT's file name then decides in changeLook whether its table
    // must be read again.
    std::string lutData = stripEmbeddedData(document);
    const std::string lut = document.params.lut ? document.params.lut->file : std::string();
    // Captured by reference: changeLook calls the function before returning, while these locals
    // exist.
    changeLook(lut, [&] {
        style_ = std::move(document);
        lutEmbeddedData_ = std::move(lutData);
        applyLutAmountCapLocked();
    });
    return std::nullopt;
}

std::optional<tavrilo::text::Message> QLCameraEngine::setLUTFile(const std::string& fileName) {
    // A chosen file replaces any embedded table. An amount of 0 becomes 100 so the LUT shows, then
    // the file's cap applies, and an empty name removes the LUT.
    changeLook(fileName, [&] {
        lutEmbeddedData_.clear();
        if (!fileName.empty()) {
            if (style_.params.lut) {
                style_.params.lut->file = fileName;
                style_.params.lut->data.clear();
                if (style_.params.lut->amount == 0) style_.params.lut->amount = 100;
            } else {
                style_.params.lut = qlet::style::StyleLut{fileName, 100, {}};
            }
            applyLutAmountCapLocked();
        } else {
            style_.params.lut.reset();
        }
    });
    // The notice left by this change, nothing when the file loaded or was unchanged, read under
    // the settings lock.
    return lutNotice();
}

std::optional<std::string> QLCameraEngine::lutFile() const {
    std::lock_guard guard(settingsMutex_);
    if (!style_.params.lut) return std::nullopt;
    return style_.params.lut->file;
}

std::optional<tavrilo::text::Message> QLCameraEngine::lutNotice() const {
    std::lock_guard guard(settingsMutex_);
    return lutNotice_;
}

void QLCameraEngine::setLutDirectory(std::optional<std::string> directory) {
    std::lock_guard guard(settingsMutex_);
    lutDirectory_ = std::move(directory);
}

std::optional<std::string> QLCameraEngine::lutDirectory() const {
    std::lock_guard guard(settingsMutex_);
    return lutDirectory_;
}

std::optional<std::string> QLCameraEngine::lutText(const std::string& fileName) const {
    std::optional<std::string> text;
    // A protected look's name skips the name and folder checks; any other name must be a usable
    // file name inside a set folder.
    if (int look = qlet::engine::protectedLUT(fileName); look != 0) {
        // The resources' table, read like a file of the folder: with the size cap and as UTF-8.
        text = qlet::engine::protectedLUTData(look);
    } else {
        const std::optional<std::string> folder = lutDirectory();
        if (!usableFileName(fileName) || !folder) return std::nullopt;
        const std::filesystem::path path = std::filesystem::path(*folder) / fileName;
        // A caller's reader, when given, replaces reading the file here.
        text = options_.readLutFile ? options_.readLutFile(path, kMaxLutFileBytes)
                                    : readLutFile(path, kMaxLutFileBytes);
    }
    // Checked again whatever the source, so a caller's reader cannot pass the size cap and the
    // parser gets only valid UTF-8.
    if (!text || text->size() > kMaxLutFileBytes || !tavrilo::platform::isValidUtf8(*text))
        return std::nullopt;
    return text;
}

std::optional<std::string> QLCameraEngine::readLutFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    // The size is checked before reading, so an oversize file is refused without being read.
    if (code || size > limit) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text(std::size_t(size), '\0');
    file.read(text.data(), std::streamsize(size));
    // A short read, such as a file that shrank meanwhile, returns nothing rather than a text
    // padded with NULs.
    if (std::size_t(file.gcount()) != std::size_t(size)) return std::nullopt;
    return text;
}

void QLCameraEngine::changeLook(const std::string& lutFile, const std::function<void()>& changeLocked) {
    // lutLoadMutex_ serialises whole look changes so two loads cannot interleave; settingsMutex_
    // is held only for the comparison and for the final swap.
    std::lock_guard loadGuard(lutLoadMutex_);
    bool reload = false;
    {
        std::lock_guard guard(settingsMutex_);
        // Reloaded only when the name differs from the one loaded; the same name keeps the current
        // texture and notice.
        reload = lutFile != lutLoadedFile_;
    }
    // Reading, parsing and the texture happen without the settings lock, so frames keep flowing,
    // graded by the look as it was until the new one is complete.
    std::optional<tavrilo::text::Message> notice;
    std::shared_ptr<gpu::Texture> texture;
    std::shared_ptr<const qlet::lut::CubeLut> table;
    std::int32_t size = 0;
    // With reload and an empty name, texture, table and size stay empty and the LUT is cleared
    // below.
    if (reload && !lutFile.empty()) {
        if (std::optional<std::string> text = lutText(lutFile)) {
            qlet::lut::CubeLoadResult parsed = qlet::lut::parseCube(*text);
            if (parsed.lut) {
                table = std::make_shared<const qlet::lut::CubeLut>(std::move(*parsed.lut));
                texture = textureForLUT(*table);
                size = table->size;
            } else {
                notice =
                    tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "LUT «%1» не читается: %2"),
                                                   tavrilo::text::name(lutFile), std::move(parsed.error));
            }
        } else {
            notice = tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "LUT «%1» не найден"),
                                                    tavrilo::text::name(lutFile));
        }
    }
    // The look, its uniforms and its LUT change together: a frame sees the old look or the new one.
    std::lock_guard guard(settingsMutex_);
    changeLocked();
    if (reload) {
        // Made while a graphics card took the frames over: made again on it.
        if (texture && texture->deviceKind() != device()->kind()) texture = textureForLUT(*table);
        lutLoadedFile_ = lutFile;
        lutTexture_ = std::move(texture);
        // Table and size are kept only with a texture, so a LUT whose texture could not be made
        // reports size 0.
        lutTable_ = lutTexture_ ? std::move(table) : nullptr;
        lutSize_ = lutTexture_ ? size : 0;
        lutNotice_ = std::move(notice);
    }
    // Rebuilt on every change, with or without a reload, since changeLocked may have changed the
    // look's parameters.
    rebuildUniformsLocked();
}

std::shared_ptr<gpu::Texture> QLCameraEngine::textureForLUT(const qlet::lut::CubeLut& table) const {
    return textureForLUT(*device(), table);
}

std::shared_ptr<gpu::Texture> QLCameraEngine::textureForLUT(gpu::Device& device,
                                                            const qlet::lut::CubeLut& table) {
    const int size = table.size;
    // A size outside 1..kMaxCubeSize gives no texture.
    if (size < 1 || size > qlet::lut::kMaxCubeSize) return nullptr;
    // A 33-point cube needs 33³ = 35,937 entries; a table with fewer values is refused.
    const std::size_t count = std::size_t(size) * std::size_t(size) * std::size_t(size);
    if (table.values.size() < count) return nullptr;
    // The CPU device samples a float table without converting half floats at every pixel; it holds
    // the same half-float values, so both devices grade alike.
    const bool single = device.kind() == gpu::DeviceKind::cpu;
    auto texture = device.newTexture(gpu::TextureDescriptor::texture3D(
        single ? gpu::PixelFormat::rgba32Float : gpu::PixelFormat::rgba16Float, size, size, size));
    if (!texture) return nullptr;
    std::vector<std::uint16_t> texels(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        texels[i * 4 + 0] = gpu::floatToHalf(table.values[i].x);
        texels[i * 4 + 1] = gpu::floatToHalf(table.values[i].y);
        texels[i * 4 + 2] = gpu::floatToHalf(table.values[i].z);
        // Alpha is always 1; only the three colour channels come from the table.
        texels[i * 4 + 3] = gpu::floatToHalf(1.0f);
    }
    // For the processor the halves are widened back to floats, so it samples the same rounded
    // values a GPU texture would hold.
    std::vector<float> singles(single ? count * 4 : 0);
    for (std::size_t i = 0; i < singles.size(); ++i)
        singles[i] = gpu::halfToFloat(texels[i]);
    // Bytes per row are size texels of 16 bytes (four floats) or 8 (four halves). 33 points in
    // halves give 264, and one slice 264 × 33 = 8,712.
    const std::size_t row = std::size_t(size) * (single ? 16 : 8);
    gpu::Region region{0, 0, 0, size, size, size};
    const void* bytes = single ? static_cast<const void*>(singles.data()) : texels.data();
    if (!texture->replaceRegion(region, 0, bytes, row, row * std::size_t(size))) return nullptr;
    return texture;
}

namespace {
tavrilo::text::Message kInputLUTNotLoaded() {
    return tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Не удалось загрузить входной LUT"));
}
} // namespace

std::optional<tavrilo::text::Message> QLCameraEngine::setInputLUTFile(const std::string& fileName,
                                                                      double gamma) {
    // The same load lock as changeLook, so an input LUT and a look LUT are never loaded at once.
    std::lock_guard loadGuard(lutLoadMutex_);
    // An empty name clears the input LUT and leaves the gamma as it was.
    if (fileName.empty()) {
        std::lock_guard guard(settingsMutex_);
        inputLutTexture_.reset();
        inputLutTable_.reset();
        inputLutFile_.clear();
        return std::nullopt;
    }
    // The name and the folder are checked first, a built-in look's name included.
    if (!usableFileName(fileName) || !lutDirectory())
        return tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Некорректное имя входного LUT"));
    std::optional<std::string> text = lutText(fileName);
    if (!text) return tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Входной LUT не найден"));
    qlet::lut::CubeLoadResult parsed = qlet::lut::parseCube(*text);
    if (!parsed.lut) return std::move(parsed.error);
    // Made on the current device before the settings lock is taken, so frames keep flowing while
    // it uploads.
    auto texture = textureForLUT(*parsed.lut);
    if (!texture) return kInputLUTNotLoaded();
    auto table = std::make_shared<const qlet::lut::CubeLut>(std::move(*parsed.lut));
    std::lock_guard guard(settingsMutex_);
    // Made while a graphics card took the frames over: made again on it.
    if (texture->deviceKind() != device()->kind()) texture = textureForLUT(*table);
    if (!texture) return kInputLUTNotLoaded();
    inputLutTable_ = std::move(table);
    inputLutTexture_ = std::move(texture);
    inputLutFile_ = fileName;
    inputLutGamma_ = gamma == 0 ? 0.0f : 2.4f;
    return std::nullopt;
}

std::shared_ptr<const qlet::lut::CubeLut> QLCameraEngine::inputLutTable() const {
    std::lock_guard guard(settingsMutex_);
    return inputLutTable_;
}

void QLCameraEngine::setTextureSource(std::int64_t source, const std::optional<std::string>& file) {
    // The index is also kept for the style the engine writes. An index that names no source is no
    // texture.
    if (source < 0 || source >= std::int64_t(qlet::style::kTextureSources.size())) {
        platform::log(LogLevel::Warning, kLogCategory,
                      "Texture source " + std::to_string(source) + " is unknown");
        // -1, or an index past the list, becomes 0.
        source = 0;
    }
    setTextureSourceValue(source);
    std::optional<std::filesystem::path> path;
    if (file) path = *file;
    textureLayer_->setSource(source, path);
}

qls::PipelineUniforms QLCameraEngine::uniforms() const {
    std::lock_guard guard(settingsMutex_);
    qls::PipelineUniforms copy = uniforms_;
    // Without a loaded texture the LUT amount reads as 0, so a look naming a LUT that did not load
    // grades without it.
    if (!lutTexture_) copy.lutAmount = 0;
    copy.lutSize = float(lutSize_);
    return copy;
}

std::string QLCameraEngine::styleJSONWithName(const std::string& name, const std::string& createdAt,
                                              const std::optional<std::string>& textureFile) const {
    // An unset colour is written as the same default the engine starts with.
    auto colour = [](const std::optional<QLColor>& c, qlet::style::StyleColor fallback) {
        return c ? qlet::style::StyleColor{float(c->red), float(c->green), float(c->blue)} : fallback;
    };
    qlet::style::StyleMakeup makeup;
    makeup.enabled = makeupEnabled();
    makeup.lips = clampToInt32(lipsStrength());
    makeup.lipsFeather = clampToInt32(lipsFeather());
    makeup.lipsColor = colour(lipsColor(), {0.75f, 0.2f, 0.3f});
    makeup.blush = clampToInt32(blushStrength());
    makeup.blushColor = colour(blushColor(), {0.9f, 0.45f, 0.45f});
    makeup.brows = clampToInt32(browStrength());
    makeup.liner = clampToInt32(linerStrength());
    makeup.lashes = clampToInt32(lashStrength());
    makeup.wingLength = clampToInt32(wingLength());
    makeup.wingLift = clampToInt32(wingLift());
    makeup.wingWidth = clampToInt32(wingWidth());
    makeup.contour = clampToInt32(contourStrength());
    qlet::style::StyleCinema cinema{depthOfFieldEnabled(), clampToInt32(aperture()),
                                    clampToInt32(denoiseStrength())};
    qlet::style::StyleTexture texture;
    const std::int32_t source = clampToInt32(textureSourceValue());
    if (textureFile) {
        texture.source = source;
        texture.file = *textureFile;
    } else {
        // Without a file, source 5 is written as 0; with a file the index is kept.
        texture.source = source == 5 ? 0 : source;
    }
    texture.blend = clampToInt32(textureBlend());
    texture.amount = clampToInt32(textureAmount());
    texture.scale = clampToInt32(textureScale());
    texture.loop = textureLoop();

    qlet::style::StyleDocument document;
    {
        std::lock_guard guard(settingsMutex_);
        // The look is copied under the lock and its stripped LUT data put back, so the saved
        // document carries the embedded table it was loaded with.
        document = style_;
        if (document.params.lut && document.params.lut->data.empty())
            document.params.lut->data = lutEmbeddedData_;
    }
    // Name, date, makeup, cinema and texture are taken from the engine's current values, not from
    // the loaded document.
    document.name = name;
    document.createdAt = createdAt;
    document.params.makeup = makeup;
    document.params.cinema = cinema;
    document.params.texture = texture;
    return qlet::style::serializeStyle(document);
}
