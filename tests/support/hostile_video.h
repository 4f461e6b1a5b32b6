// Small H.264 streams whose parameter sets name any picture size, built bit by bit for tests and
// benchmarks: a decoder that trusts them makes pictures of that size from a few hundred bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavrilo::test {

namespace hostile {

// Writes an RBSP bit by bit: fixed-width fields and exp-Golomb codes.
class BitWriter {
public:
    void bits(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bit((value >> i) & 1u);
    }
    void ue(std::uint32_t value) {
        const std::uint64_t coded = std::uint64_t(value) + 1;
        int length = 0;
        while ((coded >> length) > 1)
            ++length;
        bits(0, length);
        for (int i = length; i >= 0; --i)
            bit(unsigned((coded >> i) & 1u));
    }
    void se(std::int32_t value) { ue(value > 0 ? std::uint32_t(2 * value - 1) : std::uint32_t(-2 * value)); }
    void alignWithZeros() {
        while (used_ != 0)
            bit(0);
    }
    void byte(std::uint8_t value) { bits(value, 8); }
    // rbsp_trailing_bits: a one, then zeros to the byte boundary.
    std::vector<std::uint8_t> finish() {
        bit(1);
        alignWithZeros();
        return bytes_;
    }

private:
    void bit(unsigned value) {
        if (used_ == 0) bytes_.push_back(0);
        bytes_.back() = std::uint8_t(bytes_.back() | (value << (7 - used_)));
        used_ = (used_ + 1) % 8;
    }
    std::vector<std::uint8_t> bytes_;
    int used_ = 0;
};

// A NAL unit with its 4-byte start code, emulation prevention bytes put in.
inline void appendNal(std::vector<std::uint8_t>& out, std::uint8_t header,
                      const std::vector<std::uint8_t>& rbsp) {
    out.insert(out.end(), {0, 0, 0, 1, header});
    int zeros = 0;
    for (const std::uint8_t b : rbsp) {
        if (zeros >= 2 && b <= 3) {
            out.push_back(3);
            zeros = 0;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
}

} // namespace hostile

// An H.264 Annex B stream of `frames` IDR pictures of width × height (multiples of 16), Baseline
// profile, each picture's slice holding only its first macroblock (grey, I_PCM); a decoder conceals
// the rest. A few hundred bytes a picture whatever the size.
inline std::vector<std::uint8_t> macroblockH264(int width, int height, int frames = 1) {
    using hostile::BitWriter;
    std::vector<std::uint8_t> stream;
    BitWriter sps;
    sps.byte(66); // Baseline
    sps.byte(0);
    sps.byte(52); // level 5.2
    sps.ue(0);    // seq_parameter_set_id
    sps.ue(0);    // log2_max_frame_num_minus4
    sps.ue(2);    // pic_order_cnt_type: output order is decoding order
    sps.ue(1);    // max_num_ref_frames
    sps.bits(0, 1);
    sps.ue(std::uint32_t(width / 16 - 1));
    sps.ue(std::uint32_t(height / 16 - 1));
    sps.bits(1, 1); // frame_mbs_only_flag
    sps.bits(1, 1); // direct_8x8_inference_flag
    sps.bits(0, 1); // frame_cropping_flag
    sps.bits(0, 1); // vui_parameters_present_flag
    hostile::appendNal(stream, 0x67, sps.finish());
    BitWriter pps;
    pps.ue(0);      // pic_parameter_set_id
    pps.ue(0);      // seq_parameter_set_id
    pps.bits(0, 1); // CAVLC
    pps.bits(0, 1); // bottom_field_pic_order_in_frame_present_flag
    pps.ue(0);      // num_slice_groups_minus1
    pps.ue(0);
    pps.ue(0);
    pps.bits(0, 1); // weighted_pred_flag
    pps.bits(0, 2); // weighted_bipred_idc
    pps.se(0);
    pps.se(0);
    pps.se(0);
    pps.bits(0, 1); // deblocking_filter_control_present_flag
    pps.bits(0, 1); // constrained_intra_pred_flag
    pps.bits(0, 1); // redundant_pic_cnt_present_flag
    hostile::appendNal(stream, 0x68, pps.finish());
    for (int f = 0; f < frames; ++f) {
        BitWriter slice;
        slice.ue(0);                    // first_mb_in_slice
        slice.ue(7);                    // I slice, all slices of the picture
        slice.ue(0);                    // pic_parameter_set_id
        slice.bits(0, 4);               // frame_num
        slice.ue(std::uint32_t(f % 2)); // idr_pic_id: differs between neighbouring IDR pictures
        slice.bits(0, 1);               // no_output_of_prior_pics_flag
        slice.bits(0, 1);               // long_term_reference_flag
        slice.se(0);                    // slice_qp_delta
        slice.ue(25);                   // mb_type I_PCM
        slice.alignWithZeros();
        for (int i = 0; i < 256 + 128; ++i)
            slice.byte(128);
        hostile::appendNal(stream, 0x65, slice.finish());
    }
    return stream;
}

// Writes an AVI of three 64 × 64 MJPEG frames whose header claims width × height, and whose frames
// claim frameWidth × frameHeight (their data runs out after 64 × 64 pixels, which a decoder reads as
// grey): made with the ffmpeg command, then its sizes rewritten. False when ffmpeg fails.
inline bool writeClaimingMjpegAvi(const std::filesystem::path& file, int width, int height, int frameWidth,
                                  int frameHeight) {
    const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=64x64:r=10 "
                                "-frames:v 3 -c:v mjpeg '" +
                                file.string() + "'";
    if (std::system(command.c_str()) != 0) return false;
    std::vector<std::uint8_t> avi;
    {
        std::ifstream in(file, std::ios::binary);
        avi.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto putLittle = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            avi[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    };
    const auto find = [&](const std::vector<std::uint8_t>& pattern, std::size_t from) {
        return std::size_t(
            std::search(avi.begin() + std::ptrdiff_t(from), avi.end(), pattern.begin(), pattern.end()) -
            avi.begin());
    };
    const std::size_t header = find({'a', 'v', 'i', 'h'}, 0), format = find({'s', 't', 'r', 'f'}, 0);
    if (header + 48 > avi.size() || format + 20 > avi.size()) return false;
    putLittle(header + 8 + 32, std::uint32_t(width)); // dwWidth, dwHeight
    putLittle(header + 8 + 36, std::uint32_t(height));
    putLittle(format + 8 + 4, std::uint32_t(width)); // biWidth, biHeight
    putLittle(format + 8 + 8, std::uint32_t(height));
    int frames = 0;
    for (std::size_t at = find({0xff, 0xc0}, 0); at + 9 < avi.size(); at = find({0xff, 0xc0}, at + 2)) {
        avi[at + 5] = std::uint8_t(frameHeight >> 8);
        avi[at + 6] = std::uint8_t(frameHeight);
        avi[at + 7] = std::uint8_t(frameWidth >> 8);
        avi[at + 8] = std::uint8_t(frameWidth);
        ++frames;
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(avi.data()), std::streamsize(avi.size()));
    return frames == 3;
}

// Writes an ordinary H.264 clip of width × height made by the ffmpeg command (x264, a moving test
// pattern). False when ffmpeg fails.
inline bool writeH264Clip(const std::filesystem::path& file, int width, int height, int frames) {
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=" + std::to_string(width) + "x" +
        std::to_string(height) + ":r=24 -frames:v " + std::to_string(frames) +
        " -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + file.string() + "'";
    return std::system(command.c_str()) == 0;
}

} // namespace tavrilo::test
