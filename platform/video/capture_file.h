#pragma once

#include "platform/video/capture.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace tavrilo::platform {

// A video or picture file played in a loop as a camera (for machines without one, demos and tests),
// decoded with FFmpeg and delivered as 8-bit 4:2:0 at the file's frame rate; a picture repeats at 30
// frames per second. It is listed as one device, "file:" and the file's absolute path as its id, with
// one format of the file's size, while the file can be opened and holds a video stream.
class FileCaptureSystem : public CaptureSystem {
public:
    explicit FileCaptureSystem(std::filesystem::path file);

    std::vector<CaptureDeviceInfo> devices() override;
    CaptureSessionResult openSession(const std::string& uniqueID) override;

private:
    std::optional<CaptureDeviceInfo> probeLocked(std::string& error);

    std::filesystem::path file_;
    std::mutex lock_;
    // The last probe, kept while the file's modification time stays the same.
    std::optional<CaptureDeviceInfo> probed_;
    std::filesystem::file_time_type probedTime_{};
    bool probedOnce_ = false;
    std::string probeError_;
};

} // namespace tavrilo::platform
