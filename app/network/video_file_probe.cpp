/*
 * Opens a local file with libavformat, picks its first video stream that is not an attached
 * picture, and checks that a decoder exists and that the frame size is positive. It then turns
 * that stream's codec parameters into at most one VideoFormatDescription. probeVideoFile runs
 * these steps in order and returns at the first failure with result and error filled in; describe
 * and mediaSubType run only once a stream has been accepted. describe takes one of two paths.
 * Annex B extradata is split into parameter sets and rebuilt into a record by
 * makeVideoFormatDescription. Extradata that begins with version byte 1 is copied as an extension
 * atom.
 */
#include "app/network/video_file_probe.h"

#include "app/network/stream_video_decoder.h"
#include "platform/video/ffmpeg_log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <memory>
#include <optional>

namespace tavrilo::network {

namespace {

// Deleter for the unique_ptr in probeVideoFile: avformat_close_input needs the address of a
// pointer, so it takes the parameter's own copy. It is attached only after a successful open.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// Keeps the container's tag when, byte-swapped, it is one of the nine listed sample descriptions.
// Otherwise it falls back on the codec id, so H.264 gets 'avc1' and HEVC gets 'hvc1'. Any other
// codec yields nothing, and describe then gives no description.
std::optional<FourCharCode> mediaSubType(const AVCodecParameters& p) {
    // A file of the QuickTime family names its sample description (FFmpeg keeps the tag's first
    // character in the low byte); other containers only their codec.
    const auto tag = p.codec_tag;
    // Reverses the four bytes so the tag's low byte becomes the highest byte, which puts the first
    // character on top as in the listed constants; bytes a, v, c, 1 from low to high give a<<24 |
    // v<<16 | c<<8 | 1.
    const FourCharCode named =
        ((tag & 0xff) << 24) | ((tag >> 8 & 0xff) << 16) | ((tag >> 16 & 0xff) << 8) | (tag >> 24 & 0xff);
    // An 'hev1' tag is kept as named here, although VideoMonitorFormat later maps that subtype to
    // no format.
    for (const FourCharCode known : {fourCharCode("avc1"), fourCharCode("hvc1"), fourCharCode("hev1"),
                                     fourCharCode("ap4h"), fourCharCode("ap4x"), fourCharCode("apch"),
                                     fourCharCode("apcn"), fourCharCode("apco"), fourCharCode("apcs")})
        if (named == known) return named;
    switch (p.codec_id) {
    case AV_CODEC_ID_H264:
        return kMediaSubTypeH264;
    case AV_CODEC_ID_HEVC:
        return kMediaSubTypeHEVC;
    default:
        return std::nullopt;
    }
}

// MP4 and QuickTime keep a decoder configuration record (its version byte is 1); raw and transport
// streams keep Annex B parameter sets, made into a record as the network stream's are.
std::optional<VideoFormatDescription> describe(const AVCodecParameters& p) {
    const auto subType = mediaSubType(p);
    if (!subType) return std::nullopt;
    // A null extradata pointer gives an empty span, whatever extradata_size holds.
    const std::span<const std::uint8_t> extra(p.extradata, p.extradata ? std::size_t(p.extradata_size) : 0);
    const bool h264 = p.codec_id == AV_CODEC_ID_H264, hevc = p.codec_id == AV_CODEC_ID_HEVC;
    // A leading zero byte means start codes, because a configuration record begins with its
    // version byte. Shorter extradata, or extradata of another codec, takes the record path below.
    if ((h264 || hevc) && extra.size() >= 4 && extra[0] == 0) {
        std::vector<std::uint8_t> vps, sps, pps;
        for (const auto nal : StreamVideoDecoder::nalUnits(extra)) {
            if (nal.empty()) continue;
            // The NAL type is bits 1–6 of the first HEVC header byte and bits 0–4 of the first
            // H.264 one; an HEVC byte 0x42 gives (0x42 >> 1) & 0x3f = 33, a sequence parameter
            // set.
            const int type = hevc ? (nal[0] >> 1) & 0x3f : nal[0] & 0x1f;
            std::vector<std::uint8_t>* set = nullptr;
            if (hevc)
                set = type == 32 ? &vps : type == 33 ? &sps : type == 34 ? &pps : nullptr;
            else
                set = type == 7 ? &sps : type == 8 ? &pps : nullptr;
            // Only the first set of each kind is kept; later duplicates are ignored.
            if (set && set->empty()) set->assign(nal.begin(), nal.end());
        }
        // If the sets do not form a record, the whole description is nothing. Otherwise the
        // subtype found from the tag replaces the one makeVideoFormatDescription chose, so an
        // 'hev1' stream keeps 'hev1'.
        auto made = makeVideoFormatDescription(
            hevc ? TransportVideoUnit::Codec::hevc : TransportVideoUnit::Codec::h264, vps, sps, pps);
        if (made) made->mediaSubType = *subType;
        return made;
    }
    VideoFormatDescription description;
    description.mediaSubType = *subType;
    VideoFormatDescription::Extensions extensions;
    // Bits per component come from the raw sample size when the stream gives one, else from the
    // depth of the pixel format's first component; an unknown pixel format leaves them unset.
    if (p.bits_per_raw_sample > 0) {
        extensions.bitsPerComponent = p.bits_per_raw_sample;
    } else if (const AVPixFmtDescriptor* pixels = av_pix_fmt_desc_get(AVPixelFormat(p.format))) {
        extensions.bitsPerComponent = pixels->comp[0].depth;
    }
    // Attached only when the first byte is version 1 and the codec is H.264 or HEVC; the other
    // tagged codecs get a description with no atom.
    if (!extra.empty() && extra[0] == 1 && (h264 || hevc))
        extensions.sampleDescriptionExtensionAtoms.emplace(
            h264 ? "avcC" : "hvcC", std::vector<std::uint8_t>(extra.begin(), extra.end()));
    description.extensions = std::move(extensions);
    return description;
}

} // namespace

// Each early return leaves result at its default, unreadable, except the no-video case. Only a
// stream that passes every check is playable, even when describe gives nothing and descriptions
// stays empty.
VideoFileProbe probeVideoFile(const std::filesystem::path& file) {
    platform::installFfmpegLogBridge();
    VideoFileProbe probe;
    AVFormatContext* opened = nullptr;
    // A path and nothing else: no network or other protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The explicit file: scheme sends the path to the file protocol, so a name containing a colon
    // is not taken as some other URL scheme.
    const std::string url = "file:" + file.string();
    const int code = avformat_open_input(&opened, url.c_str(), nullptr, &options);
    // Freed whether or not the open succeeded, since ownership of the dictionary stays with the
    // caller.
    av_dict_free(&options);
    if (code < 0) {
        probe.error = file.string() + ": the file does not open as a video";
        return probe;
    }
    // From here on the context is closed on every return.
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    // Reads packets where the headers alone do not fill the codec parameters, such as width,
    // height and pixel format, that the checks below depend on.
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        probe.error = file.string() + ": the streams cannot be read";
        return probe;
    }
    const AVStream* video = nullptr;
    for (unsigned i = 0; i < format->nb_streams && !video; ++i) {
        const AVStream* stream = format->streams[i];
        // A cover picture is not the file's video.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = stream;
    }
    if (!video) {
        probe.result = VideoFileProbe::Result::noVideo;
        probe.error = file.string() + ": no video stream";
        return probe;
    }
    const AVCodecParameters& p = *video->codecpar;
    // Refused when the library has no decoder for the codec or the size is still unknown (0).
    if (!avcodec_find_decoder(p.codec_id) || p.width < 1 || p.height < 1) {
        probe.error = file.string() + ": the video stream cannot be decoded";
        return probe;
    }
    probe.result = VideoFileProbe::Result::playable;
    if (auto description = describe(p)) probe.descriptions.push_back(std::move(*description));
    return probe;
}

} // namespace tavrilo::network
