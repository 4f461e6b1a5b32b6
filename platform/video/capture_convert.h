#pragma once

#include "platform/video/pixel_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrilo::platform {

// Conversions from what cameras send to the 8-bit 4:2:0 buffers the engine takes ('420v' or '420f').
// Each writes into a buffer of the frame's size and fails, with a sentence and the buffer's content
// undefined, when the source is too small for the size or not understood.

// Packed 4:2:2, Y0 Cb Y1 Cr per pair of pixels. Chroma is averaged over each pair of rows, rounding
// halves up; a last odd row keeps its own chroma.
bool convertYuyvTo420(const std::uint8_t* source, std::size_t bytesPerRow, std::size_t byteCount,
                      PixelBuffer& target, std::string& error);

// NV12 as V4L2 lays it out in one buffer: the luma rows, then (height + 1) / 2 rows of Cb Cr pairs,
// both with the same row stride.
bool copyNv12To420(const std::uint8_t* source, std::size_t bytesPerRow, std::size_t byteCount,
                   PixelBuffer& target, std::string& error);

// A baseline or progressive JPEG picture (a Motion-JPEG frame) of exactly the buffer's size, any
// chroma subsampling, Y'CbCr or greyscale. Chroma is averaged over each 2x2 block of pixels.
bool decodeJpegTo420(const std::uint8_t* data, std::size_t size, PixelBuffer& target, std::string& error);

} // namespace tavrilo::platform
