// How the frame loop reads an incoming camera frame: which buffers it takes, the per-frame decode
// parameters from the buffer's format and colour attachments, and the text that describes them.
#pragma once

#include "platform/text/message.h"
#include "platform/video/pixel_buffer.h"
#include "qls_frame.h"

#include <string>

namespace qlet::gpu {

// '420v', '420f', 'x420' and 'xf20': the Y'CbCr 4:2:0 buffers the frame loop grades.
bool isAcceptedFrameFormat(tavrilo::platform::FourCharCode format);
bool isTenBitFormat(tavrilo::platform::FourCharCode format);

struct FrameDecoding {
    qls::CameraFrameParams params{}; // range, matrix weights and transfer; the rest left at zero
    bool forcedRec709 = false;
    std::string matrixName; // "BT.709", "BT.2020", "BT.601"
    std::string curveName;  // "BT.709", "HLG", "PQ", "sRGB", or empty when the buffer names none
};

// The decode parameters of a frame. `forceRec709`: an external frame marked Rec.709, decoded with the
// BT.709 weights and curve whatever its attachments say.
FrameDecoding frameDecoding(const tavrilo::platform::PixelBuffer& buffer, bool forceRec709);

// The pixel type as the format text shows it: "NV12 · 8 бит" for '420v', with " · полный диапазон"
// for '420f', and "P010 · 10 бит" likewise for 'x420' and 'xf20'.
tavrilo::text::Message pixelTypeName(tavrilo::platform::FourCharCode format);

} // namespace qlet::gpu
