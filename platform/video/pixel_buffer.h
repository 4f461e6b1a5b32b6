#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrilo::platform {

// A pixel format named by four characters, packed with the first character in the high byte, so
// '420v' reads 0x34323076.
using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&text)[5]) {
    return (FourCharCode(std::uint8_t(text[0])) << 24) | (FourCharCode(std::uint8_t(text[1])) << 16) |
           (FourCharCode(std::uint8_t(text[2])) << 8) | FourCharCode(std::uint8_t(text[3]));
}

// The four characters of a code; bytes outside printable ASCII are written as '?'.
std::string fourCharText(FourCharCode code);

// 8-bit 4:2:0, two planes: luma, then interleaved Cb Cr. Video range (16-235) and full range.
inline constexpr FourCharCode kPixelFormat420v = fourCharCode("420v");
inline constexpr FourCharCode kPixelFormat420f = fourCharCode("420f");
// 10-bit 4:2:0, two planes of 16-bit words (native byte order) holding the value in the high ten
// bits: luma, then interleaved Cb Cr. Video range (64-940) and full range.
inline constexpr FourCharCode kPixelFormatX420 = fourCharCode("x420");
inline constexpr FourCharCode kPixelFormatXF20 = fourCharCode("xf20");
// 8-bit blue, green, red, alpha in one plane.
inline constexpr FourCharCode kPixelFormatBGRA = fourCharCode("BGRA");

enum class ColorRange : std::uint8_t { video, full };

// What one format looks like in memory; nothing for a code this layer does not know.
struct PixelFormatDescription {
    int planeCount = 0;
    int bitsPerComponent = 0;
    int bytesPerComponent = 0; // 1, or 2 for 16-bit words
    bool isYCbCr = false;
    ColorRange range = ColorRange::full; // fixed by the code for Y'CbCr formats
};
std::optional<PixelFormatDescription> describePixelFormat(FourCharCode code);

// Colour attachments use the code points of ITU-T H.273, the numbers H.264 and HEVC streams carry.
inline constexpr std::uint8_t kColorUnspecified = 2;
inline constexpr std::uint8_t kColorPrimariesBt709 = 1;
inline constexpr std::uint8_t kColorPrimariesBt2020 = 9;
inline constexpr std::uint8_t kTransferBt709 = 1;
inline constexpr std::uint8_t kTransferSrgb = 13;
inline constexpr std::uint8_t kTransferPq = 16;
inline constexpr std::uint8_t kTransferHlg = 18;
inline constexpr std::uint8_t kMatrixBt709 = 1;
inline constexpr std::uint8_t kMatrixBt601 = 6;
inline constexpr std::uint8_t kMatrixBt2020 = 9;

struct ColorAttachments {
    std::uint8_t matrix = kColorUnspecified;
    std::uint8_t transfer = kColorUnspecified;
    std::uint8_t primaries = kColorUnspecified;
    ColorRange range = ColorRange::video;

    friend bool operator==(const ColorAttachments&, const ColorAttachments&) = default;
};

// Memory handed to PixelBuffer::wrap for one plane.
struct PlaneMemory {
    std::uint8_t* data = nullptr;
    std::size_t bytesPerRow = 0;
    std::size_t byteCount = 0; // from data to the end of the memory that may be read
};

class PixelBuffer;

// A buffer, or the sentence that says why none was made.
struct PixelBufferResult {
    std::shared_ptr<PixelBuffer> buffer;
    std::string error;
    explicit operator bool() const { return buffer != nullptr; }
};

// One picture in memory: a format code, a size, one or two planes of contiguous rows with a row
// stride, and colour attachments. Shared by reference (std::shared_ptr); the memory lives until the
// last reference goes. Plane sizes are checked whenever a buffer is made or wrapped.
//
// A plane is a grid of elements that maps straight onto a texture: the luma plane of a 4:2:0 format
// is width x height single components (R8 or R16), its chroma plane (width+1)/2 x (height+1)/2 Cb Cr
// pairs (RG8 or RG16), so a frame of odd size has chroma one sample larger than half its luma. BGRA
// is one plane of four-component elements.
class PixelBuffer {
public:
    static constexpr int kMaxDimension = 16384;
    static constexpr std::size_t kAlignment = 64;

    // A buffer with memory of its own: every plane starts on a 64-byte boundary and every row
    // stride is a multiple of 64 bytes. The content is not cleared.
    static PixelBufferResult make(FourCharCode format, int width, int height);

    // A buffer over memory the caller owns; `release` (may be empty) runs when the last reference
    // goes. Fails, without calling `release`, when the planes do not fit the format and size.
    static PixelBufferResult wrap(FourCharCode format, int width, int height,
                                  std::span<const PlaneMemory> planes, std::function<void()> release);

    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer();

    FourCharCode format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const PixelFormatDescription& description() const { return description_; }
    int planeCount() const { return description_.planeCount; }

    // Size of a plane in elements, and the bytes of one element (components x component bytes).
    int planeWidth(int plane) const;
    int planeHeight(int plane) const;
    int bytesPerElement(int plane) const;
    std::size_t bytesPerRow(int plane) const { return planes_[std::size_t(plane)].bytesPerRow; }
    std::uint8_t* planeData(int plane) { return planes_[std::size_t(plane)].data; }
    const std::uint8_t* planeData(int plane) const { return planes_[std::size_t(plane)].data; }

    const ColorAttachments& colorAttachments() const { return attachments_; }
    // Sets the attachments; refused (false, nothing changes) when the range contradicts a Y'CbCr
    // format code, which fixes it.
    bool setColorAttachments(const ColorAttachments& attachments);

private:
    friend class PixelBufferPool;
    PixelBuffer() = default;

    FourCharCode format_ = 0;
    int width_ = 0;
    int height_ = 0;
    PixelFormatDescription description_;
    std::vector<PlaneMemory> planes_;
    ColorAttachments attachments_;
    std::function<void()> release_;
};

// Hands out buffers of one format and size, reusing the memory of released buffers. At most
// `maximumFree` released memory blocks are kept for reuse; buffers may outlive their pool.
class PixelBufferPool {
public:
    PixelBufferPool(FourCharCode format, int width, int height, std::size_t maximumFree = 4);
    ~PixelBufferPool();
    PixelBufferPool(const PixelBufferPool&) = delete;
    PixelBufferPool& operator=(const PixelBufferPool&) = delete;

    FourCharCode format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }

    PixelBufferResult makeBuffer();

private:
    struct Shared;
    FourCharCode format_;
    int width_;
    int height_;
    std::shared_ptr<Shared> shared_;
};

} // namespace tavrilo::platform
