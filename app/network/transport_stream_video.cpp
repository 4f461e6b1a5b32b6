/*
 * Demultiplexes an MPEG transport stream down to one video elementary stream. feed gathers bytes
 * and hands each 188-byte packet found at a sync byte to packet. packet routes PID 0 sections to
 * parsePAT and the map PID's sections to parsePMT, which pick the map PID, then the video PID and
 * codec through setVideo. Packets of the video PID are checked for continuity and appended to the
 * PES in assembly. emitPES turns that PES into a TransportVideoUnit when the next unit starts, its
 * declared length is reached or finish is called.
 */
#include "app/network/transport_stream_video.h"

namespace tavrilo::network {

namespace {
constexpr std::uint8_t kStreamTypeH264 = 0x1B;
constexpr std::uint8_t kStreamTypeHEVC = 0x24;

int pid13(std::uint8_t high, std::uint8_t low) { return ((high & 0x1F) << 8) | low; }
std::size_t length12(std::uint8_t high, std::uint8_t low) { return std::size_t((high & 0x0F) << 8) | low; }
} // namespace

void TransportStreamVideo::feed(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t position = 0;
    // A byte other than the sync byte is skipped one at a time, so the scan regains packet
    // boundaries after garbage; 400 aligned bytes yield two packets and leave 24.
    while (pending_.size() - position >= kPacketSize) {
        if (pending_[position] == kSyncByte) {
            packet(pending_.data() + position);
            position += kPacketSize;
        } else {
            ++position;
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(position));
}

void TransportStreamVideo::finish() {
    pending_.clear();
    emitPES();
}

void TransportStreamVideo::packet(const std::uint8_t* bytes) {
    const int pid = pid13(bytes[1], bytes[2]);
    const bool unitStart = (bytes[1] & 0x40) != 0;
    const bool isVideo = videoPID_ && pid == *videoPID_;

    // Transport error or scrambled payload: the packet is dropped, and for the video PID the PES
    // it belonged to is abandoned.
    if ((bytes[1] & 0x80) != 0 || (bytes[3] & 0xC0) != 0) {
        if (isVideo) assembling_ = false;
        return;
    }
    if ((bytes[3] & 0x10) == 0) return;

    const bool hasAdaptation = (bytes[3] & 0x20) != 0;
    std::size_t payloadStart = 4;
    if (hasAdaptation) {
        // An adaptation field of 183 bytes leaves no payload, and a longer one would overrun the
        // packet.
        if (bytes[4] > 182) return;
        payloadStart = 5 + std::size_t(bytes[4]);
    }
    const std::uint8_t* payload = bytes + payloadStart;
    const std::size_t payloadSize = kPacketSize - payloadStart;

    if (isVideo) {
        // The discontinuity indicator restarts counting and drops the PES in progress.
        if (hasAdaptation && bytes[4] != 0 && (bytes[5] & 0x80) != 0) {
            assembling_ = false;
            continuity_.reset();
        }
        const auto counter = std::uint8_t(bytes[3] & 0x0F);
        if (continuity_) {
            // After counter 15 the next expected is 0; a repeat of 15 is skipped, and any other
            // value abandons the current PES, though a unit start in this packet still begins a
            // new one.
            if (counter == *continuity_) return; // duplicate packet
            if (counter != ((*continuity_ + 1) & 0x0F)) assembling_ = false;
        }
        continuity_ = counter;
        appendVideo(payload, payloadSize, unitStart);
        return;
    }

    // Only sections starting in this packet are read; a table spanning several packets is ignored.
    if (!unitStart || payloadSize == 0 || !(pid == 0 || (pmtPID_ && pid == *pmtPID_))) return;
    const std::size_t pointer = payload[0];
    if (payloadSize < pointer + 4) return; // the pointer field, the skipped bytes and a 3-byte section header
    const std::uint8_t* section = payload + 1 + pointer;
    const std::size_t available = payloadSize - 1 - pointer;
    const std::size_t sectionLength = length12(section[1], section[2]);
    // withoutCRC counts the 3-byte header plus the section and leaves out the trailing 4-byte CRC.
    if (sectionLength < 9 || 3 + sectionLength > available) return;
    const std::size_t withoutCRC = 3 + sectionLength - 4;
    if (pid == 0)
        parsePAT(section, withoutCRC);
    else
        parsePMT(section, withoutCRC);
}

void TransportStreamVideo::parsePAT(const std::uint8_t* section, std::size_t length) {
    if (section[0] != 0x00) return;
    // Entries of 4 bytes follow the 8-byte header; the first with a nonzero program number wins.
    for (std::size_t i = 8; i + 4 <= length; i += 4) {
        const int program = (section[i] << 8) | section[i + 1];
        if (program == 0) continue; // the network information table, not a program
        const int pid = pid13(section[i + 2], section[i + 3]);
        if (!pmtPID_ || *pmtPID_ != pid) {
            pmtPID_ = pid;
            // A new map PID forgets the chosen video stream until its map is read.
            setVideo(std::nullopt, std::nullopt);
        }
        return;
    }
}

void TransportStreamVideo::parsePMT(const std::uint8_t* section, std::size_t length) {
    if (section[0] != 0x02 || length < 12) return;
    // The elementary stream loop starts after the 12-byte header and the program info descriptors.
    std::size_t i = 12 + length12(section[10], section[11]);
    while (true) {
        if (length < i + 5) {
            setVideo(std::nullopt, std::nullopt); // no supported video stream in this map
            return;
        }
        const std::size_t infoLength = length12(section[i + 3], section[i + 4]);
        // An entry whose descriptors run past the section leaves the current selection unchanged.
        if (length < i + 5 + infoLength) return;
        const std::uint8_t streamType = section[i];
        if (streamType == kStreamTypeHEVC || streamType == kStreamTypeH264) {
            setVideo(pid13(section[i + 1], section[i + 2]), streamType == kStreamTypeHEVC
                                                                ? TransportVideoUnit::Codec::hevc
                                                                : TransportVideoUnit::Codec::h264);
            return;
        }
        i += 5 + infoLength;
    }
}

void TransportStreamVideo::setVideo(std::optional<int> pid, std::optional<TransportVideoUnit::Codec> codec) {
    // An unchanged selection, as each repeated map gives, keeps continuity and the PES in
    // assembly.
    if (pid == videoPID_ && codec == codec_) return;
    videoPID_ = pid;
    codec_ = codec;
    continuity_.reset();
    assembling_ = false;
}

void TransportStreamVideo::appendVideo(const std::uint8_t* bytes, std::size_t count, bool isStart) {
    if (isStart) {
        emitPES();
        pes_.clear();
        assembling_ = true;
    }
    if (!assembling_) return;
    // Beyond 8 MiB the whole PES is thrown away and nothing more is taken until the next unit
    // start.
    if (pes_.size() + count > kMaxPESSize) {
        assembling_ = false;
        pes_.clear();
        return;
    }
    pes_.insert(pes_.end(), bytes, bytes + count);
    if (pes_.size() >= 6) {
        const std::size_t declared = (std::size_t(pes_[4]) << 8) | pes_[5];
        // A declared length of 1000 emits once 1006 bytes are held; a declared length of 0 waits
        // for the next unit start or finish.
        if (declared != 0 && pes_.size() >= declared + 6) emitPES();
    }
}

void TransportStreamVideo::emitPES() {
    if (!assembling_) return;
    assembling_ = false;
    const std::vector<std::uint8_t>& pes = pes_;
    // Needs the 00 00 01 start code and more than the 8 bytes before the header length.
    if (!codec_ || pes.size() <= 8 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1) return;
    const std::size_t declared = (std::size_t(pes[4]) << 8) | pes[5];
    std::size_t end = pes.size();
    if (declared != 0) {
        // A PES shorter than its declared length is dropped; bytes past it are cut off.
        if (pes.size() < declared + 6) return;
        end = declared + 6;
    }
    const std::size_t headerLength = pes[8];
    const std::size_t start = 9 + headerLength;
    if (start >= end) return;

    TransportVideoUnit unit;
    unit.codec = *codec_;
    // The PTS flag must be set with at least 5 header bytes; the 33 bits are gathered around the
    // marker bits, 3 from the first byte and 15 from each following pair.
    if ((pes[7] & 0x80) != 0 && headerLength >= 5) {
        unit.time = (std::int64_t((pes[9] >> 1) & 0x07) << 30) | (std::int64_t(pes[10]) << 22) |
                    (std::int64_t(pes[11] >> 1) << 15) | (std::int64_t(pes[12]) << 7) |
                    std::int64_t(pes[13] >> 1);
    }
    if (!onVideo) return;
    unit.data.assign(pes.begin() + std::ptrdiff_t(start), pes.begin() + std::ptrdiff_t(end));
    onVideo(unit);
}

} // namespace tavrilo::network
