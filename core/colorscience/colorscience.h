// Host colour science in double precision, run when a slider, a style or a frame format changes:
// matrices, chromaticities, the CIE daylight locus, CAT16 adaptation, the white-balance matrix of the
// temperature and tint sliders and the Y'CbCr range parameters. Results reach the kernels as floats.
#pragma once

#include "qls_compat.h"

#include <array>

namespace qlet::colorscience {

using Vec3 = std::array<double, 3>;

// A 3×3 matrix stored as three rows of three values.
struct Mat3 {
    std::array<Vec3, 3> rows{};
    const Vec3& operator[](int row) const { return rows[static_cast<std::size_t>(row)]; }
    Vec3& operator[](int row) { return rows[static_cast<std::size_t>(row)]; }
};

struct Chromaticity { // CIE 1931
    double x = 0.0;
    double y = 0.0;
};

struct ChromaticityUv { // CIE 1960 UCS
    double u = 0.0;
    double v = 0.0;
};

// Slider units -100..100 (the zone matrices pass half values).
struct WhiteBalanceSliders {
    float temperature = 0.0f;
    float tint = 0.0f;
};

enum class YCbCrRange : int { Video = 0, Full = 1 };

Mat3 identity();
Mat3 operator*(const Mat3& a, const Mat3& b);
Vec3 operator*(const Mat3& m, const Vec3& v);
// Adjugate over determinant; the matrices passed here are never singular.
Mat3 inverse(const Mat3& m);
// Floats, with the matrix's columns as the columns of the result, so qls::mul(result, v) = m · v.
qls::float3x3 toShaderMatrix(const Mat3& m);

Vec3 xyToXyz(Chromaticity xy, double luminanceY);
Chromaticity xyzToXy(const Vec3& xyz);
ChromaticityUv xyToUv(Chromaticity xy);
Chromaticity uvToXy(ChromaticityUv uv);

// RGB to XYZ for the primaries and white, so that RGB (1, 1, 1) is the white at Y = 1.
Mat3 normalizedPrimaryMatrix(Chromaticity red, Chromaticity green, Chromaticity blue, Chromaticity white);

// Built once on first use.
const Mat3& rec709ToXyz();
const Mat3& xyzToRec709();
const Mat3& cat16();

// The CIE daylight locus, with the temperature clamped to 4000..25000 K.
Chromaticity daylightChromaticity(double cct);
// A point duv away from the daylight locus at temperature cct, positive towards green.
Chromaticity offsetFromDaylightLocus(double cct, double duv);
// Where the sliders aim the white: temperature +100 warms (about 4678 K), tint +100 is magenta.
Chromaticity whiteBalanceTarget(WhiteBalanceSliders sliders);
// Complete von Kries adaptation in CAT16 space, on XYZ.
Mat3 cat16Adaptation(Chromaticity from, Chromaticity to);
// The linear Rec.709 matrix that turns the 6504 K daylight white into the sliders' target white.
Mat3 whiteBalanceMatrix(WhiteBalanceSliders sliders);

// (yOffset, yScale, cOffset, cScale) for qls::ycbcrExpand. bits is clamped to 8..16.
qls::float4 ycbcrRangeParameters(int bits, YCbCrRange range);

} // namespace qlet::colorscience
