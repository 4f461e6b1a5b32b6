/*
 * Plays a video or picture file as a camera through FFmpeg. FileCaptureSystem lists one device for
 * the file: probeLocked opens it with a MediaReader, decodes the first picture, and caches the
 * resulting description until the file's modification time changes. openSession builds a
 * CaptureSession around a FileSource, which reopens the file at begin with its own MediaReader,
 * then on each next waits until the frame is due, decodes the following frame (looping at the end
 * of the file) and converts it with swscale into NV12 pool buffers tagged with the colour the
 * stream declares. A file of a single picture is decoded once and copied after that.
 */
#include "platform/video/capture_file.h"

#include "platform/log/log.h"
#include "platform/video/ffmpeg_log.h"

#include <array>
#include <cmath>
#include <cstring>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace tavrilo::platform {

namespace {

// Rate for still pictures, and for videos whose declared rate is missing or out of range.
constexpr double kPictureRate = 30.0;

// The buffer is zero-filled so the text stays terminated even if av_strerror writes nothing.
std::string avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's reason for `code`: a system error by its number, one of FFmpeg's own in its words.
text::Argument ffmpegReason(int code) {
    // FFmpeg's own codes are tags of four letters, far below the negated system error numbers.
    if (code < 0 && code > -4096) return text::osError(-code);
    // Other codes, such as end of file or invalid data, go by FFmpeg's own text.
    return text::name(avErrorText(code));
}

// A camera file that failed with FFmpeg's `code`.
text::Message fileFailure(const std::filesystem::path& file, int code) {
    return text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: %2"), text::path(file),
                         ffmpegReason(code));
}

// The system's reason of `status` as its code, any other category's in its own words.
text::Argument systemReason(const std::error_code& status) {
    if (status.category() == std::generic_category() || status.category() == std::system_category())
        return text::osError(status.value());
    return text::name(status.message());
}

// Same steady clock as the presentation times sessions receive.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What an opened file tells: its size, playback rate, whether it is a still picture, and the
// colour frames are tagged with.
struct StreamFacts {
    int width = 0;
    int height = 0;
    double rate = kPictureRate;
    bool picture = false;
    ColorAttachments colour;
};

// Grey here means fewer than three components, so grey with alpha counts too; an unknown format is
// neither.
bool isRgbOrGrey(AVPixelFormat format) {
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(format);
    return description && ((description->flags & AV_PIX_FMT_FLAG_RGB) || description->nb_components < 3);
}

// The 'J' formats mark full-range Y'CbCr whatever the range field says.
bool isJpegRange(AVPixelFormat format) {
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P ||
           format == AV_PIX_FMT_YUVJ440P || format == AV_PIX_FMT_YUVJ411P;
}

// The colour description frames are delivered with. Y'CbCr sources keep their values (the conversion
// only repacks and subsamples); RGB and grey sources are converted with BT.601 weights to full range.
ColorAttachments colourFor(const AVCodecParameters& parameters) {
    const auto format = AVPixelFormat(parameters.format);
    ColorAttachments colour;
    if (isRgbOrGrey(format)) {
        colour.range = ColorRange::full;
        colour.matrix = kMatrixBt601;
        colour.transfer = kTransferSrgb;
        colour.primaries = kColorPrimariesBt709;
        return colour;
    }
    const bool full = parameters.color_range == AVCOL_RANGE_JPEG || isJpegRange(format);
    colour.range = full ? ColorRange::full : ColorRange::video;
    switch (parameters.color_space) {
    case AVCOL_SPC_BT709:
        colour.matrix = kMatrixBt709;
        break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        colour.matrix = kMatrixBt601;
        break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        colour.matrix = kMatrixBt2020;
        break;
    default:
        // An unspecified matrix is guessed from the height: 720 rows and more take BT.709, 640x480
        // takes BT.601.
        colour.matrix = parameters.height >= 720 ? kMatrixBt709 : kMatrixBt601;
    }
    switch (parameters.color_trc) {
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_SMPTE170M:
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
        colour.transfer = kTransferBt709;
        break;
    case AVCOL_TRC_IEC61966_2_1:
        colour.transfer = kTransferSrgb;
        break;
    case AVCOL_TRC_SMPTE2084:
        colour.transfer = kTransferPq;
        break;
    case AVCOL_TRC_ARIB_STD_B67:
        colour.transfer = kTransferHlg;
        break;
    default:
        // An unspecified transfer follows the range: full-range sources take sRGB, video-range
        // ones BT.709.
        colour.transfer = full ? kTransferSrgb : kTransferBt709;
    }
    // Only BT.2020 primaries are kept; anything else is tagged BT.709.
    colour.primaries =
        parameters.color_primaries == AVCOL_PRI_BT2020 ? kColorPrimariesBt2020 : kColorPrimariesBt709;
    return colour;
}

// One open file: demuxer, decoder and the frame last decoded. Reading loops back to the start at the
// end of the file.
class MediaReader {
public:
    // `reportBadPackets` false: a packet the decoder refuses is not logged (a probe, whose failure
    // the caller reports).
    explicit MediaReader(bool reportBadPackets = true) : reportedBadPacket_(!reportBadPackets) {}
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;
    // Runs after an open that failed part way as well; FFmpeg's free functions do nothing for a
    // pointer still null.
    ~MediaReader() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&format_);
    }

    bool open(const std::filesystem::path& file, text::Message& error) {
        const std::string name = file.string();
        // The name is a path and nothing else: no network or other protocol, not even for files a
        // playlist inside it names.
        AVDictionary* options = nullptr;
        // Together with the "file:" prefix, a name holding a colon is read as a local path and
        // never as another protocol.
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const std::string url = "file:" + name;
        const int opened = avformat_open_input(&format_, url.c_str(), nullptr, &options);
        // Options the open did not consume remain in the dictionary and are freed here.
        av_dict_free(&options);
        if (int code = opened; code < 0) {
            error = fileFailure(file, code);
            return false;
        }
        // Reads the start of the file to fill in codec parameters such as size and rate.
        if (int code = avformat_find_stream_info(format_, nullptr); code < 0) {
            error = fileFailure(file, code);
            return false;
        }
        const AVCodec* codec = nullptr;
        // Picks the preferred video stream and finds its decoder in the same call.
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) {
            error = text::Message(
                QT_TRANSLATE_NOOP("Message", "camera file %1: no video stream that can be decoded"),
                text::path(file));
            return false;
        }
        const AVStream* stream = format_->streams[stream_];
        decoder_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!decoder_ || !frame_ || !packet_ ||
            avcodec_parameters_to_context(decoder_, stream->codecpar) < 0) {
            error = text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: out of memory"),
                                  text::path(file));
            return false;
        }
        if (int code = avcodec_open2(decoder_, codec, nullptr); code < 0) {
            error = fileFailure(file, code);
            return false;
        }
        const AVCodecParameters& parameters = *stream->codecpar;
        // The size must fit PixelBuffer's limits, or no pool buffer could be made for it.
        if (parameters.width < 1 || parameters.height < 1 || parameters.width > PixelBuffer::kMaxDimension ||
            parameters.height > PixelBuffer::kMaxDimension) {
            error = text::Message(
                QT_TRANSLATE_NOOP("Message", "camera file %1: picture size %2x%3 is not usable"),
                text::path(file), text::number(parameters.width), text::number(parameters.height));
            return false;
        }
        facts_.width = parameters.width;
        facts_.height = parameters.height;
        facts_.colour = colourFor(parameters);
        // Image demuxers are named "image2..." or end in "_pipe": "png_pipe" counts as a picture,
        // "mov,mp4,m4a,3gp,3g2,mj2" does not.
        const std::string demuxer = format_->iformat->name;
        facts_.picture = demuxer.find("image2") != std::string::npos ||
                         (demuxer.size() > 5 && demuxer.compare(demuxer.size() - 5, 5, "_pipe") == 0);
        facts_.rate = kPictureRate;
        if (!facts_.picture) {
            // The average rate is tried before the base rate; 30000/1001, about 29.97, is taken,
            // while 0/0 or anything outside 1 to 240 falls through and leaves kPictureRate.
            for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
                if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240) {
                    facts_.rate = av_q2d(rate);
                    break;
                }
            }
        }
        // Kept for the messages nextFrame writes.
        name_ = name;
        return true;
    }

    const StreamFacts& facts() const { return facts_; }

    // The next frame in file order, from the start again after the last one. False with a sentence
    // when the file yields no frame at all or cannot be read again.
    const AVFrame* nextFrame(text::Message& error) {
        // Each call seeks back at most once, so a file that yields nothing after the seek ends in
        // an error instead of looping.
        bool restarted = false;
        for (;;) {
            // 0 gives a frame, EAGAIN asks for another packet, and end of file comes once the
            // decoder has been drained.
            const int received = avcodec_receive_frame(decoder_, frame_);
            if (received == 0) {
                ++framesInPass_;
                return frame_;
            }
            if (received == AVERROR(EAGAIN)) {
                const int read = av_read_frame(format_, packet_);
                if (read == AVERROR_EOF) {
                    // A null packet switches the decoder to draining: it hands out the frames it
                    // still holds, then reports end of file.
                    avcodec_send_packet(decoder_, nullptr); // drain the frames still inside
                    continue;
                }
                if (read < 0) {
                    error = fileFailure(name_, read);
                    return nullptr;
                }
                // Packets of other streams, such as audio, are dropped unread.
                if (packet_->stream_index == stream_) {
                    const int sent = avcodec_send_packet(decoder_, packet_);
                    // A refused packet is skipped and decoding goes on; it is logged once per
                    // reader, and a probe reader starts as already reported so it never logs.
                    if (sent < 0 && sent != AVERROR(EAGAIN) && !reportedBadPacket_) {
                        log(LogLevel::Warning, "capture", "camera file " + name_ + ": " + avErrorText(sent));
                        reportedBadPacket_ = true;
                    }
                }
                // Releases the packet's data so packet_ can be filled again.
                av_packet_unref(packet_);
                continue;
            }
            if (received != AVERROR_EOF) {
                error = fileFailure(name_, received);
                return nullptr;
            }
            // The end of the file: a pass without a frame means none will ever come.
            if (framesInPass_ == 0 || restarted) {
                error =
                    text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: no picture could be decoded"),
                                  text::path(name_));
                return nullptr;
            }
            // Set at the first end of file only; a later pass does not change it.
            if (firstPassFrames_ == 0) firstPassFrames_ = framesInPass_;
            framesInPass_ = 0;
            restarted = true;
            // Seeks to the keyframe at or before time 0; if the demuxer cannot, avformat_seek_file
            // is allowed to land anywhere up to 0.
            if (int code = av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD); code < 0) {
                if (int again = avformat_seek_file(format_, -1, INT64_MIN, 0, INT64_MAX, 0); again < 0) {
                    error =
                        text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: cannot start again: %2"),
                                      text::path(name_), ffmpegReason(again));
                    return nullptr;
                }
            }
            // Flushing clears the decoder's draining state so it takes packets again after the
            // seek.
            avcodec_flush_buffers(decoder_);
        }
    }

    // Frames of the first complete pass, or 0 while it has not finished.
    int firstPassFrames() const { return firstPassFrames_; }

private:
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    StreamFacts facts_;
    std::string name_;
    int framesInPass_ = 0;
    int firstPassFrames_ = 0;
    bool reportedBadPacket_ = false;
};

// Both buffers must share format and size; each row copies only the pixel bytes, honouring each
// buffer's own stride.
void copyBuffer(const PixelBuffer& from, PixelBuffer& to) {
    for (int plane = 0; plane < from.planeCount(); ++plane) {
        const std::size_t row =
            std::size_t(from.planeWidth(plane)) * std::size_t(from.bytesPerElement(plane));
        for (int y = 0; y < from.planeHeight(plane); ++y)
            std::memcpy(to.planeData(plane) + to.bytesPerRow(plane) * std::size_t(y),
                        from.planeData(plane) + from.bytesPerRow(plane) * std::size_t(y), row);
    }
}

class FileSource : public CaptureSource {
public:
    explicit FileSource(std::filesystem::path file) : file_(std::move(file)) {}
    // The scaler lives as long as the source, so its cached context survives end and begin.
    ~FileSource() override { sws_freeContext(scaler_); }

    bool begin(const CaptureFormat& format, double rate, text::Message& error) override {
        // Releases a previous stream's reader and buffers, so begin may be called again.
        end();
        auto reader = std::make_unique<MediaReader>();
        // Each start opens the file afresh instead of reusing the probe's reader.
        if (!reader->open(file_, error)) return false;
        const StreamFacts& facts = reader->facts();
        // The file is compared with the format it was listed with; a file replaced by one of
        // another size fails here.
        if (facts.width != format.width || facts.height != format.height) {
            error = text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1 changed since it was listed"),
                                  text::path(file_));
            return false;
        }
        reader_ = std::move(reader);
        // Same rule as probeLocked, so buffers carry the pixel format the listed format names.
        const FourCharCode delivered =
            facts.colour.range == ColorRange::full ? kPixelFormat420f : kPixelFormat420v;
        pool_ = std::make_unique<PixelBufferPool>(delivered, facts.width, facts.height);
        // Rate 0 takes the file's own rate: a 25 fps video gives frames 0.04 s apart.
        interval_ = 1.0 / (rate > 0 ? rate : facts.rate);
        due_ = monotonicSeconds();
        // A picture kept from an earlier start is dropped, so the file is decoded again.
        still_.reset();
        return true;
    }

    Next next(std::chrono::milliseconds timeout) override {
        if (!reader_)
            return {nullptr, 0,
                    text::Message(QT_TRANSLATE_NOOP("Message", "camera file: the stream is not running"))};
        double now = monotonicSeconds();
        if (now < due_) {
            const double wait = std::min(due_ - now, std::chrono::duration<double>(timeout).count());
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            now = monotonicSeconds();
            // An empty result means no frame within the timeout; the session polls again.
            if (now < due_) return {};
        }
        // Late by more than a frame (a paused machine): start the beat again instead of catching up.
        due_ = now - due_ > interval_ ? now + interval_ : due_ + interval_;

        PixelBufferResult made = pool_->makeBuffer();
        if (!made) return {nullptr, 0, noFrameBuffer(made.error)};
        made.buffer->setColorAttachments(reader_->facts().colour);
        // A kept picture is copied into each new pool buffer without touching the decoder.
        if (still_) {
            copyBuffer(*still_, *made.buffer);
            return {std::move(made.buffer), now, {}};
        }
        text::Message error;
        const AVFrame* frame = reader_->nextFrame(error);
        if (!frame) return {nullptr, 0, error};
        if (!convert(*frame, *made.buffer, error)) return {nullptr, 0, error};
        // A file of one picture repeats it without decoding it again.
        if (reader_->facts().picture || reader_->firstPassFrames() == 1) {
            // The kept copy is made outside the pool, so it does not hold one of the pool's
            // buffers for good; if it cannot be made, the picture is simply decoded again next
            // time.
            PixelBufferResult kept =
                PixelBuffer::make(made.buffer->format(), made.buffer->width(), made.buffer->height());
            if (kept) {
                copyBuffer(*made.buffer, *kept.buffer);
                still_ = std::move(kept.buffer);
            }
        }
        return {std::move(made.buffer), now, {}};
    }

    void end() override {
        reader_.reset();
        pool_.reset();
        still_.reset();
    }

private:
    bool convert(const AVFrame& frame, PixelBuffer& target, text::Message& error) {
        const auto format = AVPixelFormat(frame.format);
        // Returns the same context while the inputs are unchanged, else replaces it; output is
        // NV12 at the target's size.
        scaler_ =
            sws_getCachedContext(scaler_, frame.width, frame.height, format, target.width(), target.height(),
                                 AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler_) {
            const char* pixels = av_get_pix_fmt_name(format);
            error = pixels ? text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: cannot convert %2"),
                                           text::path(file_), text::name(pixels))
                           : text::Message(QT_TRANSLATE_NOOP(
                                               "Message", "camera file %1: cannot convert this pixel format"),
                                           text::path(file_));
            return false;
        }
        // sws_getCachedContext may rebuild the context at the same address: what it was built for
        // tells whether its colour details are still set.
        const std::array<int, 5> inputs{frame.width, frame.height, frame.format, target.width(),
                                        target.height()};
        // Colour details are set once per change of source size, format or target size.
        if (inputs != configured_) {
            // Y'CbCr keeps its range and matrix; RGB is converted with the matrix the frames declare.
            const ColorAttachments& colour = reader_->facts().colour;
            // RGB and grey sources are always full range, as are 'J' formats and sources declaring
            // full range.
            const int sourceFull =
                isRgbOrGrey(format) || isJpegRange(format) || colour.range == ColorRange::full;
            // Target range follows the delivered format: '420f' full, '420v' video.
            const int targetFull = colour.range == ColorRange::full;
            const int* coefficients = sws_getCoefficients(colour.matrix == kMatrixBt709    ? SWS_CS_ITU709
                                                          : colour.matrix == kMatrixBt2020 ? SWS_CS_BT2020
                                                                                           : SWS_CS_ITU601);
            // The same matrix on both sides leaves Y'CbCr values unconverted; brightness 0 and
            // contrast and saturation of 1 << 16, which is 1.0 in swscale's 16.16 fixed point,
            // leave levels unchanged.
            sws_setColorspaceDetails(scaler_, coefficients, sourceFull, coefficients, targetFull, 0, 1 << 16,
                                     1 << 16);
            configured_ = inputs;
        }
        // NV12 has two planes, luma and interleaved Cb Cr; the other slots stay empty.
        std::uint8_t* planes[4] = {target.planeData(0), target.planeData(1), nullptr, nullptr};
        int strides[4] = {int(target.bytesPerRow(0)), int(target.bytesPerRow(1)), 0, 0};
        // sws_scale returns the height of the output it wrote; 0 or less means nothing was
        // converted.
        if (sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0) {
            error =
                text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: a frame could not be converted"),
                              text::path(file_));
            return false;
        }
        return true;
    }

    std::filesystem::path file_;
    std::unique_ptr<MediaReader> reader_;
    std::unique_ptr<PixelBufferPool> pool_;
    SwsContext* scaler_ = nullptr;
    std::array<int, 5> configured_{}; // source size and format, target size the colour details are set for
    double interval_ = 1.0 / kPictureRate;
    double due_ = 0;
    std::shared_ptr<PixelBuffer> still_;
};

} // namespace

FileCaptureSystem::FileCaptureSystem(std::filesystem::path file) {
    installFfmpegLogBridge();
    std::error_code error;
    // The absolute, normalised path makes the device's id the same however the file was named; if
    // it cannot be made, the path is kept as given.
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    file_ = error ? file : absolute.lexically_normal();
}

// The caller holds lock_; the result and its error are cached against the file's modification
// time.
std::optional<CaptureDeviceInfo> FileCaptureSystem::probeLocked(text::Message& error) {
    std::error_code status;
    // A missing or unreadable file fails and clears the cache, so the file is opened anew once it
    // is back.
    const auto time = std::filesystem::last_write_time(file_, status);
    if (status) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "camera file %1: %2"), text::path(file_),
                              systemReason(status));
        probedOnce_ = false;
        return std::nullopt;
    }
    // Unchanged since the last probe: the earlier answer is returned, a failed one included,
    // without opening the file.
    if (probedOnce_ && time == probedTime_) {
        error = probeError_;
        return probed_;
    }
    probedOnce_ = true;
    probedTime_ = time;
    // Cleared first, so a failure below leaves a cached empty result alongside its reason.
    probed_.reset();
    probeError_ = {};
    // Opened and its first picture decoded, so a file that cannot play fails here, when the camera
    // starts, and not later on the streaming thread. Nothing is logged: the reason goes back to the
    // caller, who says it.
    MediaReader reader(false);
    // A file that opens but yields no decodable picture fails here too.
    if (!reader.open(file_, probeError_) || !reader.nextFrame(probeError_)) {
        error = probeError_;
        return std::nullopt;
    }
    const StreamFacts& facts = reader.facts();
    CaptureDeviceInfo info = unprobedDevice();
    CaptureFormat format;
    format.width = facts.width;
    format.height = facts.height;
    format.pixelFormat = facts.colour.range == ColorRange::full ? kPixelFormat420f : kPixelFormat420v;
    // The subtype equals the delivered format, so the format counts as native 4:2:0.
    format.mediaSubtype = format.pixelFormat;
    // A single discrete rate: the file's rate, or kPictureRate for pictures.
    format.frameRateRanges = {{facts.rate, facts.rate}};
    info.formats.push_back(format);
    probed_ = info;
    return probed_;
}

// Built from the path alone, so the id is the same whether or not the file could be probed.
CaptureDeviceInfo FileCaptureSystem::unprobedDevice() const {
    CaptureDeviceInfo info;
    info.uniqueID = "file:" + file_.string();
    info.name = file_.filename().string();
    // A path ending in a separator has an empty file name, so the whole path is shown.
    if (info.name.empty()) info.name = file_.string(); // a path that ends in a separator
    info.isFile = true;
    return info;
}

std::vector<CaptureDeviceInfo> FileCaptureSystem::devices() {
    std::lock_guard guard(lock_);
    text::Message error;
    std::optional<CaptureDeviceInfo> device = probeLocked(error);
    // The device is always listed; when the probe fails it has no formats, and the reason is
    // dropped.
    return {device ? *device : unprobedDevice()};
}

CaptureSessionResult FileCaptureSystem::openSession(const std::string& uniqueID) {
    std::lock_guard guard(lock_);
    // An id for any other path is refused before the file is touched.
    if (uniqueID != unprobedDevice().uniqueID) return {nullptr, noCameraWithID(uniqueID)};
    text::Message error;
    std::optional<CaptureDeviceInfo> device = probeLocked(error);
    if (!device) return {nullptr, error};
    // The session gets the probed description; FileSource opens the file again at begin and checks
    // its size against it.
    return {std::make_unique<CaptureSession>(*device, std::make_unique<FileSource>(file_)), {}};
}

} // namespace tavrilo::platform
