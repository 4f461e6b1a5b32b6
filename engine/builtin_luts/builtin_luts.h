// The tables of the four built-in LUT looks, baked from looks of our own grade. The program reads
// them from the resources' "LUTs" folder; make_builtin_luts writes that folder's files from here.
#pragma once

#include <string>

namespace qlet::engine {

// Points per side of the baked tables.
inline constexpr int kBuiltinLutSize = 33;

// The .cube text of look 1-4, titled with the look's title; empty outside 1-4.
std::string bakeBuiltinLut(int look);

} // namespace qlet::engine
