// A picture's embedded colour profile applied to its decoded pixels, so a wide-gamut picture is seen
// in the sRGB the texture layer works in rather than read as sRGB.
#pragma once

#include "platform/text/message.h"

#include <cstdint>
#include <span>

namespace qlet::engine {

// Converts `pixels` (8-bit RGBA, premultiplied) from the colour space of the ICC profile to sRGB; an
// empty profile changes nothing. False with `error` set when the profile is broken or not an RGB
// profile; the pixels are then left as they are.
bool convertProfileToSrgb(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> profile,
                          tavrilo::text::Message& error);

} // namespace qlet::engine
