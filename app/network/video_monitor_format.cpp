/*
 * Reduces format descriptions to the short caption shown for a stream. fromDescription maps the
 * subtype to a codec name and takes the bit depth, plus the profile for HEVC, from the extensions.
 * fromDescriptions needs every description of a track to map to one equal format. caption then
 * joins profile or codec, bit depth and the log marker.
 */
#include "app/network/video_monitor_format.h"

#include <algorithm>

namespace tavrilo::network {

std::optional<VideoMonitorFormat>
VideoMonitorFormat::fromDescription(const VideoFormatDescription& description) {
    const auto& extensions = description.extensions;
    VideoMonitorFormat format;
    // The extension's depth is the starting value; the 422 subtypes and a valid hvcC record
    // overwrite it below.
    format.bitDepth = extensions ? extensions->bitsPerComponent : std::nullopt;

    switch (description.mediaSubType) {
    case fourCharCode("ap4h"):
    case fourCharCode("ap4x"):
        format.codec = "ProRes 4444";
        break;
    case fourCharCode("apch"):
    case fourCharCode("apcn"):
    case fourCharCode("apco"):
    case fourCharCode("apcs"):
        format.codec = "ProRes 422";
        format.bitDepth = 10; // every ProRes 422 flavour is 10-bit, whatever the extension says
        break;
    case kMediaSubTypeH264:
        format.codec = "H.264";
        break;
    case kMediaSubTypeHEVC: {
        format.codec = "HEVC";
        if (!extensions) break;
        const auto& atoms = extensions->sampleDescriptionExtensionAtoms;
        const auto record = atoms.find("hvcC");
        // A record shorter than 23 bytes or not of version 1 leaves the extension's depth in place
        // and sets no profile.
        if (record == atoms.end() || record->second.size() < 23 || record->second[0] != 1) break;
        const std::vector<std::uint8_t>& hvcC = record->second;
        // Bytes 17 and 18 of the record hold the luma and chroma bit depths minus 8 in their low
        // three bits; 0xFA and 0xFA give 8 + 2 = 10.
        format.bitDepth = 8 + std::max(hvcC[17] & 0x07, hvcC[18] & 0x07);
        // The low five bits of byte 1 are the general profile number. Other profiles leave profile
        // empty, and the caption then shows "HEVC".
        switch (hvcC[1] & 0x1F) {
        case 1:
            format.profile = "HEVC Main";
            break;
        case 2:
            format.profile = "HEVC Main 10";
            break;
        default:
            break;
        }
        break;
    }
    default:
        return std::nullopt;
    }
    format.isAppleLog = extensions && extensions->logTransferFunction == kLogTransferFunctionAppleLog;
    return format;
}

std::optional<VideoMonitorFormat>
VideoMonitorFormat::fromDescriptions(std::span<const VideoFormatDescription> descriptions) {
    if (descriptions.empty()) return std::nullopt;
    std::optional<VideoMonitorFormat> first;
    for (const VideoFormatDescription& description : descriptions) {
        auto format = fromDescription(description);
        if (!format) return std::nullopt;
        // Formats compare on all four fields, so two descriptions that differ only in bit depth or
        // in the log flag give nothing.
        if (!first)
            first = std::move(format);
        else if (!(*format == *first))
            return std::nullopt;
    }
    return first;
}

std::string VideoMonitorFormat::caption(std::string_view bitsTemplate) const {
    std::string text = profile ? *profile : codec;
    // No depth, or one of 0 or less, leaves the bits out. Only the first %1 of the template is
    // replaced; 10 with "%1 bits" appends " · 10 bits".
    if (bitDepth && *bitDepth > 0) {
        std::string bits(bitsTemplate);
        if (const std::size_t at = bits.find("%1"); at != std::string::npos)
            bits.replace(at, 2, std::to_string(*bitDepth));
        text += " · " + bits;
    }
    if (isAppleLog) text += " · Apple Log";
    return text;
}

} // namespace tavrilo::network
