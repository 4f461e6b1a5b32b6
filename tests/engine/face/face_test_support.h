// Frames and stand-in models for the face tests.
#pragma once

#include "engine/neural/neural_model.h"
#include "platform/video/pixel_buffer.h"
#include "qls_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace facetest {

// Full-range 8-bit codes with the BT.709 weights.
inline qls::CameraFrameParams fullRange709() {
    qls::CameraFrameParams p{};
    p.ycbcrRange = qls::float4(0.0f, 1.0f, 128.0f / 255.0f, 1.0f);
    p.kr = 0.2126f;
    p.kb = 0.0722f;
    return p;
}

struct Rgb {
    float r, g, b; // 0..1
};

// Paints the pixels [x0, x1) × [y0, y1) of a '420f' frame, widened to whole 2 × 2 chroma blocks and
// clipped to the frame, with the colours colourAt(x, y); chroma averages each 2 × 2 block.
inline void paintFrame(tavrilo::platform::PixelBuffer& buffer, int x0, int y0, int x1, int y1,
                       const std::function<Rgb(int, int)>& colourAt) {
    const float kr = 0.2126f, kb = 0.0722f;
    auto code = [](float v) {
        return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    const int width = buffer.width(), height = buffer.height();
    for (int cy = std::max(y0 / 2, 0); cy < std::min((y1 + 1) / 2, buffer.planeHeight(1)); ++cy)
        for (int cx = std::max(x0 / 2, 0); cx < std::min((x1 + 1) / 2, buffer.planeWidth(1)); ++cx) {
            float sb = 0, sr = 0;
            int n = 0;
            for (int py = 2 * cy; py < std::min(2 * cy + 2, height); ++py)
                for (int px = 2 * cx; px < std::min(2 * cx + 2, width); ++px) {
                    const Rgb c = colourAt(px, py);
                    const float luma = kr * c.r + (1 - kr - kb) * c.g + kb * c.b;
                    buffer.planeData(0)[std::size_t(py) * buffer.bytesPerRow(0) + std::size_t(px)] =
                        code(luma);
                    sb += (c.b - luma) / (2 * (1 - kb));
                    sr += (c.r - luma) / (2 * (1 - kr));
                    ++n;
                }
            std::uint8_t* row = buffer.planeData(1) + std::size_t(cy) * buffer.bytesPerRow(1);
            row[2 * cx] = code(sb / float(n) + 128.0f / 255.0f);
            row[2 * cx + 1] = code(sr / float(n) + 128.0f / 255.0f);
        }
}

// A '420f' frame whose pixel (x, y) has the colour colourAt(x, y).
inline std::shared_ptr<tavrilo::platform::PixelBuffer>
makeFrame(int width, int height, const std::function<Rgb(int, int)>& colourAt) {
    using namespace tavrilo::platform;
    auto made = PixelBuffer::make(kPixelFormat420f, width, height);
    if (!made) throw std::runtime_error(made.error);
    paintFrame(*made.buffer, 0, 0, width, height, colourAt);
    return made.buffer;
}

// A copy of a frame made by makeFrame.
inline std::shared_ptr<tavrilo::platform::PixelBuffer>
copyFrame(const tavrilo::platform::PixelBuffer& frame) {
    using namespace tavrilo::platform;
    auto made = PixelBuffer::make(kPixelFormat420f, frame.width(), frame.height());
    if (!made) throw std::runtime_error(made.error);
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < frame.planeHeight(plane); ++y)
            std::copy_n(frame.planeData(plane) + std::size_t(y) * frame.bytesPerRow(plane),
                        frame.bytesPerRow(plane),
                        made.buffer->planeData(plane) + std::size_t(y) * made.buffer->bytesPerRow(plane));
    return made.buffer;
}

// A model that answers with whatever `answer` makes of the input.
class FakeModel : public qlet::neural::NeuralModel {
public:
    using Answer = std::function<bool(std::span<const float>, std::vector<qlet::neural::Tensor>&,
                                      tavrilo::text::Message&)>;
    FakeModel(int size, Answer answer) : size_(size), answer_(std::move(answer)) {}
    int inputWidth() const override { return size_; }
    int inputHeight() const override { return size_; }
    int inputChannels() const override { return 3; }
    bool run(std::span<const float> input, std::vector<qlet::neural::Tensor>& outputs,
             tavrilo::text::Message& error) override {
        ++runs;
        lastInput.assign(input.begin(), input.end());
        return answer_(input, outputs, error);
    }
    int runs = 0;
    std::vector<float> lastInput;

private:
    int size_;
    Answer answer_;
};

// The bright square's bounding box in a model input (inclusive pixel bounds), if any.
struct Blob {
    float u0, v0, u1, v1;
    qls::float2 center() const { return qls::float2(0.5f * (u0 + u1 + 1), 0.5f * (v0 + v1 + 1)); }
    float width() const { return u1 - u0 + 1; }
};

inline std::optional<Blob> brightBlob(std::span<const float> input, int size, float threshold) {
    std::optional<Blob> blob;
    for (int v = 0; v < size; ++v)
        for (int u = 0; u < size; ++u) {
            if (input[(std::size_t(v) * std::size_t(size) + std::size_t(u)) * 3 + 1] <= threshold) continue;
            if (!blob) blob = Blob{float(u), float(v), float(u), float(v)};
            blob->u0 = std::min(blob->u0, float(u));
            blob->u1 = std::max(blob->u1, float(u));
            blob->v0 = std::min(blob->v0, float(v));
            blob->v1 = std::max(blob->v1, float(v));
        }
    return blob;
}

// A detector of `size` input pixels that reports the bright square as a face through fine anchor 0 with
// the score logit `logit`, eyes in its upper part, when the square is at least `least` input pixels wide.
inline FakeModel::Answer squareDetector(int size, float logit = 5.0f, float least = 0.0f) {
    return [size, logit, least](std::span<const float> input, std::vector<qlet::neural::Tensor>& out,
                                tavrilo::text::Message&) {
        std::vector<float> fineScores(512, -10.0f), coarseScores(384, -10.0f);
        std::vector<float> fineBoxes(512 * 16, 0.0f), coarseBoxes(384 * 16, 0.0f);
        if (const auto blob = brightBlob(input, size, 0.0f); blob && blob->width() >= least) {
            const qls::float2 c = blob->center();
            const float w = blob->width();
            const float anchor = float(size) / 32.0f; // anchor 0's centre in input pixels
            const float raw[8] = {c.x - anchor,
                                  c.y - anchor,
                                  w,
                                  w,
                                  c.x - 0.2f * w - anchor,
                                  c.y - 0.15f * w - anchor,
                                  c.x + 0.2f * w - anchor,
                                  c.y - 0.15f * w - anchor};
            std::copy(raw, raw + 8, fineBoxes.begin());
            fineScores[0] = logit;
        }
        out = {qlet::neural::Tensor{{1, 512, 1}, fineScores}, qlet::neural::Tensor{{1, 384, 1}, coarseScores},
               qlet::neural::Tensor{{1, 512, 16}, fineBoxes},
               qlet::neural::Tensor{{1, 384, 16}, coarseBoxes}};
        return true;
    };
}

} // namespace facetest
