// The one reader of outside pictures (PNG and JPEG): the reference picture of style transfer, its
// preview, texture pictures and the check of a style's embedded texture all go through it.
//
// A picture is checked before anything is decoded, and the decoding itself is bounded: a file of at
// most kMaxPictureFileBytes, at most kMaxPicturePixels pixels, PNG text and other ancillary chunks
// skipped unread (a small file may inflate to gigabytes of text), a JPEG with few enough scans
// (every progressive scan walks the whole picture, so a small file of many empty scans runs for
// minutes) and, when its scans each cover part of it, few enough coefficients to hold. A JPEG is
// decoded at the smallest DCT scale that still covers the size asked for.
#pragma once

#include "platform/text/message.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrilo::platform {

inline constexpr std::uintmax_t kMaxPictureFileBytes = 256u << 20;
inline constexpr std::uint64_t kMaxPicturePixels = 100'000'000;
// A PNG's image data is inflated whole whatever size it is asked for, at about 400 MB a second:
// this much of it (8-bit RGB of 10000 × 10000, 16-bit RGB of 7000 × 7000) decodes within 2 s.
inline constexpr std::uint64_t kMaxPngImageBytes = 300'000'000;
// An interlaced PNG is decoded whole (4 bytes per pixel) rather than row by row.
inline constexpr std::uint64_t kMaxInterlacedPixels = 16'000'000;
// The scans of a JPEG are bounded as jpeg_limits.h says. A progressive JPEG (or one whose scans each
// hold some of its components) keeps every coefficient, 2 bytes each, until its last scan: 6 bytes a
// pixel at 4:4:4, 3 at 4:2:0, so this allows about 28 or 56 million pixels.
inline constexpr std::uint64_t kMaxJpegCoefficientBytes = 160u << 20;

// A picture whose header was read and checked; nothing decoded yet.
struct CheckedPicture {
    enum class Kind { Png, Jpeg };
    Kind kind = Kind::Png;
    std::vector<std::uint8_t> bytes;
    std::int32_t width = 0; // as stored, before the orientation
    std::int32_t height = 0;
    int orientation = 1; // EXIF orientation 1..8
    // The embedded ICC colour profile (PNG iCCP, JPEG APP2), empty when there is none.
    std::vector<std::uint8_t> colourProfile;
};

// Whether the file starts as a PNG or a JPEG does (the formats this reader decodes).
bool isPngOrJpegFile(const std::filesystem::path& file);

// The header facts of a picture in memory, or nothing with a reason that names the cause:
// not a PNG or JPEG, a limit broken (which one), a kind of PNG or JPEG not decoded (12-bit samples),
// or a damaged header. `bytes` of the result stay empty.
std::optional<CheckedPicture> inspectPicture(std::span<const std::uint8_t> bytes, text::Message& error);

// A picture file read and inspected. Only a regular file is read.
std::optional<CheckedPicture> openPicture(const std::filesystem::path& file, text::Message& error);
// The same for bytes in memory (kept in the result).
std::optional<CheckedPicture> checkPicture(std::vector<std::uint8_t> bytes, text::Message& error);

// Premultiplied RGBA, 8 bits per channel, rows from the top.
struct RgbaPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bytes;
};

// The picture with its longer side at most each of `sizes` (never enlarged), each pixel the average of
// the source area it covers, turned by its orientation; all from one decoding. Nothing for every size
// when the picture does not decode (truncated, corrupt) or breaks a limit on the way, with the
// reason in `reason` when given; nothing for a size below 1. The limits are checked again here, so a
// picture that was not inspected is safe too.
std::vector<std::optional<RgbaPicture>>
decodeScaled(const CheckedPicture& picture, std::span<const int> sizes, text::Message* reason = nullptr);

// The longer side of a picture of width × height (before its orientation) scaled to fit a box.
int sideToFit(const CheckedPicture& picture, int boxWidth, int boxHeight);

} // namespace tavrilo::platform
