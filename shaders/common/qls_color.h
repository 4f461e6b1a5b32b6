// Per-pixel colour mathematics: luminance, transfer functions, Y'CbCr and Oklab / OkLCh.
// "Linear" is linear-light Rec.709 with the D65 white; Y'CbCr triples are (Y' 0..1, Cb, Cr -0.5..0.5);
// OkLCh triples are (L, C, h) with h in degrees, 0 <= h < 360.
#ifndef QLS_COLOR_H
#define QLS_COLOR_H

#include "qls_compat.h"

namespace qls {

QLS_CONST float kPi = 3.14159265358979f;
QLS_CONST float kDegreesPerRadian = 180.0f / kPi;

// Y'CbCr weights; some cameras tag standard-definition formats with the BT.601 matrix.
QLS_CONST float kBt709Kr = 0.2126f;
QLS_CONST float kBt709Kb = 0.0722f;
QLS_CONST float kBt601Kr = 0.299f;
QLS_CONST float kBt601Kb = 0.114f;

// The published BT.709 curve constants; the decode threshold is kBt709Alpha * kBt709Beta^0.45 - 0.099.
QLS_CONST float kBt709Alpha = 1.099f;
QLS_CONST float kBt709Beta = 0.018f;
QLS_CONST float kBt709DecodeThreshold = 0.08124794403514046f;

// Transfer codes of a frame: how it decodes to linear and how the output is encoded.
QLS_CONST int kTransferSrgb = 0;
QLS_CONST int kTransferBt709 = 1;
QLS_CONST int kTransferBt2020 = 2;
QLS_CONST int kTransferHlg2020 = 3;
QLS_CONST int kTransferPq2020 = 4;
QLS_CONST int kTransferInputLut = 5;

// Linear BT.2020 primaries to linear Rec.709 (columns of the matrix).
QLS_CONST float3x3 kBt2020ToRec709 =
    float3x3(float3(1.660491f, -0.124550f, -0.018151f), float3(-0.587641f, 1.132900f, -0.100579f),
             float3(-0.072850f, -0.008349f, 1.118730f));

// The published Oklab matrices, stored by columns for mul().
QLS_CONST float3x3 kLinearToLms = float3x3(float3(0.4122214708f, 0.2119034982f, 0.0883024619f),
                                           float3(0.5363325363f, 0.6806995451f, 0.2817188376f),
                                           float3(0.0514459929f, 0.1073969566f, 0.6299787005f));
QLS_CONST float3x3 kLmsToOklab = float3x3(float3(0.2104542553f, 1.9779984951f, 0.0259040371f),
                                          float3(0.7936177850f, -2.4285922050f, 0.7827717662f),
                                          float3(-0.0040720468f, 0.4505937099f, -0.8086757660f));
QLS_CONST float3x3 kOklabToLms =
    float3x3(float3(1.0f, 1.0f, 1.0f), float3(0.3963377774f, -0.1055613458f, -0.0894841775f),
             float3(0.2158037573f, -0.0638541728f, -1.2914855480f));
QLS_CONST float3x3 kLmsToLinear = float3x3(float3(4.0767416621f, -1.2684380046f, -0.0041960863f),
                                           float3(-3.3077115913f, 2.6097574011f, -0.7034186147f),
                                           float3(0.2309699292f, -0.3413193965f, 1.7076147010f));

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_COLOR_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_COLOR_FN_H
#undef QLS_COLOR_FN_H
#else
#define QLS_COLOR_FN_H
#endif

QLS_BEGIN

QLS_FN real luminance709(real3 rgb) { return 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z; }

// ---- transfer functions: each mirrors negative values around zero ----

// The curves' power: its base lies between their linear segments' ends and far above white, and
// its exponent is a constant, for which the lanes have a cheaper form (qls_lanes.h).
#if !defined(QLS_LANES)
QLS_FN real powOfLimitedBase(real base, float exponent) { return pow(base, exponent); }
#endif

QLS_FN real srgbDecode(real v) {
    real a = abs(v);
    real l = select(a <= 0.04045f, a / 12.92f, powOfLimitedBase((a + 0.055f) / 1.055f, 2.4f));
    return copysign(l, v);
}

// The encoders' powers take their argument at least at the segment's start: the linear segment
// answers there anyway, and a base of zero would send every lane of a block down the logarithm's
// slow path. A NaN still reaches the power.
QLS_FN real srgbEncode(real v) {
    real a = abs(v);
    real e =
        select(a <= 0.0031308f, 12.92f * a,
               1.055f * powOfLimitedBase(select(a < 0.0031308f, real(0.0031308f), a), 1.0f / 2.4f) - 0.055f);
    return copysign(e, v);
}

// Encoded values inside the step that the published constants leave between the two segments
// (0.081 to the threshold) never come out of the encoder and decode on the linear segment.
QLS_FN real bt709Decode(real v) {
    real a = abs(v);
    real l = select(a < kBt709DecodeThreshold, a / 4.5f,
                    powOfLimitedBase((a + 0.099f) / kBt709Alpha, 1.0f / 0.45f));
    return copysign(l, v);
}

QLS_FN real bt709Encode(real v) {
    real a = abs(v);
    real e =
        select(a <= kBt709Beta, 4.5f * a,
               kBt709Alpha * powOfLimitedBase(select(a < kBt709Beta, real(kBt709Beta), a), 0.45f) - 0.099f);
    return copysign(e, v);
}

QLS_FN real3 srgbDecode(real3 v) { return real3(srgbDecode(v.x), srgbDecode(v.y), srgbDecode(v.z)); }
QLS_FN real3 srgbEncode(real3 v) { return real3(srgbEncode(v.x), srgbEncode(v.y), srgbEncode(v.z)); }
QLS_FN real3 bt709Decode(real3 v) { return real3(bt709Decode(v.x), bt709Decode(v.y), bt709Decode(v.z)); }
QLS_FN real3 bt709Encode(real3 v) { return real3(bt709Encode(v.x), bt709Encode(v.y), bt709Encode(v.z)); }

// HLG inverse OETF of an encoded value, scaled so that the nominal reference white (0.75) is 1.0.
QLS_FN real hlgDecode(real v) {
    real e = max(v, 0.0f);
    real l = select(e <= 0.5f, e * e / 3.0f,
                    (exp2((e - 0.55991073f) / 0.17883277f * 1.44269504f) + 0.28466892f) / 12.0f);
    return l * (1.0f / 0.26496256f);
}

// PQ EOTF of an encoded value, scaled so that 203 cd/m² is 1.0.
QLS_FN real pqDecode(real v) {
    real p = pow(max(v, 0.0f), 1.0f / 78.84375f);
    real ratio = max(p - 0.8359375f, 0.0f) / max(18.8515625f - 18.6875f * p, 0.000001f);
    return pow(ratio, 1.0f / 0.1593017578125f) * (10000.0f / 203.0f);
}

// Encoded R'G'B' to linear Rec.709 by transfer code; an unknown code decodes as sRGB. HLG and PQ
// work on the encoded value; nothing is clipped, so wide-gamut colours stay negative or above 1 for
// gamut compression.
QLS_FN real3 transferDecode(real3 v, int code) {
    if (code == kTransferBt709) return bt709Decode(v);
    if (code < kTransferBt2020 || code > kTransferInputLut) return srgbDecode(v);
    real3 l;
    if (code == kTransferHlg2020) {
        l = real3(hlgDecode(v.x), hlgDecode(v.y), hlgDecode(v.z));
    } else if (code == kTransferPq2020) {
        l = real3(pqDecode(v.x), pqDecode(v.y), pqDecode(v.z));
    } else {
        l = bt709Decode(v);
    }
    return mul(kBt2020ToRec709, l);
}

// High-dynamic-range and input-LUT frames leave the pipeline as sRGB-encoded Rec.709.
QLS_FN real3 transferEncode(real3 l, int code) {
    return code == kTransferBt709 ? bt709Encode(l) : srgbEncode(l);
}

// ---- Y'CbCr ----

// range = (yOffset, yScale, cOffset, cScale), computed on the host per frame format.
QLS_FN real3 ycbcrExpand(real3 codes, float4 range) {
    return real3((codes.x - range.x) / range.y, (codes.y - range.z) / range.w, (codes.z - range.z) / range.w);
}

QLS_FN real3 ycbcrCompress(real3 ycc, float4 range) {
    return real3(ycc.x * range.y + range.x, ycc.y * range.w + range.z, ycc.z * range.w + range.z);
}

QLS_FN real3 ycbcrToRgb(real3 ycc, float kr, float kb) {
    real r = ycc.x + 2.0f * (1.0f - kr) * ycc.z;
    real b = ycc.x + 2.0f * (1.0f - kb) * ycc.y;
    real g = (ycc.x - kr * r - kb * b) / (1.0f - kr - kb);
    return real3(r, g, b);
}

QLS_FN real3 rgbToYcbcr(real3 rgb, float kr, float kb) {
    real y = kr * rgb.x + (1.0f - kr - kb) * rgb.y + kb * rgb.z;
    return real3(y, (rgb.z - y) / (2.0f * (1.0f - kb)), (rgb.x - y) / (2.0f * (1.0f - kr)));
}

QLS_FN real3 ycbcr709ToRgb(real3 ycc) { return ycbcrToRgb(ycc, kBt709Kr, kBt709Kb); }
QLS_FN real3 rgbToYcbcr709(real3 rgb) { return rgbToYcbcr(rgb, kBt709Kr, kBt709Kb); }

// ---- Oklab and OkLCh ----

QLS_FN real3 linearToOklab(real3 rgb) {
    real3 lms = mul(kLinearToLms, rgb);
    return mul(kLmsToOklab, real3(cbrtSigned(lms.x), cbrtSigned(lms.y), cbrtSigned(lms.z)));
}

QLS_FN real3 oklabToLinear(real3 lab) {
    real3 lms = mul(kOklabToLms, lab);
    return mul(kLmsToLinear, lms * lms * lms);
}

// An Oklab colour's chroma: its distance from the neutral axis.
QLS_FN real oklabChroma(real3 lab) { return sqrt(lab.y * lab.y + lab.z * lab.z); }

// A neutral colour (C = 0) gets hue 0.
QLS_FN real3 oklabToOklch(real3 lab) {
    real c = oklabChroma(lab);
    mask neutral = c == 0.0f;
    if (allLanes(neutral)) return real3(lab.x, 0.0f, 0.0f);
    real h = atan2(lab.z, lab.y) * kDegreesPerRadian;
    h = select(h < 0.0f, h + 360.0f, h);
    h = select(h >= 360.0f, h - 360.0f, h);
    return select(neutral, real3(lab.x, 0.0f, 0.0f), real3(lab.x, c, h));
}

QLS_FN real3 oklchToOklab(real3 lch) {
    real h = lch.z / kDegreesPerRadian;
    return real3(lch.x, lch.y * cos(h), lch.y * sin(h));
}

// Hue differences wrapped into -180..180 degrees and hues into 0..360. Values already in range (most
// of them) skip the division and floor, and so do values less than a turn out of it, such as the
// difference of two hues: their floor is 1 or -1, so the wrap is an exact subtraction or addition of
// 360. The bounds keep the quotient's rounding away from the next whole number, and a tiny negative
// hue, whose quotient would round to -0, on the general path.
QLS_FN real wrapHueDelta(real degrees) {
    mask inRange = degrees >= -180.0f && degrees < 180.0f;
    if (allLanes(inRange)) return degrees;
    if (allLanes(abs(degrees) < 536.0f))
        return select(inRange, degrees, select(degrees < 0.0f, degrees + 360.0f, degrees - 360.0f));
    return select(inRange, degrees, degrees - 360.0f * floor((degrees + 180.0f) / 360.0f));
}
QLS_FN real wrapHue360(real degrees) {
    mask inRange = degrees >= 0.0f && degrees < 360.0f;
    if (allLanes(inRange)) return degrees;
    mask turnAbove = degrees >= 360.0f && degrees < 716.0f;
    mask turnBelow = degrees > -356.0f && degrees < -1e-30f;
    real h;
    if (allLanes(inRange || turnAbove || turnBelow)) {
        h = select(inRange, degrees, select(turnAbove, degrees - 360.0f, degrees + 360.0f));
    } else {
        h = select(inRange, degrees, degrees - 360.0f * floor(degrees / 360.0f));
    }
    return select(h < 360.0f, h, real(0.0f)); // a hue just below 0 can round up to 360, which is 0
}

QLS_END

#endif
