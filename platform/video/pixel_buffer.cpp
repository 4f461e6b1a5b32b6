/*
 * Builds pictures in memory: it describes the known format codes, works out each plane's element
 * grid, and either allocates one 64-byte-aligned block for all planes or checks memory the caller
 * supplies. `make` and `PixelBufferPool::makeBuffer` both lay out a block with `ownLayout` and
 * then go through `wrap`, which validates every plane and builds the buffer. Each buffer's release
 * callback either frees its block or hands it back to the pool. A pool and the buffers it handed
 * out share one `Shared` record, so a buffer released after its pool is gone frees its block
 * rather than storing it.
 */
#include "platform/video/pixel_buffer.h"

#include <new>
#include <utility>

namespace tavrilo::platform {

namespace {

struct PlaneShape {
    int width = 0;  // elements
    int height = 0; // rows
    int bytesPerElement = 0;
    std::size_t rowBytes() const { return std::size_t(width) * std::size_t(bytesPerElement); }
};

// Three cases: a non-Y'CbCr format is one plane of four components, plane 0 of Y'CbCr is luma, and
// any other plane is chroma halved with rounding up. For example, x420 at 1921x1081 gives chroma
// 961x541 elements of 4 bytes.
PlaneShape planeShape(const PixelFormatDescription& description, int width, int height, int plane) {
    if (!description.isYCbCr) return {width, height, 4 * description.bytesPerComponent};
    if (plane == 0) return {width, height, description.bytesPerComponent};
    return {(width + 1) / 2, (height + 1) / 2, 2 * description.bytesPerComponent};
}

// Rounds up to a multiple of `step`: roundUp(100, 64) is 164 / 64 = 2, times 64 = 128, while
// roundUp(128, 64) stays 128.
constexpr std::size_t roundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

std::string sizeError(FourCharCode format, int width, int height) {
    return "pixel buffer '" + fourCharText(format) + "': size " + std::to_string(width) + "x" +
           std::to_string(height) + " is outside 1.." + std::to_string(PixelBuffer::kMaxDimension);
}

// Plane offsets and strides of a buffer with its own memory: 64-byte aligned rows and planes.
struct OwnLayout {
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> strides;
    std::size_t size = 0;
};

// Planes follow one another in a single block. For 420v at 1920x1080, luma has stride 1920 and
// takes 2073600 bytes, and chroma starts at offset 2073600 with stride 1920 and 1036800 bytes, for
// a total of 3110400.
OwnLayout ownLayout(const PixelFormatDescription& description, int width, int height) {
    OwnLayout layout;
    for (int p = 0; p < description.planeCount; ++p) {
        PlaneShape shape = planeShape(description, width, height, p);
        std::size_t stride = roundUp(shape.rowBytes(), PixelBuffer::kAlignment);
        layout.offsets.push_back(layout.size);
        layout.strides.push_back(stride);
        layout.size += roundUp(stride * std::size_t(shape.height), PixelBuffer::kAlignment);
    }
    return layout;
}

void* allocateBlock(std::size_t size) {
    return ::operator new(size, std::align_val_t(PixelBuffer::kAlignment), std::nothrow);
}

void freeBlock(void* block) { ::operator delete(block, std::align_val_t(PixelBuffer::kAlignment)); }

} // namespace

// The first character comes from the highest byte; a byte outside 0x20..0x7E keeps the preset '?'.
std::string fourCharText(FourCharCode code) {
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        auto c = char((code >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F) text[std::size_t(i)] = c;
    }
    return text;
}

// Fields are plane count, bits, bytes per component, Y'CbCr, and range. Any other code gives
// nothing, which `make`, `wrap` and `makeBuffer` turn into an error result.
std::optional<PixelFormatDescription> describePixelFormat(FourCharCode code) {
    switch (code) {
    case kPixelFormat420v:
        return PixelFormatDescription{2, 8, 1, true, ColorRange::video};
    case kPixelFormat420f:
        return PixelFormatDescription{2, 8, 1, true, ColorRange::full};
    case kPixelFormatX420:
        return PixelFormatDescription{2, 10, 2, true, ColorRange::video};
    case kPixelFormatXF20:
        return PixelFormatDescription{2, 10, 2, true, ColorRange::full};
    case kPixelFormatBGRA:
        return PixelFormatDescription{1, 8, 1, false, ColorRange::full};
    default:
        return std::nullopt;
    }
}

// Runs the release callback given to `wrap`: for `make` it frees the block, and for a pool it
// gives the block back.
PixelBuffer::~PixelBuffer() {
    if (release_) release_();
}

int PixelBuffer::planeWidth(int plane) const {
    return planeShape(description_, width_, height_, plane).width;
}
int PixelBuffer::planeHeight(int plane) const {
    return planeShape(description_, width_, height_, plane).height;
}
int PixelBuffer::bytesPerElement(int plane) const {
    return planeShape(description_, width_, height_, plane).bytesPerElement;
}

// Only Y'CbCr formats pin the range; BGRA accepts either range.
bool PixelBuffer::setColorAttachments(const ColorAttachments& attachments) {
    if (description_.isYCbCr && attachments.range != description_.range) return false;
    attachments_ = attachments;
    return true;
}

// The size is checked before allocating. The nothrow allocation returns null on failure instead of
// throwing.
PixelBufferResult PixelBuffer::make(FourCharCode format, int width, int height) {
    auto description = describePixelFormat(format);
    if (!description) return {nullptr, "pixel buffer: unknown format '" + fourCharText(format) + "'"};
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        return {nullptr, sizeError(format, width, height)};
    OwnLayout layout = ownLayout(*description, width, height);
    void* block = allocateBlock(layout.size);
    if (!block) return {nullptr, "pixel buffer '" + fourCharText(format) + "': out of memory"};
    std::vector<PlaneMemory> planes;
    // Each plane's byte count runs from its offset to the end of the whole block, which is always
    // enough for `wrap`'s size check.
    for (std::size_t p = 0; p < layout.offsets.size(); ++p)
        planes.push_back({static_cast<std::uint8_t*>(block) + layout.offsets[p], layout.strides[p],
                          layout.size - layout.offsets[p]});
    PixelBufferResult result = wrap(format, width, height, planes, [block] { freeBlock(block); });
    // `wrap` fails without running `release`, so the block would leak unless it is freed here.
    if (!result) freeBlock(block);
    return result;
}

PixelBufferResult PixelBuffer::wrap(FourCharCode format, int width, int height,
                                    std::span<const PlaneMemory> planes, std::function<void()> release) {
    auto description = describePixelFormat(format);
    if (!description) return {nullptr, "pixel buffer: unknown format '" + fourCharText(format) + "'"};
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        return {nullptr, sizeError(format, width, height)};
    const std::string name =
        "pixel buffer '" + fourCharText(format) + "' " + std::to_string(width) + "x" + std::to_string(height);
    if (planes.size() != std::size_t(description->planeCount))
        return {nullptr, name + ": " + std::to_string(planes.size()) + " planes given, " +
                             std::to_string(description->planeCount) + " needed"};
    for (std::size_t p = 0; p < planes.size(); ++p) {
        PlaneShape shape = planeShape(*description, width, height, int(p));
        const PlaneMemory& plane = planes[p];
        const std::string which = name + ": plane " + std::to_string(p);
        if (!plane.data) return {nullptr, which + " has no memory"};
        if (plane.bytesPerRow < shape.rowBytes())
            return {nullptr, which + " rows of " + std::to_string(plane.bytesPerRow) + " bytes, at least " +
                                 std::to_string(shape.rowBytes()) + " needed"};
        // 16-bit samples are read as whole words: their rows must start on even addresses.
        const auto word = std::size_t(description->bytesPerComponent);
        // For 8-bit formats the word is 1 byte, so this test always passes.
        if (reinterpret_cast<std::uintptr_t>(plane.data) % word != 0 || plane.bytesPerRow % word != 0)
            return {nullptr, which + " is not aligned to its " + std::to_string(word) + "-byte samples"};
        // The last row needs only its own bytes, not a full stride: with height 3, stride 128 and
        // 100-byte rows, 128*2+100 = 356 bytes are needed.
        const std::size_t needed = plane.bytesPerRow * std::size_t(shape.height - 1) + shape.rowBytes();
        if (plane.byteCount < needed)
            return {nullptr, which + " holds " + std::to_string(plane.byteCount) + " bytes, " +
                                 std::to_string(needed) + " needed"};
    }
    // The constructor is private, so `std::make_shared` cannot reach it.
    std::shared_ptr<PixelBuffer> buffer(new PixelBuffer);
    buffer->format_ = format;
    buffer->width_ = width;
    buffer->height_ = height;
    buffer->description_ = *description;
    buffer->planes_.assign(planes.begin(), planes.end());
    // BGRA starts at full range even though `ColorAttachments` defaults to video.
    buffer->attachments_.range = description->isYCbCr ? description->range : ColorRange::full;
    buffer->release_ = std::move(release);
    return {std::move(buffer), {}};
}

// Kept alive by the pool and by the release callback of every buffer it made, so it can outlive
// the pool.
struct PixelBufferPool::Shared {
    std::mutex lock;
    std::vector<void*> free; // released blocks kept for reuse
    std::size_t maximumFree = 0;
    bool poolAlive = true;

    // Keeps at most `maximumFree` blocks, and none once the pool is gone. Freeing happens outside
    // the lock.
    void giveBack(void* block) {
        {
            std::lock_guard guard(lock);
            if (poolAlive && free.size() < maximumFree) {
                free.push_back(block);
                return;
            }
        }
        freeBlock(block);
    }
};

PixelBufferPool::PixelBufferPool(FourCharCode format, int width, int height, std::size_t maximumFree)
    : format_(format), width_(width), height_(height), shared_(std::make_shared<Shared>()) {
    shared_->maximumFree = maximumFree;
}

// Clearing `poolAlive` under the lock makes later `giveBack` calls free their blocks instead of
// filling a list nobody will drain.
PixelBufferPool::~PixelBufferPool() {
    std::vector<void*> blocks;
    {
        std::lock_guard guard(shared_->lock);
        shared_->poolAlive = false;
        blocks.swap(shared_->free);
    }
    for (void* block : blocks)
        freeBlock(block);
}

// Every block in the free list has the same size because format and size never change. A reused
// block keeps its old content.
PixelBufferResult PixelBufferPool::makeBuffer() {
    auto description = describePixelFormat(format_);
    if (!description) return {nullptr, "pixel buffer pool: unknown format '" + fourCharText(format_) + "'"};
    if (width_ < 1 || height_ < 1 || width_ > PixelBuffer::kMaxDimension ||
        height_ > PixelBuffer::kMaxDimension)
        return {nullptr, sizeError(format_, width_, height_)};
    OwnLayout layout = ownLayout(*description, width_, height_);
    void* block = nullptr;
    {
        std::lock_guard guard(shared_->lock);
        if (!shared_->free.empty()) {
            block = shared_->free.back();
            shared_->free.pop_back();
        }
    }
    if (!block) block = allocateBlock(layout.size);
    if (!block) return {nullptr, "pixel buffer '" + fourCharText(format_) + "': out of memory"};
    std::vector<PlaneMemory> planes;
    for (std::size_t p = 0; p < layout.offsets.size(); ++p)
        planes.push_back({static_cast<std::uint8_t*>(block) + layout.offsets[p], layout.strides[p],
                          layout.size - layout.offsets[p]});
    // The lambda holds its own reference so that `giveBack` stays valid after the pool is
    // destroyed.
    std::shared_ptr<Shared> shared = shared_;
    PixelBufferResult result =
        PixelBuffer::wrap(format_, width_, height_, planes, [shared, block] { shared->giveBack(block); });
    // On failure the block goes back to the free list, or is freed.
    if (!result) shared_->giveBack(block);
    return result;
}

} // namespace tavrilo::platform
