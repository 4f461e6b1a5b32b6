// The film-texture layer of the engine: loads the chosen texture (a procedural film texture, the 2K
// grain picture, a clip of the KESTAN pack, or the user's picture or video) on its own serial queue
// and hands the frame loop the texture for each frame.
//
// Every source change starts a new generation and empties the layer at once; a load that was
// overtaken installs nothing. A user file is opened by what it holds, not by its name: PNG and JPEG
// through the checked picture reader, anything else through FFmpeg, as a still when it is a picture
// format or named as a picture, else as a video. A
// video opened on the load queue is handed to the layer's decoder thread, which decodes one frame
// ahead into a ring of textures made from the decoded frames (never from the file's header), each
// frame scaled down to what covers the drawn frame; the frame loop asks for the next frame by setting
// a request and waking it, so playing allocates nothing once the ring is made. A video whose first
// frame never decodes leaves the layer empty with the video notice.
// Videos play on their own clock: media time advances with the frame times only while the layer
// plays, and each frame is shown from its own timestamp on.
#pragma once

#include "platform/dispatch/serial_queue.h"
#include "platform/gpu/device.h"
#include "platform/text/message.h"
#include "qls_texture.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qlet::engine {
class TextureVideo;
}

class QLTextureLayer {
public:
    // Texture sources: 0 none, 1..4 procedural, 5 a user file, 6 the 2K grain picture, 7..9 the
    // KESTAN clips. `texturesFolder` holds "Grain2K.jpg" and "KESTAN/<clip>.mp4".
    QLTextureLayer(std::shared_ptr<tavrilo::gpu::Device> device, std::filesystem::path texturesFolder);
    ~QLTextureLayer();
    QLTextureLayer(const QLTextureLayer&) = delete;
    QLTextureLayer& operator=(const QLTextureLayer&) = delete;

    static constexpr const char* kVideoNotice =
        QT_TRANSLATE_NOOP("Engine", "Видео не открылось: файла нет или в нём нет видео.");
    // A picture file the checked reader refused, with the reader's reason.
    static tavrilo::text::Message pictureRefusal(tavrilo::text::Message reason) {
        return tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "Картинка не открылась: %1"),
                                              std::move(reason));
    }
    // A picture that is not there or that nothing decodes.
    static tavrilo::text::Message pictureNotice() {
        return pictureRefusal(
            tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "файла нет или формат не подходит.")));
    }

    // The extensions, in lower case, that the layer opens as a movie or as a picture.
    static constexpr std::array<std::string_view, 15> kMovieExtensions{"mov", "mp4", "m4v",  "mkv", "webm",
                                                                       "avi", "mpg", "mpeg", "ogv", "3gp",
                                                                       "ts",  "mts", "m2ts", "wmv", "flv"};
    static constexpr std::array<std::string_view, 17> kPictureExtensions{
        "png", "jpg", "jpeg", "jpe", "heic", "heif", "avif", "tif", "tiff",
        "bmp", "gif", "webp", "tga", "exr",  "ppm",  "pgm",  "jxl"};

    // By file extension, case-insensitive: a movie, or a picture. Which files the user may choose; the
    // layer itself opens a file by its content and uses the name only to word a failure.
    static bool isMovieFile(const std::filesystem::path& file);
    static bool isPictureFile(const std::filesystem::path& file);

    void setSource(std::int64_t source, const std::optional<std::filesystem::path>& file);

    // The size the layer is drawn over (the frame's); video frames and pictures larger than what covers
    // it are scaled down to that as they are decoded, so the frame reads them at about their size
    // whatever the file's. A picture is made again when the size changes. 1920 × 1080 until the frame
    // loop says.
    void setDrawnSize(int width, int height);

    // Whether a video advances; the frame loop sets it from the texture amount.
    bool playing() const;
    void setPlaying(bool playing);
    bool looping() const { return looping_.load(); }
    void setLooping(bool looping) { looping_.store(looping); }
    // A video from its first frame again (also after it ended without looping).
    void restart();

    // The last load problem, or nothing.
    std::optional<tavrilo::text::Message> notice() const;
    bool isVideo() const;

    // The texture for the frame at `time` (seconds on the frame clock), or null. The texture itself
    // is what keeps it unchanged: the layer writes a video texture again only when no one else holds
    // it. Capture queue.
    std::shared_ptr<tavrilo::gpu::Texture> textureAtTime(double time, bool& tiled, qls::float2& offset);

    // Waits until the load queue has run everything queued so far and the decoder has done what was
    // asked of it (tests, benchmarks).
    void waitForLoads();

private:
    using TexturePtr = std::shared_ptr<tavrilo::gpu::Texture>;

    void load(std::int64_t source, std::optional<std::filesystem::path> file, std::uint64_t generation);
    void makeBuiltin(int texture, std::uint64_t generation);
    // A user file, by its content.
    void openFile(const std::filesystem::path& file, std::uint64_t generation);
    // A PNG or JPEG through the checked reader.
    void openPicture(const std::filesystem::path& file, std::uint64_t generation);
    // The first frame of a picture FFmpeg reads, as a still.
    void showStill(qlet::engine::TextureVideo& picture, const std::filesystem::path& file,
                   std::uint64_t generation);
    // Premultiplied RGBA pixels, uploaded with their mip chain and installed as one still frame.
    // Converts the pixels (premultiplied RGBA) to sRGB through the file's colour profile and shows them.
    // `drawn` is the drawn size the picture was made for.
    void installPicture(std::vector<std::uint8_t> pixels, std::span<const std::uint8_t> profile,
                        const std::filesystem::path& file, int width, int height, std::pair<int, int> drawn,
                        std::uint64_t generation);
    std::pair<int, int> drawnSize() const;
    void openVideo(const std::filesystem::path& file, std::uint64_t generation);
    void playVideo(std::unique_ptr<qlet::engine::TextureVideo> video, std::uint64_t generation);
    void installFrames(std::vector<TexturePtr> frames, float framesPerSecond, bool tiled,
                       std::uint64_t generation);
    void failLoad(tavrilo::text::Message notice, std::uint64_t generation);
    // What the decoder is asked to do next.
    struct DecodeRequest {
        bool pending = false;
        std::uint64_t generation = 0;
        std::uint64_t epoch = 0;
        double target = 0;      // the media time the frame is wanted for
        bool asCurrent = false; // shown at once (a video's first frame)
        bool rewind = false;    // from the start of the clip first
    };
    void requestDecodeLocked(double target, bool asCurrent, bool rewind);
    void decoderLoop();
    // Decoder thread: decodes the next frame that is still to be shown at the target or later.
    void decodeAhead(const DecodeRequest& request);
    // Decoder thread: the video never gave a frame it can show; the layer empties with the notice.
    void failVideo(const DecodeRequest& request, const std::string& reason);
    bool isCurrent(std::uint64_t generation, std::uint64_t epoch) const; // under lock_
    void closeVideoLocked();

    std::shared_ptr<tavrilo::gpu::Device> device_;
    std::filesystem::path texturesFolder_;
    std::atomic<bool> looping_{true};

    mutable std::mutex lock_;
    std::uint64_t generation_ = 0;
    std::vector<TexturePtr> frames_;
    float framesPerSecond_ = 0;
    bool tiled_ = false;
    std::optional<tavrilo::text::Message> notice_;
    bool playing_ = false;
    bool isVideo_ = false;
    bool ended_ = false;
    // The decoder reached the end of a clip that does not loop; it ends at eofEnd_ in media time.
    bool eof_ = false;
    double eofEnd_ = 0;
    double mediaTime_ = 0;
    std::optional<double> lastTime_;
    std::uint64_t epoch_ = 0; // counts restarts, so decodes started before one are dropped
    TexturePtr current_;
    TexturePtr ahead_;
    double aheadTime_ = 0;
    bool decodePending_ = false;
    std::array<TexturePtr, 4> ring_; // made as frames arrive, at their shown size
    int drawnWidth_ = 1920;
    int drawnHeight_ = 1080;
    // The source shown, and for a still picture the drawn size it was made for.
    std::int64_t source_ = 0;
    std::optional<std::filesystem::path> file_;
    std::optional<std::pair<int, int>> stillDrawnSize_;

    // Hand-over to the decoder, under lock_.
    DecodeRequest request_;
    bool handOver_ = false;                                 // nextVideo_ replaces the decoder's video
    std::unique_ptr<qlet::engine::TextureVideo> nextVideo_; // null: close it
    bool decoding_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::condition_variable idle_;

    // Decoder thread only.
    std::unique_ptr<qlet::engine::TextureVideo> video_;
    std::vector<std::uint8_t> staging_;
    std::array<std::vector<std::uint8_t>, 2> mipStaging_; // the frame's halvings
    double passOffset_ = 0;   // media time at which the current pass through the clip started
    double decodedEnd_ = 0;   // media time at which the frame last decoded ends
    bool decodedAny_ = false; // the video has given a frame since it was handed over
    std::thread decoder_;

    // Last, so its thread is joined before the rest goes.
    std::unique_ptr<tavrilo::platform::SerialQueue> loadQueue_;
};
