// Makeup as a layer on the graded picture, per pixel: lips, blush, brows, liner and lashes, and
// contouring inside soft masks that the host builds from the tracked face once per frame
// (qls::MakeupShape). Points are frame pixels; p is the centre of the pixel being shaded.
#include "qls_gamut.h"

#ifndef QLS_MAKEUP_H
#define QLS_MAKEUP_H

namespace qls {

QLS_CONST int kMakeupPoints = 64; // points per lip outline
QLS_CONST int kBrowPoints = 16;   // per brow outline
QLS_CONST int kLinerPoints = 16;  // per upper-lid line
QLS_CONST int kWingPoints = 7;    // per wing line
QLS_CONST int kContourPatches = 10;

// The frame's makeup masks (buffer 2 of the grade kernels), 2224 bytes. "Box" fields are
// (minX, minY, maxX, maxY). An element that is off has strength 0 and count 0.
struct MakeupShape {
    float4 lipsBox;        // box of lipsOuter widened by 2 lipsFeather
    float4 lipsColor;      // Oklab of the lit lipstick; w: strength x visibility (0 = off)
    float lipsFeather;     // half the soft edge of the lips, pixels
    float lipsInnerWeight; // how much of the inner outline (an open mouth) is left out, 0..1
    int lipsOuterCount;
    int lipsInnerCount;
    float2 lipsOuter[kMakeupPoints]; // closed outlines
    float2 lipsInner[kMakeupPoints];
    float4 blushLeft; // ellipse: centre x, y; radius along the eye line; radius across it
    float4 blushRight;
    float4 blushColor; // Oklab of the lit blush; w: strength x visibility
    float4 browBoxLeft;
    float4 browBoxRight;
    float2 blushAxis; // unit vector along the eye line, left eye to right eye
    float browStrength;
    float browHalfWidth; // pixels; also the radius of the kernels' hair ring
    float browFeather;   // pixels
    int browCountLeft;
    int browCountRight;
    float lipsInnerFeather;       // half the soft edge of the open mouth, pixels
    float2 browLeft[kBrowPoints]; // closed outlines
    float2 browRight[kBrowPoints];
    float4 linerBoxLeft; // box around the lid line, band, lashes and wing
    float4 linerBoxRight;
    float2 eyeUp; // unit vector from the eyes towards the brows
    float linerStrength;
    float linerHalfInner; // thickness at the inner corner, pixels
    float linerHalfOuter; // at the outer corner
    float linerFeather;
    float lashReach; // how far above the lid line the lashes are darkened, pixels
    int linerCountLeft;
    int linerCountRight;
    float lashStrength;
    float2 linerLeft[kLinerPoints]; // upper lid line, inner corner first
    float2 linerRight[kLinerPoints];
    float2 linerSides; // each eye's share of liner and lashes (left, right)
    float2 lipsDip;    // the dip of the upper lip
    float2 lipsPadding;
    float4 lipsCorners;           // left mouth corner x, y, then the right one
    float2 wingLeft[kWingPoints]; // root to tip
    float2 wingRight[kWingPoints];
    float2 wingReachLeft; // from the lid line's end to the wing's tip, pixels
    float2 wingReachRight;
    float wingOn; // 0 = no wing, 1 = full wing
    float wingPadding[3];
    float4 contourPatches[kContourPatches]; // segments (x, y) to (z, w); the frame's left side first
    float4 contourBox;
    float2 contourReach[kContourPatches]; // radius (pixels) and darkness (0..1)
    float2 contourSides;                  // each side's share (left, right)
    float contourStrength;
    float contourPadding;
};

static_assert(sizeof(MakeupShape) == 2224, "MakeupShape is a 2224-byte block");

QLS_CONST float kLipsLightness = 0.3f;
QLS_CONST float kLipsEdgeOutside = 0.5f;
QLS_CONST float kLipsEdgeInside = 1.5f;
QLS_CONST float kLipsSoftTips = 0.6f;
QLS_CONST float kLipsCornerFrom = 0.7f;
QLS_CONST float kLipsDipReach = 0.2f;
QLS_CONST float kLipsCover = 0.92f;
QLS_CONST float kLipsShadeAt = 0.55f;
QLS_CONST float kLipsShadeMin = 0.55f;
QLS_CONST float kLipsShadeMax = 1.1f;
QLS_CONST float kBlushChroma = 0.03f;
QLS_CONST float kBlushOnDark = 1.3f;
QLS_CONST float kBlushOnLight = 0.75f;
QLS_CONST float kBlushDarkL = 0.45f;
QLS_CONST float kBlushLightL = 0.8f;
QLS_CONST float kBlushLightness = 0.05f;
QLS_CONST float kBrowDarkening = 0.35f;
QLS_CONST float kLinerOpacity = 0.75f;
QLS_CONST float kLinerLightness = 0.2f;
QLS_CONST float kLinerTexture = 0.25f;
QLS_CONST float kLinerA = 0.01f;
QLS_CONST float kLinerB = 0.012f;
QLS_CONST float kLinerSmudge = 0.6f;
QLS_CONST float kLinerSoftBottom = 0.25f;
QLS_CONST float kLinerDrop = 0.3f;
QLS_CONST float kLashDarkening = 0.3f;
QLS_CONST float kInnerFade = 0.4f;
QLS_CONST float kOuterTaper = 0.15f;
QLS_CONST float kOuterFade = 0.06f;
QLS_CONST float kWingSoftEdge = 0.5f;
QLS_CONST float kWingSoftestTip = 0.6f;
QLS_CONST float kContourDarkening = 0.18f;
QLS_CONST float kContourCool = 0.008f;
QLS_CONST float kHandFrom = 0.5f; // below: the faint patches the segmenter leaves on the face itself
QLS_CONST float kHandTo = 0.85f;
QLS_CONST float kHairFrom = 0.02f; // luma 0..1: how much darker than its surroundings
QLS_CONST float kHairTo = 0.08f;
QLS_CONST float kMaxHairDarkening = 0.35f;
QLS_CONST float kDarkFloor = 0.05f; // below this Oklab L nothing is darkened
QLS_CONST float kDarkRoom = 0.125f;

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_MAKEUP_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_MAKEUP_FN_H
#undef QLS_MAKEUP_FN_H
#else
#define QLS_MAKEUP_FN_H
#endif

QLS_BEGIN

QLS_FN mask insideBox(real2 p, float4 box) {
    return p.x >= box.x && p.y >= box.y && p.x <= box.z && p.y <= box.w;
}

// smoothstep with edges that vary per pixel; the edges never meet here.
QLS_FN real smoothstepBetween(real e0, real e1, real v) {
    real t = saturate((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// (distance, t) from p to the segment a -> b, t the share along it of the nearest point.
QLS_FN real2 segmentDistance(real2 p, float2 a, float2 b) {
    float2 ab = b - a;
    real t = clamp(dot(p - a, real2(ab)) / max(dot(ab, ab), 0.000001f), 0.0f, 1.0f);
    return real2(length(p - (real2(a) + real2(ab) * t)), t);
}

// Whether the edge a -> b toggles the even-odd inside test of p.
QLS_FN mask crossesRay(real2 p, float2 a, float2 b) {
    mask belowA = p.y < a.y;
    mask belowB = p.y < b.y;
    return ((belowA && !belowB) || (!belowA && belowB)) &&
           p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
}

QLS_FN float2 lipPoint(QLS_UNIFORM(MakeupShape) shape, bool inner, int i) {
    return inner ? shape.lipsInner[i] : shape.lipsOuter[i];
}

// Distance from p to the closed lip outline, negative inside.
QLS_FN real outlineDistance(real2 p, QLS_UNIFORM(MakeupShape) shape, bool inner) {
    int count = inner ? shape.lipsInnerCount : shape.lipsOuterCount;
    count = count < kMakeupPoints ? count : kMakeupPoints;
    real nearest = real(1.0e30f);
    mask inside = mask(false);
    for (int i = 0; i < count; ++i) {
        float2 a = lipPoint(shape, inner, i == 0 ? count - 1 : i - 1);
        float2 b = lipPoint(shape, inner, i);
        nearest = min(nearest, segmentDistance(p, a, b).x);
        inside = select(crossesRay(p, a, b), !inside, inside);
    }
    return select(inside, -nearest, nearest);
}

// The edge is wider at the mouth's corners and the upper lip's dip, where the mesh trembles most.
QLS_FN real lipsEdgeScale(real2 p, QLS_UNIFORM(MakeupShape) shape) {
    float2 a = float2(shape.lipsCorners.x, shape.lipsCorners.y);
    float2 v = float2(shape.lipsCorners.z, shape.lipsCorners.w) - a;
    float w = dot(v, v);
    real along = dot(p - a, real2(v)) / max(w, 0.000001f);
    real corner = smoothstep(kLipsCornerFrom, 1.0f, abs(2.0f * along - 1.0f));
    real dip = 1.0f - smoothstep(0.0f, kLipsDipReach * sqrt(w), length(p - shape.lipsDip));
    return 1.0f + kLipsSoftTips * max(corner, dip);
}

QLS_FN real lipsMask(real2 p, QLS_UNIFORM(MakeupShape) shape) {
    if (shape.lipsColor.w <= 0.0f || shape.lipsOuterCount < 3) return real(0.0f);
    mask inBox = insideBox(p, shape.lipsBox);
    if (!anyLane(inBox)) return real(0.0f);
    real f = shape.lipsFeather * lipsEdgeScale(p, shape);
    // Three quarters of the edge lie on the lips, so the colour does not creep onto the skin.
    real outer =
        smoothstepBetween(-kLipsEdgeOutside * f, kLipsEdgeInside * f, -outlineDistance(p, shape, false));
    real result = outer;
    if (shape.lipsInnerCount >= 3 && shape.lipsInnerWeight > 0.0f && anyLane(inBox && outer > 0.0f)) {
        real inner =
            smoothstep(-shape.lipsInnerFeather, shape.lipsInnerFeather, -outlineDistance(p, shape, true)) *
            shape.lipsInnerWeight;
        result = select(outer > 0.0f, outer * (1.0f - inner), outer);
    }
    return select(inBox, result, real(0.0f));
}

// A long soft tail rather than a disc.
QLS_FN real blushMask(real2 p, float4 ellipse, float2 axis) {
    real2 d = p - float2(ellipse.x, ellipse.y);
    float reach = max(ellipse.z, ellipse.w);
    mask near = abs(d.x) <= reach && abs(d.y) <= reach;
    if (!anyLane(near)) return real(0.0f);
    real u = dot(d, real2(axis)) / ellipse.z;
    real v = dot(d, real2(float2(-axis.y, axis.x))) / ellipse.w;
    real k = saturate(1.0f - (u * u + v * v));
    return select(near, k * k, real(0.0f));
}

QLS_FN real browMask(real2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    int count = right ? shape.browCountRight : shape.browCountLeft;
    count = count < kBrowPoints ? count : kBrowPoints;
    if (count < 2) return real(0.0f);
    mask inBox = insideBox(p, right ? shape.browBoxRight : shape.browBoxLeft);
    if (!anyLane(inBox)) return real(0.0f);
    real nearest = real(1.0e30f);
    mask inside = mask(false);
    for (int i = 0; i < count; ++i) {
        int j = i + 1 == count ? 0 : i + 1;
        float2 a = right ? shape.browRight[i] : shape.browLeft[i];
        float2 b = right ? shape.browRight[j] : shape.browLeft[j];
        nearest = min(nearest, segmentDistance(p, a, b).x);
        inside = select(crossesRay(p, a, b), !inside, inside);
    }
    real signedDistance = select(inside, -nearest, nearest);
    return select(inBox, 1.0f - smoothstep(-shape.browFeather, shape.browFeather, signedDistance),
                  real(0.0f));
}

// (signed distance from the lid line, positive towards the brow; share along it, 0 at the inner
// corner and 1 at the outer).
QLS_FN real2 aboveLid(real2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    int count = right ? shape.linerCountRight : shape.linerCountLeft;
    count = count < kLinerPoints ? count : kLinerPoints;
    real nearest = real(1.0e30f);
    real along = real(0.0f);
    real2 nearestPoint = p;
    for (int i = 0; i + 1 < count; ++i) {
        float2 a = right ? shape.linerRight[i] : shape.linerLeft[i];
        float2 b = right ? shape.linerRight[i + 1] : shape.linerLeft[i + 1];
        real2 d = segmentDistance(p, a, b);
        mask closer = d.x < nearest;
        nearest = select(closer, d.x, nearest);
        along = select(closer, (float(i) + d.y) / float(count - 1), along);
        nearestPoint = select(closer, real2(a) + real2(b - a) * d.y, nearestPoint);
    }
    real side = select(dot(p - nearestPoint, real2(shape.eyeUp)) >= 0.0f, real(1.0f), real(-1.0f));
    return real2(side * nearest, along);
}

// As wide as the liner at the root and a sharp point at the tip.
QLS_FN real wingMask(real2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    real nearest = real(1.0e30f);
    real along = real(0.0f);
    for (int i = 0; i + 1 < kWingPoints; ++i) {
        float2 a = right ? shape.wingRight[i] : shape.wingLeft[i];
        float2 b = right ? shape.wingRight[i + 1] : shape.wingLeft[i + 1];
        real2 d = segmentDistance(p, a, b);
        mask closer = d.x < nearest;
        nearest = select(closer, d.x, nearest);
        along = select(closer, (float(i) + d.y) / float(kWingPoints - 1), along);
    }
    real h = shape.linerHalfOuter * (1.0f - along);
    real s = max(real(kWingSoftestTip), kWingSoftEdge * h);
    return 1.0f - smoothstepBetween(h - s, h + s, nearest);
}

// (liner, lash) of one eye.
QLS_FN real2 linerMasks(real2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    int count = right ? shape.linerCountRight : shape.linerCountLeft;
    if (count < 2) return real2(real(0.0f));
    mask inBox = insideBox(p, right ? shape.linerBoxRight : shape.linerBoxLeft);
    if (!anyLane(inBox)) return real2(real(0.0f));
    real2 lid = aboveLid(p, shape, right);
    real x = lid.x;
    real y = lid.y;
    float f = shape.linerFeather;
    // A wing takes over at the corner at full width, so the liner does not thin before it.
    real taper = 1.0f - 0.7f * (1.0f - shape.wingOn) * smoothstep(1.0f - kOuterTaper, 1.0f, y);
    real thickness = 2.0f * mix(real(shape.linerHalfInner), real(shape.linerHalfOuter), y) * taper;
    real fromLid = smoothstep(-f, f, x);
    real bottom = max(real(0.5f * f), kLinerSoftBottom * thickness);
    real inner = smoothstep(0.0f, kInnerFade, y);
    real outer = 1.0f - smoothstep(1.0f - kOuterFade, 1.0f, y);
    real top = max(real(f), kLinerSmudge * thickness);
    real dropped = x + kLinerDrop * thickness;
    real liner = smoothstepBetween(-bottom, bottom, dropped) *
                 (1.0f - smoothstepBetween(thickness - top, thickness + top, dropped)) * inner * outer;
    if (shape.wingOn > 0.0f) liner = max(liner, shape.wingOn * wingMask(p, shape, right));
    real lash = fromLid * (1.0f - smoothstep(shape.lashReach - f, shape.lashReach + f, x)) * inner;
    return select(inBox, real2(liner, lash), real2(real(0.0f)));
}

// Overlapping patches add up softly, with no crease.
QLS_FN real contourMask(real2 p, QLS_UNIFORM(MakeupShape) shape) {
    if (shape.contourStrength <= 0.0f) return real(0.0f);
    mask inBox = insideBox(p, shape.contourBox);
    if (!anyLane(inBox)) return real(0.0f);
    real clear = real(1.0f);
    for (int i = 0; i < kContourPatches; ++i) {
        float4 segment = shape.contourPatches[i];
        real d = segmentDistance(p, float2(segment.x, segment.y), float2(segment.z, segment.w)).x;
        float side = i < kContourPatches / 2 ? shape.contourSides.x : shape.contourSides.y;
        real r = d / max(shape.contourReach[i].x, 0.000001f);
        real k = saturate(1.0f - r * r);
        clear *= 1.0f - shape.contourReach[i].y * side * k * k;
    }
    return select(inBox, 1.0f - clear, real(0.0f));
}

// Whether the kernels need to measure hair at p: inside a brow's or a lid line's box.
QLS_FN mask nearHairMakeup(real2 p, QLS_UNIFORM(MakeupShape) shape) {
    mask near = mask(false);
    if (shape.browStrength > 0.0f) {
        if (shape.browCountLeft >= 2) near = near || insideBox(p, shape.browBoxLeft);
        if (shape.browCountRight >= 2) near = near || insideBox(p, shape.browBoxRight);
    }
    if (shape.linerStrength > 0.0f || shape.lashStrength > 0.0f) {
        if (shape.linerCountLeft >= 2) near = near || insideBox(p, shape.linerBoxLeft);
        if (shape.linerCountRight >= 2) near = near || insideBox(p, shape.linerBoxRight);
    }
    return near;
}

// How surely the pixel is a hair: how much darker (luma) it is than the ring around it.
QLS_FN real hairWeight(real centerLuma, real surroundLuma) {
    return smoothstep(kHairFrom, kHairTo, surroundLuma - centerLuma);
}

// The makeup over a graded linear Rec.709 pixel. hair: hairWeight here (0 away from brows and
// lids); bodySkin: a hand that may cover the face; skin: where skin may be. Each step is taken only
// where its weight is above 0.
QLS_FN real3 applyMakeup(real3 linearRgb, real2 p, QLS_UNIFORM(MakeupShape) shape, real hair, real bodySkin,
                         real skin) {
    real uncovered = 1.0f - smoothstep(kHandFrom, kHandTo, bodySkin);
    mask covered = uncovered <= 0.0f;
    if (allLanes(covered)) return linearRgb;

    real lips = lipsMask(p, shape) * shape.lipsColor.w * uncovered;
    real blush = real(0.0f);
    if (shape.blushColor.w > 0.0f) {
        blush = max(blushMask(p, shape.blushLeft, shape.blushAxis),
                    blushMask(p, shape.blushRight, shape.blushAxis)) *
                shape.blushColor.w * uncovered;
    }
    real brow = real(0.0f);
    if (shape.browStrength > 0.0f) {
        brow = max(browMask(p, shape, false), browMask(p, shape, true)) * shape.browStrength * uncovered;
    }
    real2 eye = real2(real(0.0f));
    if (shape.linerStrength > 0.0f || shape.lashStrength > 0.0f) {
        real2 left = linerMasks(p, shape, false) * shape.linerSides.x;
        real2 right = linerMasks(p, shape, true) * shape.linerSides.y;
        eye = max(left, right) * real2(float2(shape.linerStrength, shape.lashStrength)) * uncovered;
    }
    // Only where skin may be, so contouring near the face's edge stays off the wall behind it.
    real contour = contourMask(p, shape) * shape.contourStrength * uncovered * skin;
    mask keep = covered || (lips <= 0.0f && blush <= 0.0f && brow <= 0.0f && eye.x <= 0.0f && eye.y <= 0.0f &&
                            contour <= 0.0f);
    if (allLanes(keep)) return linearRgb;

    real3 lab = linearToOklab(linearRgb);
    mask blushHere = blush > 0.0f;
    if (anyLane(blushHere)) {
        float2 direction = float2(shape.blushColor.y, shape.blushColor.z) /
                           max(length(float2(shape.blushColor.y, shape.blushColor.z)), 0.0001f);
        real chroma =
            kBlushChroma * blush *
            mix(real(kBlushOnDark), real(kBlushOnLight), smoothstep(kBlushDarkL, kBlushLightL, lab.x));
        lab = select(blushHere,
                     real3(lab.x + kBlushLightness * blush * (shape.blushColor.x - lab.x),
                           lab.y + direction.x * chroma, lab.z + direction.y * chroma),
                     lab);
    }
    // What is already near black is not darkened further.
    real room = smoothstep(kDarkFloor, 2.0f * kDarkRoom, lab.x);
    mask contourHere = contour > 0.0f;
    if (anyLane(contourHere)) {
        lab = select(contourHere,
                     real3(lab.x * (1.0f - kContourDarkening * contour * room), lab.y,
                           lab.z - kContourCool * contour * room),
                     lab);
    }
    mask hairHere = brow > 0.0f || eye.y > 0.0f;
    if (anyLane(hairHere)) {
        real darkening =
            1.0f - (1.0f - kBrowDarkening * brow * hair) * (1.0f - kLashDarkening * eye.y * hair);
        // Chroma falls with lightness, so a darkened tinted pixel does not become a coloured blotch.
        lab = select(hairHere, lab * (1.0f - room * min(darkening, real(kMaxHairDarkening))), lab);
    }
    mask linerHere = eye.x > 0.0f;
    if (anyLane(linerHere)) {
        real pigment = min(lab.x, kLinerLightness + kLinerTexture * (lab.x - kLinerLightness));
        real cover = kLinerOpacity * eye.x * smoothstep(0.0f, 0.03f, lab.x - pigment);
        lab = select(linerHere, mix(lab, real3(pigment, real(kLinerA), real(kLinerB)), cover), lab);
    }
    mask lipsHere = lips > 0.0f;
    if (anyLane(lipsHere)) {
        real cover = lips * kLipsCover;
        real shade = clamp(lab.x / kLipsShadeAt, kLipsShadeMin, kLipsShadeMax);
        // The colour's chroma follows the lips' light, so folds stay darker.
        lab = select(lipsHere,
                     real3(lab.x + kLipsLightness * cover * (shape.lipsColor.x - lab.x),
                           mix(lab.y, shape.lipsColor.y * shade, cover),
                           mix(lab.z, shape.lipsColor.z * shade, cover)),
                     lab);
    }
    // A vivid lipstick outside the gamut comes back in at its own hue.
    real3 made = oklabToLinear(oklchToOklab(gamutCompressOklch(oklabToOklch(lab), 1.0f)));
    return select(keep, linearRgb, made);
}

QLS_FN real3 applyMakeup(real3 linearRgb, real2 p, QLS_UNIFORM(MakeupShape) shape, real hair, real bodySkin) {
    return applyMakeup(linearRgb, p, shape, hair, bodySkin, real(1.0f));
}

QLS_END

#endif
