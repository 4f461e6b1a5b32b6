#include "backends/gpu/pipelines.h"

#include <chrono>

namespace qlet::gpu {

std::string describe(const tavrilo::gpu::Error* error) {
    return error != nullptr ? error->description : std::string("unknown error");
}

std::shared_ptr<Library> createPipelineLibrary(const std::shared_ptr<Device>& device,
                                               std::span<const KernelDescriptor> kernels,
                                               std::string& errorText, double* compileMilliseconds) {
    const auto start = std::chrono::steady_clock::now();
    tavrilo::gpu::Error error;
    std::shared_ptr<Library> library = device ? device->newLibrary(kernels, &error) : nullptr;
    if (compileMilliseconds != nullptr) *compileMilliseconds = millisecondsSince(start);
    if (!library) errorText = "shader compilation failed: " + describe(device ? &error : nullptr);
    return library;
}

std::shared_ptr<ComputePipeline> createComputePipeline(const std::shared_ptr<Device>& device,
                                                       const std::shared_ptr<Library>& library,
                                                       std::string_view kernelName, std::string& errorText) {
    std::shared_ptr<tavrilo::gpu::Function> function = library ? library->newFunction(kernelName) : nullptr;
    if (!function) {
        errorText = "kernel not found: " + std::string(kernelName);
        return nullptr;
    }
    tavrilo::gpu::Error error;
    std::shared_ptr<ComputePipeline> pipeline =
        device ? device->newComputePipelineState(*function, &error) : nullptr;
    if (!pipeline) {
        errorText =
            "cannot create pipeline " + std::string(kernelName) + ": " + describe(device ? &error : nullptr);
    }
    return pipeline;
}

bool createPipelines(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                     std::span<const std::string_view> kernelNames,
                     std::span<std::shared_ptr<ComputePipeline>> pipelines, std::string& errorText) {
    if (pipelines.size() != kernelNames.size()) return false;
    for (std::size_t i = 0; i < kernelNames.size(); ++i)
        pipelines[i] = createComputePipeline(device, library, kernelNames[i], errorText);
    for (const auto& pipeline : pipelines)
        if (!pipeline) return false;
    return true;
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
    return makeTexture(
        device, device->supports32BitFloatFiltering() ? PixelFormat::rgba32Float : PixelFormat::rgba16Float,
        width, height);
}

} // namespace qlet::gpu
