// The skin check beside the frame loop and the vectorscope's counts.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/camera_engine_private.h"
#include "qls_scope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace tavrilo;

namespace {

// The tolerance handed to each skin check.
constexpr float kCheckTolerance = 7.0f;
// Two blocks of kScopeBins counters: every pixel's counts first, then the skin pixels' counts, as
// vectorscopeImageFromCounts splits them.
constexpr std::size_t kScopeCounters = 2 * std::size_t(qls::kScopeBins);

// Never below 1, so the log1p divisor is never log1p(0) = 0. Empty or all-zero counts give 1, and
// a largest count of 1 also gives 1.
std::uint32_t largestOf(std::span<const std::uint32_t> counts) {
    const std::uint32_t largest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return largest < 2 ? 1 : largest;
}

// Clamps to [0, 1] before scaling, so 1.4 gives 255, -0.2 gives 0 and 0.5 gives lround(127.5) =
// 128.
std::uint8_t byteOf(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

} // namespace

// Bin i fills the four bytes at 4 * i. Counts shorter than both blocks leave the freshly resized,
// all-zero pixels.
QLVectorscopeImage vectorscopeImageFromCounts(std::span<const std::uint32_t> counts) {
    const std::size_t bins = std::size_t(qls::kScopeBins);
    QLVectorscopeImage image;
    image.pixels.resize(QLVectorscopeImage::kBytesPerRow * QLVectorscopeImage::kSize);
    if (counts.size() < 2 * bins) return image;
    const std::span<const std::uint32_t> all = counts.first(bins);
    const std::span<const std::uint32_t> skin = counts.subspan(bins, bins);
    const double logAll = std::log1p(double(largestOf(all)));
    const double logSkin = std::log1p(double(largestOf(skin)));
    for (std::size_t i = 0; i < bins; ++i) {
        // Counts are log-scaled against their block's largest. A filled bin starts at 0.35 for all
        // pixels and 0.5 for skin, so faint bins stay visible. The largest all-pixel bin with no
        // skin gives c = 1, b = 0, o = 0.85, which is bytes 217, 217, 217, 255. The largest skin
        // bin gives b = 1, o = 0, which is bytes 255, 140, 51, 255.
        const double c = all[i] > 0 ? 0.35 + 0.65 * std::log1p(double(all[i])) / logAll : 0.0;
        const double b = skin[i] > 0 ? 0.5 + 0.5 * std::log1p(double(skin[i])) / logSkin : 0.0;
        const double o = 0.85 * c * (1.0 - b);
        std::uint8_t* pixel = image.pixels.data() + 4 * i;
        pixel[0] = byteOf(b + o);
        pixel[1] = byteOf(0.55 * b + o);
        pixel[2] = byteOf(0.2 * b + o);
        pixel[3] = byteOf(c * (1.0 - b) + b);
    }
    return image;
}

// Does nothing without a buffer. Otherwise it copies kScopeCounters words from the buffer contents
// when keep is set. It then always zeroes them, so the next counting starts from nothing.
void QLCameraEngine::Private::takeScopeCounts(bool keep) {
    if (!scopeBuffer) return;
    auto* counters = static_cast<std::uint32_t*>(scopeBuffer->contents());
    if (keep) {
        std::lock_guard guard(scopeMutex);
        scopeCounts.assign(counters, counters + kScopeCounters);
    }
    std::memset(counters, 0, kScopeCounters * sizeof(std::uint32_t));
}

void QLCameraEngine::takeScopeCounts(bool keep) { private_->takeScopeCounts(keep); }

// Returns a copy taken under scopeMutex, so callers never share the vector being replaced.
std::vector<std::uint32_t> QLCameraEngine::scopeCounts() const {
    std::lock_guard guard(private_->scopeMutex);
    return private_->scopeCounts;
}

std::optional<QLVectorscopeImage> QLCameraEngine::vectorscopeImage() const {
    const std::vector<std::uint32_t> counts = scopeCounts();
    // Until counts have been kept once there is no image.
    if (counts.empty()) return std::nullopt;
    return vectorscopeImageFromCounts(counts);
}

// Copies of what a check reads, taken on the calling thread.
struct QLCameraEngine::SkinCheckInputs {
    std::vector<qlet::skin::FaceSample> samples;
    qls::float2 frameSize;
    qlet::skin::SkinModel model;
    qlet::style::Style look;
    qlet::style::SceneCorrection scene;
};

// Face samples and the skin model are read before the settings lock. Only the style and correction
// are copied under settingsMutex_.
QLCameraEngine::SkinCheckInputs QLCameraEngine::skinCheckInputs() const {
    SkinCheckInputs inputs;
    inputs.samples = perception_->faceSamples(&inputs.frameSize);
    inputs.model = perception_->skinModel();
    std::lock_guard guard(settingsMutex_);
    inputs.look = style_.params;
    inputs.scene = correction_;
    return inputs;
}

void QLCameraEngine::checkSkinWithCompletion(SkinCheckCompletion completion) {
    // The inputs are captured on the calling thread when the call is made. The check on
    // skinCheckQueue_ sees that moment's state even if settings change later.
    skinCheckQueue_->async(
        [inputs = skinCheckInputs(), completion = std::move(completion), mainQueue = options_.mainQueue] {
            std::shared_ptr<const QLSkinCheck> result;
            if (const auto check = qlet::skin::checkSkin(inputs.samples, inputs.frameSize, inputs.look,
                                                         inputs.scene, inputs.model, kCheckTolerance))
                result = std::make_shared<const QLSkinCheck>(*check);
            platform::postOrRun(mainQueue, [completion, result] { completion(result); });
        });
}

void QLCameraEngine::autoSkinStepWithCompletion(SkinStepCompletion completion) {
    skinCheckQueue_->async(
        [inputs = skinCheckInputs(), completion = std::move(completion), mainQueue = options_.mainQueue] {
            // Stays nullopt when autoSkinStep gives no step. Otherwise it holds only the keys
            // whose new value differs, so it may be empty while done is true.
            std::optional<std::map<std::string, std::int64_t>> changes;
            bool done = false;
            if (const auto step = qlet::skin::autoSkinStep(inputs.samples, inputs.frameSize, inputs.look,
                                                           inputs.scene, inputs.model)) {
                changes.emplace();
                const qlet::style::ZoneAdjustment& skin = inputs.look.zones.skin;
                const auto note = [&](const char* key, std::int32_t now, std::int32_t next) {
                    if (next != now) (*changes)[key] = next;
                };
                note("tint", inputs.scene.tint, step->tint);
                note("zones.skin.tint", skin.tint, step->skinTint);
                note("zones.skin.saturation", skin.saturation, step->skinSaturation);
                note("zones.skin.exposure", skin.exposure, step->skinExposure);
                done = step->done;
            }
            platform::postOrRun(mainQueue,
                                [completion, changes = std::move(changes), done] { completion(changes, done); });
        });
}
