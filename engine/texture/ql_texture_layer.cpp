#include "engine/texture/ql_texture_layer.h"

#include "core/pipeline/texture.h"
#include "engine/texture/picture_profile.h"
#include "engine/texture/texture_video.h"
#include "platform/log/log.h"
#include "platform/picture/picture_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

namespace gpu = tavrilo::gpu;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogCategory = "texture";
// Pictures are kept at the size that covers the drawn frame, and never larger than this on their
// longer side.
constexpr int kMaxPictureSide = 4096;
// A longer pause between two frames than this does not jump the video ahead.
constexpr double kLongestStep = 0.25;

std::string lowerExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool hasExtension(const fs::path& file, std::span<const std::string_view> list) {
    const std::string extension = lowerExtension(file);
    return std::find(list.begin(), list.end(), extension) != list.end();
}

// The size a width × height video frame or picture is kept at: scaled down, its aspect kept, to the
// smallest size that still covers the drawn frame (the layer is drawn covering it), never enlarged.
std::pair<int, int> coveringSize(int width, int height, int drawnWidth, int drawnHeight) {
    const double scale = std::min(1.0, std::max(double(drawnWidth) / width, double(drawnHeight) / height));
    return {std::max(1, int(std::ceil(width * scale - 1e-9))),
            std::max(1, int(std::ceil(height * scale - 1e-9)))};
}

std::shared_ptr<gpu::Texture> rgbaTexture(gpu::Device& device, int width, int height, int levels = 1) {
    auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, width, height);
    descriptor.mipmapLevelCount = levels;
    descriptor.usage = gpu::usageShaderRead;
    descriptor.storageMode = gpu::StorageMode::shared;
    return device.newTexture(descriptor);
}

// The next mip level of a premultiplied RGBA picture into `out`: each texel the mean of up to 2x2
// texels.
void halve(std::span<const std::uint8_t> pixels, int width, int height, std::vector<std::uint8_t>& out,
           int& outWidth, int& outHeight) {
    outWidth = std::max(width / 2, 1);
    outHeight = std::max(height / 2, 1);
    out.resize(std::size_t(outWidth) * std::size_t(outHeight) * 4);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return int(pixels[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4 +
                                      std::size_t(c)]);
                };
                out[(std::size_t(y) * std::size_t(outWidth) + std::size_t(x)) * 4 + std::size_t(c)] =
                    std::uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        }
    }
}

// Writes a picture (tightly packed RGBA rows) into level 0 of `texture` and its halvings into the
// levels after it; `scratch` holds the halvings, so a texture written again allocates nothing.
bool writeWithMips(gpu::Texture& texture, std::span<const std::uint8_t> pixels,
                   std::array<std::vector<std::uint8_t>, 2>& scratch) {
    int width = texture.width(), height = texture.height();
    std::span<const std::uint8_t> level = pixels;
    for (int index = 0;; ++index) {
        if (!texture.replaceRegion(gpu::Region{0, 0, 0, width, height, 1}, index, level.data(),
                                   std::size_t(width) * 4))
            return false;
        if (index + 1 >= texture.mipmapLevelCount()) return true;
        std::vector<std::uint8_t>& next = scratch[std::size_t(index % 2)];
        int w = 0, h = 0;
        halve(level, width, height, next, w, h);
        level = next;
        width = w;
        height = h;
    }
}

} // namespace

QLTextureLayer::QLTextureLayer(std::shared_ptr<gpu::Device> device, fs::path texturesFolder)
    : device_(std::move(device)), texturesFolder_(std::move(texturesFolder)),
      loadQueue_(std::make_unique<tavrilo::platform::SerialQueue>("Quillet.texture")) {
    decoder_ = std::thread([this] { decoderLoop(); });
}

QLTextureLayer::~QLTextureLayer() {
    {
        std::lock_guard guard(lock_);
        ++generation_; // whatever is still queued installs nothing
    }
    loadQueue_.reset();
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    decoder_.join();
}

bool QLTextureLayer::isMovieFile(const fs::path& file) { return hasExtension(file, kMovieExtensions); }

bool QLTextureLayer::isPictureFile(const fs::path& file) { return hasExtension(file, kPictureExtensions); }

void QLTextureLayer::setSource(std::int64_t source, const std::optional<fs::path>& file) {
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(lock_);
        closeVideoLocked();
        generation = ++generation_;
        source_ = source;
        file_ = file;
        stillDrawnSize_.reset();
        frames_.clear();
        framesPerSecond_ = 0;
        tiled_ = false;
        notice_.reset();
    }
    wake_.notify_all(); // the decoder closes its video
    if (source == 0 || (source == 5 && !file)) return;
    loadQueue_->async([this, source, file, generation] { load(source, file, generation); });
}

void QLTextureLayer::load(std::int64_t source, std::optional<fs::path> file, std::uint64_t generation) {
    {
        std::lock_guard guard(lock_);
        if (generation != generation_) return;
    }
    static constexpr std::array<const char*, 3> kKestanClips{"DustLight", "Scratches", "HairDust"};
    if (source >= 1 && source <= 4) {
        makeBuiltin(int(source - 1), generation);
    } else if (source == 5 && file) {
        openFile(*file, generation);
    } else if (source == 6) {
        openPicture(texturesFolder_ / "Grain2K.jpg", generation);
    } else if (source >= 7 && source <= 9) {
        const fs::path clip =
            texturesFolder_ / "KESTAN" / (std::string(kKestanClips[std::size_t(source - 7)]) + ".mp4");
        std::error_code error;
        if (!fs::is_regular_file(clip, error))
            failLoad(tavrilo::text::Message::engine(kVideoNotice), generation);
        else
            openVideo(clip, generation);
    }
}

void QLTextureLayer::makeBuiltin(int texture, std::uint64_t generation) {
    const qlet::pipeline::GeneratedTexture made =
        qlet::pipeline::makeBuiltinTexture(qlet::pipeline::BuiltinTexture(texture), 1);
    std::vector<TexturePtr> frames;
    for (int f = 0; f < made.frameCount; ++f) {
        TexturePtr frame = rgbaTexture(*device_, made.width, made.height);
        if (!frame) return failLoad(pictureNotice(), generation);
        frame->replaceRegion(gpu::Region{0, 0, 0, made.width, made.height, 1}, 0,
                             made.pixels.data() + made.frameBytes() * std::size_t(f),
                             std::size_t(made.width) * 4);
        frames.push_back(std::move(frame));
    }
    installFrames(std::move(frames), made.framesPerSecond, made.tiled, generation);
}

void QLTextureLayer::openFile(const fs::path& file, std::uint64_t generation) {
    // PNG and JPEG go through the checked reader, whose time and memory are bounded, whatever the
    // file is called; everything else through FFmpeg, bounded by its frame size.
    if (tavrilo::platform::isPngOrJpegFile(file)) return openPicture(file, generation);
    auto media = std::make_unique<qlet::engine::TextureVideo>();
    std::string error;
    if (!media->open(file, error)) {
        tavrilo::platform::log(tavrilo::platform::LogLevel::Warning, kLogCategory, error);
        // Nothing FFmpeg reads either: the name tells which of the two the user meant.
        return failLoad(isMovieFile(file) ? tavrilo::text::Message::engine(kVideoNotice) : pictureNotice(), generation);
    }
    // A picture format FFmpeg reads, or a file named as a picture (an animated GIF), shows as a still.
    if (media->isStill() || isPictureFile(file)) return showStill(*media, file, generation);
    playVideo(std::move(media), generation);
}

void QLTextureLayer::openPicture(const fs::path& file, std::uint64_t generation) {
    tavrilo::text::Message error;
    std::optional<tavrilo::platform::RgbaPicture> picture;
    const std::optional<tavrilo::platform::CheckedPicture> checked =
        tavrilo::platform::openPicture(file, error);
    const auto drawn = drawnSize();
    if (checked) {
        // Orientations 5 to 8 turn the picture a quarter.
        const bool turned = checked->orientation >= 5;
        const auto [width, height] =
            coveringSize(turned ? checked->height : checked->width, turned ? checked->width : checked->height,
                         drawn.first, drawn.second);
        const int sizes[] = {std::min(kMaxPictureSide, std::max(width, height))};
        picture = std::move(tavrilo::platform::decodeScaled(*checked, sizes, &error).front());
    }
    if (!picture) {
        tavrilo::platform::log(tavrilo::platform::LogLevel::Warning, kLogCategory,
                               file.string() + ": " + error.logText());
        // A file that is not there is what the general notice says; any other refusal has its reason.
        std::error_code ec;
        const bool missing = !fs::exists(file, ec);
        return failLoad(missing || error.empty() ? pictureNotice()
                                                 : pictureRefusal(std::move(error)),
                        generation);
    }
    installPicture(std::move(picture->bytes), checked->colourProfile, file, picture->width, picture->height,
                   drawn, generation);
}

void QLTextureLayer::showStill(qlet::engine::TextureVideo& picture, const fs::path& file,
                               std::uint64_t generation) {
    double time = 0;
    if (!picture.decode(time)) {
        tavrilo::platform::log(tavrilo::platform::LogLevel::Warning, kLogCategory,
                               file.string() + (picture.droppedLargeFrames()
                                                    ? ": the picture is larger than 4096 × 4096"
                                                    : ": the picture does not decode"));
        return failLoad(pictureNotice(), generation);
    }
    const auto drawn = drawnSize();
    auto [width, height] = coveringSize(picture.width(), picture.height(), drawn.first, drawn.second);
    const int longer = std::max(width, height);
    if (longer > kMaxPictureSide) {
        width = std::max(1, int(std::lround(double(width) * kMaxPictureSide / longer)));
        height = std::max(1, int(std::lround(double(height) * kMaxPictureSide / longer)));
    }
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    if (!picture.convert(pixels.data(), std::size_t(width) * 4, width, height))
        return failLoad(pictureNotice(), generation);
    installPicture(std::move(pixels), picture.colourProfile(), file, width, height, drawn, generation);
}

void QLTextureLayer::installPicture(std::vector<std::uint8_t> pixels, std::span<const std::uint8_t> profile,
                                    const fs::path& file, int width, int height, std::pair<int, int> drawn,
                                    std::uint64_t generation) {
    // Shown in sRGB as the file means it; a profile that does not work leaves the colours as they are.
    if (tavrilo::text::Message problem; !qlet::engine::convertProfileToSrgb(pixels, profile, problem))
        tavrilo::platform::log(tavrilo::platform::LogLevel::Warning, kLogCategory,
                               file.string() + ": " + problem.logText() + "; its colours are taken as sRGB");
    TexturePtr texture = rgbaTexture(*device_, width, height, gpu::fullMipLevelCount(width, height));
    if (!texture) return failLoad(pictureNotice(), generation);
    // The mip chain, made on this queue before the picture is installed.
    std::array<std::vector<std::uint8_t>, 2> scratch;
    if (!writeWithMips(*texture, pixels, scratch)) return failLoad(pictureNotice(), generation);
    installFrames({texture}, 0, false, generation);
    std::lock_guard guard(lock_);
    if (generation == generation_) stillDrawnSize_ = drawn;
}

void QLTextureLayer::openVideo(const fs::path& file, std::uint64_t generation) {
    auto video = std::make_unique<qlet::engine::TextureVideo>();
    std::string error;
    if (!video->open(file, error)) {
        tavrilo::platform::log(tavrilo::platform::LogLevel::Warning, kLogCategory, error);
        return failLoad(tavrilo::text::Message::engine(kVideoNotice), generation);
    }
    playVideo(std::move(video), generation);
}

void QLTextureLayer::playVideo(std::unique_ptr<qlet::engine::TextureVideo> video, std::uint64_t generation) {
    {
        std::lock_guard guard(lock_);
        if (generation != generation_) return;
        isVideo_ = true;
        ended_ = false;
        eof_ = false;
        mediaTime_ = 0;
        lastTime_.reset();
        current_.reset();
        ahead_.reset();
        ring_ = {};
        ++epoch_;
        handOver_ = true;
        nextVideo_ = std::move(video);
        requestDecodeLocked(0, true, false);
    }
    wake_.notify_all();
}

void QLTextureLayer::installFrames(std::vector<TexturePtr> frames, float framesPerSecond, bool tiled,
                                   std::uint64_t generation) {
    std::lock_guard guard(lock_);
    if (generation != generation_) return;
    frames_ = std::move(frames);
    framesPerSecond_ = framesPerSecond;
    tiled_ = tiled;
}

void QLTextureLayer::failLoad(tavrilo::text::Message notice, std::uint64_t generation) {
    std::lock_guard guard(lock_);
    // A picture made again for a new drawn size that no longer opens stays as it was shown.
    if (generation != generation_ || !frames_.empty()) return;
    notice_ = std::move(notice);
}

bool QLTextureLayer::isCurrent(std::uint64_t generation, std::uint64_t epoch) const {
    return generation == generation_ && epoch == epoch_ && isVideo_;
}

void QLTextureLayer::requestDecodeLocked(double target, bool asCurrent, bool rewind) {
    request_.pending = true;
    request_.generation = generation_;
    request_.epoch = epoch_;
    request_.target = target;
    request_.asCurrent = asCurrent;
    request_.rewind = rewind;
    decodePending_ = true;
}

void QLTextureLayer::decoderLoop() {
    std::unique_lock lock(lock_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || handOver_ || request_.pending; });
        if (stopping_) break;
        std::unique_ptr<qlet::engine::TextureVideo> closing;
        if (handOver_) {
            closing = std::move(video_);
            video_ = std::move(nextVideo_);
            handOver_ = false;
            passOffset_ = 0;
            decodedEnd_ = 0;
            decodedAny_ = false;
        }
        const DecodeRequest request = request_;
        request_.pending = false;
        decoding_ = true;
        lock.unlock();
        closing.reset();
        if (request.pending) decodeAhead(request);
        lock.lock();
        decoding_ = false;
        idle_.notify_all();
    }
}

void QLTextureLayer::decodeAhead(const DecodeRequest& request) {
    const std::uint64_t generation = request.generation;
    const std::uint64_t epoch = request.epoch;
    {
        std::lock_guard guard(lock_);
        if (!isCurrent(generation, epoch)) return;
    }
    if (!video_) return;
    if (request.rewind) {
        if (!video_->rewind()) return;
        passOffset_ = 0;
        decodedEnd_ = 0;
    }
    bool asCurrent = request.asCurrent;
    double target = request.target;
    for (;;) {
        bool rewound = false;
        double time = 0;
        for (;;) {
            if (!video_->decode(time)) {
                if (!decodedAny_)
                    return failVideo(request, video_->droppedLargeFrames()
                                                  ? "its frames are larger than 4096 × 4096"
                                                  : "no frame of it decodes");
                // The end of the clip: from the start again when looping, else it ends after its last
                // frame.
                if (!looping_.load() || rewound || !video_->rewind()) {
                    std::lock_guard guard(lock_);
                    if (!isCurrent(generation, epoch)) return;
                    eof_ = true;
                    eofEnd_ = decodedEnd_;
                    decodePending_ = false;
                    return;
                }
                rewound = true;
                passOffset_ = decodedEnd_;
                continue;
            }
            rewound = false;
            decodedAny_ = true;
            time += passOffset_;
            decodedEnd_ = time + video_->frameDuration();
            // A frame whose time is over before the target is never shown: it is not converted.
            if (!asCurrent && decodedEnd_ <= target) continue;
            break;
        }
        TexturePtr slot;
        std::size_t index = ring_.size();
        int w = 0, h = 0;
        // The frames are made on the device that runs the frames now: once a graphics card has taken
        // them over, the ring's textures are made again there, and the clip plays on where it was.
        const gpu::DeviceKind kind = device_->kind();
        const auto fits = [&](const TexturePtr& texture) {
            return texture && texture->width() == w && texture->height() == h &&
                   texture->deviceKind() == kind;
        };
        {
            std::lock_guard guard(lock_);
            if (!isCurrent(generation, epoch)) return;
            std::tie(w, h) = coveringSize(video_->width(), video_->height(), drawnWidth_, drawnHeight_);
            // A ring place no frame in flight holds (only the ring has its texture), one that fits
            // when there is one.
            for (std::size_t i = 0; i < ring_.size(); ++i) {
                const TexturePtr& texture = ring_[i];
                if (texture && (texture == current_ || texture == ahead_ || texture.use_count() != 1))
                    continue;
                if (index == ring_.size() || fits(texture)) {
                    index = i;
                    slot = texture;
                }
            }
            if (index == ring_.size()) {
                decodePending_ = false;
                return;
            }
        }
        if (!fits(slot)) {
            // Mipmapped like a picture: a clip shown smaller than its size reads the levels around its
            // scale, each frame's chain made once when it is decoded.
            slot = rgbaTexture(*device_, w, h, gpu::fullMipLevelCount(w, h));
            if (!slot) return failVideo(request, "no texture for its frames");
            std::lock_guard guard(lock_);
            if (!isCurrent(generation, epoch)) return;
            ring_[index] = slot;
        }
        staging_.resize(std::size_t(w) * std::size_t(h) * 4);
        if (!video_->convert(staging_.data(), std::size_t(w) * 4, w, h)) {
            std::lock_guard guard(lock_);
            if (isCurrent(generation, epoch)) decodePending_ = false;
            return;
        }
        writeWithMips(*slot, staging_, mipStaging_);
        std::lock_guard guard(lock_);
        if (!isCurrent(generation, epoch)) return;
        if (!asCurrent) {
            ahead_ = slot;
            aheadTime_ = time;
            decodePending_ = false;
            return;
        }
        // The first frame is shown; the next one is made ready behind it.
        current_ = slot;
        asCurrent = false;
        target = time;
    }
}

void QLTextureLayer::failVideo(const DecodeRequest& request, const std::string& reason) {
    {
        std::lock_guard guard(lock_);
        if (!isCurrent(request.generation, request.epoch)) return;
        closeVideoLocked(); // the decoder lets the video go when this decode returns
        notice_ = tavrilo::text::Message::engine(kVideoNotice);
    }
    tavrilo::platform::log(tavrilo::platform::LogLevel::Warning, kLogCategory,
                           "The video shows nothing: " + reason);
}

void QLTextureLayer::closeVideoLocked() {
    isVideo_ = false;
    ended_ = false;
    eof_ = false;
    current_.reset();
    ahead_.reset();
    decodePending_ = false;
    ring_ = {};
    ++epoch_;
    request_.pending = false;
    handOver_ = true;
    nextVideo_.reset();
}

void QLTextureLayer::setDrawnSize(int width, int height) {
    if (width < 1 || height < 1) return;
    std::lock_guard guard(lock_);
    drawnWidth_ = width;
    drawnHeight_ = height;
    // A still picture is made again from its file at the size that covers the new frame; the one shown
    // stays until then.
    if (!stillDrawnSize_ || *stillDrawnSize_ == std::pair{width, height}) return;
    stillDrawnSize_ = {width, height};
    loadQueue_->async(
        [this, source = source_, file = file_, generation = generation_] { load(source, file, generation); });
}

std::pair<int, int> QLTextureLayer::drawnSize() const {
    std::lock_guard guard(lock_);
    return {drawnWidth_, drawnHeight_};
}

bool QLTextureLayer::playing() const {
    std::lock_guard guard(lock_);
    return playing_;
}

void QLTextureLayer::setPlaying(bool playing) {
    std::lock_guard guard(lock_);
    if (playing_ == playing) return;
    playing_ = playing;
    // A paused clip resumes where it stopped, not where the frame clock is now.
    lastTime_.reset();
}

void QLTextureLayer::restart() {
    {
        std::lock_guard guard(lock_);
        if (!isVideo_) return;
        ended_ = false;
        eof_ = false;
        mediaTime_ = 0;
        lastTime_.reset();
        ahead_.reset();
        ++epoch_;
        requestDecodeLocked(0, true, true);
    }
    wake_.notify_all();
}

std::optional<tavrilo::text::Message> QLTextureLayer::notice() const {
    std::lock_guard guard(lock_);
    return notice_;
}

bool QLTextureLayer::isVideo() const {
    std::lock_guard guard(lock_);
    return isVideo_;
}

std::shared_ptr<gpu::Texture> QLTextureLayer::textureAtTime(double time, bool& tiled, qls::float2& offset) {
    tiled = false;
    offset = qls::float2(0.0f, 0.0f);
    std::lock_guard guard(lock_);
    if (isVideo_) {
        if (playing_ && lastTime_) mediaTime_ += std::clamp(time - *lastTime_, 0.0, kLongestStep);
        lastTime_ = time;
        if (ended_) return nullptr;
        if (eof_ && mediaTime_ >= eofEnd_) {
            if (!looping_.load()) {
                ended_ = true;
                return nullptr;
            }
            // Looping was switched on before the end came: go on from the start.
            eof_ = false;
        }
        if (ahead_ && aheadTime_ <= mediaTime_) current_ = std::move(ahead_);
        if (!ahead_ && !decodePending_ && !eof_) {
            requestDecodeLocked(mediaTime_, false, false);
            wake_.notify_all();
        }
        return current_;
    }
    if (frames_.empty()) return nullptr;
    tiled = tiled_;
    const auto n = std::uint64_t(std::floor(std::max(time, 0.0) * double(framesPerSecond_)));
    if (tiled_) {
        // A jump to a new place for every texture frame.
        offset = qls::float2(float((2481 * n) % 4096) / 4096.0f, float((3639 * n) % 4096) / 4096.0f);
    }
    return frames_[std::size_t(n % frames_.size())];
}

void QLTextureLayer::waitForLoads() {
    loadQueue_->sync([] {});
    std::unique_lock lock(lock_);
    idle_.wait(lock, [this] { return !handOver_ && !request_.pending && !decoding_; });
}
