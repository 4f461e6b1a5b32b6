#include "engine/perception/ql_perception.h"
#include "tests/engine/face/face_test_support.h"
#include "tests/engine/perception/perception_fakes.h"
#include "tests/support/frame_params.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace tavrilo;
using Control = test::BrightPersonModel::Control;

namespace {

qls::PipelineUniforms neutralUniforms() {
    qls::PipelineUniforms u{};
    u.exposureGain = 1;
    u.whiteBalance = qls::float3x3(qls::float3(1, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1));
    return u;
}

class Perception : public ::testing::Test {
protected:
    std::shared_ptr<QLPerception> make(QLPerception::ModelLoader loader,
                                       const std::function<void(QLPerception::Options&)>& adjust = {}) {
        QLPerception::Options options;
        options.loadPersonModel = std::move(loader);
        options.clock = [this] { return clock.load(); };
        options.log = maskLog;
        options.logFolder = logFolder;
        if (adjust) adjust(options);
        auto perception = std::make_shared<QLPerception>(gpu::cpu::Device::create(), options);
        perception->waitForIdle();
        return perception;
    }
    std::shared_ptr<QLPerception> makeWithPerson() {
        return make(
            [this](tavrilo::text::Message&) { return std::make_unique<test::BrightPersonModel>(control); });
    }
    // Offers a frame and waits for whatever analysis it started.
    void analyse(QLPerception& p, const std::shared_ptr<platform::PixelBuffer>& buffer,
                 const std::optional<qlet::perception::TrackedFace>* face = nullptr) {
        p.offerFrame(buffer, test::fullRange709(), neutralUniforms(), nullptr, face);
        p.waitForIdle();
    }
    static std::vector<std::uint8_t> maskBytes(const gpu::Texture& mask) {
        std::vector<std::uint8_t> bytes(std::size_t(mask.width() * mask.height() * 4));
        EXPECT_TRUE(mask.getBytes(bytes.data(), std::size_t(mask.width() * 4),
                                  gpu::Region{0, 0, 0, mask.width(), mask.height(), 1}, 0));
        return bytes;
    }

    std::shared_ptr<Control> control = std::make_shared<Control>();
    std::atomic<double> clock{100};
    bool maskLog = false;
    std::filesystem::path logFolder;
};

// A fresh folder for the log, removed afterwards.
class MaskLog : public Perception {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrilo-masklog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        logFolder = root / "logs";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static std::string text(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // A tracked face whose oval's points average to (20, 30).
    static qlet::perception::TrackedFace faceAt20x30() {
        qlet::perception::TrackedFace face;
        face.outlines[qlet::perception::kFaceOval] = {{10, 20}, {30, 20}, {20, 50}};
        return face;
    }

    std::filesystem::path root;
};

} // namespace

TEST_F(Perception, AFrameOfferedTooEarlyOrWhileBusyIsNotAnalysedAndNothingQueues) {
    auto p = makeWithPerson();
    ASSERT_TRUE(p->personReady());
    auto buffer = test::personFrame(64, 64, 16, 16, 48, 64);
    control->setGate(false);
    p->offerFrame(buffer, test::fullRange709(), neutralUniforms(), nullptr, nullptr);
    ASSERT_TRUE(control->waitInside());
    clock = 100.1; // late enough, but one is in flight
    p->offerFrame(buffer, test::fullRange709(), neutralUniforms(), nullptr, nullptr);
    control->setGate(true);
    p->waitForIdle();
    EXPECT_EQ(control->runCount(), 1);

    analyse(*p, buffer); // the same time, now idle: starts
    EXPECT_EQ(control->runCount(), 2);
    clock = 100.15; // 0.05 s after the last start: too early
    analyse(*p, buffer);
    EXPECT_EQ(control->runCount(), 2);
    clock = 100.17; // 0.07 s after it
    analyse(*p, buffer);
    EXPECT_EQ(control->runCount(), 3);
}

TEST_F(Perception, ThePersonMaskBecomesTheSkinOfTheMaskTextureAndTheFigure) {
    auto p = makeWithPerson();
    // Person in the right half of a 128x64 frame: mask columns 128..255.
    auto buffer = test::personFrame(128, 64, 64, 0, 128, 64);
    p->startSkinForFrame(buffer, 1.0);
    EXPECT_FALSE(p->personMask()); // nothing composed yet
    analyse(*p, buffer);
    p->composeMasksAtTime(1.0, nullptr, 0.012f, {});
    auto mask = p->personMask();
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->width(), 256);
    const auto bytes = maskBytes(*mask);
    auto at = [&](int row, int column, int channel) {
        return bytes[(std::size_t(row) * 256 + std::size_t(column)) * 4 + std::size_t(channel)];
    };
    EXPECT_EQ(at(100, 200, 0), 255);
    EXPECT_EQ(at(100, 200, 1), 255);
    EXPECT_EQ(at(100, 50, 0), 0);
    EXPECT_EQ(at(100, 200, 3), 255);

    ASSERT_TRUE(p->figureMask());
    const auto copy = p->personMaskCopy();
    ASSERT_EQ(copy.width, 256);
    EXPECT_FLOAT_EQ(copy.values[100 * 256 + 200], 1.0f);
    EXPECT_FLOAT_EQ(copy.values[100 * 256 + 50], 0.0f);
    EXPECT_FALSE(p->skinSegmented());
    EXPECT_EQ(p->segmenterFailure(),
              tavrilo::text::Message::engine("Модель сегментации не найдена в приложении"));
}

TEST_F(Perception, TheTrackedFacesSkinGivesTheModelAndTheFaceBox) {
    auto p = makeWithPerson();
    auto buffer = test::personFrame(128, 128, 32, 16, 96, 128);
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
    analyse(*p, buffer, &face);
    ASSERT_TRUE(p->faceDetected());
    const auto model = p->skinModel();
    // The person's one colour (golden: Y 170, Cb 110, Cr 150 decoded by the published formulas):
    // a flat patch, so the covariance is the floor.
    EXPECT_NEAR(model.meanA, 0.0379451526, 2e-5);
    EXPECT_NEAR(model.meanB, 0.0486543539, 2e-5);
    EXPECT_NEAR(model.covarianceAA, 0.000225, 1e-7);
    EXPECT_EQ(model.strength, 1.0f);
    qls::float2 size;
    EXPECT_GT(p->faceSamples(&size).size(), 100u);
    EXPECT_EQ(size.x, 128.0f);
    const auto box = p->faceBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->x, 40.0f / 128.0f, 1e-4);
    EXPECT_NEAR(box->y, 28.0f / 128.0f, 1e-4);
    EXPECT_NEAR(box->width, 48.0f / 128.0f, 1e-4);
    EXPECT_NEAR(box->height, 64.0f / 128.0f, 1e-4);

    // A face that has gone: no samples, no box, the model stays.
    clock = clock + 1;
    const std::optional<qlet::perception::TrackedFace> none;
    analyse(*p, buffer, &none);
    EXPECT_FALSE(p->faceDetected());
    EXPECT_FALSE(p->faceBox());
    EXPECT_TRUE(p->faceSamples(nullptr).empty());
    EXPECT_FLOAT_EQ(p->skinModel().meanA, model.meanA);
}

// While the tracker runs but its face is hidden (visible 0.5 or less, so no face comes with the frame)
// the face detector looks for the face, so the skin model, its samples and the face box stay with it;
// a clearly visible tracked face costs no detection. What the detector finds counts only when the face
// mesh takes it for a face: one it refuses gives no box, no samples and no skin model.
TEST_F(Perception, WhileTheTrackedFaceIsHiddenTheDetectorFindsWhatTheMeshConfirms) {
    for (const float meshScore : {0.95f, 0.05f}) {
        SCOPED_TRACE(meshScore);
        const bool confirmed = meshScore >= 0.5f;
        auto detections = std::make_shared<std::atomic<int>>(0);
        auto p = make(
            [this](tavrilo::text::Message&) { return std::make_unique<test::BrightPersonModel>(control); },
            [detections, meshScore](QLPerception::Options& options) {
                // The near detector reports the bright person as a face; the far one is not needed.
                options.loadFaceDetector = [detections](tavrilo::text::Message&) {
                    return std::unique_ptr<qlet::neural::NeuralModel>(std::make_unique<facetest::FakeModel>(
                        128,
                        [detections](std::span<const float> input, std::vector<qlet::neural::Tensor>& out,
                                     tavrilo::text::Message& error) {
                            detections->fetch_add(1);
                            return facetest::squareDetector(128)(input, out, error);
                        }));
                };
                options.loadFaceMesh = [meshScore](tavrilo::text::Message&) {
                    return std::unique_ptr<qlet::neural::NeuralModel>(std::make_unique<facetest::FakeModel>(
                        192,
                        [meshScore](auto, std::vector<qlet::neural::Tensor>& out, tavrilo::text::Message&) {
                            out = {{{1, 1404}, std::vector<float>(1404, 96.0f)}, {{1, 1}, {meshScore}}};
                            return true;
                        }));
                };
            });
        // The person x 32..96, y 16..128 of a 128 × 128 frame: a 64-pixel face centred at (64, 72).
        auto buffer = test::personFrame(128, 128, 32, 16, 96, 128);
        const std::optional<qlet::perception::TrackedFace> hidden;
        analyse(*p, buffer, &hidden);
        EXPECT_EQ(detections->load(), 1);
        EXPECT_EQ(p->faceDetected(), confirmed);
        EXPECT_EQ(p->faceSamples(nullptr).empty(), !confirmed);
        const auto box = p->faceBox();
        ASSERT_EQ(box.has_value(), confirmed);
        if (!confirmed) {
            EXPECT_EQ(p->skinModel().meanA, qlet::skin::genericSkinModel().meanA);
            continue;
        }
        EXPECT_NEAR(box->x, 32.0f / 128.0f, 0.02);
        EXPECT_NEAR(box->y, 40.0f / 128.0f, 0.02);
        EXPECT_NEAR(box->width, 64.0f / 128.0f, 0.02);

        clock = clock + 1;
        const std::optional<qlet::perception::TrackedFace> visible = test::trackedFace(64, 60, 24, 32);
        analyse(*p, buffer, &visible);
        EXPECT_EQ(detections->load(), 1);
        EXPECT_TRUE(p->faceDetected());
    }
}

TEST_F(Perception, LaterFitsAreBlendedInByATenth) {
    auto p = makeWithPerson();
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
    analyse(*p, test::personFrame(128, 128, 32, 16, 96, 128), &face);
    const auto first = p->skinModel();
    // Near-grey skin (chroma codes 128, golden a 0.0017213255, b -0.0013316418) for the second fit.
    auto grey = test::personFrame(128, 128, 32, 16, 96, 128);
    for (int y = 0; y < 64; ++y)
        std::memset(grey->planeData(1) + grey->bytesPerRow(1) * std::size_t(y), 128, 128);
    clock = clock + 1;
    analyse(*p, grey, &face);
    const auto second = p->skinModel();
    EXPECT_NEAR(second.meanA, first.meanA * 0.9 + 0.1 * 0.0017213255, 2e-6);
    EXPECT_NEAR(second.meanB, first.meanB * 0.9 + 0.1 * -0.0013316418, 2e-6);
}

TEST_F(Perception, WithoutThePersonNetworkTheStatusSaysWhyAndAnalysesStillRun) {
    struct Case {
        const char* name;
        QLPerception::ModelLoader loader;
        tavrilo::text::Message failure;
    };
    const Case cases[] = {
        {"no loader", {}, personModelMissing()},
        {"unreadable",
         [](tavrilo::text::Message& error) {
             error = tavrilo::text::Message("selfie.onnx: truncated");
             return std::unique_ptr<qlet::neural::NeuralModel>();
         },
         tavrilo::text::Message("selfie.onnx: truncated")},
        {"wrong shape",
         [this](tavrilo::text::Message&) { return std::make_unique<test::BrightPersonModel>(control, 1); },
         tavrilo::text::Message("the person segmentation network does not take an RGB picture")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = make(c.loader);
        EXPECT_FALSE(p->personReady());
        EXPECT_EQ(p->personFailure(), c.failure);
        const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
        auto buffer = test::personFrame(128, 128, 32, 16, 96, 128);
        p->startSkinForFrame(buffer, 1.0);
        analyse(*p, buffer, &face);
        EXPECT_TRUE(p->faceDetected()); // the face still gives the skin model
        // No person mask: the mask holds the tracked face alone, and nothing once the face is gone.
        p->composeMasksAtTime(1.0, &face->outlines[0], 0.012f, {});
        const auto mask = p->personMask();
        ASSERT_TRUE(mask);
        const std::vector<std::uint8_t> bytes = maskBytes(*mask);
        const auto skinAt = [&](int x, int y) { return bytes[(std::size_t(y) * 256 + std::size_t(x)) * 4]; };
        EXPECT_EQ(skinAt(128, 120), 255); // the face's middle (64, 60) of the 128 × 128 frame
        EXPECT_EQ(skinAt(20, 20), 0);     // far outside it
        EXPECT_EQ(skinAt(128, 240), 0);
        EXPECT_FALSE(p->figureMask());
        p->composeMasksAtTime(1.1, nullptr, 0.012f, {});
        EXPECT_FALSE(p->personMask());
    }
}

TEST_F(Perception, ANetworkThatFailsChangesNothing) {
    auto p = makeWithPerson();
    control->fail = true;
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(64, 60, 24, 32);
    analyse(*p, test::personFrame(128, 128, 32, 16, 96, 128), &face);
    EXPECT_FALSE(p->faceDetected());
    EXPECT_FALSE(p->figureMask());
    EXPECT_EQ(p->skinModel().strength, 0.5f); // still the generic model
}

// Frames in flight hold the masks they were given: newer masks never write into those pixels, and
// pixels nothing holds any more are used again.
TEST_F(Perception, AMaskAFrameStillHoldsKeepsItsPixels) {
    auto p = makeWithPerson();
    auto buffer = test::personFrame(64, 64, 16, 16, 48, 64);
    p->startSkinForFrame(buffer, 1.0);
    analyse(*p, buffer);
    // The left half of the frame kept out: the masks with it differ from the one without.
    const std::vector<qls::float2> left{{0, 0}, {32, 0}, {32, 64}, {0, 64}};
    const qlet::skin::Outline keepOut[] = {left};
    p->composeMasksAtTime(1.0, nullptr, 0.012f, {});
    const auto held = p->personMask();
    ASSERT_TRUE(held);
    const auto heldBytes = maskBytes(*held);
    std::vector<std::shared_ptr<gpu::Texture>> inFlight;
    for (int i = 1; i <= 5; ++i) {
        p->composeMasksAtTime(1.0 + i / 30.0, nullptr, 0.012f, keepOut);
        inFlight.push_back(p->personMask());
        if (inFlight.size() > 2) inFlight.erase(inFlight.begin()); // two frames in flight
    }
    EXPECT_NE(maskBytes(*inFlight.back()), heldBytes);
    EXPECT_EQ(maskBytes(*held), heldBytes);
    for (const auto& mask : inFlight)
        EXPECT_NE(mask.get(), held.get());
}

// A frame whose mask inputs are all those of the published mask (a still face, or none, and the same
// maps) keeps that mask; any input that changed composes a new one showing it.
TEST_F(Perception, AMaskIsComposedAgainOnlyWhenWhatItIsMadeOfChanges) {
    auto p = makeWithPerson();
    auto buffer = test::personFrame(128, 128, 64, 0, 128, 128); // the person in the right half
    p->startSkinForFrame(buffer, 1.0);
    analyse(*p, buffer);
    const std::optional<qlet::perception::TrackedFace> face = test::trackedFace(32, 64, 16, 24);
    const std::vector<qls::float2>& oval = face->outlines[qlet::perception::kFaceOval];
    std::vector<qls::float2> moved = oval;
    for (qls::float2& point : moved)
        point.y += 10.0f;
    const std::vector<qls::float2> corner{{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    const qlet::skin::Outline keepOut[] = {corner};
    const auto skinAt = [](const std::vector<std::uint8_t>& bytes, int x, int y) {
        return int(bytes[(std::size_t(y) * 256 + std::size_t(x)) * 4]);
    };
    struct Case {
        const char* change;
        const std::vector<qls::float2>* outline;
        float edgeShare;
        std::span<const qlet::skin::Outline> keepOut;
        bool composed;
    };
    // Mask cells are half frame pixels. The face's oval reaches from y = 40 to 88 on column 32: cell
    // (64, 128) is its middle and cell (64, 90), 5 pixels under its top, is skin; moved down by 10
    // pixels its top is 5 pixels under that cell, which a narrow edge leaves without skin.
    const Case cases[] = {
        {"the first face", &oval, 0.012f, {}, true},         {"the same face", &oval, 0.012f, {}, false},
        {"the face moved", &moved, 0.012f, {}, true},        {"a softer edge", &moved, 0.05f, {}, true},
        {"a kept-out corner", &moved, 0.05f, keepOut, true}, {"all as before", &moved, 0.05f, keepOut, false},
        {"the face gone", nullptr, 0.05f, keepOut, true},    {"still gone", nullptr, 0.05f, keepOut, false},
    };
    std::shared_ptr<gpu::Texture> last;
    std::vector<std::uint8_t> lastBytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        p->composeMasksAtTime(1.0, c.outline, c.edgeShare, c.keepOut);
        const std::shared_ptr<gpu::Texture> mask = p->personMask();
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask != last, c.composed);
        const std::vector<std::uint8_t> bytes = maskBytes(*mask);
        if (c.composed) {
            EXPECT_NE(bytes, lastBytes);
        }
        EXPECT_EQ(skinAt(bytes, 200, 64), 255); // the person's half
        if (c.outline == &oval) {
            EXPECT_EQ(skinAt(bytes, 64, 90), 255);
        }
        if (c.outline == &moved && c.edgeShare == 0.012f) {
            EXPECT_EQ(skinAt(bytes, 64, 90), 0);
        }
        if (c.outline != nullptr) {
            EXPECT_EQ(skinAt(bytes, 64, 128), 255);
        }
        if (c.outline == nullptr) {
            EXPECT_EQ(skinAt(bytes, 64, 128), 0);
        }
        EXPECT_EQ(bytes[(8 * 256 + 8) * 4 + 3], c.keepOut.empty() ? 255 : 0);
        last = mask;
        lastBytes = bytes;
    }
    // New maps (another analysis) compose a new mask from the same inputs.
    clock = clock + 1.0;
    analyse(*p, buffer);
    p->waitForIdle();
    p->composeMasksAtTime(1.0, nullptr, 0.05f, keepOut);
    EXPECT_NE(p->personMask(), last);
}

// The figure (the person mask for depth of field) is written beside the frames: a frame in flight may
// still hold it two analyses later, and it must not be written into then.
TEST_F(Perception, AFigureAFrameStillHoldsIsNeverRewritten) {
    auto p = makeWithPerson();
    auto bytesOf = [](const gpu::Texture& figure) {
        std::vector<std::uint8_t> bytes(std::size_t(figure.width() * figure.height()));
        EXPECT_TRUE(figure.getBytes(bytes.data(), std::size_t(figure.width()),
                                    gpu::Region{0, 0, 0, figure.width(), figure.height(), 1}, 0));
        return bytes;
    };
    analyse(*p, test::personFrame(64, 64, 16, 16, 48, 64));
    const std::shared_ptr<gpu::Texture> held = p->figureMask();
    ASSERT_TRUE(held);
    const std::vector<std::uint8_t> before = bytesOf(*held);
    // The person moves to the left edge; two more analyses.
    for (int i = 0; i < 2; ++i) {
        clock = clock + 1.0;
        analyse(*p, test::personFrame(64, 64, 0, 16, 8, 64));
    }
    const std::shared_ptr<gpu::Texture> newest = p->figureMask();
    ASSERT_TRUE(newest);
    EXPECT_TRUE(bytesOf(*newest) != before) << "the newest figure does not show the person moved";
    EXPECT_TRUE(bytesOf(*held) == before) << "the held figure was rewritten";
}

// The rows by hand: the person in the right half of the frame makes the skin map 1 over columns
// 128..255 of every row (column 191.5, row 127.5, sum 128 x 256). With the person moved to the left
// half, the person mask smooths halfway to byte 128 everywhere, and the skin map halfway towards
// 128/255 from there: 383/510 on the right, 128/510 on the left. So column
// (128 x 8128 + 383 x 24512) / (128 x 511) = 159.437, sum 32768 x 511/510 = 32832.25, and every cell
// moved by 127/510 or 128/510, 0.25 on average. No face is fitted: the model is the generic one.
TEST_F(MaskLog, HoldsAFaceRowPerCallAndAMapRowPerUploadWithoutAHeader) {
    maskLog = true;
    std::filesystem::create_directories(logFolder);
    { std::ofstream(logFolder / "mask.csv") << "a row of the last run\n"; }
    auto p = makeWithPerson();
    EXPECT_EQ(text(logFolder / "mask.csv"), ""); // emptied, and no header

    p->logFacePoints(faceAt20x30());
    analyse(*p, test::personFrame(128, 64, 64, 0, 128, 64));
    const std::string first = "f,100.0000,20.00,30.00\n"
                              "m,100.0000,191.50,127.50,32768.0,0.00000,0.0373,0.0532,0.001028\n";
    EXPECT_EQ(text(logFolder / "mask.csv"), first); // flushed with the map row

    clock = 101;
    analyse(*p, test::personFrame(128, 64, 0, 0, 64, 64));
    clock = 102.5;
    p->logFacePoints(faceAt20x30());
    p = nullptr; // closes the log
    EXPECT_EQ(text(logFolder / "mask.csv"),
              first + "m,101.0000,159.44,127.50,32832.3,0.25000,0.0373,0.0532,0.001028\n"
                      "f,102.5000,20.00,30.00\n");
}

TEST_F(MaskLog, WithTheSwitchOffNothingIsWritten) {
    auto p = makeWithPerson();
    p->logFacePoints(faceAt20x30());
    analyse(*p, test::personFrame(128, 64, 64, 0, 128, 64));
    p = nullptr;
    EXPECT_FALSE(std::filesystem::exists(logFolder));
}

TEST_F(MaskLog, ALogThatCannotBeOpenedWarnsOnceAndPerceptionGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> block;
    };
    const Case cases[] = {
        {"a file where the folder goes",
         [](const std::filesystem::path& folder) { std::ofstream(folder) << "x"; }},
        {"a folder where the log goes",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / "mask.csv");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(logFolder);
        c.block(logFolder);
        maskLog = true;
        ::testing::internal::CaptureStderr();
        auto p = makeWithPerson();
        auto buffer = test::personFrame(128, 64, 64, 0, 128, 64);
        p->startSkinForFrame(buffer, 1.0);
        for (int i = 0; i < 3; ++i) {
            p->logFacePoints(faceAt20x30());
            analyse(*p, buffer);
            clock = clock + 1;
        }
        p->composeMasksAtTime(1.0, nullptr, 0.012f, {});
        EXPECT_TRUE(p->personMask());
        p = nullptr;
        const std::string written = ::testing::internal::GetCapturedStderr();
        std::istringstream lines(written);
        int warnings = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.find("mask.csv") != std::string::npos && line.find("is off") != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, 1) << written;
        // What stood in the way is left as it was.
        if (std::filesystem::is_regular_file(logFolder))
            EXPECT_EQ(text(logFolder), "x");
        else
            EXPECT_TRUE(std::filesystem::is_empty(logFolder / "mask.csv"));
    }
}
