// libFuzzer target: arbitrary bytes through the transport-stream demultiplexer, fed in chunks whose
// size the first input byte picks, with the demultiplexer's bounds checked after every chunk.

#include "app/network/stream_video_decoder.h"
#include "app/network/transport_stream_video.h"

#include <cstdlib>

using namespace tavrilo::network;

// Every run starts from a fresh demultiplexer, so nothing carries over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the chunk size and is not fed itself: 0 gives 1-byte chunks and 255
    // gives 255 * 7 + 1 = 1786, so packets arrive split, whole and several at once.
    const std::size_t chunk = std::size_t(data[0]) * 7 + 1;
    std::span<const std::uint8_t> bytes(data + 1, size - 1);

    TransportStreamVideo demultiplexer;
    demultiplexer.onVideo = [](const TransportVideoUnit &unit) {
        if (unit.data.empty() || unit.data.size() > TransportStreamVideo::kMaxPESSize) std::abort();
        // A time, when present, must fit the 33-bit timestamp range: 0 up to 2^33 - 1.
        if (unit.time && (*unit.time < 0 || *unit.time >= (std::int64_t(1) << 33))) std::abort();
        // Each NAL unit found must be non-empty and lie wholly inside the unit's bytes.
        for (auto nal : StreamVideoDecoder::nalUnits(unit.data))
            if (nal.empty() || nal.data() < unit.data.data() ||
                nal.data() + nal.size() > unit.data.data() + unit.data.size())
                std::abort();
    };
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        demultiplexer.feed(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
        // Between feeds, less than one packet may wait for more bytes, and a payload being
        // assembled stays within kMaxPESSize.
        if (demultiplexer.pendingSize() >= TransportStreamVideo::kPacketSize) std::abort();
        if (demultiplexer.assemblingSize().value_or(0) > TransportStreamVideo::kMaxPESSize) std::abort();
    }
    return 0;
}
