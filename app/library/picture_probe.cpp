/*
 * Decides whether a byte buffer holds a PNG or JPEG picture. It first checks the format's
 * signature bytes, then has the decoder read only the header, and accepts the buffer when the
 * header gives a width and height above zero. Both decoders report errors by long jumps, so each
 * probe sets its jump point before any decoder call and turns a decoder error into false.
 */
#include "app/library/picture_probe.h"

#include "platform/picture/png_memory.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tavrilo::app {
namespace {

bool isPng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    platform::PngMemoryReader reader(bytes);
    if (!reader.ready()) return false;
    // Any libpng error inside png_read_info jumps back to this point, and the probe answers false.
    if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
    png_read_info(reader.png, reader.info);
    return png_get_image_width(reader.png, reader.info) > 0 &&
           png_get_image_height(reader.png, reader.info) > 0;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error exit, which would end the process, with a jump back into
// isJpeg. The cast works because manager is the first member of JpegError.
void jpegFailure(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void silentJpegMessage(j_common_ptr) {}

bool isJpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 3 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[2] != 0xff) return false;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailure;
    error.manager.output_message = silentJpegMessage;
    // Declared volatile so its value can be relied on after longjmp returns to setjmp.
    volatile bool ok = false;
    if (setjmp(error.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0;
    }
    // Runs after a successful header read and after a jump alike.
    jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace

bool isPicture(std::span<const std::uint8_t> bytes) { return isPng(bytes) || isJpeg(bytes); }

} // namespace tavrilo::app
