#include "engine/builtin_luts/builtin_luts.h"

#include "core/lut/bake.h"
#include "core/lut/cube.h"
#include "core/style/style.h"

#include <array>
#include <mutex>

namespace qlet::engine {

namespace {

struct BuiltinLook {
    std::string_view title;
    std::string_view fileName;
    std::string_view otherFileName;
};

constexpr std::array<BuiltinLook, kBuiltinLutCount> kLooks{{
    {"Red Edy", "Red Edy.cube", "ZT Rec.709.cube"},
    {"Teal Hour", "Teal Hour.cube", "ZT Rec.709 2.cube"},
    {"Amber Log", "Amber Log.cube", "Cine Lut-ecfb560d.cube"},
    {"Portrait Log", "Portrait Log.cube", "Kodak_Portra_400_LOG-82207b95.cube"},
}};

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

std::array<std::once_flag, kBuiltinLutCount> bakedOnce;
std::array<std::string, kBuiltinLutCount> bakedText;

} // namespace

int protectedLUT(std::string_view fileName) {
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        if (fileName == kLooks[i].fileName || fileName == kLooks[i].otherFileName) return int(i) + 1;
    return 0;
}

std::string_view builtinLutTitle(int look) {
    return look >= 1 && look <= kBuiltinLutCount ? kLooks[std::size_t(look - 1)].title : std::string_view();
}

const std::string& builtinLutText(int look) {
    static const std::string none;
    if (look < 1 || look > kBuiltinLutCount) return none;
    const std::size_t i = std::size_t(look - 1);
    std::call_once(bakedOnce[i], [i] {
        lut::CubeLut table = lut::bakeStyle(lookStyle(int(i) + 1), nullptr, kBuiltinLutSize);
        table.title = std::string(kLooks[i].title);
        bakedText[i] = lut::writeCube(table);
    });
    return bakedText[i];
}

int lutAmountCap(std::string_view fileName) { return protectedLUT(fileName) == 1 ? 88 : 100; }

} // namespace qlet::engine
