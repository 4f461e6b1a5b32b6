/*
 * Turns the Annex B video units of one connection into pixel buffers through libavcodec. decode
 * splits a unit with nalUnits and keeps its parameter sets. When one of them changes byte for
 * byte, rebuild makes a new format description, reports it through onFormat and opens a Session
 * from the description's avcC or hvcC record. Units with a picture are re-framed with 4-byte
 * big-endian lengths and sent to the session. deliver then drains every ready picture, and
 * Session::convert copies each into a pooled buffer. invalidate drops session, description and
 * format together, so a unit that arrives without all three is skipped.
 */
#include "app/network/stream_video_decoder.h"

#include "app/network/parameter_sets.h"
#include "platform/log/log.h"
#include "platform/video/ffmpeg_log.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace tavrilo::network {

using platform::ColorAttachments;
using platform::ColorRange;
using platform::PixelBuffer;
using platform::PixelBufferPool;

namespace {

// The largest picture the camera sends, 3840 × 2160 either way round; a coded picture may run on to
// whole blocks (2176 rows). A stream saying more is not decoded: its pictures and pool would take
// gigabytes.
constexpr int kMaxLongerSide = 3840;
constexpr int kMaxShorterSide = 2160;
constexpr int kMaxCodedShorterSide = 2176;

// Applies the longer limit to whichever side is longer, so portrait pictures pass too: 2160×3840
// passes with shorterLimit 2160, while 4096×2160 fails because 4096 exceeds 3840.
bool fits(int width, int height, int shorterLimit) {
    return std::max(width, height) <= kMaxLongerSide && std::min(width, height) <= shorterLimit;
}

void logTooLarge(int width, int height) {
    platform::log(platform::LogLevel::Warning, "network",
                  "SRT stream: pictures of " + std::to_string(width) + "×" + std::to_string(height) +
                      " are larger than 3840×2160 and are not decoded");
}

// Maps an FFmpeg colour code to the one-byte code of the attachments; anything outside 0 to 255
// becomes unspecified.
std::uint8_t codePoint(int value) {
    return value >= 0 && value <= 255 ? std::uint8_t(value) : platform::kColorUnspecified;
}

// The YUVJ420P format implies full range whatever the frame's range field says.
bool isFullRange(const AVFrame& frame) {
    return frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P;
}

// Copies rowBytes from each row; the source offset is signed because FFmpeg line sizes may be
// negative.
void copyRows(const std::uint8_t* source, int sourceStride, std::uint8_t* target, std::size_t targetStride,
              std::size_t rowBytes, int rows) {
    for (int y = 0; y < rows; ++y)
        std::memcpy(target + targetStride * std::size_t(y), source + std::ptrdiff_t(sourceStride) * y,
                    rowBytes);
}

// 8-bit planar 4:2:0 into luma and interleaved Cb Cr.
void interleave8(const AVFrame& frame, PixelBuffer& buffer) {
    // Luma rows are copied at width bytes each, one byte per sample.
    copyRows(frame.data[0], frame.linesize[0], buffer.planeData(0), buffer.bytesPerRow(0),
             std::size_t(buffer.width()), buffer.height());
    const int width = buffer.planeWidth(1), height = buffer.planeHeight(1);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* cb = frame.data[1] + std::ptrdiff_t(frame.linesize[1]) * y;
        const std::uint8_t* cr = frame.data[2] + std::ptrdiff_t(frame.linesize[2]) * y;
        std::uint8_t* target = buffer.planeData(1) + buffer.bytesPerRow(1) * std::size_t(y);
        // With two chroma samples per row, Cb0 Cb1 and Cr0 Cr1 become Cb0 Cr0 Cb1 Cr1 in the
        // second plane.
        for (int x = 0; x < width; ++x) {
            target[2 * x] = cb[x];
            target[2 * x + 1] = cr[x];
        }
    }
}

// 10-bit planar 4:2:0 (values in the low bits of 16-bit words) into luma and interleaved Cb Cr with
// the values in the high bits.
void interleave10(const AVFrame& frame, PixelBuffer& buffer) {
    for (int y = 0; y < buffer.height(); ++y) {
        const auto* source =
            reinterpret_cast<const std::uint16_t*>(frame.data[0] + std::ptrdiff_t(frame.linesize[0]) * y);
        auto* target =
            reinterpret_cast<std::uint16_t*>(buffer.planeData(0) + buffer.bytesPerRow(0) * std::size_t(y));
        // Shifting by 6 moves the 10 significant bits to the top of the word: 1023 becomes 65472,
        // 512 becomes 32768.
        for (int x = 0; x < buffer.width(); ++x)
            target[x] = std::uint16_t(source[x] << 6);
    }
    const int width = buffer.planeWidth(1), height = buffer.planeHeight(1);
    for (int y = 0; y < height; ++y) {
        const auto* cb =
            reinterpret_cast<const std::uint16_t*>(frame.data[1] + std::ptrdiff_t(frame.linesize[1]) * y);
        const auto* cr =
            reinterpret_cast<const std::uint16_t*>(frame.data[2] + std::ptrdiff_t(frame.linesize[2]) * y);
        auto* target =
            reinterpret_cast<std::uint16_t*>(buffer.planeData(1) + buffer.bytesPerRow(1) * std::size_t(y));
        for (int x = 0; x < width; ++x) {
            target[2 * x] = std::uint16_t(cb[x] << 6);
            target[2 * x + 1] = std::uint16_t(cr[x] << 6);
        }
    }
}

} // namespace

// Owns the libavcodec objects of one decoding session and the pool its pictures are copied into;
// rebuild replaces it whenever the parameter sets change.
struct StreamVideoDecoder::Session {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr; // only for decoded formats other than 4:2:0 of 8 or 10 bits
    std::unique_ptr<PixelBufferPool> pool;
    // Set from the stream's bit depth when the session opens; it picks both the output format and
    // the copy path in convert.
    bool tenBit = false;
    // Makes the too-large warning appear once per session instead of once per picture.
    bool toldTooLarge = false;

    ~Session() {
        // Each of these calls accepts null, so a Session that open gave up on half-built is torn
        // down here; avcodec_free_context also frees the extradata attached in open.
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }

    // Returns nothing when the decoder is missing or any allocation or the open fails; the
    // half-built session is then freed on return.
    static std::unique_ptr<Session> open(bool hevc, const std::vector<std::uint8_t>& record, bool tenBit) {
        const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
        if (!codec) return nullptr;
        auto session = std::make_unique<Session>();
        session->tenBit = tenBit;
        session->context = avcodec_alloc_context3(codec);
        session->packet = av_packet_alloc();
        session->frame = av_frame_alloc();
        if (!session->context || !session->packet || !session->frame) return nullptr;
        // libavcodec may read past the end of extradata, so the copy gets zeroed padding; once
        // attached, the context owns and frees it.
        auto* extradata =
            static_cast<std::uint8_t*>(av_mallocz(record.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!extradata) return nullptr;
        std::memcpy(extradata, record.data(), record.size());
        session->context->extradata = extradata;
        session->context->extradata_size = int(record.size());
        // Slice threads add no delay; frame threads would hold back one picture per thread.
        session->context->thread_type = FF_THREAD_SLICE;
        // A thread count of 0 lets libavcodec choose how many slice threads to use.
        session->context->thread_count = 0;
        // The decoder refuses to make a larger picture whatever the parameter sets say.
        session->context->max_pixels = std::int64_t(kMaxLongerSide) * kMaxCodedShorterSide;
        if (avcodec_open2(session->context, codec, nullptr) < 0) return nullptr;
        return session;
    }

    // The picture in a pooled buffer of the session's output formats, or nothing.
    std::shared_ptr<PixelBuffer> convert(const AVFrame& decoded) {
        if (decoded.width < 1 || decoded.height < 1) return nullptr;
        // The pool is sized from what was decoded, within the camera's largest picture.
        if (!fits(decoded.width, decoded.height, kMaxShorterSide)) {
            if (!std::exchange(toldTooLarge, true)) logTooLarge(decoded.width, decoded.height);
            return nullptr;
        }
        const bool full = isFullRange(decoded);
        const platform::FourCharCode format =
            tenBit ? (full ? platform::kPixelFormatXF20 : platform::kPixelFormatX420)
                   : (full ? platform::kPixelFormat420f : platform::kPixelFormat420v);
        // A change of range, depth or size between pictures replaces the pool, so each buffer
        // matches the picture it holds.
        if (!pool || pool->format() != format || pool->width() != decoded.width ||
            pool->height() != decoded.height)
            pool = std::make_unique<PixelBufferPool>(format, decoded.width, decoded.height);
        auto made = pool->makeBuffer();
        // A pool that gives no buffer drops this picture.
        if (!made) return nullptr;
        PixelBuffer& buffer = *made.buffer;

        const auto source = AVPixelFormat(decoded.format);
        // The two fast paths need the planar 4:2:0 layout of the session's depth; any other
        // layout, including 8-bit data in a 10-bit session and the reverse, goes through the
        // scaler.
        if (!tenBit && (source == AV_PIX_FMT_YUV420P || source == AV_PIX_FMT_YUVJ420P)) {
            interleave8(decoded, buffer);
        } else if (tenBit && source == AV_PIX_FMT_YUV420P10LE) {
            interleave10(decoded, buffer);
        } else if (!scale(decoded, buffer)) {
            // A failed scale drops the picture.
            return nullptr;
        }
        // Matrix, transfer and primaries come from the decoded frame; the range is the one that
        // chose the format.
        buffer.setColorAttachments({codePoint(decoded.colorspace), codePoint(decoded.color_trc),
                                    codePoint(decoded.color_primaries),
                                    full ? ColorRange::full : ColorRange::video});
        return std::move(made.buffer);
    }

    // Any other decoded format (4:2:2, 4:4:4, other depths) through the scaler, keeping the range.
    bool scale(const AVFrame& decoded, PixelBuffer& buffer) {
        // NV12 and P010 are the two-plane layout, luma then interleaved Cb Cr, that the fast paths
        // also write.
        const AVPixelFormat target = tenBit ? AV_PIX_FMT_P010LE : AV_PIX_FMT_NV12;
        // sws_getCachedContext keeps the old context while sizes and formats stay the same, so the
        // scaler is built once per layout.
        scaler = sws_getCachedContext(scaler, decoded.width, decoded.height, AVPixelFormat(decoded.format),
                                      decoded.width, decoded.height, target, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
        if (!scaler) return false;
        int* inverse = nullptr;
        int* table = nullptr;
        int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
        if (sws_getColorspaceDetails(scaler, &inverse, &sourceRange, &table, &targetRange, &brightness,
                                     &contrast, &saturation) >= 0) {
            // Giving source and target the same range keeps values as they are, so full-range
            // input is neither expanded nor squeezed.
            const int range = isFullRange(decoded) ? 1 : 0;
            sws_setColorspaceDetails(scaler, inverse, range, table, range, brightness, contrast, saturation);
        }
        std::uint8_t* planes[4] = {buffer.planeData(0), buffer.planeData(1), nullptr, nullptr};
        const int strides[4] = {int(buffer.bytesPerRow(0)), int(buffer.bytesPerRow(1)), 0, 0};
        // Success only when every row of the picture was written.
        return sws_scale(scaler, decoded.data, decoded.linesize, 0, decoded.height, planes, strides) ==
               decoded.height;
    }
};

StreamVideoDecoder::StreamVideoDecoder() { platform::installFfmpegLogBridge(); }

StreamVideoDecoder::~StreamVideoDecoder() { invalidate(); }

// Bytes 00 00 00 01 AA BB 00 00 01 CC give AA BB and CC: the match at index 1 starts the first
// unit at 4, the match at index 6 ends it, and CC runs to the end. Units between adjacent start
// codes are skipped when empty, so every span returned has at least one byte.
std::vector<std::span<const std::uint8_t>> StreamVideoDecoder::nalUnits(std::span<const std::uint8_t> bytes) {
    std::vector<std::span<const std::uint8_t>> units;
    if (bytes.size() < 3) return units;
    std::optional<std::size_t> start;
    std::size_t i = 0;
    while (i + 2 < bytes.size()) {
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1) {
            if (start) {
                std::size_t end = i;
                // Backing over zeros drops the leading zero of a four-byte start code and any
                // trailing zeros of the unit before it.
                while (end > *start && bytes[end - 1] == 0)
                    --end;
                if (end > *start) units.push_back(bytes.subspan(*start, end - *start));
            }
            start = i + 3;
            i += 3;
        } else {
            ++i;
        }
    }
    if (start && bytes.size() > *start) units.push_back(bytes.subspan(*start));
    return units;
}

void StreamVideoDecoder::decode(const TransportVideoUnit& unit) {
    // A codec switch discards the session and every kept parameter set, since sets of one codec
    // mean nothing to the other.
    if (!codec_ || *codec_ != unit.codec) {
        invalidate();
        codec_ = unit.codec;
        vps_.reset();
        sps_.reset();
        pps_.reset();
    }
    const bool hevc = unit.codec == TransportVideoUnit::Codec::hevc;

    bool changed = false;
    bool holdsPicture = false;
    std::vector<std::span<const std::uint8_t>> sample;
    std::size_t sampleSize = 0;
    const auto keep = [&changed](std::optional<std::vector<std::uint8_t>>& held,
                                 std::span<const std::uint8_t> nal) {
        // An identical repeat of a kept set costs a comparison and causes no rebuild.
        if (held && std::equal(held->begin(), held->end(), nal.begin(), nal.end())) return;
        held.emplace(nal.begin(), nal.end());
        changed = true;
    };
    for (std::span<const std::uint8_t> nal : nalUnits(unit.data)) {
        if (hevc) {
            // HEVC keeps the type in bits 1 to 6 of the first header byte: 32 is the VPS, 33 the
            // SPS, 34 the PPS.
            const int type = (nal[0] >> 1) & 0x3F;
            if (type == 32) {
                keep(vps_, nal);
                continue;
            }
            if (type == 33) {
                keep(sps_, nal);
                continue;
            }
            if (type == 34) {
                keep(pps_, nal);
                continue;
            }
            if (type == 35) continue; // access unit delimiter
            // Types 0 to 31 are coded slices, so only units holding one are sent to the decoder;
            // other non-parameter units ride along in the sample.
            if (type <= 31) holdsPicture = true;
        } else {
            // H.264 keeps the type in the low five bits: 7 is the SPS, 8 the PPS, 1 to 5 are
            // slices.
            const int type = nal[0] & 0x1F;
            if (type == 7) {
                keep(sps_, nal);
                continue;
            }
            if (type == 8) {
                keep(pps_, nal);
                continue;
            }
            if (type == 9) continue; // access unit delimiter
            if (type >= 1 && type <= 5) holdsPicture = true;
        }
        sample.push_back(nal);
        // Each NAL unit gains a 4-byte length in place of its start code, so units of 100 and 20
        // bytes need 128 bytes.
        sampleSize += 4 + nal.size();
    }
    // Rebuilding before sending lets a unit that carries new sets and its first picture decode
    // with the new session.
    if (changed) rebuild(hevc);
    if (!holdsPicture || !session_ || !description_ || !source_) return;
    // av_new_packet takes an int and adds padding, so a sample beyond this bound is dropped.
    if (sampleSize > std::size_t(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)) return;

    AVPacket* packet = session_->packet;
    av_packet_unref(packet);
    if (av_new_packet(packet, int(sampleSize)) < 0) return;
    std::uint8_t* out = packet->data;
    for (std::span<const std::uint8_t> nal : sample) {
        const auto length = std::uint32_t(nal.size());
        out[0] = std::uint8_t(length >> 24);
        out[1] = std::uint8_t(length >> 16);
        out[2] = std::uint8_t(length >> 8);
        out[3] = std::uint8_t(length);
        std::memcpy(out + 4, nal.data(), nal.size());
        out += 4 + nal.size();
    }
    // The 90 kHz time passes straight through as the packet's pts.
    packet->pts = unit.time ? *unit.time : AV_NOPTS_VALUE;
    const int sent = avcodec_send_packet(session_->context, packet);
    av_packet_unref(packet);
    // EAGAIN means the decoder has pictures waiting; the drain below takes them, and this packet
    // is not sent again.
    if (sent < 0 && sent != AVERROR(EAGAIN)) return;

    deliver();
}

void StreamVideoDecoder::deliver() {
    // Read once up front; deliver is reached only with source_ set, as decode and flush check it
    // first.
    const VideoMonitorFormat format = *source_;
    while (session_ && avcodec_receive_frame(session_->context, session_->frame) >= 0) {
        std::shared_ptr<PixelBuffer> picture = session_->convert(*session_->frame);
        // Unreferencing after conversion releases the decoder's picture before the next receive.
        av_frame_unref(session_->frame);
        if (picture && onFrame) onFrame(picture, format);
    }
}

void StreamVideoDecoder::flush() {
    if (!session_ || !source_) return;
    // A null packet puts the decoder into draining, after which deliver takes every held picture.
    if (avcodec_send_packet(session_->context, nullptr) < 0) return;
    deliver();
    // A drained decoder accepts no packets until its buffers are flushed; this call makes the
    // session usable again.
    if (session_) avcodec_flush_buffers(session_->context);
}

void StreamVideoDecoder::rebuild(bool hevc) {
    // Waits until SPS and PPS, and for HEVC the VPS, have all been seen; H.264 passes an empty
    // VPS.
    if (!sps_ || !pps_ || (hevc && !vps_)) return;
    static const std::vector<std::uint8_t> none;
    auto description =
        makeVideoFormatDescription(hevc ? TransportVideoUnit::Codec::hevc : TransportVideoUnit::Codec::h264,
                                   hevc ? *vps_ : none, *sps_, *pps_);
    // The old session goes before anything can fail, so a description that does not build leaves
    // no session and pictures are skipped until the sets change again.
    invalidate();
    if (!description) return;
    auto format = VideoMonitorFormat::fromDescription(*description);
    if (!format) return;
    description_ = std::move(description);
    source_ = format;
    // onFormat runs before the size check, so a too-large stream is still reported though it gets
    // no session.
    if (onFormat) onFormat(*format);

    // Parameter sets naming a picture larger than the camera's largest get no session, like ones the
    // decoder cannot open; sets whose size does not read are left to the decoder's own bound.
    int width = 0, height = 0, croppedWidth = 0, croppedHeight = 0;
    if (hevc) {
        if (const auto parsed = parseHEVCSPS(*sps_))
            std::tie(width, height, croppedWidth, croppedHeight) =
                std::tuple(parsed->width, parsed->height, parsed->croppedWidth, parsed->croppedHeight);
    } else if (const auto parsed = parseH264SPS(*sps_)) {
        std::tie(width, height, croppedWidth, croppedHeight) =
            std::tuple(parsed->width, parsed->height, parsed->croppedWidth, parsed->croppedHeight);
    }
    // Coded 3840×2176 cropped to 3840×2160 passes both checks; coded 4096×2176 fails the first.
    // width stays 0 when the SPS did not parse.
    if (width > 0 &&
        (!fits(width, height, kMaxCodedShorterSide) || !fits(croppedWidth, croppedHeight, kMaxShorterSide))) {
        logTooLarge(croppedWidth, croppedHeight);
        return;
    }

    const auto& atoms = description_->extensions->sampleDescriptionExtensionAtoms;
    const auto record = atoms.find(hevc ? "hvcC" : "avcC");
    if (record == atoms.end()) return;
    // Depths above 8 take the 10-bit path.
    const bool tenBit = source_->bitDepth && *source_->bitDepth > 8;
    session_ = Session::open(hevc, record->second, tenBit);
}

// The kept parameter sets and codec survive, so a later change of sets can rebuild.
void StreamVideoDecoder::invalidate() {
    session_.reset();
    description_.reset();
    source_.reset();
}

} // namespace tavrilo::network
