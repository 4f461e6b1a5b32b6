/*
 * Runs three compute passes per frame: luma against its previous result, chroma against its
 * previous result with the new and previous luma also bound, and a chroma pass that writes
 * blurredChroma_ from the new results. Two textures per plane alternate, so each frame reads the
 * last result and writes into the other. encode hands back one of four statistics slots, and
 * finish later copies that slot's counts into the shared noise estimate, whose uniforms the next
 * encode reads. prepare, called by encode, remakes textures only when sizes change.
 */
#include "backends/gpu/denoise_passes.h"

#include "platform/gpu/buffer.h"
#include "shaders/kernels/frame_kernels.h"

#include <cstring>

namespace qlet::gpu {

namespace {

// One 32-bit count per statistics entry. Each of the four buffers has exactly this size, and
// finish copies exactly this much.
constexpr std::size_t kStatisticsBytes = sizeof(std::uint32_t) * qls::kDenoiseStatsSize;

} // namespace

bool DenoisePasses::create(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                           tavrilo::text::Message& errorText) {
    // device_ is kept for prepare's texture making, so create must succeed before the first
    // encode.
    device_ = device;
    if (!createPipelines(device, library, kDenoisePassesKernels, pipelines_, errorText)) return false;
    for (auto& buffer : statistics_)
        buffer = device->newBuffer(kStatisticsBytes);
    return true;
}

void DenoisePasses::prepare(int lumaWidth, int lumaHeight, int chromaWidth, int chromaHeight) {
    // luma_[0] stays null until the first prepare, so the first call always makes textures.
    // chroma_[0] is made in the same loop, so it is set whenever luma_[0] is.
    if (luma_[0] && luma_[0]->width() == lumaWidth && luma_[0]->height() == lumaHeight &&
        chroma_[0]->width() == chromaWidth && chroma_[0]->height() == chromaHeight)
        return;
    // 32-bit float textures are used only where the device can filter them; otherwise the textures
    // are half floats.
    const bool full = device_->supports32BitFloatFiltering();
    const PixelFormat lumaFormat = full ? PixelFormat::r32Float : PixelFormat::r16Float;
    const PixelFormat chromaFormat = full ? PixelFormat::rg32Float : PixelFormat::rg16Float;
    for (std::size_t i = 0; i < 2; ++i) {
        luma_[i] = makeTexture(device_, lumaFormat, lumaWidth, lumaHeight);
        chroma_[i] = makeTexture(device_, chromaFormat, chromaWidth, chromaHeight);
    }
    blurredChroma_ = makeTexture(device_, chromaFormat, chromaWidth, chromaHeight);
    // New textures hold no previous result, so the next encode treats its frame as a first frame.
    hasHistory_ = false;
}

void DenoisePasses::reset() {
    // hasHistory_ is set outside the lock because it belongs to the capture queue; the mutex
    // covers estimate_ only.
    hasHistory_ = false;
    std::lock_guard guard(estimateMutex_);
    estimate_.reset();
}

int DenoisePasses::encode(tavrilo::gpu::ComputeCommandEncoder& encoder, const std::shared_ptr<Texture>& luma,
                          const std::shared_ptr<Texture>& chroma, float strength) {
    // The chroma results follow the camera's chroma plane, one more than half an odd luma side, so
    // every write stays inside its texture.
    prepare(luma->width(), luma->height(), chroma->width(), chroma->height());
    qls::DenoiseUniforms u;
    {
        std::lock_guard guard(estimateMutex_);
        // The second argument is true for the first frame after prepare or reset.
        u = estimate_.uniforms(strength, !hasHistory_);
    }
    // Slots rotate 0, 1, 2, 3, 0. A slot's buffer is zeroed again four encodes later, so finish
    // must have copied its counts before then.
    const int slot = nextSlot_;
    nextSlot_ = (slot + 1) % kSlots;
    // Zeroed on the CPU before the kernels count into it, so the counts are this frame's alone.
    std::memset(statistics_[std::size_t(slot)]->contents(), 0, kStatisticsBytes);
    // For example, with history_ at 0 the passes read luma_[0] and chroma_[0] and write luma_[1]
    // and chroma_[1]. history_ then becomes 1, and the next frame swaps back.
    const std::size_t before = std::size_t(history_);
    const std::size_t after = 1 - before;
    const tavrilo::gpu::Size3 group = qlet::kernels::kFrameThreadgroup;
    // One thread per texel: the luma pass covers the luma plane, and both chroma passes cover the
    // camera's chroma plane.
    const tavrilo::gpu::Size3 lumaGrid{std::uint32_t(luma->width()), std::uint32_t(luma->height()), 1};
    const tavrilo::gpu::Size3 chromaGrid{std::uint32_t(chroma->width()), std::uint32_t(chroma->height()), 1};

    encoder.setComputePipelineState(pipelines_[0]);
    encoder.setTexture(luma, 0);
    encoder.setTexture(luma_[before], 1);
    encoder.setTexture(luma_[after], 2);
    encoder.setBytes(&u, sizeof u, 0);
    encoder.setBuffer(statistics_[std::size_t(slot)], 0, 1);
    encoder.dispatchThreads(lumaGrid, group);

    encoder.setComputePipelineState(pipelines_[1]);
    encoder.setTexture(chroma, 0);
    encoder.setTexture(chroma_[before], 1);
    encoder.setTexture(chroma_[after], 2);
    encoder.setTexture(luma, 3);
    encoder.setTexture(luma_[before], 4);
    encoder.dispatchThreads(chromaGrid, group);

    // Reads this frame's results in the `after` textures and writes blurredChroma_, which
    // chromaOutput returns. The chroma history itself keeps the values from before this pass.
    encoder.setComputePipelineState(pipelines_[2]);
    encoder.setTexture(chroma_[after], 0);
    encoder.setTexture(luma_[after], 1);
    encoder.setTexture(blurredChroma_, 2);
    encoder.dispatchThreads(chromaGrid, group);

    // From here on, lumaOutput returns the texture just written, and the next encode reads it as
    // `before`.
    history_ = int(after);
    hasHistory_ = true;
    return slot;
}

void DenoisePasses::finish(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    // The counts are copied out before locking, so the lock is held only for the update.
    std::array<std::uint32_t, qls::kDenoiseStatsSize> counts;
    std::memcpy(counts.data(), statistics_[std::size_t(slot)]->contents(), kStatisticsBytes);
    std::lock_guard guard(estimateMutex_);
    estimate_.update(counts);
}

qlet::pipeline::NoiseEstimate DenoisePasses::noiseEstimate() const {
    std::lock_guard guard(estimateMutex_);
    // Returns a copy under the lock, so the caller never shares estimate_ with finish.
    return estimate_;
}

} // namespace qlet::gpu
