/*
 * Creates the Vulkan kernel library and compute pipelines with plain-text failure messages. It
 * reuses describe and millisecondsSince from the shared pipeline code. createPipelines always
 * compiles each kernel in its own asynchronous task, then collects the results in kernel order.
 * After every compile has finished, it asks the device to save its pipeline cache.
 */
#include "backends/gpu/vulkan_pipelines.h"

#include "backends/gpu/pipelines.h"

#include <chrono>
#include <future>
#include <vector>

namespace qlet::gpu::vulkan {

std::shared_ptr<Library> createPipelineLibrary(const std::shared_ptr<Device>& device, std::string_view source,
                                               std::string& errorText, double* compileMilliseconds) {
    const auto start = std::chrono::steady_clock::now();
    tavrilo::gpu::Error error;
    // Without a device, no library is made and `error` stays empty, so the reason becomes "unknown
    // error".
    std::shared_ptr<Library> library = device ? device->newLibrary(source, &error) : nullptr;
    if (compileMilliseconds != nullptr) *compileMilliseconds = millisecondsSince(start);
    if (!library)
        errorText = "shader compilation failed: " +
                    qlet::gpu::describe(device && !error.description.empty() ? &error : nullptr);
    return library;
}

std::shared_ptr<ComputePipeline> createComputePipeline(const std::shared_ptr<Device>& device,
                                                       const std::shared_ptr<Library>& library,
                                                       std::string_view kernelName, std::string& errorText) {
    if (!library || !library->hasFunction(kernelName)) {
        errorText = "kernel not found: " + std::string(kernelName);
        return nullptr;
    }
    tavrilo::gpu::Error error;
    std::shared_ptr<ComputePipeline> pipeline =
        device ? device->newComputePipelineState(*library, kernelName, &error) : nullptr;
    if (!pipeline) {
        errorText = "cannot create pipeline " + std::string(kernelName) + ": " +
                    qlet::gpu::describe(device && !error.description.empty() ? &error : nullptr);
    }
    return pipeline;
}

bool createPipelines(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                     std::span<const std::string_view> kernelNames,
                     std::span<std::shared_ptr<ComputePipeline>> pipelines, std::string& errorText) {
    // Mismatched lengths fail at once: no compiles run, no cache save is requested, and errorText
    // is untouched.
    if (pipelines.size() != kernelNames.size()) return false;
    struct Result {
        std::shared_ptr<ComputePipeline> pipeline;
        std::string message;
    };
    std::vector<std::future<Result>> results;
    for (std::string_view name : kernelNames) {
        // device and library are captured by reference; this is sound only because every future is
        // joined in the loop below before the function returns. Each task fills its own Result, so
        // the tasks share nothing they write.
        results.push_back(std::async(std::launch::async, [&device, &library, name] {
            Result r;
            r.pipeline = createComputePipeline(device, library, name, r.message);
            return r;
        }));
    }
    bool all = true;
    // Results are taken in kernel order, not completion order, so the pipelines line up with the
    // names and the last failing kernel's message is the one left in errorText.
    for (std::size_t i = 0; i < results.size(); ++i) {
        Result r = results[i].get();
        pipelines[i] = r.pipeline;
        if (!r.pipeline) {
            errorText = r.message;
            all = false;
        }
    }
    // The cache save runs after all tasks have been joined, whether or not every kernel succeeded.
    if (device) device->savePipelineCache();
    return all;
}

} // namespace qlet::gpu::vulkan
