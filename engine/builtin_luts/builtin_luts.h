// The four LUT looks the program carries in place of files in the LUT folder. Each is known by two
// file names; its table is baked once, on first use, from a look defined here.
#pragma once

#include <string>
#include <string_view>

namespace qlet::engine {

inline constexpr int kBuiltinLutCount = 4;
// Points per side of the baked tables.
inline constexpr int kBuiltinLutSize = 33;

// The look (1-4) a LUT file name names, by exact comparison; 0 for any other name.
int protectedLUT(std::string_view fileName);

// "Red Edy", "Teal Hour", "Amber Log", "Portrait Log"; empty outside 1-4.
std::string_view builtinLutTitle(int look);

// The .cube text of a look (1-4), titled; empty outside 1-4. Thread-safe; baked once per look.
const std::string& builtinLutText(int look);

// The largest "lut.amount" a look may have with this LUT: 88 for look 1, else 100.
int lutAmountCap(std::string_view fileName);

} // namespace qlet::engine
