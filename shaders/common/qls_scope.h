// The vectorscope's bins: a 2D histogram of an output pixel's BT.709 Cb and Cr.
#include "qls_color.h"

#ifndef QLS_SCOPE_H
#define QLS_SCOPE_H

namespace qls {

QLS_CONST int kScopeSize = 128;                     // bins per side
QLS_CONST int kScopeBins = kScopeSize * kScopeSize; // bins of one histogram
QLS_CONST int kScopeStep = 4;                       // every fourth pixel in x and y is counted

// The bin is one pixel's atomic add, so it stays one pixel at a time: the lane kernels count the
// pixels of a row through the reference.
#ifndef QLS_LANES

// The bin of an encoded R'G'B' pixel at zoom 1 (the edge is full saturation, ±0.5) or 2 (±0.25).
// +Cb points right, +Cr up, row 0 is the top; what lies beyond the edge goes to the rim.
QLS_FN uint scopeBin(float3 encoded, int zoom) {
    float3 ycc = rgbToYcbcr709(encoded);
    float scale = 128.0f * float(zoom);
    uint x = uint(clamp(ycc.y * scale + 64.0f, 0.0f, 127.0f));
    uint y = uint(clamp(-ycc.z * scale + 64.0f, 0.0f, 127.0f));
    return y * uint(kScopeSize) + x;
}

#endif

} // namespace qls

#endif
