// Inference time of each perception model (as installed by scripts/setup.sh) with OpenCV's default
// number of threads, with one thread, and with two and four (the loader gives the models half the
// cores: four on an 8-core machine); then the analyses the frame loop starts, on the astronaut
// portrait of Debian's python3-skimage: a whole face analysis (detector, mesh and irises) and a tracked
// one (mesh and irises, the detector's check every half second) at 1280 × 720 and 1920 × 1080, one face
// detection at three frame sizes, the time face tracking takes to find a face of 6 to 45% of the
// frame's width, the models' input crops alone at three frame sizes, the mesh with the eyes in turn and at
// once, the person mask (also on a deep-sky picture without a face), and the frame loop's rate at 1280 × 720 and 1920 × 1080 with a typical look on a 30
// fps file camera while face tracking and the person mask run.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/camera_frame.h"
#include "engine/face/face_detector.h"
#include "engine/face/face_tracking_source.h"
#include "engine/face/ql_face_mesh.h"
#include "engine/neural/onnx_model.h"
#include "engine/perception/ql_perception.h"
#include "platform/files/files.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_file.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::array<const char*, 5> kModels = {"facemesh", "iris", "blazeface", "blazeface-back", "selfie"};
const int kDefaultThreads = cv::getNumThreads();

// Args: the model's index in kModels, the thread count (0: OpenCV's default).
void BM_Inference(benchmark::State& state) {
    const std::string name = kModels[static_cast<std::size_t>(state.range(0))];
    const int threads = static_cast<int>(state.range(1));
    tavrilo::text::Message error;
    const auto model = qlet::neural::loadOnnxModel(
        tavrilo::platform::resourcesFolder() / "models" / (name + ".onnx"), error);
    if (!model) {
        state.SkipWithError(("no model (bash scripts/setup.sh installs them): " + error.logText()).c_str());
        return;
    }
    cv::setNumThreads(threads == 0 ? kDefaultThreads : threads);
    std::vector<float> input(static_cast<std::size_t>(model->inputWidth()) * model->inputHeight() *
                             model->inputChannels());
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>(i % 251) / 250.0f;
    std::vector<qlet::neural::Tensor> outputs;
    for (auto _ : state) {
        if (!model->run(input, outputs, error)) {
            state.SkipWithError(error.logText().c_str());
            break;
        }
        benchmark::DoNotOptimize(outputs.data());
    }
    state.SetLabel(name + (threads == 0 ? ", threads: " + std::to_string(kDefaultThreads) + " (default)"
                                        : ", threads: " + std::to_string(threads)));
    cv::setNumThreads(kDefaultThreads);
}
BENCHMARK(BM_Inference)
    ->ArgNames({"model", "threads"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using namespace tavrilo;

const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

std::filesystem::path modelsFolder() { return platform::resourcesFolder() / "models"; }

// The portrait cut to 16:9 (the face in the upper middle) and scaled to width × height, written by
// FFmpeg into a temporary file: "png" for the file camera, "nv12" for a pixel buffer. Empty when it
// cannot be made.
std::filesystem::path portrait(int width, int height, const char* kind) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("perception-benchmark-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(width) + "x" + std::to_string(height) + "." + kind);
    if (std::filesystem::exists(file)) return file;
    const std::string format = std::string(kind) == "png" ? "-pix_fmt rgb24" : "-f rawvideo -pix_fmt nv12";
    const std::string command = "ffmpeg -hide_banner -loglevel error -y -i '" + kPicture.string() +
                                "' -vf 'crop=512:288:0:0,scale=" + std::to_string(width) + ":" +
                                std::to_string(height) + ":out_color_matrix=bt709:out_range=tv' " + format +
                                " '" + file.string() + "'";
    if (!std::filesystem::exists(kPicture) || std::system(command.c_str()) != 0) return {};
    // Removed when the program ends.
    static struct Made {
        std::vector<std::filesystem::path> files;
        ~Made() {
            std::error_code ignored;
            for (const auto& f : files)
                std::filesystem::remove(f, ignored);
        }
    } made;
    made.files.push_back(file);
    return file;
}

// The portrait as a camera frame: 8-bit 4:2:0, video range, BT.709.
std::shared_ptr<platform::PixelBuffer> portraitFrame(int width, int height) {
    const std::filesystem::path file = portrait(width, height, "nv12");
    if (file.empty()) return nullptr;
    std::ifstream in(file, std::ios::binary);
    auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, width, height).buffer;
    if (!buffer) return nullptr;
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < buffer->planeHeight(plane); ++y)
            in.read(reinterpret_cast<char*>(buffer->planeData(plane) +
                                            buffer->bytesPerRow(plane) * std::size_t(y)),
                    std::streamsize(width));
    if (!in) return nullptr;
    buffer->setColorAttachments({platform::kMatrixBt709, platform::kTransferBt709,
                                 platform::kColorPrimariesBt709, platform::ColorRange::video});
    return buffer;
}

bool modelsPresent(benchmark::State& state) {
    for (const char* name :
         {"blazeface-back.onnx", "blazeface.onnx", "facemesh.onnx", "iris.onnx", "selfie.onnx"})
        if (!std::filesystem::exists(modelsFolder() / name)) {
            state.SkipWithError("no models (bash scripts/setup.sh installs them)");
            return false;
        }
    return true;
}

// Args: 1 a whole analysis each frame (the tracker forgets the face, so the detector runs), 0 the
// tracked face; the frame's width and height.
void BM_FaceAnalysis(benchmark::State& state) {
    if (!modelsPresent(state)) return;
    const bool whole = state.range(0) != 0;
    const auto frame = portraitFrame(int(state.range(1)), int(state.range(2)));
    if (!frame) {
        state.SkipWithError("no portrait (ffmpeg and python3-skimage make it)");
        return;
    }
    const qls::CameraFrameParams params = qlet::gpu::frameDecoding(*frame, false).params;
    qlet::face::QLFaceTracking::Options options;
    options.loadModel = qlet::neural::loadOnnxModel;
    qlet::face::QLFaceTracking tracking(std::move(options));
    double time = 0;
    for (int i = 0; i < 5; ++i, time += 1.0 / 30) // the models load and the face is found
        tracking.offerFrame(frame, params, time, 10.0);
    tracking.waitUntilIdle();
    if (!tracking.faceFound()) {
        state.SkipWithError("no face found");
        return;
    }
    double milliseconds = 0;
    for (auto _ : state) {
        if (whole) tracking.reset();
        tracking.offerFrame(frame, params, time, 10.0);
        tracking.waitUntilIdle();
        time += 1.0 / 30;
        milliseconds += tracking.milliseconds();
    }
    state.counters["analysis_ms"] = milliseconds / double(state.iterations());
    state.counters["analyses_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["face_found"] = tracking.faceFound() ? 1 : 0;
}
BENCHMARK(BM_FaceAnalysis)
    ->ArgNames({"whole", "width", "height"})
    ->Args({1, 1280, 720})
    ->Args({0, 1280, 720})
    ->Args({1, 1920, 1080})
    ->Args({0, 1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The face detector as face tracking makes it: the near and the far detector.
qlet::face::FaceDetector trackingDetector() {
    tavrilo::text::Message error;
    return qlet::face::FaceDetector(
        qlet::neural::loadOnnxModel(modelsFolder() / "blazeface.onnx", error),
        qlet::neural::loadOnnxModel(modelsFolder() / "blazeface-back.onnx", error));
}

// The portrait at width × height as the face models see it, with the detector's first face on it;
// false, with the benchmark skipped, when the models, the portrait or the face are missing.
struct PortraitFace {
    std::shared_ptr<platform::PixelBuffer> frame;
    std::unique_ptr<qlet::face::FramePicture> picture;
    qlet::face::FaceBox face;
};
bool portraitFace(benchmark::State& state, int width, int height, PortraitFace& out) {
    if (!modelsPresent(state)) return false;
    out.frame = portraitFrame(width, height);
    if (!out.frame) {
        state.SkipWithError("no portrait (ffmpeg and python3-skimage make it)");
        return false;
    }
    out.picture = std::make_unique<qlet::face::FramePicture>(
        *out.frame, qlet::gpu::frameDecoding(*out.frame, false).params);
    tavrilo::text::Message error;
    qlet::face::FaceDetector detector = trackingDetector();
    std::vector<qlet::face::FaceBox> faces;
    if (!detector.detect(*out.picture, faces, error) || faces.empty()) {
        state.SkipWithError("no face found");
        return false;
    }
    out.face = faces[0];
    return true;
}

// A grey frame with the part of `picture` that FFmpeg's filter `cut` leaves, scaled to
// cutWidth × cutHeight and centred: 8-bit 4:2:0, video range, BT.709. Null when FFmpeg or the picture
// is missing.
std::shared_ptr<platform::PixelBuffer> onGrey(int width, int height, const std::filesystem::path& picture,
                                              const std::string& cut, int cutWidth, int cutHeight) {
    static std::atomic<int> made{0};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("perception-benchmark-" + std::to_string(::getpid()) + "-grey-" + std::to_string(made++) + ".nv12");
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -i '" + picture.string() +
        "' -f lavfi -i color=gray:s=" + std::to_string(width) + "x" + std::to_string(height) +
        " -filter_complex \"[0]" + cut + ",scale=" + std::to_string(cutWidth) + ":" +
        std::to_string(cutHeight) + "[part];[1][part]overlay=x=" + std::to_string((width - cutWidth) / 2) +
        ":y=" + std::to_string((height - cutHeight) / 2) +
        ",scale=out_color_matrix=bt709:out_range=tv\" -frames:v 1 -f rawvideo -pix_fmt nv12 '" +
        file.string() + "'";
    if (!std::filesystem::exists(picture) || std::system(command.c_str()) != 0) return nullptr;
    std::ifstream in(file, std::ios::binary);
    auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, width, height).buffer;
    for (int plane = 0; buffer && plane < 2; ++plane)
        for (int y = 0; y < buffer->planeHeight(plane); ++y)
            in.read(reinterpret_cast<char*>(buffer->planeData(plane) +
                                            buffer->bytesPerRow(plane) * std::size_t(y)),
                    std::streamsize(width));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!buffer || !in) return nullptr;
    buffer->setColorAttachments({platform::kMatrixBt709, platform::kTransferBt709,
                                 platform::kColorPrimariesBt709, platform::ColorRange::video});
    return buffer;
}

// A grey frame with the portrait's face (ear to ear x 172..280, hairline to chin y 52..192, with half
// its width of the picture around it) `percent` of the frame's width wide, centred.
std::shared_ptr<platform::PixelBuffer> faceOnGrey(int width, int height, int percent) {
    const double scale = width * percent / 100.0 / 108.0; // frame pixels per picture pixel
    return onGrey(width, height, kPicture, "crop=216:246:118:0", int(216 * scale) & ~1,
                  int(246 * scale) & ~1);
}

// A grey frame with a deep-sky picture of many small galaxies (Debian's python3-skimage's) at half the
// frame's size in its middle: no face, but a galaxy the face detectors take for one.
std::shared_ptr<platform::PixelBuffer> deepFieldOnGrey(int width, int height) {
    return onGrey(width, height, kPicture.parent_path() / "hubble_deep_field.jpg", "crop=1000:562:0:0",
                  (width / 2) & ~1, (height / 2) & ~1);
}

// One face detection, as face tracking runs it to find the face and to check the crop every half
// second: on the portrait, a face near the camera (the near detector over the frame, then once close up), and
// on a face of 8% of the frame's width on grey (the near detector, then the far one and a close-up look).
// Args: the frame's width and height, and the face's share in percent (0: the portrait).
void BM_FaceDetection(benchmark::State& state) {
    if (!modelsPresent(state)) return;
    const int width = int(state.range(0)), height = int(state.range(1)), percent = int(state.range(2));
    const auto frame = percent == 0 ? portraitFrame(width, height) : faceOnGrey(width, height, percent);
    if (!frame) {
        state.SkipWithError("no frame (ffmpeg and python3-skimage make it)");
        return;
    }
    const qlet::face::FramePicture picture(*frame, qlet::gpu::frameDecoding(*frame, false).params);
    qlet::face::FaceDetector detector = trackingDetector();
    std::vector<qlet::face::FaceBox> faces;
    tavrilo::text::Message error;
    for (auto _ : state)
        if (!detector.detect(picture, faces, error)) {
            state.SkipWithError(error.logText().c_str());
            break;
        }
    state.counters["faces"] = double(faces.size());
}
BENCHMARK(BM_FaceDetection)
    ->ArgNames({"width", "height", "percent"})
    ->ArgsProduct({{640}, {480}, {0, 8}})
    ->ArgsProduct({{1280}, {720}, {0, 8}})
    ->ArgsProduct({{1920}, {1080}, {0, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Time to the first face: face tracking with its models loaded is offered a frame with a centred face
// `percent` of the frame's width wide, frame after frame as a camera gives them, until it finds the
// face (at most 30 frames). Args: the share, the frame's width and height.
void BM_TimeToFirstFace(benchmark::State& state) {
    if (!modelsPresent(state)) return;
    const int width = int(state.range(1)), height = int(state.range(2));
    const auto frame = faceOnGrey(width, height, int(state.range(0)));
    if (!frame) {
        state.SkipWithError("no face frame (ffmpeg and python3-skimage make it)");
        return;
    }
    const qls::CameraFrameParams params = qlet::gpu::frameDecoding(*frame, false).params;
    double analyses = 0, milliseconds = 0, found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qlet::face::QLFaceTracking::Options options;
        options.loadModel = qlet::neural::loadOnnxModel;
        qlet::face::QLFaceTracking tracking(std::move(options));
        tracking.waitUntilIdle(); // the models have loaded
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int n = 0;
        while (n < 30 && !tracking.faceFound()) {
            tracking.offerFrame(frame, params, n / 30.0, 10.0);
            tracking.waitUntilIdle();
            ++n;
        }
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        analyses += n;
        found += tracking.faceFound() ? 1 : 0;
    }
    const double runs = double(state.iterations());
    state.counters["analyses"] = analyses / runs;
    state.counters["ms_to_face"] = milliseconds / runs;
    state.counters["found"] = found / runs;
}
BENCHMARK(BM_TimeToFirstFace)
    ->ArgNames({"percent", "width", "height"})
    ->ArgsProduct({{6, 8, 10, 12, 15, 20, 30, 45}, {1280}, {720}})
    ->ArgsProduct({{6, 8, 10, 12, 15, 20, 30, 45}, {1920}, {1080}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The model inputs of one whole face analysis without the models: the detector's picture of the whole
// frame, the mesh's crop of the portrait's face and the iris model's two eye crops. Args: the frame's
// width and height.
void BM_FaceCrops(benchmark::State& state) {
    PortraitFace portrait;
    if (!portraitFace(state, int(state.range(0)), int(state.range(1)), portrait)) return;
    const auto& frame = portrait.frame;
    const qlet::face::FramePicture& picture = *portrait.picture;
    const qlet::face::FaceBox& face = portrait.face;
    const qlet::face::MeshCrop whole{qls::float2(0.5f * float(frame->width()), 0.5f * float(frame->height())),
                                     float(std::max(frame->width(), frame->height())), 0.0f};
    const qlet::face::MeshCrop mesh = qlet::face::cropOf(face);
    const float eye = 0.2f * face.width; // about an eye's width
    const qlet::face::MeshCrop eyes[] = {{face.keypoints[0], 2.3f * eye, mesh.angle},
                                         {face.keypoints[1], 2.3f * eye, mesh.angle}};
    std::vector<float> input(192 * 192 * 3);
    for (auto _ : state) {
        qlet::face::renderRegion(picture, whole, 128, -1.0f, 1.0f, false, input);
        qlet::face::renderRegion(picture, mesh, 192, 0.0f, 1.0f, false, input);
        for (const auto& crop : eyes)
            qlet::face::renderRegion(picture, crop, 64, 0.0f, 1.0f, false, input);
        benchmark::DoNotOptimize(input.data());
    }
    state.counters["mesh_crop_side"] = mesh.side;
}
BENCHMARK(BM_FaceCrops)
    ->ArgNames({"width", "height"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

// The face mesh and both irises on the portrait's face at 1920 × 1080, with one iris model taking
// the eyes in turn (eyes: 1) or a copy of it per eye running both at once (eyes: 2), as face points
// run them: wall milliseconds per run.
void BM_FaceMeshEyes(benchmark::State& state) {
    PortraitFace portrait;
    if (!portraitFace(state, 1920, 1080, portrait)) return;
    const qlet::face::FramePicture& picture = *portrait.picture;
    tavrilo::text::Message error;
    auto iris = [&] { return qlet::neural::loadOnnxModel(modelsFolder() / "iris.onnx", error); };
    auto mesh =
        qlet::face::QLFaceMesh::create(qlet::neural::loadOnnxModel(modelsFolder() / "facemesh.onnx", error),
                                       iris(), error, state.range(0) == 2 ? iris() : nullptr);
    if (!mesh) {
        state.SkipWithError(error.logText().c_str());
        return;
    }
    const qlet::face::MeshCrop crop = qlet::face::cropOf(portrait.face);
    std::vector<qls::float2> points;
    float score = 0;
    for (auto _ : state)
        if (!mesh->run(picture, crop, points, score)) {
            state.SkipWithError("the mesh did not run");
            break;
        }
    state.counters["face_score"] = score;
}
BENCHMARK(BM_FaceMeshEyes)
    ->ArgName("eyes")
    ->Arg(1)
    ->Arg(2)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One perception analysis of a 1280 × 720 frame with no face tracker: the person mask, and with the
// argument 1 the face detector that then finds the face for the skin model and the face box; with 2
// the same on the deep-sky picture, where no face is found.
void BM_PersonMask(benchmark::State& state) {
    if (!modelsPresent(state)) return;
    const auto frame = state.range(0) == 2 ? deepFieldOnGrey(1280, 720) : portraitFrame(1280, 720);
    auto device = gpu::cpu::Device::create();
    if (!frame || !device) {
        state.SkipWithError("no portrait or no device");
        return;
    }
    const qls::CameraFrameParams params = qlet::gpu::frameDecoding(*frame, false).params;
    auto clock = std::make_shared<std::atomic<double>>(0.0);
    QLPerception::Options options;
    options.loadPersonModel = [](tavrilo::text::Message& error) {
        return qlet::neural::loadOnnxModel(modelsFolder() / "selfie.onnx", error);
    };
    if (state.range(0) != 0) {
        options.loadFaceDetector = [](tavrilo::text::Message& error) {
            return qlet::neural::loadOnnxModel(modelsFolder() / "blazeface.onnx", error);
        };
        options.loadFarFaceDetector = [](tavrilo::text::Message& error) {
            return qlet::neural::loadOnnxModel(modelsFolder() / "blazeface-back.onnx", error);
        };
        options.loadFaceMesh = [](tavrilo::text::Message& error) {
            return qlet::neural::loadOnnxModel(modelsFolder() / "facemesh.onnx", error);
        };
    }
    // Every offer starts an analysis: the clock moves a second per offer.
    options.clock = [clock] { return clock->load(); };
    QLPerception perception(device, std::move(options));
    auto analyse = [&] {
        *clock = clock->load() + 1.0;
        perception.offerFrame(frame, params, qls::PipelineUniforms{}, nullptr, nullptr);
        perception.waitForIdle();
    };
    analyse();
    for (auto _ : state)
        analyse();
    state.counters["masks_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["person_mask"] = perception.figureMask() ? 1 : 0;
    state.counters["face_found"] = perception.faceDetected() ? 1 : 0;
}
BENCHMARK(BM_PersonMask)
    ->ArgName("detector")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A network that counts its runs, around the person model.
class CountingModel : public qlet::neural::NeuralModel {
public:
    CountingModel(std::unique_ptr<qlet::neural::NeuralModel> model, std::shared_ptr<std::atomic<int>> runs)
        : model_(std::move(model)), runs_(std::move(runs)) {}
    int inputWidth() const override { return model_->inputWidth(); }
    int inputHeight() const override { return model_->inputHeight(); }
    int inputChannels() const override { return model_->inputChannels(); }
    bool run(std::span<const float> input, std::vector<qlet::neural::Tensor>& outputs,
             tavrilo::text::Message& error) override {
        runs_->fetch_add(1);
        return model_->run(input, outputs, error);
    }

private:
    std::unique_ptr<qlet::neural::NeuralModel> model_;
    std::shared_ptr<std::atomic<int>> runs_;
};

// The frame loop on the file camera showing the portrait (a picture plays at 30 fps) with a typical
// look, face points on and the person mask running. Args: width, height, and perception 1 (0: the
// same loop without the models, for comparison). Five seconds measured once the face is tracked.
void BM_FrameLoopWithPerception(benchmark::State& state) {
    if (!modelsPresent(state)) return;
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool perceive = state.range(2) != 0;
    const std::filesystem::path picture = portrait(width, height, "png");
    if (picture.empty()) {
        state.SkipWithError("no portrait (ffmpeg and python3-skimage make it)");
        return;
    }
    auto personRuns = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<qlet::face::FaceTrackingSource> tracker;
    std::mutex trackerLock;
    QLCameraEngine::Options options;
    options.captureSystem = std::make_shared<platform::FileCaptureSystem>(picture);
    options.frameServers = std::make_shared<platform::InProcessFrameServers>();
    options.thermalState = [] { return 0; };
    options.lowPowerMode = [] { return false; };
    options.loadPersonModel =
        [personRuns](tavrilo::text::Message& error) -> std::unique_ptr<qlet::neural::NeuralModel> {
        auto model = qlet::neural::loadOnnxModel(modelsFolder() / "selfie.onnx", error);
        if (!model) return nullptr;
        return std::make_unique<CountingModel>(std::move(model), personRuns);
    };
    // The engine's own tracker, kept here for its figures.
    options.makeFaceTracking = [&] {
        qlet::face::QLFaceTracking::Options tracking;
        tracking.loadModel = qlet::neural::loadOnnxModel;
        std::lock_guard guard(trackerLock);
        tracker = std::make_shared<qlet::face::FaceTrackingSource>(std::move(tracking));
        return tracker;
    };
    if (!perceive) {
        options.loadPersonModel = [](tavrilo::text::Message&) {
            return std::unique_ptr<qlet::neural::NeuralModel>();
        };
        options.makeFaceTracking = [] { return std::shared_ptr<qlet::perception::FaceSource>(); };
    }
    QLError error;
    auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) {
        state.SkipWithError(error.description.logText().c_str());
        return;
    }
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int>>{
             {"exposure", 10}, {"contrast", 20}, {"temperature", 15}, {"tint", -5}, {"saturation", 15}})
        engine->setSetting(key, value);
    engine->setLUTFile("Teal Hour.cube");
    engine->setFacePointsEnabled(true);
    const auto cameras = engine->availableCamerasWithContinuity(false);
    if (cameras.empty() || !engine->startCameraWithID(cameras[0].uniqueID(), &error)) {
        state.SkipWithError(("the file camera does not start: " + error.description.logText()).c_str());
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (perceive && engine->facePointsVisibility() < 0.5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (perceive && engine->facePointsVisibility() < 0.5) {
        state.SkipWithError("no face tracked");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // past the start
    const std::uint32_t finishedBefore = engine->framesFinished();
    const std::int64_t droppedBefore = engine->droppedFrames();
    const int personBefore = personRuns->load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::seconds(5));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = double(engine->framesFinished() - finishedBefore) / seconds;
    state.counters["dropped_per_s"] = double(engine->droppedFrames() - droppedBefore) / seconds;
    state.counters["gpu_ms"] = engine->gpuMilliseconds();
    state.counters["person_masks_per_s"] = double(personRuns->load() - personBefore) / seconds;
    state.counters["perception_ms"] = engine->perceptionMilliseconds();
    std::lock_guard guard(trackerLock);
    if (tracker) {
        state.counters["face_analyses_per_s"] = tracker->tracking().framesPerSecond();
        state.counters["face_ms"] = tracker->tracking().milliseconds();
    }
    state.counters["face_visibility"] = engine->facePointsVisibility();
}
BENCHMARK(BM_FrameLoopWithPerception)
    ->ArgNames({"width", "height", "perception"})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
