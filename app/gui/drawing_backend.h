#pragma once

#include <QString>

namespace tavrilo {

// Whether an OpenGL renderer's name is one of Mesa's processor rasterisers (llvmpipe, softpipe,
// the old swrast), alone or under a layer such as zink.
bool isProcessorRasterizer(const QString& renderer);

// Before the first window: when the environment chooses no Qt Quick backend and OpenGL is drawn by
// the processor, the windows are drawn by Qt Quick's own software renderer, which repaints only what
// changed instead of the whole window for every preview frame. Returns whether it chose it.
bool chooseDrawingBackend();

} // namespace tavrilo
