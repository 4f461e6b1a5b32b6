/*
 * Bounds the work of decoding a progressive JPEG in two ways. `jpegScanLimit` turns a picture's
 * size into a scan budget. `countJpegScans` counts start-of-scan markers in the raw bytes before
 * any decoding. `JpegScanGuard` hooks libjpeg's progress monitor so that decoding stops through
 * the error exit once a scan beyond the budget begins.
 */
#include "platform/picture/jpeg_limits.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

namespace tavrilo::platform {
namespace {

void checkScans(j_common_ptr common) {
    if (!common->is_decompressor) return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    // info->progress points at guard.progress, the guard's first member, so this cast recovers the
    // guard that attach installed.
    auto* guard = reinterpret_cast<JpegScanGuard*>(info->progress);
    // input_scan_number counts the scans begun so far; with a limit of 256, scan 257 fails.
    if (info->input_scan_number <= guard->limit) return;
    guard->exceeded = true;
    // The code and the scan number let the error formatter describe the failure. `exceeded` lets
    // the caller tell this failure apart from others.
    common->err->msg_code = JERR_BAD_PROGRESSION;
    common->err->msg_parm.i[0] = info->input_scan_number;
    (*common->err->error_exit)(common);
}

} // namespace

int jpegScanLimit(std::int64_t width, std::int64_t height) {
    // Raising each side to at least 1 keeps the division defined. For 4000×3000 (12M pixels),
    // 4e9/12e6 = 333, clamped to 256. For 8000×8000 the budget is 62. For anything above 4e9
    // pixels the quotient is 0, raised to 1.
    const std::uint64_t pixels =
        std::uint64_t(std::max<std::int64_t>(width, 1)) * std::uint64_t(std::max<std::int64_t>(height, 1));
    return int(std::clamp<std::uint64_t>(kMaxJpegScanPixels / pixels, 1, kMaxJpegScans));
}

int countJpegScans(std::span<const std::uint8_t> bytes, int stopAbove) {
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    int scans = 0;
    // The caller must pass bytes that begin with the two start-of-image bytes; they are not
    // checked here.
    std::size_t i = 2; // after the start of image
    while (i + 1 < n) {
        if (b[i] != 0xff) { // stray bytes between segments: the decoder skips them, too
            ++i;
            continue;
        }
        const std::uint8_t marker = b[i + 1];
        if (marker == 0xff) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0xd9) break; // end of image
        // Stuffed zeros, TEM and restart markers carry no length field.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2; // no length follows
            continue;
        }
        if (i + 3 >= n) break;
        // The big-endian length counts its own two bytes, so FF DA 00 0C at i = 100 moves i to
        // 114.
        const std::size_t length = (std::size_t(b[i + 2]) << 8) | b[i + 3];
        i += 2 + length;
        if (marker != 0xda) continue;
        // Counting stops at stopAbove + 1, which is enough for the caller to see the count exceed
        // its limit.
        if (++scans > stopAbove) break;
        // The entropy-coded data ends at the first marker that is neither a stuffed zero nor a restart.
        while (i + 1 < n) {
            // Searching only n - 1 - i bytes keeps b[i + 1] inside the buffer.
            const void* found = std::memchr(b + i, 0xff, n - 1 - i);
            if (!found) {
                i = n;
                break;
            }
            i = std::size_t(static_cast<const std::uint8_t*>(found) - b);
            const std::uint8_t next = b[i + 1];
            if (next == 0x00 || next == 0xff || (next >= 0xd0 && next <= 0xd7)) {
                ++i;
                continue;
            }
            // i is left on the ending marker, so the outer loop reads it next.
            break;
        }
    }
    // Data that ends early yields the scans counted up to that point.
    return scans;
}

void JpegScanGuard::attach(jpeg_decompress_struct& info, int scanLimit) {
    limit = scanLimit;
    progress.progress_monitor = checkScans;
    info.progress = &progress;
}

} // namespace tavrilo::platform
