// Wall time and peak resident memory of every path that reads an outside picture or clip: the
// hostile pictures of tests/support/hostile_pictures.h (a PNG of 7.8 GB of zTXt text, a JPEG of 10,000
// progressive scans, a flat progressive JPEG of 9200², a 16-bit PNG of 10000², that PNG and an 8-bit one
// of 10000² named .mov), the clips of tests/support/hostile_video.h (AVIs of MJPEG whose header and frames
// claim 16384 × 16000 or 8192², H.264 of 8192², an ordinary 4096 × 2160 H.264 clip), H.264 streams naming
// 8192² and 16384 × 16000 fed to the SRT decoder, and an ordinary 4000 × 3000 JPEG as the reference.
// Each run is its own child process under an 8 GB address-space cap, so each peak is that path's alone.
//   picture_bombs_benchmark [folder]   (the files are written there; a temporary folder by default)
#include "app/network/stream_video_decoder.h"
#include "engine/texture/ql_texture_layer.h"
#include "engine/transfer/reference_picture.h"
#include "platform/picture/picture_reader.h"
#include "tests/support/encoded_pictures.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/hostile_video.h"
#include "tests/support/texture_playback.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The outcome word the child prints, its wall time and its peak resident set.
void measure(const char* path, const fs::path& file,
             const std::function<std::string(const fs::path&)>& read) {
    const auto start = std::chrono::steady_clock::now();
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const rlimit cap{rlim_t(8) << 30, rlim_t(8) << 30};
        ::setrlimit(RLIMIT_AS, &cap);
        const std::string outcome = read(file);
        (void)!::write(pipe[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    char text[128] = {};
    (void)!::read(pipe[0], text, sizeof text - 1);
    ::close(pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-22s %-14s %8.2f s %8.1f MB  %s\n", file.filename().c_str(), path, seconds,
                double(usage.ru_maxrss) / 1024.0,
                WIFEXITED(status) ? text : "killed (out of memory under the cap, or crashed)");
}

std::string transfer(const fs::path& file) {
    tavrilo::text::Message error;
    const auto source = qlet::transfer::openImageSource(file, error);
    if (!source) return "refused: " + error.logText();
    const int sizes[] = {512, 128};
    const auto pictures = qlet::transfer::createScaledImages(*source, sizes);
    return pictures[0]
               ? "read " + std::to_string(pictures[0]->width) + "x" + std::to_string(pictures[0]->height)
               : "does not decode";
}

std::string preview(const fs::path& file) {
    tavrilo::text::Message error;
    const auto picture = tavrilo::platform::openPicture(file, error);
    if (!picture) return "refused: " + error.logText();
    const int sizes[] = {tavrilo::platform::sideToFit(*picture, 512, 180)};
    const auto scaled = tavrilo::platform::decodeScaled(*picture, sizes).front();
    return scaled ? "read " + std::to_string(scaled->width) + "x" + std::to_string(scaled->height)
                  : "does not decode";
}

// A picture, or a clip's first frames: the layer drawn over a 1920 × 1080 frame.
std::string texture(const fs::path& file) {
    QLTextureLayer layer(tavrilo::gpu::cpu::Device::create(), file.parent_path());
    const auto shown = tavrilo::test::playFirstFrames(layer, file);
    return shown ? "shown " + std::to_string(shown->width()) + "x" + std::to_string(shown->height())
                 : "nothing shown; notice: " + (layer.notice() ? layer.notice()->logText() : "none");
}

// The SRT decoder given the file's bytes as one unit of H.264.
std::string stream(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    tavrilo::network::TransportVideoUnit unit;
    unit.codec = tavrilo::network::TransportVideoUnit::Codec::h264;
    unit.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unit.time = 0;
    tavrilo::network::StreamVideoDecoder decoder;
    std::string outcome = "no picture";
    decoder.onFrame = [&](const std::shared_ptr<tavrilo::platform::PixelBuffer>& picture,
                          const tavrilo::network::VideoMonitorFormat&) {
        outcome = "decoded " + std::to_string(picture->width()) + "x" + std::to_string(picture->height());
    };
    decoder.decode(unit);
    decoder.flush();
    return outcome;
}

// The style import's check of an embedded picture.
std::string importCheck(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    tavrilo::text::Message error;
    return tavrilo::platform::inspectPicture(bytes, error) ? "accepted" : "refused: " + error.logText();
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as its child ends: a slow path takes minutes
    const fs::path folder = argc > 1
                                ? fs::path(argv[1])
                                : fs::temp_directory_path() / ("picture-bombs-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    };
    const std::vector<std::uint8_t> png16 = tavrilo::test::flatPng(10'000, 10'000);
    const fs::path pictures[] = {
        write("text-bomb.png", tavrilo::test::zTxtBombPng()),
        write("many-scans.jpg", tavrilo::test::manyScansJpeg()),
        write("progressive-9200.jpg", tavrilo::test::flatProgressiveJpeg(9200, 9200, false)),
        write("png16-10000.png", png16)};
    for (const fs::path& file : pictures) {
        measure("transfer", file, transfer);
        measure("preview", file, preview);
        measure("texture", file, texture);
        measure("import check", file, importCheck);
    }
    measure("texture", write("grain.mov", png16), texture);
    measure("texture", write("grain-8bit.mov", tavrilo::test::flatPng(10'000, 10'000, 8, 2)), texture);
    // An ordinary photograph as the reference: smooth colours and fine detail, 4000 × 3000.
    {
        std::vector<std::uint8_t> rgb(std::size_t(4000) * 3000 * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] =
                std::uint8_t((i / 3 % 4000) / 16 + (i / 12000) / 24 + (i * 2654435761u >> 28) + 40 * (i % 3));
        tavrilo::test::JpegSettings settings;
        settings.quality = 90;
        const fs::path photo =
            write("photo-4000x3000.jpg", tavrilo::test::encodeJpeg(4000, 3000, rgb, settings));
        measure("transfer", photo, transfer);
        measure("preview", photo, preview);
    }
    const auto clip = [&](const char* name, const std::function<bool(const fs::path&)>& make) {
        if (!make(folder / name)) std::printf("%-22s could not be made\n", name);
        return folder / name;
    };
    measure("texture",
            clip("mjpeg-16384x16000.avi",
                 [](const fs::path& f) {
                     return tavrilo::test::writeClaimingMjpegAvi(f, 16384, 16000, 16384, 16000);
                 }),
            texture);
    measure("texture",
            clip("mjpeg-8192.avi",
                 [](const fs::path& f) {
                     return tavrilo::test::writeClaimingMjpegAvi(f, 8192, 8192, 8192, 8192);
                 }),
            texture);
    const fs::path h264Square = write("h264-8192.h264", tavrilo::test::macroblockH264(8192, 8192, 3));
    measure("texture", h264Square, texture);
    measure("stream", h264Square, stream);
    measure("stream", write("h264-16384x16000.h264", tavrilo::test::macroblockH264(16384, 16000)), stream);
    measure("texture",
            clip("h264-4096x2160.mp4",
                 [](const fs::path& f) { return tavrilo::test::writeH264Clip(f, 4096, 2160, 24); }),
            texture);
    if (argc < 2) fs::remove_all(folder);
    return 0;
}
