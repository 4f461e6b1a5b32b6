// Texture pictures are shown as their files mean them: turned upright by their EXIF orientation and
// converted to sRGB through their embedded colour profile. The pictures are made here.
#include "engine/texture/picture_profile.h"
#include "engine/texture/ql_texture_layer.h"
#include "tests/support/encoded_pictures.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <zlib.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

namespace gpu = tavrilo::gpu;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

void writeFile(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void append32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// A PNG chunk with its length and CRC, put in after the IHDR chunk (8 bytes of signature, 25 of IHDR).
Bytes withPngChunk(Bytes png, const char* type, const Bytes& data) {
    Bytes chunk;
    append32(chunk, std::uint32_t(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    append32(chunk, std::uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// A 16 × 16 PNG of `rgb` with the profile in an iCCP chunk (its name, zlib compression, the data).
Bytes pngWithProfile(const Bytes& rgb, const Bytes& profile) {
    Bytes iccp = {'i', 'c', 'c', 0, 0};
    uLongf packedSize = compressBound(uLong(profile.size()));
    Bytes packed(packedSize);
    if (compress(packed.data(), &packedSize, profile.data(), uLong(profile.size())) != Z_OK) std::abort();
    iccp.insert(iccp.end(), packed.begin(), packed.begin() + std::ptrdiff_t(packedSize));
    return withPngChunk(tavrilo::test::encodePng(16, 16, 3, rgb), "iCCP", iccp);
}

// A JPEG segment put in right after the start-of-image marker.
Bytes withJpegSegment(Bytes jpeg, std::uint8_t marker, const Bytes& data) {
    Bytes segment = {0xFF, marker, std::uint8_t((data.size() + 2) >> 8), std::uint8_t(data.size() + 2)};
    segment.insert(segment.end(), data.begin(), data.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A big-endian TIFF block whose IFD0 holds the orientation.
Bytes exifBlock(int orientation) {
    return {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, std::uint8_t(orientation),
            0,   0,   0, 0,  0, 0};
}

// Rec. 2020 primaries, D65 white and a pure 2.2 gamma: a wide gamut far from sRGB.
Bytes wideGamutProfile() {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.708, 0.292, 1.0}, {0.170, 0.797, 1.0}, {0.131, 0.046, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The sRGB code of a code in that wide gamut, from the formula: 2.2 gamma to linear light, the
// published Rec. 2020 to Rec. 709 matrix, the sRGB curve.
Rgb srgbOfWideGamut(Rgb code) {
    constexpr double m[3][3] = {
        {1.6605, -0.5876, -0.0728}, {-0.1246, 1.1329, -0.0083}, {-0.0182, -0.1006, 1.1187}};
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        for (int j = 0; j < 3; ++j)
            v += m[i][j] * std::pow(code[j] / 255.0, 2.2);
        v = std::clamp(v, 0.0, 1.0);
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        out[i] = int(std::lround(v * 255));
    }
    return out;
}

Bytes flat(int width, int height, Rgb colour) {
    Bytes rgb;
    for (int i = 0; i < width * height; ++i)
        for (int c : colour)
            rgb.push_back(std::uint8_t(c));
    return rgb;
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// 64 × 32 in four blocks as stored: red top left, blue top right, green bottom left, white bottom
// right (blocks on JPEG's 16-pixel grid, so its chroma stays inside them).
Bytes quadrants() {
    Bytes rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c : (y < 16 ? (x < 32 ? kRed : kBlue) : (x < 32 ? kGreen : kWhite)))
                rgb.push_back(std::uint8_t(c));
    return rgb;
}

class TexturePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("texture-pictures-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The picture as the layer shows it.
    std::shared_ptr<gpu::Texture> shown(const std::string& name, const Bytes& bytes) {
        writeFile(folder / name, bytes);
        layer.setSource(5, folder / name);
        layer.waitForLoads();
        bool tiled = false;
        qls::float2 offset;
        return layer.textureAtTime(0, tiled, offset);
    }

    static Rgb codesAt(const gpu::Texture& texture, int x, int y) {
        const qls::float4 t = gpu::cpu::cpuTexture(&texture)->read(x, y);
        return {int(std::lround(t.x * 255)), int(std::lround(t.y * 255)), int(std::lround(t.z * 255))};
    }

    static void expectNear(Rgb got, Rgb want, int tolerance, const char* where) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[std::size_t(c)], want[std::size_t(c)], tolerance) << where << " channel " << c;
    }

    static inline fs::path folder;
    QLTextureLayer layer{gpu::cpu::Device::create(), folder};
};

struct OrientationCase {
    int orientation;
    Rgb topLeft, topRight, bottomLeft, bottomRight; // as seen
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << "orientation " << c.orientation; }

class Orientations : public TexturePictures, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientations, APhotoIsShownUpright) {
    const OrientationCase c = GetParam();
    tavrilo::test::JpegSettings settings;
    settings.quality = 95;
    Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes tiff = exifBlock(c.orientation);
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    settings.app1 = exif;
    const auto texture = shown("photo" + std::to_string(c.orientation) + ".jpg",
                               tavrilo::test::encodeJpeg(64, 32, quadrants(), settings));
    ASSERT_TRUE(texture);
    const bool turned = c.orientation >= 5;
    const int w = turned ? 32 : 64, h = turned ? 64 : 32;
    ASSERT_EQ(texture->width(), w);
    ASSERT_EQ(texture->height(), h);
    expectNear(codesAt(*texture, w / 4, h / 4), c.topLeft, 12, "top left");
    expectNear(codesAt(*texture, 3 * w / 4, h / 4), c.topRight, 12, "top right");
    expectNear(codesAt(*texture, w / 4, 3 * h / 4), c.bottomLeft, 12, "bottom left");
    expectNear(codesAt(*texture, 3 * w / 4, 3 * h / 4), c.bottomRight, 12, "bottom right");
}

// Worked out from the EXIF definitions: 6 turns the picture a quarter clockwise (the stored top row
// becomes the right column), 8 a quarter anticlockwise, 2 mirrors, 5 and 7 mirror across a diagonal.
INSTANTIATE_TEST_SUITE_P(Exif, Orientations,
                         ::testing::Values(OrientationCase{1, kRed, kBlue, kGreen, kWhite},
                                           OrientationCase{2, kBlue, kRed, kWhite, kGreen},
                                           OrientationCase{3, kWhite, kGreen, kBlue, kRed},
                                           OrientationCase{4, kGreen, kWhite, kRed, kBlue},
                                           OrientationCase{5, kRed, kGreen, kBlue, kWhite},
                                           OrientationCase{6, kGreen, kRed, kWhite, kBlue},
                                           OrientationCase{7, kWhite, kBlue, kGreen, kRed},
                                           OrientationCase{8, kBlue, kWhite, kRed, kGreen}));

TEST_F(TexturePictures, APngTurnsByItsExifChunkToo) {
    const auto texture = shown(
        "turned.png", withPngChunk(tavrilo::test::encodePng(64, 32, 3, quadrants()), "eXIf", exifBlock(6)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 32);
    EXPECT_EQ(texture->height(), 64);
    expectNear(codesAt(*texture, 24, 16), kRed, 0, "top right");
}

// The same colour of a wide gamut, with its profile in a PNG (iCCP) and in a JPEG (APP2), is
// shown as the sRGB colour the formula gives, not as the codes as they are.
TEST_F(TexturePictures, AWideGamutPictureIsConvertedToSrgb) {
    const Rgb stored{200, 120, 100};
    const Rgb expected = srgbOfWideGamut(stored); // about (238, 105, 94)
    ASSERT_GT(std::abs(expected[0] - stored[0]), 20);
    const Bytes profile = wideGamutProfile();

    const auto png = shown("wide.png", pngWithProfile(flat(16, 16, stored), profile));
    ASSERT_TRUE(png);
    expectNear(codesAt(*png, 8, 8), expected, 1, "png");

    Bytes app2 = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1}; // chunk 1 of 1
    app2.insert(app2.end(), profile.begin(), profile.end());
    tavrilo::test::JpegSettings settings;
    settings.quality = 100;
    const auto jpeg =
        shown("wide.jpg",
              withJpegSegment(tavrilo::test::encodeJpeg(16, 16, flat(16, 16, stored), settings), 0xE2, app2));
    ASSERT_TRUE(jpeg);
    expectNear(codesAt(*jpeg, 8, 8), expected, 3, "jpeg");
}

// A profile that cannot be read leaves the picture shown with its colours as they are.
TEST_F(TexturePictures, ABrokenProfileKeepsThePicture) {
    const Rgb stored{200, 120, 100};
    const Bytes garbage(64, 0x5A);
    const auto png = shown("bad.png", pngWithProfile(flat(16, 16, stored), garbage));
    ASSERT_TRUE(png);
    expectNear(codesAt(*png, 8, 8), stored, 0, "png");
    EXPECT_FALSE(layer.notice());
    tavrilo::text::Message error;
    std::vector<std::uint8_t> pixels = {10, 20, 30, 255};
    EXPECT_FALSE(qlet::engine::convertProfileToSrgb(pixels, garbage, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{10, 20, 30, 255}));
}

} // namespace
