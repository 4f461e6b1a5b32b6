#include "platform/picture/png_memory.h"

#include <cstring>

namespace tavrilo::platform {
namespace {

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    if (reader->bytes.size() - reader->position < length) png_error(png, "truncated");
    std::memcpy(out, reader->bytes.data() + reader->position, length);
    reader->position += length;
}

void silentPngWarning(png_structp, png_const_charp) {}
void pngFailure(png_structp png, png_const_charp) { png_longjmp(png, 1); }

} // namespace

PngMemoryReader::PngMemoryReader(std::span<const std::uint8_t> data) : bytes(data) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailure, silentPngWarning);
    if (png) info = png_create_info_struct(png);
    if (info) png_set_read_fn(png, this, readFromMemory);
}

PngMemoryReader::~PngMemoryReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

} // namespace tavrilo::platform
