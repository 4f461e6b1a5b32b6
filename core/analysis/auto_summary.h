// What a solve of automatic correction proposes, as setting values and as one line for the user.
#pragma once

#include "core/analysis/auto_solver.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace qlet::analysis {

// The HSL channels' names for the user, red … magenta.
inline constexpr std::array<std::string_view, 8> kChannelTitles = {
    "красный", "оранжевый", "жёлтый", "зелёный", "бирюзовый", "синий", "фиолетовый", "пурпурный"};

// The proposed values by setting key, and in `summary` (when given) "Авто: " followed by what
// changes, parts joined by " · ". `frameCount` is the number of frames collected, empty ones too.
std::map<std::string, std::int64_t> autoValuesForResult(const AutoResult& result, std::size_t frameCount,
                                                        std::string* summary);

} // namespace qlet::analysis
