#include "engine/texture/texture_video.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A BT.709 H.264 transport stream of five frames of (200, 40, 40) at `size`.
std::string redPart(const fs::path& file, const char* size) {
    return "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=0xC82828:s=" + std::string(size) +
           ":r=10 -frames:v 5 -vf scale=out_color_matrix=bt709:out_range=tv -c:v libx264 -crf 1 "
           "-pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv "
           "-f mpegts '" +
           file.string() + "'";
}

} // namespace

// Frames come out in the matrix their stream names, also after the picture size changes in the
// middle of the stream and the scaler is built anew.
TEST(TextureVideo, FramesKeepTheirMatrixAcrossASizeChange) {
    const fs::path folder = fs::temp_directory_path() / ("texture-video-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& [name, size] : {std::pair{"small.ts", "64x36"}, {"large.ts", "96x54"}}) {
        const std::string command = redPart(folder / name, size);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const fs::path both = folder / "both.ts";
    const std::string join = "cat '" + (folder / "small.ts").string() + "' '" +
                             (folder / "large.ts").string() + "' > '" + both.string() + "'";
    ASSERT_EQ(std::system(join.c_str()), 0);

    qlet::engine::TextureVideo video;
    std::string error;
    ASSERT_TRUE(video.open(both, error)) << error;
    std::vector<int> widths;
    double time = 0;
    while (video.decode(time)) {
        const int w = video.width(), h = video.height();
        std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
        ASSERT_TRUE(video.convert(rgba.data(), std::size_t(w) * 4, w, h));
        const std::uint8_t* centre =
            rgba.data() + (std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4;
        EXPECT_NEAR(centre[0], 200, 6) << "frame " << widths.size() << " at " << w << "x" << h;
        EXPECT_NEAR(centre[1], 40, 6) << "frame " << widths.size() << " at " << w << "x" << h;
        EXPECT_NEAR(centre[2], 40, 6) << "frame " << widths.size() << " at " << w << "x" << h;
        widths.push_back(w);
    }
    EXPECT_EQ(widths, (std::vector<int>{64, 64, 64, 64, 64, 96, 96, 96, 96, 96}));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The scaler's vector code works in steps of several pixels: a picture whose width is not a multiple
// of its step still gets nothing written past its last row.
TEST(TextureVideo, AFrameIsWrittenInsideThePictureWhateverItsWidth) {
    const fs::path folder = fs::temp_directory_path() / ("texture-video-width-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    constexpr std::size_t kGuard = 4096;
    constexpr std::uint8_t kUntouched = 0xA5;
    for (const char* size : {"300x150", "90x50", "64x36"}) {
        SCOPED_TRACE(size);
        const fs::path file = folder / (std::string(size) + ".ts");
        const std::string command = redPart(file, size);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        qlet::engine::TextureVideo video;
        std::string error;
        ASSERT_TRUE(video.open(file, error)) << error;
        double time = 0;
        ASSERT_TRUE(video.decode(time));
        const int w = video.width(), h = video.height();
        const std::size_t picture = std::size_t(w) * std::size_t(h) * 4;
        std::vector<std::uint8_t> rgba(picture + kGuard, kUntouched);
        ASSERT_TRUE(video.convert(rgba.data(), std::size_t(w) * 4, w, h));
        EXPECT_EQ(std::count(rgba.begin() + std::ptrdiff_t(picture), rgba.end(), kUntouched),
                  std::ptrdiff_t(kGuard));
        // The last row is whole: its last texel is the frame's red too.
        EXPECT_NEAR(rgba[picture - 4], 200, 6);
        EXPECT_NEAR(rgba[picture - 3], 40, 6);
        EXPECT_EQ(rgba[picture - 1], 255);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
