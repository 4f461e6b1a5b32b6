// A decoded picture of the stream as 8-bit BGRA for the video monitor, converted by libswscale with
// the picture's own matrix and range, so the monitor shows the stream as the camera sends it.
#pragma once

#include "platform/video/pixel_buffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SwsContext;

namespace tavrilo::network {

class PictureConverter {
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // Fills `bgra` (width * 4 bytes a row) from a '420v', '420f', 'x420' or 'xf20' picture; false for
    // any other format. The conversion context is kept while the pictures' format stays.
    bool convert(const platform::PixelBuffer& picture, std::vector<std::uint8_t>& bgra);

private:
    SwsContext* context_ = nullptr;
};

} // namespace tavrilo::network
