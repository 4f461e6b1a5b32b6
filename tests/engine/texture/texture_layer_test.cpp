#include "engine/texture/ql_texture_layer.h"

#include "tests/support/bounded_child.h"
#include "tests/support/encoded_pictures.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/hostile_video.h"
#include "tests/support/texture_playback.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace gpu = tavrilo::gpu;
namespace fs = std::filesystem;

namespace {

// The layer's notices as the log writes them.
std::optional<std::string> said(const std::optional<tavrilo::text::Message>& notice) {
    return notice ? std::optional<std::string>(notice->logText()) : std::nullopt;
}
std::string refusal(const char* reason) {
    return QLTextureLayer::pictureRefusal(tavrilo::text::Message(reason)).logText();
}
const std::string kPictureNotice = QLTextureLayer::pictureNotice().logText();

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
    // 10,000 progressive scans over 10,000 × 10,000 pixels: refused with the reader's reason.
    layer.setSource(5, scans);
    EXPECT_FALSE(at(0));
    EXPECT_EQ(said(layer.notice()), refusal("the picture has too many scans"));
    EXPECT_LT(peak.addedKilobytes(), 256 * 1024);
}

struct BadSource {
    const char* name;
    std::int64_t source;
    const char* file; // in the test folder; null for none
    std::string notice;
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
    EXPECT_EQ(said(layer.notice()), std::optional<std::string>(c.notice));
    EXPECT_FALSE(layer.isVideo());
    // The next source clears the notice.
    layer.setSource(5, folder / "picture.png");
    EXPECT_TRUE(at(0.5));
    EXPECT_FALSE(layer.notice());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextureLayerFailures,
    ::testing::Values(BadSource{"missing_picture", 5, "none.png", kPictureNotice},
                      BadSource{"broken_picture", 5, "broken.png", kPictureNotice},
                      BadSource{"missing_video", 5, "none.mov", QLTextureLayer::kVideoNotice},
                      BadSource{"broken_video", 5, "broken.mov", QLTextureLayer::kVideoNotice},
                      BadSource{"missing_kestan_clip", 7, nullptr, QLTextureLayer::kVideoNotice},
                      BadSource{"missing_grain_picture", 6, nullptr, kPictureNotice}));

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

// The file's content, not its name, picks the reader: a PNG named .mov is a picture for the checked
// reader; a video named .png goes to FFmpeg, and shows its first frame as the picture it is named.
TEST_F(TextureLayer, AFileIsOpenedByWhatItHolds) {
    fs::copy_file(folder / "picture.png", folder / "grain.mov", fs::copy_options::overwrite_existing);
    fs::copy_file(folder / "clip.mp4", folder / "clip.png", fs::copy_options::overwrite_existing);
    fs::copy_file(folder / "clip.mp4", folder / "clip.data", fs::copy_options::overwrite_existing);
    layer.setSource(5, folder / "grain.mov");
    const auto picture = at(0);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(layer.isVideo());
    EXPECT_EQ(picture->width(), 80);
    EXPECT_EQ(picture->mipmapLevelCount(), 7);
    layer.setPlaying(true);
    layer.setSource(5, folder / "clip.png");
    EXPECT_EQ(clipFrame(at(0)), 0);
    EXPECT_FALSE(layer.isVideo());
    EXPECT_EQ(clipFrame(at(0.15)), 0);
    // Named as neither, it plays as the video it is.
    layer.setSource(5, folder / "clip.data");
    EXPECT_EQ(clipFrame(at(0)), 0);
    EXPECT_TRUE(layer.isVideo());
    EXPECT_EQ(clipFrame(at(0.15)), 1);
}

// A clip's frames are kept at the size that covers the frame it is drawn over (the layer covers it),
// never enlarged: what a 4K clip costs follows the preview, not the file.
TEST_F(TextureLayer, AClipIsKeptAtTheSizeThatCoversTheDrawnFrame) {
    ASSERT_TRUE(tavrilo::test::writeH264Clip(folder / "wide.mp4", 640, 360, 3));
    struct Case {
        int drawnWidth, drawnHeight, width, height;
    };
    // 200 × 200: the height decides, 640 × 200 / 360 = 355.6, rounded up to cover.
    for (const Case c : {Case{1920, 1080, 640, 360}, Case{320, 180, 320, 180}, Case{200, 200, 356, 200},
                         Case{1000, 100, 640, 360}, Case{100, 300, 534, 300}}) {
        layer.setDrawnSize(c.drawnWidth, c.drawnHeight);
        layer.setSource(5, folder / "wide.mp4");
        const auto texture = at(0);
        ASSERT_TRUE(texture) << c.drawnWidth << " x " << c.drawnHeight;
        EXPECT_EQ(texture->width(), c.width) << c.drawnWidth << " x " << c.drawnHeight;
        EXPECT_EQ(texture->height(), c.height) << c.drawnWidth << " x " << c.drawnHeight;
    }
}

struct LargeTexture {
    const char* name;
    std::function<bool(const fs::path&)> make; // writes the file; false when it could not
    const char* file;
    int width; // of the texture shown; 0: nothing is shown and the notice is `notice`
    int height;
    std::string notice;
};
void PrintTo(const LargeTexture& c, std::ostream* os) { *os << c.name; }

bool writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return true;
}

class LargeTextures : public ::testing::TestWithParam<LargeTexture> {};

// Files of at most a megabyte whose pictures or frames are, or claim to be, far larger than a texture
// needs: each is shown within the memory goal or refused with its notice. The layer runs in a child
// process, so the peak is its own; the layer is drawn over 1920 × 1080, as it is by default.
TEST_P(LargeTextures, AreShownWithinTheMemoryGoalOrRefused) {
    const LargeTexture& c = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("large-textures-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(c.make(folder / c.file));
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            QLTextureLayer layer(gpu::cpu::Device::create(), folder);
            const auto shown = tavrilo::test::playFirstFrames(layer, folder / c.file);
            if (c.width == 0) return !shown && said(layer.notice()) == std::optional<std::string>(c.notice) ? 0 : 1;
            return shown && shown->width() == c.width && shown->height() == c.height ? 0 : 1;
        },
        std::size_t(3) << 30);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.addedKilobytes, 256 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LargeTextures,
    ::testing::Values(
        LargeTexture{"MjpegAviClaiming16384x16000",
                     [](const fs::path& f) {
                         return tavrilo::test::writeClaimingMjpegAvi(f, 16384, 16000, 16384, 16000);
                     },
                     "claims.avi", 0, 0, QLTextureLayer::kVideoNotice},
        LargeTexture{
            "MjpegAviClaiming8192Square",
            [](const fs::path& f) { return tavrilo::test::writeClaimingMjpegAvi(f, 8192, 8192, 8192, 8192); },
            "claims.avi", 0, 0, QLTextureLayer::kVideoNotice},
        // The header's size makes nothing: the frames' own decide.
        LargeTexture{
            "MjpegAviClaiming16384x16000OverSmallFrames",
            [](const fs::path& f) { return tavrilo::test::writeClaimingMjpegAvi(f, 16384, 16000, 64, 64); },
            "header.avi", 64, 64, ""},
        LargeTexture{
            "MjpegAviOf8192SquareFramesUnderASmallHeader",
            [](const fs::path& f) { return tavrilo::test::writeClaimingMjpegAvi(f, 64, 64, 8192, 8192); },
            "frames.avi", 0, 0, QLTextureLayer::kVideoNotice},
        LargeTexture{
            "H264Of8192Square",
            [](const fs::path& f) { return writeBytes(f, tavrilo::test::macroblockH264(8192, 8192, 3)); },
            "square.mp4", 0, 0, QLTextureLayer::kVideoNotice},
        LargeTexture{"H264ClipOf4096x2160",
                     [](const fs::path& f) { return tavrilo::test::writeH264Clip(f, 4096, 2160, 3); },
                     "dci.mp4", 2048, 1080, ""},
        LargeTexture{
            "PngOf10000SquareNamedMov",
            [](const fs::path& f) { return writeBytes(f, tavrilo::test::flatPng(10'000, 10'000, 8, 2)); },
            "grain.mov", 1920, 1920, ""},
        LargeTexture{"SixteenBitPngOf10000Square",
                     [](const fs::path& f) { return writeBytes(f, tavrilo::test::flatPng(10'000, 10'000)); },
                     // 10,000 rows of a filter byte and 10,000 pixels of 6 bytes: 600,010,000 bytes.
                     "deep.png", 0, 0,
                     refusal(
                         "the PNG holds 600 MB of pixel data, more than the 300 MB that decode in time")},
        LargeTexture{"ProgressiveJpegOf9200Square",
                     [](const fs::path& f) {
                         return writeBytes(f, tavrilo::test::flatProgressiveJpeg(9200, 9200, false));
                     },
                     // Three components of 1150 × 1150 blocks of 64 two-byte coefficients: 507,840,000
                     // bytes, 484 MiB.
                     "flat.jpg", 0, 0,
                     refusal("the JPEG is stored in several scans and needs 484 MB to "
                                                    "decode, more than the 160 MB allowed")}));

// A picture is kept at the size that covers the drawn frame, so the frame reads it at about its size
// whatever the file's, and is made again from its file when the drawn size changes; a picture smaller
// than the frame stays as it is.
TEST_F(TextureLayer, APictureIsKeptAtTheSizeThatCoversTheDrawnFrame) {
    ASSERT_TRUE(
        writeBytes(folder / "grain.jpg",
                   tavrilo::test::encodeJpeg(2048, 1152, std::vector<std::uint8_t>(2048 * 1152 * 3, 128))));
    struct Case {
        int drawnWidth, drawnHeight, width, height;
    };
    layer.setDrawnSize(1920, 1080);
    layer.setSource(5, folder / "grain.jpg");
    // 1920 x 1080 covers 1920 x 1080; 1280 x 720 covers 1280 x 720; 640 x 640 needs the full height at
    // 640, so 1138 (2048 x 640 / 1152 = 1137.8, rounded up) x 640; 4096 x 2160 is larger than the picture.
    for (const Case c : {Case{1920, 1080, 1920, 1080}, Case{1280, 720, 1280, 720}, Case{640, 640, 1138, 640},
                         Case{4096, 2160, 2048, 1152}, Case{1280, 720, 1280, 720}}) {
        layer.setDrawnSize(c.drawnWidth, c.drawnHeight);
        const auto texture = at(0);
        ASSERT_TRUE(texture) << c.drawnWidth << " x " << c.drawnHeight;
        EXPECT_EQ(texture->width(), c.width) << c.drawnWidth << " x " << c.drawnHeight;
        EXPECT_EQ(texture->height(), c.height) << c.drawnWidth << " x " << c.drawnHeight;
        EXPECT_EQ(texture->mipmapLevelCount(), gpu::fullMipLevelCount(c.width, c.height));
    }
    // A picture that no longer opens when it is made again stays shown, without a notice.
    fs::remove(folder / "grain.jpg");
    layer.setDrawnSize(640, 360);
    const auto kept = at(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width(), 1280);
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
