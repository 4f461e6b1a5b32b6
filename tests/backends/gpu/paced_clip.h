// A test camera that plays a clip through FFmpeg at 30 frames a second, looping, and stops on a
// frame the test names, repeating it until the test names a later one. The perception models run
// beside the frames and lag them by as much as the machine is busy, so a test that checks what they
// found stops the clip on the frame it checks until they have caught up.
#pragma once

#include "platform/video/capture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace tavrilo::test {

// Frames are counted from the first, over the loops. The clip must be `width` × `height`.
class PacedClip : public platform::CaptureSystem {
public:
    PacedClip(std::filesystem::path clip, int width, int height)
        : clip_(std::move(clip)), width_(width), height_(height) {}

    // Plays on until frame `frame` has been delivered, then repeats it.
    void holdAt(int frame) { state_->holdAt.store(frame); }
    // The newest frame delivered (-1 before the first).
    int delivered() const { return state_->delivered.load(); }

    std::vector<platform::CaptureDeviceInfo> devices() override {
        platform::CaptureDeviceInfo device;
        device.uniqueID = "paced";
        device.name = "paced clip";
        device.isFile = true; // never mirrored
        platform::CaptureFormat format;
        format.width = width_;
        format.height = height_;
        format.mediaSubtype = format.pixelFormat = platform::kPixelFormat420v;
        format.frameRateRanges = {{30, 30}};
        device.formats = {format};
        return {device};
    }
    platform::CaptureSessionResult openSession(const std::string& uniqueID) override {
        if (uniqueID != "paced") return {nullptr, platform::noCameraWithID(uniqueID)};
        return {std::make_unique<platform::CaptureSession>(
                    devices()[0], std::make_unique<Source>(clip_, width_, height_, state_)),
                {}};
    }

private:
    struct State {
        std::atomic<int> holdAt{0};
        std::atomic<int> delivered{-1};
    };

    class Source : public platform::CaptureSource {
    public:
        Source(std::filesystem::path clip, int width, int height, std::shared_ptr<State> state)
            : clip_(std::move(clip)), width_(width), height_(height), state_(std::move(state)) {}
        ~Source() override { end(); }

        bool begin(const platform::CaptureFormat&, double, tavrilo::text::Message& error) override {
            end();
            // FFmpeg decodes the clip, over and over, as the frames are read; closing the pipe ends it
            // (quietly: a broken pipe is how it is told to stop).
            const std::string command = "ffmpeg -hide_banner -loglevel fatal -nostdin -stream_loop -1 -i '" +
                                        clip_.string() + "' -f rawvideo -pix_fmt nv12 -";
            decoder_ = ::popen(command.c_str(), "r");
            if (!decoder_) {
                error = tavrilo::text::Message("cannot run ffmpeg");
                return false;
            }
            pool_ = std::make_unique<platform::PixelBufferPool>(platform::kPixelFormat420v, width_, height_);
            delivered_ = -1;
            state_->delivered.store(-1);
            held_.reset();
            due_ = now();
            return true;
        }

        Next next(std::chrono::milliseconds timeout) override {
            if (!decoder_) return {nullptr, 0, tavrilo::text::Message("the paced clip is not running")};
            const double wait = std::min(due_ - now(), std::chrono::duration<double>(timeout).count());
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            if (now() < due_) return {};
            due_ = std::max(due_ + kInterval, now());

            platform::PixelBufferResult made = pool_->makeBuffer();
            if (!made) return {nullptr, 0, platform::noFrameBuffer(made.error)};
            platform::PixelBuffer& buffer = *made.buffer;
            buffer.setColorAttachments({platform::kMatrixBt709, platform::kTransferBt709,
                                        platform::kColorPrimariesBt709, platform::ColorRange::video});
            const bool advance = !held_ || delivered_ < state_->holdAt.load();
            for (int plane = 0; plane < 2; ++plane) {
                const std::size_t row = std::size_t(width_);
                const int rows = plane == 0 ? height_ : height_ / 2;
                for (int y = 0; y < rows; ++y) {
                    std::uint8_t* to = buffer.planeData(plane) + buffer.bytesPerRow(plane) * std::size_t(y);
                    if (advance) {
                        if (std::fread(to, 1, row, decoder_) != row)
                            return {nullptr, 0, tavrilo::text::Message("the paced clip ended")};
                    } else {
                        std::memcpy(to, held_->planeData(plane) + held_->bytesPerRow(plane) * std::size_t(y),
                                    row);
                    }
                }
            }
            if (advance) {
                ++delivered_;
                state_->delivered.store(delivered_);
                held_ = made.buffer;
            }
            return {std::move(made.buffer), now(), {}};
        }

        void end() override {
            held_.reset();
            pool_.reset();
            if (decoder_) ::pclose(decoder_);
            decoder_ = nullptr;
        }

    private:
        static constexpr double kInterval = 1.0 / 30;
        static double now() {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        std::filesystem::path clip_;
        int width_, height_;
        std::shared_ptr<State> state_;
        std::FILE* decoder_ = nullptr;
        std::unique_ptr<platform::PixelBufferPool> pool_;
        std::shared_ptr<platform::PixelBuffer> held_; // the last frame read
        int delivered_ = -1;
        double due_ = 0;
    };

    std::filesystem::path clip_;
    int width_, height_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tavrilo::test
