// Where a pixel of the finished (turned, cropped and possibly letterboxed) frame reads the graded
// frame: the parameter block of the composition pass and its two per-pixel functions.
#ifndef QLS_COMPOSITION_H
#define QLS_COMPOSITION_H

#include "qls_compat.h"

namespace qls {

// A binary block shared with the composition kernel (buffer 0), 32 bytes.
struct CompositionUniforms {
    float2 center; // the window's centre on the source, as a share of its size
    float2 axisX;  // source offset per unit of finished-frame x
    float2 axisY;  // source offset per unit of finished-frame y
    float2 bars;   // x: share of the height each black bar takes at top and bottom; y: 0
};

static_assert(sizeof(CompositionUniforms) == 32, "CompositionUniforms is a 32-byte block");

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_COMPOSITION_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_COMPOSITION_FN_H
#undef QLS_COMPOSITION_FN_H
#else
#define QLS_COMPOSITION_FN_H
#endif

QLS_BEGIN

// The source position (shares of the source's size) that a finished-frame position (0..1) shows.
QLS_FN real2 compositionSource(real2 position, QLS_UNIFORM(CompositionUniforms) c) {
    return c.center + c.axisX * (position.x - 0.5f) + c.axisY * (position.y - 0.5f);
}

QLS_FN mask compositionInBar(real2 position, QLS_UNIFORM(CompositionUniforms) c) {
    return position.y < c.bars.x || position.y > 1.0f - c.bars.x;
}

// The resample: Catmull-Rom along each source row at the point where the output column's line
// crosses it, then Catmull-Rom down the column. Shearing the row taps with the column lets every
// output row of a column share the row sums, so a CPU reads a few texels a pixel instead of sixteen;
// at the small turns framing makes (5 degrees at most) it stays within a code of the straight
// two-dimensional filter, and without a turn it is that filter.

// The weights of the four taps around a point t (0..1) past the second one.
QLS_FN real4 catmullRomWeights(real t) {
    return real4(t * (-0.5f + t * (1.0f - 0.5f * t)), 1.0f + t * t * (-2.5f + 1.5f * t),
                 t * (0.5f + t * (2.0f - 1.5f * t)), t * t * (-0.5f + 0.5f * t));
}

// How far (source pixels) an output column's line moves along x per source row; 0 for a turn of 45
// degrees or more, which a shear no longer follows (framing turns 5 degrees at most).
QLS_FN float compositionShear(QLS_UNIFORM(CompositionUniforms) c, float2 sourceSize, float2 outputSize) {
    float across = c.axisY.x * sourceSize.x / outputSize.y;
    float down = c.axisY.y * sourceSize.y / outputSize.y;
    return across * across < down * down ? across / down : 0.0f;
}

// A source coordinate (pixels) kept where floor and integer conversion stay exact; NaN goes to the
// low end.
QLS_FN real compositionCoordinate(real v) { return clamp(v, -8388608.0f, 8388608.0f); }

QLS_END

#endif
