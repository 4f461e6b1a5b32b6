// Every kind of message that reaches the user from below the interface, made by its real producer (a
// file, a reader, the style library, the engine), shown in each of the six languages through the
// shipped catalogues: no English sentence survives outside English, and every name, path or reader's
// detail comes through byte for byte, however much it looks like a text of the program.
#include "app/library/makeup_look.h"
#include "app/library/style_library.h"
#include "app/model/engine_texts.h"
#include "backends/gpu/camera_engine.h"
#include "backends/gpu/device_self_test.h"
#include "core/analysis/auto_summary.h"
#include "core/analysis/style_transfer.h"
#include "backends/gpu/pipelines.h"
#include "core/lut/cube.h"
#include "core/style/style_json.h"
#include "engine/depth/ql_depth.h"
#include "engine/face/face_detector.h"
#include "engine/face/ql_face_mesh.h"
#include "engine/face/ql_face_tracking.h"
#include "engine/neural/onnx_model.h"
#include "engine/perception/ql_perception.h"
#include "engine/texture/picture_profile.h"
#include "platform/defaults/user_defaults.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/files.h"
#include "platform/gpu/device.h"
#include "platform/picture/picture_reader.h"
#include "platform/publish/pipewire_server.h"
#include "platform/publish/v4l2_loopback.h"
#include "platform/video/capture_fake.h"
#include "qls_color.h"
#include "platform/video/capture_file.h"
#include "platform/video/capture_v4l2.h"
#include "shaders/kernels/frame_kernels.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/backends/gpu/losing_device.h"
#include "tests/support/russian_messages.h"
#include "tests/support/scoped_variable.h"
#if TAVRILO_HAS_VULKAN
#include "platform/gpu/vulkan_device.h"
#endif

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <linux/videodev2.h>

#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <numbers>
#include <optional>
#include <stop_token>
#include <vector>

using namespace tavrilo;
namespace fs = std::filesystem;

namespace {

// Names as users and files give them: a word the program also translates, one that reads like a
// template or a system's reason, and placeholders of their own.
const std::string kAuto = "Авто";
// A plain Latin file name. It names the LUT in the imported style and the path sent to the trash,
// and both must come back exactly as written.
const std::string kEnglishAuto = "Auto";
// A user's name that carries its own %1 and %2. If a message filled this text in as a template,
// those placeholders would be replaced and the byte-for-byte check would catch the change.
const std::string kTemplateLike = "line 3: x %1 «%2»";
// Used as a file name that reads like the system's English reason. A lookup in a catalogue would
// change it, and the English-piece check would flag it unless it is removed first as a name.
const std::string kReasonLike = "No such file or directory";

// One producer of a message. `what` labels each fault. `make` returns nullopt or an empty message
// when the producer said nothing, and that counts as a fault of its own.
struct Case {
    const char* what;
    std::function<std::optional<text::Message>()> make;
    std::vector<std::string> names; // each shown byte for byte
};

// Matches any code point in the Cyrillic block, U+0400 to U+04FF. Callers pass text with the given
// names already removed, so a user's "Авто" is not taken for untranslated Russian.
bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return cyrillic.match(text).hasMatch();
}

// The words of the program's English in `message` and the messages inside it: each fixed piece of a
// source written in English, less the file formats, keys and units that no language translates.
void englishPieces(const text::Message& message, QStringList& pieces) {
    // Splits a source at its placeholders %0 to %9, so the text on each side is judged apart. For
    // example, "%1 not found" gives the single piece " not found".
    static const QRegularExpression slot(QStringLiteral("%\\d"));
    // Each technical term is replaced by "|", which the split below treats as a break. So "Could
    // not read PNG data" yields "Could not read" and "data" apart, and the lone "data" is then
    // dropped.
    static const QRegularExpression technical(QStringLiteral(
        "\\b(?:LUT_3D_SIZE|DOMAIN_MIN|DOMAIN_MAX|LUT|PNG|JPEG|JSON|UTF-8|MiB|MB|1D|3D|RGB|base64|"
        "format|quillet\\.style|source\\.type|params|manual|\\.cube|lut|r, g, b|true|false)\\b"));
    // A run of at least three Latin letters, so pieces such as "a b" or "x y" never count as
    // English.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    // Only sources in the program's own context are judged here. A message of any other context
    // adds nothing itself, but its arguments are still searched below.
    if (QLatin1String(message.context()) == QLatin1String(text::kMessageContext)) {
        for (QString piece : QString::fromUtf8(message.source()).split(slot)) {
            piece.replace(technical, QStringLiteral("|"));
            // Splits on anything that is not a Latin letter, an apostrophe or a space. Digits,
            // punctuation and the "|" marks from above all end a piece.
            for (const QString& part : piece.split(QRegularExpression(QStringLiteral("[^A-Za-z' ]+")))) {
                // A sentence: two words or more (a lone word may be the same in French: "tables").
                const QString trimmed = part.trimmed();
                // The space requirement keeps only phrases of two words or more. "Could not read"
                // is kept, while "tables" alone is dropped.
                if (word.match(trimmed).hasMatch() && trimmed.contains(QLatin1Char(' '))) pieces << trimmed;
            }
        }
    }
    // Recurses into every message held by every argument, so English nested inside an outer
    // message is found too.
    for (const text::Argument& part : message.arguments())
        for (const text::Message& inner : part.messages)
            englishPieces(inner, pieces);
}

// A shipped catalogue, installed while the object lives.
class Catalogue {
public:
    // Looks for the catalogue at the resource path ":/i18n/tavrilo_<language>.qm". It is installed
    // only when it loaded, and the caller must check loaded() before relying on it.
    explicit Catalogue(const QString& language) {
        loaded_ = translator_.load(QStringLiteral(":/i18n/tavrilo_%1.qm").arg(language));
        if (loaded_) QCoreApplication::installTranslator(&translator_);
    }
    // Runs even when loading failed. Qt's removeTranslator then simply finds nothing to remove.
    ~Catalogue() { QCoreApplication::removeTranslator(&translator_); }
    // Copying is refused because the application keeps this object's translator by address while
    // it is installed.
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    bool loaded() const { return loaded_; }
    // Whether the catalogue words `message` and every message inside it: a source of nothing but
    // placeholders and signs needs no words.
    bool words(const text::Message& message, QStringList& missing) const {
        // \p{L} matches a letter of any script. So a source such as "%1: %2" needs no catalogue
        // entry, while any source with a letter does.
        static const QRegularExpression letter(QStringLiteral("\\p{L}"));
        // QTranslator::translate returns an empty string when the catalogue has no entry for this
        // context and source. Only then is the source recorded as missing.
        if (letter.match(QString::fromUtf8(message.source())).hasMatch() &&
            translator_.translate(message.context(), message.source()).isEmpty())
            missing << QString::fromUtf8(message.source());
        // Nested messages are checked against the same list, so one call reports every
        // untranslated source in the whole tree.
        for (const text::Argument& part : message.arguments())
            for (const text::Message& inner : part.messages)
                words(inner, missing);
        // The result covers everything in `missing`, including entries the caller put there
        // before. Callers pass a fresh list.
        return missing.isEmpty();
    }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

// One V4L2 loopback node labelled `card`, or none when the card is empty: it can refuse to open after
// the first look, refuse the frames' format or fail its writes, each with the system's reason.
class OneLoopback : public platform::VideoDeviceFiles {
public:
    // The only node this object ever reports. Messages about opening, format and writing are
    // expected to show it unchanged.
    static constexpr const char* kPath = "/dev/video7";
    std::string card;
    // errno values for the failing calls. Zero leaves that call succeeding.
    int openError = 0, writeError = 0;
    bool refusesFormat = false;

    // An empty card means no nodes at all, which gives the "no loopback device" case.
    std::vector<std::string> videoNodes() override {
        if (card.empty()) return {};
        return {kPath};
    }
    int open(const std::string&) override {
        // The first open always succeeds, because it is the writer's first look. Later opens fail
        // with openError when it is set. The comma expression sets errno and then yields -1.
        if (++opens_ > 1 && openError) return errno = openError, -1;
        return 3;
    }
    // Only VIDIOC_QUERYCAP fills anything in: the driver label and the card. strncpy copies at
    // most size − 1 bytes, so the last byte of each field stays as the caller left it.
    int ioctl(int, unsigned long request, void* argument) override {
        if (request == VIDIOC_QUERYCAP) {
            auto* capability = static_cast<v4l2_capability*>(argument);
            std::strncpy(reinterpret_cast<char*>(capability->driver), "v4l2 loopback",
                         sizeof capability->driver - 1);
            std::strncpy(reinterpret_cast<char*>(capability->card), card.c_str(),
                         sizeof capability->card - 1);
            return 0;
        }
        // Setting the format fails with EINVAL only when refusesFormat is set. Every other request
        // is answered with success.
        if (request == VIDIOC_S_FMT && refusesFormat) return errno = EINVAL, -1;
        return 0;
    }
    // A write either fails with writeError or reports the whole size as written.
    long write(int, const void*, std::size_t size) override {
        if (writeError) return errno = writeError, -1;
        return long(size);
    }
    void close(int) override {}

private:
    // Counts every call to open, so that the first look can be told apart from later opens.
    int opens_ = 0;
};

// The loopback writer's status after it looked for `devices` and, when `publish`, took a 2 × 2 frame.
std::optional<text::Message> loopbackStatus(std::shared_ptr<OneLoopback> devices, bool publish) {
    // The writer is named kAuto, so its status can name the output the way the user did.
    platform::V4l2LoopbackWriter writer(kAuto, devices);
    if (publish) {
        // 16 bytes are 2 × 2 pixels of 4 bytes each. The 8 below is one row of 2 × 4 bytes.
        const std::vector<std::uint8_t> pixels(16);
        writer.publishFrame({platform::PublishedPixelFormat::bgra8, 2, 2, pixels.data(), 8});
        // Waits for the write, so that a refused format or a failed write is already in the
        // status.
        writer.waitUntilWritten();
    }
    const std::vector<text::Message> lines = writer.status();
    // Exactly one status line is expected. Any other count gives nullopt, which the check reports
    // as "no message".
    if (lines.size() != 1) return std::nullopt;
    return lines.front();
}

// Every device starts with the card kAuto. The optional change is applied last, so it can clear
// the card or set errors.
std::shared_ptr<OneLoopback> loopback(std::function<void(OneLoopback&)> change = {}) {
    auto devices = std::make_shared<OneLoopback>();
    devices->card = kAuto;
    if (change) change(*devices);
    return devices;
}

// A temporary binary stream that truncates any file already there. The write's success is not
// checked.
void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Linear sRGB of an OkLCh colour.
qls::float3 fromLch(double L, double chroma, double hueDegrees) {
    // Converts degrees to radians. a and b are then chroma·cos h and chroma·sin h; hue 90, for
    // example, gives a ≈ 0 and b = chroma.
    const double h = hueDegrees * std::numbers::pi / 180.0;
    return qls::oklabToLinear(
        qls::float3(float(L), float(chroma * std::cos(h)), float(chroma * std::sin(h))));
}

// Samples of colours in OkLCh, each `count` times.
struct Patch {
    double L, chroma, hue;
    int count;
};
// Expands each patch into `count` equal samples, each with false as its second field. {0.55, 0.15,
// 22, 30}, for example, becomes 30 identical samples.
std::vector<qlet::analysis::ReferenceSample> referenceOf(std::initializer_list<Patch> patches) {
    std::vector<qlet::analysis::ReferenceSample> samples;
    for (const Patch& p : patches)
        samples.insert(samples.end(), std::size_t(p.count), {fromLch(p.L, p.chroma, p.hue), false});
    return samples;
}
// Builds one frame holding every patch's samples, each carrying the weight `skin`. It then returns
// three copies of that frame.
qlet::analysis::AutoFrames framesOf(std::initializer_list<Patch> patches, float skin = 0) {
    qlet::analysis::AutoFrame frame;
    for (const Patch& p : patches)
        frame.insert(frame.end(), std::size_t(p.count), {fromLch(p.L, p.chroma, p.hue), skin});
    return qlet::analysis::AutoFrames(3, frame);
}

// Automatic correction's summary of `frames` as the solver finds them.
text::Message autoSummary(const qlet::analysis::AutoFrames& frames) {
    text::Message summary;
    // The solver's result is turned into slider values with the frame count. The summary comes
    // back through the out-pointer.
    qlet::analysis::autoValuesForResult(qlet::analysis::solveAuto(frames), frames.size(), &summary);
    return summary;
}

// The same for a result with the skin's and the face's notes, as the solver marks them, and every
// tone slider.
text::Message autoSummaryBySkin(bool withTemperature) {
    // The result is filled in by hand. When withTemperature is false, temperature keeps its
    // default, so the summary has one note fewer.
    qlet::analysis::AutoResult result;
    if (withTemperature) result.temperature = 12;
    result.tint = -3;
    result.tintBySkin = true;
    result.exposure = 20;
    result.exposureStops = 0.4;
    result.exposureByFace = true;
    result.highlights = -20;
    result.shadows = 24;
    result.contrast = 5;
    result.hslSaturation[5] = -10;
    text::Message summary;
    // Passes a frame count of 5.
    qlet::analysis::autoValuesForResult(result, 5, &summary);
    return summary;
}

// Style transfer's summary for a reference of red, blue and, when `withGreys`, enough greys to find
// the toning, against a camera that also shows green.
text::Message transferSummary(bool withGreys) {
    // Thirty red samples at hue 22 and thirty blue ones at hue 270.
    std::vector<qlet::analysis::ReferenceSample> reference =
        referenceOf({{0.55, 0.15, 22, 30}, {0.45, 0.09, 270, 30}});
    if (withGreys) {
        // Near-neutral samples, with chroma 0.02 or less, at dark, middle and light lightness.
        const auto greys = referenceOf({{0.2, 0.02, 200, 20}, {0.5, 0.0, 0, 20}, {0.85, 0.02, 60, 20}});
        reference.insert(reference.end(), greys.begin(), greys.end());
    }
    const auto frames =
        framesOf({{0.55, 0.12, 35, 30}, {0.6, 0.12, 142, 30}, {0.45, 0.12, 250, 30}, {0.5, 0.0, 0, 30}});
    // Solved with default options.
    return qlet::analysis::transferSummary(qlet::analysis::solveTransfer(reference, frames, {}));
}

// A 64 × 36 camera frame of `format` with the given matrix and curve, all mid grey.
std::shared_ptr<platform::PixelBuffer> greyFrame(platform::FourCharCode format, std::uint8_t matrix,
                                                 std::uint8_t transfer, platform::ColorRange range) {
    // make may give no buffer for a format. formatAfter then receives nullptr and answers nullopt.
    auto made = platform::PixelBuffer::make(format, 64, 36);
    if (!made.buffer) return nullptr;
    // Every plane is filled with 0x80. bytesPerRow × planeHeight covers any padding at the ends of
    // the rows too.
    for (int plane = 0; plane < made.buffer->planeCount(); ++plane)
        std::memset(made.buffer->planeData(plane), 0x80,
                    made.buffer->bytesPerRow(plane) * std::size_t(made.buffer->planeHeight(plane)));
    platform::ColorAttachments colour;
    colour.matrix = matrix;
    colour.transfer = transfer;
    colour.range = range;
    // The colour attachments are set after filling and carry matrix, transfer and range unchanged.
    made.buffer->setColorAttachments(colour);
    return made.buffer;
}

// The small ONNX files of the loader's tests: a model of two channels, one whose input is no picture,
// one that declares another output, a square colour picture with outputs no face model gives, one
// that cannot run and one OpenCV refuses.
const fs::path kModels = TAVRILO_NEURAL_TEST_DATA;

// Why `file` does not load as a model.
text::Message modelRefusal(const fs::path& file) {
    // The loaded model itself is dropped; only the reason is kept.
    text::Message error;
    qlet::neural::loadOnnxModel(file, error);
    return error;
}

// Why the face detector made of `file` finds no face in a small black frame.
text::Message detectorRefusal(const fs::path& file) {
    text::Message error;
    // A 16 × 16 frame of format 420f. When it cannot be made, the empty message ends the case as
    // "no message".
    auto frame = platform::PixelBuffer::make(platform::kPixelFormat420f, 16, 16);
    if (!frame) return error;
    // The detector is built on whatever the load gave. The load and the detection write their
    // reasons into the same message.
    qlet::face::FaceDetector detector(qlet::neural::loadOnnxModel(file, error));
    std::vector<qlet::face::FaceBox> faces;
    detector.detect(qlet::face::FramePicture(*frame.buffer, qls::CameraFrameParams{}), faces, error);
    return error;
}

// An ICC profile of a header and no tags, in colour space `space` ("RGB ", "GRAY").
std::vector<std::uint8_t> bareProfile(const char* space) {
    // All 132 bytes start at zero; only the size, the version and the four-character codes set
    // below change.
    std::vector<std::uint8_t> bytes(132, 0);
    // Copies exactly four bytes with no terminator, so each code must have four characters, as
    // "RGB " does with its space.
    const auto put = [&bytes](std::size_t at, const char* four) { std::memcpy(&bytes[at], four, 4); };
    bytes[3] = 132;  // the size, big-endian
    bytes[8] = 0x04; // version 4.0
    put(12, "mntr");
    put(16, space);
    put(20, "XYZ ");
    put(36, "acsp");
    return bytes;
}

// Why the pixels of a picture with `profile` stay as they are.
text::Message profileRefusal(const std::vector<std::uint8_t>& profile) {
    text::Message error;
    // The pixels are passed in only so the conversion has something to act on; the case keeps just
    // the reason.
    std::vector<std::uint8_t> pixels = {10, 20, 30, 255};
    qlet::engine::convertProfileToSrgb(pixels, profile, error);
    return error;
}

// Why the engine made with `change` to its options does not start.
text::Message engineRefusal(const std::function<void(QLCameraEngine::Options&)>& change) {
    QLCameraEngine::Options options;
    // Test kernels and a fake capture system, so the engine needs no camera.
    options.kernels = test::kStandInKernels;
    options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
    // No perception models are loaded.
    test::withoutModels(options);
    // The change comes last, so it overrides any default set above.
    change(options);
    QLError error;
    // The engine, if one is made, is dropped; only the description of the error matters here.
    QLCameraEngine::createWithError(options, &error);
    return error.description;
}

// Why the start-up check of `device` refuses the test frame graded by `grade` on it, the check asked to
// stop before it begins when `stop` is.
text::Message selfTestRefusal(const std::shared_ptr<gpu::Device>& device, gpu::KernelDescriptor grade,
                              const std::stop_token& stop = {}) {
    text::Message why;
    // A library of that single kernel. One message gathers the reasons from the library, the
    // pipeline and the check.
    const gpu::KernelDescriptor kernels[] = {grade};
    const auto library = qlet::gpu::createPipelineLibrary(device, {kernels, {}}, why);
    qlet::gpu::selfTest(device, qlet::gpu::createComputePipeline(device, library, grade.name, why), why,
                        stop);
    return why;
}

// Why the engine asked for the graphics card (as the variable asks) leaves the frames to the processor
// when Vulkan finds no driver.
std::optional<text::Message> fallbackWithoutDriver() {
    // ScopedVariable sets each variable only for this scope. Both the current and the older Vulkan
    // loader variables point at a file that is not there, so no driver is found.
    const test::ScopedVariable choice("TAVRILO_DEVICE", "vulkan");
    const test::ScopedVariable driver("VK_DRIVER_FILES", "/nonexistent/icd.json");
    const test::ScopedVariable olderDriver("VK_ICD_FILENAMES", "/nonexistent/icd.json");
    QLCameraEngine::Options options = test::headlessOptions();
    // With no device factory, the engine picks its device as TAVRILO_DEVICE asks.
    options.makeDevice = nullptr;
    QLError error;
    const auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) return std::nullopt;
    // The fallback is known only once the device's start has ended.
    engine->waitForDeviceStart();
    return engine->deviceFallback();
}

// Why the engine's frames stopped when its device was lost at the first frame.
std::optional<text::Message> lostDeviceReason() {
    QLCameraEngine::Options options = test::headlessOptions(nullptr, test::kStandInKernels);
    // Every engine device is a LosingDevice.
    options.makeDevice = [] { return std::make_shared<test::LosingDevice>(0); };
    QLError error;
    const auto engine = QLCameraEngine::createWithError(options, &error);
    if (!engine) return std::nullopt;
    const auto frame = test::srgbFrame(8, 8, [](int, int) { return qls::float3(0.5f); });
    // sync runs the frame on the engine's capture queue and returns after it ran.
    engine->captureQueue()->sync([&] { engine->processCameraPixels(frame, 1.0); });
    // Polls until the engine marks the device as lost. If it never does, nullopt makes the case
    // fail.
    if (!test::eventually([&] { return engine->deviceLost(); })) return std::nullopt;
    return engine->deviceFallback();
}

#if TAVRILO_HAS_VULKAN
constexpr const char* kSoftwareDriver = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

// Why Vulkan's device is not made with `options` on Mesa's software device (a processor's), its
// layers looked for in `layers` when given.
text::Message vulkanRefusal(const gpu::vulkan::DeviceOptions& options, const char* layers = nullptr) {
    const test::ScopedVariable driver("VK_DRIVER_FILES", kSoftwareDriver);
    std::optional<test::ScopedVariable> layerPath;
    // The layer path is set only when one is given. The optional keeps its ScopedVariable alive
    // until the call returns.
    if (layers) layerPath.emplace("VK_LAYER_PATH", layers);
    text::Message error;
    gpu::vulkan::Device::create(options, error);
    return error;
}

// The software device's name, as its driver gives it.
std::string softwareDeviceName() {
    const test::ScopedVariable driver("VK_DRIVER_FILES", kSoftwareDriver);
    gpu::vulkan::DeviceOptions options;
    // Here the software device is allowed. With default options, vulkanRefusal refuses this
    // device, and its name is expected in that refusal.
    options.allowCpuDevice = true;
    text::Message error;
    const auto device = gpu::vulkan::Device::create(options, error);
    return device ? device->name() : std::string();
}
#endif

// The one camera of `cameras` as a session; its failure when it does not open.
std::unique_ptr<platform::CaptureSession> onlySession(platform::CaptureSystem& cameras,
                                                      text::Message& error) {
    // Only a system with exactly one camera gives a session; otherwise nullptr is returned with
    // error untouched.
    const auto devices = cameras.devices();
    if (devices.size() != 1) return nullptr;
    platform::CaptureSessionResult opened = cameras.openSession(devices.front().uniqueID);
    // The result's error is copied even when the session opened.
    error = opened.error;
    return std::move(opened.session);
}

// Why the camera of the video `file` does not open.
text::Message fileCameraRefusal(const fs::path& file) {
    // A capture system whose only camera plays the given file.
    platform::FileCaptureSystem cameras(file);
    text::Message error;
    onlySession(cameras, error);
    return error;
}

// A fake camera `name` of one 16 × 8 format at 30 frames a second, or of none.
platform::FakeCaptureDevice fakeCamera(const std::string& name, bool formats = true) {
    platform::FakeCaptureDevice device;
    // The id and the name are both `name`, so any message about the camera shows it as given.
    device.info.uniqueID = device.info.name = name;
    if (formats) {
        platform::CaptureFormat format;
        format.width = 16;
        format.height = 8;
        format.pixelFormat = format.mediaSubtype = platform::kPixelFormat420v;
        // One range, from 30 to 30 frames a second.
        format.frameRateRanges = {{30, 30}};
        device.info.formats = {format};
    }
    return device;
}

// What a session of `device` says when `use` asks something of it.
text::Message sessionRefusal(const platform::FakeCaptureDevice& device,
                             const std::function<void(platform::CaptureSession&, text::Message&)>& use) {
    // A system of this device alone.
    platform::FakeCaptureSystem cameras({device});
    text::Message error;
    std::unique_ptr<platform::CaptureSession> session = onlySession(cameras, error);
    // `use` runs only when the session opened. Otherwise the message holds the reason for the
    // failed opening.
    if (session) use(*session, error);
    return error;
}

// Why the face tracker finds no face points with the model files of `folder`.
std::optional<text::Message> facePointsFailure(const fs::path& folder) {
    qlet::face::QLFaceTracking::Options options;
    // The real ONNX loader, so each file is judged as the program would judge it.
    options.loadModel = qlet::neural::loadOnnxModel;
    options.modelsFolder = folder;
    qlet::face::QLFaceTracking tracking(std::move(options));
    // meshFailure is read only after the tracker has finished its work.
    tracking.waitUntilIdle();
    return tracking.meshFailure();
}

} // namespace

// Tests made of Qt slots. One engine, one style library and one temporary folder are shared by
// every case and every language.
class MessagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Made once in initTestCase. Cases that change its settings set them back before they return.
    std::shared_ptr<QLCameraEngine> engine_;
    std::unique_ptr<app::StyleLibrary> library_;
    // Advances by 1/30 s for each frame fed in, so the frames' times always increase.
    double time_ = 0;
    // Style transfer's failures, asked of the engine once: one waits out a collection without frames.
    std::optional<text::Message> transferUnreadable_, transferWithoutFrames_;

    // The engine's format text after it took `buffer`.
    std::optional<text::Message> formatAfter(const std::shared_ptr<platform::PixelBuffer>& buffer) {
        // A frame that could not be made gives nullopt.
        if (!buffer) return std::nullopt;
        // Each frame gets a later time than the one before.
        engine_->captureQueue()->sync([&] { engine_->processCameraPixels(buffer, time_ += 1.0 / 30); });
        // Waits until every frame started has finished, so the description reflects this frame.
        if (!test::eventually([&] { return engine_->framesFinished() == engine_->framesStarted(); }))
            return std::nullopt;
        return engine_->formatDescription();
    }

    // The error of a style transfer from `file`, as the engine answers it.
    std::optional<text::Message> transferError(const fs::path& file) {
        // Shared ownership keeps the answer and the flag alive for the callback, even after a
        // timed-out wait returns. The flag is atomic because the callback's thread is not fixed
        // here.
        auto said = std::make_shared<std::optional<text::Message>>();
        auto answered = std::make_shared<std::atomic<bool>>(false);
        engine_->transferStyleFromImageAtURL(
            file, [said, answered](auto, auto, auto, std::optional<text::Message> error) {
                *said = std::move(error);
                answered->store(true);
            });
        // Waits up to 30 seconds while processing Qt events.
        if (!QTest::qWaitFor([&] { return answered->load(); }, 30000)) return std::nullopt;
        return *said;
    }

    // at("") gives the folder itself, ending in a separator.
    fs::path at(const std::string& name) const { return fs::path(folder_.path().toStdString()) / name; }

    // Rebuilt for each language and for the log test. Each file is rewritten every time, because
    // write truncates.
    std::vector<Case> cases() {
        const fs::path root = at("");
        fs::create_directories(at("styles"));
        // A plain file, so any path under it cannot become a folder or a file.
        write(at("blocker"), "");
        // Already there, so an exclusive create of it fails.
        write(at("taken"), "");
        // Zero bytes under a picture's name.
        write(at("empty.png"), "");
        write(at("not-utf8.cube"), "\xff\xfe");
        const app::StyleLibrary& library = *library_;
        // A style whose texture beside it is no picture, named by the user.
        fs::create_directories(at("import"));
        // The texture is named by the user with kAuto and holds bytes that are not PNG.
        write(at("import") / (kAuto + ".png"), "GIF89a, not a PNG");
        // The style names a texture that is no picture and a LUT, kEnglishAuto.cube, that is not
        // beside it. The cases take warning 0 and warning 1 of the import.
        write(at("import") / "style.json", R"({"format": "quillet.style", "version": 2, "name": "x",
            "params": {"texture": {"file": ")" +
                                               kAuto + R"(.png"}, "lut": {"file": ")" + kEnglishAuto +
                                               R"(.cube"}}})");
        // A LUT the engine cannot read, named like a word the program translates.
        write(fs::path(engine_->lutDirectory().value()) / (kAuto + ".cube"), "LUT_3D_SIZE 2\n0 0\n");
        // Each call imports the style again. An index past the warnings gives nullopt.
        const auto importWarning = [&library, this](std::size_t index) -> std::optional<text::Message> {
            const auto warnings = library.importFile(at("import") / "style.json").value.warnings;
            if (index >= warnings.size()) return std::nullopt;
            return warnings[index];
        };
        // Only the first warning of a style is judged.
        const auto styleWarning = [](const std::string& style) -> std::optional<text::Message> {
            const auto warnings = qlet::style::parseStyle(style).warnings;
            if (warnings.empty()) return std::nullopt;
            return warnings.front();
        };
        // Wraps the given params in a version-2 style, so each case differs only in params.
        const auto withParams = [](const std::string& params) {
            return R"({"format": "quillet.style", "version": 2, "params": )" + params + "}";
        };
        std::vector<Case> all = {
            // The file layer.
            {"folder without a name", [] { return platform::createDirectories({}).error; }, {}},
            {"folder under a file",
             [this] { return platform::createDirectories(at("blocker") / kTemplateLike).error; },
             {(at("blocker") / kTemplateLike).string()}},
            {"file that is not there",
             [this] { return platform::readFile(at(kReasonLike)).error; },
             {at(kReasonLike).string()}},
            {"file without a name", [root] { return platform::atomicWrite(root, "x").error; }, {}},
            {"file that exists",
             [this] { return platform::createExclusive(at("taken"), "x").error; },
             {at("taken").string()}},
            {"copy without a name", [this] { return platform::copyExclusive(at("taken"), {}).error; }, {}},
            {"trash without a name", [] { return platform::moveToTrash({}).error; }, {}},
            {"trash of nothing",
             [this] { return platform::moveToTrash(at(kEnglishAuto)).error; },
             {at(kEnglishAuto).string()}},
            // The readers.
            {"1D LUT", [] { return qlet::lut::parseCube("LUT_1D_SIZE 4\n").error; }, {}},
            {"LUT line", [] { return qlet::lut::parseCube("LUT_3D_SIZE 2\n0 0\n").error; }, {}},
            {"LUT size", [] { return qlet::lut::parseCube("LUT_3D_SIZE 2\n0 0 0\n").error; }, {}},
            {"style not JSON", [] { return qlet::style::parseStyle("{").error; }, {}},
            {"style not a file of styles", [] { return qlet::style::parseStyle(R"({"a": 1})").error; }, {}},
            {"style source",
             [styleWarning] {
                 // kAuto as the source type must reach the warning unchanged.
                 return styleWarning(R"({"format": "quillet.style", "version": 2, "source": {"type": ")" +
                                     kAuto + R"("}})");
             },
             {kAuto}},
            {"style without params",
             [styleWarning] { return styleWarning(R"({"format": "quillet.style", "version": 2})"); },
             {}},
            {"style member", [=] { return styleWarning(withParams(R"({"contrast": "a"})")); }, {}},
            {"style range", [=] { return styleWarning(withParams(R"({"contrast": 1000})")); }, {}},
            {"style colour",
             [=] { return styleWarning(withParams(R"({"makeup": {"blush": {"color": 5}}})")); },
             {}},
            {"style version",
             [styleWarning] {
                 return styleWarning(R"({"format": "quillet.style", "version": 7, "params": {}})");
             },
             {}},
            {"picture not a picture",
             [] {
                 text::Message error;
                 const std::uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
                 platform::inspectPicture(gif, error);
                 return error;
             },
             {}},
            {"picture empty",
             [this] {
                 text::Message error;
                 platform::openPicture(at("empty.png"), error);
                 return error;
             },
             {}},
            // The style library.
            {"texture file not a picture", [=] { return importWarning(0); }, {kAuto + ".png"}},
            {"LUT not beside the style", [=] { return importWarning(1); }, {kEnglishAuto + ".cube"}},
            {"not a LUT", [&library] { return library.storeLUT("LUT_3D_SIZE 2\n", kAuto).error; }, {}},
            {"LUT too large",
             [&library] {
                 // One byte over the limit, all spaces.
                 return library.storeLUT(std::string(app::kMaxLUTFileBytes + 1, ' '), kAuto).error;
             },
             {}},
            {"not UTF-8",
             [this] {
                 // The path must appear unchanged in the reason.
                 return app::StyleLibrary::readTextFile(at("not-utf8.cube"), app::kMaxLUTFileBytes).error;
             },
             {at("not-utf8.cube").string()}},
            {"texture extension",
             [&library] {
                 const std::uint8_t bytes[] = {1};
                 // A file name with no picture extension, made of kTemplateLike.
                 return library.storeTexture(bytes, "/" + kTemplateLike).error;
             },
             {"/" + kTemplateLike}},
            // The settings store.
            {"preference key not UTF-8",
             [] {
                 platform::UserDefaults defaults;
                 // A key of the single byte 0xFF.
                 defaults.set(std::string("\xff"), true);
                 return defaults.refusal();
             },
             {}},
            {"preference value refused",
             [] {
                 platform::UserDefaults defaults;
                 // A null value under the key kAuto, which the refusal must name.
                 defaults.set(kAuto, nullptr);
                 return defaults.refusal();
             },
             {kAuto}},
            {"preferences file not JSON",
             [this] {
                 // A preferences file holding only "{".
                 write(at("prefs-json"), "{");
                 return platform::UserDefaults(at("prefs-json")).refusal();
             },
             {at("prefs-json").string()}},
            {"preferences file with a lone $",
             [this] {
                 // A key that starts with "$", which must come back whole.
                 write(at("prefs-dollar"), R"({"$line 3: x": 1})");
                 return platform::UserDefaults(at("prefs-dollar")).refusal();
             },
             {at("prefs-dollar").string(), "$line 3: x"}},
            // The makeup looks' file.
            {"makeup looks too many",
             [this] {
                 app::MakeupLook look;
                 // Each name is kAuto followed by 400 letters. kMaxFileBytes / 400 looks then add
                 // up to about the limit in names alone, and the JSON around each name takes the
                 // file past it.
                 look.name = kAuto + std::string(400, 'x');
                 const std::vector<app::MakeupLook> many(app::MakeupLookLibrary::kMaxFileBytes / 400, look);
                 // The folder itself is named kAuto.
                 return app::MakeupLookLibrary(at(kAuto) / "looks.json").save(many).error;
             },
             {(at(kAuto) / "looks.json").string()}},
            // The outputs.
            {"PipeWire missing",
             [this]() -> std::optional<text::Message> {
                 // A folder of its own without a daemon in it.
                 fs::create_directories(at("pipewire"));
                 // An empty runtime folder leaves no PipeWire daemon to reach. The variable stays
                 // set for the rest of the process.
                 qputenv("PIPEWIRE_RUNTIME_DIR",
                         QFile::encodeName(folder_.filePath(QStringLiteral("pipewire"))));
                 // Unset so that no other remote is chosen.
                 qunsetenv("PIPEWIRE_REMOTE");
                 platform::PipeWireFrameServer server(kAuto, platform::FrameServerOptions{});
                 // A frame of 4 × 2 at time 0 makes the server try to publish.
                 server.noteFrame(4, 2, 0.0);
                 const std::vector<text::Message> lines = server.status();
                 // Stops the server after its status is read.
                 server.stop();
                 if (lines.size() != 1) return std::nullopt;
                 return lines.front();
             },
             {kAuto}},
            {"no loopback device",
             [] { return loopbackStatus(loopback([](OneLoopback& d) { d.card.clear(); }), false); },
             {kAuto}},
            {"loopback device does not open",
             [] { return loopbackStatus(loopback([](OneLoopback& d) { d.openError = EACCES; }), false); },
             {OneLoopback::kPath}},
            {"loopback device taken",
             [] { return loopbackStatus(loopback(), false); },
             {kAuto, OneLoopback::kPath}},
            {"loopback format refused",
             [] { return loopbackStatus(loopback([](OneLoopback& d) { d.refusesFormat = true; }), true); },
             {OneLoopback::kPath}},
            {"loopback write failed",
             [] { return loopbackStatus(loopback([](OneLoopback& d) { d.writeError = ENODEV; }), true); },
             {OneLoopback::kPath}},
            // The perception models.
            {"model file missing",
             [this] { return modelRefusal(at(kTemplateLike + ".onnx")); },
             {at(kTemplateLike + ".onnx").string()}},
            {"model file not a model",
             [this] {
                 // A file named .onnx that holds bytes of another kind.
                 write(at(kAuto + ".onnx"), "GIF89a");
                 return modelRefusal(at(kAuto + ".onnx"));
             },
             {at(kAuto + ".onnx").string()}},
            {"model input not a picture",
             [] { return modelRefusal(kModels / "flat_input.onnx"); },
             {(kModels / "flat_input.onnx").string(), "[1, 8]"}},
            {"model output of another size",
             [] { return modelRefusal(kModels / "wrong_output.onnx"); },
             {(kModels / "wrong_output.onnx").string(), "[1, 5]"}},
            {"model that cannot run",
             [] { return modelRefusal(kModels / "mismatched.onnx"); },
             {(kModels / "mismatched.onnx").string()}},
            {"model OpenCV refuses",
             [] { return modelRefusal(kModels / "unloadable.onnx"); },
             {(kModels / "unloadable.onnx").string()}},
            {"model given too few values",
             [] {
                 text::Message error;
                 const auto model = qlet::neural::loadOnnxModel(kModels / "small.onnx", error);
                 std::vector<qlet::neural::Tensor> outputs;
                 // Runs the model with only five input values.
                 if (model) model->run(std::vector<float>(5), outputs, error);
                 return error;
             },
             {}},
            {"face detector not of square pictures",
             [] { return detectorRefusal(kModels / "small.onnx"); },
             {}},
            {"face detector of other outputs",
             [] { return detectorRefusal(kModels / "square_colour.onnx"); },
             {}},
            {"face mesh missing",
             [] {
                 text::Message error;
                 // Both inputs are null.
                 qlet::face::QLFaceMesh::create(nullptr, nullptr, error);
                 return error;
             },
             {}},
            {"face points model not installed", [this] { return facePointsFailure(at("no-models")); }, {}},
            {"face points models not of square pictures",
             [this] {
                 fs::create_directories(at("two-channel-models"));
                 // The two-channel model is copied under each name the tracker looks for, so the
                 // files are present but of the wrong kind.
                 for (const char* name :
                      {"blazeface.onnx", "blazeface-back.onnx", "facemesh.onnx", "iris.onnx"})
                     fs::copy_file(kModels / "small.onnx", at("two-channel-models") / name,
                                   fs::copy_options::overwrite_existing);
                 return facePointsFailure(at("two-channel-models"));
             },
             {}},
            {"person network not of RGB pictures",
             [] {
                 QLPerception::Options options;
                 options.loadPersonModel = [](text::Message& error) {
                     return qlet::neural::loadOnnxModel(kModels / "small.onnx", error);
                 };
                 // A CPU device. personFailure is read only after the work is idle.
                 QLPerception perception(gpu::cpu::Device::create(), std::move(options));
                 perception.waitForIdle();
                 return perception.personFailure();
             },
             {}},
            {"person network not installed", [this] { return engine_->personSegmentationFailure(); }, {}},
            {"skin map from the person", [this] { return engine_->segmenterFailure(); }, {}},
            {"depth unavailable",
             [this] {
                 // Enabling depth starts its work. Disabling it afterwards returns the engine to
                 // its state for later cases.
                 engine_->setDepthOfFieldEnabled(true);
                 engine_->depth()->waitForIdle();
                 const auto status = engine_->depthStatus();
                 engine_->setDepthOfFieldEnabled(false);
                 return status;
             },
             {}},
            {"depth without frame analysis",
             [] {
                 // Made with default options.
                 auto perception =
                     std::make_shared<QLPerception>(gpu::cpu::Device::create(), QLPerception::Options{});
                 QLDepth depth(gpu::cpu::Device::create(), perception);
                 // The pointer handed to depth is released here, before depth starts.
                 perception.reset();
                 depth.start();
                 depth.waitForIdle();
                 return depth.failure();
             },
             {}},
            // A picture's colour profile.
            {"colour profile unreadable",
             [] { return profileRefusal(std::vector<std::uint8_t>(64, 0x5a)); },
             {}},
            {"colour profile not RGB", [] { return profileRefusal(bareProfile("GRAY")); }, {}},
            {"colour profile without a conversion", [] { return profileRefusal(bareProfile("RGB ")); }, {}},
            // The graphics layer.
            {"no device for the frames",
             [] {
                 return engineRefusal([](QLCameraEngine::Options& o) {
                     // A factory that always returns an empty device.
                     o.makeDevice = [] { return std::shared_ptr<gpu::Device>(); };
                 });
             },
             {}},
            {"kernel not found",
             [] {
                 return engineRefusal([](QLCameraEngine::Options& o) {
                     // Leaves out the first kernel, whose name the refusal must show.
                     o.kernels = std::span(test::kStandInKernels).subspan(1);
                 });
             },
             {std::string(test::kStandInKernels[0].name)}},
            {"kernels not compiled",
             [] {
                 text::Message error;
                 // A null device.
                 qlet::gpu::createPipelineLibrary(nullptr, {test::kStandInKernels, {}}, error);
                 return error;
             },
             {}},
            {"pipeline not made",
             [] {
                 text::Message error;
                 const auto device = gpu::cpu::Device::create();
                 const auto library =
                     qlet::gpu::createPipelineLibrary(device, {test::kStandInKernels, {}}, error);
                 // A null device for the pipeline, though the library was made on a real one.
                 qlet::gpu::createComputePipeline(nullptr, library, test::kStandInKernels[0].name, error);
                 return error;
             },
             {std::string(test::kStandInKernels[0].name)}},
            // The graphics card's start and its loss.
            {"graphics card asked for without a driver", fallbackWithoutDriver, {}},
            {"graphics card lost", lostDeviceReason, {"device lost"}},
            {"start-up check without a pipeline",
             [] {
                 text::Message why;
                 // A null pipeline.
                 qlet::gpu::selfTest(gpu::cpu::Device::create(), nullptr, why);
                 return why;
             },
             {}},
            {"start-up check stopped",
             [] {
                 std::stop_source stop;
                 // The stop is requested before the check is called.
                 stop.request_stop();
                 return selfTestRefusal(gpu::cpu::Device::create(), qlet::kernels::referenceGradeKernel(),
                                        stop.get_token());
             },
             {}},
            {"start-up frame failed",
             [] {
                 // A device the check's frame cannot pass; its reason "the buffer failed" must
                 // come through.
                 return selfTestRefusal(std::make_shared<test::LosingDevice>(0, false),
                                        qlet::kernels::referenceGradeKernel());
             },
             {"the buffer failed"}},
            {"start-up frame differs",
             [] { return selfTestRefusal(gpu::cpu::Device::create(), test::kStandInKernels[0]); },
             {}},
#if TAVRILO_HAS_VULKAN
            {"only a processor's Vulkan device",
             [] { return vulkanRefusal(gpu::vulkan::DeviceOptions{}); },
             {softwareDeviceName()}},
            {"Vulkan validation layer missing",
             [] {
                 gpu::vulkan::DeviceOptions options;
                 options.allowCpuDevice = true;
                 options.validation = true;
                 // A layer path that is not there, so validation cannot find its layer.
                 return vulkanRefusal(options, "/nonexistent");
             },
             {}},
#endif
            // The cameras.
            {"camera not found",
             [this] {
                 QLError error;
                 // kTemplateLike is not a camera's id.
                 engine_->startCameraWithID(kTemplateLike, &error);
                 return error.description;
             },
             {}},
            {"no camera of that id",
             [this] {
                 fs::create_directories(at("dev"));
                 // An empty dev folder, while the sys folder is never created.
                 return platform::V4l2CaptureSystem(at("dev"), at("sys")).openSession(kTemplateLike).error;
             },
             {kTemplateLike}},
            {"camera file missing",
             [this] { return fileCameraRefusal(at(kAuto + ".mp4")); },
             {at(kAuto + ".mp4").string()}},
            {"camera file not a video",
             [this] {
                 // Bytes that are no video, under an .mp4 name.
                 write(at(kTemplateLike + ".mp4"), "GIF89a, not a video");
                 return fileCameraRefusal(at(kTemplateLike + ".mp4"));
             },
             {at(kTemplateLike + ".mp4").string()}},
            {"camera without that format",
             [] {
                 return sessionRefusal(fakeCamera(kAuto),
                                       [](platform::CaptureSession& session, text::Message& error) {
                                           // Format index 7, while the camera has only index 0.
                                           session.setActiveFormat(7, error);
                                       });
             },
             {kAuto}},
            {"camera without that rate",
             [] {
                 return sessionRefusal(fakeCamera(kAuto),
                                       [](platform::CaptureSession& session, text::Message& error) {
                                           session.setActiveFormat(0, error);
                                           // 1000 frames a second, while only 30 is offered.
                                           session.setFrameRate(1000, error);
                                       });
             },
             {kAuto}},
            {"camera frames going nowhere",
             [] {
                 return sessionRefusal(fakeCamera(kAuto),
                                       [](platform::CaptureSession& session, text::Message& error) {
                                           // Started with no frame handler set.
                                           session.startRunning(error);
                                       });
             },
             {}},
            {"camera without formats",
             [] {
                 return sessionRefusal(fakeCamera(kAuto, false), [](platform::CaptureSession& session,
                                                                    text::Message& error) {
                     // A frame handler is set, but the camera has no format.
                     session.setFrameHandler(std::make_shared<platform::SerialQueue>("test.messages"),
                                             [](const std::shared_ptr<platform::PixelBuffer>&, double) {});
                     session.startRunning(error);
                 });
             },
             {kAuto}},
            {"camera disconnected",
             [] {
                 auto device = fakeCamera(kAuto);
                 // The camera breaks before its first frame.
                 device.framesBeforeBreak = 0;
                 return sessionRefusal(device, [](platform::CaptureSession& session, text::Message& error) {
                     std::promise<text::Message> broke;
                     session.setFrameHandler(std::make_shared<platform::SerialQueue>("test.messages"),
                                             [](const std::shared_ptr<platform::PixelBuffer>&, double) {});
                     // The error handler fulfils the promise, and get() blocks until it does.
                     session.setErrorHandler([&broke](const text::Message& why) { broke.set_value(why); });
                     // Waits for the break only when starting succeeded.
                     if (session.startRunning(error)) error = broke.get_future().get();
                     session.stopRunning();
                 });
             },
             {}},
            // The engine.
            {"LUT unreadable", [this] { return engine_->setLUTFile(kAuto + ".cube"); }, {kAuto + ".cube"}},
            {"LUT missing",
             [this] { return engine_->setLUTFile(kTemplateLike + ".cube"); },
             {kTemplateLike + ".cube"}},
            {"input LUT unreadable", [this] { return engine_->setInputLUTFile(kAuto + ".cube", 0); }, {}},
            {"style refused", [this] { return engine_->applyStyleJSON("[]"); }, {}},
            {"24 fps not from this camera",
             [this] {
                 // By default the camera does not offer 24 frames a second. The setting is
                 // switched back off afterwards.
                 engine_->setCinema24Enabled(true);
                 const auto status = engine_->motionStatus();
                 engine_->setCinema24Enabled(false);
                 return status;
             },
             {}},
            {"motion blur preparing",
             [this] {
                 // Both settings are restored in reverse order.
                 engine_->setCameraSupports24(true);
                 engine_->setCinema24Enabled(true);
                 const auto status = engine_->motionStatus();
                 engine_->setCinema24Enabled(false);
                 engine_->setCameraSupports24(false);
                 return status;
             },
             {}},
            {"snapshot not written",
             [this] {
                 std::optional<text::Message> said;
                 // Three default pictures. The destination lies under the file "blocker", so it
                 // cannot be written.
                 const std::array<QLCameraEngine::SnapshotPicture, 3> pictures{};
                 QLCameraEngine::writeSnapshot(
                     pictures, "{}", at("blocker") / kAuto, false,
                     [&said](std::optional<std::string>, text::Message error) { said = std::move(error); },
                     nullptr);
                 return said;
             },
             {(at("blocker") / kAuto).string()}},
            {"format of an 8-bit full-range frame",
             [this] {
                 // Full-range 8-bit 420f with the BT.709 matrix and the sRGB curve. "sRGB" must
                 // appear unchanged.
                 return formatAfter(greyFrame(platform::kPixelFormat420f, platform::kMatrixBt709,
                                              platform::kTransferSrgb, platform::ColorRange::full));
             },
             {"sRGB"}},
            {"format of a 10-bit frame without a curve",
             [this] {
                 // 10-bit X420 in video range with the BT.2020 matrix and no curve given.
                 return formatAfter(greyFrame(platform::kPixelFormatX420, platform::kMatrixBt2020,
                                              platform::kColorUnspecified, platform::ColorRange::video));
             },
             {"BT.2020"}},
            // Automatic correction.
            {"auto summary of a scene",
             [] {
                 // A bluish grey card, a dim one and a red on the gamut's edge.
                 return autoSummary(
                     framesOf({{0.6, 0.04, 250, 600}, {0.25, 0.0, 0, 350}, {0.63, 0.26, 29, 50}}));
             },
             {}},
            {"auto summary without frames", [] { return autoSummary({}); }, {}},
            {"auto summary without samples",
             [] {
                 // Two frames with no samples.
                 return autoSummary({{}, {}});
             },
             {}},
            {"auto summary by the skin and the face", [] { return autoSummaryBySkin(true); }, {}},
            {"auto summary by the skin only", [] { return autoSummaryBySkin(false); }, {}},
            // Style transfer.
            {"transfer summary", [] { return transferSummary(true); }, {}},
            {"transfer summary without toning", [] { return transferSummary(false); }, {}},
            {"transfer of no picture", [this] { return transferUnreadable_; }, {}},
            {"transfer without camera frames", [this] { return transferWithoutFrames_; }, {}},
        };
        // Each title of axis 0 and axis 1 becomes a case of its own.
        for (std::int32_t axis : {0, 1})
            for (const text::Message& title : qlet::analysis::autoVariantTitles(axis))
                all.push_back({"auto variant", [title] { return title; }, {}});
        return all;
    }

private slots:
    void initTestCase() {
        // Every path below lies in this folder.
        QVERIFY(folder_.isValid());
        // The Trash of this test's own home.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder_.filePath(QStringLiteral("data"))));
        // Fake capture, in-process frame servers, a fixed thermal state of 0 and low-power mode
        // off, so the engine's answers do not depend on the machine.
        QLCameraEngine::Options options;
        options.kernels = test::kStandInKernels;
        options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
        options.frameServers = std::make_shared<platform::InProcessFrameServers>();
        options.thermalState = [] { return 0; };
        options.lowPowerMode = [] { return false; };
        test::withoutModels(options);
        QLError error;
        engine_ = QLCameraEngine::createWithError(options, &error);
        // On failure, the engine's reason in its log form is shown.
        QVERIFY2(engine_, error.description.logText().c_str());
        fs::create_directories(at("LUTs"));
        // LUT files given by name are looked for in this folder.
        engine_->setLutDirectory(at("LUTs").string());
        // Styles are stored under "styles", and "resources" is passed as the second folder.
        library_ = std::make_unique<app::StyleLibrary>(at("styles"), at("resources"));
        // A colourful reference, then the engine's answers while no camera runs.
        QImage reference(64, 64, QImage::Format_RGB32);
        // A gradient: red runs from 0 to 252, green likewise down the rows, and blue falls from
        // 255 to 129.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                reference.setPixel(x, y, qRgb(x * 4, y * 4, 255 - x * 2));
        QVERIFY(reference.save(folder_.filePath(QStringLiteral("reference.png"))));
        write(at("not-a-picture.png"), "GIF89a");
        // Both transfer errors are asked for once here. The second waits out the collection of
        // frames, since no camera runs.
        transferUnreadable_ = transferError(at("not-a-picture.png"));
        transferWithoutFrames_ = transferError(at("reference.png"));
    }
    // The engine is released at the end of the run.
    void cleanupTestCase() { engine_.reset(); }

    void everyMessageInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        // One row per shipped language.
        for (const char* language : {"ru", "en", "uk", "de", "es", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyMessageInEveryLanguage() {
        QFETCH(QString, language);
        // Russian comes from RussianMessages, and every other language from its catalogue. A
        // catalogue that fails to load ends the row.
        std::optional<test::RussianMessages> russian;
        std::optional<Catalogue> catalogue;
        if (language == QLatin1String("ru"))
            russian.emplace();
        else
            QVERIFY(catalogue.emplace(language).loaded());
        // English skips the English-piece check, and Cyrillic is allowed only in Russian and
        // Ukrainian.
        const bool english = language == QLatin1String("en");
        const bool cyrillic = language == QLatin1String("ru") || language == QLatin1String("uk");

        QStringList faults;
        // The cases are rebuilt for each row.
        for (const Case& c : cases()) {
            const std::optional<text::Message> message = c.make();
            const QString where =
                language + QStringLiteral(", ") + QString::fromUtf8(c.what) + QStringLiteral(": ");
            // Any case without a message is a fault, and the checks below skip it.
            if (!message || message->empty()) {
                faults << where + QStringLiteral("no message");
                continue;
            }
            // The text as the interface shows it in the current language.
            const QString shown = messageText(*message);
            QString words = shown;
            for (const std::string& name : c.names) {
                const QString given = QString::fromStdString(name);
                if (!shown.contains(given))
                    faults << where + QStringLiteral("\"%1\" not as given in \"%2\"").arg(given, shown);
                words.remove(given);
            }
            // A text the catalogue lacks would stay in its source language, which for the engine's is
            // Russian: in Ukrainian that passes for a translation.
            QStringList missing;
            // Only languages with a catalogue are checked for missing entries.
            if (catalogue && !catalogue->words(*message, missing))
                faults << where + QStringLiteral("no translation of \"%1\"")
                                      .arg(missing.join(QStringLiteral("\", \"")));
            QStringList pieces;
            englishPieces(*message, pieces);
            // Each English piece is searched as whole words. It is escaped so its apostrophes and
            // spaces match literally.
            if (!english)
                for (const QString& piece : pieces)
                    if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(piece)))
                            .match(words)
                            .hasMatch())
                        faults << where + QStringLiteral("English \"%1\" in \"%2\"").arg(piece, shown);
            // Cyrillic left after the names are removed means Russian leaked through.
            if (!cyrillic && hasCyrillic(words))
                faults << where + QStringLiteral("Cyrillic in \"%1\"").arg(shown);
        }
        // Every fault of a language is reported at once.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The log keeps the program's English, with the same parts as the interface shows.
    void theLogGetsTheEnglishWithTheSameParts() {
        QStringList faults;
        for (const Case& c : cases()) {
            const std::optional<text::Message> message = c.make();
            // Messages of other contexts have no English to keep and are skipped.
            if (!message || QLatin1String(message->context()) != QLatin1String(text::kMessageContext))
                continue;
            // The log's English text.
            const QString logged = QString::fromStdString(message->logText());
            QString words = logged;
            for (const std::string& name : c.names) {
                if (!logged.contains(QString::fromStdString(name)))
                    faults << QStringLiteral("%1: \"%2\" not in \"%3\"")
                                  .arg(QString::fromUtf8(c.what), QString::fromStdString(name), logged);
                words.remove(QString::fromStdString(name));
            }
            // Cyrillic in the log, outside the names, is a fault.
            if (hasCyrillic(words))
                faults << QStringLiteral("%1: \"%2\" is not English").arg(QString::fromUtf8(c.what), logged);
            QStringList pieces;
            englishPieces(*message, pieces);
            // Every English piece must appear in the log unchanged, though not necessarily as
            // whole words.
            for (const QString& piece : pieces)
                if (!logged.contains(piece))
                    faults << QStringLiteral("%1: \"%2\" lacks \"%3\"")
                                  .arg(QString::fromUtf8(c.what), logged, piece);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// Creates a QCoreApplication with no GUI and runs the test object's slots.
QTEST_GUILESS_MAIN(MessagesTest)
#include "messages_test.moc"
