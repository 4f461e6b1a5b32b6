// Style transfer from a reference picture: the picture is read beside the interface thread, the
// camera's frames are collected, and the look is solved on the automatic-correction queue.
#include "backends/gpu/camera_engine.h"
#include "core/analysis/style_transfer.h"
#include "engine/neural/onnx_model.h"
#include "engine/transfer/reference_picture.h"
#include "platform/dispatch/worker_pool.h"
#include "platform/files/files.h"
#include "platform/log/log.h"

#include <array>
#include <system_error>

using namespace tavrilo;

namespace {

constexpr int kReferenceSize = 512;
constexpr int kThumbnailSize = 128;
constexpr int kThumbnailQuality = 80;
constexpr const char* kPictureFailed = QT_TRANSLATE_NOOP("Engine", "Картинка не открылась");
constexpr const char* kNoCameraFrames = QT_TRANSLATE_NOOP("Engine", "Нет кадров с камеры");

} // namespace

// Runs on the shared worker pool: it opens and scales the reference picture, finds faces and
// samples in it, then asks collectFramesThen for frames and solves the transfer in that callback.
// Every failure and the success go through report to completion. When the engine is gone before
// collection starts, completion is never called.
void QLCameraEngine::transferStyleFromImageAtURL(const std::filesystem::path& file,
                                                 TransferCompletion completion) {
    // The correction is copied under settingsMutex_ at call time, so later setting changes leave
    // this transfer alone and the worker never needs the lock.
    qlet::style::SceneCorrection correction;
    {
        std::lock_guard guard(settingsMutex_);
        correction = correction_;
    }
    // report moves its four results into a task handed to platform::postOrRun with the main queue.
    // Failures pass only an error, while success passes values, summary and a thumbnail that may
    // be empty.
    auto report = [mainQueue = options_.mainQueue, completion = std::move(completion)](
                      std::optional<std::map<std::string, std::int64_t>> values,
                      std::optional<text::Message> summary, std::optional<std::string> thumbnail,
                      std::optional<text::Message> error) {
        platform::postOrRun(mainQueue, [completion, values = std::move(values), summary = std::move(summary),
                                        thumbnail = std::move(thumbnail), error = std::move(error)] {
            completion(values, summary, thumbnail, error);
        });
    };
    // loadFaces is copied out of options_, so the worker reads nothing of the engine before
    // lock().
    auto loadFaces = options_.loadFaceDetector;
    // The pool's work holds the engine weakly: an engine let go meanwhile gets no collection.
    platform::WorkerPool::shared().async([engine = weak_from_this(), file, correction,
                                          report = std::move(report), loadFaces = std::move(loadFaces)] {
        const auto failed = [&](const char* sentence) {
            report(std::nullopt, std::nullopt, std::nullopt, text::Message::engine(sentence));
        };
        tavrilo::text::Message reason;
        const std::optional<qlet::transfer::ImageSource> source =
            qlet::transfer::openImageSource(file, reason);
        std::vector<std::optional<qlet::transfer::RgbPicture>> pictures(2);
        if (source) {
            // The order matches the pictures indices: 512 for analysis at index 0 and 128 for the
            // thumbnail at index 1.
            const std::array<int, 2> sizes = {kReferenceSize, kThumbnailSize};
            pictures = qlet::transfer::createScaledImages(*source, sizes, &reason);
        }
        if (!pictures[0]) {
            platform::log(platform::LogLevel::Warning, "transfer",
                          "Reference picture " + file.string() + ": " + reason.logText());
            failed(kPictureFailed);
            return;
        }
        tavrilo::text::Message modelError;
        std::unique_ptr<qlet::neural::NeuralModel> detector = loadFaces(modelError);
        // A detector error is only logged; detectFaces still receives whatever loadFaces returned.
        if (!modelError.empty())
            platform::log(platform::LogLevel::Warning, "transfer", "Face detector: " + modelError.logText());
        const std::vector<qlet::transfer::FaceRect> faces =
            qlet::transfer::detectFaces(*pictures[0], std::move(detector));
        // Held through a shared pointer to const, so the callback's copy shares one vector rather
        // than copying the samples.
        auto samples = std::make_shared<const std::vector<qlet::analysis::ReferenceSample>>(
            qlet::transfer::referenceSamples(*pictures[0], faces));
        // A picture that yields no samples fails with the same message as one that cannot be
        // opened.
        if (samples->empty()) {
            failed(kPictureFailed);
            return;
        }
        std::optional<std::string> thumbnail;
        if (pictures[1]) thumbnail = qlet::transfer::jpegBase64(*pictures[1], kThumbnailQuality);
        // Locked only after the picture work, so an engine released meanwhile ends the work here
        // without a report.
        const std::shared_ptr<QLCameraEngine> owner = engine.lock();
        if (!owner) return;
        owner->collectFramesThen(
            [samples, thumbnail, correction, report](const qlet::analysis::AutoFrames& frames) {
                const qlet::analysis::TransferResult result =
                    qlet::analysis::solveTransfer(*samples, frames, correction);
                // Frames without a single sample tell as little as no frames.
                if (result.values.empty()) {
                    report(std::nullopt, std::nullopt, std::nullopt, text::Message::engine(kNoCameraFrames));
                    return;
                }
                // A std::map range constructor sorts by key and keeps only the first of any
                // duplicate keys.
                std::map<std::string, std::int64_t> values(result.values.begin(), result.values.end());
                report(std::move(values), qlet::analysis::transferSummary(result), thumbnail, std::nullopt);
            });
    });
}

// A thumbnail switches the style source to Reference and stores the thumbnail. nullopt switches
// the source to Manual and clears it. Both are done under the same mutex that guards correction_.
void QLCameraEngine::setStyleReferenceThumbnail(std::optional<std::string> thumbnailBase64) {
    std::lock_guard guard(settingsMutex_);
    if (thumbnailBase64) {
        style_.source = std::int32_t(qlet::style::StyleSource::Reference);
        style_.referenceThumbnail = std::move(thumbnailBase64);
    } else {
        style_.source = std::int32_t(qlet::style::StyleSource::Manual);
        style_.referenceThumbnail.reset();
    }
}
