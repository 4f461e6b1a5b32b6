// A texture layer shown for its first frames, as the frame loop would: for tests and benchmarks that
// look at what a file makes of the layer.
#pragma once

#include "engine/texture/ql_texture_layer.h"

#include <filesystem>
#include <memory>

namespace tavrilo::test {

// Opens `file` as the user's texture in a layer of its own (drawn over 1920 × 1080, its default),
// plays it for `frames` frames 0.1 s apart and gives the texture of the last one, or null. `layer`
// is left as it ended, for its notice.
inline std::shared_ptr<gpu::Texture> playFirstFrames(QLTextureLayer& layer, const std::filesystem::path& file,
                                                     int frames = 3) {
    layer.setSource(5, file);
    layer.setPlaying(true);
    std::shared_ptr<gpu::Texture> shown;
    for (int frame = 0; frame < frames; ++frame) {
        layer.waitForLoads();
        bool tiled = false;
        qls::float2 offset;
        shown = layer.textureAtTime(frame / 10.0, tiled, offset);
    }
    return shown;
}

} // namespace tavrilo::test
