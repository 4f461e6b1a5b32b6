#pragma once

#include "app/network/transport_stream_video.h"
#include "platform/video/pixel_buffer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrilo::network {

using platform::FourCharCode;
using platform::fourCharCode;

inline constexpr FourCharCode kMediaSubTypeH264 = fourCharCode("avc1");
inline constexpr FourCharCode kMediaSubTypeHEVC = fourCharCode("hvc1");

// The value of the log transfer function extension that names Apple Log.
inline constexpr const char* kLogTransferFunctionAppleLog = "AppleLog";

// The description of a compressed video format: the codec's four-character media subtype and the
// extensions a reader of the stream's format looks at. Made from a stream's parameter sets by
// makeVideoFormatDescription, or from a file's video track.
struct VideoFormatDescription {
    struct Extensions {
        std::optional<int> bitsPerComponent;
        // Sample description extension atoms by name: "avcC", "hvcC" (decoder configuration records).
        std::map<std::string, std::vector<std::uint8_t>> sampleDescriptionExtensionAtoms;
        std::optional<std::string> logTransferFunction;
    };

    FourCharCode mediaSubType = 0;
    std::optional<Extensions> extensions;
};

// The description of a stream from its parameter sets (whole NAL units, header included): 'avc1'
// with an "avcC" record and the bits per component of the sequence parameter set, or 'hvc1' with
// an "hvcC" record (which carries the bit depths). The video parameter set is used for HEVC only.
// Nothing when the sets do not describe a stream.
std::optional<VideoFormatDescription> makeVideoFormatDescription(TransportVideoUnit::Codec codec,
                                                                 std::span<const std::uint8_t> vps,
                                                                 std::span<const std::uint8_t> sps,
                                                                 std::span<const std::uint8_t> pps);

} // namespace tavrilo::network
