// Compute pipelines of the frame engine. The library is made once, when the engine is created: the
// CPU device checks its compiled-in kernel table, a GPU device compiles the kernel text carried in
// the program. Each owner (the engine and its pass objects) then asks for its pipelines by name and
// keeps them for its life. Failures come back as one text that the engine turns into its creation
// error.
#ifndef QLET_BACKENDS_GPU_PIPELINES_H
#define QLET_BACKENDS_GPU_PIPELINES_H

#include "platform/gpu/compute.h"
#include "platform/text/message.h"

#include <array>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qlet::gpu {

using Device = tavrilo::gpu::Device;
using Library = tavrilo::gpu::Library;
using ComputePipeline = tavrilo::gpu::ComputePipelineState;
using KernelDescriptor = tavrilo::gpu::KernelDescriptor;
using PixelFormat = tavrilo::gpu::PixelFormat;
using Texture = tavrilo::gpu::Texture;

// The library of the kernel table (CPU device) or text (GPU device), or nullptr with errorText set to
// "shader compilation failed: %1" with the reason (a GPU device: the compiler's first error line;
// "unknown error" when there is none). Warnings are not failures. errorText is written only on
// failure. compileMilliseconds, when given, receives the wall time of the whole call (steady clock),
// success or not.
std::shared_ptr<Library> createPipelineLibrary(const std::shared_ptr<Device>& device,
                                               const tavrilo::gpu::KernelSource& source,
                                               tavrilo::text::Message& errorText,
                                               double* compileMilliseconds = nullptr);

// The pipeline of one kernel, or nullptr with errorText set to "kernel not found: %1" with the name, or
// to "cannot create pipeline %1: %2" with the name and the device's reason. A success leaves errorText
// alone.
std::shared_ptr<ComputePipeline> createComputePipeline(const std::shared_ptr<Device>& device,
                                                       const std::shared_ptr<Library>& library,
                                                       std::string_view kernelName,
                                                       tavrilo::text::Message& errorText);

// The error's description (the graphics layer's own words), or "unknown error" without one.
tavrilo::text::Argument describe(const tavrilo::gpu::Error* error);

// Steady-clock wall time since `start`, nanoseconds divided by 1,000,000: how a compile is timed.
inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / 1000000.0;
}

// How an owner makes its pipelines: asks for every kernel in order, stores every result (nullptr
// included), and only then checks that all exist. False when one is missing; errorText then holds
// the message of the last kernel that failed. The two spans have the same length. A GPU device
// compiles the kernels in parallel (the compile is most of its cost) with the same results.
bool createPipelines(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                     std::span<const std::string_view> kernelNames,
                     std::span<std::shared_ptr<ComputePipeline>> pipelines,
                     tavrilo::text::Message& errorText);

// The kernels of each owner, in the order it creates them.
inline constexpr std::array<std::string_view, 8> kEngineKernels{
    "processCameraFrame", "linearForSrgbClient", "cameraToStaged", "processStagedFrame",
    "composeFrame",       "glowPrefilterStaged", "ditherToOutput", "previewOverlay"};
inline constexpr std::array<std::string_view, 16> kGlowPassesKernels{
    "glowPrefilterImage",         "glowPrefilterCamera",       "glowBlur",
    "protectionPrefilterCamera",  "protectionPrefilterStaged", "protectionPrefilterImage",
    "cleanPrefilterCamera",       "cleanPrefilterStaged",      "cleanPrefilterImage",
    "recoveryPrefilterCamera",    "recoveryPrefilterStaged",   "recoveryPrefilterImage",
    "detailPrefilterCamera",      "detailPrefilterStaged",     "skinPrefilterCamera",
    "glowRecoveryPrefilterCamera"};
inline constexpr std::array<std::string_view, 3> kDenoisePassesKernels{"denoiseLuma", "denoiseChroma",
                                                                       "denoiseChromaBlur"};
inline constexpr std::array<std::string_view, 10> kDofPassesKernels{
    "dofHalf",  "dofMoments", "dofBox",        "dofCoefficients", "dofCocFull",
    "dofErode", "dofSource",  "dofDownsample", "dofGather",       "dofComposite"};

// Working textures of the pass objects: 2D, no mipmaps, read and written by kernels, private.
std::shared_ptr<Texture> makeTexture(const std::shared_ptr<Device>& device, PixelFormat pixelFormat,
                                     int width, int height);
// The same in RGBA32Float where the device filters 32-bit float textures, else RGBA16Float.
std::shared_ptr<Texture> makeTexture(const std::shared_ptr<Device>& device, int width, int height);

} // namespace qlet::gpu

#endif
