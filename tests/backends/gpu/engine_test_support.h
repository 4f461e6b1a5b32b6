// Stand-in frame kernels for engine tests: the grade kernel decodes Y'CbCr to R'G'B' the way the
// kernels decode it for an identity look (no dither), records the parameters it was given, and can
// be held at a gate to keep frames in flight. The other engine kernels do nothing.
#pragma once

#include "backends/gpu/camera_engine.h"
#include "platform/gpu/device.h"
#include "platform/gpu/kernel.h"
#include "platform/video/capture_fake.h"
#include "platform/video/pixel_buffer.h"
#include "qls_color.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavrilo::test {

// How long a test waits for something it expects: reached only when it never happens, so a busy
// machine does not fail a test that a quiet one passes. A frame that first builds its kernels on the
// software Vulkan device has taken over half a minute on a loaded machine.
constexpr std::chrono::seconds kEventDeadline{120};

struct StandInState {
    std::mutex lock;
    std::condition_variable changed;
    bool gateOpen = true;
    int waiting = 0;
    qls::CameraFrameParams lastParams{};
    qls::PipelineUniforms lastUniforms{};

    static StandInState& shared() {
        static StandInState state;
        return state;
    }
    void setGate(bool open) {
        std::lock_guard guard(lock);
        gateOpen = open;
        changed.notify_all();
    }
    // Waits until `count` dispatches are held at the closed gate.
    bool waitForHeld(int count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, kEventDeadline, [&] { return waiting >= count; });
    }
};

inline void standInGrade(const gpu::Arguments& a, const gpu::Tile& tile) {
    const auto& params = a.constant<qls::CameraFrameParams>(1);
    if (tile.origin.x == 0 && tile.origin.y == 0) {
        StandInState& state = StandInState::shared();
        std::unique_lock guard(state.lock);
        state.lastParams = params;
        state.lastUniforms = a.constant<qls::PipelineUniforms>(0);
        ++state.waiting;
        state.changed.notify_all();
        state.changed.wait(guard, [&] { return state.gateOpen; });
        --state.waiting;
    }
    gpu::cpu::Texture& out = a.texture(2);
    const gpu::cpu::Texture& luma = a.texture(0);
    const gpu::cpu::Texture& chroma = a.texture(1);
    for (std::uint32_t y = tile.origin.y; y < tile.origin.y + tile.size.height; ++y)
        for (std::uint32_t x = tile.origin.x; x < tile.origin.x + tile.size.width; ++x) {
            const qls::float4 c = chroma.read(int(x / 2), int(y / 2));
            const qls::float3 codes(luma.read(int(x), int(y)).x, c.x, c.y);
            const qls::float3 rgb = qls::saturate(
                qls::ycbcrToRgb(qls::ycbcrExpand(codes, params.ycbcrRange), params.kr, params.kb));
            out.write(qls::float4(rgb, 1.0f), int(x), int(y));
        }
}

inline void standInNothing(const gpu::Arguments&, const gpu::Tile&) {}

inline const gpu::KernelDescriptor kStandInKernels[] = {
    {"processCameraFrame", &standInGrade},
    {"linearForSrgbClient", &standInNothing},
    {"cameraToStaged", &standInNothing},
    {"processStagedFrame", &standInNothing},
    {"composeFrame", &standInNothing},
    {"glowPrefilterStaged", &standInNothing},
    {"ditherToOutput", &standInNothing},
    {"previewOverlay", &standInNothing},
    {"dofHalf", &standInNothing},
    {"dofMoments", &standInNothing},
    {"dofBox", &standInNothing},
    {"dofCoefficients", &standInNothing},
    {"dofCocFull", &standInNothing},
    {"dofErode", &standInNothing},
    {"dofSource", &standInNothing},
    {"dofDownsample", &standInNothing},
    {"dofGather", &standInNothing},
    {"dofComposite", &standInNothing},
    // The glow, side-field and noise-reduction passes.
    {"glowPrefilterImage", &standInNothing},
    {"glowPrefilterCamera", &standInNothing},
    {"glowBlur", &standInNothing},
    {"protectionPrefilterCamera", &standInNothing},
    {"protectionPrefilterStaged", &standInNothing},
    {"protectionPrefilterImage", &standInNothing},
    {"cleanPrefilterCamera", &standInNothing},
    {"cleanPrefilterStaged", &standInNothing},
    {"cleanPrefilterImage", &standInNothing},
    {"recoveryPrefilterCamera", &standInNothing},
    {"recoveryPrefilterStaged", &standInNothing},
    {"recoveryPrefilterImage", &standInNothing},
    {"detailPrefilterCamera", &standInNothing},
    {"detailPrefilterStaged", &standInNothing},
    {"skinPrefilterCamera", &standInNothing},
    {"glowRecoveryPrefilterCamera", &standInNothing},
    {"denoiseLuma", &standInNothing},
    {"denoiseChroma", &standInNothing},
    {"denoiseChromaBlur", &standInNothing},
};

// Leaves out the perception models the engine otherwise loads from the resources, so what a test sees
// does not depend on whether they are installed.
inline void withoutModels(QLCameraEngine::Options& options) {
    options.loadPersonModel = [](text::Message&) { return std::unique_ptr<qlet::neural::NeuralModel>(); };
    options.makeFaceTracking = [] { return std::shared_ptr<qlet::perception::FaceSource>(); };
    options.loadFaceDetector = [](text::Message&) { return std::unique_ptr<qlet::neural::NeuralModel>(); };
}

// What the log writes for `message` (its source's wording), or nothing without one.
inline std::optional<std::string> logged(const std::optional<text::Message>& message) {
    if (!message) return std::nullopt;
    return message->logText();
}

// Options for an engine that needs no camera, machine or installed model: the processor's device, a
// fake capture system, fresh defaults, a cool machine on mains power and no perception models. Empty
// `kernels`: the program's own; null `mainQueue`: completions run where they finish.
inline QLCameraEngine::Options headlessOptions(std::shared_ptr<platform::MainQueue> mainQueue = nullptr,
                                               std::span<const gpu::KernelDescriptor> kernels = {}) {
    QLCameraEngine::Options options;
    options.kernels = kernels;
    // The processor's device, whatever graphics card the machine has.
    options.makeDevice = [] { return gpu::cpu::Device::create(); };
    options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
    options.defaults = std::make_shared<platform::UserDefaults>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    options.mainQueue = std::move(mainQueue);
    withoutModels(options);
    return options;
}

// A full-range BT.709 camera frame with the sRGB curve, each pixel the linear colour
// `colourAt(x, y)`, its chroma that of the top-left pixel of each 2 × 2 block; null when it cannot be
// made.
template <class ColourAt>
std::shared_ptr<platform::PixelBuffer> srgbFrame(int width, int height, ColourAt colourAt) {
    auto made = platform::PixelBuffer::make(platform::kPixelFormat420f, width, height);
    if (!made.buffer) return nullptr;
    platform::ColorAttachments colour;
    colour.matrix = platform::kMatrixBt709;
    colour.transfer = platform::kTransferSrgb;
    colour.primaries = platform::kColorPrimariesBt709;
    colour.range = platform::ColorRange::full;
    made.buffer->setColorAttachments(colour);
    const auto code = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const qls::float3 ycc = qls::rgbToYcbcr709(qls::srgbEncode(colourAt(x, y)));
            made.buffer->planeData(0)[made.buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                code(ycc.x);
            if (x % 2 == 0 && y % 2 == 0) {
                std::uint8_t* cbcr =
                    made.buffer->planeData(1) + made.buffer->bytesPerRow(1) * std::size_t(y / 2) + x;
                cbcr[0] = code(ycc.y + 128.0f / 255.0f);
                cbcr[1] = code(ycc.z + 128.0f / 255.0f);
            }
        }
    return made.buffer;
}

// Polls until `done` holds, at most kEventDeadline.
template <class Predicate> bool eventually(Predicate done) {
    const auto end = std::chrono::steady_clock::now() + kEventDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace tavrilo::test
