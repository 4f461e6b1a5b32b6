#include "engine/texture/texture_video.h"

#include "platform/video/ffmpeg_log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace qlet::engine {

namespace {

std::string avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

struct TextureVideo::Media {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;
    std::int64_t startTime = 0;
    double frameDuration = 1.0 / 24.0;
    double duration = 0;
    bool draining = false;
    bool broken = false;
    bool droppedLarge = false;
    // What the scaler's colour details were last set for: source size and format, target size, and
    // the matrix and range the frame names. sws_getCachedContext may rebuild the context at the same
    // address, so the context itself cannot tell.
    std::array<int, 7> scalerInputs{};
    // The scaler's target: its vector code writes a little past the end of a row whose width is not
    // a multiple of its step, which after the last row of the caller's picture would be outside it.
    std::vector<std::uint8_t> scaled;

    ~Media() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

TextureVideo::TextureVideo() = default;
TextureVideo::~TextureVideo() = default;

bool TextureVideo::open(const std::filesystem::path& file, std::string& error) {
    tavrilo::platform::installFfmpegLogBridge();
    media_ = std::make_unique<Media>();
    Media& m = *media_;
    // A path and nothing else: no network or other protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + file.string();
    const int opened = avformat_open_input(&m.format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = file.string() + ": " + avErrorText(opened);
        media_.reset();
        return false;
    }
    // The probe decodes frames too: with the same bound, a header or frame claiming gigapixels costs
    // nothing there either.
    const std::string pixelBound = std::to_string(kMaxFramePixels);
    std::vector<AVDictionary*> probeOptions(m.format->nb_streams, nullptr);
    for (AVDictionary*& streamOptions : probeOptions)
        av_dict_set(&streamOptions, "max_pixels", pixelBound.c_str(), 0);
    const int probed =
        avformat_find_stream_info(m.format, probeOptions.empty() ? nullptr : probeOptions.data());
    for (AVDictionary*& streamOptions : probeOptions)
        av_dict_free(&streamOptions);
    if (probed < 0) {
        error = file.string() + ": " + avErrorText(probed);
        media_.reset();
        return false;
    }
    const AVCodec* codec = nullptr;
    m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m.stream < 0 || !codec) {
        error = file.string() + ": no video stream that can be decoded";
        media_.reset();
        return false;
    }
    const AVStream* stream = m.format->streams[m.stream];
    m.decoder = avcodec_alloc_context3(codec);
    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.decoder || !m.frame || !m.packet ||
        avcodec_parameters_to_context(m.decoder, stream->codecpar) < 0) {
        error = file.string() + ": the decoder does not open";
        media_.reset();
        return false;
    }
    if (avcodec_open2(m.decoder, codec, nullptr) < 0) {
        error = file.string() + ": the decoder does not open";
        media_.reset();
        return false;
    }
    // Set once open: the decoder checks it for every picture it makes, while opening with it would
    // refuse a header that claims more before a single frame shows what the file holds.
    m.decoder->max_pixels = kMaxFramePixels;
    m.timeBase = av_q2d(stream->time_base);
    m.startTime = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240) {
            m.frameDuration = 1.0 / av_q2d(rate);
            break;
        }
    }
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        m.duration = double(stream->duration) * m.timeBase;
    else if (m.format->duration != AV_NOPTS_VALUE && m.format->duration > 0)
        m.duration = double(m.format->duration) / AV_TIME_BASE;
    return true;
}

// The last decoded frame's size: the decoder's is already the next one's when the size changes in
// the middle of a stream and frames of the old size are still on their way out.
int TextureVideo::width() const {
    return media_ ? (media_->frame->width > 0 ? media_->frame->width : media_->decoder->width) : 0;
}
int TextureVideo::height() const {
    return media_ ? (media_->frame->height > 0 ? media_->frame->height : media_->decoder->height) : 0;
}
double TextureVideo::frameDuration() const { return media_ ? media_->frameDuration : 1.0 / 24.0; }

bool TextureVideo::isStill() const {
    if (!media_) return false;
    // FFmpeg reads pictures through its image demuxers: "image2" for numbered files, "<codec>_pipe"
    // for one file known by its content.
    const std::string_view demuxer = media_->format->iformat->name;
    constexpr std::string_view kPipe = "_pipe";
    return demuxer == "image2" ||
           (demuxer.size() > kPipe.size() && demuxer.substr(demuxer.size() - kPipe.size()) == kPipe);
}

bool TextureVideo::droppedLargeFrames() const { return media_ && media_->droppedLarge; }

bool TextureVideo::decode(double& time) {
    if (!media_) return false;
    Media& m = *media_;
    for (;;) {
        const int received = avcodec_receive_frame(m.decoder, m.frame);
        if (received == 0 && (m.frame->width > kMaxFrameSide || m.frame->height > kMaxFrameSide)) {
            m.droppedLarge = true;
            av_frame_unref(m.frame);
            continue;
        }
        if (received == 0) {
            const std::int64_t stamp = m.frame->best_effort_timestamp;
            time = stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp - m.startTime) * m.timeBase;
            return true;
        }
        if (received != AVERROR(EAGAIN) && received != AVERROR_EOF) m.broken = true;
        if (received != AVERROR(EAGAIN) || m.draining) return false;
        const int read = av_read_frame(m.format, m.packet);
        if (read < 0) {
            // The end (or a broken file): drain the frames still inside the decoder.
            if (read != AVERROR_EOF) m.broken = true;
            avcodec_send_packet(m.decoder, nullptr);
            m.draining = true;
            continue;
        }
        if (m.packet->stream_index == m.stream) {
            const int sent = avcodec_send_packet(m.decoder, m.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) m.broken = true;
        }
        av_packet_unref(m.packet);
    }
}

bool TextureVideo::convert(std::uint8_t* pixels, std::size_t bytesPerRow, int width, int height) {
    if (!media_) return false;
    Media& m = *media_;
    const AVFrame& f = *m.frame;
    SwsContext* scaler = sws_getCachedContext(m.scaler, f.width, f.height, AVPixelFormat(f.format), width,
                                              height, AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    m.scaler = scaler;
    // Y'CbCr by the matrix and range the stream names (HD video is BT.709), not the scaler's BT.601
    // video-range default; an unnamed matrix keeps that default.
    const auto inputs =
        std::array{f.width, f.height, f.format, width, height, int(f.colorspace), int(f.color_range)};
    if (inputs != m.scalerInputs) {
        int *inverse = nullptr, *table = nullptr;
        int sourceFull = 0, destinationFull = 0, brightness = 0, contrast = 0, saturation = 0;
        if (sws_getColorspaceDetails(scaler, &inverse, &sourceFull, &table, &destinationFull, &brightness,
                                     &contrast, &saturation) >= 0) {
            if (f.color_range == AVCOL_RANGE_JPEG) sourceFull = 1;
            if (f.color_range == AVCOL_RANGE_MPEG) sourceFull = 0;
            sws_setColorspaceDetails(scaler, sws_getCoefficients(f.colorspace), sourceFull, table,
                                     destinationFull, brightness, contrast, saturation);
        }
        m.scalerInputs = inputs;
    }
    // Rows 64-byte aligned, and one row to spare after the last.
    const std::size_t scaledRow = (std::size_t(width) * 4 + 63) / 64 * 64;
    m.scaled.resize(scaledRow * (std::size_t(height) + 1) + 64);
    std::uint8_t* aligned =
        m.scaled.data() + (64 - reinterpret_cast<std::uintptr_t>(m.scaled.data()) % 64) % 64;
    std::uint8_t* planes[4] = {aligned, nullptr, nullptr, nullptr};
    const int strides[4] = {int(scaledRow), 0, 0, 0};
    if (sws_scale(m.scaler, f.data, f.linesize, 0, f.height, planes, strides) <= 0) return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + std::size_t(y) * bytesPerRow, aligned + std::size_t(y) * scaledRow,
                    std::size_t(width) * 4);
    // Straight alpha from the file, premultiplied for filtering.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(f.format));
    if (descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels + std::size_t(y) * bytesPerRow;
            for (int x = 0; x < width; ++x) {
                std::uint8_t* t = row + std::size_t(x) * 4;
                for (int c = 0; c < 3; ++c)
                    t[c] = std::uint8_t((t[c] * t[3] + 127) / 255);
            }
        }
    }
    return true;
}

std::vector<std::uint8_t> TextureVideo::colourProfile() const {
    if (!media_) return {};
    const AVFrameSideData* profile = av_frame_get_side_data(media_->frame, AV_FRAME_DATA_ICC_PROFILE);
    if (!profile || !profile->data) return {};
    return std::vector<std::uint8_t>(profile->data, profile->data + profile->size);
}

bool TextureVideo::rewind() { return seek(0); }

double TextureVideo::duration() const { return media_ ? media_->duration : 0; }

bool TextureVideo::broken() const { return media_ && media_->broken; }

bool TextureVideo::seek(double time) {
    if (!media_) return false;
    Media& m = *media_;
    const std::int64_t stamp =
        m.startTime + (m.timeBase > 0 ? std::int64_t(std::max(0.0, time) / m.timeBase) : 0);
    if (av_seek_frame(m.format, m.stream, stamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(m.format, -1, INT64_MIN, 0, INT64_MAX, 0) < 0)
        return false;
    avcodec_flush_buffers(m.decoder);
    m.draining = false;
    m.broken = false;
    return true;
}

} // namespace qlet::engine
