// What a solve of automatic correction proposes, as setting values and as one line for the user.
#pragma once

#include "core/analysis/auto_solver.h"
#include "core/style/style.h"
#include "platform/text/message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qlet::analysis {

// The HSL channels' names for the user, red … magenta: sources of the engine's messages.
inline constexpr std::array<const char*, style::kHslChannelCount> kChannelTitles = {
    QT_TRANSLATE_NOOP("Engine", "красный"),    QT_TRANSLATE_NOOP("Engine", "оранжевый"),
    QT_TRANSLATE_NOOP("Engine", "жёлтый"),     QT_TRANSLATE_NOOP("Engine", "зелёный"),
    QT_TRANSLATE_NOOP("Engine", "бирюзовый"),  QT_TRANSLATE_NOOP("Engine", "синий"),
    QT_TRANSLATE_NOOP("Engine", "фиолетовый"), QT_TRANSLATE_NOOP("Engine", "пурпурный")};

// The channels' names in their order, joined by ", ", as one part of a message.
tavrilo::text::Argument channelTitles(const std::vector<style::HslChannel>& channels);

// The proposed values by setting key, and in `summary` (when given) "Авто: " followed by what
// changes, parts joined by " · ". `frameCount` is the number of frames collected, empty ones too.
std::map<std::string, std::int64_t> autoValuesForResult(const AutoResult& result, std::size_t frameCount,
                                                        tavrilo::text::Message* summary);

// The three variants' titles in display order along the result's variant axis (AutoResult::variantAxis):
// less, the proposal, more.
std::vector<tavrilo::text::Message> autoVariantTitles(std::int32_t variantAxis);

} // namespace qlet::analysis
