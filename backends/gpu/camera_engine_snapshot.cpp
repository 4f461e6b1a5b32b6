// Snapshots: the request the next frame takes, the settings text built with that frame, and the
// writer that puts the frame's three pictures and the text next to each other under one time name.
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/camera_engine_private.h"
#include "core/text/printed.h"
#include "platform/files/files.h"

#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace tavrilo;

namespace {

constexpr const char* kPictureSuffixes[3] = {"-input.png", "-output.png", "-mask.png"};
constexpr const char* kSettingsSuffix = "-settings.txt";
constexpr std::string_view kSetSuffixes[4] = {kPictureSuffixes[0], kPictureSuffixes[1], kPictureSuffixes[2],
                                              kSettingsSuffix};
tavrilo::text::Message notWritten() {
    return tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "PNG не записался"));
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng reports errors by longjmp; the warning handler keeps them off standard error.
void ignoreWarning(png_structp, png_const_charp) {}

// The picture as an 8-bit sRGB PNG, each row mirrored left to right when `mirrored`; BGRA in, alpha
// dropped. Empty when libpng fails.
std::vector<std::uint8_t> encodePng(const QLCameraEngine::SnapshotPicture& picture, bool mirrored) {
    std::vector<std::uint8_t> out;
    const std::size_t rowBytes = std::size_t(picture.width) * 4;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bgra.size() < rowBytes * std::size_t(picture.height))
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> row(rowBytes);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // The rows arrive as B, G, R, X: swap to RGB order and leave the fourth byte out.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* source = picture.bgra.data() + std::size_t(y) * rowBytes;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* from = source + std::size_t(mirrored ? picture.width - 1 - x : x) * 4;
            std::copy(from, from + 4, row.data() + std::size_t(x) * 4);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool anyExists(const std::filesystem::path& base) {
    std::error_code ec;
    for (const char* suffix : kPictureSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(base.string() + suffix, ec))) return true;
    return std::filesystem::exists(std::filesystem::symlink_status(base.string() + kSettingsSuffix, ec));
}

// The time name, or for a second that already has a snapshot the first free "<time> 2", "<time> 3"…
std::filesystem::path freeBase(const std::filesystem::path& directory) {
    const std::string time = platform::localTimeText("%Y-%m-%d %H.%M.%S");
    std::filesystem::path base = directory / time;
    for (int n = 2; anyExists(base); ++n)
        base = directory / (time + " " + std::to_string(n));
    return base;
}

} // namespace

void QLCameraEngine::Private::addSnapshotRequest(std::filesystem::path directory,
                                                 SnapshotCompletion completion, bool newer) {
    std::lock_guard guard(frameMutex);
    if (newer || !snapshotDirectory) snapshotDirectory = std::move(directory);
    // One snapshot serves every request waiting for it, so no click goes unanswered; the older
    // request hears first.
    if (!snapshotCompletion) {
        snapshotCompletion = std::move(completion);
    } else if (completion) {
        SnapshotCompletion first = newer ? std::move(snapshotCompletion) : std::move(completion);
        SnapshotCompletion second = newer ? std::move(completion) : std::move(snapshotCompletion);
        snapshotCompletion = [first = std::move(first), second = std::move(second)](
                                 std::optional<std::string> base, tavrilo::text::Message error) {
            first(base, error);
            second(std::move(base), std::move(error));
        };
    }
}

QLCameraEngine::Private::~Private() {
    // Handlers and the engine are gone: no frame takes the request now.
    if (snapshotDirectory) answerSnapshotFailure(std::move(snapshotCompletion), mainQueue);
}

void QLCameraEngine::answerSnapshotFailure(SnapshotCompletion completion,
                                           const std::shared_ptr<platform::MainQueue>& mainQueue) {
    if (!completion) return;
    platform::postOrRun(mainQueue,
                        [completion = std::move(completion)] { completion(std::nullopt, notWritten()); });
}

void QLCameraEngine::saveSnapshotToDirectory(std::filesystem::path directory, SnapshotCompletion completion) {
    private_->addSnapshotRequest(std::move(directory), std::move(completion), true);
}

bool QLCameraEngine::takeSnapshotRequest(std::filesystem::path& directory, SnapshotCompletion& completion) {
    // A frame in flight that fails gives its request back: with both slots held, none is in flight.
    // The wait is bounded so a device that never completes cannot hang the caller; a request given
    // back later is answered when the engine's last frame lets go of it.
    constexpr auto kFramesInFlight = std::chrono::seconds(5);
    int held = 0;
    while (held < 2 && private_->inFlight.try_acquire_for(kFramesInFlight))
        ++held;
    std::lock_guard guard(private_->frameMutex);
    private_->inFlight.release(held);
    if (!private_->snapshotDirectory) return false;
    directory = std::move(*private_->snapshotDirectory);
    completion = std::move(private_->snapshotCompletion);
    private_->snapshotDirectory.reset();
    private_->snapshotCompletion = nullptr;
    return true;
}

void QLCameraEngine::writeSnapshot(const std::array<SnapshotPicture, 3>& pictures,
                                   const std::string& settings, const std::filesystem::path& directory,
                                   bool mirrored, SnapshotCompletion completion,
                                   const std::shared_ptr<platform::MainQueue>& mainQueue) {
    std::optional<std::string> written;
    tavrilo::text::Message error;
    if (platform::FileResult made = platform::createDirectories(directory); !made) {
        error = std::move(made.error);
    } else {
        const std::filesystem::path base = freeBase(directory);
        // Every picture is encoded before anything is written, and the set goes to disk all or none:
        // a full disk or a killed process never leaves half a snapshot.
        std::array<std::vector<std::uint8_t>, 3> pngs;
        for (std::size_t i = 0; i < pictures.size() && error.empty(); ++i) {
            pngs[i] = encodePng(pictures[i], mirrored);
            if (pngs[i].empty()) error = notWritten();
        }
        if (error.empty()) {
            std::array<platform::NewFile, 4> files;
            for (std::size_t i = 0; i < pngs.size(); ++i)
                files[i] = {base.string() + kPictureSuffixes[i],
                            {reinterpret_cast<const char*>(pngs[i].data()), pngs[i].size()}};
            files[3] = {base.string() + kSettingsSuffix, settings};
            if (platform::FileResult set = platform::createExclusiveSet(files); !set)
                error = tavrilo::text::Message::engine(QT_TRANSLATE_NOOP("Engine", "PNG не записался: %1"),
                                                       std::move(set.error));
        }
        if (error.empty()) written = base.string();
    }
    if (!completion) return;
    platform::postOrRun(mainQueue,
                        [completion = std::move(completion), written, error] { completion(written, error); });
}

std::size_t QLCameraEngine::finishInterruptedSnapshots(const std::filesystem::path& directory) {
    return platform::finishInterruptedSets(directory, kSetSuffixes);
}

std::string QLCameraEngine::snapshotSettings(const std::string& format, const std::string& inputLut,
                                             float inputLutGamma, const qlet::skin::SkinModel& skin,
                                             const qlet::pipeline::CompositionView& view) const {
    const auto setting = [this](const char* key) { return long(valueForSetting(key).value_or(0)); };
    // The text is read back by tools and by people anywhere: its numbers keep a decimal point.
    const std::string text = qlet::printedWithPoint(
        "format: %s\ninput LUT: %s (output gamma %.1f; 0 = sRGB)\nface detected: %s\nskin model: mean (%.4f, "
        "%.4f) cov (%.6f, %.6f, %.6f) strength %.2f\nexposure %ld, temperature %ld, tint %ld\nmakeup: %s "
        "(lips "
        "%ld, lips edge %ld, blush %ld, brows %ld, liner %ld, lashes %ld, wing %ld/%ld/%ld, contour "
        "%ld)\ntexture: source %ld, blend %ld, amount %ld, scale %ld\ncomposition: angle %.2f°, zoom %.3f, "
        "center (%.3f, %.3f)\n\n",
        format.c_str(), inputLut.c_str(), double(inputLutGamma), faceDetected() ? "yes" : "no",
        double(skin.meanA), double(skin.meanB), double(skin.covarianceAA), double(skin.covarianceAB),
        double(skin.covarianceBB), double(skin.strength), setting("exposure"), setting("temperature"),
        setting("tint"), makeupEnabled() ? "on" : "off", long(lipsStrength()), long(lipsFeather()),
        long(blushStrength()), long(browStrength()), long(linerStrength()), long(lashStrength()),
        long(wingLength()), long(wingLift()), long(wingWidth()), long(contourStrength()),
        long(textureSourceValue()), long(textureBlend()), long(textureAmount()), long(textureScale()),
        double(view.angle) * 180.0 / std::numbers::pi, double(view.zoom), double(view.center.x),
        double(view.center.y));
    return text + styleJSONWithName("snapshot", "", std::nullopt);
}
