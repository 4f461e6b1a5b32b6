#include "backends/gpu/motion_blur.h"

#include "qls_motion.h"
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/motion_kernels.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace tavrilo;
namespace motion = qlet::kernels::motion;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whether `before` moved by `motion` explains `now`, by the test the frame's luma pass makes.
bool explains(const QLMotionLuma& now, const QLMotionLuma& before, const std::vector<float>& motion) {
    const qlet::kernels::MotionResiduals sums = qlet::kernels::lanes::motionResiduals(
        now.values.data(), before.values.data(), motion.data(), now.width, now.height);
    return sums.finite && !qls::motionIsCut(sums.still, sums.moved);
}

// The widest shutter's share of the frame interval (270°).
constexpr float kWidestShutter = 0.75f;
// Motion under this many flow texels a frame (3 px) counts as none: the flow's noise in still parts
// near a moving one stays under it, and a path this short would hardly show.
constexpr float kStillMotion = 0.75f;

// Flow texels per side of the window whose gradients tell what motion a texel's picture can show: about
// two thirds of the patch DIS matches at its finest level (8 texels of its half-size picture, 16 of
// ours), so a texel on smooth texture sees variations enough in both directions, as DIS does, while a
// texel more than 5 texels from anything counts as flat.
constexpr int kMeasureWindow = 11;
// Below this mean squared gradient (in codes a texel) the window is flat: a 2-code step across its
// middle gives 0.18. DIS answers there from its coarser levels and its neighbours, not from the
// picture, and the answer can be anything.
constexpr float kFlatStructure = 0.2f;
// A window whose weaker gradient direction carries under this share of the stronger one's is a straight
// edge: along it the picture looks the same whatever the motion.
constexpr float kEdgeShare = 0.1f;

// Keeps of each texel's motion (DIS's layout: two floats a texel) what the picture `luma` shows around
// it: none where it is flat, only the part across an edge along a straight edge, all of it where the
// picture has texture or a corner. A flat bar beside a moving line once came back moving 70 texels a
// frame, and its sweep smeared the line into a dozen copies; the moving parts' own texels still carry
// their motion to the flat ones beside them.
void keepMeasurableMotion(const cv::Mat& luma, cv::Mat& flow) {
    thread_local cv::Mat gx, gy, xx, xy, yy;
    // Sobel's weights sum to 8: gradients in codes a texel.
    cv::Sobel(luma, gx, CV_32F, 1, 0, 3, 1.0 / 8.0, 0.0, cv::BORDER_REPLICATE);
    cv::Sobel(luma, gy, CV_32F, 0, 1, 3, 1.0 / 8.0, 0.0, cv::BORDER_REPLICATE);
    cv::multiply(gx, gx, xx);
    cv::multiply(gx, gy, xy);
    cv::multiply(gy, gy, yy);
    const cv::Size window(kMeasureWindow, kMeasureWindow);
    for (cv::Mat* sums : {&xx, &xy, &yy})
        cv::boxFilter(*sums, *sums, -1, window, cv::Point(-1, -1), true, cv::BORDER_REPLICATE);
    for (int y = 0; y < flow.rows; ++y) {
        auto* motion = flow.ptr<cv::Vec2f>(y);
        const float *a = xx.ptr<float>(y), *b = xy.ptr<float>(y), *c = yy.ptr<float>(y);
        for (int x = 0; x < flow.cols; ++x) {
            // The gradients' covariance [a b; b c]: its eigenvalues are how strongly the picture varies
            // along its two main directions.
            const float middle = 0.5f * (a[x] + c[x]);
            const float half = std::hypot(0.5f * (a[x] - c[x]), b[x]);
            const float stronger = middle + half, weaker = middle - half;
            if (!(stronger >= kFlatStructure)) {
                motion[x] = cv::Vec2f(0.0f, 0.0f);
            } else if (weaker < kEdgeShare * stronger) {
                // The stronger direction, across the edge, from whichever row of the matrix less the
                // eigenvalue keeps its precision.
                const float ex = a[x] >= c[x] ? stronger - c[x] : b[x];
                const float ey = a[x] >= c[x] ? b[x] : stronger - a[x];
                const float length = std::hypot(ex, ey);
                const float across = (motion[x][0] * ex + motion[x][1] * ey) / (length * length);
                motion[x] = cv::Vec2f(across * ex, across * ey);
            }
        }
    }
}

} // namespace

void QLMotionCarriedForward(const std::vector<float>& motion, int width, int height, float scale,
                            QLMotionCarryScratch& scratch, std::vector<float>& fields) {
    const std::size_t count = std::size_t(width * height);
    constexpr float kStillSpeed = kStillMotion * kStillMotion;
    // Both fields start as each texel's own motion, none where it is under the still threshold, and are
    // written in place, already in frame pixels.
    fields.resize(4 * count);
    scratch.rowMoves.assign(std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        bool moves = false;
        for (std::size_t i = std::size_t(y) * std::size_t(width), end = i + std::size_t(width); i < end;
             ++i) {
            const float mx = motion[2 * i], my = motion[2 * i + 1];
            const bool still = mx * mx + my * my < kStillSpeed;
            moves = moves || !still;
            fields[4 * i] = fields[4 * i + 2] = (still ? 0.0f : mx) * scale;
            fields[4 * i + 1] = fields[4 * i + 3] = (still ? 0.0f : my) * scale;
        }
        scratch.rowMoves[std::size_t(y)] = moves;
    }
    scratch.sweptSpeed.assign(count, -1.0f);
    scratch.landedSpeed.assign(count, -1.0f);
    scratch.sweeps.resize(std::size_t(width));
    // How far the sweep reaches either side of the landing place, as a share of the motion.
    const float reach = kWidestShutter * 0.5f;
    for (int y = 0; y < height; ++y) {
        if (!scratch.rowMoves[std::size_t(y)]) continue;
        const float* row = motion.data() + 2 * std::size_t(y) * std::size_t(width);
        // Where each texel's segment starts and how it crosses the texels, for the whole row in lanes;
        // the still texels' go unused.
        qlet::kernels::lanes::motionSweeps(row, width, y, 1.0f - reach, 1.0f + reach, scratch.sweeps);
        qlet::kernels::lanes::motionCarryRow({row, kStillSpeed, &scratch.sweeps, width, height, y, scale,
                                              fields.data(), scratch.sweptSpeed.data(),
                                              scratch.landedSpeed.data()});
    }
}

std::int64_t QLMotionBlurStrength(std::int64_t shutterAngle) {
    const double angle = double(std::clamp<std::int64_t>(shutterAngle, 90, 270));
    const double strength = std::round((angle / 360.0 - 0.093) / 0.00747);
    return std::clamp<std::int64_t>(std::int64_t(strength), 1, 100);
}

float QLMotionBlurShutterShare(std::int64_t strength) {
    return float(double(std::clamp<std::int64_t>(strength, 1, 100)) * 0.00747 + 0.093);
}

bool QLMotionDenseFlow(const QLMotionLuma& now, const QLMotionLuma& before, std::vector<float>& motion) {
    if (now.width != before.width || now.height != before.height || now.width < 1 || now.height < 1 ||
        now.values.size() != std::size_t(now.width) * std::size_t(now.height) ||
        before.values.size() != now.values.size())
        return false;
    // Kept from call to call on each thread, as the flow is: no frame allocates them again. (Not the
    // flow field: DIS starts from one it is handed.)
    thread_local cv::Mat nowBytes, beforeBytes;
    cv::Mat flow;
    const auto bytes = [](const QLMotionLuma& luma, cv::Mat& out) -> const cv::Mat& {
        out.create(luma.height, luma.width, CV_8UC1); // continuous: the rows one after another
        qlet::kernels::lanes::motionFlowBytes(luma.values.data(), luma.values.size(),
                                              out.ptr<std::uint8_t>());
        return out;
    };
    try {
        // One per thread: the flow queue keeps its own, and tests and benchmarks may call from others.
        // The fast preset down to half of our picture's size, without the variational refinement:
        // at its default quarter it finds two thirds of a hand's 10 texels a frame, and the frame's
        // test then takes the motion for a cut; the refinement triples the time and spreads motion
        // into the still parts around. Patches every 5 texels rather than the preset's 4 take three
        // quarters of the time; on a pan and on a moving hand-sized block the flow stays as close to
        // the true motion (a mean error under a tenth of a texel moving, 0.06 still). Patches every
        // 6 texels make the block's error half as large again; halving the descent steps as well
        // loses a small moving block altogether.
        thread_local cv::Ptr<cv::DISOpticalFlow> dis = [] {
            cv::Ptr<cv::DISOpticalFlow> made = cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_FAST);
            made->setFinestScale(1);
            made->setVariationalRefinementIterations(0);
            made->setPatchStride(5);
            return made;
        }();
        // DIS gives where each texel of its first picture lies in the second: backwards in time here.
        // It runs on this thread alone, inside a loop of one stripe (OpenCV runs a loop nested in another
        // on its caller): on pictures this small, handing DIS's loops to the pool costs more processor time
        // than it saves (on two cores about 2.1-2.9 ms a pair against 1.7-1.8 ms), and the flow queue has
        // the frame interval to spare. The flow is the same either way, bit for bit. OpenCV's nesting flag
        // is the process's: other threads' OpenCV loops that start meanwhile run on their callers too.
        // The filter after it runs there too, for the same reason.
        bool found = false;
        cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) {
            dis->calc(bytes(now, nowBytes), bytes(before, beforeBytes), flow);
            found = flow.type() == CV_32FC2 && flow.size() == nowBytes.size() && flow.isContinuous();
            if (found) keepMeasurableMotion(nowBytes, flow);
        });
        if (!found) return false;
        const std::size_t count = std::size_t(2) * now.values.size();
        motion.resize(count);
        const float* backwards = flow.ptr<float>();
        for (std::size_t i = 0; i < count; ++i)
            motion[i] = -backwards[i];
        return true;
    } catch (const cv::Exception&) {
        return false;
    }
}

// The flows between completed frames, shared with the command buffers' completion handlers, which
// may outlive the blur.
struct QLMotionBlur::Flows {
    QLMotionFlowEstimator estimator;
    std::mutex mutex;
    std::condition_variable idle;
    int pending = 0;                        // frames whose flow is still to run
    platform::SerialQueue* queue = nullptr; // null once the blur is gone
    std::uint64_t epoch = 0;                // bumped by reset: older frames are forgotten
    QLMotionLuma last;                      // the newest completed frame's luma
    std::uint64_t lastFrame = 0, lastEpoch = 0;
    bool hasLast = false;
    // The motion carried forward (frame pixels, the flow texture's layout) and each block's share of it.
    struct Carried {
        std::vector<float> fields;
        std::vector<qlet::kernels::BlockMotion> blocks;
    };
    std::shared_ptr<const Carried> motion;
    std::uint64_t motionFrame = 0, motionEpoch = 0;
    int motionWidth = 0, motionHeight = 0;
    bool hasMotion = false;

    // Counts a frame as pending until its flow has run or its command buffer is gone without
    // completing.
    struct Pending {
        explicit Pending(std::shared_ptr<Flows> f) : flows(std::move(f)) {
            std::lock_guard guard(flows->mutex);
            ++flows->pending;
        }
        ~Pending() {
            std::lock_guard guard(flows->mutex);
            --flows->pending;
            flows->idle.notify_all();
        }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        std::shared_ptr<Flows> flows;
    };

    // What the queue works in, kept from frame to frame (only the queue touches them): the luma read
    // back, the one before it, the flow found, and the fields carried forward, a few so that one the
    // frame loop still uploads is never written.
    QLMotionLuma incoming, before;
    std::vector<float> found;
    QLMotionCarryScratch carry;
    std::array<std::shared_ptr<Carried>, 3> carried;

    // A buffer for the carried fields that nobody else holds.
    std::shared_ptr<Carried> freeCarried() {
        for (auto& buffer : carried) {
            if (!buffer) buffer = std::make_shared<Carried>();
            if (buffer.use_count() == 1) return buffer;
        }
        return std::make_shared<Carried>();
    }

    // Frame `frame`'s luma, in `incoming`: the flow from the frame before, when there is one.
    void compute(std::uint64_t frame, std::uint64_t frameEpoch) {
        QLMotionLuma& now = incoming;
        bool follows = false;
        {
            std::lock_guard guard(mutex);
            follows = hasLast && lastEpoch == frameEpoch && lastFrame + 1 == frame &&
                      last.width == now.width && last.height == now.height;
            if (follows) std::swap(before, last);
        }
        bool good = false;
        std::shared_ptr<Carried> fields;
        if (follows) {
            try {
                good = estimator(now, before, found);
            } catch (const std::exception&) {
                good = false;
            }
            good = good && found.size() == std::size_t(2 * now.width * now.height) &&
                   explains(now, before, found);
            if (good) {
                fields = freeCarried();
                QLMotionCarriedForward(found, now.width, now.height, float(kFlowScale), carry,
                                       fields->fields);
                // Worked out here once, not by each of the blur's tiles.
                qlet::kernels::lanes::motionBlockTable(fields->fields.data(), now.width, now.height,
                                                       fields->blocks);
            }
        }
        std::lock_guard guard(mutex);
        // This frame's luma is the last one now; its old buffer takes the next frame's.
        std::swap(last, now);
        lastFrame = frame;
        lastEpoch = frameEpoch;
        hasLast = true;
        if (!follows || epoch != frameEpoch) return;
        // A flow that failed, or one that does not explain its own frames (a cut), blurs nothing.
        hasMotion = good;
        if (!good) return;
        motion = std::move(fields);
        motionFrame = frame;
        motionEpoch = frameEpoch;
        motionWidth = last.width;
        motionHeight = last.height;
    }
};

QLMotionBlur::QLMotionBlur(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                           QLMotionFlowEstimator estimator)
    : device_(std::move(device)), library_(std::move(library)), flows_(std::make_shared<Flows>()) {
    flows_->estimator = std::move(estimator);
    queue_ = std::make_unique<platform::SerialQueue>("Quillet.motionblur");
    flows_->queue = queue_.get();
}

QLMotionBlur::~QLMotionBlur() {
    {
        std::lock_guard guard(flows_->mutex);
        flows_->queue = nullptr;
    }
    queue_.reset();
    releaseSource();
}

void QLMotionBlur::waitForIdle() {
    {
        std::unique_lock lock(flows_->mutex);
        flows_->idle.wait(lock, [&] { return flows_->pending == 0; });
    }
    queue_->sync([] {});
}

std::optional<tavrilo::text::Argument> QLMotionBlur::failure() const {
    std::lock_guard guard(failureMutex_);
    return failure_;
}

void QLMotionBlur::setFailure(std::optional<tavrilo::text::Argument> reason) {
    std::lock_guard guard(failureMutex_);
    failure_ = std::move(reason);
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
    tavrilo::text::Message error;
    if (!lumaPipeline_ || !blurPipeline_) {
        std::shared_ptr<gpu::Library> library =
            library_
                ? library_
                : qlet::gpu::createPipelineLibrary(device_, {qlet::kernels::motionKernelTable(), {}}, error);
        if (library) {
            lumaPipeline_ = qlet::gpu::createComputePipeline(device_, library, "motionLuma", error);
            blurPipeline_ = qlet::gpu::createComputePipeline(device_, library, "motionBlur", error);
        }
    }
    if (!lumaPipeline_ || !blurPipeline_) {
        setFailure(error.empty() ? tavrilo::text::nested(tavrilo::text::Message::engine(QT_TRANSLATE_NOOP(
                                       "Engine", "Размытие движения недоступно на этом компьютере")))
                                 : tavrilo::text::nested(error));
        starting_.store(false);
        return;
    }
    Pool sources;
    std::array<Slot, kPoolSize> slots;
    bool made = width > 0 && height > 0;
    const int flowWidth = (width + kFlowScale - 1) / kFlowScale;
    const int flowHeight = (height + kFlowScale - 1) / kFlowScale;
    for (int i = 0; made && i < kPoolSize; ++i) {
        const auto k = std::size_t(i);
        sources[k] = qlet::gpu::makeTexture(device_, gpu::PixelFormat::rgba16Float, width, height);
        slots[k].destination = qlet::gpu::makeTexture(device_, gpu::PixelFormat::rgba16Float, width, height);
        slots[k].luma = qlet::gpu::makeTexture(device_, gpu::PixelFormat::r32Float, flowWidth, flowHeight);
        slots[k].flow = qlet::gpu::makeTexture(device_, gpu::PixelFormat::rgba32Float, flowWidth, flowHeight);
        slots[k].counters = device_->newBuffer(2 * sizeof(std::uint32_t));
        slots[k].blocks = device_->newBuffer(std::size_t(qlet::kernels::motionBlocksWide(flowWidth)) *
                                             std::size_t(qlet::kernels::motionBlocksHigh(flowHeight)) *
                                             sizeof(qlet::kernels::BlockMotion));
        made = sources[k] && slots[k].destination && slots[k].luma && slots[k].flow && slots[k].counters &&
               slots[k].blocks;
    }
    if (!made) {
        setFailure(tavrilo::text::nested(tavrilo::text::Message::engine(
            QT_TRANSLATE_NOOP("Engine", "Не удалось выделить кадры для размытия движения"))));
        starting_.store(false);
        return;
    }
    if (generation_.load() != generation) return; // a newer start owns the state
    {
        std::lock_guard guard(poolMutex_);
        sourcePool_ = std::move(sources);
        slots_ = std::move(slots);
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

std::optional<QLMotionBlur::Slot> QLMotionBlur::takeSlot() {
    std::lock_guard guard(poolMutex_);
    for (const Slot& slot : slots_)
        if (slot.destination && slot.destination.use_count() == 1 && slot.luma.use_count() == 1 &&
            slot.flow.use_count() == 1 && slot.counters.use_count() == 1 && slot.blocks.use_count() == 1)
            return slot;
    return std::nullopt;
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
    (void)time; // the flow needs no time stamps; the frames' order is the capture queue's
    if (!ready_.load() || !source_) return nullptr;
    std::optional<Slot> slot = takeSlot();
    if (!slot) return nullptr;
    const int flowWidth = slot->luma->width();
    const int flowHeight = slot->luma->height();
    const std::uint64_t frame = ++frame_;
    std::uint64_t epoch = 0;
    qls::uint flags = 0;
    std::shared_ptr<const Flows::Carried> motion;
    {
        std::lock_guard guard(flows_->mutex);
        epoch = flows_->epoch;
        const Flows& f = *flows_;
        // The newest flow serves while it is at most a frame late.
        if (previousLuma_ && f.hasMotion && f.motionEpoch == epoch && f.motionFrame + 2 >= frame &&
            f.motionWidth == flowWidth && f.motionHeight == flowHeight)
            motion = f.motion;
    }
    // Uploaded outside the lock: on a graphics card this copy waits for the device.
    // The blocks' table goes with the flow it came from, or neither does.
    if (motion && motion->blocks.size() * sizeof(qlet::kernels::BlockMotion) == slot->blocks->length() &&
        slot->flow->replaceRegion(gpu::Region{0, 0, 0, flowWidth, flowHeight, 1}, 0, motion->fields.data(),
                                  std::size_t(flowWidth) * 4 * sizeof(float))) {
        std::memcpy(slot->blocks->contents(), motion->blocks.data(), slot->blocks->length());
        flags = qls::kMotionBlurs | qls::kMotionChecks;
    }
    std::memset(slot->counters->contents(), 0, slot->counters->length());
    const qls::MotionUniforms uniforms{QLMotionBlurShutterShare(strength), float(kMaxTaps),
                                       qls::uint(kFlowScale), flags};
    gpu::ComputeCommandEncoder& encoder = commandBuffer.computeCommandEncoder();
    encoder.setComputePipelineState(lumaPipeline_);
    encoder.setTexture(source_, motion::kSourceTexture);
    encoder.setTexture(slot->luma, motion::kLumaTexture);
    encoder.setTexture(previousLuma_, motion::kPreviousLumaTexture);
    encoder.setTexture(slot->flow, motion::kFlowTexture);
    encoder.setBytes(&uniforms, sizeof uniforms, motion::kUniformsBuffer);
    encoder.setBuffer(slot->counters, 0, motion::kCountersBuffer);
    encoder.setBuffer(slot->blocks, 0, motion::kBlocksBuffer);
    encoder.dispatchThreads({std::uint32_t(flowWidth), std::uint32_t(flowHeight), 1}, {64, 1, 1});
    encoder.setComputePipelineState(blurPipeline_);
    encoder.setTexture(slot->destination, motion::kOutputTexture);
    encoder.dispatchThreads({std::uint32_t(source_->width()), std::uint32_t(source_->height()), 1},
                            qlet::kernels::kFrameThreadgroup);
    encoder.endEncoding();
    // Once the frame is done its luma goes to the flow queue: the flow from this frame to the next
    // serves the one after. The queue reads the luma back itself, so neither the frame loop nor the
    // device's completion thread waits for the copy (on a graphics card, a transfer of its own).
    commandBuffer.addCompletedHandler(
        [flows = flows_, luma = slot->luma, frame, epoch,
         pending = std::make_shared<Flows::Pending>(flows_)](gpu::CommandBuffer& done) {
            if (done.status() != gpu::CommandBufferStatus::completed) return;
            std::lock_guard guard(flows->mutex);
            if (flows->queue)
                flows->queue->async([flows, luma, frame, epoch, pending] {
                    QLMotionLuma& values = flows->incoming;
                    values.width = luma->width();
                    values.height = luma->height();
                    values.values.resize(std::size_t(values.width * values.height));
                    if (!luma->getBytes(values.values.data(), std::size_t(values.width) * sizeof(float),
                                        gpu::Region{0, 0, 0, values.width, values.height, 1}, 0))
                        return;
                    flows->compute(frame, epoch);
                });
        });
    previousLuma_ = slot->luma;
    return slot->destination;
}

void QLMotionBlur::reset() {
    releaseSource();
    previousLuma_.reset();
    std::lock_guard guard(flows_->mutex);
    ++flows_->epoch;
    flows_->hasMotion = false;
    flows_->hasLast = false;
}

void QLMotionBlur::releaseSource() { source_.reset(); }
