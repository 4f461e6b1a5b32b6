/*
 * Builds the double-precision colour transforms that the kernels later receive as floats: matrix
 * helpers, conversions between XYZ, xy and uv, the Rec.709 matrices, the daylight locus and CAT16
 * adaptation. The white-balance matrix chains these steps. The sliders' target white is placed on
 * or beside the daylight locus, the 6504 K white is adapted to it in CAT16 space, and the result
 * is wrapped between Rec.709-to-XYZ and its inverse. The fixed matrices are function-local
 * statics, built on first call and shared afterwards.
 */
#include "core/colorscience/colorscience.h"

#include <algorithm>
#include <cmath>

namespace qlet::colorscience {

namespace {
// A zero matrix with only the diagonal set, used for the identity and for the per-channel scales
// in the primary matrix and the von Kries step.
Mat3 diagonal(double a, double b, double c) {
    Mat3 m;
    m[0][0] = a;
    m[1][1] = b;
    m[2][2] = c;
    return m;
}

// One mired: the distance of the neighbouring locus points that give the locus' direction.
constexpr double kMicro = 1.0e6;
// The daylight locus at 6504 K in mired: the sliders' zero.
constexpr double kReferenceMired = 153.75153751537516;
} // namespace

Mat3 identity() { return diagonal(1.0, 1.0, 1.0); }

Mat3 operator*(const Mat3& a, const Mat3& b) {
    // The product goes into a separate r, so passing the same matrix as both operands gives the
    // right result.
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
    return r;
}

Vec3 operator*(const Mat3& m, const Vec3& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[static_cast<std::size_t>(i)] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Mat3 inverse(const Mat3& m) {
    // adj is the transposed cofactor matrix, and det expands m along its first row using the
    // cofactors held in adj's first column.
    Mat3 adj;
    adj[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    adj[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    adj[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    adj[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    adj[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    adj[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    adj[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    adj[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    adj[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    double det = m[0][0] * adj[0][0] + m[0][1] * adj[1][0] + m[0][2] * adj[2][0];
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r[i][j] = adj[i][j] / det;
    }
    return r;
}

qls::float3x3 toShaderMatrix(const Mat3& m) {
    auto column = [&](int j) {
        // Each column is narrowed to float only here; every earlier step stays in double.
        return qls::float3(static_cast<float>(m[0][j]), static_cast<float>(m[1][j]),
                           static_cast<float>(m[2][j]));
    };
    return qls::float3x3(column(0), column(1), column(2));
}

Vec3 xyToXyz(Chromaticity xy, double luminanceY) {
    // X = Y·x/y and Z = Y·(1−x−y)/y, so y must be non-zero.
    return {luminanceY * xy.x / xy.y, luminanceY, luminanceY * (1.0 - xy.x - xy.y) / xy.y};
}

Chromaticity xyzToXy(const Vec3& xyz) {
    // Black (sum 0) gives 0/0, which is NaN in both components.
    double sum = xyz[0] + xyz[1] + xyz[2];
    return {xyz[0] / sum, xyz[1] / sum};
}

ChromaticityUv xyToUv(Chromaticity xy) {
    // For the D65 white (0.3127, 0.3290), d = 6.3226, which gives u ≈ 0.1978 and v ≈ 0.3122;
    // uvToXy below is the exact algebraic inverse.
    double d = -2.0 * xy.x + 12.0 * xy.y + 3.0;
    return {4.0 * xy.x / d, 6.0 * xy.y / d};
}

Chromaticity uvToXy(ChromaticityUv uv) {
    double d = 2.0 * uv.u - 8.0 * uv.v + 4.0;
    return {3.0 * uv.u / d, 2.0 * uv.v / d};
}

Mat3 normalizedPrimaryMatrix(Chromaticity red, Chromaticity green, Chromaticity blue, Chromaticity white) {
    // Each primary goes to Y = 1 as a column. The solve then finds the scale per primary that
    // makes the sum of the columns equal the white's XYZ, so RGB (1, 1, 1) lands on the white.
    Vec3 r = xyToXyz(red, 1.0);
    Vec3 g = xyToXyz(green, 1.0);
    Vec3 b = xyToXyz(blue, 1.0);
    Mat3 primaries;
    for (int i = 0; i < 3; ++i) {
        auto k = static_cast<std::size_t>(i);
        primaries[i] = {r[k], g[k], b[k]};
    }
    Vec3 scale = inverse(primaries) * xyToXyz(white, 1.0);
    return primaries * diagonal(scale[0], scale[1], scale[2]);
}

const Mat3& rec709ToXyz() {
    static const Mat3 m = normalizedPrimaryMatrix({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.3290});
    return m;
}

const Mat3& xyzToRec709() {
    // Derived from rec709ToXyz rather than written out, so the two stay inverses up to rounding.
    static const Mat3 m = inverse(rec709ToXyz());
    return m;
}

const Mat3& cat16() {
    static const Mat3 m{{{{0.401288, 0.650173, -0.051461},
                          {-0.250268, 1.204414, 0.045854},
                          {-0.002079, 0.048952, 0.953127}}}};
    return m;
}

Chromaticity daylightChromaticity(double cct) {
    // The clamp makes temperatures outside 4000..25000 K give the end points. x uses one of two
    // cubic fits in 1/T split at 7000 K, and y follows from x by the locus' quadratic.
    double t = std::clamp(cct, 4000.0, 25000.0);
    double t2 = t * t;
    double t3 = t2 * t;
    double x = t <= 7000.0 ? -4.6070e9 / t3 + 2.9678e6 / t2 + 99.11 / t + 0.244063
                           : -2.0064e9 / t3 + 1.9018e6 / t2 + 247.48 / t + 0.237040;
    return {x, -3.0 * x * x + 2.87 * x - 0.275};
}

Chromaticity offsetFromDaylightLocus(double cct, double duv) {
    ChromaticityUv here = xyToUv(daylightChromaticity(cct));
    // With no offset the locus point is returned through the same uv round trip as the offset
    // case.
    if (duv == 0.0) return uvToXy(here);
    // kMicro / cct is the mired of cct, so these are the locus points one mired lower (warmer) and
    // higher (cooler). Their difference is the tangent, and rotating it by 90° gives the unit
    // normal.
    ChromaticityUv warmer = xyToUv(daylightChromaticity(kMicro / (kMicro / cct + 1.0)));
    ChromaticityUv cooler = xyToUv(daylightChromaticity(kMicro / (kMicro / cct - 1.0)));
    double du = warmer.u - cooler.u;
    double dv = warmer.v - cooler.v;
    double length = std::hypot(du, dv);
    double nu = -dv / length;
    double nv = du / length;
    if (nv < 0.0) { // the normal always points to +v, towards green
        nu = -nu;
        nv = -nv;
    }
    return uvToXy({here.u + duv * nu, here.v + duv * nv});
}

Chromaticity whiteBalanceTarget(WhiteBalanceSliders sliders) {
    // Each temperature unit adds 0.6 mired. For example, +100 gives 153.75 + 60 = 213.75 mired ≈
    // 4678 K. Tint is scaled by −0.0002, so tint +100 is a duv of −0.02, away from green.
    double mired = kReferenceMired + 0.6 * static_cast<double>(sliders.temperature);
    return offsetFromDaylightLocus(kMicro / mired, -0.0002 * static_cast<double>(sliders.tint));
}

Mat3 cat16Adaptation(Chromaticity from, Chromaticity to) {
    const Mat3& m = cat16();
    Vec3 s = m * xyToXyz(from, 1.0);
    Vec3 d = m * xyToXyz(to, 1.0);
    // The whites are mapped to CAT16 space and each channel is scaled by destination over source,
    // then the result returns to XYZ. The product applies right to left, so m acts first on a
    // colour.
    return inverse(m) * diagonal(d[0] / s[0], d[1] / s[1], d[2] / s[2]) * m;
}

Mat3 whiteBalanceMatrix(WhiteBalanceSliders sliders) {
    // Neutral sliders adapt the reference white to itself: exactly the identity, without the rounding
    // of the matrices' round trip, so the kernels can see that the balance leaves every pixel as it is.
    if (sliders.temperature == 0.0f && sliders.tint == 0.0f) return identity();
    // This takes the same daylight and uv path that whiteBalanceTarget takes at zero sliders,
    // since kReferenceMired is 10⁶/6504; small sliders therefore give a matrix close to the
    // identity.
    Chromaticity reference = uvToXy(xyToUv(daylightChromaticity(6504.0)));
    return xyzToRec709() * cat16Adaptation(reference, whiteBalanceTarget(sliders)) * rec709ToXyz();
}

qls::float4 ycbcrRangeParameters(int bits, YCbCrRange range) {
    // Outside 8..16 bits no camera format exists, and 0 bits would divide by zero.
    int b = std::clamp(bits, 8, 16);
    // m is the largest code, 2^b − 1, and cOffset is the chroma zero 2^(b−1)/m, for example
    // 128/255 at 8 bits.
    double m = std::ldexp(1.0, b) - 1.0;
    double cOffset = std::ldexp(1.0, b - 1) / m;
    if (range == YCbCrRange::Full) return {0.0f, 1.0f, static_cast<float>(cOffset), 1.0f};
    // Video range scales the 8-bit levels 16, 219 and 224 by 2^(b−8). At 10 bits this gives
    // yOffset 64/1023, yScale 876/1023 and cScale 896/1023.
    double s = std::ldexp(1.0, b - 8);
    return {static_cast<float>(16.0 * s / m), static_cast<float>(219.0 * s / m), static_cast<float>(cOffset),
            static_cast<float>(224.0 * s / m)};
}

} // namespace qlet::colorscience
