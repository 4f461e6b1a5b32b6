// What a texture is made as (type, format, size, levels, use, storage), the samplers kernels read it
// through, and regions of it: shared by every compute device.
#ifndef TAVRILO_PLATFORM_GPU_TEXTURE_DESCRIPTOR_H
#define TAVRILO_PLATFORM_GPU_TEXTURE_DESCRIPTOR_H

#include "platform/gpu/pixel_format.h"

namespace tavrilo::gpu {

enum class TextureType { type2D, type3D };
enum class StorageMode { shared, privateStorage };

// What kernels may do with a texture; kept for a back end that must declare it up front.
enum TextureUsage : unsigned {
    usageShaderRead = 1u,
    usageShaderWrite = 2u,
    usagePixelFormatView = 4u,
};

struct TextureDescriptor {
    TextureType textureType = TextureType::type2D;
    PixelFormat pixelFormat = PixelFormat::rgba8Unorm;
    int width = 1;
    int height = 1;
    int depth = 1;
    int mipmapLevelCount = 1;
    unsigned usage = usageShaderRead;
    StorageMode storageMode = StorageMode::shared;

    static TextureDescriptor texture2D(PixelFormat format, int width, int height, bool mipmapped = false);
    static TextureDescriptor texture3D(PixelFormat format, int width, int height, int depth);
};

// Mip levels a full chain of the given size has: floor(log2(largest side)) + 1.
int fullMipLevelCount(int width, int height, int depth = 1);

enum class SamplerFilter { nearest, linear };
enum class SamplerMipFilter { none, nearest, linear };
enum class SamplerAddressMode { clampToEdge, repeat };

// Normalised coordinates always. A lod is clamped to the levels the texture has; without mip
// filtering level 0 (of the texture or view) is used whatever the lod.
struct Sampler {
    SamplerFilter filter = SamplerFilter::linear;
    SamplerMipFilter mipFilter = SamplerMipFilter::none;
    SamplerAddressMode addressS = SamplerAddressMode::clampToEdge;
    SamplerAddressMode addressT = SamplerAddressMode::clampToEdge;
    SamplerAddressMode addressR = SamplerAddressMode::clampToEdge;

    constexpr Sampler() = default;
    constexpr Sampler(SamplerFilter filter_, SamplerMipFilter mip, SamplerAddressMode address)
        : filter(filter_), mipFilter(mip), addressS(address), addressT(address), addressR(address) {}
};

// A box of texels of one level.
struct Region {
    int x = 0, y = 0, z = 0;
    int width = 0, height = 0, depth = 1;
};

inline constexpr int kMaxMipLevels = 16;

} // namespace tavrilo::gpu

#endif
