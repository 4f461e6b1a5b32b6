// Frames and stand-in models for the face tests.
#pragma once

#include "engine/neural/neural_model.h"
#include "platform/video/pixel_buffer.h"
#include "qls_frame.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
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

// A '420f' frame whose pixel (x, y) has the colour colourAt(x, y); chroma averages each 2 × 2 block.
inline std::shared_ptr<tavrilo::platform::PixelBuffer>
makeFrame(int width, int height, const std::function<Rgb(int, int)>& colourAt) {
    using namespace tavrilo::platform;
    auto made = PixelBuffer::make(kPixelFormat420f, width, height);
    if (!made) throw std::runtime_error(made.error);
    PixelBuffer& buffer = *made.buffer;
    const float kr = 0.2126f, kb = 0.0722f;
    auto code = [](float v) {
        return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    std::vector<float> cb(std::size_t(width) * std::size_t(height)), cr(cb.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colourAt(x, y);
            const float luma = kr * c.r + (1 - kr - kb) * c.g + kb * c.b;
            buffer.planeData(0)[std::size_t(y) * buffer.bytesPerRow(0) + std::size_t(x)] = code(luma);
            cb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (c.b - luma) / (2 * (1 - kb));
            cr[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (c.r - luma) / (2 * (1 - kr));
        }
    }
    for (int y = 0; y < buffer.planeHeight(1); ++y) {
        for (int x = 0; x < buffer.planeWidth(1); ++x) {
            float sb = 0, sr = 0;
            int n = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int px = 2 * x + i, py = 2 * y + j;
                    if (px >= width || py >= height) continue;
                    sb += cb[std::size_t(py) * std::size_t(width) + std::size_t(px)];
                    sr += cr[std::size_t(py) * std::size_t(width) + std::size_t(px)];
                    ++n;
                }
            std::uint8_t* row = buffer.planeData(1) + std::size_t(y) * buffer.bytesPerRow(1);
            row[2 * x] = code(sb / float(n) + 128.0f / 255.0f);
            row[2 * x + 1] = code(sr / float(n) + 128.0f / 255.0f);
        }
    }
    return made.buffer;
}

// A model that answers with whatever `answer` makes of the input.
class FakeModel : public qlet::neural::NeuralModel {
public:
    using Answer =
        std::function<bool(std::span<const float>, std::vector<qlet::neural::Tensor>&, std::string&)>;
    FakeModel(int size, Answer answer) : size_(size), answer_(std::move(answer)) {}
    int inputWidth() const override { return size_; }
    int inputHeight() const override { return size_; }
    int inputChannels() const override { return 3; }
    bool run(std::span<const float> input, std::vector<qlet::neural::Tensor>& outputs,
             std::string& error) override {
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

} // namespace facetest
