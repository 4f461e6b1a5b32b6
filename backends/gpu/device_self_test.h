// The start-up check of a GPU device: one small camera frame graded by processCameraFrame on the
// device and by the scalar reference on the processor, compared code by code, under a look that
// runs every stage of the grade: every side field, the skin mask, the texture layer and a creative
// LUT. A driver that computes differently (a miscompile, a precision the kernels do not allow for)
// fails it, and the engine stays on the processor.
#ifndef QLET_BACKENDS_GPU_DEVICE_SELF_TEST_H
#define QLET_BACKENDS_GPU_DEVICE_SELF_TEST_H

#include "backends/gpu/pipelines.h"

#include <memory>
#include <string>

namespace qlet::gpu {

// A 64x32 8-bit video-range frame whose codes sweep the whole range (below black and above white
// included). True when every channel is within one code of the reference's and at most 0.1% differ
// at all; else false with `why` saying how far the frames are apart.
bool selfTest(const std::shared_ptr<Device>& device,
              const std::shared_ptr<ComputePipeline>& processCameraFrame, std::string& why);

} // namespace qlet::gpu

#endif
