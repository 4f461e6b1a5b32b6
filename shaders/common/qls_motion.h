// Motion blur along each pixel's motion, as a film shutter gives it: where the samples of a pixel lie
// along its path, the picture between texels, and the luma test that tells motion the flow explains
// from a cut. Positions are in texels, a texel's centre at its integer index.
#ifndef QLS_MOTION_H
#define QLS_MOTION_H

#include "qls_compat.h"

namespace qls {

// The parameter block of the motion kernels, 16 bytes.
struct MotionUniforms {
    float shutter; // share of the frame interval the shutter is open: 0.5 at 180 degrees
    float maxTaps; // most samples along one path
    uint scale;    // frame pixels per flow texel along each side
    uint flags;    // kMotionBlurs and kMotionChecks
};
static_assert(sizeof(MotionUniforms) == 16, "MotionUniforms is a 16-byte block");

// The frame has a flow to blur along.
QLS_CONST uint kMotionBlurs = 1u;
// The luma pass compares the frame with the previous one moved by the flow.
QLS_CONST uint kMotionChecks = 2u;
// Residuals are summed in 1/256 of a luma step, each capped at 4 steps.
QLS_CONST float kMotionResidualUnit = 256.0f;
// Less than this residual (two flow texels turned from black to white) is noise, never a cut.
QLS_CONST uint kMotionCutFloor = 512u;
// Flow texels per side of a block of the picture that may move as one (16 pixels at a quarter size).
// Its pixels read their motion from the texels 4b - 1 .. 4b + 4 of block b, its neighbours' included.
QLS_CONST int kMotionBlockTexels = 4;
// How far the motions of a block's flow texels may spread, in pixels, and still move as one: the
// flow's noise in a pan (a third of a flow texel), which grows with the speed (an eighth of it on
// top). A moving edge beside a still part spreads by its whole motion, over 3 px where it counts.
QLS_CONST float kMotionSpread = 1.0f;

// Boxes over at most this many whole texels add them up directly, pixel by pixel (in lanes, one
// addition a texel for many pixels at once); longer ones take the running sums, whose additions
// follow one another along a line.
QLS_CONST int kMotionDirectSpan = 24;
// The running sums along a row start afresh every this many pixels (down a column, at each block):
// one sum serves a whole stretch of a row, so its cost per pixel hardly grows with the path.
QLS_CONST int kMotionRowStretch = 256;

} // namespace qls

#endif

#if defined(QLS_MOTION_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_MOTION_FN_H
#undef QLS_MOTION_FN_H
#else
#define QLS_MOTION_FN_H
#endif

QLS_BEGIN

// Samples along a path of motion x shutter texels: one per texel of path, so a still pixel (a path
// under one texel) has one sample, at its own centre.
QLS_FN real motionTapCount(real motionX, real motionY, float shutter, float maxTaps) {
    real path = sqrt(motionX * motionX + motionY * motionY) * shutter;
    return clamp(-floor(-path), 1.0f, maxTaps);
}

// Where sample i of `taps` lies, as a share of the frame's motion: evenly over the time the shutter
// is open, centred on the frame's moment.
QLS_FN real motionTapShare(real taps, float i, float shutter) { return shutter * ((i + 0.5f) / taps - 0.5f); }

// Adds sample i to a pixel's sum while it is one of the pixel's own: a run of pixels takes as many
// samples as its longest path, and the others must leave the sum alone (even an infinite sample).
QLS_FN real motionAddTap(real sum, real value, real taps, float i) {
    return select(taps > i, sum + value, sum);
}

// Sample i's offset from its pixel along one axis, kept within `limit` texels (a picture's size), so
// the whole texels of it make an index. The sample lies between texels pixel + floor(offset) and the
// next, each clamped to the picture, at the offset's fraction: every pixel of a block that moves as
// one shares the fractions, so its rows are filtered alike.
QLS_FN real motionTapOffset(real motion, real share, float limit) {
    return clamp(motion * share, -limit, limit);
}

// A block's flow texels move as one when their motions' spread along each axis stays within the
// flow's noise; low and high are the least and greatest motions over the texels.
QLS_FN bool motionMovesAsOne(float lowX, float highX, float lowY, float highY) {
    float spread = max(highX - lowX, highY - lowY);
    float speed = max(max(abs(lowX), abs(highX)), max(abs(lowY), abs(highY)));
    return spread <= kMotionSpread + speed * 0.125f;
}

// The motion a block that moves as one takes along an axis: the middle of its texels', to an eighth
// of a pixel, so that neighbours of a pan mostly share it exactly and are filtered together. Under
// half a pixel a frame (the flow's noise across a pan; its samples would spread under a fifth of a
// pixel that way even at 270 degrees) it is none, so a pan's samples stay on their rows.
QLS_FN float motionBlockMotion(float low, float high) {
    float motion = floor((low + high) * 4.0f + 0.5f) * 0.125f;
    return abs(motion) < 0.5f ? 0.0f : motion;
}

// A block that moves as one along one axis (none across it) is averaged over its whole path: the
// picture, linear between texels, integrated over a box of the path's length centred on the pixel,
// from running sums of the texels along the axis that start at the block's first pixel (so the cost
// does not grow with the path). The box's length in pixels, and whether the block takes one.
QLS_FN float motionBoxLength(float motionX, float motionY, float shutter) {
    return (abs(motionX) + abs(motionY)) * shutter;
}
QLS_FN bool motionTakesBox(float motionX, float motionY, float shutter) {
    return (motionX == 0.0f) != (motionY == 0.0f) && motionBoxLength(motionX, motionY, shutter) > 1.0f;
}

// The running sum's step from texel a to the next, b: the picture's integral between them.
QLS_FN real motionTrapezoid(real a, real b) { return (a + b) * 0.5f; }

// The picture's integral from texel a to a fraction t of the way to the next texel, b.
QLS_FN real motionPartial(real a, real b, real t) { return (a + (b - a) * (t * 0.5f)) * t; }

// The box's mean: the integral over the whole texels between its ends' texels, plus what lies past
// the high end's texel, less what lies past the low end's.
QLS_FN real motionBoxMean(real whole, real partLow, real partHigh, real length) {
    return (whole + (partHigh - partLow)) / length;
}

// A sample position along one axis, kept on the picture: its edges are clamped.
QLS_FN real motionTapPosition(real centre, real motion, real share, float last) {
    return clamp(centre + motion * share, 0.0f, last);
}

// The picture between four texels, tx and ty the position's fractions.
QLS_FN real motionBilinear(real a, real b, real c, real d, real tx, real ty) {
    real top = a + (b - a) * tx;
    real bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Rec. 709 luma of the graded picture: what the flow follows.
QLS_FN real motionLuma(real r, real g, real b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

// A flow texel's share of a frame's residual: how far its luma lies from a prediction.
QLS_FN uint motionResidual(float now, float predicted) {
    return uint(min(abs(now - predicted), 4.0f) * kMotionResidualUnit + 0.5f);
}

// A frame the flow does not explain: the previous frame moved by the flow predicts it hardly better
// than the previous frame as it was (a residual over three quarters of the still one's). A moving
// object uncovers background no flow predicts, so motion alone leaves about half; a cut nearly all.
QLS_FN bool motionIsCut(uint stillResidual, uint movedResidual) {
    return movedResidual >= kMotionCutFloor && movedResidual * 4u > stillResidual * 3u;
}

QLS_END

#endif
