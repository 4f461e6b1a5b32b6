#pragma once

#include "app/network/transport_stream_video.h"
#include "app/network/video_format_description.h"
#include "app/network/video_monitor_format.h"
#include "platform/video/pixel_buffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavrilo::network {

// Decodes the video units of one connection. Keeps the stream's parameter sets, builds a format
// description and a decoding session whenever one of them changes byte for byte, re-frames each
// unit's NAL units with 4-byte lengths and decodes it into 4:2:0 pixel buffers the frame engine
// takes: '420v' or '420f' for streams of 8 bits, 'x420' or 'xf20' above, with the colour
// attachments of the stream. Everything it cannot decode is dropped silently.
// Not thread-safe: decode and both callbacks run on the caller's thread.
class StreamVideoDecoder {
public:
    StreamVideoDecoder();
    ~StreamVideoDecoder();
    StreamVideoDecoder(const StreamVideoDecoder&) = delete;
    StreamVideoDecoder& operator=(const StreamVideoDecoder&) = delete;

    // Told of the format of each new set of parameter sets, just before its session is made.
    std::function<void(const VideoMonitorFormat&)> onFormat;
    // Told of each decoded picture with the format of the session that decoded it.
    std::function<void(const std::shared_ptr<platform::PixelBuffer>&, const VideoMonitorFormat&)> onFrame;

    void decode(const TransportVideoUnit& unit);
    // The stream has ended: hands on the pictures the decoder still holds back for reordering. The
    // session stays ready for more units.
    void flush();

    // The NAL units of Annex B bytes, without start codes: the zeros before a start code (the
    // leading zero of 00 00 00 01, trailing zeros) are dropped, except after the last unit.
    static std::vector<std::span<const std::uint8_t>> nalUnits(std::span<const std::uint8_t> bytes);

    // For tests: whether a session is decoding, and the format it decodes.
    bool hasSession() const { return session_ != nullptr; }
    const std::optional<VideoMonitorFormat>& source() const { return source_; }

private:
    struct Session;

    void deliver();
    void rebuild(bool hevc);
    void invalidate();

    std::optional<TransportVideoUnit::Codec> codec_;
    std::optional<std::vector<std::uint8_t>> vps_;
    std::optional<std::vector<std::uint8_t>> sps_;
    std::optional<std::vector<std::uint8_t>> pps_;
    std::optional<VideoFormatDescription> description_;
    std::optional<VideoMonitorFormat> source_;
    std::unique_ptr<Session> session_;
};

} // namespace tavrilo::network
