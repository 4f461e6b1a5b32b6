// What converting one camera frame costs on the streaming thread, at the sizes webcams send:
// YUYV repacking, the NV12 copy and a Motion-JPEG decode (4:2:2, as UVC cameras code it).

#include "platform/video/capture_convert.h"
#include "tests/support/encoded_pictures.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace tavrilo::platform;

std::shared_ptr<PixelBuffer> target(int width, int height) {
    return PixelBuffer::make(kPixelFormat420v, width, height).buffer;
}

// A picture with the detail of a camera frame: smooth gradients with a little sensor noise, so the
// JPEG has about as many coefficients to decode as a real one.
std::vector<std::uint8_t> texture(int width, int height, int components) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * std::size_t(components));
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * components; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int value = (x * 160) / (width * components) + (y * 60) / height + int(noise >> 29);
            pixels[std::size_t(y) * std::size_t(width * components) + std::size_t(x)] = std::uint8_t(value);
        }
    return pixels;
}

std::vector<std::uint8_t> jpeg422(int width, int height) {
    tavrilo::test::JpegSettings settings;
    settings.colourSpace = JCS_YCbCr;
    settings.quality = 85;
    settings.lumaHorizontal = 2;
    settings.lumaVertical = 1;
    return tavrilo::test::encodeJpeg(width, height, texture(width, height, 3), settings);
}

void YuyvTo420(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::vector<std::uint8_t> source = texture(width * 2, height, 1);
    auto buffer = target(width, height);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            convertYuyvTo420(source.data(), std::size_t(width) * 2, source.size(), *buffer, error));
}
BENCHMARK(YuyvTo420)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void Nv12Copy(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::vector<std::uint8_t> source = texture(width, height * 3 / 2, 1);
    auto buffer = target(width, height);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            copyNv12To420(source.data(), std::size_t(width), source.size(), *buffer, error));
}
BENCHMARK(Nv12Copy)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void MjpegTo420(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const std::vector<std::uint8_t> jpeg = jpeg422(width, height);
    auto buffer = target(width, height);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeJpegTo420(jpeg.data(), jpeg.size(), *buffer, error));
}
BENCHMARK(MjpegTo420)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
