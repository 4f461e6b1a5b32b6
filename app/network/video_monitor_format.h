#pragma once

#include "app/network/video_format_description.h"
#include "app/translatable.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrilo::network {

// The caption's bit depth, %1 the number of bits.
inline constexpr const char* kBitDepthCaption = QT_TRANSLATE_NOOP("VideoMonitorFormat", "%1 бит");

// The short description of a video stream shown to the user: codec, profile, bits per component and
// whether its description declares the Apple Log transfer function.
struct VideoMonitorFormat {
    std::string codec;                  // "ProRes 4444", "ProRes 422", "H.264" or "HEVC"
    std::optional<std::string> profile; // "HEVC Main" or "HEVC Main 10"
    std::optional<int> bitDepth;
    bool isAppleLog = false;

    // The format of one description; nothing for a codec this type does not name (including 'hev1').
    static std::optional<VideoMonitorFormat> fromDescription(const VideoFormatDescription& description);
    // The format all descriptions share (a track's); nothing when the list is empty, one gives no
    // format, or two differ.
    static std::optional<VideoMonitorFormat>
    fromDescriptions(std::span<const VideoFormatDescription> descriptions);

    // "HEVC Main 10 · 10 бит · Apple Log": profile or codec, the bit depth when above 0 written by
    // `bitsTemplate` (the application passes its translation), Apple Log.
    std::string caption(std::string_view bitsTemplate = kBitDepthCaption) const;

    friend bool operator==(const VideoMonitorFormat&, const VideoMonitorFormat&) = default;
};

} // namespace tavrilo::network
