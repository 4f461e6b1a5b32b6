// Temporal noise reduction of the camera's Y'CbCr planes: each pixel is blended with the previous
// result while the difference stays within the noise and taken from the new frame as soon as its
// neighbourhood moves; chroma also gets a small edge-preserving blur. The noise level per brightness
// comes from histograms the kernels count on every frame, read when the frame completes.
//
// encode, prepare and reset run on the frame loop's capture queue; finish on the completion thread.
// The mutex guards the noise estimate only.
#ifndef QLET_BACKENDS_GPU_DENOISE_PASSES_H
#define QLET_BACKENDS_GPU_DENOISE_PASSES_H

#include "backends/gpu/pipelines.h"
#include "core/pipeline/noise_estimate.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace qlet::gpu {

class DenoisePasses {
public:
    static constexpr int kSlots = 4;

    // Makes the three pipelines and the four statistics buffers; false with errorText set when a
    // kernel is missing.
    bool create(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                tavrilo::text::Message& errorText);
    // Remakes the result textures when the luma size changes (the history goes with them).
    // chromaWidth and chromaHeight are the camera's chroma plane, which is half the luma rounded up.
    void prepare(int lumaWidth, int lumaHeight, int chromaWidth, int chromaHeight);
    // Forgets the history and the noise estimate.
    void reset();
    // Encodes the three kernels over the camera planes; returns the statistics slot to hand to finish.
    int encode(tavrilo::gpu::ComputeCommandEncoder& encoder, const std::shared_ptr<Texture>& luma,
               const std::shared_ptr<Texture>& chroma, float strength);
    // Feeds the slot's counts to the noise estimate; a slot outside 0..3 changes nothing.
    void finish(int slot);

    // The frame's denoised planes after encode.
    const std::shared_ptr<Texture>& lumaOutput() const { return luma_[std::size_t(history_)]; }
    const std::shared_ptr<Texture>& chromaOutput() const { return blurredChroma_; }

    qlet::pipeline::NoiseEstimate noiseEstimate() const;

private:
    std::shared_ptr<Device> device_;
    std::array<std::shared_ptr<ComputePipeline>, 3> pipelines_;
    std::array<std::shared_ptr<Texture>, 2> luma_;
    std::array<std::shared_ptr<Texture>, 2> chroma_;
    std::shared_ptr<Texture> blurredChroma_;
    int history_ = 0; // which texture of each pair holds the previous result
    bool hasHistory_ = false;
    std::array<std::shared_ptr<tavrilo::gpu::Buffer>, kSlots> statistics_;
    int nextSlot_ = 0;
    mutable std::mutex estimateMutex_;
    qlet::pipeline::NoiseEstimate estimate_;
};

} // namespace qlet::gpu

#endif
