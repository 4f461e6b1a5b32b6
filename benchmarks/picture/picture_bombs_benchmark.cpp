// Wall time and peak resident memory of every path that reads an outside picture, on the hostile
// pictures of tests/support/hostile_pictures.h (a PNG of 7.8 GB of zTXt text, a JPEG of 10,000
// progressive scans). Each run is its own child process, so each peak is that path's alone.
//   picture_bombs_benchmark [folder]   (the pictures are written there; a temporary folder by default)
#include "engine/texture/ql_texture_layer.h"
#include "engine/transfer/reference_picture.h"
#include "platform/picture/picture_reader.h"
#include "tests/support/hostile_pictures.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
    std::printf("%-16s %-14s %8.2f s %8.1f MB  %s\n", file.filename().c_str(), path, seconds,
                double(usage.ru_maxrss) / 1024.0, text);
}

std::string transfer(const fs::path& file) {
    std::string error;
    const auto source = qlet::transfer::openImageSource(file, error);
    if (!source) return "refused: " + error;
    const int sizes[] = {512, 128};
    const auto pictures = qlet::transfer::createScaledImages(*source, sizes);
    return pictures[0]
               ? "read " + std::to_string(pictures[0]->width) + "x" + std::to_string(pictures[0]->height)
               : "does not decode";
}

std::string preview(const fs::path& file) {
    std::string error;
    const auto picture = tavrilo::platform::openPicture(file, error);
    if (!picture) return "refused: " + error;
    const int sizes[] = {tavrilo::platform::sideToFit(*picture, 512, 180)};
    const auto scaled = tavrilo::platform::decodeScaled(*picture, sizes).front();
    return scaled ? "read " + std::to_string(scaled->width) + "x" + std::to_string(scaled->height)
                  : "does not decode";
}

std::string texture(const fs::path& file) {
    QLTextureLayer layer(tavrilo::gpu::cpu::Device::create(), file.parent_path());
    layer.setSource(5, file);
    layer.waitForLoads();
    bool tiled = false;
    qls::float2 offset;
    const auto shown = layer.textureAtTime(0, tiled, offset);
    return shown ? "read " + std::to_string(shown->width()) + "x" + std::to_string(shown->height())
                 : "refused: " + layer.notice().value_or("");
}

// The style import's check of an embedded picture.
std::string importCheck(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string error;
    return tavrilo::platform::inspectPicture(bytes, error) ? "accepted" : "refused: " + error;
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
    const fs::path files[] = {write("text-bomb.png", tavrilo::test::zTxtBombPng()),
                              write("many-scans.jpg", tavrilo::test::manyScansJpeg())};
    for (const fs::path& file : files) {
        measure("transfer", file, transfer);
        measure("preview", file, preview);
        measure("texture", file, texture);
        measure("import check", file, importCheck);
    }
    if (argc < 2) fs::remove_all(folder);
    return 0;
}
