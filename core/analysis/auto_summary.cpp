/*
 * Turns an AutoResult into setting values keyed by setting name and, when asked, into one
 * translatable summary message. Each value present adds both its key and a matching part, in a
 * fixed order: white balance, exposure, highlights, shadows, contrast, then the muted HSL
 * channels. The titles for the three variants also come from here, chosen by the result's variant
 * axis.
 */
#include "core/analysis/auto_summary.h"

#include "core/style/style.h"

#include <charconv>
#include <vector>

namespace qlet::analysis {

namespace {

// printf's "%+d".
std::string signedText(std::int64_t v) {
    // Zero gets a plus too: 0 becomes "+0", while −5 stays "-5".
    std::string text = std::to_string(v);
    if (v >= 0) text.insert(0, 1, '+');
    return text;
}

// printf's "%+.1f", with a point whatever the process's locale.
std::string signedTenths(double v) {
    char text[64];
    // std::to_chars ignores the locale, so the separator is always a point. 0.73 gives "0.7" and
    // then "+0.7", while −0.04 gives "-0.0" and keeps its minus.
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 1).ptr;
    std::string out(text, end);
    if (out.front() != '-') out.insert(0, 1, '+');
    return out;
}

} // namespace

tavrilo::text::Argument channelTitles(const std::vector<style::HslChannel>& channels) {
    std::vector<tavrilo::text::Message> titles;
    // Each title stays an engine message, so the list is translated item by item.
    for (const style::HslChannel channel : channels)
        titles.push_back(tavrilo::text::Message::engine(kChannelTitles[std::size_t(channel)]));
    return tavrilo::text::list(std::move(titles), ", ");
}

std::map<std::string, std::int64_t> autoValuesForResult(const AutoResult& result, std::size_t frameCount,
                                                        tavrilo::text::Message* summary) {
    using tavrilo::text::Message;
    using tavrilo::text::number;
    std::map<std::string, std::int64_t> values;
    std::vector<Message> parts;
    // With no frames, the summary holds only the no-frames part and the map stays empty.
    if (frameCount == 0) {
        parts.push_back(Message::engine(QT_TRANSLATE_NOOP("Engine", "нет кадров с камеры")));
    } else {
        // Temperature and tint go out together when a grey set both. A tint alone means skin set
        // it without a grey. When neither is present, no white-balance key is written.
        if (result.temperature && result.tint) {
            values["temperature"] = *result.temperature;
            values["tint"] = *result.tint;
            parts.push_back(Message::engine(
                result.tintBySkin ? QT_TRANSLATE_NOOP("Engine", "баланс белого %1 / %2 (оттенок — по коже)")
                                  : QT_TRANSLATE_NOOP("Engine", "баланс белого %1 / %2"),
                number(signedText(*result.temperature)), number(signedText(*result.tint))));
        } else if (result.tint) {
            values["tint"] = *result.tint;
            parts.push_back(Message::engine(
                QT_TRANSLATE_NOOP("Engine",
                                  "оттенок %1 по коже; температуру не менял: мало нейтральных цветов"),
                number(signedText(*result.tint))));
        } else {
            parts.push_back(Message::engine(
                QT_TRANSLATE_NOOP("Engine", "баланс белого не менял: мало нейтральных цветов")));
        }
        // The map gets the rounded slider value, while the part shows the stops before rounding.
        if (result.exposure) {
            values["exposure"] = *result.exposure;
            parts.push_back(Message::engine(result.exposureByFace
                                                ? QT_TRANSLATE_NOOP("Engine", "экспозиция %1 ст. (по лицу)")
                                                : QT_TRANSLATE_NOOP("Engine", "экспозиция %1 ст."),
                                            number(signedTenths(result.exposureStops))));
        }
        if (result.highlights) {
            values["highlights"] = *result.highlights;
            // Passed as a plain number: the solver proposes only values of zero or below, which
            // carry their own sign.
            parts.push_back(
                Message::engine(QT_TRANSLATE_NOOP("Engine", "света %1"), number(*result.highlights)));
        }
        if (result.shadows) {
            values["shadows"] = *result.shadows;
            parts.push_back(
                Message::engine(QT_TRANSLATE_NOOP("Engine", "тени %1"), number(signedText(*result.shadows))));
        }
        if (result.contrast) {
            values["contrast"] = *result.contrast;
            parts.push_back(Message::engine(QT_TRANSLATE_NOOP("Engine", "контраст %1"),
                                            number(signedText(*result.contrast))));
        }
        std::vector<style::HslChannel> muted;
        for (std::size_t k = 0; k < result.hslSaturation.size(); ++k) {
            if (!result.hslSaturation[k]) continue;
            // Keys take the form hsl.<channel name>.s, with the name from style::hslChannelName.
            values["hsl." + std::string(style::hslChannelName(style::HslChannel(k))) + ".s"] =
                *result.hslSaturation[k];
            muted.push_back(style::HslChannel(k));
        }
        if (!muted.empty())
            parts.push_back(
                Message::engine(QT_TRANSLATE_NOOP("Engine", "приглушены: %1"), channelTitles(muted)));
    }
    if (summary)
        *summary = Message::engine(QT_TRANSLATE_NOOP("Engine", "Авто: %1"),
                                   tavrilo::text::list(std::move(parts), " · "));
    return values;
}

std::vector<tavrilo::text::Message> autoVariantTitles(std::int32_t variantAxis) {
    using tavrilo::text::Message;
    // Axis 1 gives the tint-direction titles, and any other value gives the temperature-direction
    // ones.
    if (variantAxis == 1)
        return {Message::engine(QT_TRANSLATE_NOOP("Engine", "Зеленее")),
                Message::engine(QT_TRANSLATE_NOOP("Engine", "Авто")),
                Message::engine(QT_TRANSLATE_NOOP("Engine", "Пурпурнее"))};
    return {Message::engine(QT_TRANSLATE_NOOP("Engine", "Холоднее")),
            Message::engine(QT_TRANSLATE_NOOP("Engine", "Авто")),
            Message::engine(QT_TRANSLATE_NOOP("Engine", "Теплее"))};
}

} // namespace qlet::analysis
