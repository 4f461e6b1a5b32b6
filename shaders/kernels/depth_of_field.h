// The depth-of-field kernels (dofHalf ... dofComposite); the frame engine's kernel table holds them.
#ifndef QLET_SHADERS_KERNELS_DEPTH_OF_FIELD_H
#define QLET_SHADERS_KERNELS_DEPTH_OF_FIELD_H

#include "platform/gpu/kernel.h"

#include <span>

namespace qlet::kernels {

std::span<const tavrilo::gpu::KernelDescriptor> dofKernels();

} // namespace qlet::kernels

#endif
