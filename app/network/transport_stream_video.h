#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tavrilo::network {

// One video access unit taken from an MPEG transport stream.
struct TransportVideoUnit {
    enum class Codec { hevc, h264 };

    std::vector<std::uint8_t> data; // the PES payload in Annex B form, start codes included
    Codec codec = Codec::h264;
    // Presentation time in ticks of 90 kHz (the 33-bit PTS); nothing when the PES carries no PTS.
    std::optional<std::int64_t> time;
};

// Turns the bytes of one connection into video units: follows the program association table to the
// first program's map, takes the map's first H.264 or HEVC stream and reassembles its PES packets.
// Damaged or unexpected input is dropped silently and the demultiplexer resynchronises by itself.
// Not thread-safe; onVideo runs synchronously inside feed.
class TransportStreamVideo {
public:
    static constexpr std::size_t kPacketSize = 188;
    static constexpr std::uint8_t kSyncByte = 0x47;
    static constexpr std::size_t kMaxPESSize = 8 * 1024 * 1024; // exactly 8 MiB is allowed

    std::function<void(const TransportVideoUnit&)> onVideo;

    // Takes received bytes of any length and alignment; processes every whole packet and keeps
    // fewer than 188 bytes for the next call.
    void feed(std::span<const std::uint8_t> bytes);
    // The stream has ended: hands on the PES packet in assembly, which no next unit start will
    // close. Bytes short of a packet are dropped.
    void finish();

    // What the demultiplexer has learnt so far, for tests and diagnostics.
    std::optional<int> pmtPID() const { return pmtPID_; }
    std::optional<int> videoPID() const { return videoPID_; }
    std::optional<TransportVideoUnit::Codec> codec() const { return codec_; }
    std::size_t pendingSize() const { return pending_.size(); }
    // Bytes of the PES packet in assembly; nothing when not assembling.
    std::optional<std::size_t> assemblingSize() const {
        return assembling_ ? std::optional<std::size_t>(pes_.size()) : std::nullopt;
    }

private:
    void packet(const std::uint8_t* bytes);
    void parsePAT(const std::uint8_t* section, std::size_t length);
    void parsePMT(const std::uint8_t* section, std::size_t length);
    void setVideo(std::optional<int> pid, std::optional<TransportVideoUnit::Codec> codec);
    void appendVideo(const std::uint8_t* bytes, std::size_t count, bool isStart);
    void emitPES();

    std::vector<std::uint8_t> pending_;
    std::optional<int> pmtPID_;
    std::optional<int> videoPID_;
    std::optional<TransportVideoUnit::Codec> codec_;
    std::optional<std::uint8_t> continuity_;
    // The PES packet in assembly, valid while assembling_; its memory is reused from unit to unit.
    std::vector<std::uint8_t> pes_;
    bool assembling_ = false;
};

} // namespace tavrilo::network
