// The checked picture reader: hostile pictures read within a memory bound or refused, the chunks and
// scans it skips or counts, and the small helpers around it.
#include "platform/picture/jpeg_limits.h"
#include "platform/picture/picture_reader.h"

#include "tests/support/bounded_child.h"
#include "tests/support/encoded_pictures.h"
#include "tests/support/hostile_pictures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include <zlib.h>

namespace {

using namespace tavrilo::platform;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr long kMemoryBoundKilobytes = 256 * 1024;
// Room enough for a reader that bounds itself; one that does not runs into it and shows its peak.
constexpr std::size_t kChildAddressSpace = std::size_t(2) << 30;

// The PNG with a chunk put in right after its header chunk.
Bytes withChunk(const Bytes& png, const char* type, const Bytes& data) {
    Bytes chunk;
    tavrilo::test::hostile::appendChunk(chunk, type, data);
    Bytes out = png;
    out.insert(out.begin() + 33, chunk.begin(), chunk.end()); // after the signature and IHDR
    return out;
}

Bytes colours(int width, int height) {
    Bytes rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {std::uint8_t(10 * i), std::uint8_t(200 - 10 * i), 77});
    return rgb;
}

// The picture decoded at its own size, RGBA; nothing when it does not check or decode.
std::optional<RgbaPicture> decodeWhole(Bytes bytes) {
    tavrilo::text::Message error;
    const auto picture = checkPicture(std::move(bytes), error);
    if (!picture) return std::nullopt;
    const int sizes[] = {std::max(picture->width, picture->height)};
    return std::move(decodeScaled(*picture, sizes).front());
}

Bytes opaque(const Bytes& rgb) {
    Bytes rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return rgba;
}

TEST(HostilePictures, TextChunksInflatingToGigabytesAreSkippedAndThePictureReads) {
    const Bytes bomb = tavrilo::test::zTxtBombPng();
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            const auto picture = decodeWhole(bomb);
            return picture && picture->width == 16 && picture->height == 16 &&
                           picture->bytes == opaque(Bytes(16 * 16 * 3, 0))
                       ? 0
                       : 1;
        },
        kChildAddressSpace);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.addedKilobytes, kMemoryBoundKilobytes);
}

TEST(HostilePictures, AJpegOfTenThousandScansIsRefusedFromItsMarkers) {
    const Bytes bomb = tavrilo::test::manyScansJpeg();
    tavrilo::text::Message error;
    EXPECT_FALSE(inspectPicture(bomb, error));
    EXPECT_EQ(error.logText(), "the picture has too many scans");
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            tavrilo::text::Message reason;
            return checkPicture(bomb, reason) ? 1 : 0;
        },
        kChildAddressSpace);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.addedKilobytes, kMemoryBoundKilobytes);
}

TEST(HostilePictures, TheDecoderCountsScansItselfWhenTheHeaderWasNotChecked) {
    // 512 × 512 allows 256 scans: the DC scan and 255 AC scans decode, one more does not.
    ASSERT_EQ(jpegScanLimit(512, 512), 256);
    for (const auto& [acScans, decodes] : {std::pair{255, true}, std::pair{256, false}}) {
        CheckedPicture picture;
        picture.kind = CheckedPicture::Kind::Jpeg;
        picture.bytes = tavrilo::test::manyScansJpeg(acScans, 512, 512);
        picture.width = picture.height = 512;
        EXPECT_EQ(countJpegScans(picture.bytes, 1000), acScans + 1);
        const int sizes[] = {64};
        EXPECT_EQ(decodeScaled(picture, sizes).front().has_value(), decodes) << acScans;
        tavrilo::text::Message error;
        EXPECT_EQ(inspectPicture(picture.bytes, error).has_value(), decodes) << acScans;
    }
}

TEST(JpegScans, TheLimitFollowsThePictureSize) {
    struct Case {
        std::int64_t width, height;
        int limit;
    };
    for (const Case c : {Case{1, 1, 256}, Case{4000, 3000, 256}, Case{10000, 10000, 40},
                         Case{20000, 5000, 40}, Case{100000, 100000, 1}})
        EXPECT_EQ(jpegScanLimit(c.width, c.height), c.limit) << c.width << " x " << c.height;
}

TEST(JpegScans, ARealProgressiveJpegHasItsTenScansCountedAndDecodes) {
    tavrilo::test::JpegSettings settings;
    settings.progressive = true;
    settings.quality = 95;
    const Bytes jpeg = tavrilo::test::encodeJpeg(64, 48, Bytes(64 * 48 * 3, 120), settings);
    EXPECT_EQ(countJpegScans(jpeg, 1000), 10);
    EXPECT_EQ(countJpegScans(jpeg, 3), 4); // stops counting once above the limit
    const auto picture = decodeWhole(jpeg);
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->bytes[4 * 100], 120, 2);
    EXPECT_EQ(countJpegScans(tavrilo::test::encodeJpeg(8, 8, Bytes(8 * 8 * 3, 0)), 1000), 1);
}

TEST(PngChunks, TextOfAnySizeIsSkippedWhileTheOrientationIsStillRead) {
    const Bytes rgb = colours(3, 2);
    const Bytes png = tavrilo::test::encodePng(3, 2, 3, rgb);
    Bytes bigText = {'C', 0};
    bigText.resize(5 << 20, 'x'); // above the largest chunk kept
    Bytes international = {'T', 0, 0, 0, 0, 0};
    international.resize(1000, 'y');
    for (const Bytes& file : {withChunk(png, "tEXt", bigText), withChunk(png, "iTXt", international),
                              withChunk(png, "abCd", Bytes(100, 1))}) {
        const auto picture = decodeWhole(file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->bytes, opaque(rgb));
    }
    // eXIf with orientation 6 (turned a quarter clockwise): 3 × 2 stored shows as 2 × 3.
    const Bytes exif = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0,
                        3,   0,   0, 0,  1, 0, 6, 0, 0, 0, 0,    0,    0};
    const auto turned = decodeWhole(withChunk(png, "eXIf", exif));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, 2);
    EXPECT_EQ(turned->height, 3);
}

TEST(PngChunks, ImageDataGoingOnPastTheLastRowIsNotInflated) {
    // The image's two rows, then 64 MB more in the same deflate stream: the picture is whole after
    // its rows, and what follows is not read.
    const Bytes rgb = colours(4, 2);
    Bytes raw;
    for (int y = 0; y < 2; ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), rgb.begin() + 12 * y, rgb.begin() + 12 * (y + 1));
    }
    // Fast deflate, so that the rest is a few hundred kilobytes, well past what is read after the rows.
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, 1), Z_OK);
    Bytes data(1 << 20);
    const Bytes zeros(1 << 20, 0);
    std::size_t written = 0;
    const auto feed = [&](const Bytes& input, int flush) {
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = uInt(input.size());
        do {
            if (written == data.size()) data.resize(2 * data.size());
            stream.next_out = data.data() + written;
            stream.avail_out = uInt(data.size() - written);
            deflate(&stream, flush);
            written = data.size() - stream.avail_out;
        } while (stream.avail_in > 0 || (flush == Z_FINISH && stream.avail_out == 0));
    };
    feed(raw, Z_NO_FLUSH);
    for (int i = 0; i < 64; ++i)
        feed(zeros, i == 63 ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&stream);
    data.resize(written);
    ASSERT_GT(data.size(), 200u << 10);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    tavrilo::test::hostile::appendBigEndian(header, 4, 4);
    tavrilo::test::hostile::appendBigEndian(header, 2, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    tavrilo::test::hostile::appendChunk(png, "IHDR", header);
    for (std::size_t at = 0; at < data.size(); at += 4096)
        tavrilo::test::hostile::appendChunk(
            png, "IDAT",
            Bytes(data.begin() + std::ptrdiff_t(at),
                  data.begin() + std::ptrdiff_t(std::min(at + 4096, data.size()))));
    tavrilo::test::hostile::appendChunk(png, "IEND", {});
    const auto picture = decodeWhole(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bytes, opaque(rgb));
    // Cut inside the rows, or just after them inside the image data, it does not decode.
    EXPECT_FALSE(decodeWhole(Bytes(png.begin(), png.begin() + 60)));
    const Bytes small = tavrilo::test::encodePng(4, 2, 3, rgb);
    EXPECT_TRUE(decodeWhole(small));
    EXPECT_FALSE(decodeWhole(Bytes(small.begin(), small.end() - 12 - 4 - 2))); // IEND, CRC, 2 bytes
}

TEST(PictureFiles, AreKnownByTheirFirstBytesAndOnlyRegularFilesAreRead) {
    const fs::path folder = fs::temp_directory_path() / ("picture-reader-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    };
    EXPECT_TRUE(isPngOrJpegFile(write("a.tif", tavrilo::test::encodePng(2, 2, 3, Bytes(12, 9)))));
    EXPECT_TRUE(isPngOrJpegFile(write("b.png", tavrilo::test::encodeJpeg(8, 8, Bytes(8 * 8 * 3, 9)))));
    EXPECT_FALSE(isPngOrJpegFile(write("c.png", {'G', 'I', 'F', '8', '9', 'a'})));
    EXPECT_FALSE(isPngOrJpegFile(folder / "missing.png"));
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(isPngOrJpegFile(folder / "fifo.png")); // and does not block
    tavrilo::text::Message error;
    EXPECT_FALSE(openPicture(folder / "fifo.png", error));
    EXPECT_EQ(error.logText(), "the file cannot be read");
    fs::remove_all(folder);
}

// A PNG of the given size whose image data is missing (a header reader never gets there).
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    tavrilo::test::hostile::appendBigEndian(header, width, 4);
    tavrilo::test::hostile::appendBigEndian(header, height, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    tavrilo::test::hostile::appendChunk(png, "IHDR", header);
    tavrilo::test::hostile::appendChunk(png, "IDAT", {});
    tavrilo::test::hostile::appendChunk(png, "IEND", {});
    return png;
}

// An 8-bit JPEG whose frame header says 12-bit samples.
Bytes twelveBitJpeg() {
    Bytes jpeg = tavrilo::test::encodeJpeg(16, 16, Bytes(16 * 16 * 3, 90));
    for (std::size_t i = 0; i + 4 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 4] = 12;
            break;
        }
    return jpeg;
}

struct RefusalCase {
    const char* name;
    std::function<Bytes()> make;
    const char* reason;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// A refused picture says which bound it broke or what it is, not merely that it is no PNG or JPEG.
TEST_P(Refusals, NameTheRealReason) {
    const RefusalCase& c = GetParam();
    tavrilo::text::Message error;
    EXPECT_FALSE(inspectPicture(c.make(), error));
    EXPECT_EQ(error.logText(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Refusals,
    ::testing::Values(
        RefusalCase{"TwelveBitJpeg", twelveBitJpeg,
                    "the JPEG has 12-bit samples; only 8-bit JPEG pictures are read"},
        RefusalCase{"PngTooWide", [] { return pngHeaderOnly(2'000'000, 1); },
                    "the PNG is wider or taller than 1000000 pixels"},
        RefusalCase{"PngOfTooManyPixels", [] { return pngHeaderOnly(20'000, 20'000); },
                    "the picture has 20000 × 20000 pixels, more than the 100 million a picture may have"},
        // 10000 rows of 60000 bytes.
        RefusalCase{"SixteenBitPngOf10000Square", [] { return tavrilo::test::flatPng(10'000, 10'000); },
                    "the PNG holds 600 MB of pixel data, more than the 300 MB that decode in time"},
        // 1150 × 1150 blocks of 64 two-byte coefficients in each of three components: 484.3 MiB.
        RefusalCase{
            "ProgressiveJpegOf9200Square",
            [] { return tavrilo::test::flatProgressiveJpeg(9200, 9200, false); },
            "the JPEG is stored in several scans and needs 484 MB to decode, more than the 160 MB allowed"},
        RefusalCase{"Gif", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; },
                    "the file is not a PNG or JPEG picture"}));

struct ProgressiveCase {
    const char* name;
    int side;
    bool subsampled;
    bool decodes;
};
void PrintTo(const ProgressiveCase& c, std::ostream* os) { *os << c.name; }
class ProgressiveJpegs : public ::testing::TestWithParam<ProgressiveCase> {};

// A progressive JPEG keeps every coefficient until its last scan: within the bound it decodes (flat
// grey, DC 0 is level 128), beyond it it is refused before anything is held, in both cases within the
// memory goal.
TEST_P(ProgressiveJpegs, DecodeWithinTheMemoryGoalOrAreRefused) {
    const ProgressiveCase& c = GetParam();
    const Bytes jpeg = tavrilo::test::flatProgressiveJpeg(c.side, c.side, c.subsampled);
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            const auto picture = checkPicture(jpeg, *std::make_unique<tavrilo::text::Message>());
            if (!picture) return 2;
            const int sizes[] = {512};
            const auto scaled = decodeScaled(*picture, sizes).front();
            if (!scaled) return 3;
            for (std::size_t i = 0; i < scaled->bytes.size(); i += 4)
                if (std::abs(int(scaled->bytes[i]) - 128) > 1 || scaled->bytes[i + 3] != 255) return 1;
            return scaled->width == 512 && scaled->height == 512 ? 0 : 1;
        },
        kChildAddressSpace);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.decodes ? 0 : 2);
    EXPECT_LT(outcome.addedKilobytes, kMemoryBoundKilobytes);
}

// 7000² at 4:2:0 holds 147 MB of coefficients; 9200² at 4:4:4 484 MB.
INSTANTIATE_TEST_SUITE_P(Sizes, ProgressiveJpegs,
                         ::testing::Values(ProgressiveCase{"Subsampled7000", 7000, true, true},
                                           ProgressiveCase{"Full9200", 9200, false, false}));

// A JPEG decoded for a small size is decoded at a fraction of its scale first; the result is still
// the mean of each area: stripes of 200 pixels, alternating 50 and 200, give one column each at 8
// columns, and their mean at 4 (each column half of each).
TEST(JpegScaling, SmallSizesAreTheMeansOfTheirAreas) {
    Bytes grey(1600 * 1200);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = (i % 1600) / 200 % 2 == 0 ? 50 : 200;
    tavrilo::test::JpegSettings settings;
    settings.components = 1;
    settings.colourSpace = JCS_GRAYSCALE;
    settings.quality = 100;
    const Bytes jpeg = tavrilo::test::encodeJpeg(1600, 1200, grey, settings);
    tavrilo::text::Message error;
    const auto picture = checkPicture(jpeg, error);
    ASSERT_TRUE(picture);
    const int sizes[] = {8, 4, 1600};
    const auto scaled = decodeScaled(*picture, sizes);
    ASSERT_TRUE(scaled[0] && scaled[1] && scaled[2]);
    EXPECT_EQ(scaled[0]->width, 8);
    EXPECT_EQ(scaled[0]->height, 6);
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(scaled[0]->bytes[std::size_t(4 * (8 * 3 + x))], x % 2 == 0 ? 50 : 200, 2) << x;
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(scaled[1]->bytes[std::size_t(4 * (4 + x))], 125, 2) << x;
    EXPECT_NEAR(scaled[2]->bytes[std::size_t(4 * (1600 * 600 + 300))], 200, 2);
}

TEST(PictureBox, TheLongerSideFitsTheBoxAfterTheOrientation) {
    struct Case {
        int width, height, orientation, side;
    };
    for (const Case c : {Case{320, 200, 1, 288}, Case{200, 320, 6, 288}, Case{200, 320, 1, 180},
                         Case{100, 50, 1, 100}, Case{4000, 10, 1, 512}}) {
        CheckedPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.orientation = c.orientation;
        EXPECT_EQ(sideToFit(picture, 512, 180), c.side) << c.width << " x " << c.height;
    }
}

} // namespace
