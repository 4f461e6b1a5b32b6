// The frame engine's GPU kernel text (GLSL 4.50): the kernel files of shaders/glsl, joined in the
// order shaders/glsl/CMakeLists.txt lists them, with the qls_* headers they include inlined, each
// once, between comment lines naming it. Made at build time.
#ifndef QLET_SHADERS_GLSL_KERNEL_SOURCE_H
#define QLET_SHADERS_GLSL_KERNEL_SOURCE_H

#include <cstddef>
#include <string_view>

namespace qlet::kernels {

// NUL-terminated; kGpuKernelSourceLength characters before the NUL.
extern const char kGpuKernelSource[];
extern const std::size_t kGpuKernelSourceLength;

inline std::string_view gpuKernelSource() { return {kGpuKernelSource, kGpuKernelSourceLength}; }

} // namespace qlet::kernels

#endif
