#pragma once

#include "platform/text/message.h"
#include "platform/video/pixel_buffer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrilo::platform {

class SerialQueue;

// What a device produces before conversion, named by four characters. NV12 devices report '420v' or
// '420f' (the formats frames are delivered in, so no conversion costs anything); the others are
// converted on the capture thread.
inline constexpr FourCharCode kCaptureSourceYUYV = fourCharCode("YUYV");
inline constexpr FourCharCode kCaptureSourceMJPEG = fourCharCode("MJPG");

struct CaptureFrameRateRange {
    double minimum = 0; // frames per second
    double maximum = 0;

    friend bool operator==(const CaptureFrameRateRange&, const CaptureFrameRateRange&) = default;
};

// One format a device offers.
struct CaptureFormat {
    int width = 0;
    int height = 0;
    // The device's own pixel format: '420v'/'420f' for native 8-bit 4:2:0, kCaptureSourceYUYV,
    // kCaptureSourceMJPEG, or (fake devices) any code a test declares.
    FourCharCode mediaSubtype = 0;
    // The format frames are delivered in: always 8-bit 4:2:0, '420v' or '420f'.
    FourCharCode pixelFormat = kPixelFormat420v;
    // Supported frame rates, in the device's order; a discrete rate is a range with minimum == maximum.
    std::vector<CaptureFrameRateRange> frameRateRanges;

    // True when the device delivers 8-bit 4:2:0 itself.
    bool isNative420() const { return mediaSubtype == kPixelFormat420v || mediaSubtype == kPixelFormat420f; }
};

struct CaptureDeviceInfo {
    std::string uniqueID; // stable across reconnections and restarts where the back end can make it so
    std::string name;     // shown to the user
    bool isBuiltIn = false;
    bool isContinuity = false; // a phone used as a camera; Linux back ends never set it
    bool isFile = false;       // plays a video or picture file: not a view of the user, so never mirrored
    std::vector<CaptureFormat> formats;
};

// The format a session starts in when nobody chooses one: the first 1920x1080 format, else the
// first 1280x720 one (native 4:2:0 first in both), else the largest; -1 for an empty list.
int presetFormatIndex(const std::vector<CaptureFormat>& formats);

// True when `rate` lies in one of the ranges, with 0.05 frames per second of slack.
bool formatOffersRate(const CaptureFormat& format, double rate);

// The back end side of a session: opens the stream in a format and hands out frames.
class CaptureSource {
public:
    struct Next {
        std::shared_ptr<PixelBuffer> buffer; // empty when no frame came within the timeout
        double time = 0;                     // presentation time, seconds on the monotonic clock
        text::Message error;                 // set when the stream broke; the session stops
    };

    virtual ~CaptureSource() = default;
    // Starts producing frames; `rate` 0 means the device's default rate. False with a sentence.
    virtual bool begin(const CaptureFormat& format, double rate, text::Message& error) = 0;
    // Waits at most `timeout` for the next frame.
    virtual Next next(std::chrono::milliseconds timeout) = 0;
    // Stops producing frames; begin may follow again.
    virtual void end() = 0;
};

// A frame for the caller: an 8-bit 4:2:0 buffer and its presentation time in seconds.
using CaptureFrameHandler = std::function<void(const std::shared_ptr<PixelBuffer>& buffer, double time)>;
// A stream that broke while running (device unplugged, file unreadable); the session has stopped.
// The session writes nothing to the log itself: whoever handles the break says it, once.
using CaptureErrorHandler = std::function<void(const text::Message& error)>;

// One opened device and its stream. Frames are handed to the handler on the caller's serial queue;
// a frame that arrives while the previous one still waits on that queue is dropped, so a slow
// consumer always gets the newest frame. Every method is thread-safe and runs under one lock, so
// calls take effect in the order they are made; the streaming thread is joined by stopRunning and
// by the destructor, and noticing a stop takes at most one poll interval (50 ms).
class CaptureSession {
public:
    CaptureSession(CaptureDeviceInfo device, std::unique_ptr<CaptureSource> source);
    ~CaptureSession();

    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    const CaptureDeviceInfo& device() const { return device_; }

    int activeFormatIndex() const;
    CaptureFormat activeFormat() const;
    // A running stream restarts in the new format. Refused for an index outside the list.
    bool setActiveFormat(int index, text::Message& error);

    // Frames per second, 0 for the device's default. Refused when the active format does not offer
    // the rate. A running stream restarts at the new rate.
    double frameRate() const;
    bool setFrameRate(double rate, text::Message& error);

    // Set before startRunning; a later call takes effect at the next start.
    void setFrameHandler(std::shared_ptr<SerialQueue> queue, CaptureFrameHandler handler);
    // Called on the frame queue, once, when a running stream breaks; the device is already released.
    void setErrorHandler(CaptureErrorHandler handler);

    // Starts the stream (nothing happens when it runs already). False with a sentence when the device
    // refuses the format or rate, or no frame handler is set.
    bool startRunning(text::Message& error);
    // Stops the stream and joins its thread; frames still waiting on the frame queue are dropped.
    void stopRunning();
    bool isRunning() const;

private:
    struct Delivery;
    bool startLocked(text::Message& error);
    void stopLocked();
    void run(std::shared_ptr<Delivery> delivery);

    const CaptureDeviceInfo device_;
    std::unique_ptr<CaptureSource> source_;
    mutable std::mutex lock_;
    int formatIndex_ = -1;
    double frameRate_ = 0;
    std::shared_ptr<SerialQueue> queue_;
    CaptureFrameHandler handler_;
    CaptureErrorHandler errorHandler_;
    std::shared_ptr<Delivery> delivery_; // of the running stream
    std::thread thread_;
};

// Why a stream ended when its camera went away.
text::Message cameraDisconnected();
// Why a stream ended when no buffer was left for its next frame; `detail` the buffer's reason.
text::Message noFrameBuffer(const std::string& detail);
// Why no session opens for `uniqueID`.
text::Message noCameraWithID(const std::string& uniqueID);

struct CaptureSessionResult {
    std::unique_ptr<CaptureSession> session;
    text::Message error;
    explicit operator bool() const { return session != nullptr; }
};

// Device discovery and opening, in place of the desktop platform's capture devices.
class CaptureSystem {
public:
    virtual ~CaptureSystem() = default;
    // The devices present now, in a stable order. Never fails: a device that cannot be read is left out.
    virtual std::vector<CaptureDeviceInfo> devices() = 0;
    // Opens a device for capture. Fails with a sentence (unknown id, access denied, device busy).
    virtual CaptureSessionResult openSession(const std::string& uniqueID) = 0;
};

// The devices of several systems, in order; a session opens on the system that lists the id.
class CombinedCaptureSystem : public CaptureSystem {
public:
    explicit CombinedCaptureSystem(std::vector<std::shared_ptr<CaptureSystem>> systems);
    std::vector<CaptureDeviceInfo> devices() override;
    CaptureSessionResult openSession(const std::string& uniqueID) override;

private:
    std::vector<std::shared_ptr<CaptureSystem>> systems_;
};

// The machine's cameras: the file camera first when TAVRILO_CAMERA_FILE names a file, then the V4L2
// devices.
std::shared_ptr<CaptureSystem> makeDefaultCaptureSystem();

} // namespace tavrilo::platform
