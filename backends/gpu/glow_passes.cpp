/*
 * Encodes the side fields at glowSize of the frame. encodeFrame picks, per uniform, either a
 * camera prefilter that decodes the luma and chroma planes or a staged prefilter that reads the
 * staged frame. It then spreads the result with a two-pass Gaussian through glow_[kScratch]. Some
 * prefilters fill two sources in one decode, and the later blocks skip their own prefilter when
 * that happened. Fields that are not computed stay as neutral_. prepare remakes all thirteen
 * working textures together, so they always share one size.
 */
#include "backends/gpu/glow_passes.h"

#include "core/pipeline/glow.h"
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/glow_kernels.h"

namespace qlet::gpu {

namespace {

// Working images are small; long rows still suit the row kernels better than square tiles.
constexpr tavrilo::gpu::Size3 kPassThreadgroup = qlet::kernels::kFrameThreadgroup;
// The binding index of the input LUT in every camera prefilter.
constexpr int kInputLutIndex = 13;

} // namespace

bool GlowPasses::create(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                        tavrilo::text::Message& errorText) {
    device_ = device;
    if (!createPipelines(device, library, kGlowPassesKernels, pipelines_, errorText)) return false;
    // The bytes set below are zeros, which in rgba16Float is 0.0 in every channel; this texture
    // stands in for every field that is not computed.
    auto descriptor = tavrilo::gpu::TextureDescriptor::texture2D(PixelFormat::rgba16Float, 1, 1);
    neutral_ = device->newTexture(descriptor); // all four channels 0
    const std::uint16_t zeros[4] = {0, 0, 0, 0};
    if (!neutral_ ||
        !neutral_->replaceRegion(tavrilo::gpu::Region{0, 0, 0, 1, 1, 1}, 0, zeros, sizeof zeros)) {
        // On a failed write the texture is dropped, so neutral_ is set only when it holds zeros.
        neutral_.reset();
        errorText = tavrilo::text::Message(QT_TRANSLATE_NOOP("Message", "cannot create the glow textures"));
        return false;
    }
    return true;
}

void GlowPasses::prepare(int width, int height) {
    const int w = qlet::pipeline::glowSize(width);
    const int h = qlet::pipeline::glowSize(height);
    // Only glow_[0] is checked, because all thirteen textures are always made at the same size.
    if (glow_[0] && glow_[0]->width() == w && glow_[0]->height() == h) return;
    for (auto& texture : glow_)
        texture = makeTexture(device_, w, h);
    for (auto* pair : {&protection_, &clean_, &recovery_, &detail_})
        for (auto& texture : *pair)
            texture = makeTexture(device_, w, h);
}

tavrilo::gpu::Size3 GlowPasses::glowGrid() const {
    // A zero grid before the first prepare.
    if (!glow_[0]) return {0, 0, 1};
    return {std::uint32_t(glow_[0]->width()), std::uint32_t(glow_[0]->height()), 1};
}

void GlowPasses::dispatchGrid(ComputeCommandEncoder& encoder) {
    encoder.dispatchThreads(glowGrid(), kPassThreadgroup);
}

void GlowPasses::blur(ComputeCommandEncoder& encoder, const std::shared_ptr<Texture>& source,
                      const std::shared_ptr<Texture>& target, bool horizontal,
                      const std::shared_ptr<Texture>& other, float sigma) {
    // The weights hold the centre and one side: radius + 1 floats, mirrored by the kernel.
    const qlet::pipeline::BlurWeights weights = qlet::pipeline::gaussianWeights(sigma);
    const qlet::kernels::BlurParams params{weights.radius, horizontal ? 1 : 0, other ? 1 : 0};
    encoder.setComputePipelineState(pipelines_[kGlowBlur]);
    encoder.setTexture(source, 0);
    encoder.setTexture(target, 1);
    // With no `other`, neutral_ fills binding 2 and the flag in params is 0.
    encoder.setTexture(other ? other : neutral_, 2);
    encoder.setBytes(weights.weights.data(), sizeof(float) * std::size_t(weights.radius + 1), 0);
    encoder.setBytes(&params, sizeof params, 1);
    // The grid is the source's size, which equals the target's because prepare makes them alike.
    encoder.dispatchThreads({std::uint32_t(source->width()), std::uint32_t(source->height()), 1},
                            kPassThreadgroup);
}

void GlowPasses::encodeBlurs(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& uniforms,
                             int width) {
    const qlet::pipeline::GlowSigmas sigmas = qlet::pipeline::glowSigmas(uniforms, width);
    blur(encoder, glow_[kSource], glow_[kScratch], true, nullptr, sigmas.bloom);
    blur(encoder, glow_[kScratch], glow_[kBloom], false, nullptr, sigmas.bloom);
    // Halation is one blur unless the wide sigma is larger. In that case, with sigmas 2 and 6 for
    // example, the narrow blur goes to kNarrowHalation and the wide vertical pass writes the mean
    // of both into kHalation.
    const bool wide = sigmas.wideHalation > sigmas.narrowHalation;
    blur(encoder, glow_[kSource], glow_[kScratch], true, nullptr, sigmas.narrowHalation);
    blur(encoder, glow_[kScratch], glow_[wide ? kNarrowHalation : kHalation], false, nullptr,
         sigmas.narrowHalation);
    if (wide) {
        blur(encoder, glow_[kSource], glow_[kScratch], true, nullptr, sigmas.wideHalation);
        blur(encoder, glow_[kScratch], glow_[kHalation], false, glow_[kNarrowHalation], sigmas.wideHalation);
    }
}

void GlowPasses::blurField(ComputeCommandEncoder& encoder,
                           const std::array<std::shared_ptr<Texture>, 2>& pair, float sigma) {
    // Index 0 holds the prefiltered source and index 1 the blurred field.
    blur(encoder, pair[0], glow_[kScratch], true, nullptr, sigma);
    blur(encoder, glow_[kScratch], pair[1], false, nullptr, sigma);
}

void GlowPasses::encodeProtection(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& u, int width) {
    blurField(encoder, protection_, qlet::pipeline::protectionSigma(u, width));
}
void GlowPasses::encodeClean(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& u, int width) {
    blurField(encoder, clean_, qlet::pipeline::cleanSigma(u, width));
}
void GlowPasses::encodeRecovery(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& u, int width) {
    blurField(encoder, recovery_, qlet::pipeline::recoverySigma(u, width));
}
void GlowPasses::encodeDetail(ComputeCommandEncoder& encoder, const qls::PipelineUniforms& u, int width) {
    blurField(encoder, detail_, qlet::pipeline::detailSigma(u, width));
}

FrameFields GlowPasses::encodeFrame(ComputeCommandEncoder& encoder, const FieldInputs& in,
                                    const std::shared_ptr<ComputePipeline>& glowPrefilterStaged) {
    // Every field starts neutral; each block below replaces only the ones it computes.
    FrameFields fields{neutral_, neutral_, neutral_, neutral_, neutral_, neutral_};
    const qls::PipelineUniforms& u = *in.uniforms;
    const bool staged = in.staged != nullptr;
    // The camera forms' bindings: 0 luma, 1 chroma, 2 target, 3 person mask, 13 input LUT.
    auto bindCamera = [&](Pipeline pipeline, const std::shared_ptr<Texture>& target, bool mask) {
        encoder.setComputePipelineState(pipelines_[pipeline]);
        encoder.setTexture(in.luma, 0);
        encoder.setTexture(in.chroma, 1);
        encoder.setTexture(target, 2);
        if (mask) encoder.setTexture(in.personMask, 3);
        encoder.setTexture(in.inputLut, kInputLutIndex);
        encoder.setBytes(&u, sizeof u, 0);
        encoder.setBytes(in.params, sizeof *in.params, 1);
    };
    // The staged forms': 0 staged frame, 1 target, 2 person mask.
    auto bindStaged = [&](const std::shared_ptr<ComputePipeline>& pipeline,
                          const std::shared_ptr<Texture>& target, bool mask) {
        encoder.setComputePipelineState(pipeline);
        encoder.setTexture(in.staged, 0);
        encoder.setTexture(target, 1);
        if (mask) encoder.setTexture(in.personMask, 2);
        encoder.setBytes(&u, sizeof u, 0);
    };

    const bool glow = u.bloomAmount > 0.0f || u.halationAmount > 0.0f;
    const bool recovery = u.recoveryAmount > 0.0f;
    // The glow source and the bright area from one decode of the camera's points.
    const bool glowArea = glow && recovery && !staged;
    if (glow) {
        // Each block calls prepare because any one of them may be the first to run. The size check
        // makes the repeats cost nothing.
        prepare(in.width, in.height);
        if (staged) {
            // With a staged frame the engine's own pipeline is used, not one from pipelines_.
            bindStaged(glowPrefilterStaged, glow_[kSource], false);
        } else if (glowArea) {
            bindCamera(kGlowRecoveryPrefilterCamera, glow_[kSource], false);
            encoder.setTexture(recovery_[0], 4);
        } else {
            bindCamera(kGlowPrefilterCamera, glow_[kSource], false);
        }
        dispatchGrid(encoder);
        encodeBlurs(encoder, u, in.width);
        fields.bloom = glow_[kBloom];
        fields.halation = glow_[kHalation];
    }
    const bool protection = u.skinProtection > 0.0f && u.protectionRadius > 0.0f;
    const bool clean = u.cleanAmount > 0.0f;
    // Both skin fields from one decode of the camera's points.
    const bool shared = protection && clean && !staged;
    if (shared) {
        prepare(in.width, in.height);
        bindCamera(kSkinPrefilterCamera, clean_[0], true);
        encoder.setTexture(protection_[0], 4);
        dispatchGrid(encoder);
        encodeProtection(encoder, u, in.width);
        encodeClean(encoder, u, in.width);
        fields.protection = protection_[1];
        fields.clean = clean_[1];
    } else if (protection) {
        prepare(in.width, in.height);
        if (staged) {
            bindStaged(pipelines_[kProtectionPrefilterStaged], protection_[0], true);
        } else {
            bindCamera(kProtectionPrefilterCamera, protection_[0], true);
        }
        dispatchGrid(encoder);
        encodeProtection(encoder, u, in.width);
        fields.protection = protection_[1];
    }
    // Cleaning gets its own prefilter unless the shared skin pass already filled clean_[0].
    if (clean && !shared) {
        prepare(in.width, in.height);
        if (staged) {
            bindStaged(pipelines_[kCleanPrefilterStaged], clean_[0], true);
        } else {
            bindCamera(kCleanPrefilterCamera, clean_[0], true);
        }
        dispatchGrid(encoder);
        encodeClean(encoder, u, in.width);
        fields.clean = clean_[1];
    }
    if (recovery) {
        prepare(in.width, in.height);
        if (staged) {
            bindStaged(pipelines_[kRecoveryPrefilterStaged], recovery_[0], false);
            dispatchGrid(encoder);
        } else if (!glowArea) {
            bindCamera(kRecoveryPrefilterCamera, recovery_[0], false);
            dispatchGrid(encoder);
        }
        encodeRecovery(encoder, u, in.width);
        fields.recovery = recovery_[1];
    }
    // Any nonzero amount, negative included, computes the detail field. The camera form reads only
    // the luma plane.
    if (u.detailTexture != 0.0f) {
        prepare(in.width, in.height);
        encoder.setComputePipelineState(pipelines_[staged ? kDetailPrefilterStaged : kDetailPrefilterCamera]);
        encoder.setTexture(staged ? in.staged : in.luma, 0);
        encoder.setTexture(detail_[0], 1);
        dispatchGrid(encoder);
        encodeDetail(encoder, u, in.width);
        fields.detail = detail_[1];
    }
    return fields;
}

} // namespace qlet::gpu
