// Film textures on the host: the four procedural textures and the overlay block that places a texture
// layer over a frame. The per-pixel blend is in qls_texture.h.
#pragma once

#include "qls_texture.h"

#include <cstdint>
#include <vector>

namespace qlet::pipeline {

// The procedural textures; the engine's texture sources 1 to 4 in this order.
enum class BuiltinTexture { grain = 0, dust = 1, scratches = 2, leak = 3 };

struct GeneratedTexture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameCount = 0;
    float framesPerSecond = 0;
    bool tiled = false;
    // All frames one after another: width x height RGBA 8-bit texels each, rows from the top, colour
    // premultiplied by alpha.
    std::vector<std::uint8_t> pixels;

    std::size_t frameBytes() const { return std::size_t(width) * std::size_t(height) * 4; }
};

// The same seed gives the same texture every time (one mt19937 draws every random value).
GeneratedTexture makeBuiltinTexture(BuiltinTexture texture, std::uint32_t seed);

// The blend a texture looks right with: overlay for grain, screen for the others.
int defaultBlendMode(BuiltinTexture texture);

// The overlay block for a layer of the given size on a frame; amount and scale are the sliders'
// 0..100. `offset` stays 0: the frame loop fills it in.
qls::TextureOverlay makeTextureOverlay(double layerWidth, double layerHeight, double frameWidth,
                                       double frameHeight, bool tiled, int blend, double amount,
                                       double scale);

} // namespace qlet::pipeline
