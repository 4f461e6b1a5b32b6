// Depth of field: the circle of confusion from the disparity map, its colour-guided fit to the frame,
// and the weights of the half-size disc gather. Radii are in pixels of the full frame.
#ifndef QLS_DOF_H
#define QLS_DOF_H

#include "qls_color.h"

namespace qls {

// The parameter block of the depth-of-field kernels, 48 bytes.
struct DofUniforms {
    float disparityFar;   // disparity mapped to 0
    float disparityNear;  // disparity mapped to 1
    float focus;          // normalised disparity in focus
    float maxRadius;      // CoC at full aperture and full depth difference
    float aperture;       // 0..1
    float focusMargin;    // normalised depth around the focus that stays sharp
    float nearMargin;     // inside the person, this much nearer than the focus is a hand
    float personRadius;   // largest CoC inside the person mask
    float highlightBoost; // blur-only gain of clipped highlights
    float guideEpsilon;   // regularisation of the guided filter
    uint sampleCount;     // disc samples per half-size pixel
    uint erosionRadius;   // erosion of the CoC map
};
static_assert(sizeof(DofUniforms) == 48, "DofUniforms is a 48-byte block");

QLS_CONST float kGoldenAngle = 2.39996323f;
QLS_CONST int kDofGuideRadius = 3;

} // namespace qls

#endif

#if defined(QLS_DOF_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_DOF_FN_H
#undef QLS_DOF_FN_H
#else
#define QLS_DOF_FN_H
#endif

QLS_BEGIN

// A golden-angle spiral with equal area per sample, inside the unit disc.
QLS_FN float2 discSample(uint i, uint count) {
    float phi = float(i) * kGoldenAngle;
    float r = sqrt((float(i) + 0.5f) / float(count));
    return float2(cos(phi) * r, sin(phi) * r);
}

QLS_FN real normalizedDisparity(QLS_UNIFORM(DofUniforms) u, real d) {
    return saturate((d - u.disparityFar) / max(u.disparityNear - u.disparityFar, 1e-6f));
}

// Thin lens: the CoC grows with the distance in disparity from the focus.
QLS_FN real circleOfConfusion(QLS_UNIFORM(DofUniforms) u, real n) {
    return u.maxRadius * u.aperture * max(abs(n - u.focus) - u.focusMargin, 0.0f) / (1.0f - u.focusMargin);
}

// People near the focus stay sharp; a hand clearly nearer gets half the CoC, as a real lens would;
// someone clearly farther blurs like the background.
QLS_FN real personLimitedRadius(QLS_UNIFORM(DofUniforms) u, real r, real n, real personMask) {
    real limited = select(n > u.focus + u.nearMargin, 0.5f * r, min(r, real(u.personRadius)));
    real nearFocus = 1.0f - smoothstep(u.nearMargin, 2.0f * u.nearMargin, u.focus - n);
    return mix(r, limited, smoothstep(0.3f, 0.7f, personMask) * nearFocus);
}

// Colour on a perceptual scale, so edges in shadows count as much as in highlights.
QLS_FN real3 dofGuide(real3 c) { return sqrt(max(c, real3(0.0f))); }

// The colour guided filter's linear coefficients from the box-filtered moments: mean guide and CoC,
// guide times CoC, and the guide's outer product in two parts.
QLS_FN real4 guidedCoefficients(real4 gc, real4 gxc, real4 oa, real4 ob, float epsilon) {
    real r = gc.x;
    real g = gc.y;
    real b = gc.z;
    real p = gc.w;
    real rr = oa.x - r * r + epsilon;
    real rg = oa.y - r * g;
    real rb = oa.z - r * b;
    real gg = oa.w - g * g + epsilon;
    real gb = ob.x - g * b;
    real bb = ob.y - b * b + epsilon;
    real cr = gxc.x - r * p;
    real cg = gxc.y - g * p;
    real cb = gxc.z - b * p;
    // The inverse of the symmetric covariance through its adjugate.
    real i00 = gg * bb - gb * gb;
    real i01 = rb * gb - rg * bb;
    real i02 = rg * gb - rb * gg;
    real i11 = rr * bb - rb * rb;
    real i12 = rb * rg - rr * gb;
    real i22 = rr * gg - rg * rg;
    real determinant = rr * i00 + rg * i01 + rb * i02;
    real ar = (i00 * cr + i01 * cg + i02 * cb) / determinant;
    real ag = (i01 * cr + i11 * cg + i12 * cb) / determinant;
    real ab = (i02 * cr + i12 * cg + i22 * cb) / determinant;
    return real4(ar, ag, ab, p - (ar * r + ag * g + ab * b));
}

// The guided filter's moments of one texel of the small map, as guidedCoefficients reads them once
// boxed: mean guide and CoC, guide times CoC, and the guide's outer product in two parts.
struct DofMoments {
    real4 guideCoc;
    real4 guideTimesCoc;
    real4 outerA;
    real4 outerB;
};

QLS_FN DofMoments dofMoments(real3 g, real p) {
    DofMoments m;
    m.guideCoc = real4(g.x, g.y, g.z, p);
    m.guideTimesCoc = real4(g.x * p, g.y * p, g.z * p, 0.0f);
    m.outerA = real4(g.x * g.x, g.x * g.y, g.x * g.z, g.y * g.y);
    m.outerB = real4(g.y * g.z, g.z * g.z, 0.0f, 0.0f);
    return m;
}

QLS_FN real guidedRadius(QLS_UNIFORM(DofUniforms) u, real4 coef, real3 guide, real n, real personMask) {
    real r = clamp(coef.x * guide.x + coef.y * guide.y + coef.z * guide.z + coef.w, 0.0f,
                   u.maxRadius * u.aperture);
    return personLimitedRadius(u, r, n, personMask);
}

// 0 in focus (the pixel gives nothing to its neighbours' discs), 1 from one and a half pixels.
QLS_FN real blurCoverage(real r) { return smoothstep(0.5f, 1.5f, r); }

// The camera clips at 1 while lamps are far brighter; without this their discs come out dull.
QLS_FN real3 boostHighlight(QLS_UNIFORM(DofUniforms) u, real3 c) {
    return c * (1.0f + u.highlightBoost * smoothstep(0.8f, 1.0f, luminance709(c)));
}

// A full-size pixel's share of its half-size source texel: its boosted colour weighted by how much
// it blurs, with that weight in w, so the gather can leave in-focus pixels' light out.
QLS_FN real4 dofSourceTexel(QLS_UNIFORM(DofUniforms) u, real3 c, real r) {
    real w = blurCoverage(r);
    real3 boosted = boostHighlight(u, c);
    return real4(boosted.x * w, boosted.y * w, boosted.z * w, w);
}

// The gather's result from its weighted sum (colour in xyz, weight in w); a pixel too sharp to gather
// or whose disc caught no light keeps its own boosted colour.
QLS_FN real3 gatheredColour(real4 total, real3 own, real r) {
    return select(r >= 0.25f && total.w > 1e-4f, real3(total.x, total.y, total.z) / total.w, own);
}

// How much a neighbour with CoC r at that distance reaches this pixel: smoothstep(distance − 0.5,
// distance + 0.5, r), written out since its edges are one pixel apart and the gather calls it for
// every sample.
QLS_FN real discReach(real r, real distance) {
    real t = saturate(r - distance + 0.5f);
    return t * t * (3.0f - 2.0f * t);
}

// The source level whose texel matches the gap between disc samples.
QLS_FN real discLevel(real r, uint count) {
    real spacing = r * sqrt(3.14159265f / float(count));
    return clamp(log2(max(spacing, 1.0f)), 0.0f, 2.0f);
}

QLS_END

#endif
