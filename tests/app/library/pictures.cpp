/*
 * Makes small real PNG and JPEG pictures for tests from one RGB gradient. gradient fills width ×
 * height × 3 bytes row by row, and both encoders take that buffer, the PNG one with 3 channels.
 */
#include "tests/app/library/pictures.h"

#include "tests/support/encoded_pictures.h"

namespace tavrilo::test {
namespace {

std::vector<std::uint8_t> gradient(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 3)];
            // Red rises across a row and green down the columns; for width 3, x = 0, 1, 2 gives 0,
            // 127, 255. The `> 1` guard avoids dividing by zero for one-pixel sizes, and blue
            // stays at 128.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = 128;
        }
    return pixels;
}

} // namespace

std::vector<std::uint8_t> makePng(int width, int height) {
    return encodePng(width, height, 3, gradient(width, height));
}

std::vector<std::uint8_t> makeJpeg(int width, int height) {
    return encodeJpeg(width, height, gradient(width, height));
}

} // namespace tavrilo::test
