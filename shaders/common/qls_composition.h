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

QLS_END

#endif
