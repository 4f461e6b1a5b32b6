// Compute pipelines of the frame engine on the Vulkan device: the kernel text carried in the
// program is compiled when the engine is created, and each owner asks for its kernels by name, as
// with the CPU device's kernel table (pipelines.h), with the same failure texts.
#ifndef QLET_BACKENDS_GPU_VULKAN_PIPELINES_H
#define QLET_BACKENDS_GPU_VULKAN_PIPELINES_H

#include "platform/gpu/vulkan_device.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qlet::gpu::vulkan {

using Device = tavrilo::gpu::vulkan::Device;
using Library = tavrilo::gpu::vulkan::Library;
using ComputePipeline = tavrilo::gpu::vulkan::ComputePipelineState;

// The library of a kernel text, or nullptr with errorText set to "shader compilation failed: " and the
// compiler's first error line ("unknown error" when it said nothing). errorText is written only on
// failure; warnings are not failures. compileMilliseconds, when given, receives the wall time of the
// whole call (steady clock), success or not.
std::shared_ptr<Library> createPipelineLibrary(const std::shared_ptr<Device>& device, std::string_view source,
                                               std::string& errorText, double* compileMilliseconds = nullptr);

// The pipeline of one kernel, or nullptr with errorText set to "kernel not found: " + name, or to
// "cannot create pipeline " + name + ": " + the reason. A success leaves errorText alone.
std::shared_ptr<ComputePipeline> createComputePipeline(const std::shared_ptr<Device>& device,
                                                       const std::shared_ptr<Library>& library,
                                                       std::string_view kernelName, std::string& errorText);

// Every kernel in order, compiled in parallel (the compile is most of the cost), every result
// stored, nullptr included; false when one is missing, with errorText holding the message of the last
// kernel that failed, as if they had been made one after another.
bool createPipelines(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                     std::span<const std::string_view> kernelNames,
                     std::span<std::shared_ptr<ComputePipeline>> pipelines, std::string& errorText);

} // namespace qlet::gpu::vulkan

#endif
