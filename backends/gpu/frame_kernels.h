// The program's frame kernels, as the engine compiles them into its library.
#pragma once

#include "platform/gpu/kernel.h"

#include <span>

namespace qlet::gpu {

std::span<const tavrilo::gpu::KernelDescriptor> frameKernels();

} // namespace qlet::gpu
