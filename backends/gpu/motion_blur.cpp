#include "backends/gpu/motion_blur.h"

#include "platform/gpu/kernel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace tavrilo;

namespace {

// How much of the previous frame the strongest blur mixes in: equal parts, a shutter open for the
// whole frame interval.
constexpr float kLongestShutterShare = 0.5f;

struct BlurParams {
    float previousShare;
};

// T0 the current frame, T1 the previous frame, T2 the blurred frame; B0 BlurParams.
void motionBlurRow(const gpu::Arguments& a, gpu::RowSegment s) {
    const gpu::cpu::Texture& current = a.texture(0);
    const gpu::cpu::Texture& previous = a.texture(1);
    const gpu::cpu::Texture& out = a.texture(2);
    const float share = a.constant<BlurParams>(0).previousShare;
    constexpr int kChunk = 256;
    for (std::uint32_t start = 0; start < s.count; start += kChunk) {
        const int n = int(std::min<std::uint32_t>(kChunk, s.count - start));
        const int x = int(s.x + start);
        float c[4][kChunk], p[4][kChunk];
        float* const cs[4] = {c[0], c[1], c[2], c[3]};
        float* const ps[4] = {p[0], p[1], p[2], p[3]};
        current.readRow(x, int(s.y), n, cs);
        previous.readRow(x, int(s.y), n, ps);
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < n; ++i)
                c[k][i] += (p[k][i] - c[k][i]) * share;
        const float* const outs[4] = {c[0], c[1], c[2], c[3]};
        out.writeRow(x, int(s.y), n, outs);
    }
}

const gpu::KernelDescriptor kMotionBlurKernels[] = {{"motionBlur", &gpu::perRow<&motionBlurRow>}};

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::int64_t QLMotionBlurStrength(std::int64_t shutterAngle) {
    const double angle = double(std::clamp<std::int64_t>(shutterAngle, 90, 270));
    const double strength = std::round((angle / 360.0 - 0.093) / 0.00747);
    return std::clamp<std::int64_t>(std::int64_t(strength), 1, 100);
}

QLMotionBlur::QLMotionBlur(std::shared_ptr<gpu::Device> device) : device_(std::move(device)) {
    queue_ = std::make_unique<platform::SerialQueue>("Quillet.motionblur");
}

QLMotionBlur::~QLMotionBlur() {
    queue_.reset();
    releaseSource();
}

void QLMotionBlur::waitForIdle() {
    queue_->sync([] {});
}

std::optional<std::string> QLMotionBlur::failure() const {
    std::lock_guard guard(failureMutex_);
    return failure_;
}

void QLMotionBlur::setFailure(std::optional<std::string> text) {
    std::lock_guard guard(failureMutex_);
    failure_ = std::move(text);
}

void QLMotionBlur::prepareWidth(int width, int height) {
    if ((ready_.load() || starting_.load()) && width == width_ && height == height_) return;
    reset();
    ready_.store(false);
    starting_.store(true);
    width_ = width;
    height_ = height;
    const std::uint64_t generation = generation_.fetch_add(1) + 1;
    queue_->async([this, width, height, generation] { start(width, height, generation); });
}

void QLMotionBlur::start(int width, int height, std::uint64_t generation) {
    const double t0 = now();
    std::string error;
    if (!pipeline_) {
        std::shared_ptr<gpu::Library> library =
            qlet::gpu::createPipelineLibrary(device_, {kMotionBlurKernels, {}}, error);
        if (library) pipeline_ = qlet::gpu::createComputePipeline(device_, library, "motionBlur", error);
    }
    if (!pipeline_) {
        setFailure(error.empty() ? "Размытие движения недоступно на этом компьютере" : error);
        starting_.store(false);
        return;
    }
    Pool sources;
    Pool destinations;
    bool made = width > 0 && height > 0;
    for (int i = 0; made && i < kPoolSize; ++i) {
        sources[std::size_t(i)] =
            qlet::gpu::makeTexture(device_, gpu::PixelFormat::rgba16Float, width, height);
        destinations[std::size_t(i)] =
            qlet::gpu::makeTexture(device_, gpu::PixelFormat::rgba16Float, width, height);
        made = sources[std::size_t(i)] && destinations[std::size_t(i)];
    }
    if (!made) {
        setFailure("Не удалось выделить кадры для размытия движения");
        starting_.store(false);
        return;
    }
    if (generation_.load() != generation) return; // a newer start owns the state
    {
        std::lock_guard guard(poolMutex_);
        sourcePool_ = std::move(sources);
        destinationPool_ = std::move(destinations);
    }
    startMilliseconds_.store((now() - t0) * 1000.0);
    setFailure(std::nullopt);
    starting_.store(false);
    ready_.store(true);
}

std::shared_ptr<gpu::Texture> QLMotionBlur::take(const Pool& pool) {
    // Only the pool holds a free buffer; nobody else can take a new hold on it meanwhile.
    for (const auto& texture : pool)
        if (texture && texture.use_count() == 1) return texture;
    return nullptr;
}

std::shared_ptr<gpu::Texture> QLMotionBlur::beginFrame() {
    if (!ready_.load()) return nullptr;
    releaseSource();
    std::lock_guard guard(poolMutex_);
    source_ = take(sourcePool_);
    return source_;
}

std::shared_ptr<gpu::Texture> QLMotionBlur::encodeBlur(gpu::CommandBuffer& commandBuffer,
                                                       std::int64_t strength, double time) {
    (void)time; // the blend needs no time stamps; the frame's order is the capture queue's
    if (!ready_.load() || !source_) return nullptr;
    std::shared_ptr<gpu::Texture> destination;
    {
        std::lock_guard guard(poolMutex_);
        destination = take(destinationPool_);
    }
    if (!destination) return nullptr;
    const float share = kLongestShutterShare * float(std::clamp<std::int64_t>(strength, 1, 100)) / 100.0f;
    // The first frame after a reset has no predecessor: it is its own, and comes out unblurred.
    const BlurParams params{previous_ ? share : 0.0f};
    gpu::ComputeCommandEncoder& encoder = commandBuffer.computeCommandEncoder();
    encoder.setComputePipelineState(pipeline_);
    encoder.setTexture(source_, 0);
    encoder.setTexture(previous_ ? previous_ : source_, 1);
    encoder.setTexture(destination, 2);
    encoder.setBytes(&params, sizeof params, 0);
    encoder.dispatchThreads({std::uint32_t(source_->width()), std::uint32_t(source_->height()), 1},
                            {256, 4, 1});
    encoder.endEncoding();
    // The command buffer keeps the source and the destination alive until it completes.
    previous_ = source_;
    return destination;
}

void QLMotionBlur::reset() {
    releaseSource();
    previous_.reset();
}

void QLMotionBlur::releaseSource() { source_.reset(); }
