#include "platform/picture/png_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavrilo::platform {
namespace {

// Room for the deflate stream's end after the last row, and for its framing.
constexpr std::size_t kTailBytes = 64 << 10;
// The largest ancillary chunk kept (an ICC profile) and how many are kept.
constexpr png_alloc_size_t kChunkBytes = 4 << 20;
constexpr png_uint_32 kChunkCount = 32;

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    if (reader->end - reader->position < length) {
        // Only the stop set by finishAt counts; the file's own end there means it is cut short.
        reader->stoppedAtEnd = reader->finishing && reader->end < reader->bytes.size();
        png_error(png, "truncated");
    }
    std::memcpy(out, reader->bytes.data() + reader->position, length);
    reader->position += length;
}

void silentPngWarning(png_structp, png_const_charp) {}
void pngFailure(png_structp png, png_const_charp message) {
    if (auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png)); reader && message)
        std::snprintf(reader->failure, sizeof reader->failure, "%s", message);
    png_longjmp(png, 1);
}

// The chunks the readers use: the orientation and the colour profile.
constexpr png_byte kKeptChunks[] = {'e', 'X', 'I', 'f', '\0', 'i', 'C', 'C', 'P', '\0'};

} // namespace

PngMemoryReader::PngMemoryReader(std::span<const std::uint8_t> data) : bytes(data), end(data.size()) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailure, silentPngWarning);
    if (png) info = png_create_info_struct(png);
    if (!info) return;
    png_set_read_fn(png, this, readFromMemory);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kKeptChunks, 2);
    png_set_chunk_cache_max(png, kChunkCount);
    png_set_chunk_malloc_max(png, kChunkBytes);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    // Every chunk's CRC is still checked; the deflate stream's own checksum of the inflated data
    // would cost a tenth of decoding a large picture.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
}

PngMemoryReader::~PngMemoryReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

void PngMemoryReader::finishAt(std::size_t rowBytes) {
    end = std::min(bytes.size(), position + rowBytes + kTailBytes);
    finishing = true;
}

} // namespace tavrilo::platform
