/*
 * Builds a pipeline parameter block from a list of setting keys and integer values.
 * everyStageLookSettings gives one fixed list, built once. uniformsOfSettings writes a list into
 * default style and scene settings, runs buildUniforms and adds a stock skin model from
 * addTypicalSkinModel.
 */
#include "core/pipeline/every_stage_look.h"

#include "core/pipeline/uniforms.h"
#include "core/style/setting_keys.h"
#include "qls_color.h"

#include <string>
#include <vector>

namespace qlet::pipeline {

std::span<const std::pair<std::string, int>> everyStageLookSettings() {
    // A function-local static built by the lambda on the first call, so the returned span stays
    // valid for the rest of the program.
    static const std::vector<std::pair<std::string, int>> settings = [] {
        std::vector<std::pair<std::string, int>> s = {{"exposure", 20},
                                                      {"temperature", 30},
                                                      {"tint", -10},
                                                      {"contrast", 40},
                                                      {"highlights", -50},
                                                      {"shadows", 30},
                                                      {"blacks", 20},
                                                      {"saturation", 30},
                                                      {"density", 40},
                                                      {"toning.shadowsHue", 200},
                                                      {"toning.shadowsAmount", 40},
                                                      {"toning.highlightsHue", 40},
                                                      {"toning.highlightsAmount", 30},
                                                      {"toning.balance", 10},
                                                      {"vignette.amount", -40},
                                                      {"vignette.round", 50},
                                                      {"vignette.oval", 50},
                                                      {"bloom.amount", 40},
                                                      {"halation.amount", 40},
                                                      {"grain.amount", 30},
                                                      {"zones.skin.exposure", 10},
                                                      {"zones.skin.temperature", -20},
                                                      {"zones.skin.tint", 10},
                                                      {"zones.skin.saturation", -10},
                                                      {"zones.rest.exposure", -10},
                                                      {"zones.rest.temperature", 20},
                                                      {"zones.rest.tint", -5},
                                                      {"zones.rest.saturation", 20},
                                                      {"highlightRecovery", 50},
                                                      {"sharpness", 40},
                                                      {"textureDetail", 30},
                                                      {"skinTone.undertone", 30},
                                                      {"skinTone.evenness", 50},
                                                      {"skinTone.shield", 50},
                                                      {"skinTone.clean", 50}};
        // For each HSL channel c, hue cycles −10, 0, 10 by c % 3, saturation falls by 5 per
        // channel from 15, and lightness cycles −8, −3, 2, 7 by c % 4; c = 2 gives hsl.<name>.h
        // 10, .s 5 and .l 2.
        for (int c = 0; c < qlet::style::kHslChannelCount; ++c) {
            const std::string key = "hsl." + std::string(qlet::style::kChannelNames[std::size_t(c)]) + ".";
            s.emplace_back(key + "h", 10 * (c % 3) - 10);
            s.emplace_back(key + "s", 15 - 5 * c);
            s.emplace_back(key + "l", 5 * (c % 4) - 8);
        }
        return s;
    }();
    return settings;
}

void addTypicalSkinModel(qls::PipelineUniforms& u) {
    // The skin colour is given sRGB-encoded and decoded to linear before the Oklab conversion. The
    // mean keeps only the a and b components, and the same colour's Oklch chroma and hue feed the
    // tone settings.
    const qls::float3 lab = qls::linearToOklab(qls::srgbDecode(qls::float3(0.83f, 0.65f, 0.52f)));
    u.skinMean = qls::float2(lab.y, lab.z);
    // A fixed spread rather than one measured from a frame.
    u.skinInverseCov = qls::float4(900.0f, 0.0f, 900.0f, 1.0f);
    const qls::float3 lch = qls::oklabToOklch(lab);
    u.skinToneHue = lch.z;
    u.skinToneChroma = lch.y;
    u.skinColorWidth = qls::kSkinColorWidth;
}

qls::PipelineUniforms uniformsOfSettings(std::span<const std::pair<std::string, int>> settings) {
    // Settings not in the list keep the default Style and SceneCorrection values.
    qlet::style::Style style;
    qlet::style::SceneCorrection scene;
    for (const auto& [key, value] : settings)
        *qlet::style::findSettingKey(key)->integer(style, scene) = value;
    qls::PipelineUniforms u = buildUniforms(style, scene);
    addTypicalSkinModel(u);
    return u;
}

} // namespace qlet::pipeline
