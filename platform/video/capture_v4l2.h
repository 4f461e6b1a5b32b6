#pragma once

#include "platform/video/capture.h"

#include <filesystem>
#include <string_view>

namespace tavrilo::platform {

// A loopback device labelled with the application's name carries our own graded output: taking it
// as the camera would feed the output back into itself, so it is never listed.
bool isOwnLoopbackOutput(std::string_view driver, std::string_view card);

// Cameras through Video4Linux2 (kernel interface only): every video node that captures and streams,
// with its YUYV, NV12 and Motion-JPEG formats. Frames arrive through memory-mapped buffers and are
// converted on the streaming thread. The unique id is "v4l2:" and the device's bus address, which stays
// the same while the camera stays in the same port.
class V4l2CaptureSystem : public CaptureSystem {
public:
    // `deviceFolder` holds the nodes video0, video1, ...; `sysfsRoot` is where the built-in test reads
    // the USB "removable" attribute.
    explicit V4l2CaptureSystem(std::filesystem::path deviceFolder = "/dev",
                               std::filesystem::path sysfsRoot = "/sys");

    std::vector<CaptureDeviceInfo> devices() override;
    CaptureSessionResult openSession(const std::string& uniqueID) override;

private:
    std::filesystem::path deviceFolder_;
    std::filesystem::path sysfsRoot_;
};

} // namespace tavrilo::platform
