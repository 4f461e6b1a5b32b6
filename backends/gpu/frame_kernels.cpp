#include "backends/gpu/frame_kernels.h"

namespace qlet::gpu {

// No frame kernel is compiled in yet: an engine made without a kernel table fails with the first
// kernel it misses.
std::span<const tavrilo::gpu::KernelDescriptor> frameKernels() { return {}; }

} // namespace qlet::gpu
