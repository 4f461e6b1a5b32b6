#pragma once

#include <optional>
#include <string>
#include <string_view>

// The four LUT looks the application carries in its own data. A look's "lut.file" names one of them
// by either of two file names; the engine then uses the built-in table instead of a file in the LUT
// folder.
namespace qlet::engine {

inline constexpr int kProtectedLUTCount = 4;

// The look (1-4) that a file name names by exact comparison, or 0.
int protectedLUT(std::string_view name);

// "Red Edy", "Teal Hour", "Amber Log", "Portrait Log" for looks 1-4; empty for any other number.
std::string_view protectedLUTTitle(int look);

// The look's .cube text, read from the resources' "LUTs" folder as "<title>.cube"; nothing when
// the application carries no table for it.
std::optional<std::string> protectedLUTData(int look);

} // namespace qlet::engine
