// Textures of the CPU compute device. A texture is 2D or 3D, has one or more mip levels and lives
// either in memory of its own or in memory wrapped from outside (a camera plane with its own row
// stride). Kernels read, write and sample texels as qls::float4 through format-specific accessors
// chosen once when the texture is made, so a texel access costs one indirect call and no virtual
// dispatch. Every read clamps to the texture's edge and every write outside it is dropped, as on a
// GPU, where a stray access is harmless.
#ifndef TAVRILO_PLATFORM_GPU_TEXTURE_H
#define TAVRILO_PLATFORM_GPU_TEXTURE_H

#include "platform/gpu/compute.h"
#include "qls_compat.h"

#include <array>
#include <cstddef>
#include <memory>

namespace tavrilo::gpu::cpu {

// One mip level as the accessors see it.
struct TextureLevel {
    std::byte* data = nullptr;
    std::size_t rowBytes = 0;
    std::size_t sliceBytes = 0;
    int width = 0, height = 0, depth = 0;
};

class Texture;

// Format-specific accessors; one table per pixel format, plus one for the empty texture that
// stands at unbound indices (reads 0, ignores writes).
struct TextureOps {
    qls::float4 (*read)(const TextureLevel& level, int x, int y, int z);
    void (*write)(const TextureLevel& level, qls::float4 value, int x, int y, int z);
    qls::float4 (*sample)(const Texture& texture, const Sampler& sampler, qls::float4 coordinate, float lod);
    void (*readRow)(const TextureLevel& level, int x, int y, int count, float* const planes[4]);
    void (*writeRow)(const TextureLevel& level, int x, int y, int count, const float* const planes[4]);
};

struct TextureStorage;

class Texture final : public gpu::Texture {
public:
    // Use Device::newTexture; these are for the device and views.
    Texture(const TextureDescriptor& descriptor, std::shared_ptr<TextureStorage> storage,
            const std::array<TextureLevel, kMaxMipLevels>& levels, int levelCount);

    // The texture that unbound texture indices show to kernels: 0 by 0, reads give (0, 0, 0, 0).
    static Texture& empty();

    const TextureLevel& level(int index) const { return levels_[index]; }

    // Kernel access at level 0 of this texture (or view), positions clamped into the level.
    qls::float4 read(int x, int y) const { return ops_->read(levels_[0], x, y, 0); }
    qls::float4 read(int x, int y, int z) const { return ops_->read(levels_[0], x, y, z); }
    void write(qls::float4 value, int x, int y) const { ops_->write(levels_[0], value, x, y, 0); }
    void write(qls::float4 value, int x, int y, int z) const { ops_->write(levels_[0], value, x, y, z); }
    // A row of texels [x, x + count) of row y at level 0, for kernels that work on rows: channel c of
    // texel i goes to planes[c][i] (a null plane is skipped). Reads clamp to the edge as read() does.
    void readRow(int x, int y, int count, float* const planes[4]) const {
        ops_->readRow(levels_[0], x, y, count, planes);
    }
    // The same for writes: texel i of the row gets planes[c][i]; a null plane writes 0 (alpha 1), and
    // texels outside the level are dropped.
    void writeRow(int x, int y, int count, const float* const planes[4]) const {
        ops_->writeRow(levels_[0], x, y, count, planes);
    }
    qls::float4 sample(const Sampler& sampler, qls::float2 coordinate, float lod = 0.0f) const {
        return ops_->sample(*this, sampler, qls::float4(coordinate.x, coordinate.y, 0.0f, 0.0f), lod);
    }
    qls::float4 sample(const Sampler& sampler, qls::float3 coordinate, float lod = 0.0f) const {
        return ops_->sample(*this, sampler, qls::float4(coordinate, 0.0f), lod);
    }

    bool replaceRegion(const Region& region, int level, const void* bytes, std::size_t bytesPerRow,
                       std::size_t bytesPerImage = 0) override;
    bool getBytes(void* bytes, std::size_t bytesPerRow, const Region& region, int level,
                  std::size_t bytesPerImage = 0) const override;
    std::shared_ptr<gpu::Texture> newTextureView(int firstLevel, int levelCount = 1) const override;

private:
    std::shared_ptr<TextureStorage> storage_;
    const TextureOps* ops_;
    std::array<TextureLevel, kMaxMipLevels> levels_;
};

// The CPU texture behind an interface texture, or nullptr for a texture of another device.
inline Texture* cpuTexture(gpu::Texture* texture) {
    return texture != nullptr && texture->deviceKind() == DeviceKind::cpu ? static_cast<Texture*>(texture)
                                                                          : nullptr;
}
inline const Texture* cpuTexture(const gpu::Texture* texture) {
    return texture != nullptr && texture->deviceKind() == DeviceKind::cpu
               ? static_cast<const Texture*>(texture)
               : nullptr;
}
inline std::shared_ptr<Texture> cpuTexture(const std::shared_ptr<gpu::Texture>& texture) {
    return cpuTexture(texture.get()) ? std::static_pointer_cast<Texture>(texture) : nullptr;
}

// Memory behind a texture and its views: owned bytes, or wrapped memory with whatever keeps it
// alive.
struct TextureStorage {
    std::unique_ptr<std::byte[]> owned;
    std::shared_ptr<const void> keepAlive;
};

const TextureOps& textureOps(PixelFormat format);

} // namespace tavrilo::gpu::cpu

#endif
