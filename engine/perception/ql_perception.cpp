/*
 * Runs person segmentation and face sampling on a serial perception queue at most 15 times a
 * second, and publishes the results under `mutex_` for other threads to read: the person figure as
 * a texture and a float copy, the face box, the face samples and a skin model. The constructor
 * queues the person model's loading first, so every analysis offered later runs after it. Without
 * a segmentation model, each person mask becomes a skin map that is smoothed on a second serial
 * queue. `composeMasksAtTime` then turns the latest skin maps and a face axis, interpolated to the
 * maps' time, into the published mask texture, and recomposes only when its inputs change.
 */
#include "engine/perception/ql_perception.h"

#include "core/skin/mask_log.h"
#include "platform/files/files.h"
#include "platform/log/log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace tavrilo;
using tavrilo::platform::LogLevel;
using tavrilo::text::Message;

namespace {

constexpr const char* kLogCategory = "perception";
// Each analysis starts at most 15 times a second.
constexpr double kInterval = 1.0 / 15.0;

// Seconds on the steady clock, which never steps back, so the differences against `kInterval` stay
// meaningful. It is the default when the options give no clock.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Skin maps that find no skin anywhere, for composing the mask before or without a person mask.
std::shared_ptr<const qlet::skin::SkinMaps> noPersonMaps() {
    // Built once on first use; every caller then shares the same all-zero maps, of `size` × `size`
    // cells.
    static const auto maps = [] {
        auto empty = std::make_shared<qlet::skin::SkinMaps>();
        empty->skin.assign(std::size_t(empty->size) * std::size_t(empty->size), 0.0f);
        return std::shared_ptr<const qlet::skin::SkinMaps>(std::move(empty));
    }();
    return maps;
}

// A 2D texture that shaders read, in shared storage; both the figure (one byte a pixel) and the
// composed mask (four) use it.
gpu::TextureDescriptor sharedDescriptor(gpu::PixelFormat format, int width, int height) {
    auto descriptor = gpu::TextureDescriptor::texture2D(format, width, height);
    descriptor.usage = gpu::usageShaderRead;
    descriptor.storageMode = gpu::StorageMode::shared;
    return descriptor;
}

// The first pixels of `pool` nothing but the pool holds (no texture made of them is alive any more),
// else new pixels in the slot after `index`, whose holders keep the old ones.
const std::shared_ptr<std::vector<std::uint8_t>>&
freePixels(std::array<std::shared_ptr<std::vector<std::uint8_t>>, 3>& pool, int& index) {
    // A use count of 1 means only the pool holds the pixels, so they may be rewritten. Empty slots
    // are never picked here; they are filled only by the rotation below.
    for (const auto& candidate : pool)
        if (candidate && candidate.use_count() == 1) return candidate;
    // Example: with `index` 2 and every slot held, the slot becomes 0 and gets a new vector;
    // whoever held the old one keeps it alive.
    index = (index + 1) % int(pool.size());
    std::shared_ptr<std::vector<std::uint8_t>>& slot = pool[std::size_t(index)];
    slot = std::make_shared<std::vector<std::uint8_t>>();
    return slot;
}

// The face box in shares of the frame: the bounding box of the face oval.
std::optional<qlet::pipeline::FaceBox> faceBoxOf(const qlet::perception::TrackedFace& face, int width,
                                                 int height) {
    // Example: an oval spanning x 100..300 and y 50..350 in a 1000 × 500 frame gives {0.1, 0.1,
    // 0.2, 0.6}.
    const auto& oval = face.outlines[qlet::perception::kFaceOval];
    // An empty oval or a zero frame side gives no box, which also keeps the divisions below from
    // using zero.
    if (oval.empty() || width < 1 || height < 1) return std::nullopt;
    float minX = oval[0].x, maxX = oval[0].x, minY = oval[0].y, maxY = oval[0].y;
    for (const qls::float2& p : oval) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return qlet::pipeline::FaceBox{minX / float(width), minY / float(height), (maxX - minX) / float(width),
                                   (maxY - minY) / float(height)};
}

} // namespace

// The reason used when the loader gives no model and no reason of its own.
Message personModelMissing() {
    return Message::engine(
        QT_TRANSLATE_NOOP("Engine", "Модель сегментации человека не найдена в приложении"));
}

// Plane 0 is luma and plane 1 the interleaved chroma; `sixteenBit` is chosen from the luma plane's
// element size alone.
qlet::skin::CameraPlanes cameraPlanesOf(const platform::PixelBuffer& buffer) {
    qlet::skin::CameraPlanes planes;
    planes.luma = buffer.planeData(0);
    planes.lumaBytesPerRow = buffer.bytesPerRow(0);
    planes.chroma = buffer.planeData(1);
    planes.chromaBytesPerRow = buffer.bytesPerRow(1);
    planes.width = buffer.width();
    planes.height = buffer.height();
    planes.sixteenBit = buffer.bytesPerElement(0) == 2;
    return planes;
}

// Everything one analysis reads, copied when the frame is offered so the queued task needs nothing
// from the caller. `meshRuns` records that the caller passed a tracked face, even an empty one.
struct QLPerception::Analysis {
    std::shared_ptr<platform::PixelBuffer> buffer;
    qls::CameraFrameParams params;
    qls::PipelineUniforms uniforms;
    std::shared_ptr<const qlet::lut::CubeLut> inputLut;
    bool meshRuns = false;
    std::optional<qlet::perception::TrackedFace> meshFace;
};

QLPerception::QLPerception(std::shared_ptr<gpu::Device> device, Options options)
    : device_(std::move(device)), options_(std::move(options)) {
    // A clock supplied in the options replaces the steady clock for every time this object
    // measures.
    if (!options_.clock) options_.clock = steadyNow;
    // There is no skin segmentation model: the person mask stands in for the skin map.
    segmenterFailure_ =
        Message::engine(QT_TRANSLATE_NOOP("Engine", "Модель сегментации не найдена в приложении"));
    if (options_.log) {
        // A log that cannot be opened is simply not written.
        maskLog_ = platform::openLogFile(
            options_.logFolder.empty() ? platform::logsFolder() : options_.logFolder, "mask.csv");
    }
    // Both queues exist before the load is queued. The load is the perception queue's first task,
    // so `analyze` never runs before it.
    skinQueue_ = std::make_unique<platform::SerialQueue>("Quillet.skin");
    queue_ = std::make_unique<platform::SerialQueue>("Quillet.perception");
    queue_->async([this] { loadPersonModel(); });
}

QLPerception::~QLPerception() {
    // The perception queue first: its work hands maps to the skin queue.
    queue_.reset();
    skinQueue_.reset();
    if (maskLog_) std::fclose(maskLog_);
}

// An empty synchronous task returns once the queue's earlier work has run. The perception queue
// goes first because its tasks add work to the skin queue, which the second wait then covers.
void QLPerception::waitForIdle() {
    queue_->sync([] {});
    skinQueue_->sync([] {});
}

void QLPerception::loadPersonModel() {
    Message error;
    std::unique_ptr<qlet::neural::NeuralModel> model;
    if (options_.loadPersonModel) model = options_.loadPersonModel(error);
    // Only a three-channel input of positive size is accepted, because `segmentPerson` writes
    // three floats per pixel.
    if (model && (model->inputWidth() < 1 || model->inputHeight() < 1 || model->inputChannels() != 3)) {
        error = Message(
            QT_TRANSLATE_NOOP("Message", "the person segmentation network does not take an RGB picture"));
        model.reset();
    }
    if (!model) {
        // A loader that fails without a reason gets the generic one.
        const Message reason = error.empty() ? personModelMissing() : error;
        platform::log(LogLevel::Warning, kLogCategory,
                      "Person segmentation unavailable: " + reason.logText());
        std::lock_guard guard(mutex_);
        personFailure_ = reason;
        return;
    }
    personModel_ = std::move(model);
    // Set only on success; while it is false, `analyze` skips the person step entirely.
    personReady_.store(true);
}

std::optional<Message> QLPerception::segmenterFailure() const {
    std::lock_guard guard(mutex_);
    return segmenterFailure_;
}

std::optional<Message> QLPerception::personFailure() const {
    std::lock_guard guard(mutex_);
    return personFailure_;
}

void QLPerception::startSkinForFrame(const std::shared_ptr<platform::PixelBuffer>& buffer, double) {
    if (!buffer) return;
    // The frame size that `composeMasksAtTime` composes for and compares in `MaskInputs`.
    frameWidth_ = buffer->width();
    frameHeight_ = buffer->height();
    // A segmentation would start here at most 15 times a second; without a segmentation model
    // every analysis feeds the skin map from the person mask instead.
    if (!segmenterReady_.load()) return;
}

void QLPerception::logFacePoints(const qlet::perception::TrackedFace& face) {
    if (!maskLog_) return;
    // The centre is computed here, and the line is written on the skin queue so that every write
    // to the log comes from that one thread.
    const qls::float2 centre = qlet::skin::meanPoint(face.outlines[qlet::perception::kFaceOval]);
    skinQueue_->async([this, centre] {
        std::fputs(qlet::skin::maskLogFaceLine(options_.clock(), centre).c_str(), maskLog_);
    });
}

void QLPerception::offerFrame(const std::shared_ptr<platform::PixelBuffer>& buffer,
                              const qls::CameraFrameParams& params, const qls::PipelineUniforms& uniforms,
                              std::shared_ptr<const qlet::lut::CubeLut> inputLut,
                              const std::optional<qlet::perception::TrackedFace>* meshFace) {
    // Both the luma and the chroma plane are needed.
    if (!buffer || buffer->planeCount() < 2) return;
    const double now = options_.clock();
    // Example: if the last start was at 10.00 s, a frame at 10.05 s is dropped and one at 10.07 s
    // passes.
    if (now - lastStart_ < kInterval) return;
    bool idle = false;
    // Only one analysis is in flight. A frame that finds one busy is dropped, not queued, and
    // leaves `lastStart_` as it was.
    if (!busy_.compare_exchange_strong(idle, true)) return;
    lastStart_ = now;
    auto analysis = std::make_shared<Analysis>();
    analysis->buffer = buffer;
    analysis->params = params;
    analysis->uniforms = uniforms;
    analysis->inputLut = std::move(inputLut);
    analysis->meshRuns = meshFace != nullptr;
    if (meshFace != nullptr) analysis->meshFace = *meshFace;
    queue_->async([this, analysis] {
        analyze(*analysis);
        // Cleared after `analyze` returns, including its early return on a failed segmentation.
        busy_.store(false);
    });
}

void QLPerception::analyze(const Analysis& a) {
    const double start = options_.clock();
    // The person step is skipped only when nobody needs the person mask and a segmenter is ready.
    // `meshOnly` additionally means a tracker runs, and then neither the detector nor `faceBox_`
    // is touched.
    const bool skipPerson = !personNeeded_.load() && segmenterReady_.load();
    const bool meshOnly = a.meshRuns && skipPerson;
    const platform::PixelBuffer& buffer = *a.buffer;

    // Person. A network that fails changes nothing of this analysis.
    if (skipPerson) {
        std::lock_guard guard(mutex_);
        // A skipped person step withdraws the old figure, so readers never get a stale one.
        publishedFigure_.reset();
    } else if (personReady_.load()) {
        std::vector<std::uint8_t> mask;
        int width = 0, height = 0;
        Message error;
        if (!segmentPerson(buffer, a.params, mask, width, height, error)) {
            platform::log(LogLevel::Warning, kLogCategory, "Person segmentation failed: " + error.logText());
            // This early return also leaves `faceDetected_` and `milliseconds_` at their previous
            // values.
            return;
        }
        updateFigure(std::move(mask), width, height);
    }

    // Face. The tracked mesh face stands in for a separate face-landmarks request: its oval gives the
    // face box, its skin regions the samples. Without a tracked face clearly visible (no working
    // tracker, or its face hidden while the tracker looks for it again) the detector finds the face.
    const int width = buffer.width(), height = buffer.height();
    std::optional<qlet::pipeline::FaceBox> box;
    std::optional<qlet::skin::FaceRegions> regions;
    // Any tracked face passed in, even one whose oval is empty, keeps the detector from running.
    // Only an empty optional with `meshOnly` false falls back to the detector.
    if (a.meshFace) {
        box = faceBoxOf(*a.meshFace, width, height);
        if (!a.meshFace->skinArea.empty())
            regions = qlet::skin::FaceRegions{a.meshFace->skinArea, a.meshFace->skinHoles};
    } else if (!meshOnly) {
        if (const std::optional<qlet::face::FaceBox> found = detectFace(buffer, a.params)) {
            // From the detector's centre and size to a top-left box: centre (500, 300) with size
            // 200 × 240 in a 1000 × 600 frame gives {0.4, 0.3, 0.2, 0.4}.
            box = qlet::pipeline::FaceBox{(found->center.x - found->width / 2) / float(width),
                                          (found->center.y - found->height / 2) / float(height),
                                          found->width / float(width), found->height / float(height)};
            regions = qlet::skin::detectedFaceRegions(found->center, found->width, found->height,
                                                      found->keypoints[0], found->keypoints[1],
                                                      found->keypoints[3]);
        }
    }
    // With `meshOnly` the previously published box stays.
    if (!meshOnly) {
        std::lock_guard guard(mutex_);
        faceBox_ = box;
    }
    std::vector<qlet::skin::FaceSample> samples;
    std::optional<qlet::skin::SkinModel> model;
    if (regions) {
        std::vector<qls::float3> colours = qlet::skin::sampleFace(*regions, cameraPlanesOf(buffer), a.params,
                                                                  a.uniforms, a.inputLut.get(), samples);
        model = qlet::skin::estimateSkinModel(std::move(colours));
    }
    {
        std::lock_guard guard(mutex_);
        // Samples are kept only when they yield a model; otherwise the readers see none.
        faceSamples_ = model ? std::move(samples) : std::vector<qlet::skin::FaceSample>();
        faceFrameSize_ = qls::float2(float(buffer.width()), float(buffer.height()));
        if (model) {
            // The first fit replaces the generic model; later ones follow the light slowly.
            model_ = haveFaceModel_ ? qlet::skin::blendSkinModels(model_, *model, 0.1f) : *model;
            haveFaceModel_ = true;
        }
    }
    // Reports whether a skin model came out, not merely whether a box was found.
    faceDetected_.store(model.has_value());
    milliseconds_.store((options_.clock() - start) * 1000.0);
}

void QLPerception::loadFaceDetector() {
    // Set first, so a failed load is tried only once per object.
    detectorTried_ = true;
    const auto load = [](const ModelLoader& loader, const char* what) {
        std::unique_ptr<qlet::neural::NeuralModel> model;
        Message error;
        if (loader) model = loader(error);
        if (!model && !error.empty())
            platform::log(LogLevel::Warning, kLogCategory,
                          std::string(what) + " unavailable: " + error.logText());
        return model;
    };
    std::unique_ptr<qlet::neural::NeuralModel> near = load(options_.loadFaceDetector, "Face detector");
    // The near detector is required; without it no detector exists and `detectFace` keeps
    // returning none.
    if (!near) return;
    Message error;
    // The face mesh is required as well, because it confirms every candidate. The far detector
    // that follows may be null.
    faceMesh_ = qlet::face::QLFaceMesh::create(load(options_.loadFaceMesh, "Face mesh"), nullptr, error);
    if (!faceMesh_) {
        platform::log(LogLevel::Warning, kLogCategory,
                      "Without the face mesh no face the detector finds counts: " + error.logText());
        return;
    }
    detector_ = std::make_unique<qlet::face::FaceDetector>(
        std::move(near), load(options_.loadFarFaceDetector, "Far face detector"));
}

std::optional<qlet::face::FaceBox> QLPerception::detectFace(const platform::PixelBuffer& buffer,
                                                            const qls::CameraFrameParams& params) {
    // Loaded lazily on the first detection, which runs on the perception queue.
    if (!detectorTried_) loadFaceDetector();
    if (!detector_) return std::nullopt;
    const qlet::face::FramePicture picture(buffer, params);
    // A candidate counts only if the mesh, run on its crop, scores at least `kMinFaceScore`. A
    // crop with no side is rejected without running the mesh, and `meshPoints_` is reused as
    // scratch.
    const qlet::face::FaceDetector::Confirmation meshConfirms = [&](const qlet::face::FaceBox& face) {
        const qlet::face::MeshCrop crop = qlet::face::cropOf(face);
        float score = 0.0f;
        return crop.side > 0.0f && faceMesh_->run(picture, crop, meshPoints_, score, false) &&
               score >= qlet::face::QLFaceMesh::kMinFaceScore;
    };
    std::optional<qlet::face::FaceBox> face;
    Message error;
    // A failed search is logged and treated as no face.
    if (!detector_->search(picture, meshConfirms, face, error)) {
        platform::log(LogLevel::Warning, kLogCategory, "Face detection failed: " + error.logText());
        return std::nullopt;
    }
    return face;
}

bool QLPerception::segmentPerson(const platform::PixelBuffer& buffer, const qls::CameraFrameParams& params,
                                 std::vector<std::uint8_t>& mask, int& width, int& height, Message& error) {
    qlet::neural::NeuralModel& model = *personModel_;
    width = model.inputWidth();
    height = model.inputHeight();
    // The whole frame scaled to the network's input (the aspect is not kept), nearest sample, as
    // encoded R'G'B' 0..1.
    const qlet::skin::CameraPlanes planes = cameraPlanesOf(buffer);
    // Reused across analyses; only its size follows the model.
    personInput_.resize(std::size_t(width) * std::size_t(height) * 3);
    const int chromaWidth = buffer.planeWidth(1);
    const int chromaHeight = buffer.planeHeight(1);
    auto read = [&](const std::uint8_t* row, int index) {
        if (planes.sixteenBit) {
            std::uint16_t word;
            // The copy avoids an unaligned two-byte read; the word is taken in native byte order
            // and scaled to 0..1.
            std::copy_n(row + std::size_t(index) * 2, 2, reinterpret_cast<std::uint8_t*>(&word));
            return float(word) / 65535.0f;
        }
        return float(row[index]) / 255.0f;
    };
    for (int i = 0; i < height; ++i) {
        // Nearest sample at the cell centre. Example: 1920 frame rows into 256 gives row 3 for i =
        // 0 and 1916 for i = 255. The clamp guards the last row against rounding.
        const int y =
            std::min(int((float(i) + 0.5f) * float(planes.height) / float(height)), planes.height - 1);
        const std::uint8_t* lumaRow = planes.luma + std::size_t(y) * planes.lumaBytesPerRow;
        const std::uint8_t* chromaRow =
            planes.chroma + std::size_t(std::min(y / 2, chromaHeight - 1)) * planes.chromaBytesPerRow;
        for (int j = 0; j < width; ++j) {
            const int x =
                std::min(int((float(j) + 0.5f) * float(planes.width) / float(width)), planes.width - 1);
            const int cx = std::min(x / 2, chromaWidth - 1);
            // Each chroma sample is an interleaved pair at `cx * 2` and `cx * 2 + 1`, passed in
            // that order after luma.
            const qls::float3 codes(read(lumaRow, x), read(chromaRow, cx * 2), read(chromaRow, cx * 2 + 1));
            // The codes are expanded for the frame's range, converted with its kr and kb, and
            // clamped to 0..1.
            const qls::float3 rgb = qls::saturate(
                qls::ycbcrToRgb(qls::ycbcrExpand(codes, params.ycbcrRange), params.kr, params.kb));
            float* pixel = &personInput_[(std::size_t(i) * std::size_t(width) + std::size_t(j)) * 3];
            pixel[0] = rgb.x;
            pixel[1] = rgb.y;
            pixel[2] = rgb.z;
        }
    }
    if (!model.run(personInput_, personOutputs_, error)) return false;
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    // Only the first output is used, and it must hold exactly one value per input cell.
    if (personOutputs_.empty() || personOutputs_[0].values.size() != cells) {
        error = Message(QT_TRANSLATE_NOOP("Message", "unexpected output"));
        return false;
    }
    mask.resize(cells);
    for (std::size_t i = 0; i < cells; ++i)
        mask[i] = qlet::skin::maskByte(personOutputs_[0].values[i]);
    return true;
}

void QLPerception::updateFigure(std::vector<std::uint8_t> mask, int width, int height) {
    // A new mask size drops the smoothing history and the published figure, so masks of different
    // sizes are never mixed.
    if (width != maskWidth_ || height != maskHeight_) {
        maskWidth_ = width;
        maskHeight_ = height;
        maskHistory_.clear();
        std::lock_guard guard(mutex_);
        publishedFigure_.reset();
    }
    // Smooths `mask` in place against the history, before it is copied anywhere.
    qlet::skin::smoothPersonMask(maskHistory_, mask);
    // Handed over like the skin mask, so this thread never waits for the device: a frame still in
    // flight keeps the pixels (processor) or the staging copy (graphics card) of the figure it took,
    // and the next figure goes into pixels nothing holds any more.
    const std::shared_ptr<std::vector<std::uint8_t>>& pixels = freePixels(figurePixels_, figureIndex_);
    pixels->assign(mask.begin(), mask.end());
    // The texture is given the pool's vector as its owner, which keeps these pixels alive while
    // the texture lives.
    std::shared_ptr<gpu::Texture> figure =
        device_->newTexture(sharedDescriptor(gpu::PixelFormat::r8Unorm, width, height), pixels->data(),
                            std::size_t(width), pixels);
    {
        std::lock_guard guard(mutex_);
        publishedFigure_ = figure;
        // Reallocated only when the size changes. Bytes map to 0..1, e.g. 128 becomes about 0.502.
        if (maskCopy_.width != width || maskCopy_.height != height) {
            maskCopy_.width = width;
            maskCopy_.height = height;
            maskCopy_.values.assign(mask.size(), 0.0f);
        }
        for (std::size_t i = 0; i < mask.size(); ++i)
            maskCopy_.values[i] = float(mask[i]) / 255.0f;
    }
    // Without a segmentation model the person mask is the skin map, with time 0: the mask is then
    // composed without following the face's motion.
    if (!segmenterReady_.load()) {
        std::vector<float> skin = qlet::skin::personMaskAsSkinMap(mask, width, height);
        // The map is moved into the task, which runs on the skin queue with time 0.
        skinQueue_->async([this, skin = std::move(skin)]() mutable { uploadSkin(std::move(skin), 0.0); });
    }
}

void QLPerception::uploadSkin(std::vector<float> skin, double time) {
    // `history_` and `lastLogged_` are touched only on the skin queue, so they need no lock.
    std::shared_ptr<const qlet::skin::SkinMaps> maps =
        qlet::skin::smoothSkinMaps(history_, skin, nullptr, nullptr);
    if (maskLog_) {
        const qlet::skin::MaskLogRow row =
            qlet::skin::maskLogRow(options_.clock(), *maps, lastLogged_, skinModel());
        std::fputs(qlet::skin::maskLogLine(row).c_str(), maskLog_);
        std::fflush(maskLog_);
        lastLogged_ = maps->skin;
    }
    std::lock_guard guard(mutex_);
    maps_ = std::move(maps);
    // The maps' effective time follows their smoothing.
    maskTime_ = maskTime_ <= 0.0 ? time : maskTime_ + (time - maskTime_) * 0.5;
}

namespace {

// Exact coordinate equality; spans of different lengths never match.
bool samePoints(std::span<const qls::float2> a, std::span<const qls::float2> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](qls::float2 p, qls::float2 q) { return p.x == q.x && p.y == q.y; });
}

} // namespace

bool QLPerception::MaskInputs::matches(const std::shared_ptr<const qlet::skin::SkinMaps>& newMaps, int width,
                                       int height, const std::vector<qls::float2>* faceOutline,
                                       const std::optional<qlet::skin::FaceAxis>& newAxis, float newEdgeShare,
                                       std::span<const qlet::skin::Outline> newKeepOut) const {
    // The maps are compared by pointer, so any new maps object forces a recomposition even if its
    // values are equal.
    if (maps != newMaps || frameWidth != width || frameHeight != height || face != (faceOutline != nullptr) ||
        (faceOutline && !samePoints(outline, *faceOutline)) || axis.has_value() != newAxis.has_value() ||
        (axis && !samePoints(std::array{axis->start, axis->end}, std::array{newAxis->start, newAxis->end})) ||
        edgeShare != newEdgeShare || keepOut.size() != newKeepOut.size())
        return false;
    for (std::size_t i = 0; i < keepOut.size(); ++i)
        if (!samePoints(keepOut[i], newKeepOut[i])) return false;
    return true;
}

void QLPerception::MaskInputs::take(const std::shared_ptr<const qlet::skin::SkinMaps>& newMaps, int width,
                                    int height, const std::vector<qls::float2>* faceOutline,
                                    const std::optional<qlet::skin::FaceAxis>& newAxis, float newEdgeShare,
                                    std::span<const qlet::skin::Outline> newKeepOut) {
    maps = newMaps;
    frameWidth = width;
    frameHeight = height;
    face = faceOutline != nullptr;
    if (faceOutline)
        outline.assign(faceOutline->begin(), faceOutline->end());
    else
        outline.clear();
    axis = newAxis;
    edgeShare = newEdgeShare;
    keepOut.resize(newKeepOut.size());
    for (std::size_t i = 0; i < newKeepOut.size(); ++i)
        keepOut[i].assign(newKeepOut[i].begin(), newKeepOut[i].end());
}

void QLPerception::composeMasksAtTime(double time, const std::vector<qls::float2>* faceOutline,
                                      float edgeShare, std::span<const qlet::skin::Outline> keepOut) {
    std::shared_ptr<const qlet::skin::SkinMaps> maps;
    std::optional<qlet::skin::FaceAxis> axis;
    {
        std::lock_guard guard(mutex_);
        maps = maps_;
        if (faceOutline != nullptr) {
            // A ring of axis entries: `faceTrackNext_` counts every entry ever written, and the
            // modulo picks the slot.
            faceTrack_[faceTrackNext_ % faceTrack_.size()] = {time, qlet::skin::faceAxis(*faceOutline)};
            ++faceTrackNext_;
            // The axis at the maps' time, between the entries on either side of it.
            const std::size_t filled =
                std::size_t(std::min<std::uint64_t>(faceTrackNext_, faceTrack_.size()));
            const AxisEntry* prev = nullptr;
            const AxisEntry* next = nullptr;
            for (std::size_t i = 0; i < filled; ++i) {
                const AxisEntry& e = faceTrack_[i];
                // `prev` is the latest entry at or before the maps' time and `next` the earliest
                // at or after it. When that time falls outside the ring's span, one of them is
                // missing and no axis is used.
                if (e.time <= maskTime_ && (!prev || e.time > prev->time)) prev = &e;
                if (e.time >= maskTime_ && (!next || e.time < next->time)) next = &e;
            }
            if (prev && next) {
                const double span = next->time - prev->time;
                // Example: entries at 1.0 s and 1.2 s with the maps at 1.05 s give f = 0.25. When
                // both are the same entry, the span is 0 and f is 0.
                const float f = span > 1e-6 ? float((maskTime_ - prev->time) / span) : 0.0f;
                auto lerp = [f](qls::float2 a, qls::float2 b) {
                    return qls::float2(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
                };
                axis = qlet::skin::FaceAxis{lerp(prev->axis.start, next->axis.start),
                                            lerp(prev->axis.end, next->axis.end)};
            }
        }
    }
    if (!maps) {
        // No person mask (yet): the mask holds the tracked face alone, and nothing without one.
        if (!faceOutline) {
            std::lock_guard guard(mutex_);
            publishedMask_.reset();
            return;
        }
        maps = noPersonMaps();
    }
    {
        // The published mask is still this frame's when nothing it was composed from has changed.
        const bool same =
            composedFrom_.matches(maps, frameWidth_, frameHeight_, faceOutline, axis, edgeShare, keepOut);
        std::lock_guard guard(mutex_);
        // A mask withdrawn earlier is recomposed even when the inputs match.
        if (same && publishedMask_) return;
    }
    // The mask goes to the device as a picture handed over, so this thread never waits for it: on
    // the processor the texture is these pixels, kept while anything holds it; on a graphics card a
    // staging copy the first frame that binds the mask takes in. Pixels a mask still stands on (the
    // published one, frames in flight) are never written; the next free ones are.
    const std::shared_ptr<std::vector<std::uint8_t>>& pixels = freePixels(maskPixels_, maskIndex_);
    std::vector<std::uint8_t>& composed = *pixels;
    // `composeScratch_` is reused between calls; the result is written into the free pixels, never
    // into ones a mask still uses.
    qlet::skin::composeSkinMasks(*maps, frameWidth_, frameHeight_, faceOutline, axis, edgeShare, composed,
                                 composeScratch_, keepOut);
    std::shared_ptr<gpu::Texture> mask =
        device_->newTexture(sharedDescriptor(gpu::PixelFormat::rgba8Unorm, maps->size, maps->size),
                            composed.data(), std::size_t(maps->size) * 4, pixels);
    // On failure neither the published mask nor `composedFrom_` changes, so the next call tries
    // again.
    if (!mask) return;
    composedFrom_.take(maps, frameWidth_, frameHeight_, faceOutline, axis, edgeShare, keepOut);
    std::lock_guard guard(mutex_);
    publishedMask_ = std::move(mask);
}

std::shared_ptr<gpu::Texture> QLPerception::personMask() const {
    std::lock_guard guard(mutex_);
    return publishedMask_;
}

std::shared_ptr<gpu::Texture> QLPerception::figureMask() const {
    std::lock_guard guard(mutex_);
    return publishedFigure_;
}

qlet::pipeline::Plane<float> QLPerception::personMaskCopy() const {
    std::lock_guard guard(mutex_);
    return maskCopy_;
}

std::optional<qlet::pipeline::FaceBox> QLPerception::faceBox() const {
    std::lock_guard guard(mutex_);
    return faceBox_;
}

qlet::skin::SkinModel QLPerception::skinModel() const {
    std::lock_guard guard(mutex_);
    return model_;
}

// The samples come with the frame size they were measured in, when the caller asks for it.
std::vector<qlet::skin::FaceSample> QLPerception::faceSamples(qls::float2* frameSize) const {
    std::lock_guard guard(mutex_);
    if (frameSize != nullptr) *frameSize = faceFrameSize_;
    return faceSamples_;
}
