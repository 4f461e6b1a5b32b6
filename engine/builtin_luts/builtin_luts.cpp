#include "engine/builtin_luts/builtin_luts.h"

#include "engine/style/protected_luts.h"

#include "core/lut/bake.h"
#include "core/lut/cube.h"
#include "core/style/style.h"

namespace qlet::engine {

namespace {

// The looks, as slider settings of our own grade.
style::Style lookStyle(int look) {
    style::Style s;
    s.skinProtection = false;
    switch (look) {
    case 1: // warm, dense reds with lifted contrast
        s.contrast = 22;
        s.saturation = 12;
        s.toning = {18, 28, 38, 22, 10};
        s.hsl[int(style::HslChannel::Red)] = {-8, 30, -10};
        s.hsl[int(style::HslChannel::Orange)] = {0, 12, 0};
        s.blacks = -8;
        break;
    case 2: // teal shadows against warm highlights
        s.contrast = 16;
        s.saturation = -6;
        s.toning = {192, 42, 34, 30, 0};
        s.hsl[int(style::HslChannel::Blue)] = {-20, 15, -12};
        s.hsl[int(style::HslChannel::Green)] = {35, -25, 0};
        s.highlights = -12;
        break;
    case 3: // strong contrast and amber highlights, for a flat Log picture
        s.contrast = 45;
        s.blacks = -14;
        s.saturation = 18;
        s.density = 15;
        s.toning = {210, 12, 44, 38, 20};
        break;
    case 4: // soft, warm portrait tones for a flat Log picture
        s.contrast = 28;
        s.shadows = 18;
        s.highlights = -22;
        s.saturation = 8;
        s.toning = {28, 8, 32, 18, -10};
        s.hsl[int(style::HslChannel::Orange)] = {-5, -10, 12};
        s.hsl[int(style::HslChannel::Green)] = {20, -30, -5};
        break;
    default:
        break;
    }
    return s;
}

} // namespace

std::string bakeBuiltinLut(int look) {
    const std::string_view title = protectedLUTTitle(look);
    if (title.empty()) return {};
    lut::CubeLut table = lut::bakeStyle(lookStyle(look), nullptr, kBuiltinLutSize);
    table.title = std::string(title);
    return lut::writeCube(table);
}

} // namespace qlet::engine
