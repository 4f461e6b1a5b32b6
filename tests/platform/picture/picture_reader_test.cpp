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

#include <fstream>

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
    std::string error;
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
    std::string error;
    EXPECT_FALSE(inspectPicture(bomb, error));
    EXPECT_EQ(error, "the picture has too many scans");
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            std::string reason;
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
        std::string error;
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
    std::string error;
    EXPECT_FALSE(openPicture(folder / "fifo.png", error));
    EXPECT_EQ(error, "the file cannot be read");
    fs::remove_all(folder);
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
