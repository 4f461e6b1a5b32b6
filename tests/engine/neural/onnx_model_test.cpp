/*
 * Tests the ONNX model loader in three stages. Small hand-made models check the input dimensions,
 * the order and layouts of the outputs, the refusal of a wrong-size input, and that bad files,
 * missing files and folders all return null with an error that names the path. The converted
 * perception models are then run on a synthetic picture generated deterministically here and
 * compared with stored TensorFlow.js outputs, within an absolute-plus-relative bound. Finally
 * several of them run at once on threads and must match their single-threaded outputs. Both model
 * stages skip when the converted models are absent from the resources folder.
 */
#include "engine/neural/onnx_model.h"

#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using qlet::neural::loadOnnxModel;
using qlet::neural::NeuralModel;
using qlet::neural::Tensor;

// The build must define TAVRILO_NEURAL_TEST_DATA; every hand-made model, reference index and
// reference binary is read relative to it.
const std::filesystem::path dataFolder = TAVRILO_NEURAL_TEST_DATA;

// A failed read is only a non-fatal expectation failure, so the caller carries on with whatever
// bytes the result holds.
std::string readBytes(const std::filesystem::path& path) {
    const tavrilo::platform::ReadResult read = tavrilo::platform::readFile(path);
    EXPECT_TRUE(read.ok) << read.error;
    return read.bytes;
}

// Creates a uniquely named folder under the system temp directory and removes it, contents
// included, on destruction. mkdtemp fills in the XXXXXX of pattern's own buffer, so on success
// pattern holds the created name; on failure path_ stays empty and the destructor removes nothing.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "onnx_model_test.XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    // Overwrites any file of that name. The ofstream is a temporary that flushes and closes at the
    // end of the statement, so the file is complete when the path is returned; write errors are
    // not reported.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

// --- the loader on small hand-made files -------------------------------------------------------

TEST(OnnxModel, RunsASmallModelWithPixelsInAndOutputsInTheFilesOrder) {
    tavrilo::text::Message error;
    const auto model = loadOnnxModel(dataFolder / "small.onnx", error);
    ASSERT_NE(model, nullptr) << error;
    EXPECT_EQ(model->inputWidth(), 4);
    EXPECT_EQ(model->inputHeight(), 3);
    EXPECT_EQ(model->inputChannels(), 2);

    // Pixel (y, x) holds (a, b) = (y * 4 + x, 10 - x * y): rows of pixels with their channels side by side.
    std::vector<float> input;
    // Example: pixel (y 2, x 3) pushes a = 11 and then b = 4, giving 3 * 4 * 2 = 24 values.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            input.push_back(static_cast<float>(y * 4 + x));
            input.push_back(static_cast<float>(10 - x * y));
        }
    std::vector<Tensor> outputs;
    ASSERT_TRUE(model->run(input, outputs, error)) << error;
    ASSERT_EQ(outputs.size(), 2u);

    // "mixed": NHWC [1, 3, 4, 3] of (a + 0.25, 0.5 a - 2 b, 3 b - 1), from make_small_models.py's weights.
    EXPECT_EQ(outputs[0].shape, (std::vector<int>{1, 3, 4, 3}));
    ASSERT_EQ(outputs[0].values.size(), 36u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const float a = static_cast<float>(y * 4 + x);
            const float b = static_cast<float>(10 - x * y);
            // Each pixel's three output channels sit together, so pixel (2, 3) starts at element
            // (8 + 3) * 3 = 33.
            const float* v = &outputs[0].values[(y * 4 + x) * 3];
            EXPECT_FLOAT_EQ(v[0], a + 0.25f) << y << "," << x;
            EXPECT_FLOAT_EQ(v[1], 0.5f * a - 2.0f * b) << y << "," << x;
            EXPECT_FLOAT_EQ(v[2], 3.0f * b - 1.0f) << y << "," << x;
        }
    // "plain": the input plus one, in the file's own NCHW order: the first channel's plane, then the second.
    EXPECT_EQ(outputs[1].shape, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(outputs[1].values.size(), 24u);
    // The input interleaves channels, so pixel i's a is input[i * 2] and its b is input[i * 2 +
    // 1]; the output keeps all twelve a values in elements 0..11 and all b values in 12..23.
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(outputs[1].values[i], input[i * 2] + 1.0f) << i;
        EXPECT_FLOAT_EQ(outputs[1].values[12 + i], input[i * 2 + 1] + 1.0f) << i;
    }

    // A second run reuses the outputs and gives the new picture's values.
    std::fill(input.begin(), input.end(), 0.0f);
    ASSERT_TRUE(model->run(input, outputs, error)) << error;
    // With an all-zero input a = b = 0, so element 35 (pixel (2, 3), third channel) is 3 * 0 - 1 =
    // -1 and plain's first element is 0 + 1.
    EXPECT_FLOAT_EQ(outputs[0].values[35], -1.0f);
    EXPECT_FLOAT_EQ(outputs[1].values[0], 1.0f);
}

TEST(OnnxModel, RunRefusesAnInputOfTheWrongSize) {
    tavrilo::text::Message error;
    const auto model = loadOnnxModel(dataFolder / "small.onnx", error);
    ASSERT_NE(model, nullptr) << error;
    // The right count is 4 * 3 * 2 = 24. These sizes cover empty, one too few, one too many and
    // twice as many, and each must be refused with a message naming 24.
    for (const std::size_t size : {std::size_t{0}, std::size_t{23}, std::size_t{25}, std::size_t{48}}) {
        const std::vector<float> input(size, 1.0f);
        std::vector<Tensor> outputs;
        // Cleared so each size's message is checked on its own.
        error = {};
        EXPECT_FALSE(model->run(input, outputs, error)) << size;
        EXPECT_NE(error.logText().find("24 values"), std::string::npos) << error;
    }
}

// One unusable file: a label for failure messages, the bytes to write, and a piece the error text
// must contain.
struct BadFile {
    const char* what;
    std::string bytes;
    const char* reason; // a piece of the error
};

TEST(OnnxModel, BadFilesGiveAClearErrorAndNoModel) {
    const std::string small = readBytes(dataFolder / "small.onnx");
    // The three truncated cases cut the file at half, one byte short and twelve bytes, so it must
    // be long enough for these to differ.
    ASSERT_GT(small.size(), 100u);
    const BadFile cases[] = {
        {"empty", "", "not an ONNX model"},
        {"text", "{\"format\": \"graph-model\"}\n", "not an ONNX model"},
        {"cut in half", small.substr(0, small.size() / 2), "truncated"},
        {"last byte missing", small.substr(0, small.size() - 1), "truncated"},
        {"first bytes only", small.substr(0, 12), "truncated"},
        {"flat input", readBytes(dataFolder / "flat_input.onnx"), "is not one fixed-size float picture"},
        {"open batch size", readBytes(dataFolder / "open_size.onnx"), "[?, 3, 8, 8]"},
        {"output declared with another shape", readBytes(dataFolder / "wrong_output.onnx"),
         "but the file declares [1, 5]"},
        {"a network that cannot run", readBytes(dataFolder / "mismatched.onnx"), "the model could not run: "},
        {"a network OpenCV refuses", readBytes(dataFolder / "unloadable.onnx"), "OpenCV cannot load it: "},
    };
    TempFolder folder;
    for (const BadFile& c : cases) {
        // Every case reuses the same name, replacing the previous bytes, and each error must also
        // contain the file's full path.
        const std::filesystem::path file = folder.write("model.onnx", c.bytes);
        tavrilo::text::Message error;
        EXPECT_EQ(loadOnnxModel(file, error), nullptr) << c.what;
        EXPECT_NE(error.logText().find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.logText().find(file.string()), std::string::npos) << c.what << ": " << error;
    }
}

TEST(OnnxModel, MissingFileAndFolder) {
    TempFolder folder;
    tavrilo::text::Message error;
    EXPECT_EQ(loadOnnxModel(folder.path() / "absent.onnx", error), nullptr);
    EXPECT_NE(error.logText().find("does not exist"), std::string::npos) << error;
    error = {};
    // Passing the folder itself must fail and name the folder; the wording of the reason is not
    // checked.
    EXPECT_EQ(loadOnnxModel(folder.path(), error), nullptr);
    EXPECT_NE(error.logText().find(folder.path().string()), std::string::npos) << error;
}

// --- the converted perception models against TensorFlow.js -------------------------------------

// The test picture of make_references.cjs: a drawn face over a ramp, with 4 bits of xorshift noise.
bool inside(int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
    // Integer ellipse test: (dx / rx)^2 + (dy / ry)^2 <= 1 multiplied through by rx^2 * ry^2. The
    // 64-bit operands keep those fourth-power products from overflowing on picture-sized values.
    const int64_t dx = x - cx;
    const int64_t dy = y - cy;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

// The shapes are tried in order, so an earlier one paints over a later one: eyes, mouth, face,
// then a body ellipse centred below the bottom edge (125% of the height), and otherwise a ramp. On
// a 100 x 100 picture the eyes sit at (43, 38) and (57, 38) with radii 3 and 1, and the background
// pixel (50, 50) is {128, 92, 120}.
std::array<int, 3> pixelColour(int x, int y, int w, int h) {
    const auto at = [](int v, int percent) { return v * percent / 100; };
    const auto eye = [&](int cx) { return inside(x, y, at(w, cx), at(h, 38), at(w, 3), h * 15 / 1000); };
    if (eye(43) || eye(57)) return {40, 30, 30};
    if (inside(x, y, at(w, 50), at(h, 53), at(w, 5), h * 15 / 1000)) return {150, 60, 60};
    if (inside(x, y, at(w, 50), at(h, 42), at(w, 17), at(h, 23))) return {224, 172, 140};
    if (inside(x, y, at(w, 50), at(h, 125), at(w, 40), at(h, 45))) return {40, 50, 110};
    return {x * 160 / w + y * 96 / h, 60 + y * 64 / h, 120};
}

// Values come out row by row with each pixel's channels together, taking the first channels of its
// colour. Each value adds the top 4 bits (0..15) of a 32-bit xorshift state to the colour, wraps
// with & 255 and maps the byte linearly from 0..255 onto low..high. Example: colour 120 plus noise
// 15 gives byte 135, or 135 / 255 for the range 0..1. The fixed starting state makes equal
// arguments give equal pictures, and low above high inverts the range.
std::vector<float> testInput(int height, int width, int channels, double low, double high) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(height) * width * channels);
    std::uint32_t state = 0x9e3779b9u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<int, 3> colour = pixelColour(x, y, width, height);
            for (int c = 0; c < channels; ++c) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const int byte = (colour[c] + static_cast<int>(state >> 28)) & 255;
                values.push_back(static_cast<float>(low + (byte / 255.0) * (high - low)));
            }
        }
    return values;
}

// Exceptions are turned off, so malformed JSON yields a discarded value, which the caller asserts
// on.
nlohmann::json referenceIndex() {
    return nlohmann::json::parse(readBytes(dataFolder / "references.json"), nullptr, false);
}

// Both runtimes compute the same float32 graph (float16 weights widened the same way) and differ only
// in the order of their sums. Measured: at most 1.3e-4 on the mesh and box coordinates (input pixels,
// magnitudes up to ~170), 8e-5 on the detector's logits and 4e-5 on the mask's probabilities. The bound
// leaves a margin of about eight and is still far below anything a real fault gives (a shifted pad,
// a wrong layout or a lost weight moves outputs by tenths to tens): a thousandth of a crop pixel, or of
// a probability (a quarter of one 8-bit mask step).
constexpr double kAbsolute = 1e-3;
// The allowed error is kAbsolute + kRelative * |want|; for a wanted coordinate of 170 that is 1e-3
// + 1.7e-3 = 2.7e-3.
constexpr double kRelative = 1e-5;

// Parameterised by model name, which picks both the .onnx file and the reference entry.
class ConvertedModel : public testing::TestWithParam<const char*> {};

TEST_P(ConvertedModel, MatchesTensorFlowJs) {
    const std::string name = GetParam();
    // The models come from the application's resources folder; only the references come from the
    // test data folder.
    const std::filesystem::path file = tavrilo::platform::resourcesFolder() / "models" / (name + ".onnx");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        GTEST_SKIP() << file << " is absent: `bash scripts/setup.sh` fetches and converts the models";

    const nlohmann::json index = referenceIndex();
    ASSERT_FALSE(index.is_discarded());
    nlohmann::json entry;
    // If a name appears more than once, the last entry wins.
    for (const nlohmann::json& m : index["models"])
        if (m["name"].get<std::string>() == name) entry = m;
    ASSERT_TRUE(entry.is_object()) << name << " is not in references.json";
    const std::string bytes = readBytes(dataFolder / (name + ".reference.bin"));
    // The reference binary holds raw float32 values in host byte order, every output's values one
    // after another. Integer division drops a trailing partial float.
    std::vector<float> reference(bytes.size() / sizeof(float));
    std::memcpy(reference.data(), bytes.data(), reference.size() * sizeof(float));

    tavrilo::text::Message error;
    const auto model = loadOnnxModel(file, error);
    ASSERT_NE(model, nullptr) << error;
    // The entry's input is listed as [height, width, channels].
    const int h = entry["input"][0].get<int>();
    const int w = entry["input"][1].get<int>();
    const int c = entry["input"][2].get<int>();
    ASSERT_EQ(model->inputHeight(), h);
    ASSERT_EQ(model->inputWidth(), w);
    ASSERT_EQ(model->inputChannels(), c);

    std::vector<Tensor> outputs;
    ASSERT_TRUE(model->run(testInput(h, w, c, entry["low"].get<double>(), entry["high"].get<double>()),
                           outputs, error))
        << error;
    const nlohmann::json& expected = entry["outputs"];
    ASSERT_EQ(outputs.size(), expected.size());

    // offset walks through the reference values; each output consumes its kept count.
    std::size_t offset = 0;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const nlohmann::json& e = expected[k];
        const std::string output = e["name"].get<std::string>();
        const std::vector<int> shape = e["shape"].get<std::vector<int>>();
        ASSERT_EQ(outputs[k].shape, shape) << output;
        const int step = e["step"].get<int>();
        // Indices of the kept elements: all, or every step-th row and column of an NHWC picture.
        std::vector<std::size_t> kept;
        // Example: shape [1, 8, 8, 2] with step 4 keeps rows and columns 0 and 4 with both
        // channels, giving indices 0, 1, 8, 9, 64, 65, 72, 73. The step is ignored for any shape
        // that is not four-dimensional.
        if (shape.size() == 4 && step > 1) {
            for (int y = 0; y < shape[1]; y += step)
                for (int x = 0; x < shape[2]; x += step)
                    for (int ch = 0; ch < shape[3]; ++ch)
                        kept.push_back((static_cast<std::size_t>(y) * shape[2] + x) * shape[3] + ch);
        } else {
            for (std::size_t i = 0; i < outputs[k].values.size(); ++i)
                kept.push_back(i);
        }
        ASSERT_EQ(kept.size(), e["count"].get<std::size_t>()) << output;
        // Guards the reads of reference[offset + i] below against a short file.
        ASSERT_LE(offset + kept.size(), reference.size()) << output;
        double worst = 0.0;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const double want = reference[offset + i];
            const double got = outputs[k].values[kept[i]];
            // excess is how far the error goes past the allowed bound and is negative inside it.
            // Seeding worst from element 0 means an all-passing output still records its closest
            // call, and a failure reports only the single worst element.
            const double excess = std::abs(got - want) - (kAbsolute + kRelative * std::abs(want));
            if (i == 0 || excess > worst) {
                worst = excess;
                worstAt = i;
            }
        }
        EXPECT_LE(worst, 0.0) << name << " output " << output << " element " << kept[worstAt] << ": "
                              << outputs[k].values[kept[worstAt]] << " against "
                              << reference[offset + worstAt];
        offset += kept.size();
    }
    // Every reference value must be consumed, so a file with values to spare fails too.
    EXPECT_EQ(offset, reference.size());
}

INSTANTIATE_TEST_SUITE_P(Perception, ConvertedModel,
                         testing::Values("facemesh", "iris", "blazeface", "blazeface-back", "selfie"));

// Uses the same bound as the reference comparison; vectors of different sizes never match.
bool closeTo(const std::vector<float>& got, const std::vector<float>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::abs(double(got[i]) - want[i]) > kAbsolute + kRelative * std::abs(double(want[i])))
            return false;
    return true;
}

// The queues run their own models at the same time on OpenCV's shared thread pool.
TEST(ConvertedModels, ModelsOnSeveralThreadsGiveTheSameOutputsAsAlone) {
    const std::filesystem::path folder = tavrilo::platform::resourcesFolder() / "models";
    // facemesh appears twice so two instances of one model run at the same time.
    const std::array<std::string, 3> names = {"facemesh", "selfie", "facemesh"};
    std::error_code ec;
    for (const std::string& name : names)
        if (!std::filesystem::exists(folder / (name + ".onnx"), ec))
            GTEST_SKIP() << folder / (name + ".onnx")
                         << " is absent: `bash scripts/setup.sh` installs the models";

    // Each thread owns exactly one job. alone holds that model's single-threaded outputs, same
    // turns false on the first mismatch or failed run, and error keeps that run's message.
    struct Job {
        std::unique_ptr<NeuralModel> model;
        std::vector<float> input;
        std::vector<Tensor> alone;
        bool same = true;
        tavrilo::text::Message error;
    };
    std::array<Job, 3> jobs;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        job.model = loadOnnxModel(folder / (names[i] + ".onnx"), job.error);
        ASSERT_NE(job.model, nullptr) << job.error;
        // The two face meshes get different pictures (mirrored ranges), so mixed-up outputs would show.
        job.input = testInput(job.model->inputHeight(), job.model->inputWidth(), job.model->inputChannels(),
                              i == 2 ? 1.0 : 0.0, i == 2 ? 0.0 : 1.0);
        // The baselines are computed one by one before any thread starts.
        ASSERT_TRUE(job.model->run(job.input, job.alone, job.error)) << job.error;
    }
    std::vector<std::thread> threads;
    for (Job& job : jobs)
        threads.emplace_back([&job] {
            std::vector<Tensor> outputs;
            // Up to ten runs, stopping early once a run fails or differs.
            for (int n = 0; n < 10 && job.same; ++n) {
                if (!job.model->run(job.input, outputs, job.error)) {
                    job.same = false;
                    break;
                }
                // Not bit for bit: OpenCV may split a layer's work differently when the pool is busy.
                for (std::size_t k = 0; k < outputs.size(); ++k)
                    job.same = job.same && closeTo(outputs[k].values, job.alone[k].values);
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Read only after the joins, so every thread's writes are visible here.
    for (std::size_t i = 0; i < jobs.size(); ++i)
        EXPECT_TRUE(jobs[i].same) << names[i] << " " << jobs[i].error;
}

} // namespace
