// Decoding parameters the skin and perception tests give their frames.
#pragma once

#include "qls_frame.h"
#include "qls_pipeline.h"

namespace tavrilo::test {

// Full-range codes with the BT.709 weights and the sRGB transfer.
inline qls::CameraFrameParams fullRange709() {
    qls::CameraFrameParams p{};
    p.ycbcrRange = qls::float4(0, 1, 0.5f, 1);
    p.kr = 0.2126f;
    p.kb = 0.0722f;
    p.transfer = qls::kTransferSrgb;
    return p;
}

} // namespace tavrilo::test
