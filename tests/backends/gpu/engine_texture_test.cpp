// The film texture through the whole frame loop on the program's kernels: a grey camera frame under a
// flat picture texture, each blend mode against values worked out from the blend formulas.
#include "backends/gpu/camera_engine.h"
#include "engine_test_support.h"
#include "platform/publish/frame_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ostream>

using namespace tavrilo;
using namespace tavrilo::platform;
namespace fs = std::filesystem;

namespace {

// A message as the log writes it; none for none.
std::optional<std::string> said(const std::optional<tavrilo::text::Message>& message) {
    // Turning the message into its log text lets the tests compare notices as plain strings, with
    // an empty optional standing for no notice on both sides.
    return message ? std::optional<std::string>(message->logText()) : std::nullopt;
}

// The 64 × 36 frame is the same size as the picture that the suite's ffmpeg command draws.
constexpr int kWidth = 64;
constexpr int kHeight = 36;
// 0x66 is 102, so the layer value is about 0.4, the grey drawn by c=0x666666.
constexpr double kLayer = 0x66 / 255.0; // the texture picture's grey

// The blends on encoded values, written out from their definitions.
double blended(int mode, double b, double l) {
    switch (mode) {
    case 1:
        // Overlay switches formula at b = 0.5. At exactly 0.5 it takes the second branch: 1 −
        // 2·0.5·0.6 = 0.4.
        return b < 0.5 ? 2 * b * l : 1 - 2 * (1 - b) * (1 - l);
    case 2:
        // Soft light at b = 0.5, l = 0.4: (1 − 0.8)·0.25 + 0.8·0.5 = 0.45.
        return (1 - 2 * l) * b * b + 2 * l * b;
    case 3:
        return b * l;
    case 4:
        // Add is clamped, so a base of 0.7 under a 0.4 layer gives 1, not 1.1.
        return std::min(b + l, 1.0);
    default:
        // Screen catches mode 0 and every number outside 1–4; the unknown-mode case relies on
        // this.
        return 1 - (1 - b) * (1 - l);
    }
}

class EngineTexture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder is named after the process id so that test processes running at once do not
        // share or delete each other's pictures.
        folder = fs::temp_directory_path() / ("engine-texture-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // This needs ffmpeg on the path. The lavfi colour source draws one flat 64 × 36 rgb24
        // frame into grey.png.
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=0x666666:s=64x36,"
            "format=rgb24 -frames:v 1 '" +
            (folder / "grey.png").string() + "'";
        // A non-zero exit fails the suite's setup and prints the command that was run.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The file has a picture's name but only text inside, so decoding it has to fail.
        std::ofstream(folder / "broken.png") << "not a picture";
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // The error_code overload keeps a removal failure from throwing during teardown.
        fs::remove_all(folder, ignored);
    }

    void SetUp() override {
        QLCameraEngine::Options options = test::headlessOptions();
        options.frameServers = std::make_shared<InProcessFrameServers>();
        // The textures folder is the suite's folder, where grey.png and broken.png live.
        options.texturesFolder = folder;
        QLError error;
        engine = QLCameraEngine::createWithError(options, &error);
        ASSERT_TRUE(engine) << error.description;
        engine->setSyphonEnabled(false);
        auto made = PixelBuffer::make(kPixelFormat420v, kWidth, kHeight);
        ASSERT_TRUE(made) << made.error;
        frame = made.buffer;
        // Luma is written row by row because bytesPerRow may be wider than the 64 visible bytes.
        // The value is 126 on every pixel.
        for (int y = 0; y < kHeight; ++y)
            std::memset(frame->planeData(0) + frame->bytesPerRow(0) * std::size_t(y), 126, kWidth);
        // The chroma plane has half as many rows. Each row's 64 bytes are 32 interleaved Cb/Cr
        // pairs, all set to the neutral 128.
        for (int y = 0; y < kHeight / 2; ++y)
            std::memset(frame->planeData(1) + frame->bytesPerRow(1) * std::size_t(y), 128, kWidth);
    }

    // The output frame's BGRA bytes after one frame at `time`.
    std::vector<std::uint8_t> run(double time = 1.0) {
        // The current output is remembered so the wait below can tell when a new frame has
        // replaced it.
        const auto before = engine->latestOutputFrame();
        // The frame is handed over on the capture queue, as a camera would deliver it. The time
        // decides which frame of an animated texture is used.
        engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, time); });
        EXPECT_TRUE(test::eventually([&] { return engine->latestOutputFrame() != before; }));
        const auto output = engine->latestOutputFrame();
        std::vector<std::uint8_t> bgra(std::size_t(kWidth * kHeight * 4));
        // EXPECT rather than ASSERT is used because this helper returns a value; a failed read
        // leaves the buffer zeroed.
        EXPECT_TRUE(output &&
                    output->getBytes(bgra.data(), kWidth * 4, gpu::Region{0, 0, 0, kWidth, kHeight, 1}, 0));
        return bgra;
    }

    void useTexture(std::int64_t source, const std::optional<std::string>& file) {
        engine->setTextureSource(source, file);
        // Waiting for the texture layer's loads ensures the next frame uses the texture that was
        // just set.
        engine->textureLayer()->waitForLoads();
    }

    static inline fs::path folder;
    std::shared_ptr<QLCameraEngine> engine;
    std::shared_ptr<PixelBuffer> frame;
};

struct BlendCase {
    const char* name;
    int mode;
    // The amount is a percentage; it becomes the cover fraction 0..1 in the test.
    int amount;
};
// This gives gtest readable parameter names, such as "overlay", in test names and failures.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class EngineTextureBlends : public EngineTexture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(EngineTextureBlends, LayTheTextureOverTheFrame) {
    const BlendCase c = GetParam();
    // The frame as it comes out without a texture gives the encoded base value.
    const std::vector<std::uint8_t> plain = run();
    // Byte 1 is the green of the first texel. The frame is flat, so any texel would give the same
    // value.
    const double base = plain[1] / 255.0;
    ASSERT_GT(base, 0.4);
    ASSERT_LT(base, 0.6);

    useTexture(5, (folder / "grey.png").string());
    engine->setTextureBlend(c.mode);
    engine->setTextureAmount(c.amount);
    const std::vector<std::uint8_t> out = run();
    // For multiply_half at a base of 0.5: cover 0.5 and a blend of 0.2 give 255·(0.5 − 0.3·0.5) ≈
    // 89.3.
    const double cover = c.amount / 100.0;
    const double expected = 255.0 * (base + (blended(c.mode, base, kLayer) - base) * cover);
    // Half a code from the base's own rounding (times the blend's slope, at most 2) and one of dither.
    for (std::size_t i = 0; i < out.size(); i += 4)
        for (std::size_t ch = 0; ch < 3; ++ch)
            ASSERT_NEAR(out[i + ch], expected, 2.0) << "texel " << i / 4 << " channel " << ch;
}

// Mode 7 is outside the switch, so both the engine and the formula are expected to treat it as
// screen.
INSTANTIATE_TEST_SUITE_P(Modes, EngineTextureBlends,
                         ::testing::Values(BlendCase{"screen", 0, 100}, BlendCase{"overlay", 1, 100},
                                           BlendCase{"soft_light", 2, 100}, BlendCase{"multiply", 3, 100},
                                           BlendCase{"add", 4, 100}, BlendCase{"multiply_half", 3, 50},
                                           BlendCase{"unknown_mode_is_screen", 7, 100}));

TEST_F(EngineTexture, NoAmountOrABrokenFileLeavesTheFrameAsItWas) {
    const std::vector<std::uint8_t> plain = run();
    useTexture(5, (folder / "grey.png").string());
    engine->setTextureBlend(3);
    engine->setTextureAmount(0);
    // With an amount of 0, the output must match byte for byte, and a texture that loaded gives no
    // notice.
    EXPECT_EQ(run(), plain);
    EXPECT_FALSE(engine->textureNotice());

    engine->setTextureAmount(100);
    EXPECT_NE(run(), plain);
    useTexture(5, (folder / "broken.png").string());
    // After a file fails to load, the grey picture's effect is gone rather than kept, and the
    // picture notice is raised.
    EXPECT_EQ(run(), plain);
    EXPECT_EQ(said(engine->textureNotice()), std::optional<std::string>(QLTextureLayer::pictureNotice().logText()));
    EXPECT_FALSE(engine->textureIsVideo());
    useTexture(8, std::nullopt); // the KESTAN clip is not in this textures folder
    // Source 8 with no file leaves the frame plain and raises the video notice instead.
    EXPECT_EQ(run(), plain);
    EXPECT_EQ(said(engine->textureNotice()), std::optional<std::string>(QLTextureLayer::kVideoNotice));
}

TEST_F(EngineTexture, EveryProceduralTextureChangesTheFrame) {
    const std::vector<std::uint8_t> plain = run();
    engine->setTextureAmount(100);
    for (std::int64_t source = 1; source <= 4; ++source) {
        useTexture(source, std::nullopt);
        // Source 1 is laid on with overlay and the others with screen.
        engine->setTextureBlend(source == 1 ? 1 : 0);
        // Dust and scratches cover little: several texture frames are looked at.
        bool changed = false;
        for (int n = 0; n < 16 && !changed; ++n)
            changed = run(n / 12.0 + 0.01) != plain;
        EXPECT_TRUE(changed) << "source " << source;
    }
}

} // namespace
