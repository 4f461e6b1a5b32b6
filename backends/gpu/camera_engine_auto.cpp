// Automatic correction: the frame collection beside the frame loop, the solve, the proposed values
// and the variant previews. Everything but the hand-over runs on the automatic-correction queue.
#include "backends/gpu/camera_engine.h"
#include "core/analysis/auto_preview.h"
#include "core/analysis/auto_summary.h"
#include "core/pipeline/uniforms.h"
#include "core/skin/skin_model.h"
#include "core/style/settings.h"

#include <algorithm>
#include <utility>

using namespace tavrilo;

namespace {

// A collection ends at whichever comes first: this many sampled frames, or kCollectionSeconds
// after it starts.
constexpr std::uint64_t kCollectionFrames = 20;
constexpr double kCollectionSeconds = 3.0;

// The G channel of an RGBA8 mask, where skin may be; empty when the texture cannot be read.
qlet::analysis::AutoMask maskSnapshot(const gpu::Texture& mask) {
    // The mask starts empty and is returned empty on any early exit, so callers always get a
    // usable value, even when there is no skin area.
    qlet::analysis::AutoMask snapshot;
    // Only RGBA8 masks are read; any other format gives an empty mask rather than a wrong channel.
    if (mask.pixelFormat() != gpu::PixelFormat::rgba8Unorm) return snapshot;
    const int w = mask.width();
    const int h = mask.height();
    if (w < 1 || h < 1) return snapshot;
    // The buffer holds w*h*4 bytes, read with a row stride of w*4. For example, a 2x2 mask needs
    // 16 bytes.
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    if (!mask.getBytes(rgba.data(), std::size_t(w) * 4, gpu::Region{0, 0, 0, w, h, 1}, 0)) return snapshot;
    snapshot.values.resize(std::size_t(w) * std::size_t(h));
    // Pixel i occupies bytes 4i to 4i+3, so byte 4i+1 is its G value; a 2x2 mask keeps 4 values.
    for (std::size_t i = 0; i < snapshot.values.size(); ++i)
        snapshot.values[i] = rgba[4 * i + 1];
    snapshot.width = w;
    snapshot.height = h;
    return snapshot;
}

} // namespace

void QLCameraEngine::collectFramesThen(FramesCompletion completion) {
    // The mask's pixels are copied here, at once: perception rewrites its few mask textures in turn,
    // and the automatic-correction queue may still be busy with an earlier solve.
    const std::shared_ptr<gpu::Texture> texture = perception_ ? perception_->personMask() : nullptr;
    // With no perception or no mask texture, sampling gets an empty mask.
    qlet::analysis::AutoMask mask = texture ? maskSnapshot(*texture) : qlet::analysis::AutoMask{};
    autoQueue_->async([this, completion = std::move(completion), mask = std::move(mask)]() mutable {
        startCollection(std::move(completion), std::move(mask));
    });
}

void QLCameraEngine::startCollection(FramesCompletion completion, qlet::analysis::AutoMask mask) {
    // A request that arrives while a collection runs is discarded, and its completion is never
    // called.
    if (autoCollecting_.load()) return; // dropped: one collection at a time
    // Frames left over from an earlier collection are cleared before the new completion and mask
    // are stored.
    autoFrames_.clear();
    framesCompletion_ = std::move(completion);
    autoMask_ = std::move(mask);
    // The count before the flag: the frame loop checks the flag first.
    autoFramesTaken_.store(0);
    autoCollecting_.store(true);
    // The collection number ties the timer to this run. If run 1 ends at 20 frames after 1 s and
    // run 2 starts at 2 s, run 1's timer still fires at 3 s, but it sees 1 != 2 and leaves run 2
    // alone.
    const std::uint64_t collection = ++autoCollection_;
    autoQueue_->asyncAfter(kCollectionSeconds, [this, collection] {
        // On the timer path, the collection ends with however many frames were sampled, which may
        // be none.
        if (autoCollecting_.load() && autoCollection_ == collection) finishCollection();
    });
}

void QLCameraEngine::offerAutoFrame(const std::shared_ptr<platform::PixelBuffer>& buffer,
                                    const qls::CameraFrameParams& params,
                                    const qls::PipelineUniforms& uniforms,
                                    const std::shared_ptr<const qlet::lut::CubeLut>& inputLut) {
    // These checks run on the frame loop's thread, so a frame costs nothing unless a collection
    // wants it.
    if (!autoCollecting_.load() || autoFramesTaken_.load() >= kCollectionFrames) return;
    // The frame is counted when it is queued, not when it is sampled, so the loop stops queuing
    // once the count reaches kCollectionFrames.
    autoFramesTaken_.fetch_add(1);
    autoQueue_->async(
        [this, buffer, params, uniforms, inputLut] { collectAutoFrame(buffer, params, uniforms, inputLut); });
}

void QLCameraEngine::collectAutoFrame(const std::shared_ptr<platform::PixelBuffer>& buffer,
                                      const qls::CameraFrameParams& params,
                                      const qls::PipelineUniforms& uniforms,
                                      const std::shared_ptr<const qlet::lut::CubeLut>& inputLut) {
    // A frame queued before finishCollection but run after it is ignored here.
    if (!autoCollecting_.load() || !buffer) return; // late: its collection has ended
    // The grid size is stored on every frame; variantsFor renders its previews at the size left by
    // the last sampled frame.
    const qlet::analysis::AutoGrid grid = qlet::analysis::autoGrid(buffer->width(), buffer->height());
    autoGridWidth_ = std::uint64_t(grid.columns);
    autoGridHeight_ = std::uint64_t(grid.rows);
    qlet::analysis::AutoFrame frame;
    // Every frame of a collection is sampled against the single mask snapshot taken when the
    // collection started.
    qlet::analysis::sampleAutoFrame(cameraPlanesOf(*buffer), params, uniforms, inputLut.get(), autoMask_,
                                    frame);
    autoFrames_.push_back(std::move(frame));
    // The frame that reaches kCollectionFrames ends the collection at once, before the timer does.
    if (autoFrames_.size() >= kCollectionFrames) finishCollection();
}

void QLCameraEngine::finishCollection() {
    // The flag is cleared first, so any frames still queued are dropped by collectAutoFrame.
    autoCollecting_.store(false);
    FramesCompletion completion = std::exchange(framesCompletion_, nullptr);
    // The exchanges leave the completion and frame list empty for the next collection. The
    // completion runs on the automatic-correction queue.
    const qlet::analysis::AutoFrames frames = std::exchange(autoFrames_, {});
    if (completion) completion(frames);
}

void QLCameraEngine::runAutoWithCompletion(AutoCompletion completion) {
    // The solve, the proposed values and the previews all run inside the frames completion on the
    // automatic-correction queue; only the final call is posted to the main queue.
    collectFramesThen([this, completion = std::move(completion)](const qlet::analysis::AutoFrames& frames) {
        const qlet::analysis::AutoResult result = qlet::analysis::solveAuto(frames);
        tavrilo::text::Message summary;
        std::map<std::string, std::int64_t> values =
            qlet::analysis::autoValuesForResult(result, frames.size(), &summary);
        std::shared_ptr<const QLAutoVariants> variants;
        // With no frames, no previews are made and the completion receives a null variants
        // pointer.
        if (!frames.empty()) variants = variantsFor(result, values, frames);
        platform::postOrRun(options_.mainQueue,
                            [completion, values = std::move(values), summary = std::move(summary),
                             variants = std::move(variants)] { completion(values, summary, variants); });
    });
}

std::shared_ptr<const QLAutoVariants>
QLCameraEngine::variantsFor(const qlet::analysis::AutoResult& result,
                            const std::map<std::string, std::int64_t>& values,
                            const qlet::analysis::AutoFrames& frames) {
    // Local copies are taken under settingsMutex_, so rendering the previews never holds the lock
    // and never changes the live settings.
    qlet::style::StyleDocument style;
    qlet::style::SceneCorrection scene;
    {
        std::lock_guard guard(settingsMutex_);
        style = style_;
        scene = correction_;
    }
    // Through the setting path's own rules; a refused value is simply not in the previews.
    std::vector<tavrilo::text::Message> warnings;
    // Each proposed value goes through applyOverride as a string; the warnings it collects are not
    // passed on.
    for (const auto& [key, value] : values)
        qlet::style::applyOverride(style, scene, key, std::to_string(value), warnings);

    auto variants = std::make_shared<QLAutoVariants>();
    // Variant axis 1 varies the tint; any other axis varies the temperature.
    const bool tint = result.variantAxis == 1;
    variants->key = tint ? "tint" : "temperature";
    variants->titles = qlet::analysis::autoVariantTitles(result.variantAxis);
    // A reference into the copied scene, so each write below changes what buildUniforms sees.
    std::int32_t& varied = tint ? scene.tint : scene.temperature;
    const std::int32_t base = varied;
    // Worked example: a temperature base of 95 with a step of 10 gives 85, 95 and 105, and the
    // last is clamped to 100.
    const std::int32_t step = tint ? 8 : 10;
    static const qlet::analysis::AutoFrame kNoSamples;
    // For 20 frames this is frames[10]; kNoSamples stands in only when the list is empty.
    const qlet::analysis::AutoFrame& middle = frames.empty() ? kNoSamples : frames[frames.size() / 2];
    for (const std::int32_t offset : {-step, 0, step}) {
        varied = std::clamp(base + offset, -100, 100);
        qls::PipelineUniforms uniforms = qlet::pipeline::buildUniforms(style.params, scene);
        applyPerceptionSkin(uniforms);
        variants->values.push_back(varied);
        variants->images.push_back(qlet::analysis::renderAutoFrame(middle, std::int32_t(autoGridWidth_),
                                                                   std::int32_t(autoGridHeight_), uniforms));
    }
    return variants;
}
