// PNG and JPEG files made in memory from pixels the caller gives, for tests and benchmarks that need
// a real encoded picture whose content they know. An encoder that refuses aborts: it never should.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace tavrilo::test {

// `pixels`: width × height × channels bytes, rows top to bottom (3 RGB, 4 RGBA, 1 grey).
inline std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                           const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) std::abort();
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) std::abort();
    out.resize(size);
    return out;
}

struct JpegSettings {
    int components = 3;                  // 3, or 1 for grey
    J_COLOR_SPACE colourSpace = JCS_RGB; // of the pixels given
    int quality = 0;                     // 0: libjpeg's default
    // The luma sampling factors of a colour picture; 0: libjpeg's (2 × 2, 4:2:0 chroma).
    int lumaHorizontal = 0, lumaVertical = 0;
    std::vector<std::uint8_t> app1; // an APP1 block (EXIF), written when not empty
    bool progressive = false;       // libjpeg's standard progressive scans
};

// `pixels`: width × height × components bytes in the settings' colour space, rows top to bottom.
inline std::vector<std::uint8_t> encodeJpeg(int width, int height, const std::vector<std::uint8_t>& pixels,
                                            const JpegSettings& settings = {}) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = settings.components;
    info.in_color_space = settings.colourSpace;
    jpeg_set_defaults(&info);
    if (settings.quality > 0) jpeg_set_quality(&info, settings.quality, TRUE);
    if (settings.components == 3 && settings.lumaHorizontal > 0) {
        info.comp_info[0].h_samp_factor = settings.lumaHorizontal;
        info.comp_info[0].v_samp_factor = settings.lumaVertical;
    }
    if (settings.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!settings.app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, settings.app1.data(), unsigned(settings.app1.size()));
    const std::size_t rowBytes = std::size_t(width) * std::size_t(settings.components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + std::size_t(info.next_scanline) * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(memory, memory + size);
    std::free(memory);
    return out;
}

} // namespace tavrilo::test
