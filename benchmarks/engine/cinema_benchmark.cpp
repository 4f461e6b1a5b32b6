// The cinema mode's passes. dofPasses: depth of field alone on a staged frame with a 256 × 256
// disparity map (a person before a far background), milliseconds per frame, on 1, 2, 4 and 8
// threads. motionBlur: the 24 fps motion blur alone at 180°, processor milliseconds per frame in all
// and of them the optical flow's and the two kernels' (the rest is reading the luma back and carrying the
// flow forward), with the flow OpenCV
// finds (on a pan, `misread` is the share of flow texels it reads half a texel or more off the true
// motion), on a picture panning 12 px a frame (pan:1) or on a still one where a hand-sized block
// (a fifth of the width, half the height) moves 12 px a frame (pan:0). motionKernels: the blur's two
// kernels alone on 1 and 8 threads, the same pictures under a given flow. flowCheck: the test that a flow
// explains its frame pair, on the flow field of a frame panning 12 px, in lanes (lanes:1) or by the reference
// (lanes:0), processor milliseconds per frame. blockTable: the blocks' shared motions worked out from such a
// flow, likewise. cinemaLoop: the whole frame loop in
// the cinema mode at 24 fps with motion blur on a pattern panning 12 px a frame, with and without depth of
// field (which needs the installed person-segmentation model; skipped without it) and with or without the
// typical look, frames per second with at most two frames in flight.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/dof_passes.h"
#include "backends/gpu/motion_blur.h"
#include "benchmarks/looks/looks.h"
#include "benchmarks/support/cpu_time.h"
#include "core/pipeline/depth_of_field.h"
#include "platform/files/files.h"
#include "platform/video/capture_fake.h"
#include "qls_motion.h"
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/motion_kernels.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

using tavrilo::bench::processCpuSeconds;

using namespace tavrilo;

// The depth line once a depth map exists: "Глубина %1 мс · %2 раз в секунду".
bool depthShown(const QLCameraEngine& engine) {
    const auto status = engine.depthStatus();
    return status && status->arguments().size() == 2;
}

std::shared_ptr<gpu::Texture> filled(gpu::Device& device, gpu::PixelFormat format, int w, int h,
                                     const std::vector<std::uint16_t>& halves) {
    auto descriptor = gpu::TextureDescriptor::texture2D(format, w, h);
    descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
    auto texture = device.newTexture(descriptor);
    const std::size_t channels = halves.size() / (std::size_t(w) * std::size_t(h));
    texture->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, halves.data(), std::size_t(w) * channels * 2);
    return texture;
}

void dofPasses(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const unsigned threads = unsigned(state.range(2));
    auto device = gpu::cpu::Device::create({threads, nullptr});
    tavrilo::text::Message error;
    auto library = qlet::gpu::createPipelineLibrary(device, {qlet::kernels::kernelTable(), {}}, error);
    qlet::gpu::DofPasses passes;
    if (!library || !passes.create(device, library, error)) {
        state.SkipWithError(error.logText().c_str());
        return;
    }
    // A textured frame; a person (an ellipse) near the camera before a far background.
    std::vector<std::uint16_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = 0.1f + 0.8f * float((x / 7 + y / 5) % 9) / 9.0f;
            for (float c : {v, v * 0.9f, v * 0.8f, 1.0f})
                rgba.push_back(gpu::floatToHalf(c));
        }
    auto frame = filled(*device, gpu::PixelFormat::rgba16Float, w, h, rgba);
    std::vector<std::uint16_t> map, mask;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool person = std::hypot((x - 128) / 60.0, (y - 160) / 110.0) < 1.0;
            map.push_back(gpu::floatToHalf(person ? 0.7f : 0.2f));
            mask.push_back(gpu::floatToHalf(person ? 1.0f : 0.0f));
        }
    auto disparity = filled(*device, gpu::PixelFormat::r16Float, 256, 256, map);
    auto person = filled(*device, gpu::PixelFormat::r16Float, 256, 256, mask);
    const qls::DofUniforms u = qlet::pipeline::makeDofUniforms({0.2f, 0.8f, 0.83f}, 60, w);
    auto queue = device->newCommandQueue();
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        auto buffer = queue->commandBuffer();
        passes.encode(buffer->computeCommandEncoder(), frame, disparity, person, u);
        buffer->computeCommandEncoder().endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        ++count;
    }
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(count);
}

void dofSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "threads"});
    for (int size : {720, 1080})
        for (int threads : {1, 2, 4, 8})
            b->Args({size == 720 ? 1280 : 1920, size, threads});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

// A textured pattern that repeats every 192 px across and no sooner, panned `shift` px: smooth noise
// on a lattice of 8 px cells, so the flow finds corners to hold on to everywhere. (Stripes and waves
// would let it take a pan of 12 px for one of 36 or 84 px the other way, or along the stripes. A
// repeat of 96 px falls under two texels at the flow's coarsest level for 1920 px, one level deeper
// than for 1280: aliased there, it had a tenth of a 1080p pan's flow read the wrong way.)
float panned(int x, int y, int shift) {
    constexpr int kCell = 8;
    constexpr int kPeriodCells = 24;
    const auto lattice = [](int cx, int cy) {
        std::uint32_t h = std::uint32_t(((cx % kPeriodCells) + kPeriodCells) % kPeriodCells) * 73856093u ^
                          std::uint32_t(cy) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return float(h & 0xFFFFu) / 65535.0f;
    };
    const int u = ((x + shift) % (kCell * kPeriodCells) + kCell * kPeriodCells) % (kCell * kPeriodCells);
    const int cx = u / kCell, cy = y / kCell;
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float tx = smooth(float(u % kCell) / float(kCell));
    const float ty = smooth(float(y % kCell) / float(kCell));
    const float top = lattice(cx, cy) + (lattice(cx + 1, cy) - lattice(cx, cy)) * tx;
    const float bottom = lattice(cx, cy + 1) + (lattice(cx + 1, cy + 1) - lattice(cx, cy + 1)) * tx;
    return 0.15f + 0.7f * (top + (bottom - top) * ty);
}

void motionBlur(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const bool pan = state.range(2) != 0;
    auto device = gpu::cpu::Device::create();
    auto queue = device->newCommandQueue();
    std::atomic<double> flowSeconds{0.0};
    std::atomic<double> misread{0.0};
    std::atomic<double> checkSeconds{0.0}; // the benchmark's own check of the pan's flow, not the blur's
    std::atomic<int> flows{0};
    QLMotionBlur blur(device, nullptr,
                      [&](const QLMotionLuma& now, const QLMotionLuma& before, std::vector<float>& motion) {
                          // The flow runs while nothing else does (the frame has completed): the process's
                          // time is its.
                          const double before0 = processCpuSeconds();
                          const bool found = QLMotionDenseFlow(now, before, motion);
                          flowSeconds.store(flowSeconds.load() + processCpuSeconds() - before0);
                          // A pan moves every texel 3 flow texels a frame: those read half a texel off.
                          if (pan && found) {
                              const double check0 = processCpuSeconds();
                              std::size_t off = 0;
                              for (std::size_t i = 0; i + 1 < motion.size(); i += 2)
                                  off += std::abs(motion[i] - 3.0f) > 0.5f || std::abs(motion[i + 1]) > 0.5f;
                              misread.store(misread.load() + double(off) / double(motion.size() / 2));
                              flows.fetch_add(1);
                              checkSeconds.store(checkSeconds.load() + processCpuSeconds() - check0);
                          }
                          return found;
                      });
    blur.prepareWidth(w, h);
    blur.waitForIdle();
    // Sixteen frames moving 12 px each: the pattern's period, so the loop never cuts.
    std::vector<std::vector<std::uint16_t>> pictures;
    for (int i = 0; i < 16; ++i) {
        std::vector<std::uint16_t> rgba;
        rgba.reserve(std::size_t(w * h * 4));
        const int left = w / 2 + 12 * i;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool moves = pan || (x >= left && x < left + w / 5 && y >= h / 4 && y < h * 3 / 4);
                const float v = moves ? panned(x, y, -12 * i) : panned(x, y, 0) * 0.5f;
                for (float c : {v, v * 0.8f, 1.0f - v, 1.0f})
                    rgba.push_back(gpu::floatToHalf(c));
            }
        pictures.push_back(std::move(rgba));
    }
    std::size_t count = 0;
    double cpu = 0.0;
    double kernels = 0.0; // the frame's two kernels, until its command buffer completes
    std::size_t blurred = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = blur.beginFrame();
        if (!source) {
            state.SkipWithError("no source buffer");
            return;
        }
        source->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, pictures[count % 16].data(),
                              std::size_t(w) * 8);
        state.ResumeTiming();
        const double before = processCpuSeconds();
        auto buffer = queue->commandBuffer();
        auto out = blur.encodeBlur(*buffer, QLMotionBlurStrength(180), 0.0);
        buffer->commit();
        buffer->waitUntilCompleted();
        const double kernelsDone = processCpuSeconds();
        blur.waitForIdle();
        cpu += processCpuSeconds() - before;
        kernels += kernelsDone - before;
        blurred += out != nullptr;
        ++count;
    }
    cpu -= checkSeconds.load();
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / double(count);
    state.counters["flow_cpu_ms"] = flowSeconds.load() * 1000.0 / double(count);
    state.counters["blur_cpu_ms"] = (cpu - flowSeconds.load()) * 1000.0 / double(count);
    state.counters["kernels_cpu_ms"] = kernels * 1000.0 / double(count);
    state.counters["blurred"] = double(blurred) / double(count);
    if (pan) state.counters["misread"] = misread.load() / double(std::max(flows.load(), 1));
}

// The blur's two kernels alone (the luma pass and the blur along a given flow), processor
// milliseconds per frame on 1 and 8 threads (what the pool's threads add): a pan of `speed` px a frame
// everywhere (pan:1) or a hand-sized block moving so on a still picture (pan:0), at 180 degrees; 12 px
// unless said (a pan of 48 or 96 px shows whether the cost grows with the path). The luma pass does not
// compare (that costs a bilinear read a flow texel), so the frame is never taken for a cut.
void motionKernels(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const bool pan = state.range(2) != 0;
    auto device = gpu::cpu::Device::create({unsigned(state.range(3)), nullptr});
    tavrilo::text::Message error;
    auto library = qlet::gpu::createPipelineLibrary(device, {qlet::kernels::kernelTable(), {}}, error);
    auto luma = library ? qlet::gpu::createComputePipeline(device, library, "motionLuma", error) : nullptr;
    auto blur = library ? qlet::gpu::createComputePipeline(device, library, "motionBlur", error) : nullptr;
    if (!luma || !blur) {
        state.SkipWithError(error.logText().c_str());
        return;
    }
    std::vector<std::uint16_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = panned(x, y, 0);
            for (float c : {v, v * 0.8f, 1.0f - v, 1.0f})
                rgba.push_back(gpu::floatToHalf(c));
        }
    constexpr int kScale = QLMotionBlur::kFlowScale;
    const int fw = (w + kScale - 1) / kScale;
    const int fh = (h + kScale - 1) / kScale;
    std::vector<float> motion;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const bool moves = pan || (x * kScale >= w / 2 && x * kScale < w / 2 + w / 5 &&
                                       y * kScale >= h / 4 && y * kScale < h * 3 / 4);
            const float m = moves ? float(state.range(4)) : 0.0f;
            motion.insert(motion.end(), {m, 0.0f, m, 0.0f});
        }
    auto source = filled(*device, gpu::PixelFormat::rgba16Float, w, h, rgba);
    auto flow = qlet::gpu::makeTexture(device, gpu::PixelFormat::rgba32Float, fw, fh);
    flow->replaceRegion(gpu::Region{0, 0, 0, fw, fh, 1}, 0, motion.data(), std::size_t(fw) * 16);
    auto lumaTexture = qlet::gpu::makeTexture(device, gpu::PixelFormat::r32Float, fw, fh);
    auto previous = qlet::gpu::makeTexture(device, gpu::PixelFormat::r32Float, fw, fh);
    auto out = qlet::gpu::makeTexture(device, gpu::PixelFormat::rgba16Float, w, h);
    auto counters = device->newBuffer(8);
    // Each block's motion, worked out once beforehand as the blur's flow queue does.
    std::vector<qlet::kernels::BlockMotion> table;
    qlet::kernels::motionBlockTable(motion.data(), fw, fh, table);
    auto blocks = device->newBuffer(table.size() * sizeof table[0]);
    std::memcpy(blocks->contents(), table.data(), table.size() * sizeof table[0]);
    const qls::MotionUniforms u{QLMotionBlurShutterShare(QLMotionBlurStrength(180)),
                                float(QLMotionBlur::kMaxTaps), qls::uint(kScale), qls::kMotionBlurs};
    auto queue = device->newCommandQueue();
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        std::memset(counters->contents(), 0, 8);
        auto buffer = queue->commandBuffer();
        auto& e = buffer->computeCommandEncoder();
        e.setComputePipelineState(luma);
        e.setTexture(source, qlet::kernels::motion::kSourceTexture);
        e.setTexture(lumaTexture, qlet::kernels::motion::kLumaTexture);
        e.setTexture(previous, qlet::kernels::motion::kPreviousLumaTexture);
        e.setTexture(flow, qlet::kernels::motion::kFlowTexture);
        e.setBytes(&u, sizeof u, qlet::kernels::motion::kUniformsBuffer);
        e.setBuffer(counters, 0, qlet::kernels::motion::kCountersBuffer);
        e.setBuffer(blocks, 0, qlet::kernels::motion::kBlocksBuffer);
        e.dispatchThreads({std::uint32_t(fw), std::uint32_t(fh), 1}, {64, 1, 1});
        e.setComputePipelineState(blur);
        e.setTexture(out, qlet::kernels::motion::kOutputTexture);
        e.dispatchThreads({std::uint32_t(w), std::uint32_t(h), 1}, qlet::kernels::kFrameThreadgroup);
        e.endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
        std::swap(lumaTexture, previous);
        ++count;
    }
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(count);
}

// The flow's check on a pan of 3 flow texels a frame (12 px), the pattern's luma moved so: every texel
// reads the previous picture between texels.
void flowCheck(benchmark::State& state) {
    constexpr int kScale = QLMotionBlur::kFlowScale;
    const int fw = (int(state.range(0)) + kScale - 1) / kScale;
    const int fh = (int(state.range(1)) + kScale - 1) / kScale;
    const bool lanes = state.range(2) != 0;
    std::vector<float> now, before, motion;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            now.push_back(panned(x * kScale, y * kScale, -12));
            before.push_back(panned(x * kScale, y * kScale, 0));
            motion.insert(motion.end(), {3.0f + 0.1f * std::sin(float(x)), 0.1f * std::cos(float(y))});
        }
    const auto check =
        lanes ? &qlet::kernels::lanes::motionResiduals : &qlet::kernels::scalar::motionResiduals;
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(check(now.data(), before.data(), motion.data(), fw, fh));
        ++count;
    }
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(count);
}

// The table of each block's shared motion the flow queue works out once a frame, on a pan of 3 flow texels
// a frame with the flow's noise, in lanes (lanes:1) or by the reference (lanes:0), processor
// milliseconds per frame.
void blockTable(benchmark::State& state) {
    constexpr int kScale = QLMotionBlur::kFlowScale;
    const int fw = (int(state.range(0)) + kScale - 1) / kScale;
    const int fh = (int(state.range(1)) + kScale - 1) / kScale;
    std::vector<float> fields;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const float mx = 12.0f + 0.4f * std::sin(float(x * 7 + y)),
                        my = 0.4f * std::cos(float(y * 5 + x));
            fields.insert(fields.end(), {mx, my, mx, my});
        }
    const auto table =
        state.range(2) != 0 ? &qlet::kernels::lanes::motionBlockTable : &qlet::kernels::motionBlockTable;
    std::vector<qlet::kernels::BlockMotion> blocks;
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        table(fields.data(), fw, fh, blocks);
        benchmark::DoNotOptimize(blocks.data());
        ++count;
    }
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(count);
}

// The flow queue's carry of a pan of 3 flow texels a frame one frame on, the flow found as the blur finds
// it (some of its texels stray to the next row), in lanes (lanes:1) or all by the reference (lanes:0),
// processor milliseconds per frame.
void carryRows(benchmark::State& state) {
    constexpr int kScale = QLMotionBlur::kFlowScale;
    const int fw = (int(state.range(0)) + kScale - 1) / kScale;
    const int fh = (int(state.range(1)) + kScale - 1) / kScale;
    QLMotionLuma now{fw, fh, {}}, before{fw, fh, {}};
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            now.values.push_back(panned(x * kScale, y * kScale, -12));
            before.values.push_back(panned(x * kScale, y * kScale, 0));
        }
    std::vector<float> motion;
    if (!QLMotionDenseFlow(now, before, motion)) {
        state.SkipWithError("no flow");
        return;
    }
    const std::vector<qlet::kernels::LaneTarget> targets = qlet::kernels::laneTargets();
    qlet::kernels::useLaneTargets(state.range(2) != 0 ? 0 : targets.back().bits);
    QLMotionCarryScratch scratch;
    std::vector<float> fields;
    std::size_t count = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        QLMotionCarriedForward(motion, fw, fh, float(kScale), scratch, fields);
        benchmark::DoNotOptimize(fields.data());
        ++count;
    }
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(count);
    qlet::kernels::useLaneTargets(0);
}

void cinemaLoop(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool depthOfField = state.range(2) != 0;
    const bool typicalLook = state.range(3) != 0;
    if (depthOfField && !std::filesystem::exists(platform::resourcesFolder() / "models" / "selfie.onnx")) {
        state.SkipWithError("no selfie.onnx among the models: depth of field needs person segmentation");
        return;
    }
    QLCameraEngine::Options options;
    options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
    options.frameServers = std::make_shared<platform::InProcessFrameServers>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    options.makeFaceTracking = [] { return std::shared_ptr<qlet::perception::FaceSource>(); };
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) {
        state.SkipWithError(error.description.logText().c_str());
        return;
    }
    engine->setCameraSupports24(true);
    engine->setCinema24Enabled(true);
    engine->setDepthOfFieldEnabled(depthOfField);
    if (typicalLook) {
        for (const auto& [key, value] : bench::typicalLookSettings())
            engine->setSetting(key, value);
        engine->setLUTFile("Teal Hour.cube");
    }
    std::vector<std::shared_ptr<platform::PixelBuffer>> frames;
    for (int i = 0; i < 16; ++i) {
        auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, width, height).buffer;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(16 + 200.0f * panned(x, y, -12 * i));
        for (int y = 0; y < buffer->planeHeight(1); ++y)
            for (int x = 0; x < buffer->planeWidth(1) * 2; ++x)
                buffer->planeData(1)[buffer->bytesPerRow(1) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(64 + (x * 3 + y) % 128);
        frames.push_back(buffer);
    }
    std::size_t count = 0;
    bench::FrameWait wait;
    const auto allFinished = [&] { return engine->framesFinished() >= engine->framesStarted(); };
    auto run = [&] {
        wait.until([&] { return engine->framesStarted() - engine->framesFinished() < 2; });
        const std::size_t i = count++;
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frames[i % 16], double(i) / 24.0); });
    };
    // Warm up until the motion blur is ready and, with depth of field, a disparity map exists.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        run();
        const bool motionReady = engine->motionBlur() && engine->motionBlur()->ready();
        const bool depthReady = !depthOfField || depthShown(*engine);
        if (motionReady && depthReady && count > 16) break;
    }
    if (depthOfField && !depthShown(*engine)) {
        const auto status = engine->depthStatus();
        state.SkipWithError(("no depth: " + (status ? status->logText() : "no status")).c_str());
        return;
    }
    wait.until(allFinished);
    const std::size_t first = count;
    const double cpuBefore = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run();
        wait.setFrameTime((std::chrono::steady_clock::now() - start) / (count - first));
    }
    wait.until(allFinished);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames24 = double(count - first);
    state.counters["fps"] = frames24 / seconds;
    state.counters["ms_per_frame"] = seconds * 1000.0 / frames24;
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000.0 / frames24;
    state.counters["cinema_gpu_ms"] = engine->cinemaGpuMilliseconds();
    state.SetLabel(std::string(depthOfField ? "24 fps + depth of field" : "24 fps") +
                   (typicalLook ? ", typical look" : ""));
}

BENCHMARK(dofPasses)->Apply(dofSizes);
BENCHMARK(motionBlur)
    ->ArgNames({"width", "height", "pan"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(motionKernels)
    ->ArgNames({"width", "height", "pan", "threads", "speed"})
    ->ArgsProduct({{1280}, {720}, {0, 1}, {1, 8}, {12}})
    ->ArgsProduct({{1920}, {1080}, {0, 1}, {1, 8}, {12}})
    ->ArgsProduct({{1280}, {720}, {1}, {1}, {48, 96}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(flowCheck)
    ->ArgNames({"width", "height", "lanes"})
    ->ArgsProduct({{1280}, {720}, {0, 1}})
    ->ArgsProduct({{1920}, {1080}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(blockTable)
    ->ArgNames({"width", "height", "lanes"})
    ->ArgsProduct({{1280}, {720}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(carryRows)
    ->ArgNames({"width", "height", "lanes"})
    ->ArgsProduct({{1280}, {720}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(cinemaLoop)
    ->ArgNames({"width", "height", "dof", "look"})
    ->Args({1280, 720, 0, 0})
    ->Args({1920, 1080, 0, 1})
    ->Args({1280, 720, 1, 0})
    ->Args({1920, 1080, 1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
