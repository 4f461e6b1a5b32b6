#pragma once

#include <initializer_list>

// Test streams made with the real encoders: source pictures with a known pattern, their H.264 or
// HEVC access units (Annex B), and the same units muxed into an MPEG transport stream.

#include "app/network/transport_stream_video.h"
#include "platform/video/pixel_buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrilo::network::fixtures {

// Bytes written as a list of small integers.
inline std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

struct StreamSettings {
    TransportVideoUnit::Codec codec = TransportVideoUnit::Codec::h264;
    int bitDepth = 8; // 8 or 10
    int width = 320;
    int height = 240;
    int frames = 20;
    int keyInterval = 10;
    bool fullRange = false;
    bool bFrames = false;
    int firstIndex = 0;     // pattern index of the first picture
    bool chroma422 = false; // encode 4:2:2, each 4:2:0 chroma row of the source twice
};

// A source picture in planar 4:2:0 with values of its bit depth (low bits).
struct SourcePicture {
    int width = 0, height = 0, bitDepth = 8;
    std::vector<std::uint16_t> y, cb, cr;
};

struct EncodedStream {
    std::vector<SourcePicture> pictures;
    std::vector<TransportVideoUnit> units; // in decoding order, with PTS in 90 kHz ticks
    std::vector<std::uint8_t> transportStream;
};

SourcePicture makePicture(int width, int height, int bitDepth, int index);

// Encodes with libx264 or libx265 through libavcodec and muxes with libavformat; fails the calling
// test (ADD_FAILURE) and returns an empty stream when an encoder is missing.
EncodedStream encodeStream(const StreamSettings& settings);

// Peak signal-to-noise ratio in dB of a decoded plane against the source, both brought to 8 bits;
// component 0 luma, 1 Cb, 2 Cr.
double psnr(const platform::PixelBuffer& decoded, const SourcePicture& source, int component);

// The source picture the decoded one matches best (by luma), and its luma PSNR.
struct Match {
    int index = -1;
    double psnr = 0;
};
Match bestMatch(const platform::PixelBuffer& decoded, const std::vector<SourcePicture>& pictures);

// A free UDP port on 127.0.0.1, for one test's listener.
std::uint16_t freeLoopbackPort();

} // namespace tavrilo::network::fixtures
