// The Rec.709 gamut boundary in OkLCh, found analytically (the Oklab gamut-intersection method for
// sRGB, which shares Rec.709's primaries), and soft gamut compression at constant lightness and hue.
#ifndef QLS_GAMUT_H
#define QLS_GAMUT_H

#include "qls_color.h"

namespace qls {

// Rows of the LMS (cubed) to linear matrix, one per RGB component.
QLS_CONST float3 kLmsToRed = float3(4.0767416621f, -3.3077115913f, 0.2309699292f);
QLS_CONST float3 kLmsToGreen = float3(-1.2684380046f, 2.6097574011f, -0.3413193965f);
QLS_CONST float3 kLmsToBlue = float3(-0.0041960863f, -0.7034186147f, 1.7076147010f);

// How each cube-rooted LMS value moves with chroma along the hue direction (a, b).
QLS_FN float3 oklabLmsSlope(float a, float b) {
    return float3(0.3963377774f * a + 0.2158037573f * b, -0.1055613458f * a - 0.0638541728f * b,
                  -0.0894841775f * a - 1.2914855480f * b);
}

// The largest saturation S = C / L inside the gamut for the hue direction (a, b), a² + b² = 1.
QLS_FN float oklabMaxSaturation(float a, float b) {
    float k0;
    float k1;
    float k2;
    float k3;
    float k4;
    float3 w;
    if (-1.88170328f * a - 0.80936493f * b > 1.0f) {
        k0 = 1.19086277f;
        k1 = 1.76576728f;
        k2 = 0.59662641f;
        k3 = 0.75515197f;
        k4 = 0.56771245f;
        w = kLmsToRed;
    } else if (1.81444104f * a - 1.19445276f * b > 1.0f) {
        k0 = 0.73956515f;
        k1 = -0.45954404f;
        k2 = 0.08285427f;
        k3 = 0.12541070f;
        k4 = 0.14503204f;
        w = kLmsToGreen;
    } else {
        k0 = 1.35733652f;
        k1 = -0.00915799f;
        k2 = -1.15130210f;
        k3 = -0.50559606f;
        k4 = 0.00692167f;
        w = kLmsToBlue;
    }
    float s = k0 + k1 * a + k2 * b + k3 * a * a + k4 * a * b;
    float3 k = oklabLmsSlope(a, b);
    // Two Halley steps: next to the blue primary, where two channels reach zero together, the
    // polynomial start is about 2% off and one step would leave most of that error.
    for (int i = 0; i < 2; ++i) {
        float3 p = 1.0f + s * k;
        float3 lms = p * p * p;
        float3 d1 = 3.0f * k * p * p;
        float3 d2 = 6.0f * k * k * p;
        float f = dot(w, lms);
        float f1 = dot(w, d1);
        float f2 = dot(w, d2);
        s = s - f * f1 / (f1 * f1 - 0.5f * f * f2);
    }
    return s;
}

// Lightness and chroma (L, C) of the most saturated colour of the hue direction (a, b).
QLS_FN float2 oklabCusp(float a, float b) {
    float s = oklabMaxSaturation(a, b);
    float3 rgb = oklabToLinear(float3(1.0f, s * a, s * b));
    float l = cbrtSigned(1.0f / max(max(rgb.x, rgb.y), rgb.z));
    return float2(l, l * s);
}

// One Halley step's distance for one channel reaching 1, or 1e30 when that channel does not.
QLS_FN float gamutChannelStep(float3 row, float3 lms, float3 d1, float3 d2) {
    float r = dot(row, lms) - 1.0f;
    float r1 = dot(row, d1);
    float r2 = dot(row, d2);
    float u = r1 / (r1 * r1 - 0.5f * r * r2);
    return u >= 0.0f ? -r * u : 1.0e30f;
}

// The parameter t where the line L = L0 (1 - t) + t L1, C = t C1 meets the gamut boundary.
QLS_FN float oklabGamutIntersection(float a, float b, float l1, float c1, float l0) {
    float2 cusp = oklabCusp(a, b);
    // Below the cusp the boundary is exact: colours with one channel at zero lie on lines from black.
    if ((l1 - l0) * cusp.y - (cusp.x - l0) * c1 <= 0.0f) {
        return cusp.y * l0 / (c1 * cusp.x + cusp.y * (l0 - l1));
    }
    // Above it, the triangle approximation and one Halley step towards each channel reaching 1.
    float t = cusp.y * (l0 - 1.0f) / (c1 * (cusp.x - 1.0f) + cusp.y * (l0 - l1));
    float dl = l1 - l0;
    float3 k = oklabLmsSlope(a, b);
    float3 pdt = dl + c1 * k;
    float l = l0 * (1.0f - t) + t * l1;
    float c = t * c1;
    float3 p = l + c * k;
    float3 lms = p * p * p;
    float3 d1 = 3.0f * pdt * p * p;
    float3 d2 = 6.0f * pdt * pdt * p;
    float tr = gamutChannelStep(kLmsToRed, lms, d1, d2);
    float tg = gamutChannelStep(kLmsToGreen, lms, d1, d2);
    float tb = gamutChannelStep(kLmsToBlue, lms, d1, d2);
    return t + min(tr, min(tg, tb));
}

// The largest chroma in Rec.709 at an OkLCh lightness and hue; 0 at and beyond black and white.
QLS_FN float maxChroma709(float lightness, float hueDegrees) {
    if (lightness <= 0.0f || lightness >= 1.0f) return 0.0f;
    float h = hueDegrees / kDegreesPerRadian;
    return oklabGamutIntersection(cos(h), sin(h), lightness, 1.0f, lightness);
}

// Stage 11's new chroma for lightness l, chroma c and the unit hue direction (dirA, dirB): positions
// up to the knee stay, beyond it chroma rolls off towards the boundary with the highlight shoulder's
// curve; knee 1 clips to the boundary. Black and white lose their chroma.
QLS_FN float compressedChroma(float l, float c, float dirA, float dirB, float knee) {
    if (l <= 0.0f || l >= 1.0f) return 0.0f;
    float cmax = oklabGamutIntersection(dirA, dirB, l, 1.0f, l);
    if (cmax <= 0.0f) return 0.0f;
    float x = c / cmax;
    if (x <= knee) return c;
    if (knee >= 1.0f) return cmax;
    float span = 1.0f - knee;
    return (knee + span * (1.0f - exp2(-(x - knee) / span * 1.44269504f))) * cmax;
}

// Stage 11 on an OkLCh colour, at constant lightness and hue.
QLS_FN float3 gamutCompressOklch(float3 lch, float knee) {
    float h = lch.z / kDegreesPerRadian;
    return float3(lch.x, compressedChroma(lch.x, lch.y, cos(h), sin(h), knee), lch.z);
}

// The same on an Oklab colour: the hue direction is (a, b) / C itself, so no angle is needed.
QLS_FN float3 gamutCompressOklab(float3 lab, float knee) {
    float c = sqrt(lab.y * lab.y + lab.z * lab.z);
    if (c == 0.0f) return (lab.x <= 0.0f || lab.x >= 1.0f) ? float3(lab.x, 0.0f, 0.0f) : lab;
    float scale = compressedChroma(lab.x, c, lab.y / c, lab.z / c, knee) / c;
    return float3(lab.x, lab.y * scale, lab.z * scale);
}

// An Oklab colour's chroma as a share of the boundary at its lightness and hue; 1 where there is no
// room (black, white).
QLS_FN float gamutPosition(float3 lab) {
    if (lab.x <= 0.0f || lab.x >= 1.0f) return 1.0f;
    float c = sqrt(lab.y * lab.y + lab.z * lab.z);
    if (c == 0.0f) return 0.0f;
    float cmax = oklabGamutIntersection(lab.y / c, lab.z / c, lab.x, 1.0f, lab.x);
    return cmax > 0.0f ? c / cmax : 1.0f;
}

// Stage 11 leaves a colour alone when it stays inside even with its chroma scaled by this: 1 / 0.9
// (the lowest knee) with a margin over the boundary search's largest shortfall against the true
// boundary (about 1% for yellows next to white).
QLS_CONST float kGamutShortcutScale = 1.015f / 0.9f;

// True when the Oklab colour with its chroma multiplied by chromaScale is inside Rec.709: a cheap
// test that lets stage 11 skip the boundary search for colours well inside the gamut.
QLS_FN bool insideGamutScaled(float3 lab, float chromaScale) {
    float3 rgb = oklabToLinear(float3(lab.x, lab.y * chromaScale, lab.z * chromaScale));
    return min(min(rgb.x, rgb.y), rgb.z) >= 0.0f && max(max(rgb.x, rgb.y), rgb.z) <= 1.0f;
}

} // namespace qls

#endif
