/*
 * Picks a camera's starting format, runs one capture stream on its own thread, and merges several
 * capture backends into one. CaptureSession keeps the chosen format and rate under lock_.
 * startLocked begins the source and starts a thread that pulls buffers and posts them to the
 * handler's serial queue through a shared Delivery. stopLocked flags that Delivery, joins the
 * thread and ends the source. Changing the format or rate stops a running stream and starts it
 * again with the new setting.
 */
#include "platform/video/capture.h"

#include "platform/dispatch/serial_queue.h"
#include "platform/dispatch/thread_name.h"
#include "platform/video/capture_file.h"
#include "platform/video/capture_v4l2.h"

#include <atomic>
#include <cstdlib>

namespace tavrilo::platform {

int presetFormatIndex(const std::vector<CaptureFormat>& formats) {
    // 1080p is preferred, then 720p. Within a size a native 4:2:0 format wins at once, otherwise
    // the first listed format of that size is taken.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        int first = -1;
        for (std::size_t i = 0; i < formats.size(); ++i) {
            if (formats[i].width != width || formats[i].height != height) continue;
            if (formats[i].isNative420()) return int(i);
            if (first < 0) first = int(i);
        }
        if (first >= 0) return first;
    }
    // Without either size the largest area wins, and the strict > keeps the earliest of equal
    // areas. An empty list gives -1, which startLocked reports as a device offering no format.
    int largest = -1;
    long long largestArea = -1;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const long long area = (long long)formats[i].width * formats[i].height;
        if (area > largestArea) {
            largest = int(i);
            largestArea = area;
        }
    }
    return largest;
}

bool formatOffersRate(const CaptureFormat& format, double rate) {
    for (const CaptureFrameRateRange& range : format.frameRateRanges)
        if (range.minimum - 0.05 <= rate && rate <= range.maximum + 0.05) return true;
    return false;
}

// What the streaming thread and the frame queue share. `live` turns false when the stream stops,
// so frames already posted to the queue are dropped there.
struct CaptureSession::Delivery {
    std::shared_ptr<SerialQueue> queue;
    CaptureFrameHandler handler;
    CaptureErrorHandler errorHandler;
    // Tells run's loop to leave. It is checked between next calls, each of which waits at most 50
    // ms.
    std::atomic<bool> stop{false};
    std::atomic<bool> live{true};
    // True from the moment a frame is posted until its task has run, so at most one frame waits on
    // the queue.
    std::atomic<bool> pending{false};
    // Set by run when the source reports an error. The session then counts as not running, though
    // delivery_ stays until the next stop.
    std::atomic<bool> ended{false};
};

CaptureSession::CaptureSession(CaptureDeviceInfo device, std::unique_ptr<CaptureSource> source)
    : device_(std::move(device)), source_(std::move(source)) {
    // This is -1 when the device lists no formats.
    formatIndex_ = presetFormatIndex(device_.formats);
}

// The thread captures this, so it is joined here before source_ and the other members are
// destroyed.
CaptureSession::~CaptureSession() {
    std::lock_guard guard(lock_);
    stopLocked();
}

text::Message cameraDisconnected() {
    return text::Message(QT_TRANSLATE_NOOP("Message", "capture: the camera was disconnected"));
}

text::Message noFrameBuffer(const std::string& detail) {
    return text::Message(QT_TRANSLATE_NOOP("Message", "capture: no frame buffer: %1"), text::name(detail));
}

text::Message noCameraWithID(const std::string& uniqueID) {
    return text::Message(QT_TRANSLATE_NOOP("Message", "capture: no camera has the id \"%1\""),
                         text::name(uniqueID));
}

int CaptureSession::activeFormatIndex() const {
    std::lock_guard guard(lock_);
    return formatIndex_;
}

CaptureFormat CaptureSession::activeFormat() const {
    std::lock_guard guard(lock_);
    if (formatIndex_ < 0) return {};
    return device_.formats[std::size_t(formatIndex_)];
}

bool CaptureSession::setActiveFormat(int index, text::Message& error) {
    std::lock_guard guard(lock_);
    if (index < 0 || std::size_t(index) >= device_.formats.size()) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "capture: %1 has no format %2"),
                              text::name(device_.name), text::number(index));
        return false;
    }
    // Whether a stream was delivering is taken before the stop, so only a delivering stream
    // restarts under the new format. A stopped or broken one stays stopped.
    const bool running = delivery_ && !delivery_->ended;
    stopLocked();
    formatIndex_ = index;
    // A rate the new format cannot run at falls back to the device's default.
    if (frameRate_ > 0 && !formatOffersRate(device_.formats[std::size_t(index)], frameRate_)) frameRate_ = 0;
    return running ? startLocked(error) : true;
}

double CaptureSession::frameRate() const {
    std::lock_guard guard(lock_);
    return frameRate_;
}

bool CaptureSession::setFrameRate(double rate, text::Message& error) {
    std::lock_guard guard(lock_);
    // A rate of 0 means the device's default and is always accepted. A positive rate needs a
    // chosen format that offers it within 0.05.
    if (rate < 0 || (rate > 0 && (formatIndex_ < 0 ||
                                  !formatOffersRate(device_.formats[std::size_t(formatIndex_)], rate)))) {
        error = text::Message(
            QT_TRANSLATE_NOOP("Message", "capture: %1 cannot run its format at %2 frames per second"),
            text::name(device_.name), text::number(std::to_string(rate)));
        return false;
    }
    // An equal rate leaves a running stream untouched instead of restarting it.
    if (rate == frameRate_) return true;
    const bool running = delivery_ && !delivery_->ended;
    stopLocked();
    frameRate_ = rate;
    return running ? startLocked(error) : true;
}

void CaptureSession::setFrameHandler(std::shared_ptr<SerialQueue> queue, CaptureFrameHandler handler) {
    std::lock_guard guard(lock_);
    queue_ = std::move(queue);
    handler_ = std::move(handler);
}

void CaptureSession::setErrorHandler(CaptureErrorHandler handler) {
    std::lock_guard guard(lock_);
    errorHandler_ = std::move(handler);
}

bool CaptureSession::startRunning(text::Message& error) {
    std::lock_guard guard(lock_);
    // A stream that is delivering is left alone, so calling start again does nothing.
    if (delivery_ && !delivery_->ended) return true;
    stopLocked(); // a stream that broke is cleaned up before the new start
    return startLocked(error);
}

void CaptureSession::stopRunning() {
    std::lock_guard guard(lock_);
    stopLocked();
}

bool CaptureSession::isRunning() const {
    std::lock_guard guard(lock_);
    return delivery_ && !delivery_->ended;
}

bool CaptureSession::startLocked(text::Message& error) {
    // A queue and a frame handler must both be set before a start, while the error handler may
    // stay empty.
    if (!queue_ || !handler_) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "capture: no frame handler is set"));
        return false;
    }
    if (formatIndex_ < 0) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "capture: %1 offers no format"),
                              text::name(device_.name));
        return false;
    }
    if (!source_->begin(device_.formats[std::size_t(formatIndex_)], frameRate_, error)) return false;
    // Each start gets a fresh Delivery, so tasks still queued from an earlier stream read their
    // own live flag, which is false, and drop their frames.
    auto delivery = std::make_shared<Delivery>();
    delivery->queue = queue_;
    delivery->handler = handler_;
    delivery->errorHandler = errorHandler_;
    delivery_ = delivery;
    // The thread and every queued task hold the Delivery by shared_ptr, so it outlives
    // delivery_.reset().
    thread_ = std::thread([this, delivery] {
        nameThisThread("camera-read");
        run(delivery);
    });
    return true;
}

void CaptureSession::stopLocked() {
    if (!delivery_) return;
    delivery_->stop = true;
    delivery_->live = false;
    // The thread is joined before the source is ended, so next is never called on an ended source.
    // With stop set, the join waits for at most one 50 ms wait.
    if (thread_.joinable()) thread_.join();
    source_->end();
    delivery_.reset();
}

void CaptureSession::run(std::shared_ptr<Delivery> delivery) {
    while (!delivery->stop.load()) {
        // The 50 ms wait bounds how long a stop waits for this loop to notice the stop flag.
        CaptureSource::Next next = source_->next(std::chrono::milliseconds(50));
        if (next.error) {
            // The broken stream lets the device go at once (stream off, buffers unmapped), so it is
            // free for the next start; ending it again at the stop does nothing.
            source_->end();
            delivery->ended = true;
            if (delivery->errorHandler) {
                delivery->queue->async([delivery, error = next.error] {
                    if (delivery->live) delivery->errorHandler(error);
                });
            }
            return;
        }
        // A wait that ends with neither an error nor a buffer just loops back to check the stop
        // flag.
        if (!next.buffer) continue;
        // The previous frame still waits on the queue: drop this one, as a late frame.
        if (delivery->pending.exchange(true)) continue;
        delivery->queue->async([delivery, buffer = std::move(next.buffer), time = next.time] {
            if (delivery->live) delivery->handler(buffer, time);
            // pending is cleared even when the frame was dropped because the session stopped. It
            // is cleared only after the handler returns, so the next frame can then be posted.
            delivery->pending = false;
        });
    }
}

CombinedCaptureSystem::CombinedCaptureSystem(std::vector<std::shared_ptr<CaptureSystem>> systems)
    : systems_(std::move(systems)) {}

std::vector<CaptureDeviceInfo> CombinedCaptureSystem::devices() {
    std::vector<CaptureDeviceInfo> all;
    // Each system is asked in turn, so the devices keep the order of the systems.
    for (const auto& system : systems_)
        for (CaptureDeviceInfo& device : system->devices())
            all.push_back(std::move(device));
    return all;
}

CaptureSessionResult CombinedCaptureSystem::openSession(const std::string& uniqueID) {
    // The first system that lists the id opens the session. Every system's devices are listed
    // again on each call.
    for (const auto& system : systems_)
        for (const CaptureDeviceInfo& device : system->devices())
            if (device.uniqueID == uniqueID) return system->openSession(uniqueID);
    return {nullptr, noCameraWithID(uniqueID)};
}

std::shared_ptr<CaptureSystem> makeDefaultCaptureSystem() {
    std::vector<std::shared_ptr<CaptureSystem>> systems;
    // A non-empty TAVRILO_CAMERA_FILE adds a file-backed system, listed ahead of the V4L2 cameras.
    if (const char* file = std::getenv("TAVRILO_CAMERA_FILE"); file && *file)
        systems.push_back(std::make_shared<FileCaptureSystem>(file));
    systems.push_back(std::make_shared<V4l2CaptureSystem>());
    return std::make_shared<CombinedCaptureSystem>(std::move(systems));
}

} // namespace tavrilo::platform
