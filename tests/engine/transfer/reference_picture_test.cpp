// The reference picture of style transfer: files opened and refused, area-averaged scaling, the
// file's orientation, face boxes, linear samples and the thumbnail.
#include "engine/transfer/reference_picture.h"

#include "engine/neural/onnx_model.h"
#include "platform/encoding/base64.h"
#include "platform/files/files.h"
#include "tests/support/bounded_child.h"
#include "tests/support/encoded_pictures.h"
#include "tests/support/hostile_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include <zlib.h>

namespace {

using namespace qlet::transfer;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---- pictures made with the encoders directly ----

using tavrilo::test::encodePng;

// A JPEG at quality 95 with an EXIF block holding `orientation` when it is not 0.
Bytes encodeJpeg(int width, int height, const Bytes& rgb, int orientation = 0) {
    tavrilo::test::JpegSettings settings;
    settings.quality = 95;
    // "Exif\0\0", a big-endian TIFF header, IFD0 with one entry: orientation (SHORT, 1 value).
    if (orientation != 0)
        settings.app1 = {'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
                         8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, std::uint8_t(orientation),
                         0,   0,   0,   0,    0,    0};
    return tavrilo::test::encodeJpeg(width, height, rgb, settings);
}

// Left half one colour, right half another.
Bytes halves(int width, int height, std::array<std::uint8_t, 3> left, std::array<std::uint8_t, 3> right) {
    Bytes rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& c = x < width / 2 ? left : right;
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    return rgb;
}

class ReferencePicture : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("reference_picture_test_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const Bytes& bytes) {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }

    std::optional<RgbPicture> scaled(const Bytes& bytes, int size) {
        tavrilo::text::Message error;
        const auto source = openImageSource(write("picture", bytes), error);
        if (!source) return std::nullopt;
        return createScaledImage(*source, size);
    }
};

std::array<int, 3> pixelAt(const RgbPicture& p, int x, int y) {
    const std::size_t at = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3;
    return {p.bytes[at], p.bytes[at + 1], p.bytes[at + 2]};
}

// ---- scaling ----

TEST_F(ReferencePicture, AveragesTheAreaEachPixelCovers) {
    // 2 × 2 blocks of a 4 × 2 picture, and thirds of a 3-pixel row split in two (1.5 pixels each).
    const Bytes blocks = {0,  0,  0,  10, 20, 30, 200, 0, 0,   100, 0, 0,
                          20, 40, 60, 30, 60, 90, 0,   0, 255, 0,   0, 1};
    const auto two = scaled(encodePng(4, 2, 3, blocks), 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->width, 2);
    EXPECT_EQ(two->height, 1);
    EXPECT_EQ(pixelAt(*two, 0, 0), (std::array<int, 3>{15, 30, 45}));
    EXPECT_EQ(pixelAt(*two, 1, 0), (std::array<int, 3>{75, 0, 64})); // 256 / 4 = 64

    const Bytes row = {0, 0, 0, 90, 90, 90, 255, 255, 255};
    const auto thirds = scaled(encodePng(3, 1, 3, row), 2);
    ASSERT_TRUE(thirds);
    EXPECT_EQ(pixelAt(*thirds, 0, 0), (std::array<int, 3>{30, 30, 30}));    // (0 + 45) / 1.5
    EXPECT_EQ(pixelAt(*thirds, 1, 0), (std::array<int, 3>{200, 200, 200})); // (45 + 255) / 1.5
}

TEST_F(ReferencePicture, LongerSideBecomesTheSizeAndSmallPicturesStay) {
    const auto wide = scaled(encodePng(1000, 750, 3, Bytes(1000 * 750 * 3, 77)), 512);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 512);
    EXPECT_EQ(wide->height, 384);
    EXPECT_EQ(pixelAt(*wide, 300, 200), (std::array<int, 3>{77, 77, 77}));

    Bytes small;
    for (int i = 0; i < 100 * 50 * 3; ++i)
        small.push_back(std::uint8_t(i * 7));
    const auto same = scaled(encodePng(100, 50, 3, small), 512);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->width, 100);
    EXPECT_EQ(same->height, 50);
    EXPECT_EQ(same->bytes, small);
}

TEST_F(ReferencePicture, GreyAndTransparentPngsBecomeRgbOverBlack) {
    const auto grey = scaled(encodePng(2, 1, 1, {40, 200}), 512);
    ASSERT_TRUE(grey);
    EXPECT_EQ(pixelAt(*grey, 1, 0), (std::array<int, 3>{200, 200, 200}));
    const auto clear = scaled(encodePng(2, 1, 4, {255, 100, 0, 255, 255, 100, 0, 51}), 512);
    ASSERT_TRUE(clear);
    EXPECT_EQ(pixelAt(*clear, 0, 0), (std::array<int, 3>{255, 100, 0}));
    EXPECT_EQ(pixelAt(*clear, 1, 0), (std::array<int, 3>{51, 20, 0})); // a fifth of the colour
}

struct OrientationCase {
    int orientation;
    int width, height; // after turning a 16 × 8 picture
    int redX, redY;    // a point that must be red (the left half's colour)
    int blueX, blueY;  // and one that must be blue
};

class JpegOrientation : public ReferencePicture, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(JpegOrientation, TurnsThePictureAsItsExifSays) {
    const OrientationCase& c = GetParam();
    const auto picture =
        scaled(encodeJpeg(16, 8, halves(16, 8, {230, 20, 20}, {20, 20, 230}), c.orientation), 512);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    const auto red = pixelAt(*picture, c.redX, c.redY);
    const auto blue = pixelAt(*picture, c.blueX, c.blueY);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[2], 60);
    EXPECT_GT(blue[2], 200);
    EXPECT_LT(blue[0], 60);
}

INSTANTIATE_TEST_SUITE_P(Exif, JpegOrientation,
                         ::testing::Values(OrientationCase{0, 16, 8, 2, 4, 13, 4}, // no EXIF
                                           OrientationCase{1, 16, 8, 2, 4, 13, 4},
                                           OrientationCase{2, 16, 8, 13, 4, 2, 4},   // mirrored
                                           OrientationCase{3, 16, 8, 13, 4, 2, 4},   // half a turn
                                           OrientationCase{6, 8, 16, 4, 2, 4, 13},   // a quarter clockwise
                                           OrientationCase{8, 8, 16, 4, 13, 4, 2})); // counter-clockwise

// ---- refused files ----

Bytes withPatchedPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // IHDR data starts at 16: width, height (big-endian); its CRC covers type and data, 17 bytes.
    for (int i = 0; i < 4; ++i) {
        png[16 + std::size_t(i)] = std::uint8_t(width >> (24 - 8 * i));
        png[20 + std::size_t(i)] = std::uint8_t(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    return png;
}

Bytes withPatchedJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            break;
        }
    return jpeg;
}

Bytes firstPart(Bytes bytes, double share) {
    bytes.resize(std::size_t(double(bytes.size()) * share));
    return bytes;
}

TEST_F(ReferencePicture, BadFilesGiveNoPicture) {
    Bytes gradient;
    for (int i = 0; i < 64 * 64 * 3; ++i)
        gradient.push_back(std::uint8_t((i * 13) % 251));
    const Bytes png = encodePng(64, 64, 3, gradient);
    const Bytes jpeg = encodeJpeg(64, 64, gradient);
    Bytes badCrc = png;
    badCrc[badCrc.size() - 20] ^= 0x55; // inside the image data

    const std::vector<std::pair<std::string, Bytes>> files = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"png signature only", firstPart(png, 8.0 / double(png.size()))},
        {"truncated png", firstPart(png, 0.6)},
        {"truncated jpeg", firstPart(jpeg, 0.6)},
        {"corrupt png data", badCrc},
        {"huge png", withPatchedPngSize(png, 20000, 20000)},
        {"huge jpeg", withPatchedJpegSize(jpeg, 60000, 60000)},
        {"zero-size png", withPatchedPngSize(png, 0, 64)},
    };
    for (const auto& [name, bytes] : files) {
        tavrilo::text::Message error;
        const auto source = openImageSource(write("bad", bytes), error);
        if (source) {
            EXPECT_FALSE(createScaledImage(*source, 512)) << name;
        } else {
            EXPECT_FALSE(error.empty()) << name;
        }
    }
    tavrilo::text::Message error;
    EXPECT_FALSE(openImageSource(folder / "missing.png", error));
    EXPECT_FALSE(openImageSource(folder, error)); // a folder
    // A file above the size cap is refused from its size, before it is read.
    const fs::path large = write("large.png", png);
    fs::resize_file(large, kMaxPictureFileBytes + 1);
    EXPECT_FALSE(openImageSource(large, error));
    EXPECT_EQ(error.logText(), "the file is too large for a picture");
}

TEST_F(ReferencePicture, HostilePicturesAreReadWithinAMemoryBoundOrRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool reads;
    };
    const Case cases[] = {{"text-bomb.png", tavrilo::test::zTxtBombPng(), true},
                          {"many-scans.jpg", tavrilo::test::manyScansJpeg(), false}};
    for (const Case& c : cases) {
        const fs::path file = write(c.name, c.bytes);
        // As the transfer reads it: the reference and the thumbnail from one decoding.
        const auto outcome = tavrilo::test::runInChild(
            [&] {
                tavrilo::text::Message error;
                const auto source = openImageSource(file, error);
                if (!source) return 1;
                const int sizes[] = {512, 128};
                const auto pictures = createScaledImages(*source, sizes);
                return pictures[0] && pictures[0]->width == 16 && pictures[0]->height == 16 ? 0 : 2;
            },
            std::size_t(2) << 30);
        ASSERT_TRUE(outcome.exited) << c.name;
        EXPECT_EQ(outcome.status, c.reads ? 0 : 1) << c.name;
        EXPECT_LT(outcome.addedKilobytes, 256 * 1024) << c.name;
    }
}

// ---- samples and faces ----

TEST(ReferenceSamples, DecodeSrgbAndMarkPixelsInsideGrownFaceBoxes) {
    // 100 × 50, every byte 128 except pixel (0, 0) at 10.
    RgbPicture picture{100, 50, Bytes(100 * 50 * 3, 128)};
    picture.bytes[0] = picture.bytes[1] = picture.bytes[2] = 10;
    // A face in the lower right, origin bottom left: x 0.6..0.8, y 0.1..0.5; grown by 10% of its
    // width and height: x 0.58..0.82, y 0.06..0.54.
    const FaceRect face{0.6, 0.1, 0.2, 0.4};
    const auto samples = referenceSamples(picture, std::span(&face, 1));
    ASSERT_EQ(samples.size(), 5000u);
    const auto at = [&](int x, int y) { return samples[std::size_t(y) * 100 + std::size_t(x)]; };
    EXPECT_NEAR(at(0, 0).rgb.x, 0.003035270, 1e-7);
    EXPECT_NEAR(at(5, 5).rgb.y, 0.215860500, 1e-6);
    // Pixel centres: x = (i + 0.5) / 100, y = 1 − (j + 0.5) / 50.
    struct Point {
        int x, y;
        bool face;
    };
    for (const Point p :
         {Point{58, 30, true},  // x 0.585: in the grown margin
          Point{57, 30, false}, // x 0.575
          Point{81, 30, true},  // x 0.815
          Point{82, 30, false}, // x 0.825
          Point{60, 46, true},  // y 0.07: in the grown margin
          Point{60, 47, false}, // y 0.05
          Point{60, 23, true},  // y 0.53
          Point{60, 22, false}, // y 0.55
          Point{60, 5, false}}) // y 0.89: the top of the picture is the top of the box's space
        EXPECT_EQ(at(p.x, p.y).face, p.face) << p.x << ", " << p.y;
    EXPECT_FALSE(referenceSamples(picture, {})[58 + 30 * 100].face);
}

// The face detector on the astronaut picture, when the models are installed.
TEST(ReferenceFaces, FindTheAstronautsFace) {
    const fs::path model = tavrilo::platform::resourcesFolder() / "models" / "blazeface.onnx";
    const fs::path file = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";
    if (!fs::exists(model) || !fs::exists(file)) GTEST_SKIP() << "no face model or picture";
    tavrilo::text::Message error;
    const auto source = openImageSource(file, error);
    ASSERT_TRUE(source) << error;
    const auto picture = createScaledImage(*source, 256);
    ASSERT_TRUE(picture);
    tavrilo::text::Message modelError;
    const auto faces = detectFaces(*picture, qlet::neural::loadOnnxModel(model, modelError));
    ASSERT_EQ(faces.size(), 1u) << modelError;
    // The face is in the upper middle of the 512 × 512 picture: about x 0.33..0.55, y 0.62..0.87
    // from the bottom.
    const double cx = faces[0].x + 0.5 * faces[0].width, cy = faces[0].y + 0.5 * faces[0].height;
    EXPECT_NEAR(cx, 0.44, 0.08);
    EXPECT_NEAR(cy, 0.75, 0.08);
    EXPECT_GT(faces[0].width, 0.12);
    EXPECT_LT(faces[0].width, 0.4);
    EXPECT_TRUE(detectFaces(*picture, nullptr).empty());
}

// ---- thumbnail ----

TEST(ReferenceThumbnail, IsABase64JpegOfThePicture) {
    RgbPicture picture{128, 96, halves(128, 96, {200, 120, 40}, {30, 60, 200})};
    const auto text = jpegBase64(picture, 80);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos);
    const auto bytes = tavrilo::platform::base64Decode(*text);
    ASSERT_TRUE(bytes);
    ImageSource source;
    source.kind = ImageSource::Kind::Jpeg;
    source.bytes = *bytes;
    source.width = 128;
    source.height = 96;
    const auto back = createScaledImage(source, 128);
    ASSERT_TRUE(back);
    const auto left = pixelAt(*back, 20, 50), right = pixelAt(*back, 100, 50);
    EXPECT_NEAR(left[0], 200, 6);
    EXPECT_NEAR(right[2], 200, 6);
    EXPECT_FALSE(jpegBase64(RgbPicture{}, 80));
}

} // namespace
