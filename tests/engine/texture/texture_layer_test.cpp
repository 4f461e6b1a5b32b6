#include "engine/texture/ql_texture_layer.h"

#include "tests/support/bounded_child.h"
#include "tests/support/hostile_pictures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace gpu = tavrilo::gpu;
namespace fs = std::filesystem;

namespace {

// Grey levels of the clip's five frames, far enough apart that H.264 never confuses them.
constexpr int kLevels[] = {20, 70, 120, 170, 220};
constexpr double kClipRate = 10;

class TextureLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("texture-layer-" + std::to_string(::getpid()));
        fs::create_directories(folder / "KESTAN");
        // Five frames at 10 per second, frame n at grey level 20 + 50 n.
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=black:s=64x36:r=10,format=gray -vf "
            "\"geq=lum='20+50*N'\" -frames:v 5 -c:v libx264 -crf 10 -pix_fmt yuv420p '" +
            (folder / "clip.mp4").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string picture =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=0x336699:s=80x40,format=rgb24 "
            "-frames:v 1 '" +
            (folder / "picture.png").string() + "'";
        ASSERT_EQ(std::system(picture.c_str()), 0) << picture;
        std::ofstream(folder / "broken.png") << "not a picture";
        std::ofstream(folder / "broken.mov") << "not a video";
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Which of the clip's frames a texture shows, by its grey level; -1 for none.
    static int clipFrame(const std::shared_ptr<gpu::Texture>& texture) {
        if (!texture) return -1;
        const int level = int(std::lround(tavrilo::gpu::cpu::cpuTexture(texture)->read(32, 18).x * 255.0f));
        for (int i = 0; i < 5; ++i)
            if (std::abs(level - kLevels[i]) <= 8) return i;
        return -2;
    }

    // The texture at `time`, after the layer has decoded what the previous frame asked for.
    std::shared_ptr<gpu::Texture> at(double time) {
        layer.waitForLoads();
        bool tiled = false;
        qls::float2 offset;
        return layer.textureAtTime(time, tiled, offset);
    }

    static inline fs::path folder;
    QLTextureLayer layer{gpu::cpu::Device::create(), folder};
};

TEST_F(TextureLayer, AVideoLoopsAtItsOwnRate) {
    layer.setSource(5, folder / "clip.mp4");
    layer.setPlaying(true);
    layer.waitForLoads();
    EXPECT_TRUE(layer.isVideo());
    EXPECT_FALSE(layer.notice());
    // The frame loop at 30 per second, starting at an arbitrary clock: the clip's frame follows the
    // media time from the first frame on (times between the clip's frame boundaries), and the clip
    // starts again after its fifth frame.
    const double start = 1000.0;
    EXPECT_EQ(clipFrame(at(start)), 0);
    for (int n = 0; n < 45; ++n) {
        const double media = 1.0 / 60.0 + n / 30.0;
        const int expected = int(std::floor(media * kClipRate)) % 5;
        EXPECT_EQ(clipFrame(at(start + media)), expected) << "media time " << media;
    }
}

TEST_F(TextureLayer, APausedVideoHoldsItsFrameAndResumesWhereItStopped) {
    layer.setSource(5, folder / "clip.mp4");
    layer.setPlaying(true);
    EXPECT_EQ(clipFrame(at(0)), 0);
    EXPECT_EQ(clipFrame(at(0.15)), 1);
    layer.setPlaying(false);
    EXPECT_EQ(clipFrame(at(0.5)), 1);
    EXPECT_EQ(clipFrame(at(3.0)), 1);
    layer.setPlaying(true);
    EXPECT_EQ(clipFrame(at(5.0)), 1); // the clock starts again here
    EXPECT_EQ(clipFrame(at(5.1)), 2);
}

TEST_F(TextureLayer, AVideoThatDoesNotLoopEndsUntilRestarted) {
    layer.setLooping(false);
    layer.setSource(5, folder / "clip.mp4");
    layer.setPlaying(true);
    EXPECT_EQ(clipFrame(at(0)), 0);
    for (double t = 0.05; t < 0.5; t += 0.1)
        EXPECT_GE(clipFrame(at(t)), 0) << t;
    EXPECT_EQ(clipFrame(at(0.55)), -1);
    EXPECT_EQ(clipFrame(at(0.65)), -1);
    EXPECT_EQ(clipFrame(at(2.0)), -1);
    layer.restart();
    EXPECT_EQ(clipFrame(at(2.05)), 0);
    EXPECT_EQ(clipFrame(at(2.15)), 1);
}

TEST_F(TextureLayer, TiledGrainJumpsToANewPlaceEveryTextureFrame) {
    layer.setSource(1, std::nullopt);
    layer.waitForLoads();
    EXPECT_FALSE(layer.isVideo());
    // 24 texture frames per second; frame n's offset is ((2481 n mod 4096), (3639 n mod 4096)) / 4096.
    struct Step {
        double time;
        float x, y;
    };
    for (const Step s : {Step{0.01, 0, 0}, Step{1.5 / 24, 2481 / 4096.0f, 3639 / 4096.0f},
                         Step{2.5 / 24, 866 / 4096.0f, 3182 / 4096.0f}, Step{-3.0, 0, 0}}) {
        bool tiled = false;
        qls::float2 offset(-1.0f, -1.0f);
        const auto texture = layer.textureAtTime(s.time, tiled, offset);
        ASSERT_TRUE(texture);
        EXPECT_TRUE(tiled);
        EXPECT_EQ(texture->width(), 512);
        EXPECT_FLOAT_EQ(offset.x, s.x) << s.time;
        EXPECT_FLOAT_EQ(offset.y, s.y) << s.time;
    }
}

TEST_F(TextureLayer, APictureIsOneMipmappedFrame) {
    layer.setSource(5, folder / "picture.png");
    const auto texture = at(0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 80);
    EXPECT_EQ(texture->height(), 40);
    EXPECT_EQ(texture->mipmapLevelCount(), 7);
    EXPECT_EQ(at(100.0), texture);
    // Opaque 0x336699 at every level.
    for (int level : {0, 6}) {
        const auto view = texture->newTextureView(level);
        const qls::float4 texel = tavrilo::gpu::cpu::cpuTexture(view)->read(0, 0);
        EXPECT_NEAR(texel.x * 255.0f, 0x33, 0.51f);
        EXPECT_NEAR(texel.y * 255.0f, 0x66, 0.51f);
        EXPECT_NEAR(texel.z * 255.0f, 0x99, 0.51f);
        EXPECT_EQ(texel.w, 1.0f);
    }
}

// A clip shown smaller than its size reads its mip levels: every decoded frame brings its own chain
// (64x36 has levels down to 1x1), so the smallest level shows the same frame as the largest.
TEST_F(TextureLayer, EveryVideoFrameIsMipmapped) {
    layer.setSource(5, folder / "clip.mp4");
    layer.setPlaying(true);
    struct Step {
        double time;
        int frame;
    };
    for (const Step s : {Step{0.0, 0}, Step{0.15, 1}, Step{0.25, 2}, Step{0.35, 3}}) {
        const auto texture = at(s.time);
        ASSERT_TRUE(texture) << s.time;
        ASSERT_EQ(texture->mipmapLevelCount(), 7);
        for (int level : {0, 3, 6}) {
            const auto view = texture->newTextureView(level);
            ASSERT_TRUE(view);
            const int side = 64 >> level;
            const qls::float4 texel = tavrilo::gpu::cpu::cpuTexture(view)->read(side / 2, 0);
            EXPECT_NEAR(texel.x * 255.0f, kLevels[s.frame], 8.0f) << "time " << s.time << " level " << level;
            EXPECT_EQ(texel.w, 1.0f);
        }
    }
}

TEST_F(TextureLayer, HostilePicturesAreReadWithinAMemoryBoundOrRefused) {
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    };
    const fs::path text = write("text-bomb.png", tavrilo::test::zTxtBombPng());
    const fs::path scans = write("many-scans.jpg", tavrilo::test::manyScansJpeg());
    const tavrilo::test::PeakMemory peak;
    // 7.8 GB of zTXt text around a 16 × 16 picture: the text is skipped, the picture shown.
    layer.setSource(5, text);
    const auto texture = at(0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 16);
    // 10,000 progressive scans over 10,000 × 10,000 pixels: refused with the picture's notice.
    layer.setSource(5, scans);
    EXPECT_FALSE(at(0));
    EXPECT_EQ(layer.notice(), std::optional<std::string>(QLTextureLayer::kPictureNotice));
    EXPECT_LT(peak.addedKilobytes(), 256 * 1024);
}

struct BadSource {
    const char* name;
    std::int64_t source;
    const char* file; // in the test folder; null for none
    const char* notice;
};
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

class TextureLayerFailures : public TextureLayer, public ::testing::WithParamInterface<BadSource> {};

TEST_P(TextureLayerFailures, LeaveTheLayerEmptyWithTheirNotice) {
    const BadSource c = GetParam();
    layer.setSource(1, std::nullopt); // something shown before
    layer.waitForLoads();
    std::optional<fs::path> file;
    if (c.file) file = folder / c.file;
    layer.setSource(c.source, file);
    EXPECT_FALSE(at(0.5));
    EXPECT_EQ(layer.notice(), std::optional<std::string>(c.notice));
    EXPECT_FALSE(layer.isVideo());
    // The next source clears the notice.
    layer.setSource(5, folder / "picture.png");
    EXPECT_TRUE(at(0.5));
    EXPECT_FALSE(layer.notice());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextureLayerFailures,
    ::testing::Values(BadSource{"missing_picture", 5, "none.png", QLTextureLayer::kPictureNotice},
                      BadSource{"broken_picture", 5, "broken.png", QLTextureLayer::kPictureNotice},
                      BadSource{"missing_video", 5, "none.mov", QLTextureLayer::kVideoNotice},
                      BadSource{"broken_video", 5, "broken.mov", QLTextureLayer::kVideoNotice},
                      BadSource{"missing_kestan_clip", 7, nullptr, QLTextureLayer::kVideoNotice},
                      BadSource{"missing_grain_picture", 6, nullptr, QLTextureLayer::kPictureNotice}));

TEST_F(TextureLayer, OnlyTheNewestSourceIsInstalled) {
    // Two quick changes: whatever the first load does, the second decides; then none empties the
    // layer at once, before any load ran.
    layer.setSource(5, folder / "clip.mp4");
    layer.setSource(1, std::nullopt);
    layer.waitForLoads();
    EXPECT_FALSE(layer.isVideo());
    bool tiled = false;
    qls::float2 offset;
    const auto grain = layer.textureAtTime(0, tiled, offset);
    ASSERT_TRUE(grain);
    EXPECT_EQ(grain->width(), 512);
    layer.setSource(0, std::nullopt);
    EXPECT_FALSE(layer.textureAtTime(0, tiled, offset));
    layer.setSource(5, std::nullopt); // a user file without a file is none too
    layer.waitForLoads();
    EXPECT_FALSE(layer.textureAtTime(0, tiled, offset));
    EXPECT_FALSE(layer.notice());
}

TEST(TextureFiles, AreToldApartByExtension) {
    EXPECT_TRUE(QLTextureLayer::isMovieFile("a/b.MOV"));
    EXPECT_TRUE(QLTextureLayer::isMovieFile("clip.mp4"));
    EXPECT_FALSE(QLTextureLayer::isMovieFile("photo.heic"));
    EXPECT_TRUE(QLTextureLayer::isPictureFile("photo.heic"));
    EXPECT_TRUE(QLTextureLayer::isPictureFile("scan.PNG"));
    EXPECT_FALSE(QLTextureLayer::isPictureFile("notes.txt"));
    EXPECT_FALSE(QLTextureLayer::isMovieFile("notes.txt"));
    EXPECT_FALSE(QLTextureLayer::isPictureFile("noextension"));
}

} // namespace
