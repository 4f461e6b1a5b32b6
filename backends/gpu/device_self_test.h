// The start-up check of a GPU device: one small camera frame graded by processCameraFrame on the
// device and by the scalar reference on the processor, compared code by code, under a look that
// runs every stage of the grade: every side field, the skin mask, the texture layer and a creative
// LUT. A driver that computes differently (a miscompile, a precision the kernels do not allow for)
// fails it, and the engine stays on the processor.
#ifndef QLET_BACKENDS_GPU_DEVICE_SELF_TEST_H
#define QLET_BACKENDS_GPU_DEVICE_SELF_TEST_H

#include "backends/gpu/pipelines.h"
#include "platform/text/message.h"

#include <memory>
#include <stop_token>

namespace qlet::gpu {

// A 64x32 8-bit video-range frame whose codes sweep the whole range (below black and above white
// included). True when every channel is within one code of the reference's and at most 0.1% differ
// at all; else false with `why` saying how far the frames are apart. A stop requested meanwhile ends
// the check at its next step, before the frame is dispatched (which may make the driver's pipeline)
// or read back: false with kSelfTestStopped.
bool selfTest(const std::shared_ptr<Device>& device,
              const std::shared_ptr<ComputePipeline>& processCameraFrame, tavrilo::text::Message& why,
              const std::stop_token& stop = {});
// The source of the reason when the check was stopped.
inline constexpr const char* kSelfTestStopped = QT_TRANSLATE_NOOP("Message", "the check was stopped");

} // namespace qlet::gpu

#endif
