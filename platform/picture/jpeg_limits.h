// Bounds on the work of decoding one JPEG. Every scan of a progressive JPEG walks every block of the
// picture, so a small file of many near-empty scans keeps a decoder busy for minutes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include <jpeglib.h>

namespace tavrilo::platform {

// A real progressive JPEG has about ten scans. The work of the scans is bounded, too: their number
// times the picture's pixels.
inline constexpr int kMaxJpegScans = 256;
inline constexpr std::uint64_t kMaxJpegScanPixels = 4'000'000'000;

// The most scans a JPEG of this size may have.
int jpegScanLimit(std::int64_t width, std::int64_t height);

// The number of scans (start-of-scan markers) in a JPEG, found by walking its markers without
// decoding; counting stops once it is above `stopAbove`.
int countJpegScans(std::span<const std::uint8_t> bytes, int stopAbove);

// Makes libjpeg fail (through its error exit) when it starts scan number limit + 1. Attach after
// jpeg_read_header; the guard must outlive the decompression.
struct JpegScanGuard {
    jpeg_progress_mgr progress{};
    int limit = 0;
    bool exceeded = false;

    void attach(jpeg_decompress_struct& info, int scanLimit);
};

} // namespace tavrilo::platform
