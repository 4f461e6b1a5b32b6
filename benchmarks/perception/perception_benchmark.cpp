// Inference time of each perception model (as installed by scripts/setup.sh) with OpenCV's default
// number of threads, with one thread, and with two and four (the loader gives the models half the
// cores: four on an 8-core machine).
#include "engine/neural/onnx_model.h"

#include "platform/files/files.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 4> kModels = {"facemesh", "iris", "blazeface", "selfie"};
const int kDefaultThreads = cv::getNumThreads();

// Args: the model's index in kModels, the thread count (0: OpenCV's default).
void BM_Inference(benchmark::State& state) {
    const std::string name = kModels[static_cast<std::size_t>(state.range(0))];
    const int threads = static_cast<int>(state.range(1));
    std::string error;
    const auto model = qlet::neural::loadOnnxModel(
        tavrilo::platform::resourcesFolder() / "models" / (name + ".onnx"), error);
    if (!model) {
        state.SkipWithError(("no model (bash scripts/setup.sh installs them): " + error).c_str());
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
            state.SkipWithError(error.c_str());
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
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
