// The glow passes and the side fields: where a quarter-size working pixel takes its points from the
// frame, and the taps of the separable blur that spreads the working images.
#ifndef QLS_GLOW_H
#define QLS_GLOW_H

#include "qls_compat.h"

namespace qls {

// A working pixel stands for a block of kGlowScale x kGlowScale frame pixels.
QLS_CONST int kGlowScale = 4;
// The glow source averages every point of a block; the side fields take four, at offsets 1 and 3.
QLS_CONST int kSideFieldFirst = 1;
QLS_CONST int kSideFieldStep = 2;

// The frame pixel of point `offset` of working pixel `working` along one axis of a frame `size`
// pixels long: past the frame's edge the last pixel repeats.
QLS_FN int glowBlockPixel(int working, int offset, int size) {
    int v = working * kGlowScale + offset;
    return v < size - 1 ? v : size - 1;
}

// One pair of taps of a blur: the sum so far, plus the two texels `w` away on either side times
// their weight (multiplied and added separately, no fused multiply-add).
QLS_FN float blurTap(float sum, float before, float after, float w) { return sum + (before + after) * w; }
// The mean of the blur and another image, where a blur is asked to average.
QLS_FN float blurMean(float sum, float other) { return (sum + other) * 0.5f; }

} // namespace qls

#endif
