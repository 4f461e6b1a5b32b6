// Curves of one variable as the lane kernels read them: the curve sampled at 128 points an octave,
// built on the host from the scalar reference's own function. A value's float bits give its segment
// (exponent and the top 7 mantissa bits) and its place inside it (the other 16 bits), so the
// interpolation is as fine, relatively, for dark values as for bright ones. The lanes compute exactly
// what a table does not cover (NaN, infinities, values past its ends); the GPU and the scalar
// reference keep the exact curves.
//
// The transfer curves are sampled once, from 2^-16 to 2, and below 2^-16 are the line from zero to
// the first point (each is linear near black), mirrored around zero as the curves are. The tone
// curve depends on three sliders: each worker thread samples it again, from its floor to 64, when
// they change.
#ifndef QLS_CURVE_TABLES_H
#define QLS_CURVE_TABLES_H

#include "qls_compat.h"

#include <cstdint>

namespace qls {

QLS_CONST int kCurveSrgbDecode = 0;
QLS_CONST int kCurveSrgbEncode = 1;
QLS_CONST int kCurveBt709Decode = 2;
QLS_CONST int kCurveBt709Encode = 3;
QLS_CONST int kCurveCount = 4;

QLS_CONST int kCurveSegmentBits = 16; // mantissa bits inside one segment

struct PipelineUniforms;

struct CurveTable {
    const float* pairs;        // the curve at each segment's start and end, side by side
    std::int32_t firstSegment; // low's bits >> kCurveSegmentBits
    std::int32_t segments;
    float low;         // the first point, a power of two
    float high;        // the last point, a power of two; covered below it
    bool lineToZero;   // below `low` the line from zero to the first point, else not covered
    float slopeAtZero; // pairs[0] / low
};

// The table of one curve (kCurve...), built on first use; safe from any thread.
const CurveTable& curveTable(int curve);
// The scalar reference's curve (kCurve...) the table samples.
float curveExact(int curve, float v);
// The scalar reference's stage 5 on a grey pixel of luminance y.
float greyToneExact(const PipelineUniforms& u, float y);
// The tone curve of these uniforms' contrast, shadows and highlights (stage 5), this thread's own.
const CurveTable& toneCurveTable(const PipelineUniforms& u);

} // namespace qls

#endif
