// The EXIF orientation of a picture: read from an EXIF block, and applied
// to decoded pixels, so a phone photo stored on its side is seen upright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrilo::platform {

// The orientation tag (0x0112) of IFD0 of a TIFF-structured EXIF block (the part after "Exif\0\0");
// 1 when there is none, it is not 1..8 or the block is broken.
int exifOrientation(const std::uint8_t* tiff, std::size_t size);

// Turns and mirrors `pixels` (width × height pixels of `channels` bytes, rows top to bottom) from how
// they are stored to how they are seen; orientations 5 to 8 swap width and height, 1 keeps them.
void orientPixels(std::vector<std::uint8_t>& pixels, int& width, int& height, int channels, int orientation);

} // namespace tavrilo::platform
