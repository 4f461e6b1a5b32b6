/*
 * Builds a stream's format description from its parameter sets by packing them into an avcC or
 * hvcC decoder configuration record. A set that does not parse, or sets that do not form a record,
 * give nothing rather than a partial description.
 */
#include "app/network/video_format_description.h"

#include "app/network/parameter_sets.h"

#include <algorithm>

namespace tavrilo::network {

std::optional<VideoFormatDescription> makeVideoFormatDescription(TransportVideoUnit::Codec codec,
                                                                 std::span<const std::uint8_t> vps,
                                                                 std::span<const std::uint8_t> sps,
                                                                 std::span<const std::uint8_t> pps) {
    VideoFormatDescription description;
    VideoFormatDescription::Extensions extensions;
    if (codec == TransportVideoUnit::Codec::h264) {
        const auto parsed = parseH264SPS(sps);
        auto record = makeAVCConfiguration(sps, pps);
        if (!parsed || !record) return std::nullopt;
        description.mediaSubType = kMediaSubTypeH264;
        // The larger of the two depths; luma 8 with chroma 10 gives 10. The HEVC branch sets none,
        // and VideoMonitorFormat reads its depths from the record instead.
        extensions.bitsPerComponent = std::max(parsed->bitDepthLuma, parsed->bitDepthChroma);
        extensions.sampleDescriptionExtensionAtoms.emplace("avcC", std::move(*record));
    } else {
        auto record = makeHEVCConfiguration(vps, sps, pps);
        if (!record) return std::nullopt;
        description.mediaSubType = kMediaSubTypeHEVC;
        extensions.sampleDescriptionExtensionAtoms.emplace("hvcC", std::move(*record));
    }
    description.extensions = std::move(extensions);
    return description;
}

} // namespace tavrilo::network
