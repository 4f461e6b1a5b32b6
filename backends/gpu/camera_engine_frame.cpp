// The frame loop: one camera or external frame from intake to the hand-over of the finished frame.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/camera_engine_private.h"
#include "backends/gpu/camera_frame.h"
#include "backends/gpu/denoise_passes.h"
#include "backends/gpu/glow_passes.h"
#include "core/face/makeup_shape.h"
#include "core/face/makeup_trust.h"
#include "core/pipeline/depth_of_field.h"
#include "core/pipeline/texture.h"
#include "core/skin/skin_masks.h"
#include "core/skin/skin_model.h"
#include "engine/face/frame_picture.h"
#include "engine/style/protected_luts.h"
#include "platform/log/log.h"
#include "shaders/kernels/frame_kernels.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <utility>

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

// The longest the frame path waits for the face points of its own frame.
constexpr double kFacePointsWait = 0.02;
// Frames further apart than this are no camera's pace (5 fps at the slowest).
constexpr double kLongestFrameInterval = 0.2;
// Inside the segmenter's skin the skin colour model is this much wider.
constexpr float kSegmentedSkinColorWidth = 1.7f;

std::shared_ptr<gpu::Texture> wrapPlane(gpu::Device& device,
                                        const std::shared_ptr<platform::PixelBuffer>& buffer, int plane,
                                        gpu::PixelFormat format) {
    auto descriptor =
        gpu::TextureDescriptor::texture2D(format, buffer->planeWidth(plane), buffer->planeHeight(plane));
    return device.newTexture(descriptor, buffer->planeData(plane), buffer->bytesPerRow(plane), buffer);
}

std::shared_ptr<gpu::Texture> makeRingTexture(gpu::Device& device, int width, int height) {
    auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgra8Unorm, width, height);
    descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
    descriptor.storageMode = gpu::StorageMode::privateStorage;
    return device.newTexture(descriptor);
}

// A picture the completion handler reads back: shared storage, made only for a snapshot.
std::shared_ptr<gpu::Texture> makeSnapshotTexture(gpu::Device& device, int width, int height) {
    auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgra8Unorm, width, height);
    descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
    descriptor.storageMode = gpu::StorageMode::shared;
    return device.newTexture(descriptor);
}

// The pictures' pixels; a picture that could not be made stays empty and the writer reports it.
std::array<QLCameraEngine::SnapshotPicture, 3>
readSnapshotPictures(const std::array<std::shared_ptr<gpu::Texture>, 3>& textures) {
    std::array<QLCameraEngine::SnapshotPicture, 3> pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!textures[i]) continue;
        QLCameraEngine::SnapshotPicture& picture = pictures[i];
        picture.width = textures[i]->width();
        picture.height = textures[i]->height();
        picture.bgra.resize(std::size_t(picture.width) * std::size_t(picture.height) * 4);
        if (!textures[i]->getBytes(picture.bgra.data(), std::size_t(picture.width) * 4,
                                   gpu::Region{0, 0, 0, picture.width, picture.height, 1}, 0))
            picture = {};
    }
    return pictures;
}

// A snapshot a frame took: what its completion handler writes, or gives back when the frame fails.
struct TakenSnapshot {
    std::filesystem::path directory;
    std::array<std::shared_ptr<gpu::Texture>, 3> pictures;
    std::string text;
    bool mirrored = true;
    QLCameraEngine::SnapshotCompletion completion;
};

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

std::shared_ptr<gpu::Texture>
QLCameraEngine::composedTextureFrom(std::array<std::shared_ptr<gpu::Texture>, 4>& pool,
                                    const gpu::Texture& like) {
    if (!pool[0] || pool[0]->width() != like.width() || pool[0]->height() != like.height()) {
        for (auto& texture : pool)
            texture = makeRingTexture(*device_, like.width(), like.height());
    }
    return pool[std::size_t(poolIndex_)];
}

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

std::shared_ptr<gpu::Texture> QLCameraEngine::stagedTexture(int width, int height) {
    if (!staged_ || staged_->width() != width || staged_->height() != height) {
        auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba16Float, width, height);
        descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
        descriptor.storageMode = gpu::StorageMode::privateStorage;
        staged_ = device_->newTexture(descriptor);
    }
    return staged_;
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

void QLCameraEngine::applyPerceptionSkin(qls::PipelineUniforms& uniforms) const {
    qlet::skin::applySkinModel(uniforms, perception_ ? perception_->skinModel() : qlet::skin::SkinModel{});
    uniforms.skinColorWidth = perception_ && perception_->skinSegmented() ? kSegmentedSkinColorWidth : 0.0f;
}

void QLCameraEngine::processCameraPixels(const std::shared_ptr<platform::PixelBuffer>& buffer, double time) {
    // 1. Intake: only the four Y'CbCr 4:2:0 types; a frame that finds both slots busy is dropped.
    if (!buffer || !qlet::gpu::isAcceptedFrameFormat(buffer->format())) return;
    // The camera's pace, from every frame it delivers, dropped ones too: a running mean of the
    // intervals, half of which each of the frame's command buffers may take on the processor before
    // it takes more threads. A gap or a jump back (a paused source, another one) is no interval.
    const double interval = time - std::exchange(lastFrameArrival_, time);
    if (interval > 0.0 && interval <= kLongestFrameInterval)
        frameInterval_ =
            frameInterval_ > 0.0 ? frameInterval_ + (interval - frameInterval_) * 0.25 : interval;
    const double wallTimeBound = frameInterval_ / 2.0;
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
    if (!luma || !chroma) {
        if (framesOnGpu())
            failFrameOnCard(text::Message(
                QT_TRANSLATE_NOOP("Message", "the graphics card cannot take the camera's planes")));
        return;
    }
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
    std::string inputLutText = "none"; // for a snapshot
    {
        std::lock_guard guard(settingsMutex_);
        uniforms = uniforms_;
        inputLutApplies = external && !decoding.forcedRec709 && inputLutTable_ != nullptr && inputLutTexture_;
        if (inputLutApplies) {
            inputLut = inputLutTable_;
            inputLutTexture = onFrameDevice(inputLutTexture_);
            params.inputLutSize = float(inputLutTable_->size);
            params.inputLutGamma = inputLutGamma_;
            params.transfer = qls::kTransferInputLut;
            inputLutText = inputLutFile_;
            if (style_.params.lut) {
                const std::string& styleLut = style_.params.lut->file;
                const int look = qlet::engine::protectedLUT(styleLut);
                if (styleLut == inputLutFile_ ||
                    (look != 0 && look == qlet::engine::protectedLUT(inputLutFile_)))
                    uniforms.lutAmount = 0;
            }
        }
        lutTexture = onFrameDevice(lutTexture_);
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

    // 7. Face tracker: made when a feature first needs faces, dropped when none does. The skin check
    // needs one too: its face samples come only from the tracked face's mesh.
    const bool faceNeeded = makeupEnabled() || facePointsEnabled() || uniforms.cleanAmount > 0.0f ||
                            skinCheckEnabled() || compositionNeedsFace();
    std::shared_ptr<qlet::perception::FaceSource> tracker;
    // A tracker no longer needed ends outside the object lock: its destructor joins the tracker's
    // queue (a model load or an analysis, up to half a second), while the main thread takes that lock
    // for its read-outs.
    std::shared_ptr<qlet::perception::FaceSource> released;
    {
        std::lock_guard guard(objectLock_);
        if (faceNeeded && !faceTracking_ && options_.makeFaceTracking)
            faceTracking_ = options_.makeFaceTracking();
        if (!faceNeeded) released = std::move(faceTracking_);
        tracker = faceTracking_;
    }
    released.reset();

    // 8. Perception intake; the only wait of the frame path is for the face points.
    perception_->startSkinForFrame(buffer, time);
    std::optional<qlet::perception::TrackedFace> face;
    if (tracker) {
        // Only the face-points overlay shows the pupils and irises.
        tracker->setIrisesWanted(facePointsEnabled());
        tracker->offerFrame(buffer, params, time, kFacePointsWait);
        face = tracker->pointsAtTime(time);
    }

    // 9. Framing: the vignette is told where the finished frame lies.
    const qlet::pipeline::CompositionView view = stepComposition(face, time, w, h);
    qlet::pipeline::applyCompositionToVignette(uniforms, view);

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
    // Makeup follows the points only while they still stand on the face the frame shows (MakeupGate):
    // points older than the prediction reaches for a moving face, or over a picture that no longer
    // looks like the face they were found on, take the makeup away at once, until landmarks of a newer
    // frame arrive; points held after a missed analysis keep it while the picture still agrees.
    qls::MakeupShape makeup{};
    const qlet::face::CameraPlanes planes = qlet::face::cameraPlanesOf(*buffer);
    if (makeupEnabled() && tracker) {
        std::optional<qlet::face::FaceTracker::Frame> tracked;
        if (face) {
            qlet::face::FaceEvidence evidence;
            evidence.meshTime = face->meshTime;
            evidence.runStart = face->runStart;
            evidence.unsupportedMotion = face->unsupportedMotion;
            evidence.agreement = qlet::face::signatureAgreement(
                face->signature,
                qlet::face::faceSignature(planes.lumaPlane, face->outlines[qlet::perception::kFaceOval],
                                          face->faceSize));
            const float share = makeupGate_.update(time, evidence);
            tracked.emplace();
            // Moved, not copied: nothing after this step reads the outlines.
            tracked->landmarks.outlines = std::move(face->outlines);
            tracked->landmarks.faceSize = face->faceSize;
            tracked->visibility = face->visibility * share;
        }
        makeup = qlet::face::makeMakeupShape(tracked, makeupSettings(*this, uniforms));
        // A drawn element makes the frame differ from the camera's own codes.
        if (makeup.lipsColor.w > 0.0f || makeup.blushColor.w > 0.0f || makeup.browStrength > 0.0f ||
            makeup.linerStrength > 0.0f || makeup.lashStrength > 0.0f || makeup.contourStrength > 0.0f)
            params.dither = 1;
    }
    if (face && (makeup.linerStrength > 0.0f || makeup.lashStrength > 0.0f) && buffer->planeData(0)) {
        qlet::face::snapLids(makeup, planes, face->faceSize, private_->lidSnap);
    } else {
        private_->lidSnap = qlet::face::LidSnapState{};
    }

    // 13. Skin model and mask.
    applyPerceptionSkin(uniforms);
    std::shared_ptr<gpu::Texture> personMask = onFrameDevice(perception_->personMask());
    if (!personMask) {
        personMask = emptyMask_;
        // Without a person mask, and with the neutral protection field, skin protection limits
        // nothing; said once here, the pixels need no hue angles for it.
        uniforms.skinProtection = 0.0f;
    }

    // 14. Cinema budget and the suspension latch.
    const qlet::pipeline::CinemaBudget budget =
        qlet::pipeline::cinemaBudget(qlet::pipeline::ThermalLevel(thermalLevel()));
    const bool effectWanted = denoiseStrength() > 0 || depthOfFieldEnabled();
    const qlet::gpu::CinemaSuspension::Decision decision = suspension_.update(budget, effectWanted);
    {
        std::lock_guard guard(budgetMutex_);
        lastBudget_ = budget;
    }
    // Depth: fed while depth of field is on and the cinema mode runs; depth of field is drawn once a
    // disparity map exists.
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
    qlet::pipeline::FocusTracker::Result focus;
    const std::shared_ptr<gpu::Texture> disparity =
        onFrameDevice(depth ? depth->latestDisparity(&focus) : nullptr);
    const std::int64_t dofAperture = aperture();
    const bool dofRuns = disparity != nullptr && dofAperture > 0;
    if (dofRuns) params.dither = 1;

    // 15. Automatic correction's frames: the buffer and copies of the parameters go to its queue.
    offerAutoFrame(buffer, params, uniforms, inputLut);

    // 16. Texture overlay: the layer plays while the amount is above 0; its texture is kept alive by
    // the command buffer that reads it.
    qls::TextureOverlay overlay{};
    std::shared_ptr<gpu::Texture> layerTexture = emptyMask_;
    {
        const std::int64_t amount = textureAmount();
        textureLayer_->setPlaying(amount > 0);
        textureLayer_->setLooping(textureLoop());
        textureLayer_->setDrawnSize(w, h);
        bool tiled = false;
        qls::float2 offset(0.0f, 0.0f);
        std::shared_ptr<gpu::Texture> layer =
            amount >= 1 ? textureLayer_->textureAtTime(time, tiled, offset) : nullptr;
        // A still picture the processor's frames had is copied to the card once.
        if (layer && layer->deviceKind() != device_->kind()) {
            if (carriedLayerFrom_.lock() != layer) {
                carriedLayer_ = onFrameDevice(layer);
                carriedLayerFrom_ = layer;
            }
            layer = carriedLayer_;
        }
        if (layer) {
            overlay = qlet::pipeline::makeTextureOverlay(layer->width(), layer->height(), w, h, tiled,
                                                         int(textureBlend()), double(amount),
                                                         double(textureScale()));
            overlay.offset = offset;
            params.dither = 1;
            layerTexture = std::move(layer);
        }
    }

    // 17. Format text, kept only when what it shows changes: the size, the pixel type, the matrix's and
    // the curve's names (the input LUT's chain while it applies), or a curve the buffer does not name.
    // A snapshot's settings keep it in its source wording.
    std::string formatText;
    {
        using text::Message;
        const text::Argument curve =
            inputLutApplies ? text::name("Log → LUT → sRGB")
            : decoding.curveName.empty()
                ? text::nested(Message::engine(QT_TRANSLATE_NOOP("Engine", "не указана")))
                : text::name(decoding.curveName);
        Message description =
            Message::engine(QT_TRANSLATE_NOOP("Engine", "%1×%2 · %3 · матрица %4 · кривая %5"),
                            text::number(w), text::number(h), qlet::gpu::pixelTypeName(buffer->format()),
                            text::name(decoding.matrixName), curve);
        formatText = description.logText();
        updateFormatDescription(std::move(description));
    }

    // 18. Targets.
    std::shared_ptr<gpu::Texture> output = nextOutputTexture(w, h);
    if (!output) {
        if (framesOnGpu())
            failFrameOnCard(text::Message(
                QT_TRANSLATE_NOOP("Message", "the graphics card cannot make the frame's textures")));
        return;
    }
    // 24 fps: the grade writes into the motion-blur source; without one the frame goes the usual way.
    std::shared_ptr<QLMotionBlur> motion;
    std::shared_ptr<gpu::Texture> motionSource;
    if (!decision.suspended && cinema24Enabled() && cameraSupports24()) {
        {
            std::lock_guard guard(motionMutex_);
            if (!motion_) motion_ = std::make_shared<QLMotionBlur>(device_, library_);
            motion = motion_;
        }
        motion->prepareWidth(w, h);
        motionSource = motion->beginFrame();
        if (motionSource) params.dither = 0;
    } else if (motion_) {
        motion_->reset();
    }
    const gpu::Size3 grid{std::uint32_t(w), std::uint32_t(h), 1};
    namespace grade = qlet::kernels::grade;

    // 19. Cinema command buffer: noise reduction first (the rest of the frame reads the denoised
    // planes), then depth of field on the staged frame. Noise reduction below strength 1, or in a
    // suspended cinema mode, runs nothing, and the first such frame forgets the history.
    const std::int64_t denoiseCap = std::min<std::int64_t>(denoiseStrength(), maxDenoiseStrength());
    const float denoise = decision.suspended ? 0.0f : float(denoiseCap);
    if (denoise < 1.0f && denoiseRan_) {
        denoisePasses_->reset();
        denoiseRan_ = false;
    }
    const bool cinemaRuns = dofRuns || denoise >= 1.0f;
    std::shared_ptr<gpu::Texture> stagedResult;
    if (cinemaRuns) {
        std::shared_ptr<gpu::CommandBuffer> cinema = queue_->commandBuffer();
        cinema->wallTimeBound = wallTimeBound;
        gpu::ComputeCommandEncoder& cinemaEncoder = cinema->computeCommandEncoder();
        int denoiseSlot = -1;
        if (denoise >= 1.0f) {
            denoiseSlot = denoisePasses_->encode(cinemaEncoder, luma, chroma, denoise);
            luma = denoisePasses_->lumaOutput();
            chroma = denoisePasses_->chromaOutput();
            denoiseRan_ = true;
        }
        if (dofRuns) {
            cinemaEncoder.setTexture(inputLutTexture, grade::kInputLutTexture);
            std::shared_ptr<gpu::Texture> staged = stagedTexture(w, h);
            cinemaEncoder.setComputePipelineState(pipelines_[kCameraToStaged]);
            cinemaEncoder.setTexture(luma, 0);
            cinemaEncoder.setTexture(chroma, 1);
            cinemaEncoder.setTexture(staged, 2);
            cinemaEncoder.setBytes(&uniforms, sizeof uniforms, 0);
            cinemaEncoder.setBytes(&params, sizeof params, 1);
            cinemaEncoder.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
            qls::DofUniforms dofUniforms = qlet::pipeline::makeDofUniforms(focus, dofAperture, w);
            dofUniforms.sampleCount = std::uint32_t(budget.discSamples);
            stagedResult = dof_.encode(cinemaEncoder, staged, disparity,
                                       onFrameDevice(perception_->figureMask()), dofUniforms);
        }
        cinemaEncoder.endEncoding();
        // The noise statistics go back to the estimate when the buffer is done.
        cinema->addCompletedHandler([owner = private_, denoiser = denoiseSlot >= 0 ? denoisePasses_ : nullptr,
                                     denoiseSlot](gpu::CommandBuffer& done) {
            if (denoiser && done.status() == gpu::CommandBufferStatus::completed)
                denoiser->finish(denoiseSlot);
            owner->statistics->cinemaFinished((done.gpuEndTime() - done.gpuStartTime()) * 1000.0, true);
        });
        cinema->commit();
    }

    // 20-21. Main command buffer: one encoder; side fields not computed are the neutral texture.
    std::shared_ptr<gpu::CommandBuffer> main = queue_->commandBuffer();
    main->wallTimeBound = wallTimeBound;
    gpu::ComputeCommandEncoder* encoder = &main->computeCommandEncoder();
    // Glow and the side fields, each only when its amount is not zero; from the staged frame when
    // there is one.
    qlet::gpu::FieldInputs fieldInputs;
    fieldInputs.luma = luma;
    fieldInputs.chroma = chroma;
    fieldInputs.staged = stagedResult;
    fieldInputs.personMask = personMask;
    fieldInputs.inputLut = inputLutTexture;
    fieldInputs.uniforms = &uniforms;
    fieldInputs.params = &params;
    fieldInputs.width = w;
    fieldInputs.height = h;
    const qlet::gpu::FrameFields fields =
        glowPasses_->encodeFrame(*encoder, fieldInputs, pipelines_[kGlowPrefilterStaged]);
    encoder->setTexture(inputLutTexture, grade::kInputLutTexture);
    encoder->setComputePipelineState(stagedResult ? pipelines_[kProcessStagedFrame]
                                                  : pipelines_[kProcessCameraFrame]);
    encoder->setTexture(luma, grade::kLumaTexture);
    encoder->setTexture(chroma, grade::kChromaTexture);
    encoder->setTexture(motionSource ? motionSource : output, grade::kOutputTexture);
    if (stagedResult) encoder->setTexture(stagedResult, grade::kStagedTexture);
    encoder->setTexture(personMask, grade::kMaskTexture);
    encoder->setTexture(fields.bloom, grade::kBloomTexture);
    encoder->setTexture(fields.halation, grade::kHalationTexture);
    encoder->setTexture(fields.protection, grade::kProtectionTexture);
    encoder->setTexture(fields.clean, grade::kCleanTexture);
    encoder->setTexture(fields.recovery, grade::kRecoveryTexture);
    encoder->setTexture(layerTexture, grade::kLayerTexture);
    encoder->setTexture(fields.detail, grade::kDetailTexture);
    encoder->setTexture(lutTexture, grade::kCreativeLutTexture);
    encoder->setBytes(&uniforms, sizeof uniforms, grade::kUniformsBuffer);
    encoder->setBytes(&params, sizeof params, grade::kFrameBuffer);
    encoder->setBytes(&makeup, sizeof makeup, grade::kMakeupBuffer);
    encoder->setBytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
    encoder->dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);

    // 23. Snapshot: the grade again into three readable pictures, before any preview overlay: the
    // unprocessed input, the output and the skin-mask view.
    std::optional<std::filesystem::path> snapshotDirectory;
    SnapshotCompletion snapshotCompletion;
    // A frame on a lost device takes none: its pictures would not be the frame.
    if (!private_->deviceLost.load(std::memory_order_acquire)) {
        std::lock_guard guard(private_->frameMutex);
        snapshotDirectory = std::exchange(private_->snapshotDirectory, std::nullopt);
        snapshotCompletion = std::exchange(private_->snapshotCompletion, nullptr);
    }
    std::array<std::shared_ptr<gpu::Texture>, 3> snapshotPictures;
    // A snapshot shows what the preview shows: a camera looking at the user mirrored, a file as it
    // was recorded.
    bool snapshotMirrored = true;
    if (snapshotDirectory) {
        {
            std::lock_guard guard(objectLock_);
            snapshotMirrored = external || !camera_ || !camera_->isFile;
        }
        std::array<qls::CameraFrameParams, 3> variants{params, params, params};
        variants[0].compareSplit = 1.0f;
        variants[0].dither = 0;
        variants[0].showSkinMask = 0;
        variants[2].showSkinMask = 1;
        for (std::size_t i = 0; i < snapshotPictures.size(); ++i) {
            snapshotPictures[i] = makeSnapshotTexture(*device_, w, h);
            encoder->setTexture(snapshotPictures[i], grade::kOutputTexture);
            encoder->setBytes(&variants[i], sizeof variants[i], grade::kFrameBuffer);
            encoder->dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
        }
    }

    // 22. Preview parameters and target.
    const bool skinCheck = skinCheckEnabled();
    const bool overlayNeeded = skinCheck || compareEnabled() || showSkinMask();
    qls::CameraFrameParams previewParams = params;
    previewParams.compareSplit = compareEnabled() ? 0.5f : 0.0f;
    previewParams.showSkinMask = showSkinMask() ? 1 : 0;
    previewParams.skinCheck = skinCheck ? 1 : 0;
    previewParams.scope = skinCheck && params.frame % 3 == 0 ? (vectorscopeZoom() >= 2 ? 2 : 1) : 0;
    std::shared_ptr<gpu::Texture> preview = overlayNeeded ? previewTextureFor(*output) : output;

    // 26. 24 fps: the main buffer goes now; the last buffer blurs and dithers into the output.
    std::shared_ptr<gpu::CommandBuffer> last = main;
    auto accumulated = std::make_shared<std::atomic<double>>(0.0);
    if (motionSource) {
        encoder->endEncoding();
        main->addCompletedHandler([accumulated](gpu::CommandBuffer& done) {
            accumulated->fetch_add((done.gpuEndTime() - done.gpuStartTime()) * 1000.0);
        });
        main->commit();
        last = queue_->commandBuffer();
        last->wallTimeBound = wallTimeBound;
        last->addCompletedHandler([owner = private_, countsFrame = !cinemaRuns](gpu::CommandBuffer& done) {
            owner->statistics->cinemaFinished((done.gpuEndTime() - done.gpuStartTime()) * 1000.0,
                                              countsFrame);
        });
        std::shared_ptr<gpu::Texture> blurred =
            motion->encodeBlur(*last, QLMotionBlurStrength(shutterAngle()), time);
        encoder = &last->computeCommandEncoder();
        encoder->setTexture(inputLutTexture, grade::kInputLutTexture);
        const std::int32_t ditherOn = 1;
        encoder->setComputePipelineState(pipelines_[kDitherToOutput]);
        encoder->setTexture(blurred ? blurred : motionSource, 0);
        encoder->setTexture(output, 1);
        encoder->setBytes(&params.frame, sizeof params.frame, 0);
        encoder->setBytes(&ditherOn, sizeof ditherOn, 1);
        encoder->dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
    }

    // 24. Preview overlay.
    if (overlayNeeded && preview) {
        encoder->setComputePipelineState(pipelines_[kPreviewOverlay]);
        encoder->setTexture(luma, 0);
        encoder->setTexture(chroma, 1);
        encoder->setTexture(output, 2);
        encoder->setTexture(preview, 3);
        encoder->setTexture(personMask, 4);
        encoder->setBytes(&uniforms, sizeof uniforms, 0);
        encoder->setBytes(&previewParams, sizeof previewParams, 1);
        encoder->setBuffer(scopeBuffer_, 0, 2);
        encoder->dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
    }

    // 27. Composition: turn, crop and bars, skipped for an untouched frame without bars.
    std::shared_ptr<gpu::Texture> finalOutput = output;
    std::shared_ptr<gpu::Texture> finalPreview = preview;
    const float barShare = qlet::pipeline::cinemaBarShare(w, h, cinemaBarsRatio());
    if (!view.isIdentity() || barShare > 0.0f) {
        qls::CompositionUniforms composition = qlet::pipeline::compositionUniforms(view, w, h);
        composition.bars.x = barShare;
        encoder->setComputePipelineState(pipelines_[kComposeFrame]);
        encoder->setBytes(&composition, sizeof composition, 0);
        const auto compose = [&](const std::shared_ptr<gpu::Texture>& from,
                                 const std::shared_ptr<gpu::Texture>& into) {
            encoder->setTexture(from, 0);
            encoder->setTexture(into, 1);
            encoder->dispatchThreads(grid, qlet::kernels::kComposeThreadgroup);
        };
        finalOutput = composedTextureFrom(compositionPool_, *output);
        compose(output, finalOutput);
        if (preview != output) {
            finalPreview = composedTextureFrom(compositionPreviewPool_, *preview);
            compose(preview, finalPreview);
        } else {
            finalPreview = finalOutput;
        }
        if (snapshotDirectory && snapshotPictures[1]) {
            std::shared_ptr<gpu::Texture> composed = makeSnapshotTexture(*device_, w, h);
            compose(snapshotPictures[1], composed);
            snapshotPictures[1] = composed;
        }
    }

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
            encoder->setComputePipelineState(pipelines_[kLinearForSrgbClient]);
            encoder->setTexture(finalOutput, 0);
            encoder->setTexture(copy, 1);
            encoder->setBytes(&params.frame, sizeof params.frame, 0);
            encoder->dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
            published[1] = copy;
        }
        if (published[0] || published[1]) publishTo = syphon_;
    } else {
        syphonHasClients_.store(false);
        if (syphon_) replaceFrameServer(nullptr);
    }
    encoder->endEncoding();

    // 29. The vectorscope's counts, kept and cleared before the frame's slot is given back.
    if (overlayNeeded && preview && previewParams.scope != 0) {
        last->addCompletedHandler([owner = private_](gpu::CommandBuffer& done) {
            owner->takeScopeCounts(done.status() == gpu::CommandBufferStatus::completed);
        });
    }

    // What the host reads of the frame comes back in this buffer: the device's own memory on the
    // processor, a copy recorded after the frame's last dispatch on a graphics card.
    const std::shared_ptr<gpu::Texture> shownPreview = last->readBack(finalPreview);
    const std::shared_ptr<gpu::Texture> shownOutput =
        finalOutput == finalPreview ? shownPreview : last->readBack(finalOutput);
    for (auto& texture : published)
        if (texture) texture = last->readBack(texture);
    for (auto& picture : snapshotPictures)
        if (picture) picture = last->readBack(picture);

    // 29. Snapshot text, built with the frame it describes.
    std::string snapshotText;
    if (snapshotDirectory)
        snapshotText =
            snapshotSettings(formatText, inputLutText, params.inputLutGamma, perception_->skinModel(), view);

    // 30. The last completion handler: statistics, the newest frame, publishing, the slot, then the
    // snapshot. It holds the shared part of the engine only.
    std::shared_ptr<TakenSnapshot> snapshot;
    if (snapshotDirectory)
        snapshot = std::make_shared<TakenSnapshot>(
            TakenSnapshot{std::move(*snapshotDirectory), snapshotPictures, std::move(snapshotText),
                          snapshotMirrored, std::move(snapshotCompletion)});
    last->addCompletedHandler([owner = private_, slot, shownPreview, shownOutput, publishTo, published,
                               accumulated, snapshot, onCard = framesOnGpu()](gpu::CommandBuffer& done) {
        const bool ok = done.status() == gpu::CommandBufferStatus::completed;
        if (!ok && !owner->frameFailureLogged.exchange(true))
            platform::log(platform::LogLevel::Warning, "engine",
                          "A frame failed on the device: " + done.error());
        // A lost device, and any failure of a graphics card, hands the frames to the processor: the
        // card would fail the next ones too.
        const bool handOver = !ok && (onCard || done.deviceLost());
        // A failed frame's pictures are not the frame, so its snapshot is not written. When the card
        // failed it goes back as pending before the owner hears of it, so the engine that follows
        // takes it; any other failure answers it now.
        if (!ok && snapshot) {
            if (handOver)
                owner->addSnapshotRequest(std::move(snapshot->directory), std::move(snapshot->completion),
                                          false);
            else
                answerSnapshotFailure(std::move(snapshot->completion), owner->mainQueue);
        }
        if (handOver) {
            // The device's own words say what failed.
            text::Message reason =
                done.deviceLost()
                    ? text::Message(QT_TRANSLATE_NOOP("Message", "the graphics card was lost: %1"),
                                    text::name(done.error()))
                    : text::Message(QT_TRANSLATE_NOOP("Message", "the graphics card failed a frame: %1"),
                                    text::name(done.error()));
            if (const std::function<void()> heard = owner->recordDeviceLost(std::move(reason))) heard();
        }
        const double milliseconds = (done.gpuEndTime() - done.gpuStartTime()) * 1000.0 + accumulated->load();
        if (owner->statistics->frameFinished(milliseconds, ok && shownPreview && shownOutput)) {
            std::lock_guard guard(owner->frameMutex);
            owner->latest = shownPreview;
            owner->latestOutput = shownOutput;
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
                frame.format =
                    i == 1 ? platform::PublishedPixelFormat::bgr10a2 : platform::PublishedPixelFormat::bgra8;
                frame.width = texture->width();
                frame.height = texture->height();
                frame.pixels = staging.data();
                frame.bytesPerRow = row;
                publishTo->publishFrame(frame);
            }
        }
        owner->framesFinished.fetch_add(1);
        slot->release();
        // The files are written after the frame's own hand-over, so the next frame need not wait.
        if (ok && snapshot)
            writeSnapshot(readSnapshotPictures(snapshot->pictures), snapshot->text, snapshot->directory,
                          snapshot->mirrored, std::move(snapshot->completion), owner->mainQueue);
    });
    last->commit();
}
