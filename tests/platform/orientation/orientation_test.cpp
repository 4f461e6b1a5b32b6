// The EXIF orientation read from headers made here byte by byte (broken ones included) and applied to
// small pictures whose every pixel is known.
#include "platform/picture/orientation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tavrilo::platform::exifOrientation;
using tavrilo::platform::fileOrientation;
using tavrilo::platform::orientPixels;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A TIFF block whose IFD0 holds the orientation; big- or little-endian.
Bytes tiffWith(int orientation, bool little = false) {
    const auto o = std::uint8_t(orientation);
    return little ? Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3,
                          0,   1,   0,  0, 0, o, 0, 0, 0, 0, 0,    0,    0}
                  : Bytes{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0,
                          3,   0,   0, 0,  1, 0, o, 0, 0, 0, 0,    0,    0};
}

int orientationOf(const Bytes& tiff) { return exifOrientation(tiff.data(), tiff.size()); }

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes segment(std::uint8_t marker, const Bytes& data) {
    const std::size_t length = data.size() + 2;
    return Bytes{0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)} + data;
}

const Bytes kExifPrefix = {'E', 'x', 'i', 'f', 0, 0};
const Bytes kSoi = {0xFF, 0xD8};
const Bytes kScan = {0xFF, 0xDA, 0, 2};

class FileOrientation : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("orientation-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    int of(const Bytes& bytes) {
        const fs::path file = folder / "picture";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return fileOrientation(file);
    }
    fs::path folder;
};

TEST(ExifOrientation, ReadsBothByteOrdersAndRefusesBrokenBlocks) {
    EXPECT_EQ(orientationOf(tiffWith(6)), 6);
    EXPECT_EQ(orientationOf(tiffWith(8, true)), 8);
    EXPECT_EQ(orientationOf(tiffWith(9)), 1);
    const Bytes whole = tiffWith(6);
    EXPECT_EQ(orientationOf(Bytes(whole.begin(), whole.begin() + 16)), 1); // cut inside the entry
    Bytes farIfd = whole;
    farIfd[7] = 200; // IFD0 past the end
    EXPECT_EQ(orientationOf(farIfd), 1);
    Bytes manyEntries = whole;
    manyEntries[9] = 0xFF; // more entries than the block holds
    manyEntries[11] = 0x13;
    EXPECT_EQ(orientationOf(manyEntries), 1);
    EXPECT_EQ(orientationOf({}), 1);
}

TEST_F(FileOrientation, FindsTheExifOfAJpegOrAPngBeforeThePictureData) {
    const Bytes app0 = segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
    EXPECT_EQ(of(kSoi + app0 + segment(0xE1, kExifPrefix + tiffWith(6)) + kScan), 6);
    // An XMP APP1 first, then the EXIF one.
    EXPECT_EQ(of(kSoi + segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/'}) +
                 segment(0xE1, kExifPrefix + tiffWith(3)) + kScan),
              3);
    // EXIF after the scan starts is not looked for.
    EXPECT_EQ(of(kSoi + kScan + segment(0xE1, kExifPrefix + tiffWith(6))), 1);
    // A PNG's eXIf chunk ahead of the image data (CRCs are not checked here).
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                       0,    0,   'I', 'H', 'D',  'R',  0,    0,    0, 0};
    const Bytes exif = tiffWith(8, true);
    EXPECT_EQ(
        of(png + Bytes{0, 0, 0, std::uint8_t(exif.size()), 'e', 'X', 'I', 'f'} + exif + Bytes{0, 0, 0, 0}),
        8);
}

TEST_F(FileOrientation, BrokenOrForeignFilesAreUpright) {
    const Bytes exifSegment = segment(0xE1, kExifPrefix + tiffWith(6));
    EXPECT_EQ(of({}), 1);
    EXPECT_EQ(of({'G', 'I', 'F', '8', '9', 'a'}), 1);
    EXPECT_EQ(of(kSoi + Bytes(exifSegment.begin(), exifSegment.begin() + 12)), 1); // cut short
    EXPECT_EQ(of(kSoi + Bytes{0xFF, 0xE1, 0, 1}), 1);                              // a length below 2
    EXPECT_EQ(of(kSoi + Bytes{0x12, 0x34} + exifSegment), 1);                      // no marker
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(of(png + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'e', 'X', 'I', 'f'}), 1); // a chunk claiming 4 GB
}

// A 3 × 2 picture of one-byte pixels 0..5, stored row by row, as each orientation shows it.
TEST(OrientPixels, TurnsAndMirrorsAsTheTagSays) {
    struct Case {
        int orientation;
        int width, height;
        Bytes seen;
    };
    // Stored:  0 1 2
    //          3 4 5
    const Case cases[] = {
        {1, 3, 2, {0, 1, 2, 3, 4, 5}}, {2, 3, 2, {2, 1, 0, 5, 4, 3}}, {3, 3, 2, {5, 4, 3, 2, 1, 0}},
        {4, 3, 2, {3, 4, 5, 0, 1, 2}}, {5, 2, 3, {0, 3, 1, 4, 2, 5}}, {6, 2, 3, {3, 0, 4, 1, 5, 2}},
        {7, 2, 3, {5, 2, 4, 1, 3, 0}}, {8, 2, 3, {2, 5, 1, 4, 0, 3}}, {9, 3, 2, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        Bytes pixels = {0, 1, 2, 3, 4, 5};
        int width = 3, height = 2;
        orientPixels(pixels, width, height, 1, c.orientation);
        EXPECT_EQ(width, c.width) << c.orientation;
        EXPECT_EQ(height, c.height) << c.orientation;
        EXPECT_EQ(pixels, c.seen) << c.orientation;
    }
    // Whole pixels move: three bytes each.
    Bytes rgb = {1, 2, 3, 4, 5, 6};
    int width = 2, height = 1;
    orientPixels(rgb, width, height, 3, 6);
    EXPECT_EQ(rgb, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 2);
}

} // namespace
