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

// The stage groups a lean grade kernel can leave out (QLS_LEAN_STAGES): the host's test of which a
// frame can do without and the kernel's defaults for the fields of each.
QLS_CONST uint kLeanVignette = 1u;    // vignetteAmount 0
QLS_CONST uint kLeanTone = 2u;        // shadows, highlights, blacks 0
QLS_CONST uint kLeanGlow = 4u;        // bloomAmount, halationAmount 0
QLS_CONST uint kLeanRecovery = 8u;    // recoveryAmount 0
QLS_CONST uint kLeanClean = 16u;      // cleanAmount 0
QLS_CONST uint kLeanSkin = 32u;       // skinProtection, zonesActive, skinUndertone, skinEvenness 0
QLS_CONST uint kLeanHue = 64u;        // density and the toning offsets 0, the HSL channels neutral
QLS_CONST uint kLeanDetail = 128u;    // detailSharp, detailTexture 0
QLS_CONST uint kLeanGrain = 256u;     // grainAmount 0
QLS_CONST uint kLeanLut = 512u;       // lutAmount 0
QLS_CONST uint kLeanOverlay = 1024u;  // the texture overlay's amount 0
QLS_CONST uint kLeanMakeup = 2048u;   // every makeup strength 0
QLS_CONST uint kLeanInputLut = 4096u; // the frame's inputLutSize 0
QLS_CONST uint kLeanSkinMask = 8192u; // the frame's showSkinMask 0
QLS_CONST uint kLeanGrade = 16384u;   // kPipelineIdentity set: no stage of the grade runs
QLS_CONST uint kLeanAll = 32767u;     // every group

} // namespace qls

#endif
