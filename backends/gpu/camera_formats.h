// Choosing a capture format and frame rate from the user's resolution and rate choice, and the
// lists of resolutions and rates a camera offers. Pure functions over a device's format list.
#pragma once

#include "platform/video/capture.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qlet::pipeline {

// One capture format of a device, in the order of the device's format list.
struct CameraFormat {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::pair<double, double>> rates; // (minimum, maximum) frames per second per range
    bool is420 = false;                           // the device delivers 8-bit 4:2:0 itself
};

inline constexpr int kCaptureHeights[] = {720, 1080, 1440, 2160};
inline constexpr int kCaptureRates[] = {24, 25, 30, 50, 60};
// The rate the automatic choice aims at.
inline constexpr int kAutomaticRate = 30;

std::vector<CameraFormat> coreFormats(const std::vector<tavrilo::platform::CaptureFormat>& formats);

// 16:9 (width / height strictly between 1.7 and 1.85) with one of the capture heights.
bool isUsableFormat(const CameraFormat& format);
// Some range holds the rate, with 0.05 frames per second of slack.
bool offersRate(const CameraFormat& format, double rate);

// Heights in the order 720, 1080, 1440, 2160 that some usable format has.
std::vector<int> cameraHeights(const std::vector<CameraFormat>& formats);
// Rates in the order 24, 25, 30, 50, 60 that some usable format (of that height when not 0) offers.
std::vector<int> cameraRates(const std::vector<CameraFormat>& formats, int height);

struct FormatChoice {
    int index = -1;
    bool found = false;
};

// Among the usable formats of that height (any when 0) that offer the rate (any when 0): the greatest
// height, and among equal heights the one that delivers the wanted rate (the given one, else the
// automatic 30), then native 4:2:0, then the lowest top rate; a later format wins only when strictly
// better. The delivery test comes first because a webcam's uncompressed 4:2:2 full-HD format often
// tops out at 5 fps while its compressed one runs at 30.
FormatChoice pickCameraFormat(const std::vector<CameraFormat>& formats, int height, int rate);

// The automatic rate of a format: the greatest min(maximum, 30) among ranges starting at or below 30,
// rounded; without such a range the lowest minimum, rounded; 0 without ranges.
int automaticFrameRate(const CameraFormat& format);
// Some range holds 24 (minimum <= 24.001 and maximum >= 23.999).
bool supports24(const CameraFormat& format);

} // namespace qlet::pipeline
