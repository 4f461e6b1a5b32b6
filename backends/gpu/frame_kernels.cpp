/*
 * Exposes the shader header's kernel table as a span.
 */
#include "backends/gpu/frame_kernels.h"

#include "shaders/kernels/frame_kernels.h"

namespace qlet::gpu {

std::span<const tavrilo::gpu::KernelDescriptor> frameKernels() { return kernels::kernelTable(); }

} // namespace qlet::gpu
