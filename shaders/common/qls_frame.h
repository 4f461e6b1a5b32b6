// The per-frame decoding parameters that the frame loop fills for every frame (buffer index 1).
#ifndef QLS_FRAME_H
#define QLS_FRAME_H

#include "qls_compat.h"

namespace qls {

// A binary block shared with the kernels: members ordered by alignment, 64 bytes.
struct CameraFrameParams {
    float4 ycbcrRange; // (yOffset, yScale, cOffset, cScale) for ycbcrExpand
    float kr;          // Y'CbCr matrix weights
    float kb;
    int transfer;        // transfer code 0..5
    uint frame;          // selects the dither and grain noise
    float compareSplit;  // pixels left of compareSplit * width stay unprocessed; 0 = off
    int dither;          // non-zero: dither the output to 8 bits
    int showSkinMask;    // tint the skin mask magenta
    int skinCheck;       // show the skin check's false colours
    int scope;           // vectorscope zoom (1 or 2) on frames it is counted, 0 otherwise
    float inputLutSize;  // 0: decode by the frame's metadata; else points per side of the input LUT
    float inputLutGamma; // 0: the input LUT's output is sRGB-encoded; 2.4: Rec.709 display gamma
    int reserved;
};

static_assert(sizeof(CameraFrameParams) == 64, "CameraFrameParams is a 64-byte block");

} // namespace qls

#endif
