// The start-up check of a GPU device: one small camera frame graded by processCameraFrame on the
// device and on the CPU device, compared code by code. A driver that computes differently (a
// miscompile, a precision the kernels do not allow for) fails it, and the engine stays on the CPU.
#ifndef QLET_BACKENDS_GPU_DEVICE_SELF_TEST_H
#define QLET_BACKENDS_GPU_DEVICE_SELF_TEST_H

#include "backends/gpu/pipelines.h"
#include "qls_pipeline.h"

#include <memory>
#include <string>

namespace qlet::gpu {

// A 64x16 8-bit video-range frame whose codes sweep the whole range (below black and above white
// included) under the given look. True when every channel is within one code of the CPU device's and
// at most 0.1% differ at all; else false with `why` saying how far the frames are apart.
bool selfTest(const std::shared_ptr<Device>& device,
              const std::shared_ptr<ComputePipeline>& processCameraFrame,
              const qls::PipelineUniforms& uniforms, std::string& why);

} // namespace qlet::gpu

#endif
