// The frame loop: one camera or external frame from intake to the hand-over of the finished frame.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/camera_engine_private.h"
#include "backends/gpu/camera_frame.h"
#include "core/face/makeup_shape.h"
#include "core/skin/skin_masks.h"
#include "core/skin/skin_model.h"
#include "engine/style/protected_luts.h"
#include "shaders/kernels/frame_kernels.h"

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace tavrilo;

namespace {

enum EnginePipeline {
    kProcessCameraFrame = 0,
    kLinearForSrgbClient = 1,
    kCameraToStaged = 2,
    kProcessStagedFrame = 3,
    kComposeFrame = 4,
    kGlowPrefilterStaged = 5,
    kDitherToOutput = 6,
    kPreviewOverlay = 7,
};

// Parameter block of a feature that draws nothing yet (texture overlay): all zero.
alignas(16) constexpr std::array<std::byte, 32> kNoOverlay{};

// The longest the frame path waits for the face points of its own frame.
constexpr double kFacePointsWait = 0.02;
// Inside the segmenter's skin the skin colour model is this much wider.
constexpr float kSegmentedSkinColorWidth = 1.7f;

std::shared_ptr<gpu::Texture> wrapPlane(const gpu::Device& device,
                                        const std::shared_ptr<platform::PixelBuffer>& buffer, int plane,
                                        gpu::PixelFormat format) {
    auto descriptor =
        gpu::TextureDescriptor::texture2D(format, buffer->planeWidth(plane), buffer->planeHeight(plane));
    return device.newTexture(descriptor, buffer->planeData(plane), buffer->bytesPerRow(plane), buffer);
}

std::shared_ptr<gpu::Texture> makeRingTexture(const gpu::Device& device, int width, int height) {
    auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgra8Unorm, width, height);
    descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
    descriptor.storageMode = gpu::StorageMode::privateStorage;
    return device.newTexture(descriptor);
}

// An engine property 0..100 as a makeup value 0..1.
float makeupValue(std::int64_t property) {
    return float(std::clamp<std::int64_t>(property, 0, 100)) / 100.0f;
}

qls::float3 makeupColour(const std::optional<QLColor>& colour, qls::float3 fallback) {
    return colour ? qls::float3(float(colour->red), float(colour->green), float(colour->blue)) : fallback;
}

qls::float3x3 product(const qls::float3x3& a, const qls::float3x3& b) {
    return qls::float3x3(qls::mul(a, b[0]), qls::mul(a, b[1]), qls::mul(a, b[2]));
}

// The camera's planes for the lid search: luma, and interleaved Cb, Cr.
qlet::face::CameraPlanes cameraPlanes(const platform::PixelBuffer& buffer, bool tenBit) {
    qlet::face::CameraPlanes planes;
    for (int plane = 0; plane < 2; ++plane) {
        qlet::face::ImagePlane& out = plane == 0 ? planes.lumaPlane : planes.chromaPlane;
        out.data = buffer.planeData(plane);
        out.bytesPerRow = std::int64_t(buffer.bytesPerRow(plane));
        out.width = buffer.planeWidth(plane);
        out.height = buffer.planeHeight(plane);
        out.channels = plane == 0 ? 1 : 2;
        out.wide = tenBit;
    }
    return planes;
}

qlet::face::MakeupSettings makeupSettings(const QLCameraEngine& e, const qls::PipelineUniforms& uniforms) {
    qlet::face::MakeupSettings s;
    s.lipsColor = makeupColour(e.lipsColor(), s.lipsColor);
    s.lipsStrength = makeupValue(e.lipsStrength());
    s.lipsFeather = makeupValue(e.lipsFeather());
    s.blushColor = makeupColour(e.blushColor(), s.blushColor);
    s.blushStrength = makeupValue(e.blushStrength());
    s.browStrength = makeupValue(e.browStrength());
    s.linerStrength = makeupValue(e.linerStrength());
    s.lashStrength = makeupValue(e.lashStrength());
    s.wingLength = makeupValue(e.wingLength());
    s.wingLift = makeupValue(e.wingLift());
    s.wingWidth = makeupValue(e.wingWidth());
    s.contourStrength = makeupValue(e.contourStrength());
    // The white balance first, then the skin zone's own light.
    s.light = product(uniforms.zoneSkin, uniforms.whiteBalance);
    return s;
}

} // namespace

std::shared_ptr<gpu::Texture> QLCameraEngine::nextOutputTexture(int width, int height) {
    if (!outputPool_[0] || outputPool_[0]->width() != width || outputPool_[0]->height() != height) {
        for (auto& texture : outputPool_)
            texture = makeRingTexture(*device_, width, height);
    }
    poolIndex_ = (poolIndex_ + 1) % 4;
    return outputPool_[std::size_t(poolIndex_)];
}

std::shared_ptr<gpu::Texture> QLCameraEngine::previewTextureFor(const gpu::Texture& output) {
    if (!previewPool_[0] || previewPool_[0]->width() != output.width() ||
        previewPool_[0]->height() != output.height()) {
        for (auto& texture : previewPool_)
            texture = makeRingTexture(*device_, output.width(), output.height());
    }
    return previewPool_[std::size_t(poolIndex_)];
}

std::shared_ptr<gpu::Texture> QLCameraEngine::syphonLinearFrame(int width, int height) {
    if (!syphonLinearFrame_ || syphonLinearFrame_->width() != width ||
        syphonLinearFrame_->height() != height) {
        auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgr10a2Unorm, width, height);
        descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
        descriptor.storageMode = gpu::StorageMode::privateStorage;
        syphonLinearFrame_ = device_->newTexture(descriptor);
    }
    return syphonLinearFrame_;
}

void QLCameraEngine::processCameraPixels(const std::shared_ptr<platform::PixelBuffer>& buffer, double time) {
    // 1. Intake: only the four Y'CbCr 4:2:0 types; a frame that finds both slots busy is dropped.
    if (!buffer || !qlet::gpu::isAcceptedFrameFormat(buffer->format())) return;
    if (!private_->inFlight.try_acquire()) {
        private_->statistics->countDroppedFrame();
        return;
    }
    // From here the slot goes back on every path: with the guard's last copy, or when the frame's
    // last command buffer completes.
    auto slot = std::make_shared<qlet::gpu::InFlightSlot>(private_);

    // 2. Planes, wrapped without a copy; the textures keep the buffer alive.
    const bool tenBit = qlet::gpu::isTenBitFormat(buffer->format());
    std::shared_ptr<gpu::Texture> luma =
        wrapPlane(*device_, buffer, 0, tenBit ? gpu::PixelFormat::r16Unorm : gpu::PixelFormat::r8Unorm);
    std::shared_ptr<gpu::Texture> chroma =
        wrapPlane(*device_, buffer, 1, tenBit ? gpu::PixelFormat::rg16Unorm : gpu::PixelFormat::rg8Unorm);
    if (!luma || !chroma) return;
    const int w = buffer->width();
    const int h = buffer->height();

    // 3. Colour attachments.
    const bool external = externalCamera_.load();
    qlet::gpu::FrameDecoding decoding = qlet::gpu::frameDecoding(*buffer, external && externalInputRec709());
    qls::CameraFrameParams params = decoding.params;
    params.frame = frameNumber_++;
    framesStarted_.fetch_add(1);

    // 4. Settings copy, under the settings lock.
    qls::PipelineUniforms uniforms{};
    std::shared_ptr<gpu::Texture> lutTexture;
    std::shared_ptr<gpu::Texture> inputLutTexture = emptyLut_;
    bool inputLutApplies = false;
    float edgeShare = 0;
    std::shared_ptr<const qlet::lut::CubeLut> inputLut;
    {
        std::lock_guard guard(settingsMutex_);
        uniforms = uniforms_;
        inputLutApplies = external && !decoding.forcedRec709 && inputLutTable_ != nullptr && inputLutTexture_;
        if (inputLutApplies) {
            inputLut = inputLutTable_;
            inputLutTexture = inputLutTexture_;
            params.inputLutSize = float(inputLutTable_->size);
            params.inputLutGamma = inputLutGamma_;
            params.transfer = qls::kTransferInputLut;
            if (style_.params.lut) {
                const std::string& styleLut = style_.params.lut->file;
                const int look = qlet::engine::protectedLUT(styleLut);
                if (styleLut == inputLutFile_ ||
                    (look != 0 && look == qlet::engine::protectedLUT(inputLutFile_)))
                    uniforms.lutAmount = 0;
            }
        }
        lutTexture = lutTexture_;
        if (!lutTexture) {
            lutTexture = emptyLut_;
            uniforms.lutAmount = 0;
        }
        uniforms.lutSize = float(lutSize_);
        edgeShare =
            qlet::skin::maskEdgeShare(style_.params.zones.skin.exposure, style_.params.zones.rest.exposure);
    }

    // 5. No dither for an identity look on the camera's own decoding: the output is the input.
    params.dither = ((uniforms.flags & qls::kPipelineIdentity) != 0 && !inputLutApplies) ? 0 : 1;

    // 6. Time.
    latestFrameTime_.store(time, std::memory_order_release);

    // 7. Face tracker: made when a feature first needs faces, dropped when none does.
    const bool faceNeeded = makeupEnabled() || facePointsEnabled() || uniforms.cleanAmount > 0.0f;
    std::shared_ptr<qlet::perception::FaceSource> tracker;
    {
        std::lock_guard guard(objectLock_);
        if (faceNeeded && !faceTracking_ && options_.makeFaceTracking)
            faceTracking_ = options_.makeFaceTracking();
        if (!faceNeeded) faceTracking_.reset();
        tracker = faceTracking_;
    }

    // 8. Perception intake; the only wait of the frame path is for the face points.
    perception_->startSkinForFrame(buffer, time);
    std::optional<qlet::perception::TrackedFace> face;
    if (tracker) {
        tracker->offerFrame(buffer, params, time, kFacePointsWait);
        face = tracker->pointsAtTime(time);
    }

    // 10. Skin masks: the face outline only while the face is clearly visible; lips and eyes are kept
    // out of skin cleaning.
    if (face) perception_->logFacePoints(*face);
    const std::vector<qls::float2>* faceOutline = nullptr;
    std::array<qlet::skin::Outline, 3> keepOut;
    std::span<const qlet::skin::Outline> keepOutList;
    if (face && face->visibility > 0.5f && face->outlines[qlet::perception::kFaceOval].size() == 36) {
        faceOutline = &face->outlines[qlet::perception::kFaceOval];
        if (uniforms.cleanAmount > 0.0f) {
            keepOut = {qlet::skin::Outline(face->outlines[qlet::perception::kOuterLips]),
                       qlet::skin::Outline(face->outlines[qlet::perception::kLeftEye]),
                       qlet::skin::Outline(face->outlines[qlet::perception::kRightEye])};
            keepOutList = keepOut;
        }
    }
    perception_->composeMasksAtTime(time, faceOutline, edgeShare, keepOutList);

    // 11. Perception offer: the mesh face goes only with a working tracker.
    std::optional<qlet::perception::TrackedFace> meshFace;
    if (face && face->visibility > 0.5f) meshFace = face;
    const bool meshWorks = tracker && !tracker->meshFailure();
    perception_->offerFrame(buffer, params, uniforms, inputLut, meshWorks ? &meshFace : nullptr);

    // 12. Makeup: the masks from the tracked face, the lid lines moved onto the camera's own lids.
    qls::MakeupShape makeup{};
    if (makeupEnabled() && tracker) {
        std::optional<qlet::face::FaceTracker::Frame> tracked;
        if (face) {
            tracked.emplace();
            // Moved, not copied: nothing after this step reads the outlines.
            tracked->landmarks.outlines = std::move(face->outlines);
            tracked->landmarks.faceSize = face->faceSize;
            tracked->visibility = face->visibility;
        }
        makeup = qlet::face::makeMakeupShape(tracked, makeupSettings(*this, uniforms));
        // A drawn element makes the frame differ from the camera's own codes.
        if (makeup.lipsColor.w > 0.0f || makeup.blushColor.w > 0.0f || makeup.browStrength > 0.0f ||
            makeup.linerStrength > 0.0f || makeup.lashStrength > 0.0f || makeup.contourStrength > 0.0f)
            params.dither = 1;
    }
    if (face && (makeup.linerStrength > 0.0f || makeup.lashStrength > 0.0f) && buffer->planeData(0)) {
        qlet::face::snapLids(makeup, cameraPlanes(*buffer, tenBit), face->faceSize, private_->lidSnap);
    } else {
        private_->lidSnap = qlet::face::LidSnapState{};
    }

    // 13. Skin model and mask.
    qlet::skin::applySkinModel(uniforms, perception_->skinModel());
    uniforms.skinColorWidth = perception_->skinSegmented() ? kSegmentedSkinColorWidth : 0.0f;
    std::shared_ptr<gpu::Texture> personMask = perception_->personMask();
    if (!personMask) {
        personMask = emptyMask_;
        // Without a person mask, and with the neutral protection field, skin protection limits
        // nothing; said once here, the pixels need no hue angles for it.
        uniforms.skinProtection = 0.0f;
    }
    // The texture slider compares each neighbourhood with the blurred area around it, a side field
    // that is not computed yet: against the neutral field every pixel would look like detail and the
    // slider would change brightness. It reads as no detail until the field exists. Sharpness compares
    // the pixel with its neighbours only and keeps working.
    uniforms.detailTexture = 0.0f;

    // 14. Cinema budget and the suspension latch.
    const qlet::pipeline::CinemaBudget budget =
        qlet::pipeline::cinemaBudget(qlet::pipeline::ThermalLevel(thermalLevel()));
    const bool effectWanted = denoiseStrength() > 0 || depthOfFieldEnabled();
    const qlet::gpu::CinemaSuspension::Decision decision = suspension_.update(budget, effectWanted);
    {
        std::lock_guard guard(budgetMutex_);
        lastBudget_ = budget;
    }
    // Depth: fed while depth of field is on and the cinema mode runs. Depth of field itself is not
    // drawn yet; the newest map is taken so the status can report it.
    std::shared_ptr<QLDepth> depth;
    {
        std::lock_guard guard(objectLock_);
        if (depthOfFieldEnabled_) depth = depth_;
    }
    if (decision.suspended) depth.reset();
    if (depth) {
        if (budget.depthRate > 0) depth->setInterval(1.0 / budget.depthRate);
        depth->offerFrame(buffer);
    }

    // 17. Format text, rebuilt only when what it shows changes.
    {
        const char* curve = inputLutApplies              ? "Log → LUT → sRGB"
                            : decoding.curveName.empty() ? "не указана"
                                                         : decoding.curveName.c_str();
        char text[256];
        std::snprintf(text, sizeof text, "%d×%d · %s · матрица %s · кривая %s", w, h,
                      qlet::gpu::pixelTypeName(buffer->format()).c_str(), decoding.matrixName.c_str(), curve);
        updateFormatDescription(text);
    }

    // 18. Targets.
    std::shared_ptr<gpu::Texture> output = nextOutputTexture(w, h);
    if (!output) return;

    // 20-21. Main command buffer: one encoder; side fields not computed are the neutral texture.
    std::shared_ptr<gpu::CommandBuffer> main = queue_->commandBuffer();
    gpu::ComputeCommandEncoder& encoder = main->computeCommandEncoder();
    namespace grade = qlet::kernels::grade;
    encoder.setTexture(inputLutTexture, grade::kInputLutTexture);
    encoder.setComputePipelineState(pipelines_[kProcessCameraFrame]);
    encoder.setTexture(luma, grade::kLumaTexture);
    encoder.setTexture(chroma, grade::kChromaTexture);
    encoder.setTexture(output, grade::kOutputTexture);
    encoder.setTexture(personMask, grade::kMaskTexture);
    encoder.setTexture(neutralField_, grade::kBloomTexture);
    encoder.setTexture(neutralField_, grade::kHalationTexture);
    encoder.setTexture(neutralField_, grade::kProtectionTexture);
    encoder.setTexture(neutralField_, grade::kCleanTexture);
    encoder.setTexture(neutralField_, grade::kRecoveryTexture);
    encoder.setTexture(emptyMask_, grade::kLayerTexture);
    encoder.setTexture(neutralField_, grade::kDetailTexture);
    encoder.setTexture(lutTexture, grade::kCreativeLutTexture);
    encoder.setBytes(&uniforms, sizeof uniforms, grade::kUniformsBuffer);
    encoder.setBytes(&params, sizeof params, grade::kFrameBuffer);
    encoder.setBytes(&makeup, sizeof makeup, grade::kMakeupBuffer);
    encoder.setBytes(kNoOverlay.data(), kNoOverlay.size(), grade::kOverlayBuffer);
    const gpu::Size3 grid{std::uint32_t(w), std::uint32_t(h), 1};
    encoder.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);

    // 22. Preview parameters and target.
    const bool skinCheck = skinCheckEnabled();
    const bool overlayNeeded = skinCheck || compareEnabled() || showSkinMask();
    qls::CameraFrameParams previewParams = params;
    previewParams.compareSplit = compareEnabled() ? 0.5f : 0.0f;
    previewParams.showSkinMask = showSkinMask() ? 1 : 0;
    previewParams.skinCheck = skinCheck ? 1 : 0;
    previewParams.scope = skinCheck && params.frame % 3 == 0 ? (vectorscopeZoom() >= 2 ? 2 : 1) : 0;
    std::shared_ptr<gpu::Texture> preview = overlayNeeded ? previewTextureFor(*output) : output;

    // 24. Preview overlay.
    if (overlayNeeded && preview) {
        encoder.setComputePipelineState(pipelines_[kPreviewOverlay]);
        encoder.setTexture(luma, 0);
        encoder.setTexture(chroma, 1);
        encoder.setTexture(output, 2);
        encoder.setTexture(preview, 3);
        encoder.setTexture(personMask, 4);
        encoder.setBytes(&uniforms, sizeof uniforms, 0);
        encoder.setBytes(&previewParams, sizeof previewParams, 1);
        encoder.setBuffer(scopeBuffer_, 0, 2);
        encoder.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
    }

    // 27. Composition: the view stays at identity until automatic framing exists; the final frames
    // are the output and the preview target.
    const std::shared_ptr<gpu::Texture>& finalOutput = output;
    const std::shared_ptr<gpu::Texture>& finalPreview = preview;

    // 28. Frame server: made on the first frame with publishing on, remade when the linear option
    // changes. It hears of every frame; copies are made only of the frames its clients want now,
    // the ten-bit linear one only when the option is on.
    std::shared_ptr<platform::FrameServer> publishTo;
    std::array<std::shared_ptr<gpu::Texture>, 2> published; // 8-bit, linear ten-bit
    if (syphonEnabled()) {
        const bool linear = syphonLinearForOBS();
        if (syphon_ && syphonLinear_ != linear) replaceFrameServer(nullptr);
        if (!syphon_ && options_.frameServers) {
            replaceFrameServer(
                options_.frameServers->makeServer("Tavrilo", platform::FrameServerOptions{linear}));
            syphonLinear_ = linear;
        }
        const platform::WantedFrames wanted =
            syphon_ ? (syphon_->noteFrame(w, h, time), syphon_->wantedFrames()) : platform::WantedFrames{};
        syphonHasClients_.store(syphon_ && syphon_->hasClients());
        if (wanted.bgra8) published[0] = finalOutput;
        if (wanted.bgr10a2 && linear) {
            std::shared_ptr<gpu::Texture> copy = syphonLinearFrame(w, h);
            encoder.setComputePipelineState(pipelines_[kLinearForSrgbClient]);
            encoder.setTexture(finalOutput, 0);
            encoder.setTexture(copy, 1);
            encoder.setBytes(&params.frame, sizeof params.frame, 0);
            encoder.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
            published[1] = copy;
        }
        if (published[0] || published[1]) publishTo = syphon_;
    } else {
        syphonHasClients_.store(false);
        if (syphon_) replaceFrameServer(nullptr);
    }
    encoder.endEncoding();

    // 30. The last completion handler: statistics, the newest frame, publishing, the slot. It holds
    // the shared part of the engine only.
    main->addCompletedHandler(
        [owner = private_, slot, finalPreview, finalOutput, publishTo, published](gpu::CommandBuffer& done) {
            const bool ok = done.status() == gpu::CommandBufferStatus::completed;
            const double milliseconds = (done.gpuEndTime() - done.gpuStartTime()) * 1000.0;
            if (owner->statistics->frameFinished(milliseconds, ok)) {
                std::lock_guard guard(owner->frameMutex);
                owner->latest = finalPreview;
                owner->latestOutput = finalOutput;
            }
            if (ok && publishTo) {
                std::lock_guard guard(owner->publishMutex);
                for (std::size_t i = 0; i < published.size(); ++i) {
                    const std::shared_ptr<gpu::Texture>& texture = published[i];
                    if (!texture) continue;
                    std::vector<std::uint8_t>& staging = owner->staging[i];
                    const std::size_t row = std::size_t(texture->width()) * 4;
                    const std::size_t bytes = row * std::size_t(texture->height());
                    if (staging.size() != bytes) staging.resize(bytes);
                    gpu::Region region{0, 0, 0, texture->width(), texture->height(), 1};
                    if (!texture->getBytes(staging.data(), row, region, 0)) continue;
                    platform::PublishedFrame frame;
                    frame.format = i == 1 ? platform::PublishedPixelFormat::bgr10a2
                                          : platform::PublishedPixelFormat::bgra8;
                    frame.width = texture->width();
                    frame.height = texture->height();
                    frame.pixels = staging.data();
                    frame.bytesPerRow = row;
                    publishTo->publishFrame(frame);
                }
            }
            owner->framesFinished.fetch_add(1);
            slot->release();
        });
    main->commit();
}
