#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrilo::network {

// The raw bits of a NAL unit: every emulation prevention byte (the 03 of 00 00 03) removed.
std::vector<std::uint8_t> removeEmulationPrevention(std::span<const std::uint8_t> nal);

// Reads bits most significant first. Reading past the end, or an exp-Golomb code longer than 32
// bits, gives 0 and clears ok() for good, so a parser reads on and checks once.
class BitReader {
public:
    // Views the bytes: they must outlive the reader.
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t bits(int count); // 0 to 32 bits
    bool flag() { return bits(1) != 0; }
    void skip(std::size_t count);
    std::uint32_t ue(); // unsigned exp-Golomb
    std::int32_t se();  // signed exp-Golomb
    bool ok() const { return ok_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0; // in bits
    bool ok_ = true;
};

// The fields of an H.264 sequence parameter set that a decoder configuration record needs.
struct H264SequenceParameterSet {
    int profileIdc = 0;
    int constraintFlags = 0; // the byte after profile_idc
    int levelIdc = 0;
    int chromaFormatIdc = 1;
    int bitDepthLuma = 8;
    int bitDepthChroma = 8;
    // The coded picture (whole macroblocks) and the picture shown (cropped); all 0 when the set
    // could not be read that far, which leaves the fields above valid.
    int width = 0;
    int height = 0;
    int croppedWidth = 0;
    int croppedHeight = 0;
};

// The fields of an HEVC sequence parameter set that a decoder configuration record needs.
struct HEVCSequenceParameterSet {
    int profileSpace = 0;
    bool tierFlag = false;
    int profileIdc = 0;
    std::uint32_t profileCompatibilityFlags = 0;
    std::uint64_t constraintIndicatorFlags = 0; // 48 bits
    int levelIdc = 0;
    int maxSubLayers = 1;
    bool temporalIdNesting = false;
    int chromaFormatIdc = 1;
    int width = 0; // coded
    int height = 0;
    int croppedWidth = 0; // inside the conformance window
    int croppedHeight = 0;
    int bitDepthLuma = 8;
    int bitDepthChroma = 8;
};

// Parse a whole NAL unit (header included, no start code); nothing when it is not a sequence
// parameter set of that codec, is cut short, or holds a value out of its range.
std::optional<H264SequenceParameterSet> parseH264SPS(std::span<const std::uint8_t> nal);
std::optional<HEVCSequenceParameterSet> parseHEVCSPS(std::span<const std::uint8_t> nal);

// Decoder configuration records ('avcC', 'hvcC') over the given parameter sets, with 4-byte NAL
// unit lengths; nothing when the sequence parameter set does not parse or a set is longer than a
// record can hold.
std::optional<std::vector<std::uint8_t>> makeAVCConfiguration(std::span<const std::uint8_t> sps,
                                                              std::span<const std::uint8_t> pps);
std::optional<std::vector<std::uint8_t>> makeHEVCConfiguration(std::span<const std::uint8_t> vps,
                                                               std::span<const std::uint8_t> sps,
                                                               std::span<const std::uint8_t> pps);

} // namespace tavrilo::network
