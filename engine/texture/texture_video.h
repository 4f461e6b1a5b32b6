// A video or picture file decoded with FFmpeg into premultiplied RGBA 8-bit frames, for the texture
// layer. Not thread-safe: one owner (the layer's load queue) uses it.
//
// Frames are bounded by what the decoder really produces, whatever the file's header says: FFmpeg
// refuses to make a picture of more than kMaxFramePixels (also while it probes the file), and a frame
// wider or taller than kMaxFrameSide is dropped. Nothing is allocated from the header's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qlet::engine {

class TextureVideo {
public:
    static constexpr int kMaxFrameSide = 4096;
    static constexpr std::int64_t kMaxFramePixels = std::int64_t(kMaxFrameSide) * kMaxFrameSide;

    TextureVideo();
    ~TextureVideo();
    TextureVideo(const TextureVideo&) = delete;
    TextureVideo& operator=(const TextureVideo&) = delete;

    // False when the file cannot be opened or has no video stream that can be decoded.
    bool open(const std::filesystem::path& file, std::string& error);

    // The size of the frame last decoded (before that, what the file says).
    int width() const;
    int height() const;
    // The file holds one still picture (a picture format FFmpeg reads), not a video.
    bool isStill() const;
    // Frames were dropped because they are larger than the bound.
    bool droppedLargeFrames() const;
    // The stream's frame duration in seconds (1/24 when the file gives no usable rate).
    double frameDuration() const;

    // Decodes the next frame in file order. False at the end of the file (or when the file breaks);
    // `time` is the frame's time in seconds from the start of the stream.
    bool decode(double& time);
    // The frame last decoded as RGBA (alpha premultiplied) into `pixels`, width x height texels whose
    // rows are `bytesPerRow` apart; the picture is scaled to that size.
    bool convert(std::uint8_t* pixels, std::size_t bytesPerRow, int width, int height);
    // The ICC profile that came with the frame last decoded; empty when it has none.
    std::vector<std::uint8_t> colourProfile() const;
    // Back to the first frame.
    bool rewind();
    // To the key frame at or before `time` (seconds from the start of the stream); the frames up to
    // `time` are then decoded as usual.
    bool seek(double time);
    // The stream's length in seconds, 0 when the file does not say.
    double duration() const;
    // The file broke since it was opened or last sought: a read failed other than at its end, or the
    // decoder refused a packet or a frame. Decoding goes on where it can.
    bool broken() const;

private:
    struct Media;
    std::unique_ptr<Media> media_;
};

} // namespace qlet::engine
