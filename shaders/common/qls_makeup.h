// Makeup as a layer on the graded picture, per pixel: lips, blush, brows, liner and lashes, and
// contouring inside soft masks that the host builds from the tracked face once per frame
// (qls::MakeupShape). Points are frame pixels; p is the centre of the pixel being shaded.
#ifndef QLS_MAKEUP_H
#define QLS_MAKEUP_H

#include "qls_gamut.h"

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

QLS_FN bool insideBox(float2 p, float4 box) {
    return p.x >= box.x && p.y >= box.y && p.x <= box.z && p.y <= box.w;
}

// (distance, t) from p to the segment a -> b, t the share along it of the nearest point.
QLS_FN float2 segmentDistance(float2 p, float2 a, float2 b) {
    float2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 0.000001f), 0.0f, 1.0f);
    return float2(length(p - (a + ab * t)), t);
}

// Whether the edge a -> b toggles the even-odd inside test of p.
QLS_FN bool crossesRay(float2 p, float2 a, float2 b) {
    return (a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
}

QLS_FN float2 lipPoint(QLS_UNIFORM(MakeupShape) shape, bool inner, int i) {
    return inner ? shape.lipsInner[i] : shape.lipsOuter[i];
}

// Distance from p to the closed lip outline, negative inside.
QLS_FN float outlineDistance(float2 p, QLS_UNIFORM(MakeupShape) shape, bool inner) {
    int count = inner ? shape.lipsInnerCount : shape.lipsOuterCount;
    count = count < kMakeupPoints ? count : kMakeupPoints;
    float nearest = 1.0e30f;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        float2 a = lipPoint(shape, inner, i == 0 ? count - 1 : i - 1);
        float2 b = lipPoint(shape, inner, i);
        nearest = min(nearest, segmentDistance(p, a, b).x);
        if (crossesRay(p, a, b)) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// The edge is wider at the mouth's corners and the upper lip's dip, where the mesh trembles most.
QLS_FN float lipsEdgeScale(float2 p, QLS_UNIFORM(MakeupShape) shape) {
    float2 a = float2(shape.lipsCorners.x, shape.lipsCorners.y);
    float2 v = float2(shape.lipsCorners.z, shape.lipsCorners.w) - a;
    float w = dot(v, v);
    float along = dot(p - a, v) / max(w, 0.000001f);
    float corner = smoothstep(kLipsCornerFrom, 1.0f, abs(2.0f * along - 1.0f));
    float dip = 1.0f - smoothstep(0.0f, kLipsDipReach * sqrt(w), length(p - shape.lipsDip));
    return 1.0f + kLipsSoftTips * max(corner, dip);
}

QLS_FN float lipsMask(float2 p, QLS_UNIFORM(MakeupShape) shape) {
    if (shape.lipsColor.w <= 0.0f || shape.lipsOuterCount < 3 || !insideBox(p, shape.lipsBox)) return 0.0f;
    float f = shape.lipsFeather * lipsEdgeScale(p, shape);
    // Three quarters of the edge lie on the lips, so the colour does not creep onto the skin.
    float outer = smoothstep(-kLipsEdgeOutside * f, kLipsEdgeInside * f, -outlineDistance(p, shape, false));
    if (outer <= 0.0f || shape.lipsInnerCount < 3 || shape.lipsInnerWeight <= 0.0f) return outer;
    float inner =
        smoothstep(-shape.lipsInnerFeather, shape.lipsInnerFeather, -outlineDistance(p, shape, true)) *
        shape.lipsInnerWeight;
    return outer * (1.0f - inner);
}

// A long soft tail rather than a disc.
QLS_FN float blushMask(float2 p, float4 ellipse, float2 axis) {
    float2 d = p - float2(ellipse.x, ellipse.y);
    float reach = max(ellipse.z, ellipse.w);
    if (abs(d.x) > reach || abs(d.y) > reach) return 0.0f;
    float u = dot(d, axis) / ellipse.z;
    float v = dot(d, float2(-axis.y, axis.x)) / ellipse.w;
    float k = saturate(1.0f - (u * u + v * v));
    return k * k;
}

QLS_FN float browMask(float2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    int count = right ? shape.browCountRight : shape.browCountLeft;
    count = count < kBrowPoints ? count : kBrowPoints;
    if (count < 2 || !insideBox(p, right ? shape.browBoxRight : shape.browBoxLeft)) return 0.0f;
    float nearest = 1.0e30f;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        int j = i + 1 == count ? 0 : i + 1;
        float2 a = right ? shape.browRight[i] : shape.browLeft[i];
        float2 b = right ? shape.browRight[j] : shape.browLeft[j];
        nearest = min(nearest, segmentDistance(p, a, b).x);
        if (crossesRay(p, a, b)) inside = !inside;
    }
    float signedDistance = inside ? -nearest : nearest;
    return 1.0f - smoothstep(-shape.browFeather, shape.browFeather, signedDistance);
}

// (signed distance from the lid line, positive towards the brow; share along it, 0 at the inner
// corner and 1 at the outer).
QLS_FN float2 aboveLid(float2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    int count = right ? shape.linerCountRight : shape.linerCountLeft;
    count = count < kLinerPoints ? count : kLinerPoints;
    float nearest = 1.0e30f;
    float along = 0.0f;
    float2 nearestPoint = p;
    for (int i = 0; i + 1 < count; ++i) {
        float2 a = right ? shape.linerRight[i] : shape.linerLeft[i];
        float2 b = right ? shape.linerRight[i + 1] : shape.linerLeft[i + 1];
        float2 d = segmentDistance(p, a, b);
        if (d.x < nearest) {
            nearest = d.x;
            along = (float(i) + d.y) / float(count - 1);
            nearestPoint = a + (b - a) * d.y;
        }
    }
    float side = dot(p - nearestPoint, shape.eyeUp) >= 0.0f ? 1.0f : -1.0f;
    return float2(side * nearest, along);
}

// As wide as the liner at the root and a sharp point at the tip.
QLS_FN float wingMask(float2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    float nearest = 1.0e30f;
    float along = 0.0f;
    for (int i = 0; i + 1 < kWingPoints; ++i) {
        float2 a = right ? shape.wingRight[i] : shape.wingLeft[i];
        float2 b = right ? shape.wingRight[i + 1] : shape.wingLeft[i + 1];
        float2 d = segmentDistance(p, a, b);
        if (d.x < nearest) {
            nearest = d.x;
            along = (float(i) + d.y) / float(kWingPoints - 1);
        }
    }
    float h = shape.linerHalfOuter * (1.0f - along);
    float s = max(kWingSoftestTip, kWingSoftEdge * h);
    return 1.0f - smoothstep(h - s, h + s, nearest);
}

// (liner, lash) of one eye.
QLS_FN float2 linerMasks(float2 p, QLS_UNIFORM(MakeupShape) shape, bool right) {
    int count = right ? shape.linerCountRight : shape.linerCountLeft;
    if (count < 2 || !insideBox(p, right ? shape.linerBoxRight : shape.linerBoxLeft)) return float2(0.0f);
    float2 lid = aboveLid(p, shape, right);
    float x = lid.x;
    float y = lid.y;
    float f = shape.linerFeather;
    // A wing takes over at the corner at full width, so the liner does not thin before it.
    float taper = 1.0f - 0.7f * (1.0f - shape.wingOn) * smoothstep(1.0f - kOuterTaper, 1.0f, y);
    float thickness = 2.0f * mix(shape.linerHalfInner, shape.linerHalfOuter, y) * taper;
    float fromLid = smoothstep(-f, f, x);
    float bottom = max(0.5f * f, kLinerSoftBottom * thickness);
    float inner = smoothstep(0.0f, kInnerFade, y);
    float outer = 1.0f - smoothstep(1.0f - kOuterFade, 1.0f, y);
    float top = max(f, kLinerSmudge * thickness);
    float dropped = x + kLinerDrop * thickness;
    float liner = smoothstep(-bottom, bottom, dropped) *
                  (1.0f - smoothstep(thickness - top, thickness + top, dropped)) * inner * outer;
    if (shape.wingOn > 0.0f) liner = max(liner, shape.wingOn * wingMask(p, shape, right));
    float lash = fromLid * (1.0f - smoothstep(shape.lashReach - f, shape.lashReach + f, x)) * inner;
    return float2(liner, lash);
}

// Overlapping patches add up softly, with no crease.
QLS_FN float contourMask(float2 p, QLS_UNIFORM(MakeupShape) shape) {
    if (shape.contourStrength <= 0.0f || !insideBox(p, shape.contourBox)) return 0.0f;
    float clear = 1.0f;
    for (int i = 0; i < kContourPatches; ++i) {
        float4 patch = shape.contourPatches[i];
        float d = segmentDistance(p, float2(patch.x, patch.y), float2(patch.z, patch.w)).x;
        float side = i < kContourPatches / 2 ? shape.contourSides.x : shape.contourSides.y;
        float r = d / max(shape.contourReach[i].x, 0.000001f);
        float k = saturate(1.0f - r * r);
        clear *= 1.0f - shape.contourReach[i].y * side * k * k;
    }
    return 1.0f - clear;
}

// Whether the kernels need to measure hair at p: inside a brow's or a lid line's box.
QLS_FN bool nearHairMakeup(float2 p, QLS_UNIFORM(MakeupShape) shape) {
    if (shape.browStrength > 0.0f) {
        if (shape.browCountLeft >= 2 && insideBox(p, shape.browBoxLeft)) return true;
        if (shape.browCountRight >= 2 && insideBox(p, shape.browBoxRight)) return true;
    }
    if (shape.linerStrength > 0.0f || shape.lashStrength > 0.0f) {
        if (shape.linerCountLeft >= 2 && insideBox(p, shape.linerBoxLeft)) return true;
        if (shape.linerCountRight >= 2 && insideBox(p, shape.linerBoxRight)) return true;
    }
    return false;
}

// How surely the pixel is a hair: how much darker (luma) it is than the ring around it.
QLS_FN float hairWeight(float centerLuma, float surroundLuma) {
    return smoothstep(kHairFrom, kHairTo, surroundLuma - centerLuma);
}

// The makeup over a graded linear Rec.709 pixel. hair: hairWeight here (0 away from brows and
// lids); bodySkin: a hand that may cover the face; skin: where skin may be.
QLS_FN float3 applyMakeup(float3 linearRgb, float2 p, QLS_UNIFORM(MakeupShape) shape, float hair,
                          float bodySkin, float skin) {
    float uncovered = 1.0f - smoothstep(kHandFrom, kHandTo, bodySkin);
    if (uncovered <= 0.0f) return linearRgb;

    float lips = lipsMask(p, shape) * shape.lipsColor.w * uncovered;
    float blush = 0.0f;
    if (shape.blushColor.w > 0.0f) {
        blush = max(blushMask(p, shape.blushLeft, shape.blushAxis),
                    blushMask(p, shape.blushRight, shape.blushAxis)) *
                shape.blushColor.w * uncovered;
    }
    float brow = 0.0f;
    if (shape.browStrength > 0.0f) {
        brow = max(browMask(p, shape, false), browMask(p, shape, true)) * shape.browStrength * uncovered;
    }
    float2 eye = float2(0.0f);
    if (shape.linerStrength > 0.0f || shape.lashStrength > 0.0f) {
        float2 left = linerMasks(p, shape, false) * shape.linerSides.x;
        float2 right = linerMasks(p, shape, true) * shape.linerSides.y;
        eye = max(left, right) * float2(shape.linerStrength, shape.lashStrength) * uncovered;
    }
    // Only where skin may be, so contouring near the face's edge stays off the wall behind it.
    float contour = contourMask(p, shape) * shape.contourStrength * uncovered * skin;
    if (lips <= 0.0f && blush <= 0.0f && brow <= 0.0f && eye.x <= 0.0f && eye.y <= 0.0f && contour <= 0.0f) {
        return linearRgb;
    }

    float3 lab = linearToOklab(linearRgb);
    if (blush > 0.0f) {
        float2 direction = float2(shape.blushColor.y, shape.blushColor.z) /
                           max(length(float2(shape.blushColor.y, shape.blushColor.z)), 0.0001f);
        float chroma = kBlushChroma * blush *
                       mix(kBlushOnDark, kBlushOnLight, smoothstep(kBlushDarkL, kBlushLightL, lab.x));
        lab = float3(lab.x + kBlushLightness * blush * (shape.blushColor.x - lab.x),
                     lab.y + direction.x * chroma, lab.z + direction.y * chroma);
    }
    // What is already near black is not darkened further.
    float room = smoothstep(kDarkFloor, 2.0f * kDarkRoom, lab.x);
    if (contour > 0.0f) {
        lab = float3(lab.x * (1.0f - kContourDarkening * contour * room), lab.y,
                     lab.z - kContourCool * contour * room);
    }
    if (brow > 0.0f || eye.y > 0.0f) {
        float darkening =
            1.0f - (1.0f - kBrowDarkening * brow * hair) * (1.0f - kLashDarkening * eye.y * hair);
        // Chroma falls with lightness, so a darkened tinted pixel does not become a coloured blotch.
        lab = lab * (1.0f - room * min(darkening, kMaxHairDarkening));
    }
    if (eye.x > 0.0f) {
        float pigment = min(lab.x, kLinerLightness + kLinerTexture * (lab.x - kLinerLightness));
        float cover = kLinerOpacity * eye.x * smoothstep(0.0f, 0.03f, lab.x - pigment);
        lab = mix(lab, float3(pigment, kLinerA, kLinerB), cover);
    }
    if (lips > 0.0f) {
        float cover = lips * kLipsCover;
        float shade = clamp(lab.x / kLipsShadeAt, kLipsShadeMin, kLipsShadeMax);
        // The colour's chroma follows the lips' light, so folds stay darker.
        lab = float3(lab.x + kLipsLightness * cover * (shape.lipsColor.x - lab.x),
                     mix(lab.y, shape.lipsColor.y * shade, cover),
                     mix(lab.z, shape.lipsColor.z * shade, cover));
    }
    // A vivid lipstick outside the gamut comes back in at its own hue.
    return oklabToLinear(oklchToOklab(gamutCompressOklch(oklabToOklch(lab), 1.0f)));
}

QLS_FN float3 applyMakeup(float3 linearRgb, float2 p, QLS_UNIFORM(MakeupShape) shape, float hair,
                          float bodySkin) {
    return applyMakeup(linearRgb, p, shape, hair, bodySkin, 1.0f);
}

} // namespace qls

#endif
