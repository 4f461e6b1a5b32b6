// Which device runs the frames: the choice, the graphics card's start beside the first frames and
// its hand-over, and the card's failures, which give the frames back to the processor.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/camera_engine_private.h"
#include "backends/gpu/denoise_passes.h"
#include "backends/gpu/device_self_test.h"
#include "backends/gpu/following_device.h"
#include "platform/dispatch/thread_name.h"
#include "platform/files/files.h"
#include "platform/gpu/device.h"
#include "platform/gpu/pixel_format.h"
#include "platform/log/log.h"
#if TAVRILO_HAS_VULKAN
#include "platform/gpu/vulkan_device.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace tavrilo;
using tavrilo::platform::LogLevel;

namespace {

constexpr const char* kLogCategory = "engine";

// A picture of another device as a texture of `device`, level by level; null when it cannot be made.
std::shared_ptr<gpu::Texture> copyTexture(const gpu::Texture& source, gpu::Device& device) {
    // The copy takes every property of the source, including its type, format, size, level count
    // and usage.
    gpu::TextureDescriptor descriptor;
    descriptor.textureType = source.textureType();
    descriptor.pixelFormat = source.pixelFormat();
    descriptor.width = source.width();
    descriptor.height = source.height();
    descriptor.depth = source.depth();
    descriptor.mipmapLevelCount = source.mipmapLevelCount();
    descriptor.usage = source.usage();
    std::shared_ptr<gpu::Texture> copy = device.newTexture(descriptor);
    if (!copy) return nullptr;
    std::vector<std::uint8_t> bytes;
    for (int level = 0; level < source.mipmapLevelCount(); ++level) {
        // Each level halves the size, with a floor of 1. Width 1000 at level 3 gives 125; width 1
        // at level 2 stays 1.
        const int width = std::max(1, source.width() >> level);
        const int height = std::max(1, source.height() >> level);
        // Depth halves per level only for 3D textures; other types copy one layer.
        const int depth =
            source.textureType() == gpu::TextureType::type3D ? std::max(1, source.depth() >> level) : 1;
        const std::size_t row = std::size_t(width) * gpu::bytesPerPixel(source.pixelFormat());
        const std::size_t image = row * std::size_t(height);
        // One byte buffer is reused and resized for each level's size.
        bytes.resize(image * std::size_t(depth));
        const gpu::Region region{0, 0, 0, width, height, depth};
        // If any level fails to read or write, the whole copy is null rather than partly filled.
        if (!source.getBytes(bytes.data(), row, region, level, image) ||
            !copy->replaceRegion(region, level, bytes.data(), row, image))
            return nullptr;
    }
    return copy;
}

} // namespace

std::shared_ptr<gpu::Device> QLCameraEngine::device() const {
    // device_ is read under deviceMutex_ because installDeviceKit replaces it while other threads
    // may call this.
    std::lock_guard guard(deviceMutex_);
    return device_;
}

std::string QLCameraEngine::preparingDevice() const {
    std::lock_guard guard(deviceMutex_);
    return preparingDevice_;
}

void QLCameraEngine::waitForDeviceStart() {
    std::unique_lock lock(deviceMutex_);
    // This blocks until endGpuStart or adoptGpuDevice clears deviceStarting_ and notifies.
    deviceStartOver_.wait(lock, [this] { return !deviceStarting_; });
}

text::Message QLCameraEngine::deviceFallback() const {
    // Once the device is lost, the loss reason takes precedence over any start fallback.
    if (deviceLost()) {
        std::lock_guard guard(private_->lostMutex);
        return private_->lostReason;
    }
    std::lock_guard guard(deviceMutex_);
    return deviceFallback_;
}

bool QLCameraEngine::deviceLost() const { return private_->deviceLost.load(std::memory_order_acquire); }

void QLCameraEngine::setDeviceLostHandler(std::function<void()> handler) {
    {
        std::lock_guard guard(private_->lostMutex);
        // Before a loss, the handler is stored for recordDeviceLost. After a loss, it runs right
        // away on this thread, outside the lock.
        if (!private_->deviceLost.load(std::memory_order_acquire)) {
            private_->lostHandler = std::move(handler);
            return;
        }
    }
    if (handler) handler();
}

std::function<void()> QLCameraEngine::Private::recordDeviceLost(text::Message reason) {
    std::lock_guard guard(lostMutex);
    // Only the first loss is recorded, and the stored handler is handed out once; every later call
    // returns null.
    if (deviceLost.load(std::memory_order_acquire)) return nullptr;
    lostReason = std::move(reason);
    deviceLost.store(true, std::memory_order_release);
    return std::exchange(lostHandler, nullptr);
}

void QLCameraEngine::failFrameOnCard(text::Message reason) {
    // Heard on the queue's completion thread, as a failed frame's failure is, never on the capture
    // queue.
    std::shared_ptr<gpu::CommandBuffer> commands = queue_->commandBuffer();
    // The handler holds private_ rather than this, and runs the returned loss handler outside
    // lostMutex.
    commands->addCompletedHandler([owner = private_, reason = std::move(reason)](gpu::CommandBuffer&) {
        if (const std::function<void()> heard = owner->recordDeviceLost(reason)) heard();
    });
    // The commit is what makes the completion handler fire on the queue's completion thread.
    commands->commit();
}

std::string QLCameraEngine::deviceChoice() {
    const char* forced = std::getenv("TAVRILO_DEVICE");
    // The environment variable overrides the stored setting, and the warning names whichever one
    // supplied the value.
    const std::string source = forced != nullptr ? "TAVRILO_DEVICE" : kDeviceKey;
    const std::string choice = forced != nullptr
                                   ? std::string(forced)
                                   : options_.defaults->stringValue(kDeviceKey).value_or(kDeviceAuto);
    // Any other value is recorded as a setting problem, logged, and replaced by auto.
    if (choice == kDeviceAuto || choice == kDeviceCpu || choice == kDeviceVulkan) return choice;
    deviceSettingProblems_.unknownChoice = choice;
    deviceSettingProblems_.choiceSource = source;
    platform::log(LogLevel::Warning, kLogCategory,
                  source + "=\u201c" + choice + "\u201d names no device (auto, cpu or vulkan): auto is used");
    return kDeviceAuto;
}

bool QLCameraEngine::makeDeviceKit(const std::shared_ptr<gpu::Device>& device, text::Message& message,
                                   DeviceKit& kit) {
    // The pipelines are built first; only if they succeed are the queue, the scope buffer and the
    // 1x1 placeholder textures made.
    if (!makePipelines(device, message, kit)) return false;
    kit.device = device;
    kit.queue = device->newCommandQueue();
    kit.scopeBuffer = device->newBuffer(131072);
    kit.emptyMask = device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::r8Unorm, 1, 1));
    kit.emptyLut =
        device->newTexture(gpu::TextureDescriptor::texture3D(gpu::PixelFormat::rgba16Float, 1, 1, 1));
    kit.neutralField =
        device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba16Float, 1, 1));
    // A single missing fixed resource fails the whole kit with one message.
    if (!kit.queue || !kit.scopeBuffer || !kit.emptyMask || !kit.emptyLut || !kit.neutralField) {
        message =
            text::Message(QT_TRANSLATE_NOOP("Message", "the device cannot hold the engine's fixed textures"));
        return false;
    }
    return true;
}

void QLCameraEngine::installDeviceKit(DeviceKit&& kit) {
    {
        std::lock_guard guard(deviceMutex_);
        // Only device_ is guarded, since device() reads it from other threads; the rest is
        // replaced on the capture queue by adoptGpuDevice.
        device_ = std::move(kit.device);
    }
    queue_ = std::move(kit.queue);
    library_ = std::move(kit.library);
    pipelines_ = std::move(kit.pipelines);
    glowPasses_ = std::move(kit.glow);
    denoisePasses_ = std::move(kit.denoise);
    dof_ = std::move(kit.dof);
    emptyMask_ = std::move(kit.emptyMask);
    emptyLut_ = std::move(kit.emptyLut);
    neutralField_ = std::move(kit.neutralField);
    scopeBuffer_ = std::move(kit.scopeBuffer);
    private_->scopeBuffer = scopeBuffer_;
    // Frames count as on the GPU for any device kind other than the processor.
    framesOnGpu_.store(device_->kind() != gpu::DeviceKind::cpu, std::memory_order_release);
}

void QLCameraEngine::startGpuDevice(const std::string& choice) {
    // Read here, on the thread that makes the engine, so what cannot be followed is known when the
    // engine is.
    std::string unreadable;
    // An unreadable value leaves validation off and is recorded so it can be reported.
    bool validation = platform::environmentFlag("TAVRILO_VULKAN_VALIDATION", &unreadable).value_or(false);
    if (!unreadable.empty()) {
        deviceSettingProblems_.unreadableValidation = unreadable;
        platform::log(LogLevel::Warning, kLogCategory,
                      "TAVRILO_VULKAN_VALIDATION=\u201c" + unreadable +
                          "\u201d is no switch value (1, true, 0 or false): validation stays off");
    }
#if TAVRILO_HAS_VULKAN
    // Validation is turned off when the layer is absent, so the card still starts.
    if (validation && !gpu::vulkan::validationLayerInstalled()) {
        deviceSettingProblems_.validationLayerMissing = true;
        validation = false;
        platform::log(LogLevel::Warning, kLogCategory,
                      "TAVRILO_VULKAN_VALIDATION asks for validation, but the Vulkan validation layer "
                      "(vulkan-validationlayers) is not installed: the graphics card runs without it");
    }
#endif
    {
        std::lock_guard guard(deviceMutex_);
        // The flag is set before the thread starts, so waitForDeviceStart cannot return early.
        deviceStarting_ = true;
    }
    gpuStart_ = std::thread([this, choice, validation] {
        platform::nameThisThread("Quillet.gpustart");
        prepareGpuDevice(choice, validation);
    });
}

void QLCameraEngine::prepareGpuDevice(const std::string& choice, bool validation) {
#if TAVRILO_HAS_VULKAN
    // A stop (the engine ends) is looked at between the steps, between kernels and between the check's
    // steps: what is given up is no failure of the card, so nothing is said.
    const std::stop_token stop = gpuStartStop_.get_token();
    gpu::vulkan::DeviceOptions vulkanOptions;
    // A processor-backed Vulkan device is accepted only when Vulkan was chosen explicitly.
    vulkanOptions.allowCpuDevice = choice == kDeviceVulkan;
    vulkanOptions.validation = validation;
    vulkanOptions.pipelineCacheDirectory = (platform::cacheHome() / "Tavrilo" / "Kernels").string();
    vulkanOptions.stop = stop;
    vulkanOptions.beforeCompile = options_.deviceStartHooks.beforeCompile;
    text::Message reason;
    std::shared_ptr<gpu::Device> device = gpu::vulkan::Device::create(vulkanOptions, reason);
    // A stop ends the start with an empty message, so no fallback is logged or reported.
    if (stop.stop_requested()) return endGpuStart({});
    if (!device) {
        // Nothing said to the user for an automatic choice on a machine without a graphics card.
        if (choice != kDeviceVulkan)
            platform::log(LogLevel::Info, kLogCategory,
                          "no graphics card runs the frames (" + reason.logText() + ")");
        // For the auto choice the reason is only logged here and the fallback stays empty; an
        // explicit Vulkan choice keeps the reason as the fallback.
        return endGpuStart(choice == kDeviceVulkan ? std::move(reason) : text::Message());
    }
    {
        std::lock_guard guard(deviceMutex_);
        // The device name is visible through preparingDevice() while the kernels are built.
        preparingDevice_ = device->name();
    }
    platform::log(LogLevel::Info, kLogCategory,
                  "the processor runs the frames while the kernels for " + device->name() + " are made");
    auto kit = std::make_shared<DeviceKit>();
    text::Message message;
    const bool made = makeDeviceKit(device, message, *kit);
    if (stop.stop_requested()) return endGpuStart({});
    if (!made) return endGpuStart(std::move(message));
    text::Message why;
    // The self-test runs on the first pipeline of the new kit before any frame is handed to the
    // device.
    const bool checked = qlet::gpu::selfTest(device, kit->pipelines[0], why, stop);
    if (stop.stop_requested()) return endGpuStart({});
    if (!checked) return endGpuStart(std::move(why));
    if (options_.deviceStartHooks.beforeHandOver) options_.deviceStartHooks.beforeHandOver(stop);
    // The hand-over runs on the capture queue, between frames; the kit is shared so the closure
    // can be copied.
    captureQueue_->async([this, kit] { adoptGpuDevice(kit); });
#else
    endGpuStart(choice == kDeviceVulkan
                    ? text::Message(QT_TRANSLATE_NOOP("Message", "this build has no Vulkan support"))
                    : text::Message());
#endif
}

void QLCameraEngine::endGpuStart(text::Message fallback) {
    // An empty message means a deliberate or quiet end, so nothing is logged.
    if (!fallback.empty())
        platform::log(LogLevel::Warning, kLogCategory,
                      "the graphics card does not run the frames (" + fallback.logText() +
                          "): the processor runs them");
    std::lock_guard guard(deviceMutex_);
    deviceFallback_ = std::move(fallback);
    preparingDevice_.clear();
    deviceStarting_ = false;
    deviceStartOver_.notify_all();
}

void QLCameraEngine::adoptGpuDevice(const std::shared_ptr<DeviceKit>& kit) {
    // A stop that arrives after the kit was queued still ends the start without installing it.
    if (gpuStartStop_.stop_requested()) return endGpuStart({});
    // The frames in flight finish on the processor first, so frames finish in the order they came and
    // nothing of the processor's is bound on the card.
    private_->inFlight.acquire();
    // Two acquisitions take both in-flight slots, so no processor frame is still running while the
    // device changes.
    private_->inFlight.acquire();
    const std::string name = kit->device->name();
    installDeviceKit(std::move(*kit));
    // The pools and staged frames hold textures of the old device, so they are dropped.
    outputPool_ = {};
    previewPool_ = {};
    compositionPool_ = {};
    compositionPreviewPool_ = {};
    staged_.reset();
    syphonLinearFrame_.reset();
    denoiseRan_ = false;
    {
        std::lock_guard guard(motionMutex_);
        motion_.reset();
    }
    // pictureDevice_ is assumed to be a FollowingDevice; from here on it follows the new device.
    static_cast<qlet::gpu::FollowingDevice&>(*pictureDevice_).follow(device_);
    {
        std::lock_guard guard(settingsMutex_);
        // LUTs are rebuilt on the new device only where both a texture and its table exist.
        if (lutTexture_ && lutTable_) lutTexture_ = textureForLUT(*device_, *lutTable_);
        if (inputLutTexture_ && inputLutTable_) inputLutTexture_ = textureForLUT(*device_, *inputLutTable_);
    }
    // A video's next frames are made on the card by the texture layer itself, which plays on where it
    // was; the frame it shows now, like a still picture, is copied once by the frame loop.
    private_->inFlight.release(2);
    platform::log(LogLevel::Info, kLogCategory, "the frames run on " + name + " from now on");
    std::lock_guard guard(deviceMutex_);
    preparingDevice_.clear();
    // Clearing the flag under the lock and notifying wakes every waitForDeviceStart caller.
    deviceStarting_ = false;
    deviceStartOver_.notify_all();
}

std::shared_ptr<gpu::Texture> QLCameraEngine::onFrameDevice(const std::shared_ptr<gpu::Texture>& texture) {
    // A null texture, or one already on the frame device's kind, is returned as it is; otherwise
    // it is copied, and the copy may be null.
    if (!texture || texture->deviceKind() == device_->kind()) return texture;
    return copyTexture(*texture, *device_);
}
