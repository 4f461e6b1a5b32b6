#pragma once

#include "platform/video/capture.h"

#include <mutex>

namespace tavrilo::platform {

// A device a test declares: its description and formats, and optionally the failure it answers with.
struct FakeCaptureDevice {
    CaptureDeviceInfo info;
    text::Message openError;  // openSession fails with this message (access denied, device busy)
    text::Message startError; // startRunning fails with this message
    // Each stream breaks with `streamError` after this many frames, as an unplugged camera does;
    // negative: never.
    int framesBeforeBreak = -1;
    text::Message streamError = cameraDisconnected();
};

// Devices for tests, delivering synthetic frames at the session's rate (the default rate is 30, or
// the first range's maximum when that is lower). Frame n of a stream (from 0 at each start) holds luma
// (x + y + n) mod 256 at pixel (x, y), and at chroma sample (cx, cy) Cb = (cx + n) mod 256 and
// Cr = (cy + n) mod 256, in the format's delivered pixel format with BT.709 attachments.
class FakeCaptureSystem : public CaptureSystem {
public:
    explicit FakeCaptureSystem(std::vector<FakeCaptureDevice> devices = {});

    // Replaces the device list, as plugging and unplugging would; open sessions keep running.
    void setDevices(std::vector<FakeCaptureDevice> devices);

    std::vector<CaptureDeviceInfo> devices() override;
    CaptureSessionResult openSession(const std::string& uniqueID) override;

private:
    std::mutex lock_;
    std::vector<FakeCaptureDevice> devices_;
};

} // namespace tavrilo::platform
