/*
 * Turns a device's capture formats into CameraFormat records and answers questions over that list:
 * which heights and rates the menus may offer, which format to capture in, and what rate to run at
 * when none is chosen. Every query goes through isUsableFormat, so only 16:9 formats of the listed
 * heights are offered or picked, and rates are matched with 0.05 fps of slack by offersRate. The
 * functions keep no state, and pickCameraFormat returns an index into the very list it was given.
 */
#include "backends/gpu/camera_formats.h"

#include <algorithm>
#include <cmath>

namespace qlet::pipeline {

std::vector<CameraFormat> coreFormats(const std::vector<tavrilo::platform::CaptureFormat>& formats) {
    std::vector<CameraFormat> result;
    // One record per device format, in the device's order, so an index from pickCameraFormat also
    // points into the device's own list.
    result.reserve(formats.size());
    for (const auto& format : formats) {
        CameraFormat core;
        core.width = format.width;
        core.height = format.height;
        for (const auto& range : format.frameRateRanges)
            core.rates.emplace_back(range.minimum, range.maximum);
        core.is420 = format.isNative420();
        result.push_back(std::move(core));
    }
    return result;
}

bool isUsableFormat(const CameraFormat& format) {
    // A height below 2 divides by 1 rather than by zero; such a format then fails the height list
    // below.
    const double height = format.height < 2 ? 1.0 : double(format.height);
    const double ratio = double(format.width) / height;
    // For example, 1920x1080 gives 1.78 and passes, while 1440x1080 gives 1.33 and 4096x2160 gives
    // 1.90, and both are rejected.
    if (!(ratio > 1.7 && ratio < 1.85)) return false;
    return std::find(std::begin(kCaptureHeights), std::end(kCaptureHeights), format.height) !=
           std::end(kCaptureHeights);
}

bool offersRate(const CameraFormat& format, double rate) {
    // For example, a range of exactly 29.97 still offers 30, because 29.92 <= 30 <= 30.02.
    for (const auto& [minimum, maximum] : format.rates)
        if (minimum - 0.05 <= rate && rate <= maximum + 0.05) return true;
    return false;
}

std::vector<int> cameraHeights(const std::vector<CameraFormat>& formats) {
    std::vector<int> heights;
    // The outer loop runs over kCaptureHeights, so the result keeps that order and holds each
    // height once, however the formats are ordered.
    for (int height : kCaptureHeights)
        if (std::any_of(formats.begin(), formats.end(),
                        [&](const CameraFormat& f) { return isUsableFormat(f) && f.height == height; }))
            heights.push_back(height);
    return heights;
}

std::vector<int> cameraRates(const std::vector<CameraFormat>& formats, int height) {
    std::vector<int> rates;
    // Same shape as cameraHeights; a height of 0 accepts formats of every height.
    for (int rate : kCaptureRates)
        if (std::any_of(formats.begin(), formats.end(), [&](const CameraFormat& f) {
                return isUsableFormat(f) && (height == 0 || f.height == height) && offersRate(f, rate);
            }))
            rates.push_back(rate);
    return rates;
}

namespace {

// Gives 0 for a format without ranges, so such a format never meets the wanted rate and takes the
// 10000 penalty.
double topRate(const CameraFormat& format) {
    double top = 0;
    for (const auto& range : format.rates)
        top = std::max(top, range.second);
    return top;
}

} // namespace

FormatChoice pickCameraFormat(const std::vector<CameraFormat>& formats, int height, int rate) {
    const double wanted = rate > 0 ? double(rate) : double(kAutomaticRate);
    FormatChoice choice;
    double bestScore = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const CameraFormat& format = formats[i];
        if (!isUsableFormat(format)) continue;
        if (height != 0 && format.height != height) continue;
        if (rate != 0 && !offersRate(format, rate)) continue;
        const double top = topRate(format);
        // Lower is better. With 30 wanted, a native 4:2:0 format topping out at 30 scores 30, one
        // without 4:2:0 at 60 scores 1060, and one topping out at 5 scores 10005 or more, so the
        // first wins.
        const double score = (top + 0.05 >= wanted ? 0.0 : 10000.0) + (format.is420 ? 0.0 : 1000.0) + top;
        // Height decides first. Among equal heights the score must be strictly lower, so the
        // earliest of several tied formats is kept. When nothing passes, found stays false and
        // index stays -1.
        const bool better = !choice.found || format.height > formats[std::size_t(choice.index)].height ||
                            (format.height == formats[std::size_t(choice.index)].height && score < bestScore);
        if (better) {
            choice = {int(i), true};
            bestScore = score;
        }
    }
    return choice;
}

int automaticFrameRate(const CameraFormat& format) {
    double best = 0;
    double lowest = 0;
    bool anyRange = false;
    for (const auto& [minimum, maximum] : format.rates) {
        // For example, ranges (1, 60) give min(60, 30) = 30. A lone range (50, 60) skips this
        // line, leaving best at 0, so the lowest minimum, 50, is used instead.
        if (minimum <= kAutomaticRate) best = std::max(best, std::min(maximum, double(kAutomaticRate)));
        // Seeded from the first range instead of 0, so that std::min can find a real minimum.
        lowest = anyRange ? std::min(lowest, minimum) : minimum;
        anyRange = true;
    }
    const double chosen = best > 0 ? best : lowest;
    // Rates come from a device: keep an absurd value from overflowing the conversion.
    return int(std::round(std::clamp(chosen, 0.0, 1000.0)));
}

bool supports24(const CameraFormat& format) {
    for (const auto& [minimum, maximum] : format.rates)
        if (minimum <= 24.001 && maximum >= 23.999) return true;
    return false;
}

} // namespace qlet::pipeline
