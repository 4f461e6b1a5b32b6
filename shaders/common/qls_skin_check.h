// The skin check per pixel: how far a graded skin pixel is from the skin line and from its own
// saturation before the edits (severity 0 fine, 1 a visible cast, 2 wrong), and the preview's false
// colours.
#include "qls_color.h"

#ifndef QLS_SKIN_CHECK_H
#define QLS_SKIN_CHECK_H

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

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_SKIN_CHECK_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_SKIN_CHECK_FN_H
#undef QLS_SKIN_CHECK_FN_H
#else
#define QLS_SKIN_CHECK_FN_H
#endif

QLS_BEGIN

// Offset of an OkLCh hue from the skin line, -180..180 degrees: negative towards magenta and red.
QLS_FN real skinHueOffset(real hue) {
    real o = hue - kSkinLineHue;
    return o - 360.0f * floor((o + 180.0f) / 360.0f);
}

QLS_FN real skinZoneStep(real value, float border, float halfWidth) {
    return smoothstep(border - halfWidth, border + halfWidth, value);
}

QLS_FN real skinHueSeverity(real offset) {
    real a = abs(offset);
    return skinZoneStep(a, kSkinHueGreen, kSkinHueBorder) + skinZoneStep(a, kSkinHueYellow, kSkinHueBorder);
}

QLS_FN real skinChromaSeverity(real ratio) {
    real high = skinZoneStep(ratio, kSkinChromaHighYellow, kSkinChromaBorder) +
                skinZoneStep(ratio, kSkinChromaHighRed, kSkinChromaBorder);
    real low = 2.0f - skinZoneStep(ratio, kSkinChromaLowYellow, kSkinChromaBorder) -
               skinZoneStep(ratio, kSkinChromaLowRed, kSkinChromaBorder);
    return max(high, low);
}

// labBefore: Oklab after stages 3-4; linearOut: the pipeline's linear output. 0..2.
QLS_FN real skinCheckSeverity(real3 labBefore, real3 linearOut) {
    real3 lch = oklabToOklch(linearToOklab(linearOut));
    real chromaBefore = oklabChroma(labBefore);
    real coloured = smoothstep(kSkinGrayChroma - 0.003f, kSkinGrayChroma + 0.003f, lch.y);
    real hue = skinHueSeverity(skinHueOffset(lch.z)) * coloured;
    real chroma = skinChromaSeverity(lch.y / max(chromaBefore, real(0.0001f))) * coloured;
    real grey = 2.0f * (1.0f - coloured);
    real clipped = 2.0f * smoothstep(0.97f, 0.99f, luminance709(linearOut));
    return max(max(hue, chroma), max(grey, clipped));
}

// Skin shows its zone's colour shaded by its own brightness, so the face keeps its texture;
// everything else turns grey and a little darker.
QLS_FN real3 skinCheckOverlay(real3 encoded, real severity, real skinMask) {
    real brightness = dot(encoded, real3(float3(0.2126f, 0.7152f, 0.0722f)));
    real3 green = real3(float3(0.2f, 0.85f, 0.3f));
    real3 yellow = real3(float3(1.0f, 0.85f, 0.1f));
    real3 red = real3(float3(1.0f, 0.15f, 0.12f));
    real3 zone = select(severity <= 1.0f, mix(green, yellow, severity),
                        mix(yellow, red, min(severity - 1.0f, real(1.0f))));
    real3 skinColour = zone * (0.3f + 0.7f * brightness);
    return mix(real3(0.75f * brightness), skinColour, smoothstep(0.35f, 0.65f, skinMask));
}

QLS_END

#endif
