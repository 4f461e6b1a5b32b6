/*
 * Builds the frame engine's kernel library, its compute pipelines and its working textures, and
 * turns graphics-layer errors into translatable messages. createPipelineLibrary runs once. Each
 * owner then calls createPipelines with its kernel list, which calls createComputePipeline for
 * every name. describe supplies the reason text for both kinds of failure. Nothing is shared
 * between calls except the caller's output spans and message.
 */
#include "backends/gpu/pipelines.h"

#include <chrono>
#include <future>
#include <vector>

namespace qlet::gpu {

using tavrilo::text::Message;

tavrilo::text::Argument describe(const tavrilo::gpu::Error* error) {
    if (error != nullptr) return tavrilo::text::name(error->description);
    return tavrilo::text::nested(Message(QT_TRANSLATE_NOOP("Message", "unknown error")));
}

std::shared_ptr<Library> createPipelineLibrary(const std::shared_ptr<Device>& device,
                                               const tavrilo::gpu::KernelSource& source, Message& errorText,
                                               double* compileMilliseconds) {
    const auto start = std::chrono::steady_clock::now();
    tavrilo::gpu::Error error;
    // Without a device, no library is made and `error` stays empty, so the message below falls
    // back to "unknown error".
    std::shared_ptr<Library> library = device ? device->newLibrary(source, &error) : nullptr;
    // The time is taken before the result is checked, so a failed compile is timed too.
    if (compileMilliseconds != nullptr) *compileMilliseconds = millisecondsSince(start);
    if (!library)
        errorText = Message(QT_TRANSLATE_NOOP("Message", "shader compilation failed: %1"),
                            describe(device && !error.description.empty() ? &error : nullptr));
    return library;
}

std::shared_ptr<ComputePipeline> createComputePipeline(const std::shared_ptr<Device>& device,
                                                       const std::shared_ptr<Library>& library,
                                                       std::string_view kernelName, Message& errorText) {
    // A missing library or kernel name fails before the device is asked, so the message names only
    // the kernel.
    if (!library || !library->hasFunction(kernelName)) {
        errorText =
            Message(QT_TRANSLATE_NOOP("Message", "kernel not found: %1"), tavrilo::text::name(kernelName));
        return nullptr;
    }
    tavrilo::gpu::Error error;
    std::shared_ptr<ComputePipeline> pipeline =
        device ? device->newComputePipelineState(*library, kernelName, &error) : nullptr;
    if (!pipeline) {
        errorText = Message(QT_TRANSLATE_NOOP("Message", "cannot create pipeline %1: %2"),
                            tavrilo::text::name(kernelName),
                            describe(device && !error.description.empty() ? &error : nullptr));
    }
    return pipeline;
}

bool createPipelines(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                     std::span<const std::string_view> kernelNames,
                     std::span<std::shared_ptr<ComputePipeline>> pipelines, Message& errorText) {
    // Mismatched lengths fail at once, leaving errorText and every pipeline slot untouched.
    if (pipelines.size() != kernelNames.size()) return false;
    std::vector<Message> messages(kernelNames.size());
    if (device && device->kind() != tavrilo::gpu::DeviceKind::cpu) {
        std::vector<std::future<void>> compiles;
        for (std::size_t i = 0; i < kernelNames.size(); ++i)
            compiles.push_back(std::async(std::launch::async, [&, i] {
                pipelines[i] = createComputePipeline(device, library, kernelNames[i], messages[i]);
            }));
        // The lambdas refer to locals of this function, so every task must finish here before the
        // results are read or the function returns. get also rethrows anything a task threw.
        for (auto& compile : compiles)
            compile.get();
    } else {
        for (std::size_t i = 0; i < kernelNames.size(); ++i)
            pipelines[i] = createComputePipeline(device, library, kernelNames[i], messages[i]);
    }
    // The loop does not stop at the first gap: if kernels 2 and 5 fail, errorText ends with kernel
    // 5's message, whatever order the compiles finished in.
    bool all = true;
    for (std::size_t i = 0; i < pipelines.size(); ++i) {
        if (pipelines[i]) continue;
        errorText = messages[i];
        all = false;
    }
    return all;
}

std::shared_ptr<Texture> makeTexture(const std::shared_ptr<Device>& device, PixelFormat pixelFormat,
                                     int width, int height) {
    if (!device) return nullptr;
    auto descriptor = tavrilo::gpu::TextureDescriptor::texture2D(pixelFormat, width, height);
    descriptor.usage = tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite;
    descriptor.storageMode = tavrilo::gpu::StorageMode::privateStorage;
    return device->newTexture(descriptor);
}

std::shared_ptr<Texture> makeTexture(const std::shared_ptr<Device>& device, int width, int height) {
    if (!device) return nullptr;
    // With no device this returns null before the format query, which would otherwise dereference
    // it.
    return makeTexture(
        device, device->supports32BitFloatFiltering() ? PixelFormat::rgba32Float : PixelFormat::rgba16Float,
        width, height);
}

} // namespace qlet::gpu
