// 3D lookup tables in the text format of .cube files. The reader is strict: anything it does not
// understand is an error naming the line, never a silent guess.
#pragma once

#include "platform/text/message.h"
#include "qls_compat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlet::lut {

inline constexpr int32_t kMinCubeSize = 2;
inline constexpr int32_t kMaxCubeSize = 65;
// The largest .cube text that is read or stored: a 65-point table is about 9 MiB of text.
inline constexpr std::uint64_t kMaxCubeTextBytes = 16ull * 1024 * 1024;

struct CubeLut {
    int32_t size = 0;                // points per side; 2..65 in a table that parseCube made
    std::vector<qls::float3> values; // size³ encoded RGB triples; red fastest, then green, then blue
    std::string title;
};

struct CubeLoadResult {
    std::optional<CubeLut> lut; // present only when the text was read without error
    tavrilo::text::Message error; // empty on success
};

// The whole .cube text. Numbers take a point as the decimal mark whatever the process locale.
// Allocates nothing in proportion to the text: only the table itself (at most 65³ values).
CubeLoadResult parseCube(std::string_view text);

// The .cube text of a table: values with six decimals, a point as the decimal mark.
std::string writeCube(const CubeLut& lut);

} // namespace qlet::lut
