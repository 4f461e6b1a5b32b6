/*
 * Builds depth of field as a fixed chain of compute dispatches over working textures that prepare
 * keeps between frames. create makes the pipelines and a 1x1 zero mask. encode then runs the
 * passes in order: a half-size copy and guide, guided-filter moments and coefficients at the
 * disparity size, a full-size circle of confusion and its erosion, a three-level source, the
 * half-size gather and the full-size composite. Each pass reads what an earlier one wrote, so the
 * order of the dispatches in encode is the order the data flows in.
 */
#include "backends/gpu/dof_passes.h"

#include "shaders/kernels/frame_kernels.h"

#include <cstdint>

namespace qlet::gpu {

namespace {

// One pass each, in the order encode dispatches them; dispatch uses the value as the index into
// pipelines_.
enum DofPipeline {
    kHalf = 0,
    kMoments,
    kBox,
    kCoefficients,
    kCocFull,
    kErode,
    kSource,
    kDownsample,
    kGather,
    kComposite,
};

// Bound with setBytes at index 0 for the kBox and kErode passes: horizontal is 1 for the first
// pass of a pair and 0 for the second.
struct BoxParams {
    std::int32_t radius;
    std::int32_t horizontal;
};

// The working textures are 32-bit float: the kernels read them in place on the CPU device, where a
// float costs less than a half.
std::shared_ptr<Texture> working(const std::shared_ptr<Device>& device, PixelFormat format, int width,
                                 int height) {
    // The clamp keeps every texture at least 1x1: a disparity map of width 0, or a half size of 0,
    // still gets a texture.
    return makeTexture(device, format, std::max(width, 1), std::max(height, 1));
}

} // namespace

bool DofPasses::create(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                       tavrilo::text::Message& errorText) {
    // Kept for prepare, which makes every working texture on this device.
    device_ = device;
    if (!createPipelines(device, library, kDofPassesKernels, pipelines_, errorText)) return false;
    // A one-texel r8Unorm mask holding 0, bound in place of a missing person mask so the
    // circle-of-confusion pass always has a texture at index 3.
    auto descriptor = tavrilo::gpu::TextureDescriptor::texture2D(PixelFormat::r8Unorm, 1, 1);
    descriptor.storageMode = tavrilo::gpu::StorageMode::shared;
    noMask_ = device->newTexture(descriptor);
    const std::uint8_t zero = 0;
    if (!noMask_ || !noMask_->replaceRegion(tavrilo::gpu::Region{0, 0, 0, 1, 1, 1}, 0, &zero, 1)) {
        errorText =
            tavrilo::text::Message(QT_TRANSLATE_NOOP("Message", "cannot create the depth-of-field textures"));
        return false;
    }
    return true;
}

// The two groups are remade independently. The frame-sized and half-sized group follows output_'s
// size; the disparity-sized group follows boxedCoefficients_'s size. Half sizes round down, so a
// 1921x1081 frame gives 960x540.
void DofPasses::prepare(int width, int height, int disparityWidth, int disparityHeight) {
    if (!output_ || output_->width() != width || output_->height() != height) {
        const int hw = width / 2;
        const int hh = height / 2;
        half_ = working(device_, PixelFormat::rgba32Float, hw, hh);
        guide_ = working(device_, PixelFormat::rgba32Float, hw, hh);
        halfCoc_ = working(device_, PixelFormat::r32Float, hw, hh);
        blurred_ = working(device_, PixelFormat::rgba32Float, hw, hh);
        auto descriptor = tavrilo::gpu::TextureDescriptor::texture2D(PixelFormat::rgba32Float,
                                                                     std::max(hw, 1), std::max(hh, 1), true);
        // The mip chain is capped at three levels because the gather reads only the source and two
        // coarser levels.
        descriptor.mipmapLevelCount = std::min(3, descriptor.mipmapLevelCount);
        descriptor.usage = tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite |
                           tavrilo::gpu::usagePixelFormatView;
        descriptor.storageMode = tavrilo::gpu::StorageMode::privateStorage;
        source_ = device_->newTexture(descriptor);
        // A level gets a null view when the texture failed or has fewer levels than three. encode
        // checks sourceLevels_[2] and gives up in that case.
        for (int level = 0; level < 3; ++level)
            sourceLevels_[std::size_t(level)] =
                source_ && level < source_->mipmapLevelCount() ? source_->newTextureView(level) : nullptr;
        coc_ = working(device_, PixelFormat::r32Float, width, height);
        erosionScratch_ = working(device_, PixelFormat::r32Float, width, height);
        eroded_ = working(device_, PixelFormat::r32Float, width, height);
        output_ = working(device_, PixelFormat::rgba16Float, width, height);
    }
    if (!boxedCoefficients_ || boxedCoefficients_->width() != disparityWidth ||
        boxedCoefficients_->height() != disparityHeight) {
        for (std::size_t i = 0; i < 4; ++i) {
            moments_[i] = working(device_, PixelFormat::rgba32Float, disparityWidth, disparityHeight);
            boxedMoments_[i] = working(device_, PixelFormat::rgba32Float, disparityWidth, disparityHeight);
        }
        boxScratch_ = working(device_, PixelFormat::rgba32Float, disparityWidth, disparityHeight);
        coefficients_ = working(device_, PixelFormat::rgba32Float, disparityWidth, disparityHeight);
        boxedCoefficients_ = working(device_, PixelFormat::rgba32Float, disparityWidth, disparityHeight);
    }
}

// One thread per texel of `grid`, which callers pass as the texture being written.
void DofPasses::dispatch(tavrilo::gpu::ComputeCommandEncoder& encoder, int pipeline, const Texture& grid) {
    encoder.setComputePipelineState(pipelines_[std::size_t(pipeline)]);
    encoder.dispatchThreads({std::uint32_t(grid.width()), std::uint32_t(grid.height()), 1},
                            qlet::kernels::kFrameThreadgroup);
}

// A separable filter in two dispatches. The horizontal pass goes from `from` into `scratch`, and
// the vertical pass from `scratch` into `to`. The same radius is used both times, and the params
// are rebound after `horizontal` changes.
void DofPasses::box(tavrilo::gpu::ComputeCommandEncoder& encoder, int pipeline,
                    const std::shared_ptr<Texture>& from, const std::shared_ptr<Texture>& scratch,
                    const std::shared_ptr<Texture>& to, int radius) {
    BoxParams params{radius, 1};
    encoder.setTexture(from, 0);
    encoder.setTexture(scratch, 1);
    encoder.setBytes(&params, sizeof params, 0);
    dispatch(encoder, pipeline, *from);
    params.horizontal = 0;
    encoder.setTexture(scratch, 0);
    encoder.setTexture(to, 1);
    encoder.setBytes(&params, sizeof params, 0);
    dispatch(encoder, pipeline, *scratch);
}

std::shared_ptr<Texture> DofPasses::encode(tavrilo::gpu::ComputeCommandEncoder& encoder,
                                           const std::shared_ptr<Texture>& frame,
                                           const std::shared_ptr<Texture>& disparity,
                                           const std::shared_ptr<Texture>& personMask,
                                           const qls::DofUniforms& uniforms) {
    // Frames below 2x2 are refused, since their half size would round to 0.
    if (!frame || !disparity || frame->width() < 2 || frame->height() < 2) return nullptr;
    prepare(frame->width(), frame->height(), disparity->width(), disparity->height());
    // prepare can leave textures null when allocation fails; the result is then null and nothing
    // is encoded.
    if (!output_ || !source_ || !sourceLevels_[2] || !boxedCoefficients_) return nullptr;

    encoder.setTexture(frame, 0);
    encoder.setTexture(half_, 1);
    encoder.setTexture(guide_, 2);
    dispatch(encoder, kHalf, *half_);

    // Four moment textures are written in one dispatch at the disparity map's size, from the
    // half-size guide and the disparity.
    encoder.setTexture(guide_, 0);
    encoder.setTexture(disparity, 1);
    for (std::size_t i = 0; i < 4; ++i)
        encoder.setTexture(moments_[i], int(2 + i));
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    dispatch(encoder, kMoments, *moments_[0]);

    // Each moment is box-filtered through the one shared scratch, in turn.
    for (std::size_t i = 0; i < 4; ++i)
        box(encoder, kBox, moments_[i], boxScratch_, boxedMoments_[i], qls::kDofGuideRadius);

    for (std::size_t i = 0; i < 4; ++i)
        encoder.setTexture(boxedMoments_[i], int(i));
    encoder.setTexture(coefficients_, 4);
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    dispatch(encoder, kCoefficients, *coefficients_);
    box(encoder, kBox, coefficients_, boxScratch_, boxedCoefficients_, qls::kDofGuideRadius);

    // The circle of confusion is evaluated at full size from the boxed coefficients, the disparity
    // and the mask.
    encoder.setTexture(frame, 0);
    encoder.setTexture(boxedCoefficients_, 1);
    encoder.setTexture(disparity, 2);
    encoder.setTexture(personMask ? personMask : noMask_, 3);
    encoder.setTexture(coc_, 4);
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    dispatch(encoder, kCocFull, *coc_);

    // The erosion reuses the box shape with its own kernel; the float radius is truncated toward
    // zero, so 2.7 becomes 2.
    box(encoder, kErode, coc_, erosionScratch_, eroded_, int(uniforms.erosionRadius));

    // Writes the source's level 0 and the half-size circle of confusion that the gather reads.
    encoder.setTexture(frame, 0);
    encoder.setTexture(eroded_, 1);
    encoder.setTexture(sourceLevels_[0], 2);
    encoder.setTexture(halfCoc_, 3);
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    dispatch(encoder, kSource, *sourceLevels_[0]);

    // Each level is made from the one above it, so the loop must run upward.
    for (std::size_t level = 1; level < 3; ++level) {
        encoder.setTexture(sourceLevels_[level - 1], 0);
        encoder.setTexture(sourceLevels_[level], 1);
        dispatch(encoder, kDownsample, *sourceLevels_[level]);
    }

    // The whole mipmapped texture is bound, not a level view, so the gather can read all three
    // levels.
    encoder.setTexture(source_, 0);
    encoder.setTexture(half_, 1);
    encoder.setTexture(halfCoc_, 2);
    encoder.setTexture(blurred_, 3);
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    dispatch(encoder, kGather, *blurred_);

    encoder.setTexture(frame, 0);
    encoder.setTexture(blurred_, 1);
    encoder.setTexture(eroded_, 2);
    encoder.setTexture(output_, 3);
    dispatch(encoder, kComposite, *output_);
    // The same texture is returned on every call and is overwritten by the next encode.
    return output_;
}

} // namespace qlet::gpu
