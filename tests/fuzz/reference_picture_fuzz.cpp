// libFuzzer target: any bytes as a picture file, read as the style transfer, its preview, a texture
// and a style import read one: checked, then decoded at the reference's and the thumbnail's sizes.
// A picture the check passes must decode within the run's memory and time limits or be refused.
#include "platform/picture/picture_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavrilo::text::Message error;
    const auto picture = tavrilo::platform::checkPicture(std::vector<std::uint8_t>(data, data + size), error);
    if (!picture) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (picture->width <= 0 || picture->height <= 0) __builtin_trap();
    const int sizes[] = {512, 128};
    const auto scaled = tavrilo::platform::decodeScaled(*picture, sizes);
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        if (!scaled[i]) continue;
        const auto& p = *scaled[i];
        if (p.width < 1 || p.height < 1 || std::max(p.width, p.height) > sizes[i] ||
            p.bytes.size() != std::size_t(p.width) * std::size_t(p.height) * 4)
            __builtin_trap();
    }
    return 0;
}
