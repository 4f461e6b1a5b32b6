// Fakes for the perception tests: a person network that sees a person wherever the picture is bright,
// a face source with a fixed face, and frames with a bright person on a dark background.
#pragma once

#include "engine/neural/neural_model.h"
#include "engine/perception/face_source.h"
#include "platform/video/pixel_buffer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace tavrilo::test {

// 256x256 RGB in; person probability 1 where red is above 0.5, else 0. Can be held inside run().
class BrightPersonModel : public qlet::neural::NeuralModel {
public:
    struct Control {
        std::mutex lock;
        std::condition_variable changed;
        bool gateOpen = true;
        bool inside = false;
        bool fail = false;
        int runs = 0;
        void setGate(bool open) {
            std::lock_guard guard(lock);
            gateOpen = open;
            changed.notify_all();
        }
        bool waitInside() {
            std::unique_lock guard(lock);
            return changed.wait_for(guard, std::chrono::seconds(30), [&] { return inside; });
        }
        int runCount() {
            std::lock_guard guard(lock);
            return runs;
        }
    };

    explicit BrightPersonModel(std::shared_ptr<Control> control, int channels = 3)
        : control_(std::move(control)), channels_(channels) {}

    int inputWidth() const override { return 256; }
    int inputHeight() const override { return 256; }
    int inputChannels() const override { return channels_; }
    bool run(std::span<const float> input, std::vector<qlet::neural::Tensor>& outputs,
             tavrilo::text::Message& error) override {
        {
            std::unique_lock guard(control_->lock);
            ++control_->runs;
            control_->inside = true;
            control_->changed.notify_all();
            control_->changed.wait(guard, [&] { return control_->gateOpen; });
            control_->inside = false;
            if (control_->fail) {
                error = tavrilo::text::Message("the network refused");
                return false;
            }
        }
        outputs.assign(1, {});
        outputs[0].shape = {1, 256, 256, 1};
        outputs[0].values.resize(256 * 256);
        for (std::size_t i = 0; i < outputs[0].values.size(); ++i)
            outputs[0].values[i] = input[i * 3] > 0.5f ? 1.0f : 0.0f;
        return true;
    }

private:
    std::shared_ptr<Control> control_;
    int channels_;
};

// A 420f frame: dark grey background (Y 40) with a bright skin-coloured rectangle (Y 170, Cb 110,
// Cr 150) over columns [x0, x1) and rows [y0, y1).
inline std::shared_ptr<platform::PixelBuffer> personFrame(int w, int h, int x0, int y0, int x1, int y1) {
    auto made = platform::PixelBuffer::make(platform::kPixelFormat420f, w, h);
    auto buffer = made.buffer;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool person = x >= x0 && x < x1 && y >= y0 && y < y1;
            buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                person ? 170 : 40;
        }
    for (int y = 0; y < (h + 1) / 2; ++y)
        for (int x = 0; x < (w + 1) / 2; ++x) {
            const bool person = 2 * x >= x0 && 2 * x < x1 && 2 * y >= y0 && 2 * y < y1;
            std::uint8_t* row = buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(y);
            row[2 * x] = person ? 110 : 128;
            row[2 * x + 1] = person ? 150 : 128;
        }
    return buffer;
}

// A 36-point oval, point 0 at the top and 18 under the chin.
inline std::vector<qls::float2> faceOval(float cx, float cy, float rx, float ry) {
    std::vector<qls::float2> points;
    for (int k = 0; k < 36; ++k) {
        const float angle = 2.0f * 3.14159265f * float(k) / 36.0f;
        points.emplace_back(cx + rx * std::sin(angle), cy - ry * std::cos(angle));
    }
    return points;
}

// A face centred at (cx, cy): the oval, eyes and lips as small squares, the skin area the oval.
inline qlet::perception::TrackedFace trackedFace(float cx, float cy, float rx, float ry,
                                                 float visibility = 1) {
    qlet::perception::TrackedFace face;
    auto square = [](float x, float y, float r) {
        return std::vector<qls::float2>{{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
    };
    face.outlines[qlet::perception::kFaceOval] = faceOval(cx, cy, rx, ry);
    face.outlines[qlet::perception::kLeftEye] = square(cx - rx * 0.4f, cy - ry * 0.2f, rx * 0.1f);
    face.outlines[qlet::perception::kRightEye] = square(cx + rx * 0.4f, cy - ry * 0.2f, rx * 0.1f);
    face.outlines[qlet::perception::kOuterLips] = square(cx, cy + ry * 0.5f, rx * 0.15f);
    face.outlines[10] = {{cx, cy}}; // one mesh point
    face.faceSize = 2 * rx;
    face.visibility = visibility;
    face.skinArea = face.outlines[qlet::perception::kFaceOval];
    face.skinHoles = {face.outlines[qlet::perception::kLeftEye], face.outlines[qlet::perception::kRightEye],
                      face.outlines[qlet::perception::kOuterLips]};
    return face;
}

// A face source that always sees the same face (or none) and answers at once. Its figures are the
// ones last given to measureNext(), taken when a frame is analysed; its failure is set directly.
class FixedFaceSource : public qlet::perception::FaceSource {
public:
    explicit FixedFaceSource(std::optional<qlet::perception::TrackedFace> face) : face_(std::move(face)) {}
    // What the frame loop last said of the pupils and irises.
    std::atomic<bool> irisesWanted{true};
    void offerFrame(const std::shared_ptr<platform::PixelBuffer>& buffer, const qls::CameraFrameParams&,
                    double, double wait) override {
        offers.fetch_add(1);
        lastWait.store(wait);
        std::lock_guard guard(lock_);
        size_ = {buffer->width(), buffer->height()};
        figures_ = next_;
        forgotten_ = false;
    }
    // After a reset the face is gone until the next frame is offered.
    std::optional<qlet::perception::TrackedFace> pointsAtTime(double) const override {
        std::lock_guard guard(lock_);
        return forgotten_ ? std::nullopt : face_;
    }
    void setIrisesWanted(bool wanted) override { irisesWanted.store(wanted); }
    void reset() override {
        resets.fetch_add(1);
        std::lock_guard guard(lock_);
        forgotten_ = true;
    }
    qlet::perception::FrameSize frameSize() const override {
        std::lock_guard guard(lock_);
        return size_;
    }
    std::optional<tavrilo::text::Message> meshFailure() const override {
        std::lock_guard guard(lock_);
        return failure_;
    }
    qlet::perception::FaceFigures figures() const override {
        std::lock_guard guard(lock_);
        return figures_;
    }
    void measureNext(const qlet::perception::FaceFigures& figures) {
        std::lock_guard guard(lock_);
        next_ = figures;
    }
    void setMeshFailure(std::optional<tavrilo::text::Message> failure) {
        std::lock_guard guard(lock_);
        failure_ = std::move(failure);
    }

    std::atomic<int> offers{0};
    std::atomic<int> resets{0};
    std::atomic<double> lastWait{0};

private:
    std::optional<qlet::perception::TrackedFace> face_;
    bool forgotten_ = false;
    mutable std::mutex lock_;
    qlet::perception::FrameSize size_;
    qlet::perception::FaceFigures figures_, next_;
    std::optional<tavrilo::text::Message> failure_;
};

} // namespace tavrilo::test
