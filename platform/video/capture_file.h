#pragma once

#include "platform/video/capture.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace tavrilo::platform {

// A video or picture file played in a loop as a camera (for machines without one, demos and tests),
// decoded with FFmpeg and delivered as 8-bit 4:2:0 at the file's frame rate; a picture repeats at 30
// frames per second. It is always listed, as one device with "file:" and the file's absolute path as
// its id: with one format of the file's size while the file opens and its first picture decodes, and
// with none while it cannot play (missing, a folder, not a video), so that choosing it says why
// instead of leaving no camera at all. Opening it then fails with that reason.
class FileCaptureSystem : public CaptureSystem {
public:
    explicit FileCaptureSystem(std::filesystem::path file);

    std::vector<CaptureDeviceInfo> devices() override;
    CaptureSessionResult openSession(const std::string& uniqueID) override;

private:
    CaptureDeviceInfo unprobedDevice() const;
    std::optional<CaptureDeviceInfo> probeLocked(text::Message& error);

    std::filesystem::path file_;
    std::mutex lock_;
    // The last probe, kept while the file's modification time stays the same.
    std::optional<CaptureDeviceInfo> probed_;
    std::filesystem::file_time_type probedTime_{};
    bool probedOnce_ = false;
    text::Message probeError_;
};

} // namespace tavrilo::platform
