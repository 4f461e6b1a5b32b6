#pragma once

#include "app/network/video_format_description.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavrilo::network {

// What opening a video file for the monitor found out: whether it can be read and decoded at all,
// whether it has a video stream, and the format description of its first video stream.
struct VideoFileProbe {
    enum class Result { playable, unreadable, noVideo };
    Result result = Result::unreadable;
    // The first video stream's description; empty when the stream gives none a caption can use.
    std::vector<VideoFormatDescription> descriptions;
    std::string error; // for the log
};

// Reads the file's container and stream headers (no network protocols). Blocking: run it off the
// main thread.
VideoFileProbe probeVideoFile(const std::filesystem::path& file);

} // namespace tavrilo::network
