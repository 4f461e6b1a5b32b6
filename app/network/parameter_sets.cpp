/*
 * Reads H.264 and HEVC sequence parameter sets out of NAL units and builds AVC and HEVC decoder
 * configuration records from the parameter sets. Each parser checks the NAL header, strips
 * emulation prevention bytes, then walks the fields with BitReader, which reads bits most
 * significant first and decodes Exp-Golomb codes. A BitReader that runs past its bytes clears ok()
 * and parks at the end, so later reads yield zero and the parsers need to check ok() only after a
 * run of fields. The configuration builders take profile, level, chroma format and bit depths from
 * the parsers and copy the NAL units into the record behind 16-bit lengths.
 */
#include "app/network/parameter_sets.h"

namespace tavrilo::network {

namespace {

constexpr std::size_t kMaxRecordedSetSize = 0xFFFF; // a configuration record stores 16-bit lengths

// H.264 profiles whose sequence parameter set carries chroma format and bit depths.
bool hasChromaAndBitDepth(int profileIdc) {
    // The profiles listed here carry chroma_format_idc, the bit depths and the scaling matrix flag
    // after seq_parameter_set_id; for any other profile these fields are not read and keep their
    // initial values.
    switch (profileIdc) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
        return true;
    default:
        return false;
    }
}

// Writes the low 16 bits big-endian, so 0x1234 becomes 0x12, 0x34; callers keep values within
// 0xFFFF.
void put16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

} // namespace

std::vector<std::uint8_t> removeEmulationPrevention(std::span<const std::uint8_t> nal) {
    std::vector<std::uint8_t> out;
    out.reserve(nal.size());
    int zeros = 0;
    for (std::uint8_t byte : nal) {
        // Two zero bytes followed by 03 mark an inserted byte, so 00 00 03 01 becomes 00 00 01.
        // The count restarts after the drop, so in 00 00 03 03 the second 03 is kept as data.
        if (zeros >= 2 && byte == 0x03) {
            zeros = 0;
            continue;
        }
        zeros = byte == 0 ? zeros + 1 : 0;
        out.push_back(byte);
    }
    return out;
}

std::uint32_t BitReader::bits(int count) {
    // Reading past the end, or asking for a count outside 0..32, clears ok and moves to the end,
    // so every later read also fails and returns 0; bits(0) succeeds with 0.
    if (count < 0 || count > 32 || position_ + std::size_t(count) > bytes_.size() * 8) {
        ok_ = false;
        position_ = bytes_.size() * 8;
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i, ++position_)
        value = (value << 1) | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u);
    return std::uint32_t(value);
}

void BitReader::skip(std::size_t count) {
    // The second test catches a count so large that position_ + count would wrap around.
    if (position_ + count > bytes_.size() * 8 || count > bytes_.size() * 8) {
        ok_ = false;
        position_ = bytes_.size() * 8;
        return;
    }
    position_ += count;
}

std::uint32_t BitReader::ue() {
    // Exp-Golomb coding: n leading zeros, a one, then n bits, giving 2^n - 1 plus those bits.
    // Example: 00101 has n = 2 and bits 01, so 3 + 1 = 4.
    int zeros = 0;
    while (ok_ && bits(1) == 0) {
        // With more than 31 zeros the value would not fit in 32 bits; with 31 the largest is 2^32
        // - 2.
        if (++zeros > 31) {
            ok_ = false;
            return 0;
        }
    }
    if (!ok_) return 0;
    const std::uint64_t value = (std::uint64_t(1) << zeros) - 1 + bits(zeros);
    return ok_ ? std::uint32_t(value) : 0;
}

std::int32_t BitReader::se() {
    // Maps codes 0, 1, 2, 3, 4 to 0, 1, -1, 2, -2; k is widened so that k + 1 cannot overflow at
    // the largest code.
    const std::int64_t k = ue();
    return std::int32_t((k & 1) ? (k + 1) / 2 : -(k / 2));
}

namespace {

// Skips a scaling_list() of `size` entries.
void skipScalingList(BitReader& reader, int size) {
    int last = 8, next = 8;
    for (int j = 0; j < size && reader.ok(); ++j) {
        // delta_scale is -128..127 in a sound stream; a broken one may hold anything se() reads, so the
        // sum is taken wide and brought into 0..255 whatever its sign.
        if (next != 0) next = int(((std::int64_t(last) + reader.se()) % 256 + 256) % 256);
        // Once next reaches 0 no further deltas are read: last 8 with delta -8 gives next 0, and
        // the remaining entries reuse last.
        if (next != 0) last = next;
    }
}

// The rest of an H.264 sequence parameter set up to its picture size, read after the bit depths.
void readH264PictureSize(BitReader& reader, H264SequenceParameterSet& sps, bool separatePlanes) {
    if (hasChromaAndBitDepth(sps.profileIdc)) {
        reader.skip(1); // qpprime_y_zero_transform_bypass_flag
        // seq_scaling_matrix_present_flag is followed by 8 lists, or 12 for chroma format 3, each
        // behind its own flag; the first 6 have 16 entries and the rest 64.
        if (reader.flag())
            for (int i = 0; i < (sps.chromaFormatIdc != 3 ? 8 : 12); ++i)
                if (reader.flag()) skipScalingList(reader, i < 6 ? 16 : 64);
    }
    reader.ue(); // log2_max_frame_num_minus4
    const std::uint32_t pocType = reader.ue();
    // pic_order_cnt_type decides which fields follow. Only 0, 1 and 2 are handled, and any other
    // value stops reading before the size is filled in.
    if (pocType == 0) {
        reader.ue(); // log2_max_pic_order_cnt_lsb_minus4
    } else if (pocType == 1) {
        // These are delta_pic_order_always_zero_flag, offset_for_non_ref_pic and
        // offset_for_top_to_bottom_field, then an offset list of up to 255 entries; a longer cycle
        // stops parsing and leaves the size unset.
        reader.skip(1);
        reader.se();
        reader.se();
        const std::uint32_t cycle = reader.ue();
        if (cycle > 255) return;
        for (std::uint32_t i = 0; i < cycle; ++i)
            reader.se();
    } else if (pocType != 2) {
        return;
    }
    reader.ue();    // max_num_ref_frames
    reader.skip(1); // gaps_in_frame_num_value_allowed_flag
    // Sizes are held in 64 bits because ue() can return up to 2^32 - 2, and the +1, *16 and *2
    // steps would overflow 32 bits.
    const std::uint64_t widthInMacroblocks = std::uint64_t(reader.ue()) + 1;
    const std::uint64_t heightInMapUnits = std::uint64_t(reader.ue()) + 1;
    const bool framesOnly = reader.flag();
    if (!framesOnly) reader.skip(1); // mb_adaptive_frame_field_flag
    reader.skip(1);                  // direct_8x8_inference_flag
    std::uint64_t crop[4] = {};      // left, right, top, bottom
    if (reader.flag())
        for (std::uint64_t& offset : crop)
            offset = reader.ue();
    // A read past the end leaves the size fields as they were.
    if (!reader.ok()) return;
    const std::uint64_t width = widthInMacroblocks * 16;
    // Without frame_mbs_only each map unit is a field pair, so the height in samples doubles.
    const std::uint64_t height = heightInMapUnits * 16 * (framesOnly ? 1 : 2);
    // Crop offsets count chroma samples (luma ones without chroma), field pairs count twice.
    const int chroma = separatePlanes ? 0 : sps.chromaFormatIdc;
    const std::uint64_t unitX = chroma == 1 || chroma == 2 ? 2 : 1;
    const std::uint64_t unitY = (chroma == 1 ? 2 : 1) * (framesOnly ? 1 : 2);
    // Example, 1080p with chroma format 1: 120 macroblocks give width 1920 and 68 map units give
    // height 1088. A bottom crop of 4 gives cutY 2 * 4 = 8, so the cropped size is 1920x1080.
    const std::uint64_t cutX = unitX * (crop[0] + crop[1]), cutY = unitY * (crop[2] + crop[3]);
    // A picture larger than 65536, or a crop that removes the whole picture, leaves the size
    // fields unchanged.
    if (width > 65536 || height > 65536 || cutX >= width || cutY >= height) return;
    sps.width = int(width);
    sps.height = int(height);
    sps.croppedWidth = int(width - cutX);
    sps.croppedHeight = int(height - cutY);
}

} // namespace

std::optional<H264SequenceParameterSet> parseH264SPS(std::span<const std::uint8_t> nal) {
    // The one-byte header must have its top bit clear and nal_unit_type 7; it is skipped before
    // unescaping.
    if (nal.size() < 2 || (nal[0] & 0x80) != 0 || (nal[0] & 0x1F) != 7) return std::nullopt;
    const std::vector<std::uint8_t> rbsp = removeEmulationPrevention(nal.subspan(1));
    BitReader reader(rbsp);
    H264SequenceParameterSet sps;
    bool separatePlanes = false;
    sps.profileIdc = int(reader.bits(8));
    sps.constraintFlags = int(reader.bits(8));
    sps.levelIdc = int(reader.bits(8));
    if (reader.ue() > 31) return std::nullopt; // seq_parameter_set_id
    if (hasChromaAndBitDepth(sps.profileIdc)) {
        const std::uint32_t chroma = reader.ue();
        if (chroma > 3) return std::nullopt;
        sps.chromaFormatIdc = int(chroma);
        if (chroma == 3) separatePlanes = reader.flag();
        const std::uint32_t luma = reader.ue(), chromaDepth = reader.ue();
        // bit_depth_*_minus8 is at most 6 here, so depths run from 8 to 14.
        if (luma > 6 || chromaDepth > 6) return std::nullopt;
        sps.bitDepthLuma = 8 + int(luma);
        sps.bitDepthChroma = 8 + int(chromaDepth);
    }
    if (!reader.ok()) return std::nullopt;
    // A failure in the picture-size part does not fail the parse: sps still carries profile,
    // level, chroma format and bit depths.
    readH264PictureSize(reader, sps, separatePlanes);
    return sps;
}

std::optional<HEVCSequenceParameterSet> parseHEVCSPS(std::span<const std::uint8_t> nal) {
    // The two-byte header must have its top bit clear and nal_unit_type 33 in bits 1 to 6 of the
    // first byte; both bytes are skipped.
    if (nal.size() < 3 || (nal[0] & 0x80) != 0 || ((nal[0] >> 1) & 0x3F) != 33) return std::nullopt;
    const std::vector<std::uint8_t> rbsp = removeEmulationPrevention(nal.subspan(2));
    BitReader reader(rbsp);
    HEVCSequenceParameterSet sps;
    reader.skip(4); // sps_video_parameter_set_id
    const int maxSubLayersMinus1 = int(reader.bits(3));
    if (maxSubLayersMinus1 > 6) return std::nullopt;
    sps.maxSubLayers = maxSubLayersMinus1 + 1;
    sps.temporalIdNesting = reader.flag();

    // profile_tier_level(1, sps_max_sub_layers_minus1)
    sps.profileSpace = int(reader.bits(2));
    sps.tierFlag = reader.flag();
    sps.profileIdc = int(reader.bits(5));
    sps.profileCompatibilityFlags = reader.bits(32);
    // The 48 constraint indicator bits are read as 16 then 32 and joined, high part first.
    sps.constraintIndicatorFlags = (std::uint64_t(reader.bits(16)) << 32) | reader.bits(32);
    sps.levelIdc = int(reader.bits(8));
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (int i = 0; i < maxSubLayersMinus1; ++i) {
        profilePresent[i] = reader.flag();
        levelPresent[i] = reader.flag();
    }
    // With any sub-layers, the per-layer flag pairs are padded to eight with two bits each;
    // maxSubLayersMinus1 = 2 skips 6 pairs.
    if (maxSubLayersMinus1 > 0)
        for (int i = maxSubLayersMinus1; i < 8; ++i)
            reader.skip(2); // reserved_zero_2bits
    for (int i = 0; i < maxSubLayersMinus1; ++i) {
        // Each sub-layer's profile takes 88 bits and its level 8; only the general values are
        // kept.
        if (profilePresent[i]) reader.skip(88);
        if (levelPresent[i]) reader.skip(8);
    }

    if (reader.ue() > 15) return std::nullopt; // sps_seq_parameter_set_id
    const std::uint32_t chroma = reader.ue();
    if (chroma > 3) return std::nullopt;
    sps.chromaFormatIdc = int(chroma);
    if (chroma == 3) reader.skip(1); // separate_colour_plane_flag
    // pic_width_in_luma_samples and pic_height_in_luma_samples give the full size directly; 0 or
    // more than 65535 fails the parse.
    const std::uint32_t width = reader.ue(), height = reader.ue();
    if (width == 0 || height == 0 || width > 65535 || height > 65535) return std::nullopt;
    sps.width = int(width);
    sps.height = int(height);
    std::uint64_t window[4] = {}; // left, right, top, bottom, in chroma samples
    if (reader.flag())
        for (std::uint64_t& offset : window)
            offset = reader.ue();
    // Window offsets count chroma samples: format 1 doubles both directions, format 2 only the
    // horizontal. A bottom offset of 4 with format 1 trims 1088 to 1080.
    const std::uint64_t unitX = chroma == 1 || chroma == 2 ? 2 : 1, unitY = chroma == 1 ? 2 : 1;
    const std::uint64_t cutX = unitX * (window[0] + window[1]), cutY = unitY * (window[2] + window[3]);
    // A window as large as the picture is ignored, as decoders do.
    sps.croppedWidth = int(cutX < width ? width - cutX : width);
    sps.croppedHeight = int(cutY < height ? height - cutY : height);
    const std::uint32_t luma = reader.ue(), chromaDepth = reader.ue();
    // bit_depth_*_minus8 may be up to 8 here, so depths run from 8 to 16.
    if (luma > 8 || chromaDepth > 8) return std::nullopt;
    sps.bitDepthLuma = 8 + int(luma);
    sps.bitDepthChroma = 8 + int(chromaDepth);
    // A read past the end anywhere above shows up only here; every field read after that point was
    // 0.
    if (!reader.ok()) return std::nullopt;
    return sps;
}

std::optional<std::vector<std::uint8_t>> makeAVCConfiguration(std::span<const std::uint8_t> sps,
                                                              std::span<const std::uint8_t> pps) {
    const auto parsed = parseH264SPS(sps);
    // The parameter sets are copied whole, NAL header included, so each must fit the record's
    // 16-bit length, and the SPS must parse.
    if (!parsed || pps.empty() || sps.size() > kMaxRecordedSetSize || pps.size() > kMaxRecordedSetSize)
        return std::nullopt;
    std::vector<std::uint8_t> record;
    record.push_back(1); // configurationVersion
    record.push_back(std::uint8_t(parsed->profileIdc));
    record.push_back(std::uint8_t(parsed->constraintFlags));
    record.push_back(std::uint8_t(parsed->levelIdc));
    // The reserved high bits of these two bytes are all ones, giving 0xFF and 0xE1.
    record.push_back(0xFC | 3); // lengthSizeMinusOne: 4-byte NAL unit lengths
    record.push_back(0xE0 | 1); // one sequence parameter set
    put16(record, sps.size());
    record.insert(record.end(), sps.begin(), sps.end());
    record.push_back(1); // one picture parameter set
    put16(record, pps.size());
    record.insert(record.end(), pps.begin(), pps.end());
    const int p = parsed->profileIdc;
    // These profiles append chroma format and bit depths in bytes whose reserved bits are ones;
    // 10-bit luma gives 0xF8 | 2 = 0xFA.
    if (p == 100 || p == 110 || p == 122 || p == 144 || p == 244) {
        record.push_back(std::uint8_t(0xFC | parsed->chromaFormatIdc));
        record.push_back(std::uint8_t(0xF8 | (parsed->bitDepthLuma - 8)));
        record.push_back(std::uint8_t(0xF8 | (parsed->bitDepthChroma - 8)));
        record.push_back(0); // no sequence parameter set extensions
    }
    return record;
}

std::optional<std::vector<std::uint8_t>> makeHEVCConfiguration(std::span<const std::uint8_t> vps,
                                                               std::span<const std::uint8_t> sps,
                                                               std::span<const std::uint8_t> pps) {
    const auto parsed = parseHEVCSPS(sps);
    // The video and picture parameter sets must hold at least their two-byte NAL header.
    if (!parsed || vps.size() < 2 || pps.size() < 2) return std::nullopt;
    if (vps.size() > kMaxRecordedSetSize || sps.size() > kMaxRecordedSetSize ||
        pps.size() > kMaxRecordedSetSize)
        return std::nullopt;
    // The record keeps bit depths in three bits.
    if (parsed->bitDepthLuma - 8 > 7 || parsed->bitDepthChroma - 8 > 7) return std::nullopt;
    std::vector<std::uint8_t> record;
    record.push_back(1); // configurationVersion
    // profile_space goes in the top two bits, tier at 0x20 and profile_idc in the low five;
    // profile_idc 2, tier 0 and space 0 give 0x02.
    record.push_back(
        std::uint8_t((parsed->profileSpace << 6) | (parsed->tierFlag ? 0x20 : 0) | parsed->profileIdc));
    for (int shift = 24; shift >= 0; shift -= 8)
        record.push_back(std::uint8_t(parsed->profileCompatibilityFlags >> shift));
    // The 48 constraint bits go out as six bytes, most significant first.
    for (int shift = 40; shift >= 0; shift -= 8)
        record.push_back(std::uint8_t(parsed->constraintIndicatorFlags >> shift));
    record.push_back(std::uint8_t(parsed->levelIdc));
    // Four reserved one bits sit above a 12-bit min_spatial_segmentation_idc of 0.
    put16(record, 0xF000);  // min_spatial_segmentation_idc 0
    record.push_back(0xFC); // parallelismType 0 (unknown)
    record.push_back(std::uint8_t(0xFC | parsed->chromaFormatIdc));
    record.push_back(std::uint8_t(0xF8 | (parsed->bitDepthLuma - 8)));
    record.push_back(std::uint8_t(0xF8 | (parsed->bitDepthChroma - 8)));
    put16(record, 0); // avgFrameRate unknown
    // numTemporalLayers goes in bits 3 to 5, temporalIdNested at 0x04, and lengthSizeMinusOne 3
    // gives 4-byte lengths; one sub-layer with nesting gives 0x08 | 0x04 | 3 = 0x0F.
    record.push_back(std::uint8_t((parsed->maxSubLayers << 3) | (parsed->temporalIdNesting ? 0x04 : 0) | 3));
    record.push_back(3); // arrays: video, sequence and picture parameter sets
    const std::span<const std::uint8_t> sets[3] = {vps, sps, pps};
    const std::uint8_t types[3] = {32, 33, 34};
    for (int i = 0; i < 3; ++i) {
        // NAL types 32, 33 and 34 are the video, sequence and picture parameter sets; each array
        // holds only the one unit given.
        record.push_back(std::uint8_t(0x80 | types[i])); // array_completeness 1
        put16(record, 1);
        put16(record, sets[i].size());
        record.insert(record.end(), sets[i].begin(), sets[i].end());
    }
    return record;
}

} // namespace tavrilo::network
