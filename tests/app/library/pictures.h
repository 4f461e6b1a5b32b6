#pragma once

#include <cstdint>
#include <vector>

namespace tavrilo::test {

// Small real pictures made with the PNG and JPEG encoders: a gradient of width × height pixels.
std::vector<std::uint8_t> makePng(int width, int height);
std::vector<std::uint8_t> makeJpeg(int width, int height);

} // namespace tavrilo::test
