// The skin check per pixel: how far a graded skin pixel is from the skin line and from its own
// saturation before the edits (severity 0 fine, 1 a visible cast, 2 wrong), and the preview's false
// colours.
#ifndef QLS_SKIN_CHECK_H
#define QLS_SKIN_CHECK_H

#include "qls_color.h"

namespace qls {

QLS_CONST float kSkinLineHue = 45.0f; // OkLCh hue of the BT.709 I-line
QLS_CONST float kSkinHueGreen = 7.0f;
QLS_CONST float kSkinHueYellow = 14.0f;
QLS_CONST float kSkinChromaLowYellow = 0.7f;
QLS_CONST float kSkinChromaLowRed = 0.5f;
QLS_CONST float kSkinChromaHighYellow = 1.4f;
QLS_CONST float kSkinChromaHighRed = 1.7f;
QLS_CONST float kSkinGrayChroma = 0.015f;   // below this output chroma the hue is noise
QLS_CONST float kSkinClipLuminance = 0.98f; // Rec.709 luminance from which a pixel is clipped
// Half widths of the soft zone borders, so camera noise does not flicker between zones.
QLS_CONST float kSkinHueBorder = 1.5f;
QLS_CONST float kSkinChromaBorder = 0.05f;

// Offset of an OkLCh hue from the skin line, -180..180 degrees: negative towards magenta and red.
QLS_FN float skinHueOffset(float hue) {
    float o = hue - kSkinLineHue;
    return o - 360.0f * floor((o + 180.0f) / 360.0f);
}

QLS_FN float skinZoneStep(float value, float border, float halfWidth) {
    return smoothstep(border - halfWidth, border + halfWidth, value);
}

QLS_FN float skinHueSeverity(float offset) {
    float a = abs(offset);
    return skinZoneStep(a, kSkinHueGreen, kSkinHueBorder) + skinZoneStep(a, kSkinHueYellow, kSkinHueBorder);
}

QLS_FN float skinChromaSeverity(float ratio) {
    float high = skinZoneStep(ratio, kSkinChromaHighYellow, kSkinChromaBorder) +
                 skinZoneStep(ratio, kSkinChromaHighRed, kSkinChromaBorder);
    float low = 2.0f - skinZoneStep(ratio, kSkinChromaLowYellow, kSkinChromaBorder) -
                skinZoneStep(ratio, kSkinChromaLowRed, kSkinChromaBorder);
    return max(high, low);
}

// labBefore: Oklab after stages 3-4; linearOut: the pipeline's linear output. 0..2.
QLS_FN float skinCheckSeverity(float3 labBefore, float3 linearOut) {
    float3 lch = oklabToOklch(linearToOklab(linearOut));
    float chromaBefore = sqrt(labBefore.y * labBefore.y + labBefore.z * labBefore.z);
    float coloured = smoothstep(kSkinGrayChroma - 0.003f, kSkinGrayChroma + 0.003f, lch.y);
    float hue = skinHueSeverity(skinHueOffset(lch.z)) * coloured;
    float chroma = skinChromaSeverity(lch.y / max(chromaBefore, 0.0001f)) * coloured;
    float grey = 2.0f * (1.0f - coloured);
    float clipped = 2.0f * smoothstep(0.97f, 0.99f, luminance709(linearOut));
    return max(max(hue, chroma), max(grey, clipped));
}

// Skin shows its zone's colour shaded by its own brightness, so the face keeps its texture;
// everything else turns grey and a little darker.
QLS_FN float3 skinCheckOverlay(float3 encoded, float severity, float skinMask) {
    float brightness = dot(encoded, float3(0.2126f, 0.7152f, 0.0722f));
    float3 green = float3(0.2f, 0.85f, 0.3f);
    float3 yellow = float3(1.0f, 0.85f, 0.1f);
    float3 red = float3(1.0f, 0.15f, 0.12f);
    float3 zone =
        severity <= 1.0f ? mix(green, yellow, severity) : mix(yellow, red, min(severity - 1.0f, 1.0f));
    float3 skinColour = zone * (0.3f + 0.7f * brightness);
    return mix(float3(0.75f * brightness), skinColour, smoothstep(0.35f, 0.65f, skinMask));
}

} // namespace qls

#endif
