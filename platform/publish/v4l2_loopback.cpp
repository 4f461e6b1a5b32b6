/*
 * Writes the engine's 8-bit frames as YUYV into a v4l2loopback device whose card label contains
 * the server's name. The device is looked for at construction and, while none is open, again every
 * few seconds of frame time from noteFrame. publishFrame copies each frame into a reused buffer
 * and queues it; a worker thread, started with the first frame, converts and writes them in order.
 * lock_ guards the device state, deviceLock_ keeps a write and a close apart, and queueLock_ with
 * queueChanged_ guards the waiting and spare buffers.
 */
#include "platform/publish/v4l2_loopback.h"

#include "platform/log/log.h"
#include "platform/publish/frame_convert.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrilo::platform {

namespace {

constexpr std::string_view kLog = "publish";
constexpr double kRescanSeconds = 3.0;
// A frame queued when this many already wait pushes out the oldest.
constexpr std::size_t kMostWaiting = 2; // frames waiting for the writer's thread

class SystemVideoDeviceFiles : public VideoDeviceFiles {
public:
    explicit SystemVideoDeviceFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Takes entries named video followed by digits only, sorted by number so video2 comes before
    // video10; names such as video or video-x are skipped, and an unreadable folder gives no
    // nodes.
    std::vector<std::string> videoNodes() override {
        std::vector<std::pair<int, std::string>> nodes;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("video", 0) != 0 || name.size() == 5 ||
                !std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            nodes.emplace_back(std::stoi(name.substr(5)), entry.path().string());
        }
        std::sort(nodes.begin(), nodes.end());
        std::vector<std::string> paths;
        for (auto& [number, path] : nodes)
            paths.push_back(std::move(path));
        return paths;
    }
    int open(const std::string& path) override {
        // Non-blocking, so a write to a device with no room fails with EAGAIN instead of stalling
        // the writer.
        return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    int ioctl(int fd, unsigned long request, void* argument) override {
        int result;
        // Retried while a signal interrupts the call.
        do {
            result = ::ioctl(fd, request, argument);
        } while (result == -1 && errno == EINTR);
        return result;
    }
    long write(int fd, const void* data, std::size_t size) override {
        long result;
        do {
            result = ::write(fd, data, size);
        } while (result == -1 && errno == EINTR);
        return result;
    }
    void close(int fd) override { ::close(fd); }

private:
    std::filesystem::path folder_;
};

// Reads a fixed-size field that need not end in a NUL, up to the first NUL or the whole field.
std::string textOf(const std::uint8_t* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes),
                       strnlen(reinterpret_cast<const char*>(bytes), size));
}

} // namespace

std::shared_ptr<VideoDeviceFiles> systemVideoDeviceFiles(std::filesystem::path folder) {
    return std::make_shared<SystemVideoDeviceFiles>(std::move(folder));
}

// Locked because findDevice writes fields that other methods read under lock_.
V4l2LoopbackWriter::V4l2LoopbackWriter(std::string name, std::shared_ptr<VideoDeviceFiles> files)
    : name_(std::move(name)), files_(std::move(files)) {
    std::lock_guard guard(lock_);
    findDevice();
}

// Once stop has closed the device, the worker is told to quit; it still takes every waiting frame
// without writing it, and leaves when the queue is empty.
V4l2LoopbackWriter::~V4l2LoopbackWriter() {
    stop();
    {
        std::lock_guard guard(queueLock_);
        quit_ = true;
    }
    queueChanged_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Called with lock_ held. Each numbered node is opened briefly to ask for its driver and card. The
// first node, in number order, that is a loopback with the name in its card label is opened for
// writing. On failure fd_ stays negative and the status explains why.
void V4l2LoopbackWriter::findDevice() {
    struct Found {
        std::string path, card;
    };
    std::vector<Found> loopbacks;
    for (const std::string& path : files_->videoNodes()) {
        const int fd = files_->open(path);
        if (fd < 0) continue;
        v4l2_capability capability{};
        const bool loopback = files_->ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0 &&
                              textOf(capability.driver, sizeof capability.driver) == "v4l2 loopback";
        files_->close(fd);
        // Only a device labelled for us: another loopback device may be another program's virtual
        // camera, which our frames would overwrite.
        if (loopback && textOf(capability.card, sizeof capability.card).find(name_) != std::string::npos)
            loopbacks.push_back({path, textOf(capability.card, sizeof capability.card)});
    }
    if (loopbacks.empty()) {
        status_ = text::Message::engine(
            QT_TRANSLATE_NOOP("Engine", "Нет устройства v4l2loopback: программы, "
                                        "которые читают только V4L2-камеры, «%1» не увидят"),
            text::name(name_));
        return;
    }
    const auto chosen = loopbacks.begin();
    fd_ = files_->open(chosen->path);
    if (fd_ < 0) {
        status_ = text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Устройство %1 не открывается: %2"),
                                        text::path(chosen->path), text::osError(errno));
        return;
    }
    path_ = chosen->path;
    card_ = chosen->card;
    // A zero size makes the next publishFrame set the format before the first write.
    width_ = height_ = 0;
    status_ = text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Камера V4L2 «%1»: %2"), text::name(card_),
                                    text::path(path_));
    log(LogLevel::Info, kLog, "writing frames to the loopback device " + path_);
}

// Called with lock_ held. The device may adjust the request, so the returned format is checked,
// and any change counts as refusal and closes the device; noteFrame's rescan may open it again.
// bytesperline rounds odd widths up: 641 pixels give 321 pairs, 1284 bytes.
bool V4l2LoopbackWriter::setFormat(int width, int height) {
    std::unique_lock device(deviceLock_);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    format.fmt.pix.width = std::uint32_t(width);
    format.fmt.pix.height = std::uint32_t(height);
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    format.fmt.pix.bytesperline = std::uint32_t((width + 1) / 2 * 4);
    format.fmt.pix.sizeimage = format.fmt.pix.bytesperline * std::uint32_t(height);
    format.fmt.pix.colorspace = V4L2_COLORSPACE_SRGB;
    format.fmt.pix.ycbcr_enc = V4L2_YCBCR_ENC_601;
    format.fmt.pix.quantization = V4L2_QUANTIZATION_LIM_RANGE;
    format.fmt.pix.xfer_func = V4L2_XFER_FUNC_SRGB;
    if (files_->ioctl(fd_, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV ||
        int(format.fmt.pix.width) != width || int(format.fmt.pix.height) != height) {
        status_ =
            text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Устройство %1 не принимает кадры %2×%3 YUYV"),
                                  text::path(path_), text::number(width), text::number(height));
        log(LogLevel::Warning, kLog, "the loopback device " + path_ + " refused the format");
        // closeDevice takes deviceLock_ itself.
        device.unlock();
        closeDevice();
        return false;
    }
    setRate();
    width_ = width;
    height_ = height;
    return true;
}

void V4l2LoopbackWriter::setRate() {
    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    parameters.parm.output.timeperframe = {1, std::uint32_t(frameRate_)};
    files_->ioctl(fd_, VIDIOC_S_PARM, &parameters); // a rate it does not take only changes the label
    // Recorded even when the device refused the rate.
    rateSet_ = frameRate_;
}

// Called with lock_ held, from setFormat, stop and the worker.
void V4l2LoopbackWriter::closeDevice() {
    // Not while the writer's thread writes to it.
    std::lock_guard device(deviceLock_);
    if (fd_ >= 0) files_->close(fd_);
    fd_ = -1;
    width_ = height_ = 0;
}

// Wants the 8-bit frame whenever a device is open, whether or not anyone reads it, and never the
// ten-bit copy.
WantedFrames V4l2LoopbackWriter::wantedFrames() const {
    std::lock_guard guard(lock_);
    return {fd_ >= 0 && !stopped_, false};
}

void V4l2LoopbackWriter::noteFrame(int, int, double time) {
    std::lock_guard guard(lock_);
    if (lastTime_ >= 0 && time > lastTime_) {
        const double interval = time - lastTime_;
        meanInterval_ = meanInterval_ > 0 ? 0.9 * meanInterval_ + 0.1 * interval : interval;
        frameRate_ = std::clamp(int(std::lround(1.0 / meanInterval_)), 1, 240);
    }
    lastTime_ = time;
    // Rescans every kRescanSeconds of frame time while no device is open; a time before the last
    // scan, as after a clock reset, also rescans.
    if (fd_ < 0 && !stopped_ && (time - lastScan_ >= kRescanSeconds || time < lastScan_)) {
        lastScan_ = time;
        findDevice();
    }
}

// publishLock_ keeps one frame's size check, format change and queueing together.
bool V4l2LoopbackWriter::publishFrame(const PublishedFrame& frame) {
    std::lock_guard publishing(publishLock_);
    auto takes = [&] {
        return !stopped_ && fd_ >= 0 && frame.format == PublishedPixelFormat::bgra8 && frame.pixels &&
               frame.width > 0 && frame.height > 0 && frame.bytesPerRow >= std::size_t(frame.width) * 4;
    };
    bool resize = false;
    {
        std::lock_guard guard(lock_);
        if (!takes()) return false;
        resize = frame.width != width_ || frame.height != height_;
    }
    if (resize) {
        // Frames of the old size go first, at the old size.
        waitUntilWritten();
        std::lock_guard guard(lock_);
        // Checked again, since lock_ was released while waiting.
        if (!takes() || !setFormat(frame.width, frame.height)) return false;
    }

    // Reuses the buffer of a written or skipped frame, so frames of a steady size allocate
    // nothing.
    Frame copy;
    {
        std::lock_guard guard(queueLock_);
        if (!spare_.empty()) {
            copy = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    const std::size_t row = std::size_t(frame.width) * 4;
    copy.bgra.resize(row * std::size_t(frame.height));
    copy.width = frame.width;
    copy.height = frame.height;
    // Row by row, because source rows may be longer than width times four.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(copy.bgra.data() + row * std::size_t(y),
                    frame.pixels + frame.bytesPerRow * std::size_t(y), row);
    {
        std::lock_guard guard(queueLock_);
        if (waiting_.size() >= kMostWaiting) {
            // The device is behind: the oldest waiting frame is skipped, as a busy device skips one.
            spare_.push_back(std::move(waiting_.front()));
            waiting_.erase(waiting_.begin());
        }
        waiting_.push_back(std::move(copy));
        // The worker starts with the first queued frame and runs until destruction.
        if (!worker_.joinable()) worker_ = std::thread([this] { writeFrames(); });
    }
    queueChanged_.notify_all();
    return true;
}

// Worker loop: takes the oldest frame, converts and writes it outside queueLock_, then returns the
// buffer to spare_ and wakes waitUntilWritten; it exits when told to quit and nothing waits.
void V4l2LoopbackWriter::writeFrames() {
    std::vector<std::uint8_t> yuyv;
    std::unique_lock queue(queueLock_);
    for (;;) {
        queueChanged_.wait(queue, [this] { return quit_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        Frame frame = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        writing_ = true;
        queue.unlock();

        // YUYV rows take two pixels per four bytes, with odd widths rounded up.
        const std::size_t bytesPerRow = std::size_t((frame.width + 1) / 2 * 4);
        yuyv.resize(bytesPerRow * std::size_t(frame.height));
        const PublishedFrame source{PublishedPixelFormat::bgra8, frame.width, frame.height, frame.bgra.data(),
                                    std::size_t(frame.width) * 4};
        convertFrameToYuyv(source, yuyv.data(), bytesPerRow);
        {
            // The device is looked at under lock_ but written to under deviceLock_ alone, so that
            // publishers are not held up by a slow write.
            std::unique_lock guard(lock_);
            // The device may have gone or changed its format meanwhile: the frame is not for it.
            if (!stopped_ && fd_ >= 0 && frame.width == width_ && frame.height == height_) {
                std::unique_lock device(deviceLock_);
                const int fd = fd_;
                guard.unlock();
                const long written = files_->write(fd, yuyv.data(), yuyv.size());
                // Saved before unlocking, as later calls may change errno.
                const int error = errno;
                device.unlock();
                // A short write or a busy device skips this frame.
                if (written < 0 && error != EAGAIN) {
                    guard.lock();
                    if (fd_ == fd) {
                        status_ = text::Message::engine(
                            QT_TRANSLATE_NOOP("Engine", "Устройство %1 перестало принимать кадры: %2"),
                            text::path(path_), text::osError(error));
                        log(LogLevel::Warning, kLog,
                            "the loopback device " + path_ + " failed: " + std::strerror(error));
                        closeDevice();
                    }
                }
            }
        }

        queue.lock();
        spare_.push_back(std::move(frame));
        writing_ = false;
        queueChanged_.notify_all();
    }
}

// Returns once no frame waits and none is being written; publishFrame calls it before changing the
// format.
void V4l2LoopbackWriter::waitUntilWritten() {
    std::unique_lock queue(queueLock_);
    queueChanged_.wait(queue, [this] { return waiting_.empty() && !writing_; });
}

// The worker keeps running; publishFrame refuses frames from now on through stopped_, and nothing
// rescans.
void V4l2LoopbackWriter::stop() {
    std::lock_guard guard(lock_);
    stopped_ = true;
    closeDevice();
}

std::vector<text::Message> V4l2LoopbackWriter::status() const {
    std::lock_guard guard(lock_);
    if (status_.empty()) return {};
    return {status_};
}

std::string V4l2LoopbackWriter::devicePath() const {
    std::lock_guard guard(lock_);
    return fd_ >= 0 ? path_ : std::string();
}

} // namespace tavrilo::platform
