/*
 * Converts camera frames (packed YUYV, single-buffer NV12 and JPEG) into the two-plane 8-bit 4:2:0
 * buffers the engine takes. Each public function first accepts the target through checkTarget,
 * then checks that the source is long enough for the target's size before touching a pixel, and
 * sets a sentence on failure. The target's width and height, not anything read from the source,
 * fix the frame size. JPEG goes through libjpeg in decodeJpegCore, whose error handler long-jumps
 * back to a setjmp point; the core returns an outcome that decodeJpegTo420 turns into a sentence.
 */
#include "platform/video/capture_convert.h"

#include "platform/picture/jpeg_limits.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace tavrilo::platform {

namespace {

// Only the two 4:2:0 codes are accepted; any other target format fails before any bytes are read.
bool checkTarget(const PixelBuffer& target, std::string& error) {
    if (target.format() != kPixelFormat420v && target.format() != kPixelFormat420f) {
        error = "capture: frames are converted only into '420v' or '420f', not '" +
                fourCharText(target.format()) + "'";
        return false;
    }
    return true;
}

// Gives the target's size for messages, e.g. "1280x720".
std::string sizeText(const PixelBuffer& target) {
    return std::to_string(target.width()) + "x" + std::to_string(target.height());
}

} // namespace

bool convertYuyvTo420(const std::uint8_t* source, std::size_t bytesPerRow, std::size_t byteCount,
                      PixelBuffer& target, std::string& error) {
    if (!checkTarget(target, error)) return false;
    const int width = target.width();
    const int height = target.height();
    const int chromaWidth = target.planeWidth(1);
    // Each 4-byte group holds two pixels and one Cb Cr pair, so a frame 1280 wide needs 640
    // groups, 2560 bytes per row.
    const std::size_t rowBytes = std::size_t(chromaWidth) * 4; // one Y0 Cb Y1 Cr group per chroma sample
    // Every row but the last needs a full stride; the last needs only its pixels. For 1280x720
    // with stride 2560 that is 2560 * 719 + 2560 = 1,843,200 bytes.
    if (!source || bytesPerRow < rowBytes || byteCount < bytesPerRow * std::size_t(height - 1) + rowBytes) {
        error = "capture: a YUYV frame of " + std::to_string(byteCount) + " bytes is too small for " +
                sizeText(target);
        return false;
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source + bytesPerRow * std::size_t(y);
        std::uint8_t* luma = target.planeData(0) + target.bytesPerRow(0) * std::size_t(y);
        // Luma of pixel x is byte 0 of group x / 2 for even x and byte 2 for odd x: x = 5 reads
        // offset 2 * 4 + 2 = 10.
        for (int x = 0; x < width; ++x)
            luma[x] = row[std::size_t(x / 2) * 4 + std::size_t(x % 2) * 2];
    }
    // Each chroma row averages source rows 2cy and 2cy + 1, turning 4:2:2 into 4:2:0.
    for (int cy = 0; cy < target.planeHeight(1); ++cy) {
        const std::uint8_t* upper = source + bytesPerRow * std::size_t(2 * cy);
        // With an odd height the last chroma row pairs its row with itself, so the average is that
        // row's own value.
        const std::uint8_t* lower = 2 * cy + 1 < height ? upper + bytesPerRow : upper;
        std::uint8_t* chroma = target.planeData(1) + target.bytesPerRow(1) * std::size_t(cy);
        for (int cx = 0; cx < chromaWidth; ++cx) {
            const std::size_t at = std::size_t(cx) * 4;
            // Cb sits at byte 1 and Cr at byte 3 of a group; adding 1 rounds halves up, e.g. 100
            // and 101 give 202 / 2 = 101.
            chroma[2 * cx] = std::uint8_t((upper[at + 1] + lower[at + 1] + 1) / 2);
            chroma[2 * cx + 1] = std::uint8_t((upper[at + 3] + lower[at + 3] + 1) / 2);
        }
    }
    return true;
}

// Both planes are copied row by row because the source stride and each target plane's stride may
// differ.
bool copyNv12To420(const std::uint8_t* source, std::size_t bytesPerRow, std::size_t byteCount,
                   PixelBuffer& target, std::string& error) {
    if (!checkTarget(target, error)) return false;
    const std::size_t lumaRow = std::size_t(target.width());
    // A chroma row interleaves Cb and Cr, two bytes per chroma sample.
    const std::size_t chromaRow = std::size_t(target.planeWidth(1)) * 2;
    const std::size_t height = std::size_t(target.height());
    const std::size_t chromaHeight = std::size_t(target.planeHeight(1));
    // The buffer must hold height + chromaHeight rows at the stride, less the slack after the last
    // chroma row: 1920x1080 with stride 1920 and chroma height 540 needs 1920 * 1619 + 1920 =
    // 3,110,400 bytes.
    if (!source || bytesPerRow < chromaRow || bytesPerRow < lumaRow ||
        byteCount < bytesPerRow * (height + chromaHeight - 1) + chromaRow) {
        error = "capture: an NV12 frame of " + std::to_string(byteCount) + " bytes is too small for " +
                sizeText(target);
        return false;
    }
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(target.planeData(0) + target.bytesPerRow(0) * y, source + bytesPerRow * y, lumaRow);
    // The chroma rows start right after the last luma row, at the same stride.
    const std::uint8_t* chroma = source + bytesPerRow * height;
    for (std::size_t y = 0; y < chromaHeight; ++y)
        std::memcpy(target.planeData(1) + target.bytesPerRow(1) * y, chroma + bytesPerRow * y, chromaRow);
    return true;
}

namespace {

// The libjpeg manager is the first member, so the err pointer libjpeg holds can be cast back to
// the whole struct in jpegErrorExit.
struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg calls this on a fatal error; it keeps the formatted text and jumps back to the setjmp in
// decodeJpegCore instead of returning into libjpeg.
[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (corrupt or truncated data) are counted in num_warnings and judged after decoding.
void jpegQuiet(j_common_ptr, int) {}

// The outcome is an enum rather than a string because decodeJpegCore may be left by a long jump;
// the caller builds the sentence.
enum class JpegOutcome { ok, failed, wrongSize, unsupported, corrupt };

// Only trivially destructible objects live in this function, so that the long jump out of libjpeg
// skips no destructor.
JpegOutcome decodeJpegCore(const std::uint8_t* data, std::size_t size, PixelBuffer& target, char* message,
                           int* jpegWidth, int* jpegHeight) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    JpegScanGuard scans;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegQuiet;
    errors.message[0] = '\0';
    // A nonzero return means jpegErrorExit jumped back from some libjpeg call below; the decoder
    // is destroyed here and the frame fails.
    if (setjmp(errors.jump)) {
        // When the scan guard attached below has hit its limit, the reason reads "too many scans"
        // in place of libjpeg's text; the copy fits the caller's buffer of the same length.
        std::strncpy(message, scans.exceeded ? "too many scans" : errors.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return JpegOutcome::failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    *jpegWidth = int(info.image_width);
    *jpegHeight = int(info.image_height);
    // There is no scaling: a frame of another size fails.
    if (int(info.image_width) != target.width() || int(info.image_height) != target.height()) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::wrongSize;
    }
    // Only grey and Y'CbCr are taken; RGB, CMYK or any other colour space is refused.
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (!grey && info.jpeg_color_space != JCS_YCbCr) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::unsupported;
    }
    // Output stays in the stored colour space, so the decoder does no colour conversion; grey
    // yields one component per pixel, Y'CbCr three.
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_YCbCr;
    // A frame of many progressive scans would hold up the camera's delivery for seconds each.
    scans.attach(info, jpegScanLimit(info.image_width, info.image_height));
    // Plain replication, so that averaging a 2x2 block gives back the stored 4:2:0 sample.
    info.do_fancy_upsampling = FALSE;
    // The accurate integer DCT.
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    const int width = target.width();
    const int height = target.height();
    // Two rows from libjpeg's image pool, freed with the decompressor; each pass of the loop fills
    // one pair of luma rows and one chroma row.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(width * components), 2);
    for (int y = 0; y < height; y += 2) {
        // With an odd height the last pass reads a single row.
        const int count = y + 1 < height ? 2 : 1;
        for (int r = 0; r < count; ++r) {
            JSAMPROW row = rows[r];
            // A scanline that cannot be read means the data ran out; the frame counts as corrupt.
            if (jpeg_read_scanlines(&info, &row, 1) != 1) {
                jpeg_destroy_decompress(&info);
                return JpegOutcome::corrupt;
            }
        }
        for (int r = 0; r < count; ++r) {
            std::uint8_t* luma = target.planeData(0) + target.bytesPerRow(0) * std::size_t(y + r);
            for (int x = 0; x < width; ++x)
                luma[x] = rows[r][x * components];
        }
        std::uint8_t* chroma = target.planeData(1) + target.bytesPerRow(1) * std::size_t(y / 2);
        for (int cx = 0; cx < target.planeWidth(1); ++cx) {
            if (grey) {
                // Grey frames get neutral chroma.
                chroma[2 * cx] = 128;
                chroma[2 * cx + 1] = 128;
                continue;
            }
            // With an odd width the last chroma column covers one pixel, so a 2x2 block may shrink
            // to 2, 1 or 1x1 samples.
            const int columns = 2 * cx + 1 < width ? 2 : 1;
            const int samples = columns * count;
            int cb = 0;
            int cr = 0;
            for (int r = 0; r < count; ++r)
                for (int c = 0; c < columns; ++c) {
                    cb += rows[r][(2 * cx + c) * 3 + 1];
                    cr += rows[r][(2 * cx + c) * 3 + 2];
                }
            // Rounded division: Cb 100, 101, 101 and 102 sum to 404, and (404 + 2) / 4 = 101.
            chroma[2 * cx] = std::uint8_t((cb + samples / 2) / samples);
            chroma[2 * cx + 1] = std::uint8_t((cr + samples / 2) / samples);
        }
    }
    jpeg_finish_decompress(&info);
    // libjpeg counts recoverable problems such as truncated data as warnings; any warning makes
    // the frame corrupt even though decoding finished.
    const long warnings = errors.manager.num_warnings;
    jpeg_destroy_decompress(&info);
    return warnings > 0 ? JpegOutcome::corrupt : JpegOutcome::ok;
}

} // namespace

bool decodeJpegTo420(const std::uint8_t* data, std::size_t size, PixelBuffer& target, std::string& error) {
    if (!checkTarget(target, error)) return false;
    // Fewer than 4 bytes cannot hold even the start and end markers of a JPEG stream.
    if (!data || size < 4) {
        error = "capture: empty JPEG frame";
        return false;
    }
    // Zero-filled so the text stays terminated whatever decodeJpegCore writes into it.
    char message[JMSG_LENGTH_MAX] = {};
    int width = 0;
    int height = 0;
    switch (decodeJpegCore(data, size, target, message, &width, &height)) {
    case JpegOutcome::ok:
        return true;
    case JpegOutcome::failed:
        error = std::string("capture: JPEG frame not decoded: ") + message;
        return false;
    case JpegOutcome::wrongSize:
        error = "capture: JPEG frame is " + std::to_string(width) + "x" + std::to_string(height) +
                ", expected " + sizeText(target);
        return false;
    case JpegOutcome::unsupported:
        error = "capture: JPEG frame in a colour space other than Y'CbCr or greyscale";
        return false;
    case JpegOutcome::corrupt:
        error = "capture: JPEG frame is corrupt or truncated";
        return false;
    }
    // Reached only for a value outside the listed outcomes.
    return false;
}

} // namespace tavrilo::platform
