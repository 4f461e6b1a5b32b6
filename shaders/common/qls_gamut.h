// The Rec.709 gamut boundary in OkLCh, found analytically (the Oklab gamut-intersection method for
// sRGB, which shares Rec.709's primaries), and soft gamut compression at constant lightness and hue.
#include "qls_color.h"

#ifndef QLS_GAMUT_H
#define QLS_GAMUT_H

namespace qls {

// Rows of the LMS (cubed) to linear matrix, one per RGB component.
QLS_CONST float3 kLmsToRed = float3(4.0767416621f, -3.3077115913f, 0.2309699292f);
QLS_CONST float3 kLmsToGreen = float3(-1.2684380046f, 2.6097574011f, -0.3413193965f);
QLS_CONST float3 kLmsToBlue = float3(-0.0041960863f, -0.7034186147f, 1.7076147010f);

// Stage 11 leaves a colour alone when it stays inside even with its chroma scaled by this: 1 / 0.9
// (the lowest knee) with a margin over the boundary search's largest shortfall against the true
// boundary (about 1% for yellows next to white).
QLS_CONST float kGamutShortcutScale = 1.015f / 0.9f;

// A colour with at least kGamutPastChroma of chroma that is outside even with its chroma scaled by
// this is past the boundary search's answer as well (its shortfall is far below the 5% cut), so its
// position is above 1 without the search.
QLS_CONST float kGamutPastScale = 0.95f;
QLS_CONST float kGamutPastChroma = 0.05f;
// Except within a degree of hue 264.3, next to the blue primary (264.05), where the gamut is a spike
// and the search can answer up to 10% beyond the true boundary: the direction of that hue and the
// square of the cosine of one degree.
QLS_CONST float2 kBlueSpikeDirection = float2(-0.099319750f, -0.995055570f);
QLS_CONST float kBlueSpikeCos2 = 0.999695414f;
// How far past 1 the red region's test must be on the blue primary's side: about 0.003 degrees of
// hue, a hundred times the rounding of a pure blue's direction after the colour conversions.
QLS_CONST float kBluePrimaryRounding = 1.0e-4f;

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_GAMUT_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_GAMUT_FN_H
#undef QLS_GAMUT_FN_H
#else
#define QLS_GAMUT_FN_H
#endif

QLS_BEGIN

// How each cube-rooted LMS value moves with chroma along the hue direction (a, b).
QLS_FN real3 oklabLmsSlope(real a, real b) {
    return real3(0.3963377774f * a + 0.2158037573f * b, -0.1055613458f * a - 0.0638541728f * b,
                 -0.0894841775f * a - 1.2914855480f * b);
}

// The hue's region for the largest saturation: which channel reaches zero first along the unit hue
// direction (a, b), red, green or (neither) blue. The red and green regions meet at the blue primary,
// where both tests are 1 up to rounding and the largest saturation jumps: the gamut reaches out to
// the primary only on its green region's side. A hue within rounding of the primary takes the green
// region, so the primary keeps its own chroma; the blue region belongs to the yellows (b > 0) and
// never takes it.
QLS_FN mask oklabRedRegion(real a, real b) {
    real redTest = -1.88170328f * a - 0.80936493f * b;
    return redTest > select(b < 0.0f, real(1.0f + kBluePrimaryRounding), real(1.0f));
}
QLS_FN mask oklabGreenRegion(real a, real b, mask red) {
    real greenTest = 1.81444104f * a - 1.19445276f * b;
    return !red && (greenTest > 1.0f || b < 0.0f);
}

// The largest saturation S = C / L inside the gamut for the hue direction (a, b), a² + b² = 1.
// The hue's region picks the polynomial start and the channel.
QLS_FN real oklabMaxSaturation(real a, real b) {
    mask red = oklabRedRegion(a, b);
    mask green = oklabGreenRegion(a, b, red);
    real k0 = select(red, real(1.19086277f), select(green, real(0.73956515f), real(1.35733652f)));
    real k1 = select(red, real(1.76576728f), select(green, real(-0.45954404f), real(-0.00915799f)));
    real k2 = select(red, real(0.59662641f), select(green, real(0.08285427f), real(-1.15130210f)));
    real k3 = select(red, real(0.75515197f), select(green, real(0.12541070f), real(-0.50559606f)));
    real k4 = select(red, real(0.56771245f), select(green, real(0.14503204f), real(0.00692167f)));
    real3 w = select(red, real3(kLmsToRed), select(green, real3(kLmsToGreen), real3(kLmsToBlue)));
    real s = k0 + k1 * a + k2 * b + k3 * a * a + k4 * a * b;
    real3 k = oklabLmsSlope(a, b);
    // Two Halley steps: next to the blue primary, where two channels reach zero together, the
    // polynomial start is about 2% off and one step would leave most of that error.
    for (int i = 0; i < 2; ++i) {
        real3 p = 1.0f + s * k;
        real3 lms = p * p * p;
        real3 d1 = 3.0f * k * p * p;
        real3 d2 = 6.0f * k * k * p;
        real f = dot(w, lms);
        real f1 = dot(w, d1);
        real f2 = dot(w, d2);
        s = s - f * f1 / (f1 * f1 - 0.5f * f * f2);
    }
    return s;
}

// The cube root of 1 / v; the lanes have a form without the division (qls_lanes.h).
#if !defined(QLS_LANES)
QLS_FN real cbrtOfInverse(real v) { return cbrtSigned(1.0f / v); }
#endif

// Lightness and chroma (L, C) of the most saturated colour of the hue direction (a, b).
QLS_FN real2 oklabCusp(real a, real b) {
    real s = oklabMaxSaturation(a, b);
    real3 rgb = oklabToLinear(real3(1.0f, s * a, s * b));
    real l = cbrtOfInverse(max(max(rgb.x, rgb.y), rgb.z));
    return real2(l, l * s);
}

// One Halley step's distance for one channel reaching 1, or 1e30 when that channel does not.
QLS_FN real gamutChannelStep(float3 row, real3 lms, real3 d1, real3 d2) {
    real r = dot(real3(row), lms) - 1.0f;
    real r1 = dot(real3(row), d1);
    real r2 = dot(real3(row), d2);
    real u = r1 / (r1 * r1 - 0.5f * r * r2);
    return select(u >= 0.0f, -r * u, real(1.0e30f));
}

// Whether the line L = L0 (1 - t) + t L1, C = t C1 meets the gamut boundary below the hue's cusp,
// where the boundary is exact: colours with one channel at zero lie on lines from black.
QLS_FN mask gamutBelowCusp(real2 cusp, real l1, real c1, real l0) {
    return (l1 - l0) * cusp.y - (cusp.x - l0) * c1 <= 0.0f;
}

// The line's t at the boundary's triangle approximation: exact below the cusp, the start of the
// Halley step above it. One division serves both halves: each lane divides its own half's terms.
QLS_FN real gamutTriangle(real2 cusp, mask below, real l1, real c1, real l0) {
    real shift = cusp.y * (l0 - l1);
    return select(below, cusp.y * l0, cusp.y * (l0 - 1.0f)) /
           select(below, c1 * cusp.x + shift, c1 * (cusp.x - 1.0f) + shift);
}

// Above the cusp: from the triangle's t, one Halley step towards each channel reaching 1.
QLS_FN real gamutAboveCusp(real a, real b, real t, real l1, real c1, real l0) {
    real dl = l1 - l0;
    real3 k = oklabLmsSlope(a, b);
    real3 pdt = dl + c1 * k;
    real l = l0 * (1.0f - t) + t * l1;
    real c = t * c1;
    real3 p = l + c * k;
    real3 lms = p * p * p;
    real3 d1 = 3.0f * pdt * p * p;
    real3 d2 = 6.0f * pdt * pdt * p;
    real tr = gamutChannelStep(kLmsToRed, lms, d1, d2);
    real tg = gamutChannelStep(kLmsToGreen, lms, d1, d2);
    real tb = gamutChannelStep(kLmsToBlue, lms, d1, d2);
    return t + min(tr, min(tg, tb));
}

// The parameter t where the line L = L0 (1 - t) + t L1, C = t C1 meets the gamut boundary.
QLS_FN real oklabGamutIntersection(real a, real b, real l1, real c1, real l0) {
    real2 cusp = oklabCusp(a, b);
    mask below = gamutBelowCusp(cusp, l1, c1, l0);
    real t = gamutTriangle(cusp, below, l1, c1, l0);
    if (allLanes(below)) return t;
    return select(below, t, gamutAboveCusp(a, b, t, l1, c1, l0));
}

// The largest chroma in Rec.709 at an OkLCh lightness and hue; 0 at and beyond black and white.
QLS_FN real maxChroma709(real lightness, real hueDegrees) {
    mask outside = lightness <= 0.0f || lightness >= 1.0f;
    if (allLanes(outside)) return 0.0f;
    real h = hueDegrees / kDegreesPerRadian;
    return select(outside, real(0.0f), oklabGamutIntersection(cos(h), sin(h), lightness, 1.0f, lightness));
}

// A chroma's `position` below is c / cmax, with cmax the boundary's chroma at the colour's lightness and
// hue: the roll-off's test, the roll-off and the compression share that one division.

// Whether a chroma at `position` is up to its knee or the knee is 1: the chroma needs no roll-off.
QLS_FN mask gamutWithoutRollOff(real position, real knee) { return position <= knee || knee >= 1.0f; }

// The roll-off towards the boundary with the highlight shoulder's curve, for a chroma past a knee
// below 1.
QLS_FN real gamutRolledChroma(real position, real cmax, real knee) {
    real span = 1.0f - knee;
    return (knee + span * (1.0f - exp2(-(position - knee) / span * 1.44269504f))) * cmax;
}

// The roll-off where a lane needs it, else any value.
QLS_FN real gamutRollOff(real position, real cmax, real knee) {
    if (allLanes(gamutWithoutRollOff(position, knee))) return cmax;
    return gamutRolledChroma(position, cmax, knee);
}

// Stage 11's new chroma for lightness l and chroma c at `position`, with cmax the boundary's chroma at
// their hue and `rolled` the roll-off where gamutWithoutRollOff does not hold: positions up to the knee
// stay, beyond it chroma rolls off; knee 1 clips to the boundary. Black and white lose their chroma.
QLS_FN real compressedChromaRolled(real l, real c, real position, real cmax, real knee, real rolled) {
    mask outside = l <= 0.0f || l >= 1.0f;
    real kept = select(position <= knee, c, select(knee >= 1.0f, cmax, rolled));
    return select(outside || cmax <= 0.0f, real(0.0f), kept);
}

// The same along the unit hue direction (dirA, dirB), searching the boundary.
QLS_FN real compressedChroma(real l, real c, real dirA, real dirB, real knee) {
    mask outside = l <= 0.0f || l >= 1.0f;
    if (allLanes(outside)) return 0.0f;
    real cmax = oklabGamutIntersection(dirA, dirB, l, 1.0f, l);
    real position = c / cmax;
    return compressedChromaRolled(l, c, position, cmax, knee, gamutRollOff(position, cmax, knee));
}

// Stage 11 on an OkLCh colour, at constant lightness and hue.
QLS_FN real3 gamutCompressOklch(real3 lch, real knee) {
    real h = lch.z / kDegreesPerRadian;
    return real3(lch.x, compressedChroma(lch.x, lch.y, cos(h), sin(h), knee), lch.z);
}

// The unit hue direction of an Oklab colour whose chroma's inverse (1 / c) is `inverse`.
QLS_FN real2 gamutHueDirection(real3 lab, real inverse) { return real2(lab.y * inverse, lab.z * inverse); }
// Whether a colour of chroma c has no use for the boundary's chroma at its lightness and hue: black,
// white and neutral colours.
QLS_FN mask gamutNeedsNoBoundary(real3 lab, real c) { return lab.x <= 0.0f || lab.x >= 1.0f || c == 0.0f; }

// Stage 11 on an Oklab colour of chroma c (oklabChroma; `inverse` is 1 / c) whose boundary chroma cmax
// at its lightness and hue, position and roll-off are known (any values where gamutNeedsNoBoundary or
// gamutWithoutRollOff holds).
QLS_FN real3 gamutCompressOklabRolled(real3 lab, real c, real inverse, real position, real cmax, real knee,
                                      real rolled) {
    mask neutral = c == 0.0f;
    real3 grey = select(lab.x <= 0.0f || lab.x >= 1.0f, real3(lab.x, 0.0f, 0.0f), lab);
    if (allLanes(neutral)) return grey;
    real scale = compressedChromaRolled(lab.x, c, position, cmax, knee, rolled) * inverse;
    return select(neutral, grey, real3(lab.x, lab.y * scale, lab.z * scale));
}

// The same, searching the boundary.
QLS_FN real3 gamutCompressOklab(real3 lab, real knee) {
    real c = oklabChroma(lab);
    mask neutral = c == 0.0f;
    real3 grey = select(lab.x <= 0.0f || lab.x >= 1.0f, real3(lab.x, 0.0f, 0.0f), lab);
    if (allLanes(neutral)) return grey;
    real inverse = 1.0f / c;
    real scale = compressedChroma(lab.x, c, lab.y * inverse, lab.z * inverse, knee) * inverse;
    return select(neutral, grey, real3(lab.x, lab.y * scale, lab.z * scale));
}

// An Oklab colour's chroma c (oklabChroma) as a share of the boundary chroma cmax at its lightness and
// hue (any value where gamutNeedsNoBoundary holds); 1 where there is no room (black, white).
QLS_FN real gamutPositionWithin(real3 lab, real c, real cmax) {
    mask outside = lab.x <= 0.0f || lab.x >= 1.0f;
    mask neutral = c == 0.0f;
    real position = select(cmax > 0.0f, c / cmax, real(1.0f));
    return select(outside, real(1.0f), select(neutral, real(0.0f), position));
}

// The same, searching the boundary.
QLS_FN real gamutPosition(real3 lab) {
    mask outside = lab.x <= 0.0f || lab.x >= 1.0f;
    real c = oklabChroma(lab);
    mask neutral = c == 0.0f;
    if (allLanes(outside || neutral)) return select(outside, real(1.0f), real(0.0f));
    real inverse = 1.0f / c;
    return gamutPositionWithin(lab, c,
                               oklabGamutIntersection(lab.y * inverse, lab.z * inverse, lab.x, 1.0f, lab.x));
}

// True when the Oklab colour with its chroma multiplied by chromaScale is inside Rec.709: a cheap
// test that lets stage 11 skip the boundary search for colours well inside the gamut.
QLS_FN mask insideGamutScaled(real3 lab, float chromaScale) {
    real3 rgb = oklabToLinear(real3(lab.x, lab.y * chromaScale, lab.z * chromaScale));
    return min(min(rgb.x, rgb.y), rgb.z) >= 0.0f && max(max(rgb.x, rgb.y), rgb.z) <= 1.0f;
}

// True when the Oklab colour is certainly past the boundary search's answer: gamutPosition would
// give more than 1.
QLS_FN mask pastGamut(real3 lab) {
    real c2 = lab.y * lab.y + lab.z * lab.z;
    real along = lab.y * kBlueSpikeDirection.x + lab.z * kBlueSpikeDirection.y;
    mask spike = along > 0.0f && along * along >= kBlueSpikeCos2 * c2;
    return c2 >= kGamutPastChroma * kGamutPastChroma && !spike && !insideGamutScaled(lab, kGamutPastScale);
}

// True when the Oklab colour is inside Rec.709 or outside it by at most `slack` in linear light (the
// rounding of a colour on the boundary, such as a primary).
QLS_FN mask insideGamutWithin(real3 lab, float slack) {
    real3 rgb = oklabToLinear(lab);
    return min(min(rgb.x, rgb.y), rgb.z) >= -slack && max(max(rgb.x, rgb.y), rgb.z) <= 1.0f + slack;
}

QLS_END

#endif
