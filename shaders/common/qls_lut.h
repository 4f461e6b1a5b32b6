// Where a pixel reads a 3D LUT and how the table's answer is mixed back, shared by the kernels
// (which fetch the table as a 3D texture) and the CPU lookups of the core.
//
// A .cube table for video expects sRGB/Rec.709-encoded values in 0..1, so the output LUT is read
// and mixed on sRGB-encoded values; an input LUT reads the camera's own Log codes directly.
#include "qls_color.h"

#if defined(QLS_LUT_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_LUT_FN_H
#undef QLS_LUT_FN_H
#else
#define QLS_LUT_FN_H
#endif

QLS_BEGIN

// An input table's answer brought to linear light: a positive gamma (2.4 for Rec.709 display
// gamma) is a plain power of the non-negative value, 0 means the answer is sRGB-encoded.
QLS_FN real3 inputLutLinear(real3 encoded, float gamma) {
    if (gamma > 0.0f) return pow(max(encoded, real3(0.0f)), real3(gamma));
    return srgbDecode(encoded);
}

// Where a linear pixel reads the output table: sRGB-encoded and kept inside the table.
QLS_FN real3 lutInput(real3 linearRgb) { return clamp(srgbEncode(max(linearRgb, real3(0.0f))), 0.0f, 1.0f); }

// The normalised 3D-texture coordinate of an encoded value in a table of `size` points per side:
// 0 and 1 land on the centres of the first and last texels, so linear filtering between texel
// centres is trilinear interpolation between grid points.
QLS_FN real3 lutTexel(real3 encoded, float size) { return (encoded * (size - 1.0f) + 0.5f) / size; }

// The table's answer mixed by amount (0..1) into the value that read it (lutInput's), sRGB-encoded.
QLS_FN real3 lutMix(real3 tableInput, real3 tableEncoded, float amount) {
    return mix(tableInput, clamp(tableEncoded, 0.0f, 1.0f), amount);
}

// The same brought back to linear light.
QLS_FN real3 lutOutput(real3 tableInput, real3 tableEncoded, float amount) {
    return srgbDecode(lutMix(tableInput, tableEncoded, amount));
}

QLS_END

#endif
