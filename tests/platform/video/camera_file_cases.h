// Files that cannot play as the file camera, and a way to read what a test wrote to the log, shared by
// the capture, engine and application model tests.
#pragma once

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tavrilo::test {

struct BadCameraFile {
    const char* label;
    // The reason the file camera gives is "camera file <absolute path>: " and this.
    const char* cause;
    // Makes the file (or leaves it missing) in `folder`; its path.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline const BadCameraFile kBadCameraFiles[] = {
    {"missing", "No such file or directory",
     [](const std::filesystem::path& folder) { return folder / "missing.mp4"; }},
    // Tests run as root, so a folder stands for a file that cannot be read.
    {"folder", "Is a directory",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directories(folder / "folder.mp4");
         return folder / "folder.mp4";
     }},
    {"text named .mp4", "Invalid data found when processing input",
     [](const std::filesystem::path& folder) {
         writeBytes(folder / "notes.mp4", "this is not a video\n");
         return folder / "notes.mp4";
     }},
    {"empty", "Invalid data found when processing input",
     [](const std::filesystem::path& folder) {
         writeBytes(folder / "empty.mp4", "");
         return folder / "empty.mp4";
     }},
    // A video stream is declared, but no picture follows.
    {"video without a picture", "no picture could be decoded",
     [](const std::filesystem::path& folder) {
         writeBytes(folder / "header.y4m", "YUV4MPEG2 W32 H24 F10:1 Ip A1:1 C420jpeg\n");
         return folder / "header.y4m";
     }},
};

// The label with every character but letters and digits as '_', as a test name wants it.
inline std::string badCameraFileName(const BadCameraFile& file) {
    std::string name = file.label;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

inline std::string badCameraFileReason(const BadCameraFile& file, const std::filesystem::path& path) {
    return "camera file " + path.string() + ": " + file.cause;
}

// Standard error, redirected into a temporary file until text() or the end of the object.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (file_ == nullptr) return;
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        if (file_ != nullptr) std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written so far; the redirection ends.
    std::string text() {
        restore();
        if (file_ == nullptr) return {};
        std::string all;
        std::rewind(file_);
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;)
            all.append(chunk, n);
        return all;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Lines the engine and the capture layer logged that contain `needle` (FFmpeg's own lines are not
// counted: they are not ours to say once).
inline int ownLogLines(const std::string& log, const std::string& needle) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if ((line.find(" [engine] ") != std::string::npos || line.find(" [capture] ") != std::string::npos) &&
            line.find(needle) != std::string::npos)
            ++count;
    return count;
}

} // namespace tavrilo::test
