// The frame server for programs that read only V4L2 cameras: frames go, as YUYV at the frame's size,
// to a v4l2loopback device the user has loaded (`modprobe v4l2loopback card_label=Tavrilo
// exclusive_caps=1`). A device whose card is named like the server is preferred over other loopback
// devices. Without one the status line says so and nothing else happens; the folder is looked at
// again every few seconds of frames, so a module loaded later is found.
//
// Readers of a loopback device cannot be counted, so the writer never reports clients; it wants the
// 8-bit frame whenever it holds a device.
//
// publishFrame only copies the frame: the YUYV conversion and the write run on the writer's own
// thread, in the order the frames came, up to two frames behind (an older waiting frame then gives
// way). A write that fails shows in the status afterwards.
#pragma once

#include "platform/publish/frame_server.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrilo::platform {

// The file operations the writer uses, behind an interface so that tests stand in a device.
class VideoDeviceFiles {
public:
    virtual ~VideoDeviceFiles() = default;
    // The video nodes (video0, video1, ...) in number order.
    virtual std::vector<std::string> videoNodes() = 0;
    // A descriptor opened for writing without blocking, or -1 with errno set.
    virtual int open(const std::string& path) = 0;
    // As ioctl(2): 0 or -1 with errno set.
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    // As write(2).
    virtual long write(int fd, const void* data, std::size_t size) = 0;
    virtual void close(int fd) = 0;
};

// The real nodes of `folder`.
std::shared_ptr<VideoDeviceFiles> systemVideoDeviceFiles(std::filesystem::path folder = "/dev");

class V4l2LoopbackWriter : public FrameServer {
public:
    V4l2LoopbackWriter(std::string name, std::shared_ptr<VideoDeviceFiles> files);
    ~V4l2LoopbackWriter() override;
    V4l2LoopbackWriter(const V4l2LoopbackWriter&) = delete;
    V4l2LoopbackWriter& operator=(const V4l2LoopbackWriter&) = delete;

    const std::string& name() const override { return name_; }
    bool tenBit() const override { return false; }
    bool hasClients() const override { return false; }
    WantedFrames wantedFrames() const override;
    void noteFrame(int width, int height, double time) override;
    bool publishFrame(const PublishedFrame& frame) override;
    void stop() override;
    std::vector<text::Message> status() const override;

    // The device written to, empty when none.
    std::string devicePath() const;
    // Returns once every frame handed over so far is written (or given up).
    void waitUntilWritten();

private:
    struct Frame {
        std::vector<std::uint8_t> bgra; // rows packed
        int width = 0, height = 0;
    };
    void writeFrames();
    void findDevice();                     // under lock_
    bool setFormat(int width, int height); // under lock_
    void setRate();                        // under lock_
    void closeDevice();                    // under lock_

    const std::string name_;
    const std::shared_ptr<VideoDeviceFiles> files_;
    mutable std::mutex lock_;
    std::mutex deviceLock_; // held while the device's descriptor is written to, set up or closed
    bool stopped_ = false;
    int fd_ = -1;
    std::string path_, card_;
    int width_ = 0, height_ = 0;       // the format set on the device
    int frameRate_ = 30, rateSet_ = 0; // estimated from the frames' times; told to the device
    double lastTime_ = -1, lastScan_ = -1e9, meanInterval_ = 0;

    // The frames on their way to the device, and the writer's thread; under queueLock_.
    std::mutex publishLock_; // one publisher at a time
    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::vector<Frame> waiting_; // oldest first; a deque would allocate as it moves along
    std::vector<Frame> spare_;   // buffers to reuse
    bool writing_ = false, quit_ = false;
    std::thread worker_;
    text::Message status_;
};

} // namespace tavrilo::platform
