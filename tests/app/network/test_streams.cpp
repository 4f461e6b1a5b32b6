/*
 * Builds the test fixtures for the network code: pictures with a fixed moving pattern, a real
 * encoder and muxer run that turns them into access units and MPEG transport stream bytes, quality
 * measures against decoded buffers, and a free loopback port. encodeStream asks makePicture for
 * each frame, copies it into an AVFrame with fill, and drains the encoder after every frame and
 * once more after the flush. Each packet it drains is kept both as a TransportVideoUnit and as
 * muxer input, and the muxer's write callback collect appends the muxed bytes to the same
 * EncodedStream. bestMatch scores each candidate with psnr on luma.
 */
#include "test_streams.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace tavrilo::network::fixtures {

// The values are on the 8-bit scale and multiplied by 4 for 10-bit, so both depths carry the same
// pattern in their low bits: the highest luma value 128 + 80 = 208 becomes 832, which is within
// 1023.
SourcePicture makePicture(int width, int height, int bitDepth, int index) {
    SourcePicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitDepth = bitDepth;
    const double scale = bitDepth == 10 ? 4.0 : 1.0;
    // Chroma planes are half size rounded up, so odd sizes keep their last column and row: a width
    // of 321 gives 161 chroma columns.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    picture.y.resize(std::size_t(width * height));
    picture.cb.resize(std::size_t(cw * ch));
    picture.cr.resize(std::size_t(cw * ch));
    // Smooth waves that move with the index, so every picture differs from its neighbours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.y[std::size_t(y * width + x)] = std::uint16_t(std::lround(
                scale * (128.0 + 80.0 * std::sin((x + 6.0 * index) / 13.0) * std::cos(y / 17.0))));
    // Chroma depends on only one coordinate each (x for Cb, y for Cr) and moves with the index at
    // its own rate.
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            picture.cb[std::size_t(y * cw + x)] =
                std::uint16_t(std::lround(scale * (128.0 + 40.0 * std::sin(x / 11.0 + index / 5.0))));
            picture.cr[std::size_t(y * cw + x)] =
                std::uint16_t(std::lround(scale * (128.0 + 40.0 * std::cos(y / 9.0 - index / 7.0))));
        }
    return picture;
}

namespace {

// libavformat write callback: opaque is the EncodedStream's transportStream vector, and returning
// size reports every byte as written.
int collect(void* opaque, std::uint8_t* bytes, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(opaque);
    out->insert(out->end(), bytes, bytes + size);
    return size;
}

// Copies the planar source into the frame row by row using linesize as the stride. 8-bit samples
// are stored as bytes, and any other depth as 16-bit words holding the value in their low bits, as
// the little-endian 10-bit formats expect.
void fill(AVFrame* frame, const SourcePicture& picture, bool chroma422) {
    const int cw = (picture.width + 1) / 2, ch = (picture.height + 1) / 2;
    const auto put = [&](int plane, const std::vector<std::uint16_t>& values, int w, int h) {
        // For 4:2:2 the chroma planes have the full picture height, and row y reads source row y /
        // 2, so a 240-row picture reads each of the 120 chroma source rows twice.
        const int rows = plane > 0 && chroma422 ? picture.height : h;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < w; ++x) {
                const int from = plane > 0 && chroma422 ? y / 2 : y;
                std::uint16_t v = values[std::size_t(from * w + x)];
                if (picture.bitDepth == 8)
                    frame->data[plane][y * frame->linesize[plane] + x] = std::uint8_t(v);
                else
                    reinterpret_cast<std::uint16_t*>(frame->data[plane] + y * frame->linesize[plane])[x] = v;
            }
    };
    put(0, picture.y, picture.width, picture.height);
    put(1, picture.cb, cw, ch);
    put(2, picture.cr, cw, ch);
}

} // namespace

// Returns an empty or partial stream, after ADD_FAILURE, if the encoder is missing or does not
// open; later libav failures after that point are reported only for the header.
EncodedStream encodeStream(const StreamSettings& settings) {
    EncodedStream stream;
    const bool hevc = settings.codec == TransportVideoUnit::Codec::hevc;
    const AVCodec* encoder = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
    if (!encoder) {
        ADD_FAILURE() << "encoder missing";
        return stream;
    }
    AVCodecContext* context = avcodec_alloc_context3(encoder);
    context->width = settings.width;
    context->height = settings.height;
    // One tick per frame at 25 fps, so frame i has pts i, and unit times become i * 3600 in 90 kHz
    // ticks.
    context->time_base = {1, 25};
    context->framerate = {25, 1};
    if (settings.chroma422)
        context->pix_fmt = settings.bitDepth == 10 ? AV_PIX_FMT_YUV422P10LE : AV_PIX_FMT_YUV422P;
    else
        context->pix_fmt = settings.bitDepth == 10 ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
    context->gop_size = settings.keyInterval;
    context->color_range = settings.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_BT709;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    // With B-frames the encoder reorders its output, so units come out in decoding order and their
    // PTS values are not monotonic.
    context->max_b_frames = settings.bFrames ? 2 : 0;
    av_opt_set(context->priv_data, "preset", "veryfast", 0);
    av_opt_set(context->priv_data, "crf", "14", 0);
    // zerolatency is set only without B-frames.
    if (!settings.bFrames) av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    if (hevc) {
        // x265 gets its key interval and scene-cut setting through its own parameter string (a
        // fixed keyint of 10 here), and without B-frames it is also told bframes=0.
        av_opt_set(context->priv_data, "x265-params",
                   settings.bFrames ? "log-level=error:keyint=10:min-keyint=10:scenecut=0"
                                    : "log-level=error:keyint=10:min-keyint=10:scenecut=0:bframes=0",
                   0);
    } else {
        // Without scene-cut detection, libx264 places key frames only by gop_size.
        av_opt_set(context->priv_data, "x264-params", "scenecut=0", 0);
    }
    if (avcodec_open2(context, encoder, nullptr) < 0) {
        ADD_FAILURE() << "encoder did not open";
        avcodec_free_context(&context);
        return stream;
    }

    AVFormatContext* muxer = nullptr;
    avformat_alloc_output_context2(&muxer, nullptr, "mpegts", nullptr);
    const int ioSize = 4096;
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(ioSize));
    // Write-only I/O (write flag 1) with no seek callback: every buffer flush goes through collect
    // into stream.transportStream.
    muxer->pb = avio_alloc_context(ioBuffer, ioSize, 1, &stream.transportStream, nullptr, collect, nullptr);
    AVStream* video = avformat_new_stream(muxer, nullptr);
    avcodec_parameters_from_context(video->codecpar, context);
    // avformat_write_header may adjust this time base, so drain rescales packets to
    // video->time_base after the header is written.
    video->time_base = {1, 90000};
    if (avformat_write_header(muxer, nullptr) < 0) ADD_FAILURE() << "muxer did not start";

    AVFrame* frame = av_frame_alloc();
    frame->format = context->pix_fmt;
    frame->width = settings.width;
    frame->height = settings.height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // The unit is recorded before av_packet_rescale_ts changes the packet's timestamps, so its
    // time is converted from the encoder's time base, for example pts 3 gives 3 * 90000 / 25 =
    // 10800.
    const auto drain = [&] {
        while (avcodec_receive_packet(context, packet) >= 0) {
            TransportVideoUnit unit;
            unit.codec = settings.codec;
            unit.data.assign(packet->data, packet->data + packet->size);
            unit.time = av_rescale_q(packet->pts, context->time_base, {1, 90000});
            stream.units.push_back(std::move(unit));
            av_packet_rescale_ts(packet, context->time_base, video->time_base);
            packet->stream_index = 0;
            av_write_frame(muxer, packet);
            av_packet_unref(packet);
        }
    };
    for (int i = 0; i < settings.frames; ++i) {
        SourcePicture picture =
            makePicture(settings.width, settings.height, settings.bitDepth, settings.firstIndex + i);
        // The encoder may still hold references to the previous frame's buffers, so the frame is
        // made writable before it is overwritten.
        av_frame_make_writable(frame);
        fill(frame, picture, settings.chroma422);
        frame->pts = i;
        // Leaves the frame type to the encoder, so key frames follow the GOP settings.
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        avcodec_send_frame(context, frame);
        drain();
        stream.pictures.push_back(std::move(picture));
    }
    // Flushing with a null frame makes the encoder release the packets it held back, for example
    // for B-frame reordering; the final drain adds them.
    avcodec_send_frame(context, nullptr);
    drain();
    av_write_trailer(muxer);
    av_freep(&muxer->pb->buffer); // the I/O context may have replaced the buffer it was given
    avio_context_free(&muxer->pb);
    avformat_free_context(muxer);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return stream;
}

// Only the luma plane is planar; both chroma components come from plane 1, where Cb and Cr
// alternate, so sample x of component 1 or 2 sits at 2 * x or 2 * x + 1. The source is indexed
// with the decoded plane's width, so the two must agree.
double psnr(const platform::PixelBuffer& decoded, const SourcePicture& source, int component) {
    const bool tenBit = decoded.description().bitsPerComponent == 10;
    const int plane = component == 0 ? 0 : 1;
    const int width = decoded.planeWidth(plane), height = decoded.planeHeight(plane);
    const std::vector<std::uint16_t>& values = component == 0   ? source.y
                                               : component == 1 ? source.cb
                                                                : source.cr;
    double squares = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = decoded.planeData(plane) + decoded.bytesPerRow(plane) * std::size_t(y);
        for (int x = 0; x < width; ++x) {
            const int at = component == 0 ? x : 2 * x + (component - 1);
            // Both sides on the 8-bit scale: 10-bit words hold their value in the high ten bits.
            const double got = tenBit ? reinterpret_cast<const std::uint16_t*>(row)[at] / 256.0 : row[at];
            const double want = source.bitDepth == 10 ? values[std::size_t(y * width + x)] / 4.0
                                                      : values[std::size_t(y * width + x)];
            squares += (got - want) * (got - want);
        }
    }
    const double mse = squares / (double(width) * height);
    // A zero error would make the logarithm infinite, so identical planes report a fixed 99 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Pictures of another size are skipped. The first candidate is always taken, and ties keep the
// earlier index because the comparison is strict. The index stays -1 when no picture has the
// decoded size.
Match bestMatch(const platform::PixelBuffer& decoded, const std::vector<SourcePicture>& pictures) {
    Match best;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].width != decoded.width() || pictures[i].height != decoded.height()) continue;
        const double value = psnr(decoded, pictures[i], 0);
        if (best.index < 0 || value > best.psnr) best = {int(i), value};
    }
    return best;
}

std::uint16_t freeLoopbackPort() {
    // Binding to port 0 lets the kernel choose a free port, and getsockname reads back which port
    // it chose; the port is released again when the socket closes.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ADD_FAILURE() << "no free port";
    ::close(probe);
    // If the bind or lookup fails, sin_port is still 0, so 0 is returned.
    return ntohs(address.sin_port);
}

} // namespace tavrilo::network::fixtures
