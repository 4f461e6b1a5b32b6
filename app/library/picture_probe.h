#pragma once

#include <cstdint>
#include <span>

namespace tavrilo::app {

// True when the bytes open as a PNG or JPEG picture (the formats the texture layer reads) whose header
// decodes to a picture of at least one pixel. Decoders' errors never escape; nothing is printed.
bool isPicture(std::span<const std::uint8_t> bytes);

} // namespace tavrilo::app
