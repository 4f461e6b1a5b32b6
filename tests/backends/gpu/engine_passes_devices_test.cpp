// The whole frame loop with every pass on, on the Vulkan device (Mesa's software device, with the
// validation layer) against the processor: the heavy look with its glow and side fields, noise
// reduction, makeup on a tracked face, a film texture playing from a clip or a picture, framing's
// turn, crop and bars, the skin check with its vectorscope, and depth of field. The camera frame is
// the astronaut portrait of Debian's python3-skimage (public domain); a person network that sees a
// person wherever the picture is red and a fixed face stand in for the models, and the engine's clock
// is the frames' time, so both devices see the same masks, depth maps and face on the same frames.
#include "benchmarks/looks/looks.h"
#include "tests/backends/gpu/engine_devices_support.h"
#include "tests/engine/perception/perception_fakes.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

using namespace tavrilo;
using namespace tavrilo::test;
namespace fs = std::filesystem;

namespace {

const fs::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";
// The frame: the picture's (54, 10) .. (394, 262) at half size, a size no kernel's group divides.
constexpr int kCropX = 54, kCropY = 10, kWidth = 170, kHeight = 126;
// The face in the frame, measured on the picture (172..280 × 52..192) and halved.
constexpr float kFaceX = 86, kFaceY = 56, kFaceRadiusX = 27, kFaceRadiusY = 35;

float srgbDecoded(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

// The cut of the picture as a full-range BT.709 camera frame, each pixel the mean of 2 × 2 in light.
std::shared_ptr<platform::PixelBuffer> astronautFrame() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, kPicture.c_str())) return nullptr;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return nullptr;
    const std::size_t stride = std::size_t(image.width) * 3;
    return srgbFrame(kWidth, kHeight, [&](int x, int y) {
        qls::float3 sum(0.0f);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const std::uint8_t* p =
                    &rgb[std::size_t(kCropY + 2 * y + dy) * stride + std::size_t(kCropX + 2 * x + dx) * 3];
                sum = sum + qls::float3(srgbDecoded(p[0] / 255.0f), srgbDecoded(p[1] / 255.0f),
                                        srgbDecoded(p[2] / 255.0f));
            }
        return sum * 0.25f;
    });
}

class EnginePassesOnDevices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(kPicture)) return;
        folder = fs::temp_directory_path() / ("engine-passes-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The texture clip: a second of the picture's upper half, losslessly coded, so every frame the
        // layer uploads as it plays has the same pixels whichever one the frame loop meets. It is
        // larger than the frame, so the layer is read shrunk, and 300 wide, a width the video
        // scaler's vector steps do not divide.
        const std::string clip = "ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 24 -i '" +
                                 kPicture.string() +
                                 "' -vf crop=512:256:0:0,scale=300:150,format=yuv420p -frames:v 24 "
                                 "-c:v libx264 -qp 0 '" +
                                 (folder / "clip.mp4").string() + "'";
        ASSERT_EQ(std::system(clip.c_str()), 0) << clip;
        // A picture texture, read from its mip chain.
        const std::string picture = "ffmpeg -hide_banner -loglevel error -y -i '" + kPicture.string() +
                                    "' -vf crop=256:256:256:256 '" + (folder / "texture.png").string() + "'";
        ASSERT_EQ(std::system(picture.c_str()), 0) << picture;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    void SetUp() override {
        if (!fs::exists(kPicture)) GTEST_SKIP() << kPicture << " is missing (python3-skimage)";
        frame = astronautFrame();
        ASSERT_TRUE(frame);
    }

    // The stand-ins, and the holds that make the analyses beside the loop the same on both devices.
    // Each frame reads what perception and depth published before it, and the depth estimate a frame
    // starts reads a finished analysis: the person network is held while a frame runs and until that
    // estimate is done, and only then finishes the analysis the frame started. Without the hold, a
    // busy machine lets an estimate read half an analysis (the mask without the face), and depth of
    // field focuses elsewhere on one device.
    FrameLoop loop() const {
        FrameLoop l;
        l.pictures = {frame};
        l.frames = 12;
        l.frameClock = true;
        auto person = std::make_shared<BrightPersonModel::Control>();
        l.options = [person](QLCameraEngine::Options& options) {
            options.loadPersonModel = [person](tavrilo::text::Message&) {
                return std::make_unique<BrightPersonModel>(person);
            };
            auto face =
                std::make_shared<FixedFaceSource>(trackedFace(kFaceX, kFaceY, kFaceRadiusX, kFaceRadiusY));
            options.makeFaceTracking = [face] { return face; };
        };
        // The network and the depth estimator load with the gate open, before the first frame.
        l.beforeFrame = [person](QLCameraEngine& engine) {
            engine.perception()->waitForIdle();
            if (const std::shared_ptr<QLDepth> depth = engine.depth()) depth->waitForIdle();
            person->setGate(false);
        };
        l.afterFrame = [person](QLCameraEngine& engine) {
            if (const std::shared_ptr<QLDepth> depth = engine.depth()) depth->waitForIdle();
            person->setGate(true);
            engine.perception()->waitForIdle();
        };
        return l;
    }

    static inline fs::path folder;
    std::shared_ptr<platform::PixelBuffer> frame;
};

// The benchmarks' heavy look: every grade stage, the zones, the skin's own passes (protection,
// evenness, cleaning), glow, halation, recovery, sharpening, grain and a vignette, with a LUT.
void heavyLook(QLCameraEngine& e) {
    for (const auto& [key, value] : bench::heavyLookSettings())
        e.setSetting(key, value);
    e.setLUTFile("Teal Hour.cube");
}

// Every pass, and the skin check or depth of field.
void everyPass(QLCameraEngine& e, const fs::path& texture, std::int64_t blend, bool depthOfField) {
    heavyLook(e);
    e.setDenoiseStrength(QLCameraEngine::maxDenoiseStrength());
    e.setLipsColor(QLColor{0.8, 0.1, 0.3, 1.0});
    e.setLipsStrength(90);
    e.setBlushStrength(60);
    e.setContourStrength(50);
    e.setMakeupEnabled(true);
    e.setTextureSource(5, texture.string());
    e.textureLayer()->waitForLoads();
    e.setTextureBlend(blend);
    e.setTextureAmount(70);
    e.setTextureScale(30);
    e.setCompositionAngle(0.12, 1.3, 0.52, 0.47);
    e.setCinemaBarsRatio(2.39);
    e.setSkinCheckEnabled(!depthOfField);
    e.setVectorscopeZoom(1);
    e.setAperture(90);
    e.setDepthOfFieldEnabled(depthOfField);
}

struct PassesCase {
    const char* name;
    const char* texture;
    std::int64_t blend;
    bool depthOfField;
    // How far the published frames may be apart: codes, and the share of channels differing.
    int worst;
    double share;
};

// Within one code in 8 bits and at most 0.1% of the channels off, the tolerance of each pass on its
// own, the vectorscope's counts exact. Depth of field's gather sums its disc samples in another order
// of rounding on a card (a fused multiply-add), which leaves its result up to a quarter of a code
// off in an eighth of the values (its kernels' own tolerance, one code); the heavy look after it
// (contrast and saturation) makes that at most two codes in a few per cent of the channels. Where
// the frames differ by a code the skin check's false colours may switch and the vectorscope count
// the pixel in the next bin, so the row with depth of field leaves the skin check off.
const PassesCase kPassesCases[] = {
    {"a texture clip, overlay, the skin check", "clip.mp4", 1, false, 1, 0.001},
    {"a picture texture from its mip chain, soft light, the skin check", "texture.png", 2, false, 1, 0.001},
    {"a texture clip, overlay, depth of field", "clip.mp4", 1, true, 2, 0.03},
};

TEST_F(EnginePassesOnDevices, TheFrameWithEveryPassOnIsTheSameOnTheGraphicsCardAsOnTheProcessor) {
    std::shared_ptr<gpu::vulkan::Device> vulkan = softwareDevice();
    ASSERT_TRUE(vulkan);
    for (const PassesCase& c : kPassesCases) {
        SCOPED_TRACE(c.name);
        const Look look = [&](QLCameraEngine& e) {
            everyPass(e, folder / c.texture, c.blend, c.depthOfField);
        };
        Result cpu = runFrames([] { return gpu::cpu::Device::create(); }, look, loop());
        Result gpu = runFrames([vulkan] { return vulkan; }, look, loop());
        ASSERT_TRUE(cpu.engine && gpu.engine);
        ASSERT_TRUE(gpu.engine->framesOnGpu());
        for (const Result* run : {&cpu, &gpu}) {
            // Every pass ran: the layer had its texture, depth of field its map, the scope its counts.
            EXPECT_FALSE(run->engine->textureNotice());
            if (c.depthOfField)
                EXPECT_TRUE(run->engine->depth() && run->engine->depth()->latestDisparity(nullptr));
            else
                EXPECT_FALSE(run->engine->scopeCounts().empty());
        }
        ASSERT_FALSE(cpu.output.empty());
        ASSERT_FALSE(cpu.preview.empty());
        ASSERT_EQ(cpu.output.size(), gpu.output.size());
        ASSERT_EQ(cpu.preview.size(), gpu.preview.size());
        for (const auto& [what, a, b] : {std::tuple{"published", &cpu.output, &gpu.output},
                                         std::tuple{"preview", &cpu.preview, &gpu.preview}}) {
            const Difference d = differenceOf(*a, *b);
            // The figures go to the record.
            std::printf("%s, %s: %d codes at most, %zu of %zu channels differ\n", c.name, what, d.worst,
                        d.differing, a->size());
            EXPECT_LE(d.worst, c.worst) << what;
            EXPECT_LE(double(d.differing), c.share * double(a->size()) + 0.5) << what << ": " << d.differing;
        }
        if (!c.depthOfField) {
            EXPECT_EQ(cpu.engine->scopeCounts(), gpu.engine->scopeCounts());
            // The skin check's false colours are the preview's only.
            EXPECT_NE(cpu.output, cpu.preview);
        }
    }
    EXPECT_EQ(vulkan->validationErrors(), 0) << vulkan->firstValidationError();
}

} // namespace
