/*
 * Builds the PipelineUniforms block the GPU kernels read from a Style and a SceneCorrection.
 * Copies of both are normalised first. Each numbered pipeline stage's sliders then map to gains,
 * matrices, radii and offsets, and the identity flag is set when no setting moves the image.
 * Static asserts pin every member's byte offset and both block sizes, so a layout change on one
 * side alone fails to compile. hslHueShiftDegrees and isIdentity are exported separately; each
 * clamps or normalises its own input.
 */
#include "core/pipeline/uniforms.h"

#include "core/colorscience/colorscience.h"
#include "core/style/setting_keys.h"
#include "qls_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qlet::pipeline {

namespace cs = qlet::colorscience;
using style::SceneCorrection;
using style::Style;

// The block is a binary format shared with the kernels: every member sits where they read it.
#define QLS_EXPECT_OFFSET(member, offset)                                                                    \
    static_assert(offsetof(qls::PipelineUniforms, member) == (offset), "PipelineUniforms." #member)
// Each 3×3 matrix spans 48 bytes, room for three 16-byte rows.
QLS_EXPECT_OFFSET(whiteBalance, 0);
QLS_EXPECT_OFFSET(zoneSkin, 48);
QLS_EXPECT_OFFSET(zoneRest, 96);
// 32 bytes per HSL array: eight channels as two groups of four floats.
QLS_EXPECT_OFFSET(hslHue, 144);
QLS_EXPECT_OFFSET(hslSaturation, 176);
QLS_EXPECT_OFFSET(hslLightness, 208);
QLS_EXPECT_OFFSET(skinInverseCov, 240);
QLS_EXPECT_OFFSET(toningShadows, 256);
QLS_EXPECT_OFFSET(toningHighlights, 264);
QLS_EXPECT_OFFSET(skinMean, 272);
QLS_EXPECT_OFFSET(vignetteCenter, 280);
QLS_EXPECT_OFFSET(exposureGain, 288);
QLS_EXPECT_OFFSET(vignetteAmount, 292);
QLS_EXPECT_OFFSET(vignetteStart, 296);
QLS_EXPECT_OFFSET(contrastSlope, 300);
QLS_EXPECT_OFFSET(shadows, 304);
QLS_EXPECT_OFFSET(highlights, 308);
QLS_EXPECT_OFFSET(blacks, 312);
QLS_EXPECT_OFFSET(saturation, 316);
QLS_EXPECT_OFFSET(density, 320);
QLS_EXPECT_OFFSET(toningPivot, 324);
QLS_EXPECT_OFFSET(skinProtection, 328);
QLS_EXPECT_OFFSET(bloomAmount, 332);
QLS_EXPECT_OFFSET(halationAmount, 336);
QLS_EXPECT_OFFSET(grainAmount, 340);
QLS_EXPECT_OFFSET(grainCell, 344);
QLS_EXPECT_OFFSET(grainFrameStep, 348);
QLS_EXPECT_OFFSET(bloomRadius, 352);
QLS_EXPECT_OFFSET(halationRadius, 356);
QLS_EXPECT_OFFSET(zoneSkinSaturation, 360);
QLS_EXPECT_OFFSET(zoneRestSaturation, 364);
QLS_EXPECT_OFFSET(zonesActive, 368);
QLS_EXPECT_OFFSET(protectionRadius, 372);
QLS_EXPECT_OFFSET(skinColorWidth, 376);
QLS_EXPECT_OFFSET(skinUndertone, 380);
QLS_EXPECT_OFFSET(skinEvenness, 384);
QLS_EXPECT_OFFSET(skinToneHue, 388);
QLS_EXPECT_OFFSET(skinToneChroma, 392);
QLS_EXPECT_OFFSET(cleanAmount, 396);
QLS_EXPECT_OFFSET(cleanRadius, 400);
QLS_EXPECT_OFFSET(recoveryAmount, 404);
QLS_EXPECT_OFFSET(recoveryRadius, 408);
QLS_EXPECT_OFFSET(vignetteCos, 412);
QLS_EXPECT_OFFSET(vignetteSin, 416);
QLS_EXPECT_OFFSET(vignettePower, 420);
QLS_EXPECT_OFFSET(vignetteOval, 424);
QLS_EXPECT_OFFSET(detailSharp, 428);
QLS_EXPECT_OFFSET(detailTexture, 432);
QLS_EXPECT_OFFSET(detailRadius, 436);
QLS_EXPECT_OFFSET(lutAmount, 440);
QLS_EXPECT_OFFSET(lutSize, 444);
QLS_EXPECT_OFFSET(flags, 448);
QLS_EXPECT_OFFSET(halationMode, 452);
#undef QLS_EXPECT_OFFSET

#define QLS_EXPECT_OFFSET(member, offset)                                                                    \
    static_assert(offsetof(qls::CameraFrameParams, member) == (offset), "CameraFrameParams." #member)
QLS_EXPECT_OFFSET(ycbcrRange, 0);
QLS_EXPECT_OFFSET(kr, 16);
QLS_EXPECT_OFFSET(kb, 20);
QLS_EXPECT_OFFSET(transfer, 24);
QLS_EXPECT_OFFSET(frame, 28);
QLS_EXPECT_OFFSET(compareSplit, 32);
QLS_EXPECT_OFFSET(dither, 36);
QLS_EXPECT_OFFSET(showSkinMask, 40);
QLS_EXPECT_OFFSET(skinCheck, 44);
QLS_EXPECT_OFFSET(scope, 48);
QLS_EXPECT_OFFSET(inputLutSize, 52);
QLS_EXPECT_OFFSET(inputLutGamma, 56);
#undef QLS_EXPECT_OFFSET
// Both sizes are fixed, so trailing padding is part of the format too.
static_assert(sizeof(qls::CameraFrameParams) == 64);
static_assert(sizeof(qls::PipelineUniforms) == 464);

namespace {

// A slider value divided by 100.
float share(int32_t value) { return static_cast<float>(value) / 100.0f; }

// Every whole-number setting brought into its range (hues wrapped), as the style reader would, so
// nothing out of range reaches the block.
void normalize(Style& style, SceneCorrection& correction) {
    // Settings without an integer accessor are skipped, and a null pointer from the accessor
    // leaves that setting alone.
    for (const style::SettingKeyInfo& info : style::allSettingKeys()) {
        if (info.integer == nullptr) continue;
        int32_t* value = info.integer(style, correction);
        if (value != nullptr) *value = style::normalizeInteger(info, static_cast<double>(*value)).value;
    }
}

cs::Mat3 scaled(const cs::Mat3& m, double factor) {
    cs::Mat3 r = m;
    for (auto& row : r.rows) {
        for (double& v : row)
            v *= factor;
    }
    return r;
}

cs::Mat3 zoneMatrix(const style::ZoneAdjustment& zone) {
    // Zone temperature and tint act at half the scene sliders' strength. Exposure 100 doubles the
    // matrix (exp2(1)), and 50 multiplies it by about 1.41.
    cs::WhiteBalanceSliders sliders{0.5f * static_cast<float>(zone.temperature),
                                    0.5f * static_cast<float>(zone.tint)};
    return scaled(cs::whiteBalanceMatrix(sliders), std::exp2(static_cast<double>(zone.exposure) / 100.0));
}

bool zoneIsZero(const style::ZoneAdjustment& zone) {
    return zone.exposure == 0 && zone.temperature == 0 && zone.tint == 0 && zone.saturation == 0;
}

// Hue picks the direction and amount the length: 0.04 at amount 100, so hue 90 at amount 50 gives
// (0, 0.02).
qls::float2 toningOffset(int32_t hueDegrees, int32_t amount) {
    double h = static_cast<double>(hueDegrees) * 3.14159265358979323846 / 180.0;
    double r = 0.04 * static_cast<double>(amount) / 100.0;
    return {static_cast<float>(r * std::cos(h)), static_cast<float>(r * std::sin(h))};
}

// Every listed value must be zero, all 24 HSL values included. The LUT counts only when present
// with a non-zero amount.
int isIdentityNormalized(const Style& s, const SceneCorrection& c) {
    if (c.exposure != 0 || c.temperature != 0 || c.tint != 0) return 0;
    if (s.contrast != 0 || s.highlights != 0 || s.shadows != 0 || s.blacks != 0 || s.saturation != 0 ||
        s.density != 0)
        return 0;
    if (s.toning.shadowsAmount != 0 || s.toning.highlightsAmount != 0) return 0;
    if (s.vignette.amount != 0 || s.bloom.amount != 0 || s.halation.amount != 0 || s.grain.amount != 0)
        return 0;
    if (!zoneIsZero(s.zones.skin) || !zoneIsZero(s.zones.rest)) return 0;
    if (s.skinTone.undertone != 0 || s.skinTone.evenness != 0 || s.skinTone.clean != 0) return 0;
    if (s.highlightRecovery != 0 || s.sharpness != 0 || s.textureDetail != 0) return 0;
    if (s.lut && s.lut->amount != 0) return 0;
    for (const style::HslAdjustment& channel : s.hsl) {
        if (channel.hue != 0 || channel.saturation != 0 || channel.lightness != 0) return 0;
    }
    return 1;
}

} // namespace

float hslHueShiftDegrees(int channel, int value) {
    // A channel outside the table gives no shift.
    if (channel < 0 || channel >= style::kHslChannelCount) return 0.0f;
    const float* centres = qls::kHslCenters;
    // Callers outside the builder (style transfer) may pass a value that was never clamped.
    value = std::clamp(value, -100, 100);
    float v = share(value);
    // Negative values move toward the previous centre and positive ones toward the next, at most
    // half the gap. With centres 30 degrees apart, -100 gives -15. Channel 0 and channel 7 wrap
    // across 360.
    if (value <= 0) {
        float previous = channel == 0 ? centres[7] - 360.0f : centres[channel - 1];
        return 0.5f * v * (centres[channel] - previous);
    }
    float next = channel == 7 ? centres[0] + 360.0f : centres[channel + 1];
    return 0.5f * v * (next - centres[channel]);
}

int isIdentity(const Style& style, const SceneCorrection& correction) {
    Style s = style;
    // Working on copies leaves the caller's style untouched by normalisation.
    SceneCorrection c = correction;
    normalize(s, c);
    return isIdentityNormalized(s, c);
}

qls::PipelineUniforms buildUniforms(const Style& style, const SceneCorrection& correction) {
    Style s = style;
    SceneCorrection c = correction;
    normalize(s, c);

    qls::PipelineUniforms u{};

    // 3: exposure and vignette. The composition's turn is none until the framing writes it.
    u.exposureGain = std::exp2(2.0f * share(c.exposure));
    // Amount reaches 0.6 at most. The start falls from 1 at size 0 to 0.4 at size 100, and the
    // power goes from 8 at round 0 to 2 at round 100.
    u.vignetteAmount = 0.6f * share(s.vignette.amount);
    u.vignetteStart = 1.0f - 0.6f * share(s.vignette.size);
    u.vignettePower = 2.0f + 6.0f * (1.0f - share(s.vignette.round));
    u.vignetteOval = share(s.vignette.oval);
    u.vignetteCenter = qls::float2(0.5f, 0.5f);
    u.vignetteCos = 1.0f;
    u.vignetteSin = 0.0f;

    // 4: white balance.
    cs::WhiteBalanceSliders scene{static_cast<float>(c.temperature), static_cast<float>(c.tint)};
    cs::Mat3 sceneBalance = cs::whiteBalanceMatrix(scene);
    u.whiteBalance = cs::toShaderMatrix(sceneBalance);

    // 4a'' and 4a'.
    u.recoveryAmount = share(s.highlightRecovery);
    u.recoveryRadius = 0.012f;
    u.cleanAmount = share(s.skinTone.clean);
    u.cleanRadius = 0.012f;

    // 4c: zones. The shield takes skin part of the way back out of the scene white balance; its
    // matrix applies to the pixel before the skin zone's own.
    cs::Mat3 zoneSkin = zoneMatrix(s.zones.skin);
    // The shield is built only when the scene balance is non-neutral. shield = I + amount ×
    // (inverse − I), so shield 100 cancels the scene balance for skin entirely, and 50 goes half
    // way.
    bool shielded = s.skinTone.shield >= 1 && (c.temperature != 0 || c.tint != 0);
    if (shielded) {
        double amount = static_cast<double>(s.skinTone.shield) / 100.0;
        cs::Mat3 inverseScene = cs::inverse(sceneBalance);
        cs::Mat3 shield = cs::identity();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                shield[i][j] += amount * (inverseScene[i][j] - (i == j ? 1.0 : 0.0));
        }
        zoneSkin = zoneSkin * shield;
    }
    u.zoneSkin = cs::toShaderMatrix(zoneSkin);
    u.zoneRest = cs::toShaderMatrix(zoneMatrix(s.zones.rest));
    // Zone saturation spans 0.5..1.5.
    u.zoneSkinSaturation = 1.0f + 0.5f * share(s.zones.skin.saturation);
    u.zoneRestSaturation = 1.0f + 0.5f * share(s.zones.rest.saturation);
    // Shielding alone also switches the zone stage on, so it works with every zone slider at zero.
    u.zonesActive = (!zoneIsZero(s.zones.skin) || !zoneIsZero(s.zones.rest) || shielded) ? 1.0f : 0.0f;

    // 4b: bloom and halation; radii are sigmas for a frame 1920 pixels wide, as shares of the width.
    u.bloomAmount = share(s.bloom.amount);
    // Bloom sigma runs from 10 to 80 pixels of a 1920-wide frame, 45 at size 50.
    u.bloomRadius = (10.0f + 70.0f * share(s.bloom.size)) / 1920.0f;
    u.halationAmount = share(s.halation.amount);
    // Halation sigma is 6 pixels at size 0 and 48 at size 100 (×8), about 17 at size 50.
    u.halationRadius = 6.0f * std::exp2(3.0f * share(s.halation.size)) / 1920.0f;
    u.halationMode = s.halation.mode;

    // 5, 6, 7.
    u.contrastSlope = std::exp2(0.6f * share(s.contrast));
    u.highlights = share(s.highlights);
    u.shadows = share(s.shadows);
    u.blacks = share(s.blacks);
    // Saturation -100 gives 0, fully grey, and +100 gives 2.
    u.saturation = 1.0f + share(s.saturation);
    u.density = share(s.density);

    // 7a: skin tone.
    u.skinUndertone = 14.0f * share(s.skinTone.undertone);
    u.skinEvenness = 0.75f * share(s.skinTone.evenness);

    // 8: toning.
    u.toningShadows = toningOffset(s.toning.shadowsHue, s.toning.shadowsAmount);
    u.toningHighlights = toningOffset(s.toning.highlightsHue, s.toning.highlightsAmount);
    // Balance ±100 moves the pivot across 0.3..0.7.
    u.toningPivot = 0.5f + 0.2f * share(s.toning.balance);

    // 9: HSL.
    for (int channel = 0; channel < style::kHslChannelCount; ++channel) {
        const style::HslAdjustment& adjustment = s.hsl[static_cast<std::size_t>(channel)];
        // Channel 5, for example, lands in group 1, lane 1.
        int half = channel / 4;
        int lane = channel % 4;
        u.hslHue[half][lane] = hslHueShiftDegrees(channel, adjustment.hue);
        // Saturation is a factor of 0..2 and lightness an offset of ±0.5.
        u.hslSaturation[half][lane] = 1.0f + share(adjustment.saturation);
        u.hslLightness[half][lane] = 0.5f * share(adjustment.lightness);
    }

    // 9b: sharpness and texture.
    u.detailSharp = share(s.sharpness);
    u.detailTexture = share(s.textureDetail);
    u.detailRadius = 0.0022f;

    // 10: skin protection.
    u.skinProtection = s.skinProtection ? 1.0f : 0.0f;
    // At transition 100 the radius is 0.02 of the width, 38.4 pixels on a 1920 frame. It is 0
    // whenever protection is off.
    u.protectionRadius = s.skinProtection ? 0.02f * share(s.skinProtectionTransition) : 0.0f;

    // 10b: grain; coarser cells that change every third frame survive stream compression.
    u.grainAmount = 0.06f * share(s.grain.amount);
    // Stream cells span 2.5..4 pixels of a 1920 frame, the others 1..4.
    u.grainCell = s.grain.forStream ? (2.5f + 1.5f * share(s.grain.size)) / 1920.0f
                                    : (1.0f + 3.0f * share(s.grain.size)) / 1920.0f;
    u.grainFrameStep = s.grain.forStream ? 3.0f : 1.0f;

    // The creative LUT.
    u.lutAmount = s.lut ? share(s.lut->amount) : 0.0f;

    // Reuses the normalised copies, so this matches what isIdentity returns for the same inputs.
    u.flags = isIdentityNormalized(s, c) != 0 ? qls::kPipelineIdentity : 0;
    return u;
}

} // namespace qlet::pipeline
