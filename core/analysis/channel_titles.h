// The HSL channels as the analyses' summaries name them (Russian; translated by the application).
#pragma once

#include "core/style/style.h"

#include <array>
#include <string_view>

namespace qlet::analysis {

// Indexed by style::HslChannel.
inline constexpr std::array<std::string_view, style::kHslChannelCount> kChannelTitles = {
    "красный", "оранжевый", "жёлтый", "зелёный", "бирюзовый", "синий", "фиолетовый", "пурпурный"};

} // namespace qlet::analysis
