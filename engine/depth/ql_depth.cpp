#include "engine/depth/ql_depth.h"

#include "engine/depth/depth_standin.h"
#include "platform/gpu/pixel_format.h"
#include "platform/log/log.h"

#include <chrono>

using namespace tavrilo;
using tavrilo::platform::LogLevel;

namespace {

double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

QLDepth::QLDepth(std::shared_ptr<gpu::Device> device, std::weak_ptr<QLPerception> perception,
                 std::function<double()> clock)
    : device_(std::move(device)), perception_(std::move(perception)), clock_(std::move(clock)) {
    if (!clock_) clock_ = steadyNow;
    queue_ = std::make_unique<platform::SerialQueue>("Quillet.depth");
}

QLDepth::~QLDepth() { queue_.reset(); }

void QLDepth::waitForIdle() {
    queue_->sync([] {});
}

void QLDepth::start() {
    int idle = kIdle;
    if (!state_.compare_exchange_strong(idle, kLoading)) return;
    queue_->async([this] { load(); });
}

void QLDepth::load() {
    const double start = clock_();
    // The estimator stands on person segmentation: it is ready when the person network is.
    std::optional<text::Message> reason;
    if (std::shared_ptr<QLPerception> perception = perception_.lock()) {
        perception->waitForIdle();
        if (!perception->personReady()) reason = perception->personFailure().value_or(personModelMissing());
    } else {
        reason = text::Message::engine(QT_TRANSLATE_NOOP("Engine", "нет анализа кадра"));
    }
    if (reason) {
        platform::log(LogLevel::Warning, "depth", "Depth unavailable: " + reason->logText());
        {
            std::lock_guard guard(mutex_);
            failure_ = reason;
        }
        state_.store(kFailed);
        return;
    }
    loadMilliseconds_.store((clock_() - start) * 1000.0);
    state_.store(kReady);
}

std::optional<text::Message> QLDepth::failure() const {
    std::lock_guard guard(mutex_);
    return failure_;
}

void QLDepth::offerFrame(const std::shared_ptr<platform::PixelBuffer>& buffer) {
    if (!buffer || state_.load() != kReady) return;
    const double now = clock_();
    if (now - lastStart_ < interval_.load()) return;
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true)) return;
    lastStart_ = now;
    // The stand-in reads the person mask, not the pixels; the buffer is kept for the estimate's
    // lifetime as a network would need it.
    queue_->async([this, buffer] {
        estimate();
        busy_.store(false);
    });
}

void QLDepth::estimate() {
    const double start = clock_();
    std::shared_ptr<QLPerception> perception = perception_.lock();
    if (!perception) return;
    if (resetTracker_.exchange(false)) tracker_.reset();
    const qlet::pipeline::Plane<float> mask = perception->personMaskCopy();
    const std::optional<qlet::pipeline::FaceBox> face = perception->faceBox();
    const qlet::pipeline::Plane<float> disparity = qlet::depth::standInDisparity(mask, face);
    if (disparity.values.empty()) return; // no person mask yet: the previous map stays
    auto newMap = [&] {
        auto descriptor =
            gpu::TextureDescriptor::texture2D(gpu::PixelFormat::r16Float, disparity.width, disparity.height);
        descriptor.usage = gpu::usageShaderRead;
        descriptor.storageMode = gpu::StorageMode::shared;
        return device_->newTexture(descriptor);
    };
    // New maps also when the frames moved to another device (the processor's first, then a card's).
    if (!maps_[0] || maps_[0]->width() != disparity.width || maps_[0]->height() != disparity.height ||
        maps_[0]->deviceKind() != device_->kind()) {
        for (auto& texture : maps_)
            texture = newMap();
    }
    halves_.resize(disparity.values.size());
    for (std::size_t i = 0; i < halves_.size(); ++i)
        halves_[i] = gpu::floatToHalf(disparity.values[i]);
    mapIndex_ = (mapIndex_ + 1) % 2;
    std::shared_ptr<gpu::Texture>& map = maps_[std::size_t(mapIndex_)];
    // A frame still in flight may hold the map published two estimates ago (a busy machine delays its
    // commands): it gets a fresh texture rather than being rewritten under that frame. Once
    // unpublished, nothing new can take the old one, so a single owner here means nobody reads it.
    if (map && map.use_count() > 1) map = newMap();
    if (!map || !map->replaceRegion(gpu::Region{0, 0, 0, disparity.width, disparity.height, 1}, 0,
                                    halves_.data(), std::size_t(disparity.width) * 2)) {
        platform::log(LogLevel::Warning, "depth", "Depth: unexpected output");
        return;
    }
    const qlet::pipeline::FocusTracker::Result focus = tracker_.update(disparity, &mask, face, clock_());
    {
        std::lock_guard guard(mutex_);
        published_ = map;
        focus_ = focus;
    }
    milliseconds_.store((clock_() - start) * 1000.0);
}

std::shared_ptr<gpu::Texture> QLDepth::latestDisparity(qlet::pipeline::FocusTracker::Result* focus) const {
    std::lock_guard guard(mutex_);
    if (focus != nullptr) *focus = focus_;
    return published_;
}

void QLDepth::reset() {
    std::lock_guard guard(mutex_);
    published_.reset();
    focus_ = {};
    resetTracker_.store(true);
}
