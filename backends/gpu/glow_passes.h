// The glow passes and the side fields: quarter-size working images of the frame, folded by a
// prefilter and spread by a separable Gaussian, that the grade kernel samples for bloom, halation,
// skin protection, skin cleaning, highlight recovery and texture detail. Owned by the engine for its
// whole life; used only from the frame loop's capture queue.
#ifndef QLET_BACKENDS_GPU_GLOW_PASSES_H
#define QLET_BACKENDS_GPU_GLOW_PASSES_H

#include "backends/gpu/pipelines.h"
#include "qls_frame.h"
#include "qls_pipeline.h"

#include <array>
#include <memory>
#include <string>

namespace qlet::gpu {

using ComputeCommandEncoder = tavrilo::gpu::ComputeCommandEncoder;

// What the grade kernel samples at its field indices this frame: a computed field, or the neutral
// texture where none was computed.
struct FrameFields {
    std::shared_ptr<Texture> bloom, halation, protection, clean, recovery, detail;
};

// The frame's inputs of the prefilters. Without a staged frame the camera forms decode the planes.
struct FieldInputs {
    std::shared_ptr<Texture> luma, chroma; // the planes the grade kernel gets (denoised when NR ran)
    std::shared_ptr<Texture> staged;       // the frame after stages 1-4 and depth of field, or null
    std::shared_ptr<Texture> personMask;   // G: where skin may be
    std::shared_ptr<Texture> inputLut;     // bound at 13 for the camera forms
    const qls::PipelineUniforms* uniforms = nullptr;
    const qls::CameraFrameParams* params = nullptr;
    int width = 0; // the frame's size
    int height = 0;
};

class GlowPasses {
public:
    enum Pipeline {
        kGlowPrefilterImage,
        kGlowPrefilterCamera,
        kGlowBlur,
        kProtectionPrefilterCamera,
        kProtectionPrefilterStaged,
        kProtectionPrefilterImage,
        kCleanPrefilterCamera,
        kCleanPrefilterStaged,
        kCleanPrefilterImage,
        kRecoveryPrefilterCamera,
        kRecoveryPrefilterStaged,
        kRecoveryPrefilterImage,
        kDetailPrefilterCamera,
        kDetailPrefilterStaged,
        kSkinPrefilterCamera,         // clean and protection from one decode
        kGlowRecoveryPrefilterCamera, // the glow source and the bright area from one decode
        kPipelineCount
    };
    // The five glow textures.
    enum Glow { kSource, kScratch, kBloom, kHalation, kNarrowHalation };

    // Makes the pipelines and the neutral texture; false with errorText set when a kernel is missing.
    bool create(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                tavrilo::text::Message& errorText);
    // Makes the thirteen working textures at the quarter size of (width, height) unless the glow
    // source already has it.
    void prepare(int width, int height);
    tavrilo::gpu::Size3 glowGrid() const;

    // One direction of a separable Gaussian; with `other` the target gets the mean of the blur and it.
    void blur(ComputeCommandEncoder& encoder, const std::shared_ptr<Texture>& source,
              const std::shared_ptr<Texture>& target, bool horizontal, const std::shared_ptr<Texture>& other,
              float sigma);
    // Bloom, then halation (one blur, or the mean of the narrow and the wide one).
    void encodeBlurs(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& uniforms, int width);
    void encodeProtection(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& uniforms, int width);
    void encodeClean(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& uniforms, int width);
    void encodeRecovery(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& uniforms, int width);
    void encodeDetail(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& uniforms, int width);

    // The frame loop's part: the glow pass and each side field whose uniform switches it on, in that
    // order, with their prefilters; returns what the grade kernel binds. `glowPrefilterStaged` is the
    // engine's pipeline, dispatched only with a staged frame. Changes the encoder's bindings.
    FrameFields encodeFrame(ComputeCommandEncoder& encoder, const FieldInputs& inputs,
                            const std::shared_ptr<ComputePipeline>& glowPrefilterStaged);

    const std::shared_ptr<Texture>& glowTexture(Glow which) const { return glow_[std::size_t(which)]; }
    const std::shared_ptr<Texture>& protectionField() const { return protection_[1]; }
    const std::shared_ptr<Texture>& cleanField() const { return clean_[1]; }
    const std::shared_ptr<Texture>& recoveryField() const { return recovery_[1]; }
    const std::shared_ptr<Texture>& detailField() const { return detail_[1]; }
    const std::shared_ptr<Texture>& neutral() const { return neutral_; }

private:
    void blurField(ComputeCommandEncoder& encoder, const std::array<std::shared_ptr<Texture>, 2>& pair,
                   float sigma);
    void dispatchGrid(ComputeCommandEncoder& encoder);

    std::shared_ptr<Device> device_;
    std::array<std::shared_ptr<ComputePipeline>, kPipelineCount> pipelines_;
    // Source and field of each side field.
    std::array<std::shared_ptr<Texture>, 2> protection_, clean_, recovery_, detail_;
    std::array<std::shared_ptr<Texture>, 5> glow_;
    std::shared_ptr<Texture> neutral_;
};

} // namespace qlet::gpu

#endif
