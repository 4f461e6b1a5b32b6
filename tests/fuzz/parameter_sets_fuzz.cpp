// libFuzzer target: arbitrary Annex B bytes split into NAL units; every unit is parsed as an H.264
// and an HEVC sequence parameter set, and consecutive units are taken as parameter sets for a
// format description, whose records the stream format then reads.

#include "app/network/parameter_sets.h"
#include "app/network/stream_video_decoder.h"
#include "app/network/video_format_description.h"
#include "app/network/video_monitor_format.h"

#include <cstdlib>

using namespace tavrilo::network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    (void)removeEmulationPrevention(bytes);
    const auto units = StreamVideoDecoder::nalUnits(bytes);
    // Raw input as one NAL unit too, so that the parsers see bytes without start codes.
    std::vector<std::span<const std::uint8_t>> sets(units.begin(), units.end());
    sets.push_back(bytes);

    for (auto nal : sets) {
        if (auto sps = parseH264SPS(nal)) {
            if (sps->bitDepthLuma < 8 || sps->bitDepthLuma > 14 || sps->chromaFormatIdc > 3) std::abort();
        }
        if (auto sps = parseHEVCSPS(nal)) {
            if (sps->bitDepthLuma < 8 || sps->bitDepthLuma > 16 || sps->width < 1 || sps->height < 1)
                std::abort();
        }
    }
    for (std::size_t i = 0; i + 2 < sets.size() || (sets.size() >= 3 && i == 0); ++i) {
        for (auto codec : {TransportVideoUnit::Codec::h264, TransportVideoUnit::Codec::hevc}) {
            auto description = makeVideoFormatDescription(codec, sets[i], sets[i + 1], sets[i + 2]);
            if (!description) continue;
            auto format = VideoMonitorFormat::fromDescription(*description);
            if (!format) std::abort(); // every description made from parameter sets names its codec
            if (format->bitDepth && (*format->bitDepth < 8 || *format->bitDepth > 15)) std::abort();
            (void)format->caption();
        }
    }
    // The raw input as a decoder configuration record.
    VideoFormatDescription record;
    record.mediaSubType = kMediaSubTypeHEVC;
    record.extensions = VideoFormatDescription::Extensions{};
    record.extensions->sampleDescriptionExtensionAtoms["hvcC"].assign(data, data + size);
    if (!VideoMonitorFormat::fromDescription(record)) std::abort();
    return 0;
}
