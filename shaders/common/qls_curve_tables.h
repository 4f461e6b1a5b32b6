// The transfer curves as the lane kernels read them: each curve's magnitude sampled at 128 points an
// octave from 2^-16 to 2, built once on the host from the scalar functions of qls_color.h. A value's
// float bits give its segment (exponent and the top 7 mantissa bits) and its place inside it (the
// other 16 bits), so the interpolation is as fine, relatively, for dark values as for bright ones;
// below 2^-16 the curve is the line from zero to the first point (every curve here is linear near
// black). The lanes compute exactly what the tables do not cover: 2 and above, infinities and NaN.
// The GPU and the scalar reference keep the exact curves.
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
QLS_CONST float kCurveTableLow = 1.0f / 65536.0f;
QLS_CONST float kCurveTableHigh = 2.0f;

struct CurveTable {
    const float* values;       // the curve at the segments' starts, and at kCurveTableHigh
    std::int32_t firstSegment; // kCurveTableLow's bits >> kCurveSegmentBits
    std::int32_t segments;
    float slopeAtZero; // values[0] / kCurveTableLow
};

// The table of one curve (kCurve...), built on first use; safe from any thread.
const CurveTable& curveTable(int curve);
// The scalar reference's curve (kCurve...) the table samples.
float curveExact(int curve, float v);

} // namespace qls

#endif
