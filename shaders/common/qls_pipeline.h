// The grade: stages 3 to 11 of the colour pipeline for one pixel in linear Rec.709, the uniform block
// that carries every slider already converted, and the per-pixel side-field values.
//
// Stage numbers: 3 exposure and vignette, 4 white balance, 4a'' highlight recovery, 4a' clean skin,
// 4c zones, 4b bloom and halation, 5 tone, 6 blacks, 7a skin tone, 7 saturation and density,
// 8 toning, 9 HSL, 10 skin protection, 9b sharpness and texture, 10b grain, 11 gamut compression
// (listed in the order they run).
#include "qls_color.h"
#include "qls_dither.h"
#include "qls_gamut.h"

#ifndef QLS_PIPELINE_H
#define QLS_PIPELINE_H

namespace qls {

// ---- uniforms ----

QLS_CONST int kPipelineIdentity = 1; // flag bit: every stage is a no-op

// The look as numbers (buffer index 0). A binary block shared with the kernels: members ordered by
// alignment, 464 bytes. Members marked "host" size blur passes and are ignored by the kernels.
struct PipelineUniforms {
    float3x3 whiteBalance;    // 4: linear-RGB white-balance matrix
    float3x3 zoneSkin;        // 4c: exposure and white balance of the skin zone
    float3x3 zoneRest;        // 4c: the same for everything but skin
    float4 hslHue[2];         // 9: hue shift per channel, degrees (channels 0-3, then 4-7)
    float4 hslSaturation[2];  // 9: chroma factor per channel
    float4 hslLightness[2];   // 9: lightness change per channel, log2 stops
    float4 skinInverseCov;    // 10: skin model inverse covariance (aa, ab, bb), strength in w
    float2 toningShadows;     // 8: Oklab (a, b) offset at full shadow weight
    float2 toningHighlights;  // 8: Oklab (a, b) offset at full highlight weight
    float2 skinMean;          // 10: skin model mean Oklab (a, b)
    float2 vignetteCenter;    // 3: the finished frame's centre, as a share of this frame's size
    float exposureGain;       // 3: linear multiplier
    float vignetteAmount;     // 3: gain change at the corners (negative darkens)
    float vignetteStart;      // 3: normalised radius where the vignette begins
    float contrastSlope;      // 5: slope in log2 around middle grey
    float shadows;            // 5: log2 stops added in the shadows
    float highlights;         // 5: -1..1
    float blacks;             // 6: -1..1
    float saturation;         // 7: chroma multiplier
    float density;            // 7: -1..1
    float toningPivot;        // 8: lightness that splits shadows from highlights
    float skinProtection;     // 10: protection strength (0 when off)
    float bloomAmount;        // 4b
    float halationAmount;     // 4b
    float grainAmount;        // 10b: amplitude in Oklab L at midtones
    float grainCell;          // 10b: cell size as a share of the image width
    float grainFrameStep;     // 10b: frames per grain pattern
    float bloomRadius;        // 4b (host): blur sigma as a share of the width
    float halationRadius;     // 4b (host)
    float zoneSkinSaturation; // 4c: chroma factor of the skin zone
    float zoneRestSaturation; // 4c: chroma factor of everything but skin
    float zonesActive;        // 4c: 1 when the zones take part
    float protectionRadius;   // 10 (host): blur sigma of the protection field; 0 = no transition
    float skinColorWidth;     // 4c: how much wider the colour model is inside the segmenter's skin
    float skinUndertone;      // 7a: hue shift of the skin, degrees (positive warmer)
    float skinEvenness;       // 7a: how far skin hues gather at the face's own, 0..1
    float skinToneHue;        // 7a: the face's OkLCh hue, degrees
    float skinToneChroma;     // 7a: the face's chroma
    float cleanAmount;        // 4a': 0..1
    float cleanRadius;        // 4a' (host)
    float recoveryAmount;     // 4a'': 0..1
    float recoveryRadius;     // 4a'' (host)
    float vignetteCos;        // 3: cosine of the turn to the finished frame, times the zoom
    float vignetteSin;        // 3: sine of that turn, times the zoom
    float vignettePower;      // 3: 2 a circle or oval, more towards a rectangle
    float vignetteOval;       // 3: 0 a circle in pixels, 1 the frame's own proportions
    float detailSharp;        // 9b: -1..1
    float detailTexture;      // 9b: -1..1
    float detailRadius;       // 9b (host)
    float lutAmount;          // creative LUT, 0..1 (0 = none)
    float lutSize;            // (host) points per side of the loaded LUT
    int flags;                // kPipelineIdentity
    int halationMode;         // 4b: 0 classic edge, 1 diffuse
    int reserved0;
    int reserved1;
};

static_assert(sizeof(PipelineUniforms) == 464, "PipelineUniforms is a 464-byte block");

// ---- constants ----

QLS_CONST float3 kHalationTint = float3(1.0f, 0.5f, 0.3f);
QLS_CONST float kHalationFrom = 0.03f; // spill that turns into an edge
QLS_CONST float kHalationTo = 0.25f;
QLS_CONST float kHalationPeak = 0.9f;
QLS_CONST float kHalationDarkFrom = 0.25f; // fully on below this linear luminance, off above DarkTo
QLS_CONST float kHalationDarkTo = 0.6f;
QLS_CONST float kDetailNoiseDark = 0.012f; // differences up to this are noise
QLS_CONST float kDetailNoiseBright = 0.004f;
QLS_CONST float kDetailNoiseDarkAt = 0.1f; // lightness where each noise level applies
QLS_CONST float kDetailNoiseBrightAt = 0.5f;
QLS_CONST float kDetailEdgeLimit = 0.1f; // the most a difference can add before the strength
QLS_CONST float kSharpGain = 1.5f;
QLS_CONST float kTextureGain = 1.2f;
QLS_CONST float kToneFloor = 0.000001f; // luminance below this counts as this
QLS_CONST float kMaxToneGain = 8.0f;    // largest factor applied to a pixel's colour
// OkLCh hues of the channels red, orange, yellow, green, cyan, blue, purple, magenta.
QLS_CONST_ARRAY(float, kHslCenters, 8, 29.0f, 53.0f, 110.0f, 142.0f, 195.0f, 264.0f, 294.0f, 328.0f);
QLS_CONST float kSkinColorWidth = 1.7f;
QLS_CONST float kRecoveryAreaFrom = 0.7f; // luminance that counts as a bright area
QLS_CONST float kRecoveryAreaTo = 1.0f;
QLS_CONST float kRecoveryAroundFrom = 0.05f; // share of bright area around for a pixel to darken
QLS_CONST float kRecoveryAroundTo = 0.5f;
QLS_CONST float kRecoveryOwnFrom = 0.45f; // the pixel's own luminance for it to darken
QLS_CONST float kRecoveryOwnTo = 0.85f;
QLS_CONST float kRecoveryGain = 0.55f;     // a little over a stop at full strength
QLS_CONST float kRecoveryColor = 0.7f;     // how far a clipped pixel takes the colour around
QLS_CONST float kRecoveryClipFrom = 0.85f; // a channel above this counts as clipped
QLS_CONST float kCleanFrom = 0.004f;       // how much redder (Oklab a) than the skin around
QLS_CONST float kCleanTo = 0.018f;
QLS_CONST float kCleanLight = 0.6f; // share of the lightness dip given back
QLS_CONST float kCleanLightMax = 0.05f;
QLS_CONST float kCleanSpotNear = 0.0052f; // ring radii of the dark-spot test, shares of the width
QLS_CONST float kCleanSpotFar = 0.0089f;
QLS_CONST float kCleanSpotFrom = 0.012f; // depth where a dark spot starts to count
QLS_CONST float kCleanSpotTo = 0.03f;
QLS_CONST float kCleanSpotDeepFrom = 0.11f; // depth where it stops counting (a nostril, a mole)
QLS_CONST float kCleanSpotDeepTo = 0.16f;
QLS_CONST float kCleanSpotLift = 0.9f;

// Inside the mask's core (0.9 and above) a pixel is all skin; only its soft edge blends.
QLS_CONST float kSkinMaskCore = 0.9f;

// How far outside Rec.709 (linear light) a colour may be and still count as inside for stage 11: the
// rounding of a colour on the boundary, far below an 8-bit code.
QLS_CONST float kGamutSlack = 0.00001f;

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_PIPELINE_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_PIPELINE_FN_H
#undef QLS_PIPELINE_FN_H
#else
#define QLS_PIPELINE_FN_H
#endif

QLS_BEGIN

// One pixel's side-field values, built by a kernel or a CPU caller from the blurred fields.
struct PixelEffects {
    real3 bloom;       // blurred highlights at the bloom radius
    real3 halation;    // blurred highlights at the halation radius
    real grain;        // grain noise here, about -1..1
    real protection;   // the blurred protection field, 0..1
    real3 clean;       // the skin around: L, a and weight, each multiplied by the weight
    real cleanHere;    // 0 where skin is not to be cleaned (lips and eyes), else 1
    real cleanSpot;    // how much lightness the pixel lacks if it is a small dark spot
    real3 recovery;    // the bright area around: weight, weight * red / lum, weight * blue / lum
    real fineDetail;   // how much lighter than its four neighbours the pixel is
    real mediumDetail; // how much lighter its small neighbourhood is than the area around
};

QLS_FN PixelEffects noEffects() {
    PixelEffects fx;
    fx.bloom = real3(0.0f);
    fx.halation = real3(0.0f);
    fx.grain = 0.0f;
    fx.protection = 0.0f;
    fx.clean = real3(0.0f);
    fx.cleanHere = 1.0f;
    fx.cleanSpot = 0.0f;
    fx.recovery = real3(0.0f);
    fx.fineDetail = 0.0f;
    fx.mediumDetail = 0.0f;
    return fx;
}

QLS_FN real maxComponent(real3 v) { return max(max(v.x, v.y), v.z); }

// ---- skin masks ----

// The skin model's Mahalanobis distance² of an Oklab colour's (a, b).
QLS_FN real skinDistance2(real3 lab, QLS_UNIFORM(PipelineUniforms) u) {
    real da = lab.y - u.skinMean.x;
    real db = lab.z - u.skinMean.y;
    return da * da * u.skinInverseCov.x + 2.0f * da * db * u.skinInverseCov.y + db * db * u.skinInverseCov.z;
}

QLS_FN real skinLikelihood(real3 lab, QLS_UNIFORM(PipelineUniforms) u) {
    float strength = u.skinInverseCov.w;
    if (strength <= 0.0f) return 0.0f;
    return strength * exp2(-0.5f * skinDistance2(lab, u) * 1.44269504f) * smoothstep(0.08f, 0.2f, lab.x);
}

// Inside the segmenter's skin the colour model is skinColorWidth times wider, so skin a little off
// the model's colour does not fall into grey patches while this frame's colour still decides.
QLS_FN real skinMaskOf(real3 lab, real personMask, QLS_UNIFORM(PipelineUniforms) u) {
    float strength = u.skinInverseCov.w;
    mask none = personMask <= 0.0f;
    if (strength <= 0.0f || allLanes(none)) return 0.0f;
    real weight;
    if (u.skinColorWidth <= 1.0f) {
        weight = personMask * skinLikelihood(lab, u);
    } else {
        float width2 = u.skinColorWidth * u.skinColorWidth;
        weight = personMask * strength * exp2(-skinDistance2(lab, u) / (2.0f * width2) * 1.44269504f) *
                 smoothstep(0.08f, 0.2f, lab.x);
    }
    return select(none, real(0.0f), weight);
}

// ---- stage 3: exposure and vignette ----

// The vignette's units in pixels along x and y: the half diagonal for a circle, towards the frame's
// own proportions for an oval.
QLS_FN float2 vignetteScale(float2 imageSize, QLS_UNIFORM(PipelineUniforms) u) {
    float halfDiagonal = 0.5f * length(imageSize);
    return float2(mix(halfDiagonal, 1.4142136f * (0.5f * imageSize.x), u.vignetteOval),
                  mix(halfDiagonal, 1.4142136f * (0.5f * imageSize.y), u.vignetteOval));
}

// The corner's offset from the middle of the finished frame in the vignette's scale, the same for
// every pixel.
QLS_FN float2 vignetteCorner(float2 imageSize, QLS_UNIFORM(PipelineUniforms) u) {
    float2 scale = vignetteScale(imageSize, u);
    return float2(0.5f * imageSize.x / scale.x, 0.5f * imageSize.y / scale.y);
}

// The pixel's offset from the middle of the finished frame (after the composition's turn and crop)
// and the corner's, both in the vignette's scale: (a.x, a.y, corner.x, corner.y).
QLS_FN real4 vignetteOffsets(real2 pixelCenter, float2 imageSize, QLS_UNIFORM(PipelineUniforms) u) {
    real dx = pixelCenter.x - u.vignetteCenter.x * imageSize.x;
    real dy = pixelCenter.y - u.vignetteCenter.y * imageSize.y;
    real fx = u.vignetteCos * dx + u.vignetteSin * dy;
    real fy = u.vignetteCos * dy - u.vignetteSin * dx;
    float2 scale = vignetteScale(imageSize, u);
    float2 corner = vignetteCorner(imageSize, u);
    return real4(abs(fx) / scale.x, abs(fy) / scale.y, real(corner.x), real(corner.y));
}

// Above power 2, the corner's power sum: a uniform, not a power per pixel. corner is vignetteCorner's.
QLS_FN float vignetteCornerPower(float2 corner, float n) { return pow(corner.x, n) + pow(corner.y, n); }

// The radius above power 2 from the offsets' powers n along x and y and vignetteCornerPower.
QLS_FN real vignettePowerRadius(real powerX, real powerY, float cornerPower, float n) {
    return pow((powerX + powerY) / cornerPower, 1.0f / n);
}

QLS_FN real vignetteRadiusOf(real4 offsets, float2 corner, float n) {
    real2 a = real2(offsets.x, offsets.y);
    if (n <= 2.0f) return length(a) / length(real2(offsets.z, offsets.w));
    return vignettePowerRadius(pow(a.x, n), pow(a.y, n), vignetteCornerPower(corner, n), n);
}

// Distance from the middle of the finished frame, 1 at its corners, in the vignette's shape: a circle
// or oval at power 2, towards a rectangle above.
QLS_FN real vignetteRadius(real2 pixelCenter, float2 imageSize, QLS_UNIFORM(PipelineUniforms) u) {
    if (u.vignetteAmount == 0.0f) return 0.0f;
    return vignetteRadiusOf(vignetteOffsets(pixelCenter, imageSize, u), vignetteCorner(imageSize, u),
                            u.vignettePower);
}

// Above power 2 the radius is at most length(a) / max(corner): a pixel that this bound keeps below
// the start is untouched, and the powers are needed only near the edges. o is vignetteOffsets'.
QLS_FN mask vignetteUntouched(real4 o, QLS_UNIFORM(PipelineUniforms) u) {
    return u.vignettePower > 2.0f && length(real2(o.x, o.y)) < u.vignetteStart * max(o.z, o.w);
}

// The vignette's gain at a radius.
QLS_FN real vignetteGain(real radius, QLS_UNIFORM(PipelineUniforms) u) {
    return 1.0f + u.vignetteAmount * smoothstep(u.vignetteStart, 1.0f, radius);
}

QLS_FN real3 stageExposureVignette(real3 rgb, real2 pixelCenter, float2 imageSize,
                                   QLS_UNIFORM(PipelineUniforms) u) {
    // No vignette: its factor would be an exact 1.
    if (u.vignetteAmount == 0.0f) return rgb * u.exposureGain;
    real vignette = 1.0f;
    real4 o = vignetteOffsets(pixelCenter, imageSize, u);
    mask inside = vignetteUntouched(o, u);
    if (!allLanes(inside)) {
        vignette =
            select(inside, vignette,
                   vignetteGain(vignetteRadiusOf(o, vignetteCorner(imageSize, u), u.vignettePower), u));
    }
    return rgb * u.exposureGain * vignette;
}

// ---- stage 4: white balance ----

QLS_FN real3 stageWhiteBalance(real3 rgb, QLS_UNIFORM(PipelineUniforms) u) {
    return mul(u.whiteBalance, rgb);
}

QLS_FN bool isIdentityMatrix(float3x3 m) {
    return m[0].x == 1.0f && m[0].y == 0.0f && m[0].z == 0.0f && m[1].x == 0.0f && m[1].y == 1.0f &&
           m[1].z == 0.0f && m[2].x == 0.0f && m[2].y == 0.0f && m[2].z == 1.0f;
}

// Whether stages 3 and 4 leave every pixel as it is: no exposure, no vignette and a neutral white
// balance (which the uniforms carry as the exact identity).
QLS_FN bool stagesThreeFourKeepInput(QLS_UNIFORM(PipelineUniforms) u) {
    return u.exposureGain == 1.0f && u.vignetteAmount == 0.0f && isIdentityMatrix(u.whiteBalance);
}

// ---- stage 4a'': highlight recovery ----

// Before the blur: how much of a bright area the pixel is, with its red and blue over luminance.
QLS_FN real3 recoverySource(real3 staged) {
    real3 rgb = max(staged, real3(0.0f));
    real luminance = luminance709(rgb);
    real lum = max(luminance, 0.001f);
    real weight = smoothstep(kRecoveryAreaFrom, kRecoveryAreaTo, luminance);
    return real3(weight, weight * min(rgb.x / lum, 3.0f), weight * min(rgb.z / lum, 3.0f));
}

// A bright area comes down as a whole while midtones stay; where a channel hit its limit the colour
// comes from the area around. A catch-light has almost no bright area around it and stays.
QLS_FN real3 stageHighlightRecovery(real3 rgb, real3 around, QLS_UNIFORM(PipelineUniforms) u) {
    if (u.recoveryAmount <= 0.0f) return rgb;
    mask none = around.x <= 0.001f;
    if (allLanes(none)) return rgb;
    real3 positive = max(rgb, real3(0.0f));
    real lum = luminance709(positive);
    real weight = u.recoveryAmount * smoothstep(kRecoveryOwnFrom, kRecoveryOwnTo, lum) *
                  smoothstep(kRecoveryAroundFrom, kRecoveryAroundTo, around.x);
    none = none || weight <= 0.0f;
    if (allLanes(none)) return rgb;
    real red = around.y / around.x;
    real blue = around.z / around.x;
    real green = max((1.0f - 0.2126f * red - 0.0722f * blue) / 0.7152f, 0.0f);
    real clipped = smoothstep(kRecoveryClipFrom, 1.0f, maxComponent(positive));
    real3 coloured = mix(positive, real3(red, green, blue) * lum, kRecoveryColor * clipped * weight);
    return select(none, rgb, coloured * (1.0f - kRecoveryGain * weight));
}

// ---- stage 4a': clean skin ----

// Before the blur: (L, a, weight), the first two multiplied by the skin weight.
QLS_FN real3 cleanSource(real3 staged, real personMask, QLS_UNIFORM(PipelineUniforms) u) {
    real3 lab = linearToOklab(staged);
    real w = saturate(skinMaskOf(lab, personMask, u) / kSkinMaskCore);
    return real3(lab.x * w, lab.y * w, w);
}

// How much lightness a small dark spot lacks: ringDarkest is the darkest sample of the ring around.
// Deep spots (a nostril, a mole) stop counting.
QLS_FN real cleanSpotDepth(real middle, real ringDarkest) {
    real depth = ringDarkest - middle;
    return select(depth <= 0.0f, real(0.0f),
                  depth * smoothstep(kCleanSpotFrom, kCleanSpotTo, depth) *
                      (1.0f - smoothstep(kCleanSpotDeepFrom, kCleanSpotDeepTo, depth)));
}

// What is redder than the skin around goes back to it; pores and freckles are not redder, and a wide
// flush is its own surroundings. lab is the Oklab of rgb.
QLS_FN real3 cleanSkinOklab(real3 rgb, real3 lab, real3 around, real weight, real spot,
                            QLS_UNIFORM(PipelineUniforms) u) {
    if (u.cleanAmount <= 0.0f) return rgb;
    mask hasAround = around.z >= 0.1f;
    mask none = weight <= 0.0f || (!hasAround && !(spot > 0.0f));
    if (allLanes(none)) return rgb;
    real excess = select(hasAround, lab.y - around.y / around.z, real(0.0f));
    real red = smoothstep(kCleanFrom, kCleanTo, excess);
    // A dark spot that is only a little red loses its colour as well.
    real reach = max(red, smoothstep(0.0f, 0.012f, spot));
    none = none || reach <= 0.0f;
    if (allLanes(none)) return rgb;
    real strength = u.cleanAmount * weight;
    real dip = select(hasAround, clamp(around.x / around.z - lab.x, 0.0f, kCleanLightMax), real(0.0f));
    real lift = max(dip * kCleanLight * red, spot * kCleanSpotLift);
    return select(
        none, rgb,
        oklabToLinear(real3(lab.x + lift * strength, lab.y - max(excess, 0.0f) * reach * strength, lab.z)));
}

QLS_FN real3 stageCleanSkin(real3 rgb, real3 around, real weight, real spot,
                            QLS_UNIFORM(PipelineUniforms) u) {
    if (u.cleanAmount <= 0.0f || allLanes(weight <= 0.0f)) return rgb;
    return cleanSkinOklab(rgb, linearToOklab(rgb), around, weight, spot, u);
}

// ---- stage 4b: bloom and halation ----

QLS_FN real3 glowSource(real3 rgb) {
    real3 positive = max(rgb, real3(0.0f));
    return positive * smoothstep(0.5f, 1.0f, luminance709(positive));
}

// Scattered light added before the tone curve. Only light that spilled over from neighbours counts
// (adding the whole blur would brighten the inside of every bright area); halation is a peach edge
// where something bright meets something dark.
QLS_FN real3 stageGlow(real3 rgb, PixelEffects fx, QLS_UNIFORM(PipelineUniforms) u) {
    if (u.bloomAmount <= 0.0f && u.halationAmount <= 0.0f) return rgb;
    real3 own = glowSource(rgb);
    real3 result = rgb;
    if (u.bloomAmount > 0.0f) result += max(fx.bloom - own, real3(0.0f)) * u.bloomAmount;
    if (u.halationAmount > 0.0f) {
        real spill = max(luminance709(fx.halation) - luminance709(own), 0.0f);
        real onDark =
            1.0f - smoothstep(kHalationDarkFrom, kHalationDarkTo, luminance709(max(rgb, real3(0.0f))));
        real shape;
        if (u.halationMode == 1) {
            shape = (1.0f - exp2(-3.0f * spill * 1.44269504f)) * sqrt(max(onDark, 0.0f));
        } else {
            shape = smoothstep(kHalationFrom, kHalationTo, spill) * onDark;
        }
        result += kHalationTint * (kHalationPeak * shape * u.halationAmount);
    }
    return result;
}

// ---- stage 5: tone ----

// Contrast, shadows and highlights on linear luminance, monotonic for every slider value.
QLS_FN real toneCurve(real y, QLS_UNIFORM(PipelineUniforms) u) {
    real x = log2(max(y, kToneFloor) / 0.18f);
    real x2 = x * u.contrastSlope;
    // Without shadows their term adds an exact zero.
    if (u.shadows != 0.0f) x2 += u.shadows * (1.0f - smoothstep(-4.0f, -0.5f, x));
    if (u.highlights > 0.0f) x2 += 0.5f * u.highlights * smoothstep(-0.5f, 2.0f, x);
    real y2 = 0.18f * exp2(x2);
    if (u.highlights >= 0.0f) return y2;
    // A soft shoulder with slope 1 at the knee, approaching 1.
    float knee = 1.0f + 0.5f * u.highlights;
    mask under = y2 <= knee;
    if (allLanes(under)) return y2;
    return select(under, y2,
                  knee + (1.0f - knee) * (1.0f - exp2(-(y2 - knee) / (1.0f - knee) * 1.44269504f)));
}

// The luminance gets exactly the curve's value; the colour is scaled by at most kMaxToneGain and the
// rest is added as grey, since noise around black is tiny RGB of mixed signs whose ratio could reach
// thousands and turn such pixels white.
QLS_FN real3 stageTone(real3 rgb, QLS_UNIFORM(PipelineUniforms) u) {
    real y = luminance709(rgb);
    real yF = max(y, kToneFloor);
    real y3 = toneCurve(yF, u);
    real gain = min(y3 / yF, kMaxToneGain);
    real3 result = rgb * gain + (y3 - y * gain);
    if (u.highlights < 0.0f) {
        // Highlights lose saturation towards white as they roll off.
        float knee = 1.0f + 0.5f * u.highlights;
        result = mix(result, real3(y3), -u.highlights * smoothstep(knee, 1.0f, y3));
    }
    return result;
}

// ---- stage 6: blacks (Oklab) ----

QLS_FN real3 stageBlacks(real3 lab, QLS_UNIFORM(PipelineUniforms) u) {
    real l = lab.x;
    if (u.blacks > 0.0f) {
        float lift = 0.08f * u.blacks;
        l = lift + (1.0f - lift) * l;
    } else if (u.blacks < 0.0f) {
        float threshold = -0.06f * u.blacks;
        l = l * smoothstep(0.0f, 2.0f * threshold, l);
    }
    return real3(l, lab.y, lab.z);
}

// ---- stage 7: saturation and density (OkLCh) ----

// Saturated colours absorb light like film dye; near-greys are left alone and yellow takes less.
QLS_FN real densityWeight(real chroma, real hue) {
    real d = (hue - 105.0f) / 30.0f;
    return (1.0f - 0.6f * exp2(-d * d * 1.44269504f)) * smoothstep(0.03f, 0.16f, chroma);
}

QLS_FN real3 stageSaturationDensity(real3 lch, QLS_UNIFORM(PipelineUniforms) u) {
    real chroma = lch.y * u.saturation;
    real l = clamp(lch.x, 0.0f, 1.0f);
    if (u.density == 0.0f) return real3(l, chroma, lch.z);
    real weight = densityWeight(chroma, lch.z);
    if (u.density > 0.0f) return real3(l * (1.0f - 0.35f * u.density * weight), chroma, lch.z);
    // Pastel: black and white stay, and near-black is gated so shadow noise gets no coloured specks.
    real lift = -0.6f * u.density * weight * l * (1.0f - l) * smoothstep(0.08f, 0.2f, l);
    real paler = 1.0f + 0.3f * u.density * smoothstep(0.03f, 0.16f, chroma);
    return real3(l + lift, chroma * paler, lch.z);
}

// ---- stage 7a: skin tone (Oklab) ----

// Undertone and evenness of the skin's hue; far hues (the eyes) and strong chroma (the lips) keep
// their own. On OkLCh, for the pipeline, which goes on in OkLCh.
QLS_FN real3 stageSkinToneOklch(real3 lch, real skinWeight, QLS_UNIFORM(PipelineUniforms) u) {
    mask none = skinWeight <= 0.0f;
    if ((u.skinUndertone == 0.0f && u.skinEvenness <= 0.0f) || allLanes(none)) return lch;
    real offset = wrapHueDelta(lch.z - u.skinToneHue);
    // Hues a quarter turn or more from the face's have no proximity and keep their hue exactly.
    if (allLanes(none || abs(offset) >= 90.0f)) return lch;
    real hueProximity = 1.0f - smoothstep(45.0f, 90.0f, abs(offset));
    real calm = 1.0f - smoothstep(1.4f * u.skinToneChroma, 2.2f * u.skinToneChroma, lch.y);
    real gather = u.skinEvenness * skinWeight * hueProximity * calm;
    real hue = lch.z - offset * gather + u.skinUndertone * skinWeight * hueProximity;
    return select(none, lch, real3(lch.x, lch.y, wrapHue360(hue)));
}

QLS_FN real3 stageSkinTone(real3 lab, real skinWeight, QLS_UNIFORM(PipelineUniforms) u) {
    mask none = skinWeight <= 0.0f;
    if ((u.skinUndertone == 0.0f && u.skinEvenness <= 0.0f) || allLanes(none)) return lab;
    return select(none, lab, oklchToOklab(stageSkinToneOklch(oklabToOklch(lab), skinWeight, u)));
}

// ---- stage 8: toning (Oklab) ----

QLS_FN bool toningActive(QLS_UNIFORM(PipelineUniforms) u) {
    return u.toningShadows.x != 0.0f || u.toningShadows.y != 0.0f || u.toningHighlights.x != 0.0f ||
           u.toningHighlights.y != 0.0f;
}

QLS_FN real3 stageToning(real3 lab, QLS_UNIFORM(PipelineUniforms) u) {
    float p = u.toningPivot;
    real shadowWeight = 1.0f - smoothstep(p - 0.3f, p + 0.1f, lab.x);
    real highlightWeight = smoothstep(p - 0.1f, p + 0.3f, lab.x);
    return real3(lab.x, lab.y + u.toningShadows.x * shadowWeight + u.toningHighlights.x * highlightWeight,
                 lab.z + u.toningShadows.y * shadowWeight + u.toningHighlights.y * highlightWeight);
}

// ---- stage 9: HSL (OkLCh) ----

// One channel's value from a pair of float4 holding channels 0-3 and 4-7.
QLS_FN float hslChannelValue(float4 low, float4 high, int channel) {
    return channel < 4 ? low[channel] : high[channel - 4];
}

// Whether any channel moves its hue, chroma or lightness.
QLS_FN bool hslActive(QLS_UNIFORM(PipelineUniforms) u) {
    for (int i = 0; i < 2; ++i) {
        if (u.hslHue[i].x != 0.0f || u.hslHue[i].y != 0.0f || u.hslHue[i].z != 0.0f || u.hslHue[i].w != 0.0f)
            return true;
        if (u.hslSaturation[i].x != 1.0f || u.hslSaturation[i].y != 1.0f || u.hslSaturation[i].z != 1.0f ||
            u.hslSaturation[i].w != 1.0f)
            return true;
        if (u.hslLightness[i].x != 0.0f || u.hslLightness[i].y != 0.0f || u.hslLightness[i].z != 0.0f ||
            u.hslLightness[i].w != 0.0f)
            return true;
    }
    return false;
}

QLS_FN real3 stageHsl(real3 lch, QLS_UNIFORM(PipelineUniforms) u) {
    if (!hslActive(u)) return lch;
    real gate = smoothstep(0.015f, 0.06f, lch.y);
    mask unchanged = gate <= 0.0f; // neutral pixels have no meaningful hue
    if (allLanes(unchanged)) return lch;
    // The segment between two channel centres that holds the hue, and the values of its two
    // channels; magenta to red wraps.
    real start = kHslCenters[7];
    real end = kHslCenters[0] + 360.0f;
    real hue = select(lch.z < kHslCenters[7], lch.z + 360.0f, lch.z);
    real shift1 = hslChannelValue(u.hslHue[0], u.hslHue[1], 7);
    real shift2 = hslChannelValue(u.hslHue[0], u.hslHue[1], 0);
    real factor1 = hslChannelValue(u.hslSaturation[0], u.hslSaturation[1], 7);
    real factor2 = hslChannelValue(u.hslSaturation[0], u.hslSaturation[1], 0);
    real stops1 = hslChannelValue(u.hslLightness[0], u.hslLightness[1], 7);
    real stops2 = hslChannelValue(u.hslLightness[0], u.hslLightness[1], 0);
    for (int i = 0; i < 7; ++i) {
        mask inside = lch.z >= kHslCenters[i] && lch.z < kHslCenters[i + 1];
        start = select(inside, real(kHslCenters[i]), start);
        end = select(inside, real(kHslCenters[i + 1]), end);
        hue = select(inside, lch.z, hue);
        shift1 = select(inside, real(hslChannelValue(u.hslHue[0], u.hslHue[1], i)), shift1);
        shift2 = select(inside, real(hslChannelValue(u.hslHue[0], u.hslHue[1], i + 1)), shift2);
        factor1 = select(inside, real(hslChannelValue(u.hslSaturation[0], u.hslSaturation[1], i)), factor1);
        factor2 =
            select(inside, real(hslChannelValue(u.hslSaturation[0], u.hslSaturation[1], i + 1)), factor2);
        stops1 = select(inside, real(hslChannelValue(u.hslLightness[0], u.hslLightness[1], i)), stops1);
        stops2 = select(inside, real(hslChannelValue(u.hslLightness[0], u.hslLightness[1], i + 1)), stops2);
    }
    unchanged = unchanged || (shift1 == 0.0f && shift2 == 0.0f && factor1 == 1.0f && factor2 == 1.0f &&
                              stops1 == 0.0f && stops2 == 0.0f);
    if (allLanes(unchanged)) return lch;
    real t = (hue - start) / (end - start);
    real w1 = 0.5f * (1.0f + cos(kPi * t));
    real w2 = 1.0f - w1;
    real hueShift = w1 * shift1 + w2 * shift2;
    real chromaFactor = w1 * factor1 + w2 * factor2;
    real lightStops = w1 * stops1 + w2 * stops2;
    return select(unchanged, lch,
                  real3(clamp(lch.x * exp2(gate * lightStops), 0.0f, 1.0f),
                        lch.y * (1.0f + gate * (chromaFactor - 1.0f)), wrapHue360(lch.z + gate * hueShift)));
}

// ---- stage 10: skin protection ----

// A colour without chroma has hue 0, as oklabToOklch gives it. Stages that work on OkLCh keep the old
// hue when they take all chroma away; skin protection measures hue changes against this convention.
QLS_FN real3 neutralHue(real3 lch) { return select(lch.y == 0.0f, real3(lch.x, 0.0f, 0.0f), lch); }

// Limits what stages 7 to 9 did to a skin pixel, each change on its own (blending the two colours
// would bend chroma when the hues are far apart). before and after are OkLCh.
QLS_FN real3 skinProtectOklch(real3 before, real3 after, real weight) {
    mask none = weight <= 0.0f;
    if (allLanes(none)) return after;
    real hueDelta = wrapHueDelta(after.z - before.z);
    real hue = before.z + mix(hueDelta, clamp(hueDelta, -8.0f, 8.0f), weight);
    real dc = after.y - before.y;
    // The chroma limit is relative, so a neutral pixel stays neutral.
    real chroma = before.y + mix(dc, clamp(dc, -0.15f * before.y, 0.15f * before.y), weight);
    real dl = after.x - before.x;
    real lightness = before.x + mix(dl, clamp(dl, -0.03f, 0.03f), weight);
    return select(none, after, real3(lightness, chroma, wrapHue360(hue)));
}

QLS_FN real3 skinProtect(real3 labBase, real3 lab, real weight) {
    mask none = weight <= 0.0f;
    if (allLanes(none)) return lab;
    return select(none, lab,
                  oklchToOklab(skinProtectOklch(oklabToOklch(labBase), oklabToOklch(lab), weight)));
}

// ---- stage 9b: sharpness and texture (Oklab L) ----

// About the scale of camera codes and of Oklab L.
QLS_FN real detailLightness(real3 rgb) { return pow(max(luminance709(rgb), 0.0f), 1.0f / 3.0f); }

// (fine, medium): the middle against its four neighbours' mean, and the small neighbourhood against
// the blurred area around.
QLS_FN real2 detailDifferences(real middle, real neighbours, real area) {
    return real2(middle - neighbours, (middle + 4.0f * neighbours) / 5.0f - area);
}

// Differences up to the noise level stay as they are, so the dark gets no noisier; strong edges give
// in softly, so a glasses frame against skin gets no halo.
QLS_FN real detailBoost(real difference, real lightness, float gain) {
    real noise = mix(kDetailNoiseDark, kDetailNoiseBright,
                     smoothstep(kDetailNoiseDarkAt, kDetailNoiseBrightAt, lightness));
    real above = max(abs(difference) - noise, 0.0f);
    real limited = above / (1.0f + above / kDetailEdgeLimit);
    return sign(difference) * limited * gain;
}

QLS_FN real3 stageDetail(real3 lab, PixelEffects fx, QLS_UNIFORM(PipelineUniforms) u) {
    real change = 0.0f;
    if (u.detailSharp > 0.0f) change += u.detailSharp * detailBoost(fx.fineDetail, lab.x, kSharpGain);
    if (u.detailSharp < 0.0f) change += u.detailSharp * fx.fineDetail;
    if (u.detailTexture > 0.0f) change += u.detailTexture * detailBoost(fx.mediumDetail, lab.x, kTextureGain);
    if (u.detailTexture < 0.0f) change += u.detailTexture * fx.mediumDetail;
    return real3(clamp(lab.x + change, 0.0f, 1.0f), lab.y, lab.z);
}

// ---- stage 10b: grain (Oklab L) ----

// Value noise over cells of `cell` pixels: each cell corner holds the sum of two uniform values
// minus 1 (triangular, mean 0), mixed bilinearly with a smoothed position; about -1..1. A row of
// pixels shares its two rows of cell corners: grainRow hashes their part once, grainNoiseInRow
// gives a pixel's noise from it.
struct GrainRow {
    real weight;          // towards the lower corners, smoothed
    ureal upper0, upper1; // the row seeds of the upper corners' two values
    ureal lower0, lower1; // the same for the lower corners
};

QLS_FN GrainRow grainRow(real pixelY, float cell, uint seed) {
    real py = pixelY / max(cell, 1.0f);
    // Pixels above the frame (never passed by the kernels) fold onto cell 0.
    real by = max(floor(py), 0.0f);
    real ty = saturate(py - by);
    ureal y0 = ureal(by);
    GrainRow row;
    row.weight = ty * ty * (3.0f - 2.0f * ty);
    row.upper0 = hashRowSeed(y0, seed, 0u);
    row.upper1 = hashRowSeed(y0, seed, 1u);
    row.lower0 = hashRowSeed(y0 + 1u, seed, 0u);
    row.lower1 = hashRowSeed(y0 + 1u, seed, 1u);
    return row;
}

QLS_FN real grainCorner(ureal x, ureal rowSeed0, ureal rowSeed1) {
    return hashNoiseInRow(x, rowSeed0) + hashNoiseInRow(x, rowSeed1) - 1.0f;
}

QLS_FN real grainNoiseInRow(real pixelX, float cell, GrainRow row) {
    real px = pixelX / max(cell, 1.0f);
    // Pixels left of the frame (never passed by the kernels) fold onto cell 0.
    real bx = max(floor(px), 0.0f);
    real tx = saturate(px - bx);
    tx = tx * tx * (3.0f - 2.0f * tx);
    ureal x0 = ureal(bx);
    real top = mix(grainCorner(x0, row.upper0, row.upper1), grainCorner(x0 + 1u, row.upper0, row.upper1), tx);
    real bottom =
        mix(grainCorner(x0, row.lower0, row.lower1), grainCorner(x0 + 1u, row.lower0, row.lower1), tx);
    return mix(top, bottom, row.weight);
}

QLS_FN real grainNoise(real2 pixel, float cell, uint seed) {
    return grainNoiseInRow(pixel.x, cell, grainRow(pixel.y, cell, seed));
}

// Strongest in the midtones, nothing at black and white; the average lightness does not change.
QLS_FN real3 stageGrain(real3 lab, real noise, QLS_UNIFORM(PipelineUniforms) u) {
    real l = lab.x + u.grainAmount * noise * max(4.0f * lab.x * (1.0f - lab.x), 0.0f);
    return real3(clamp(l, 0.0f, 1.0f), lab.y, lab.z);
}

QLS_FN real3 stageGrainLinear(real3 rgb, real noise, QLS_UNIFORM(PipelineUniforms) u) {
    if (u.grainAmount <= 0.0f) return rgb;
    return oklabToLinear(stageGrain(linearToOklab(rgb), noise, u));
}

// ---- stage 11: gamut compression ----

// lab is the graded colour, linearIn the same pixel before the edits. The knee follows the input: only
// what the edits pushed further out is compressed, and an input already outside the gamut is clipped
// to the boundary. The knee is at least 0.9, so a colour that stays inside even with its chroma
// scaled past 1 / 0.9 (kGamutShortcutScale) is untouched and needs no boundary search; the same test
// on the input gives the lowest knee. Positions are taken along the colour's own (a, b) direction,
// which is its OkLCh hue.
QLS_FN mask gamutUntouched(real3 lab) { return insideGamutScaled(lab, kGamutShortcutScale); }

// The knee where the input's cheap tests decide it, else 0. Black and white inputs have no room at
// all: position 1. Inputs well outside the gamut have none either, and need no search to show it.
QLS_FN real gamutKneeShortcut(real3 labIn) {
    mask roomy = labIn.x > 0.0f && labIn.x < 1.0f && insideGamutScaled(labIn, kGamutShortcutScale);
    mask past = !roomy && pastGamut(labIn);
    return select(roomy, real(0.9f), select(past, real(1.0f), real(0.0f)));
}

// The knee from the boundary search, for the inputs the shortcut leaves undecided.
QLS_FN real gamutKneeSearched(real3 labIn) { return clamp(gamutPosition(labIn), 0.9f, 1.0f); }

// The same with the input's chroma c (oklabChroma) and the boundary's chroma cmax at its lightness and
// hue known.
QLS_FN real gamutKneeWithin(real3 labIn, real c, real cmax) {
    return clamp(gamutPositionWithin(labIn, c, cmax), 0.9f, 1.0f);
}

// Whether stage 11 keeps a colour as it is, with the knee known; `inside` is the gamutUntouched test.
// With the knee at 1 a colour inside the gamut stays, whatever the boundary search says: the search
// falls short of the true boundary by up to about 1% (yellows next to white), and clipping a colour
// inside to it would pull the colour in.
QLS_FN mask gamutKept(real3 lab, real knee, mask inside) {
    return inside || (knee >= 1.0f && insideGamutWithin(lab, kGamutSlack));
}

// Stage 11 with the knee known.
QLS_FN real3 stageGamutWithKnee(real3 lab, real knee, mask inside) {
    mask keep = gamutKept(lab, knee, inside);
    if (allLanes(keep)) return oklabToLinear(lab);
    return oklabToLinear(select(keep, lab, gamutCompressOklab(lab, knee)));
}

// The same with the gamutKept test made, the colour's chroma c (oklabChroma) and its inverse known, and
// the boundary's chroma cmax at the colour's lightness and hue, the position c / cmax and the roll-off
// (gamutRollOff) known where the colour is not kept.
QLS_FN real3 stageGamutRolled(real3 lab, real c, real inverse, real knee, mask keep, real cmax, real position,
                              real rolled) {
    if (allLanes(keep)) return oklabToLinear(lab);
    return oklabToLinear(
        select(keep, lab, gamutCompressOklabRolled(lab, c, inverse, position, cmax, knee, rolled)));
}

// The same for a caller that has tested gamutUntouched already: `inside` is that test.
QLS_FN real3 stageGamutTested(real3 lab, real3 linearIn, mask inside) {
    if (allLanes(inside)) return oklabToLinear(lab);
    real3 labIn = linearToOklab(linearIn);
    real knee = gamutKneeShortcut(labIn);
    mask known = knee > 0.0f;
    if (!allLanes(known)) knee = select(known, knee, gamutKneeSearched(labIn));
    return stageGamutWithKnee(lab, knee, inside);
}

QLS_FN real3 stageGamut(real3 lab, real3 linearIn) {
    return stageGamutTested(lab, linearIn, gamutUntouched(lab));
}

// ---- whole pipeline ----

// Stages 3 and 4; a frame in cinema mode stops here for depth of field.
QLS_FN real3 stagesThreeFour(real3 linearIn, real2 pixelCenter, float2 imageSize,
                             QLS_UNIFORM(PipelineUniforms) u) {
    if (stagesThreeFourKeepInput(u)) return linearIn;
    return stageWhiteBalance(stageExposureVignette(linearIn, pixelCenter, imageSize, u), u);
}

// Whether the grade measures the skin mask, on the Oklab colour that leaves stage 4a''.
QLS_FN bool gradeSkinMaskWanted(real personMask, QLS_UNIFORM(PipelineUniforms) u) {
    bool maskWanted = u.skinProtection > 0.0f || u.zonesActive > 0.0f || u.skinUndertone != 0.0f ||
                      u.skinEvenness > 0.0f || u.cleanAmount > 0.0f;
    // skinMaskOf is 0 wherever the person mask is.
    return maskWanted && u.skinInverseCov.w > 0.0f && anyLane(personMask > 0.0f);
}

// Whether the colour that leaves stage 4a'' is the decoded input itself, so the caller can share its
// Oklab colour between the skin mask and stage 11's knee.
QLS_FN bool gradeStartsFromInput(QLS_UNIFORM(PipelineUniforms) u) {
    return stagesThreeFourKeepInput(u) && u.recoveryAmount <= 0.0f;
}

// Stages 4a' to 10b of the colour that leaves stage 4a'' (`rgb`): the Oklab colour that goes into
// stage 11. rgbLab is rgb's Oklab colour where gradeSkinMaskWanted says the mask needs it, else unused.
QLS_FN real3 gradedOklabFrom(real3 rgb, real3 rgbLab, real personMask, PixelEffects fx,
                             QLS_UNIFORM(PipelineUniforms) u) {
    bool zones = u.zonesActive > 0.0f;
    bool skinTone = u.skinUndertone != 0.0f || u.skinEvenness > 0.0f;
    real skinMask = 0.0f;
    if (gradeSkinMaskWanted(personMask, u)) skinMask = skinMaskOf(rgbLab, personMask, u);
    real skinWeight = saturate(skinMask / kSkinMaskCore);

    // 4a': clean skin, on the mask's Oklab colour (without a mask no pixel is cleaned).
    real cleanWeight = skinWeight * fx.cleanHere;
    if (u.cleanAmount > 0.0f && anyLane(cleanWeight > 0.0f)) {
        rgb = cleanSkinOklab(rgb, rgbLab, fx.clean, cleanWeight, fx.cleanSpot, u);
    }

    // 4c: zones.
    if (zones) rgb = mix(mul(u.zoneRest, rgb), mul(u.zoneSkin, rgb), skinWeight);

    // 4b, 5.
    rgb = stageGlow(rgb, fx, u);
    rgb = stageTone(rgb, u);

    // 6, the zones' saturation, 7a. lchBase is what skin protection guards: protection limits the
    // general edits, not what was asked of the skin itself.
    real3 labBase = stageBlacks(linearToOklab(rgb), u);
    if (zones) {
        real zoneSaturation = mix(u.zoneRestSaturation, u.zoneSkinSaturation, skinWeight);
        labBase = real3(labBase.x, labBase.y * zoneSaturation, labBase.z * zoneSaturation);
    }
    // The blurred field lets protection fade out into the hair instead of stopping at the skin's edge.
    real protection = u.skinProtection * max(skinWeight, fx.protection);
    // A uniform choice: the shortcut rounds differently from the way through OkLCh, and the lanes
    // must not depend on their neighbours.
    bool hueStages =
        skinTone || u.density != 0.0f || toningActive(u) || hslActive(u) || u.skinProtection > 0.0f;
    real3 lab;
    if (!hueStages) {
        // Saturation alone scales a and b: no hue angle is needed.
        lab = real3(clamp(labBase.x, 0.0f, 1.0f), labBase.y * u.saturation, labBase.z * u.saturation);
    } else {
        real3 lchBase = neutralHue(stageSkinToneOklch(oklabToOklch(labBase), skinWeight, u));
        // 7, 8, 9 and 10, staying in OkLCh wherever no stage needs Oklab.
        real3 lch = stageSaturationDensity(lchBase, u);
        if (toningActive(u)) lch = oklabToOklch(stageToning(oklchToOklab(lch), u));
        lch = neutralHue(stageHsl(lch, u));
        lch = skinProtectOklch(lchBase, lch, protection);
        lab = oklchToOklab(lch);
    }

    // 9b, 10b.
    lab = stageDetail(lab, fx, u);
    return stageGrain(lab, fx.grain, u);
}

// Stages 4a'' to 10b for a pixel whose stages 3-4 are done (`staged`): the Oklab colour that goes
// into stage 11.
QLS_FN real3 gradedOklab(real3 staged, real personMask, PixelEffects fx, QLS_UNIFORM(PipelineUniforms) u) {
    real3 rgb = stageHighlightRecovery(staged, fx.recovery, u);
    real3 rgbLab = gradeSkinMaskWanted(personMask, u) ? linearToOklab(rgb) : real3(0.0f);
    return gradedOklabFrom(rgb, rgbLab, personMask, fx, u);
}

// Stages 4a'' to 11; linearIn is the same pixel after decoding and only sets stage 11's reference.
QLS_FN real3 processFromStage4(real3 linearIn, real3 staged, real personMask, PixelEffects fx,
                               QLS_UNIFORM(PipelineUniforms) u) {
    return stageGamut(gradedOklab(staged, personMask, fx, u), linearIn);
}

QLS_FN real3 processPixel(real3 linearIn, real2 pixelCenter, float2 imageSize, real personMask,
                          PixelEffects fx, QLS_UNIFORM(PipelineUniforms) u) {
    if ((u.flags & kPipelineIdentity) != 0) return linearIn;
    real3 staged = stagesThreeFour(linearIn, pixelCenter, imageSize, u);
    return processFromStage4(linearIn, staged, personMask, fx, u);
}

QLS_FN real3 processPixel(real3 linearIn, real2 pixelCenter, float2 imageSize, real personMask,
                          QLS_UNIFORM(PipelineUniforms) u) {
    return processPixel(linearIn, pixelCenter, imageSize, personMask, noEffects(), u);
}

// ---- skin weights for the preview, automatic correction and the protection field ----

// The skin weight as zones and protection see it (the preview's skin-mask view).
QLS_FN real pixelSkinWeight(real3 linearIn, real2 pixelCenter, float2 imageSize, real personMask,
                            QLS_UNIFORM(PipelineUniforms) u) {
    // skinMaskOf is 0 wherever the person mask is.
    if (u.skinInverseCov.w <= 0.0f || allLanes(personMask <= 0.0f)) return 0.0f;
    return skinMaskOf(linearToOklab(stagesThreeFour(linearIn, pixelCenter, imageSize, u)), personMask, u);
}

// Strictly by colour, for the skin samples of automatic correction.
QLS_FN real pixelSkinMask(real3 linearIn, real2 pixelCenter, float2 imageSize, real personMask,
                          QLS_UNIFORM(PipelineUniforms) u) {
    mask none = personMask <= 0.0f;
    if (u.skinInverseCov.w <= 0.0f || allLanes(none)) return 0.0f;
    return select(none, real(0.0f),
                  personMask *
                      skinLikelihood(linearToOklab(stagesThreeFour(linearIn, pixelCenter, imageSize, u)), u));
}

// The sharp protection weight, source of the blurred protection field.
QLS_FN real protectionSourceStaged(real3 staged, real personMask, QLS_UNIFORM(PipelineUniforms) u) {
    // skinMaskOf is 0 wherever the person mask is.
    if (u.skinInverseCov.w <= 0.0f || allLanes(personMask <= 0.0f)) return 0.0f;
    return saturate(skinMaskOf(linearToOklab(staged), personMask, u) / kSkinMaskCore);
}

QLS_FN real protectionSource(real3 linearIn, real2 pixelCenter, float2 imageSize, real personMask,
                             QLS_UNIFORM(PipelineUniforms) u) {
    return saturate(pixelSkinWeight(linearIn, pixelCenter, imageSize, personMask, u) / kSkinMaskCore);
}

QLS_END

#endif
