#include "platform/video/capture_v4l2.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

namespace tavrilo::platform {
namespace {

class V4l2Devices : public test::TempHomeTest {};

TEST_F(V4l2Devices, AFolderWithoutCamerasListsNothing) {
    const auto folder = root / "dev";
    EXPECT_TRUE(V4l2CaptureSystem(folder).devices().empty()) << "missing folder";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(V4l2CaptureSystem(folder).devices().empty()) << "empty folder";
    // Nodes that are no video devices, or only look like one by name, are skipped.
    test::writeText(folder / "video0", "not a device");
    test::writeText(folder / "video1x", "");
    std::filesystem::create_directories(folder / "video2");
    V4l2CaptureSystem system(folder, root / "sys");
    EXPECT_TRUE(system.devices().empty());
    CaptureSessionResult result = system.openSession("v4l2:usb-0000:00:14.0-1");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.logText().find("usb-0000:00:14.0-1"), std::string::npos) << result.error;
}

// Our own loopback output is never offered as a camera; other loopback devices and cameras are.
struct OwnOutputCase {
    const char* driver;
    const char* card;
    bool own;
};
class OwnLoopbackOutput : public ::testing::TestWithParam<OwnOutputCase> {};
TEST_P(OwnLoopbackOutput, IsRecognisedByDriverAndLabel) {
    EXPECT_EQ(isOwnLoopbackOutput(GetParam().driver, GetParam().card), GetParam().own);
}
INSTANTIATE_TEST_SUITE_P(Devices, OwnLoopbackOutput,
                         ::testing::Values(OwnOutputCase{"v4l2 loopback", "Tavrilo", true},
                                           OwnOutputCase{"v4l2 loopback", "Tavrilo 2", true},
                                           OwnOutputCase{"v4l2 loopback", "OBS Virtual Camera", false},
                                           OwnOutputCase{"v4l2 loopback", "Dummy video device (0x0000)",
                                                         false},
                                           OwnOutputCase{"uvcvideo", "Tavrilo", false},
                                           OwnOutputCase{"uvcvideo", "Integrated Camera", false}));

TEST(V4l2System, TheMachinesOwnListNeverFails) {
    // Whatever cameras this machine has (usually none): every listed device has an id, a name and
    // formats in 8-bit 4:2:0 delivery.
    for (const CaptureDeviceInfo& device : V4l2CaptureSystem().devices()) {
        EXPECT_EQ(device.uniqueID.rfind("v4l2:", 0), 0u);
        EXPECT_FALSE(device.name.empty());
        EXPECT_FALSE(device.formats.empty());
        for (const CaptureFormat& format : device.formats)
            EXPECT_TRUE(format.pixelFormat == kPixelFormat420v || format.pixelFormat == kPixelFormat420f);
    }
}

} // namespace
} // namespace tavrilo::platform
