// Style transfer's cost: the solver on a 512 × 512 reference against 20 frames of a 1080p camera
// (274 × 154 samples each, as the collection samples them), and the reference's preparation from a
// 12-megapixel JPEG (decoding, scaling to 512 and 128 pixels, samples, thumbnail). Times per run.
#include "core/analysis/style_transfer.h"
#include "engine/transfer/reference_picture.h"
#include "qls_color.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <jpeglib.h>

namespace {

using namespace qlet::analysis;

// A varied colour for position (x, y) of a picture, in sRGB-encoded 0..1.
qls::float3 scene(float x, float y, float seed) {
    // Channels stay within 0.1..0.9, 0.15..0.85 and 0.05..0.85, so the byte conversion in bigJpeg
    // never passes 255.
    return qls::float3(0.5f + 0.4f * std::sin(3.1f * x + seed), 0.5f + 0.35f * std::sin(2.3f * y + 1.7f * x),
                       0.45f + 0.4f * std::cos(4.0f * x * y + seed));
}

// 512 × 512 = 262,144 linear samples, flagged as face inside a 99 × 129 rectangle.
std::vector<ReferenceSample> reference() {
    std::vector<ReferenceSample> samples;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const bool face = x > 200 && x < 300 && y > 100 && y < 230;
            samples.push_back({qls::srgbDecode(scene(x / 512.0f, y / 512.0f, 0.3f)), face});
        }
    return samples;
}

// 20 frames of 274 × 154 = 42,196 samples, 843,920 in all. Inside a 49 × 59 rectangle the skin
// weight is 0.8, which counts as skin, and it is 0 elsewhere. The seed moves by 0.01 per frame, so
// the frames differ slightly.
AutoFrames collection() {
    AutoFrames frames;
    for (int f = 0; f < 20; ++f) {
        AutoFrame frame;
        for (int y = 0; y < 154; ++y)
            for (int x = 0; x < 274; ++x) {
                const bool skin = x > 110 && x < 160 && y > 40 && y < 100;
                frame.push_back(
                    {qls::srgbDecode(scene(x / 274.0f, y / 154.0f, 0.01f * float(f))), skin ? 0.8f : 0.0f});
            }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// The reference and frames are built before the timed loop, so only solveTransfer is measured;
// Iterations(5) keeps the run count fixed.
void solve(benchmark::State& state) {
    const std::vector<ReferenceSample> ref = reference();
    const AutoFrames frames = collection();
    const qlet::style::SceneCorrection correction{10, -5, 3};
    for (auto _ : state) {
        TransferResult result = solveTransfer(ref, frames, correction);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel("262,144 reference pixels, 843,920 camera samples");
}
BENCHMARK(solve)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 4000 × 3000 JPEG written once to the temporary folder.
std::filesystem::path bigJpeg() {
    // The static lambda writes the file on the first call only; later calls in the process return
    // the same path, and C++ makes this initialisation thread-safe.
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "transfer_benchmark.jpg";
        const int width = 4000, height = 3000;
        std::vector<std::uint8_t> row(std::size_t(width) * 3);
        jpeg_compress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        FILE* out = std::fopen(path.c_str(), "wb");
        jpeg_stdio_dest(&info, out);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        // next_scanline advances with each jpeg_write_scanlines call, so it doubles as the row's
        // y.
        while (info.next_scanline < info.image_height) {
            for (int x = 0; x < width; ++x) {
                const qls::float3 c = scene(float(x) / width, float(info.next_scanline) / height, 0.5f);
                // Truncation rather than rounding; with the ranges of `scene` the bytes stay
                // between 12 and 229.
                row[3 * std::size_t(x)] = std::uint8_t(c.x * 255.0f);
                row[3 * std::size_t(x) + 1] = std::uint8_t(c.y * 255.0f);
                row[3 * std::size_t(x) + 2] = std::uint8_t(c.z * 255.0f);
            }
            JSAMPROW line = row.data();
            jpeg_write_scanlines(&info, &line, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(out);
        return path;
    }();
    return file;
}

void prepareReference(benchmark::State& state) {
    const std::filesystem::path file = bigJpeg();
    // Opening the file is inside the loop, so each iteration pays for the full decode as well as
    // the scaling.
    for (auto _ : state) {
        tavrilo::text::Message error;
        const auto source = qlet::transfer::openImageSource(file, error);
        const int sizes[] = {512, 128};
        // The pictures come back in the order of `sizes`, so pictures[0] is the 512-pixel one and
        // pictures[1] the 128-pixel thumbnail source.
        auto pictures = qlet::transfer::createScaledImages(*source, sizes);
        auto samples = qlet::transfer::referenceSamples(*pictures[0], {});
        auto thumbnail = qlet::transfer::jpegBase64(*pictures[1], 80);
        benchmark::DoNotOptimize(samples);
        benchmark::DoNotOptimize(thumbnail);
    }
    state.SetLabel("4000 × 3000 JPEG, without the face detector");
}
BENCHMARK(prepareReference)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
