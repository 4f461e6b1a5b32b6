// Pixel layouts the outputs hand to other programs, made from a published frame. The Y'CbCr layouts
// use the BT.601 matrix and video range, what webcam readers assume when a camera says nothing else.
#pragma once

#include "platform/publish/frame_server.h"

#include <cstddef>
#include <cstdint>

namespace tavrilo::platform {

// Copies the frame's 4-byte pixels row by row (bgrx, bgra or the ten-bit words unchanged).
void copyFrameRows(const PublishedFrame& frame, std::uint8_t* target, std::size_t targetBytesPerRow);

// The ten-bit words as big-endian words of the same bits (the "r210" layout GStreamer readers take):
// red in bits 20-29, green in 10-19, blue in 0-9, the top two bits unused.
void convertFrameToR210(const PublishedFrame& frame, std::uint8_t* target, std::size_t targetBytesPerRow);

// Packed 4:2:2 Y0 Cb Y1 Cr from an 8-bit frame; chroma is the mean of each pixel pair (the last pixel
// of an odd width pairs with itself).
void convertFrameToYuyv(const PublishedFrame& frame, std::uint8_t* target, std::size_t targetBytesPerRow);

} // namespace tavrilo::platform
