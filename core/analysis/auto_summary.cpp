#include "core/analysis/auto_summary.h"

#include "core/style/style.h"

#include <charconv>
#include <vector>

namespace qlet::analysis {

namespace {

// printf's "%+d".
std::string signedText(std::int64_t v) {
    std::string text = std::to_string(v);
    if (v >= 0) text.insert(0, 1, '+');
    return text;
}

// printf's "%+.1f", with a point whatever the process's locale.
std::string signedTenths(double v) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 1).ptr;
    std::string out(text, end);
    if (out.front() != '-') out.insert(0, 1, '+');
    return out;
}

} // namespace

std::map<std::string, std::int64_t> autoValuesForResult(const AutoResult& result, std::size_t frameCount,
                                                        std::string* summary) {
    std::map<std::string, std::int64_t> values;
    std::vector<std::string> parts;
    if (frameCount == 0) {
        parts.push_back("нет кадров с камеры");
    } else {
        const std::string skinNote = result.tintBySkin ? " (оттенок — по коже)" : "";
        if (result.temperature && result.tint) {
            values["temperature"] = *result.temperature;
            values["tint"] = *result.tint;
            parts.push_back("баланс белого " + signedText(*result.temperature) + " / " +
                            signedText(*result.tint) + skinNote);
        } else if (result.tint) {
            values["tint"] = *result.tint;
            parts.push_back("оттенок " + signedText(*result.tint) +
                            " по коже; температуру не менял: мало нейтральных цветов");
        } else {
            parts.push_back("баланс белого не менял: мало нейтральных цветов");
        }
        if (result.exposure) {
            values["exposure"] = *result.exposure;
            parts.push_back("экспозиция " + signedTenths(result.exposureStops) + " ст." +
                            (result.exposureByFace ? " (по лицу)" : ""));
        }
        if (result.highlights) {
            values["highlights"] = *result.highlights;
            parts.push_back("света " + std::to_string(*result.highlights));
        }
        if (result.shadows) {
            values["shadows"] = *result.shadows;
            parts.push_back("тени " + signedText(*result.shadows));
        }
        if (result.contrast) {
            values["contrast"] = *result.contrast;
            parts.push_back("контраст " + signedText(*result.contrast));
        }
        std::string muted;
        for (std::size_t k = 0; k < result.hslSaturation.size(); ++k) {
            if (!result.hslSaturation[k]) continue;
            values["hsl." + std::string(style::hslChannelName(style::HslChannel(k))) + ".s"] =
                *result.hslSaturation[k];
            muted += (muted.empty() ? "" : ", ") + std::string(kChannelTitles[k]);
        }
        if (!muted.empty()) parts.push_back("приглушены: " + muted);
    }
    if (summary) {
        *summary = "Авто: ";
        for (std::size_t i = 0; i < parts.size(); ++i)
            *summary += (i > 0 ? " · " : "") + parts[i];
    }
    return values;
}

} // namespace qlet::analysis
