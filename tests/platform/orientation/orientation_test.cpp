// The EXIF orientation read from blocks made here byte by byte (broken ones included) and applied to
// small pictures whose every pixel is known.
#include "platform/picture/orientation.h"

#include <gtest/gtest.h>

#include <vector>

using tavrilo::platform::exifOrientation;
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
