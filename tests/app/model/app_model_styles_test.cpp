// The style workflow of the application model over the real style library in temporary folders and
// a real engine: applying, turning off and chaining styles, saving the look as a style, import and
// export with an embedded LUT and texture, baking the look into a .cube, favourites across a
// restart, and bad input that must leave everything as it was.
#include "app/model/app_model.h"
#include "app/model/tool_catalogue.h"
#include "platform/files/files.h"
#include "platform/video/capture_fake.h"
#include "tests/core/style/style_edge.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/russian_messages.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

using namespace tavrilo;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The files of a folder and their contents, to see that nothing changed.
std::map<std::string, std::string> snapshotOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readText(entry.path());
    return files;
}

// A 3D .cube of `size` points that warms the picture: red up, blue down.
std::string warmCube(int size = 5) {
    std::string text = "TITLE \"Warm\"\nLUT_3D_SIZE " + std::to_string(size) + "\n";
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                const double x = double(r) / (size - 1), y = double(g) / (size - 1),
                             z = double(b) / (size - 1);
                text += std::to_string(std::min(1.0, x * 0.9 + 0.1)) + " " + std::to_string(y) + " " +
                        std::to_string(z * 0.85) + "\n";
            }
    return text;
}

// A model over its own defaults, style folder and resources; a real engine with the stand-in kernels,
// or with the real ones when the picture matters.
struct Fixture {
    explicit Fixture(bool realKernels = false) : realKernels(realKernels) {
        // Two standard styles of our own, so the standard list is known.
        writeText(resources() / "Styles" / "Standard.json", "");
        writeText(resources() / "Styles" / "SoftBase.json", "");
    }

    fs::path root() const { return folder.path().toStdString(); }
    fs::path styles() const { return root() / "Styles"; }
    fs::path resources() const { return root() / "Resources"; }
    fs::path outside() const { return root() / "Outside"; }

    // The model once its style list has arrived.
    AppModel& make() {
        makeWithoutWaiting();
        if (!test::libraryDone(*model)) QTest::qFail("The style list did not arrive.", __FILE__, __LINE__);
        return *model;
    }

    AppModel& makeWithoutWaiting() {
        model.reset();
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = styles();
        options.resourcesDirectory = resources();
        options.makeupLooksFile = root() / "MakeupLooks.json";
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine =
                test::engineOptions(std::make_shared<platform::FakeCaptureSystem>(), defaults);
            if (!realKernels) engine.kernels = test::kStandInKernels;
            test::withoutModels(engine);
            return QLCameraEngine::createWithError(engine, error);
        };
        options.beforeLibraryWork = beforeLibraryWork;
        model = std::make_unique<AppModel>(std::move(options));
        return *model;
    }

    // The standard style files are written by the test from looks the engine makes.
    void writeStandard(const char* id, const std::string& json) {
        writeText(resources() / "Styles" / (std::string(id) + ".json"), json);
    }

    // Looked up in the list as it is once the library has listed what was asked before.
    std::optional<app::SavedStyle> styleNamed(const std::string& name) const {
        if (!test::libraryDone(*model)) QTest::qFail("The style list did not arrive.", __FILE__, __LINE__);
        for (const auto& style : model->styles())
            if (style.name == name) return style;
        return std::nullopt;
    }

    QHash<QString, std::int64_t> engineValues() const {
        QHash<QString, std::int64_t> values;
        for (const QString& key : StyleKeys::all())
            if (const auto value = model->engine()->valueForSetting(key.toStdString())) values[key] = *value;
        return values;
    }

    QTemporaryDir folder;
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    bool realKernels = false;
    std::function<void()> beforeLibraryWork;
    std::unique_ptr<AppModel> model;
};

// Holds every job of the library's worker at its start while closed (from the start until opened),
// and records the threads the jobs ran on. Declared after the fixture, so it opens before the model
// waits for its worker.
class HeldWorker {
public:
    explicit HeldWorker(Fixture& f) {
        f.beforeLibraryWork = [state = state_] {
            std::unique_lock lock(state->mutex);
            state->threads.push_back(std::this_thread::get_id());
            ++state->waiting;
            state->changed.wait(lock, [&] { return !state->closed; });
            --state->waiting;
        };
    }
    ~HeldWorker() { open(); }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;

    void open() { setClosed(false); }
    void close() { setClosed(true); }
    // True once a job waits at its start.
    bool holds() const {
        return QTest::qWaitFor([this] {
            const std::lock_guard lock(state_->mutex);
            return state_->waiting > 0;
        });
    }
    std::vector<std::thread::id> jobThreads() const {
        const std::lock_guard lock(state_->mutex);
        return state_->threads;
    }

private:
    void setClosed(bool closed) {
        {
            const std::lock_guard lock(state_->mutex);
            state_->closed = closed;
        }
        state_->changed.notify_all();
    }

    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool closed = true;
        int waiting = 0;
        std::vector<std::thread::id> threads;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A look as style text: the given keys set on a fresh look of the model's engine, then the look
// put back as it was.
std::string lookText(AppModel& model, const std::vector<std::pair<const char*, std::int64_t>>& keys,
                     const std::string& name = {}) {
    const std::string before = model.engine()->styleJSONWithName("", "", std::nullopt);
    model.engine()->resetStyle();
    for (const auto& [key, value] : keys)
        if (const auto refused = model.engine()->setSetting(key, value)) qWarning() << refused->c_str();
    const std::string text = model.engine()->styleJSONWithName(name, "", std::nullopt);
    model.engine()->applyStyleJSON(before);
    return text;
}

std::int64_t engineValue(AppModel& model, const char* key) {
    return model.engine()->valueForSetting(key).value_or(-999);
}

// A 4:2:0 frame of colour patches: luma steps across, chroma steps down, so the look's colour
// changes show in every patch. Every colour lies inside the RGB cube: a table holds nothing outside
// it, where the frame path compresses colours into the gamut instead.
std::shared_ptr<platform::PixelBuffer> patchFrame(int w, int h) {
    auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, w, h).buffer;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            buffer->planeData(0)[buffer->bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                std::uint8_t(40 + (x * 150) / w);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            std::uint8_t* row = buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(y);
            row[2 * x] = std::uint8_t(118 + (y * 30) / (h / 2));
            row[2 * x + 1] = std::uint8_t(148 - (x * 40) / (w / 2));
        }
    return buffer;
}

std::vector<std::uint8_t> render(QLCameraEngine& engine, const std::shared_ptr<platform::PixelBuffer>& frame,
                                 double time) {
    const auto before = engine.latestFrame();
    engine.captureQueue()->sync([&] { engine.processCameraPixels(frame, time); });
    engine.captureQueue()->sync([] {});
    if (!test::eventually([&] { return engine.latestFrame() != before; })) return {};
    const auto output = engine.latestFrame();
    std::vector<std::uint8_t> bgra(std::size_t(output->width() * output->height() * 4));
    if (!output->getBytes(bgra.data(), std::size_t(output->width() * 4),
                          gpu::Region{0, 0, 0, output->width(), output->height(), 1}, 0))
        return {};
    return bgra;
}

// Runs `operation` with file writes of this process limited to a few bytes, as on a full disk.
template <typename Operation> void withFullDisk(Operation operation) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    operation();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace

class AppModelStylesTest : public QObject {
    Q_OBJECT

    const test::RussianMessages russian_;

private slots:
    void applyTurnOffAndApplyAnother() {
        Fixture f;
        AppModel& model = f.make();
        f.writeStandard("Standard", lookText(model, {{"saturation", 30}, {"contrast", 12}}));
        f.writeStandard("SoftBase", lookText(model, {{"saturation", -25}}));
        model.setValue(5, QStringLiteral("saturation"));
        const std::string before = model.engine()->styleJSONWithName("", "", std::nullopt);
        AppModel& fresh = f.make();
        QCOMPARE(engineValue(fresh, "saturation"), 5); // the stored look came back
        const auto standard = f.styleNamed("Стандартный");
        const auto soft = f.styleNamed("Soft Base");
        QVERIFY(standard && soft);

        fresh.toggle(*standard);
        QCOMPARE(engineValue(fresh, "saturation"), 30);
        QCOMPARE(engineValue(fresh, "contrast"), 12);
        QCOMPARE(fresh.value(QStringLiteral("saturation")), 30.0);
        QCOMPARE(fresh.appliedStyle(), standard);
        QVERIFY(fresh.asksToAdaptStyle());
        QVERIFY(fresh.styleBefore());
        QCOMPARE(fresh.styleBefore()->json, before);
        QCOMPARE(f.defaults->stringValue("appliedStyle"), std::optional<std::string>("Standard.json"));

        // Another style on top keeps the look from before the first.
        fresh.toggle(*soft);
        QCOMPARE(engineValue(fresh, "saturation"), -25);
        QCOMPARE(engineValue(fresh, "contrast"), 0);
        QCOMPARE(fresh.appliedStyle(), soft);
        QCOMPARE(fresh.styleBefore()->json, before);

        // Clicking the applied style turns it off: back to the look from before both.
        fresh.toggle(*soft);
        QCOMPARE(engineValue(fresh, "saturation"), 5);
        QCOMPARE(engineValue(fresh, "contrast"), 0);
        QVERIFY(!fresh.appliedStyle());
        QVERIFY(!fresh.styleBefore());
        QVERIFY(!fresh.canTurnStyleOff());
        QVERIFY(!f.defaults->contains("appliedStyle"));
        QVERIFY(!f.defaults->contains("styleBefore"));
    }

    // A style's depth of field goes through the cinema confirmation, whichever way it is applied;
    // switching it off never asks.
    void aStyleTurnsDepthOfFieldOnOnlyThroughTheConfirmation() {
        Fixture f;
        AppModel& model = f.make();
        model.engine()->setDepthOfFieldEnabled(true);
        f.writeStandard("Standard", lookText(model, {{"saturation", 30}}));
        model.engine()->setDepthOfFieldEnabled(false);
        f.writeStandard("SoftBase", lookText(model, {{"saturation", -25}}));
        AppModel& fresh = f.make();
        const auto withDepth = f.styleNamed("Стандартный");
        const auto without = f.styleNamed("Soft Base");
        QVERIFY(withDepth && without);
        const auto dismiss = [&] { fresh.setShowsDepthWarning(false); }; // as the alert does

        fresh.apply(*withDepth, false);
        QCOMPARE(engineValue(fresh, "saturation"), 30);
        QVERIFY(fresh.showsDepthWarning());
        QVERIFY(!fresh.depthOfFieldEnabled());
        QVERIFY(!fresh.engine()->depthOfFieldEnabled());
        fresh.confirmDepthOfField(false);
        dismiss();
        QVERIFY(fresh.depthOfFieldEnabled());
        QVERIFY(fresh.engine()->depthOfFieldEnabled());
        fresh.turnStyleOff();
        QVERIFY(!fresh.depthOfFieldEnabled());
        QVERIFY(!fresh.showsDepthWarning());

        // Turning off a style brings back the depth of field from before it through the same question.
        fresh.setDepthOfFieldEnabled(true);
        fresh.apply(*without, false);
        QVERIFY(!fresh.depthOfFieldEnabled());
        QVERIFY(!fresh.showsDepthWarning());
        fresh.turnStyleOff();
        QVERIFY(fresh.showsDepthWarning());
        QVERIFY(!fresh.depthOfFieldEnabled());
        dismiss(); // "Отмена"
        QVERIFY(!fresh.depthOfFieldEnabled());

        // Once the user asked not to be asked again, the style turns it on directly.
        f.defaults->set("depthWarningAccepted", true);
        fresh.apply(*withDepth, false);
        QVERIFY(!fresh.showsDepthWarning());
        QVERIFY(fresh.depthOfFieldEnabled());
        QVERIFY(fresh.engine()->depthOfFieldEnabled());
    }

    void anEditOverAStyleIsDroppedWithItWhenTurnedOff() {
        Fixture f;
        AppModel& model = f.make();
        f.writeStandard("Standard", lookText(model, {{"saturation", 30}}));
        AppModel& fresh = f.make();
        fresh.apply(*f.styleNamed("Стандартный"), false);
        fresh.setValue(44, QStringLiteral("contrast"));
        QVERIFY(!fresh.appliedStyle());
        QVERIFY(fresh.canTurnStyleOff());
        fresh.turnStyleOff();
        QCOMPARE(engineValue(fresh, "contrast"), 0);
        QCOMPARE(engineValue(fresh, "saturation"), 0);
    }

    void aRefusedStyleChangesNothing() {
        Fixture f;
        f.writeStandard("Standard", R"({"format": "quillet.style", "version": 2, "params": )");
        AppModel& model = f.make();
        model.setValue(9, QStringLiteral("saturation"));
        const auto defaultsBefore = f.defaults->value("currentStyle");
        const auto style = f.styleNamed("Стандартный");
        QVERIFY(style);
        model.apply(*style, true);
        QVERIFY(!model.errorMessage().isEmpty());
        QCOMPARE(engineValue(model, "saturation"), 9);
        QVERIFY(!model.appliedStyle() && !model.styleBefore() && !model.asksToAdaptStyle());
        QCOMPARE(f.defaults->value("currentStyle"), defaultsBefore);
    }

    void saveAsStyleThenApplyRestoresEveryKey() {
        Fixture f;
        AppModel& model = f.make();
        // Every key of a style moved off its neutral value; the engine's read-back is the look.
        int step = 0;
        for (const QString& key : StyleKeys::all())
            model.setValue(SettingDefaults::value(key) + (++step % 2 ? 7 : -6), key);
        model.setMakeupEnabled(true);
        model.setLipsStrength(63);
        const QHash<QString, std::int64_t> saved = f.engineValues();
        QCOMPARE(saved.size(), StyleKeys::all().size());

        model.saveStyle(QStringLiteral("  Вечер  "));
        QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
        const auto mine = f.styleNamed("Вечер");
        QVERIFY(mine);
        QCOMPARE(model.appliedStyle(), mine);
        QVERIFY(!model.styleBefore()); // no style was applied before

        // Saved with no snapshot: turning it off resets to the engine default and makeup off.
        model.turnStyleOff();
        QVERIFY(!model.makeupEnabled());
        for (const QString& key : StyleKeys::all())
            QCOMPARE(f.engineValues().value(key), std::int64_t(SettingDefaults::value(key)));

        model.apply(*mine, false);
        const QHash<QString, std::int64_t> restored = f.engineValues();
        for (const QString& key : StyleKeys::all())
            QVERIFY2(restored.value(key) == saved.value(key), qPrintable(key));
        QVERIFY(model.makeupEnabled());
        QCOMPARE(model.lipsStrength(), 63.0);
    }

    void firstLaunchAppliesTheStandardStyleOnce() {
        Fixture f;
        AppModel& model = f.make();
        f.writeStandard("Standard", lookText(model, {{"saturation", 21}}));
        f.defaults->remove("currentStyle");
        AppModel& first = f.make();
        first.startStandardStyle();
        QCOMPARE(engineValue(first, "saturation"), 21);
        QVERIFY(!first.asksToAdaptStyle());
        first.resetStyle();
        first.startStandardStyle(); // the flag is set: never again
        QCOMPARE(engineValue(first, "saturation"), 0);

        // A stored look wins over the standard style, and the flag is still set.
        Fixture g;
        AppModel& other = g.make();
        g.writeStandard("Standard", lookText(other, {{"saturation", 21}}));
        other.setValue(3, QStringLiteral("saturation"));
        AppModel& second = g.make();
        second.startStandardStyle();
        QCOMPARE(engineValue(second, "saturation"), 3);
        QCOMPARE(g.defaults->boolValue("standardStyleInstalled"), std::optional<bool>(true));
    }

    void importWithLUTAndTextureThenExportAndImportGivesTheSameLook() {
        Fixture f;
        AppModel& model = f.make();
        // A style file that carries its LUT inside and names a picture lying beside it.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 40));
        fs::create_directories(f.outside());
        QVERIFY(picture.save(QString::fromStdString((f.outside() / "grain.png").string())));
        model.engine()->setSetting("saturation", 17);
        model.engine()->setLUTFile("Warm.cube");
        model.engine()->setTextureSourceValue(5);
        std::string text = model.engine()->styleJSONWithName("Поездка", "", std::string("grain.png"));
        model.engine()->resetStyle();
        text = *QLStyleFile::styleJSONLutFile(text, "Warm.cube", warmCube());
        writeText(f.outside() / "trip.json", text);

        model.importStyle(QString::fromStdString((f.outside() / "trip.json").string()));
        QTRY_VERIFY(!model.isLibraryBusy());
        QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
        const auto trip = f.styleNamed("Поездка");
        QVERIFY(trip);
        QVERIFY(!model.appliedStyle()); // imported, not applied
        model.apply(*trip, false);
        QVERIFY(model.lutFile().startsWith(QStringLiteral("Warm-")));
        QCOMPARE(model.lutNotice(), QString());
        QCOMPARE(model.textureSource(), 5);
        QVERIFY(f.model->library().isStyleTexture(model.textureFile().toStdString()));
        const QHash<QString, std::int64_t> look = f.engineValues();
        const QString lut = model.lutFile();
        const QString texture = model.textureFile();

        const fs::path exported = f.root() / "Shared" / "trip.json";
        fs::create_directories(exported.parent_path());
        model.exportStyle(AppModel::styleEntry(*trip), QString::fromStdString(exported.string()));
        QTRY_VERIFY(!model.isLibraryBusy());
        QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
        model.resetStyle();
        model.remove(*trip);
        QVERIFY(!f.styleNamed("Поездка"));

        model.importStyle(QString::fromStdString(exported.string()));
        QTRY_VERIFY(!model.isLibraryBusy());
        const auto again = f.styleNamed("Поездка");
        QVERIFY(again);
        model.apply(*again, false);
        QCOMPARE(f.engineValues(), look);
        QCOMPARE(model.lutFile(), lut);
        QCOMPARE(model.textureFile(), texture);
        QCOMPARE(model.textureSource(), 5);
    }

    void bakedLookAsTheLUTOfANewStyleGivesThePicture() {
        Fixture f(true);
        AppModel& model = f.make();
        QVERIFY(model.engine());
        const auto frame = patchFrame(64, 32);
        // Skin evenness works on skin areas, which no table carries: it stays off in both looks.
        const QString evenness = QStringLiteral("skinTone.evenness");
        model.setValue(0, evenness);
        model.setValue(25, QStringLiteral("saturation"));
        model.setValue(15, QStringLiteral("contrast"));
        const std::vector<std::uint8_t> graded = render(*model.engine(), frame, 0);
        QVERIFY(!graded.empty());

        const fs::path cube = f.outside() / "Baked.cube";
        fs::create_directories(f.outside());
        model.exportLUT(std::nullopt, cube);
        QVERIFY(test::libraryDone(model));
        QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
        QVERIFY(readText(cube).find("TITLE \"Baked\"") != std::string::npos);

        model.resetStyle();
        model.setValue(0, evenness);
        model.importLUT(QString::fromStdString(cube.string()));
        QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
        QCOMPARE(model.value(QStringLiteral("lut.amount")), 100.0);
        model.saveStyle(QStringLiteral("Baked"));
        model.resetStyle();
        model.setValue(0, evenness);
        const std::vector<std::uint8_t> plain = render(*model.engine(), frame, 1.0 / 30);
        model.apply(*f.styleNamed("Baked"), false);
        const std::vector<std::uint8_t> viaLUT = render(*model.engine(), frame, 2.0 / 30);
        QCOMPARE(viaLUT.size(), graded.size());

        // A 33-point table interpolated between its points, plus a code of dither either way.
        int worst = 0, moved = 0;
        for (std::size_t i = 0; i < graded.size(); ++i) {
            if (i % 4 == 3) continue;
            worst = std::max(worst, std::abs(int(viaLUT[i]) - int(graded[i])));
            moved = std::max(moved, std::abs(int(plain[i]) - int(graded[i])));
        }
        QVERIFY2(moved > 8, qPrintable(QString::number(moved))); // the look does change the picture
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    void favouritesPersistAndOrderTheList() {
        Fixture f;
        AppModel& model = f.make();
        f.writeStandard("Standard", lookText(model, {}));
        f.writeStandard("SoftBase", lookText(model, {}));
        AppModel& first = f.make();
        const auto soft = f.styleNamed("Soft Base");
        first.toggleFavoriteStyle(AppModel::styleEntry(*soft));
        QCOMPARE(first.favoriteStyleIDs(), QStringList{QStringLiteral("SoftBase.json")});

        AppModel& second = f.make();
        QCOMPARE(second.favoriteStyleIDs(), QStringList{QStringLiteral("SoftBase.json")});
        QCOMPARE(second.visibleStyles().front().name, std::string("Soft Base"));
        second.setOnlyFavoriteStyles(true);
        QCOMPARE(second.visibleStyles().size(), std::size_t(1));
        second.toggleFavoriteStyle(AppModel::styleEntry(*soft));
        QVERIFY(second.visibleStyles().empty());
        second.setOnlyFavoriteStyles(false);
        QCOMPARE(second.visibleStyles().front().name, std::string("Стандартный"));
    }

    // The styles folder is listed on the library's worker: the model is made, shows its busy state
    // and takes changes while the listing waits there, and the stored applied style is marked when
    // the list arrives.
    void theStylesFolderIsListedOffTheModelsThread() {
        Fixture f;
        AppModel& writer = f.make();
        writer.setValue(12, QStringLiteral("saturation"));
        writer.saveStyle(QStringLiteral("Вечер"));
        const std::optional<app::SavedStyle> evening = f.styleNamed("Вечер");
        QVERIFY(evening);
        const std::string stored = f.defaults->stringValue("appliedStyle").value_or("");
        QCOMPARE(stored, evening->preferenceID());

        HeldWorker worker(f);
        AppModel& model = f.makeWithoutWaiting();
        QVERIFY(worker.holds());
        QVERIFY(model.isLibraryBusy());
        QVERIFY(model.styles().empty());
        QVERIFY(!model.appliedStyle());
        QCOMPARE(f.defaults->stringValue("appliedStyle").value_or(""), stored);
        // The stored look is live without the list, and the model takes a change.
        QCOMPARE(engineValue(model, "saturation"), 12);
        QMetaObject::invokeMethod(
            &model, [&model] { model.setValue(7, QStringLiteral("exposure")); }, Qt::QueuedConnection);
        QVERIFY(QTest::qWaitFor([&model] { return engineValue(model, "exposure") == 7; }));

        worker.open();
        QVERIFY(test::libraryDone(model));
        QVERIFY(f.styleNamed("Вечер"));
        QCOMPARE(model.appliedStyle(), f.styleNamed("Вечер"));
        QCOMPARE(f.defaults->stringValue("appliedStyle").value_or(""), stored);
        for (const std::thread::id thread : worker.jobThreads())
            QVERIFY(thread != std::this_thread::get_id());
    }

    // The first launch's standard style is applied while the folder is still being listed.
    void theFirstLaunchStyleDoesNotWaitForTheList() {
        Fixture f;
        f.writeStandard("Standard", lookText(f.make(), {{"saturation", 21}}));
        f.defaults->remove("currentStyle");
        HeldWorker worker(f);
        AppModel& model = f.makeWithoutWaiting();
        QVERIFY(worker.holds());
        model.startStandardStyle();
        QCOMPARE(engineValue(model, "saturation"), 21);
        QVERIFY(model.appliedStyle() && model.appliedStyle()->isStandard);
        worker.open();
        QCOMPARE(model.appliedStyle(), f.styleNamed("Стандартный"));
    }

    // A save and a rename made while a listing waits on the worker are both in the list that
    // arrives, with the saved style's row marked under its new name; a delete takes its row at once,
    // and the folder is listed again after it.
    void saveRenameAndDeleteListTheFolderAgain() {
        Fixture f;
        HeldWorker worker(f);
        AppModel& model = f.makeWithoutWaiting();
        QVERIFY(worker.holds());
        model.setValue(12, QStringLiteral("saturation"));
        model.saveStyle(QStringLiteral(" Вечер "));
        QVERIFY(model.appliedStyle());
        const app::SavedStyle saved = *model.appliedStyle();
        QCOMPARE(saved.name, std::string("Вечер"));
        model.rename(saved, QStringLiteral("Утро"));
        QVERIFY(model.errorMessage().isEmpty());
        // The file is written again on the worker, which is held.
        QVERIFY(readText(saved.url).find("Вечер") != std::string::npos);
        worker.open();
        const std::optional<app::SavedStyle> morning = f.styleNamed("Утро");
        QVERIFY(morning);
        QCOMPARE(morning->url, saved.url);
        QVERIFY(!f.styleNamed("Вечер"));
        QCOMPARE(model.appliedStyle(), morning);

        // A file that came into the folder from outside shows with the listing after the delete.
        writeText(f.styles() / "outside.json", lookText(model, {}, "Снаружи"));
        model.remove(*morning);
        QVERIFY(!model.appliedStyle());
        QVERIFY(std::find(model.styles().begin(), model.styles().end(), *morning) == model.styles().end());
        QVERIFY(!f.styleNamed("Утро"));
        QVERIFY(f.styleNamed("Снаружи"));
    }

    // A delete reads the style and moves it to the Trash on the worker: its row goes at once, the file
    // and the favourite's star once the worker has done it. A look's table is baked and written there
    // too.
    void aDeleteAndALUTExportRunOnTheWorker() {
        Fixture f;
        HeldWorker worker(f);
        AppModel& model = f.makeWithoutWaiting();
        worker.open();
        model.saveStyle(QStringLiteral("Вечер"));
        const std::optional<app::SavedStyle> evening = f.styleNamed("Вечер");
        QVERIFY(evening);
        model.toggleFavoriteStyle(AppModel::styleEntry(*evening));
        const QStringList favourite{QString::fromStdString(evening->preferenceID())};
        QCOMPARE(model.favoriteStyleIDs(), favourite);

        worker.close();
        model.remove(*evening);
        QVERIFY(worker.holds());
        QVERIFY(std::find(model.styles().begin(), model.styles().end(), *evening) == model.styles().end());
        QVERIFY(fs::exists(evening->url));
        QCOMPARE(model.favoriteStyleIDs(), favourite);

        worker.open();
        QVERIFY(test::libraryDone(model));
        QVERIFY(!fs::exists(evening->url));
        QVERIFY(model.favoriteStyleIDs().isEmpty());
        QVERIFY(!f.styleNamed("Вечер"));
        QVERIFY(model.errorMessage().isEmpty());

        const fs::path cube = f.outside() / "Look.cube";
        fs::create_directories(f.outside());
        worker.close();
        model.exportLUT(std::nullopt, cube);
        QVERIFY(worker.holds());
        QVERIFY(!fs::exists(cube));
        worker.open();
        QVERIFY(test::libraryDone(model));
        QVERIFY(readText(cube).find("LUT_3D_SIZE") != std::string::npos);
        QVERIFY(model.errorMessage().isEmpty());
    }

    void deletingTheAppliedFavouriteKeepsTheSnapshot() {
        Fixture f;
        AppModel& model = f.make();
        model.setValue(12, QStringLiteral("saturation"));
        model.saveStyle(QStringLiteral("Mine"));
        const auto mine = f.styleNamed("Mine");
        model.resetStyle();
        model.toggle(*mine);
        model.toggleFavoriteStyle(AppModel::styleEntry(*mine));
        model.remove(*mine);
        QVERIFY(!model.appliedStyle());
        QVERIFY(model.styleBefore());
        QVERIFY(test::libraryDone(model));
        QVERIFY(model.favoriteStyleIDs().isEmpty());
        QVERIFY(!fs::exists(mine->url));
        // Standard styles are neither renamed nor deleted, and nothing is said.
        f.writeStandard("Standard", lookText(model, {}));
        model.rename(model.styles().front(), QStringLiteral("X"));
        model.remove(model.styles().front());
        QVERIFY(fs::exists(f.resources() / "Styles" / "Standard.json"));
        QVERIFY(model.errorMessage().isEmpty());
    }

    void aStyleNamingAMissingTextureOrLUTSaysSo() {
        Fixture f;
        AppModel& model = f.make();
        model.engine()->setSetting("saturation", 22);
        model.engine()->setLUTFile("Gone-1a2b3c4d.cube");
        model.engine()->setTextureSourceValue(5);
        const std::string text = model.engine()->styleJSONWithName("Lost", "", std::string("missing.png"));
        model.engine()->resetStyle();
        writeText(f.styles() / "lost.json", text);
        AppModel& fresh = f.make();
        fresh.apply(*f.styleNamed("Lost"), false);
        QCOMPARE(engineValue(fresh, "saturation"), 22); // the rest of the style is applied
        QCOMPARE(fresh.textureSource(), 0);
        QCOMPARE(fresh.lutFile(), QStringLiteral("Gone-1a2b3c4d.cube"));
        QVERIFY2(fresh.lutNotice().contains(QStringLiteral("Gone-1a2b3c4d.cube")),
                 qPrintable(fresh.lutNotice()));
        QCOMPARE(fresh.errorMessage(), QStringLiteral("Файл текстуры этого стиля не найден."));
    }

    void badInputIsRefusedWithItsMessageAndNothingChanges_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a style") << "notAStyle"
                                     << "Не удалось импортировать: ";
        QTest::newRow("truncated style") << "truncated"
                                         << "Не удалось импортировать: ";
        QTest::newRow("style over the cap") << "hugeStyle"
                                            << "Не удалось импортировать: ";
        QTest::newRow("cube error on line 3")
            << "badCube"
            << "LUT не импортирован: Это не 3D LUT в формате .cube: строка 3";
        QTest::newRow("LUT over the cap") << "hugeCube"
                                          << "LUT не импортирован: ";
        QTest::newRow("LUT is a FIFO") << "fifoCube"
                                       << "LUT не импортирован: ";
        QTest::newRow("full disk on save") << "fullDisk"
                                           << "Стиль не сохранён: ";
        QTest::newRow("a name the reader would not take") << "longName"
                                                          << "Стиль не сохранён: Название длиннее ";
        QTest::newRow("full disk on export") << "fullDiskExport"
                                             << "Не удалось экспортировать: ";
    }

    void badInputIsRefusedWithItsMessageAndNothingChanges() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Fixture f;
        AppModel& model = f.make();
        model.setValue(14, QStringLiteral("saturation"));
        model.saveStyle(QStringLiteral("Kept"));
        model.setValue(15, QStringLiteral("saturation"));
        fs::create_directories(f.outside());
        const std::string good = readText(f.styleNamed("Kept")->url);
        const auto folderBefore = snapshotOf(f.styles());
        const auto stylesBefore = model.styles();
        const auto lookBefore = model.engine()->styleJSONWithName("", "", std::nullopt);
        const auto appliedBefore = model.appliedStyle();
        const fs::path file =
            f.outside() / (kind.toStdString() + (kind.contains("Cube") ? ".cube" : ".json"));

        if (kind == "notAStyle") {
            writeText(file, R"({"hello": "world"})");
            model.importStyle(QString::fromStdString(file.string()));
            QTRY_VERIFY(!model.isLibraryBusy());
        } else if (kind == "truncated") {
            writeText(file, good.substr(0, good.size() / 2));
            model.importStyle(QString::fromStdString(file.string()));
            QTRY_VERIFY(!model.isLibraryBusy());
        } else if (kind == "hugeStyle") {
            writeText(file, good);
            fs::resize_file(file, app::kMaxStyleFileBytes + 1);
            model.importStyle(QString::fromStdString(file.string()));
            QTRY_VERIFY(!model.isLibraryBusy());
        } else if (kind == "badCube") {
            writeText(file, "LUT_3D_SIZE 2\n0 0 0\n0 zero 0\n");
            model.importLUT(QString::fromStdString(file.string()));
        } else if (kind == "hugeCube") {
            writeText(file, warmCube());
            fs::resize_file(file, app::kMaxLUTFileBytes + 1);
            model.importLUT(QString::fromStdString(file.string()));
        } else if (kind == "fifoCube") {
            QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
            model.importLUT(QString::fromStdString(file.string()));
        } else if (kind == "fullDisk") {
            withFullDisk([&] { model.saveStyle(QStringLiteral("Никогда")); });
        } else if (kind == "longName") {
            model.saveStyle(QString(4097, QLatin1Char('n')));
        } else if (kind == "fullDiskExport") {
            writeText(file, "the old export");
            // The table is written on the worker, while the disk is still full.
            withFullDisk([&] {
                model.exportLUT(std::nullopt, file);
                QVERIFY(test::libraryDone(model));
            });
            QCOMPARE(readText(file), std::string("the old export"));
        }

        QVERIFY2(model.errorMessage().startsWith(message), qPrintable(model.errorMessage()));
        QVERIFY(model.errorMessage().size() > message.size()); // the reason follows
        QCOMPARE(snapshotOf(f.styles()), folderBefore);
        QCOMPARE(model.styles(), stylesBefore);
        QCOMPARE(model.engine()->styleJSONWithName("", "", std::nullopt), lookBefore);
        QCOMPARE(model.appliedStyle(), appliedBefore);
    }

    void aReadOnlyStyleFolderRefusesSavingAndRenaming() {
        Fixture f;
        AppModel& model = f.make();
        model.saveStyle(QStringLiteral("Kept"));
        const auto kept = f.styleNamed("Kept");
        // Root writes through permissions: a read-only mount stands in for the folder then.
        bool mounted = false;
        if (::geteuid() == 0) {
            const fs::path shadow = f.root() / "Shadow";
            fs::create_directories(shadow);
            fs::copy(f.styles(), shadow, fs::copy_options::recursive);
            if (::mount("tmpfs", f.styles().c_str(), "tmpfs", 0, "size=1m") != 0)
                QSKIP("a read-only folder needs a mount, which this system does not allow");
            fs::copy(shadow, f.styles(), fs::copy_options::recursive);
            QCOMPARE(::mount(nullptr, f.styles().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            mounted = true;
        } else {
            fs::permissions(f.styles(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        const auto folderBefore = snapshotOf(f.styles());
        model.saveStyle(QStringLiteral("Новый"));
        const QString saveMessage = model.errorMessage();
        model.rename(*kept, QStringLiteral("Другое"));
        QVERIFY(test::libraryDone(model));
        const QString renameMessage = model.errorMessage();
        const auto folderAfter = snapshotOf(f.styles());
        const auto names = model.styles();
        if (mounted)
            ::umount(f.styles().c_str());
        else
            fs::permissions(f.styles(), fs::perms::owner_all);
        QVERIFY2(saveMessage.startsWith(QStringLiteral("Стиль не сохранён: ")), qPrintable(saveMessage));
        QVERIFY2(renameMessage.startsWith(QStringLiteral("Не удалось переименовать: ")),
                 qPrintable(renameMessage));
        QCOMPARE(folderAfter, folderBefore);
        QCOMPARE(names.back().name, std::string("Kept"));
    }

    void importingTheSameLUTTwiceStoresOneFileAndKeepsTheAmount() {
        Fixture f;
        AppModel& model = f.make();
        const fs::path cube = f.outside() / "Film.cube";
        writeText(cube, warmCube());
        model.importLUT(QString::fromStdString(cube.string()));
        QCOMPARE(model.value(QStringLiteral("lut.amount")), 100.0);
        QCOMPARE(model.lutTitle(), QStringLiteral("Film"));
        QCOMPARE(model.lutDefaultAmount(), 100.0);
        model.setValue(40, QStringLiteral("lut.amount"));
        const QString first = model.lutFile();
        model.importLUT(QString::fromStdString(cube.string()));
        QCOMPARE(model.lutFile(), first);
        QCOMPARE(model.value(QStringLiteral("lut.amount")), 40.0);
        QCOMPARE(snapshotOf(f.styles() / "LUTs").size(), std::size_t(1));
        model.removeLUT();
        QVERIFY(model.lutFile().isEmpty());
    }

    // A built-in LUT look is baked with the table the application carries.
    void aBuiltInLUTIsPartOfTheBakedStyle() {
        if (!QLStyleFile::hasProtectedLUTs()) QSKIP("the application's built-in tables are not here");
        Fixture f;
        AppModel& model = f.make();
        model.engine()->setLUTFile("Red Edy.cube");
        const std::string red = model.engine()->styleJSONWithName("Red", "", std::nullopt);
        writeText(f.styles() / "red.json", red);
        AppModel& fresh = f.make();
        fs::create_directories(f.outside());
        fresh.exportLUT(f.styleNamed("Red"), f.outside() / "red.cube");
        QVERIFY(test::libraryDone(fresh));
        QVERIFY2(fresh.errorMessage().isEmpty(), qPrintable(fresh.errorMessage()));
        const std::string baked = readText(f.outside() / "red.cube");
        QVERIFY(baked.find("TITLE \"Red\"") != std::string::npos);
        // Without its table the same style bakes to another table.
        QVERIFY(baked != *QLStyleFile::cubeOfStyleJSON(red, std::nullopt, "Red"));
    }

    // A file dropped on the preview: a style is imported, a .cube becomes the look's LUT, anything
    // else is left to the textures.
    // Each dropped file goes where it belongs, whatever the case of its extension, and names the
    // sidebar tab that shows it; a file nothing took names none and leaves its error message.
    void droppedFilesGoWhereTheyBelong() {
        Fixture f;
        AppModel& model = f.make();
        const auto url = [&](const char* name) {
            return QUrl::fromLocalFile(QString::fromStdString((f.outside() / name).string())).toString();
        };
        writeText(f.outside() / "trip.JSON", lookText(model, {{"saturation", 9}}, "Поездка"));
        writeText(f.outside() / "broken.json", R"({"format": "quillet.style", "version": 2, "params": )");
        writeText(f.outside() / "Film.CUBE", warmCube());
        writeText(f.outside() / "grain.png", "not looked at");
        writeText(f.outside() / "notes.txt", "text");
        QCOMPARE(model.openDroppedFile(url("trip.JSON")), QStringLiteral("styles"));
        QTRY_VERIFY(!model.isLibraryBusy());
        QVERIFY(f.styleNamed("Поездка"));
        QVERIFY(!model.appliedStyle());
        QCOMPARE(model.errorMessage(), QString());
        QCOMPARE(model.openDroppedFile(QString::fromStdString((f.outside() / "Film.CUBE").string())),
                 QStringLiteral("styles"));
        QVERIFY(model.lutFile().startsWith(QStringLiteral("Film-")));
        QCOMPARE(model.openDroppedFile(url("grain.png")), QStringLiteral("cinema"));
        QCOMPARE(model.textureFile(), QString::fromStdString((f.outside() / "grain.png").string()));
        QCOMPARE(model.errorMessage(), QString());

        // A style's import goes on after the drop: the styles tab shows how it ends.
        QCOMPARE(model.openDroppedFile(url("broken.json")), QStringLiteral("styles"));
        QTRY_VERIFY(!model.isLibraryBusy());
        QVERIFY(model.errorMessage().startsWith(QStringLiteral("Не удалось импортировать")));
        QCOMPARE(model.openDroppedFile(url("notes.txt")), QString());
        QCOMPARE(model.errorMessage(), QStringLiteral("Для текстуры нужна картинка или видео."));
        QCOMPARE(model.textureFile(), QString::fromStdString((f.outside() / "grain.png").string()));
    }

    // Applying the largest style the reader takes, editing it and saving it as a new style, through
    // the real engine: the saved style and the stored look both read again.
    void anEditOfTheLargestStyleTheReaderTakesSavesAStyleThatReads() {
        const nlohmann::ordered_json style = {
            {"format", "quillet.style"}, {"version", 2}, {"name", "Edge"}, {"params", {{"contrast", 10}}}};
        Fixture f;
        writeText(f.styles() / "EDGE.json", test::withElements(style, test::largestAcceptedElements(style)));
        AppModel& model = f.make();
        QVERIFY(f.styleNamed("Edge"));
        model.apply(*f.styleNamed("Edge"), false);
        model.setValue(30, QStringLiteral("saturation"));
        model.saveStyle(QStringLiteral("Saved"));
        QCOMPARE(model.errorMessage(), QString());
        const auto saved = f.styleNamed("Saved");
        QVERIFY(saved);
        QCOMPARE(QLStyleFile::nameOfStyleJSON(readText(saved->url), nullptr),
                 std::optional<std::string>("Saved"));
        const auto stored = f.defaults->stringValue("currentStyle");
        QVERIFY(stored && QLStyleFile::lookOfStyleJSON(*stored));
        model.resetStyle();
        model.apply(*saved, false);
        QCOMPARE(engineValue(model, "saturation"), 30);
        QCOMPARE(engineValue(model, "contrast"), 10);
    }

    // Import and export run on the library's worker: the call returns at once, busy, and the list or
    // the file follows; jobs asked one after another keep the busy state between them and end in order.
    void importAndExportRunOffTheWindowsThreadWhileBusy() {
        Fixture f;
        AppModel& model = f.make();
        writeText(f.outside() / "trip.json", lookText(model, {{"saturation", 9}}, "Поездка"));
        QSignalSpy busy(&model, &AppModel::libraryBusyChanged);
        const auto file = QString::fromStdString((f.outside() / "trip.json").string());
        model.importStyle(file);
        model.importStyle(file);
        QVERIFY(model.isLibraryBusy());
        // Not yet listed: the window's thread did no file work.
        QVERIFY(std::none_of(model.styles().begin(), model.styles().end(),
                             [](const app::SavedStyle& style) { return style.name == "Поездка"; }));
        QTRY_VERIFY(!model.isLibraryBusy());
        QCOMPARE(busy.count(), 2);
        QVERIFY(f.styleNamed("Поездка"));
        QVERIFY(f.styleNamed("Поездка (2)")); // the second import is not a second identical row
        QCOMPARE(model.errorMessage(), QString());

        const fs::path exported = f.outside() / "out.json";
        model.exportStyle(AppModel::styleEntry(*f.styleNamed("Поездка")),
                          QString::fromStdString(exported.string()));
        QVERIFY(model.isLibraryBusy());
        QTRY_VERIFY(!model.isLibraryBusy());
        QCOMPARE(QLStyleFile::nameOfStyleJSON(readText(exported), nullptr),
                 std::optional<std::string>("Поездка"));
    }

    // A LUT change while a style is applied makes the look unsaved but keeps the way back.
    void aLUTChangeClearsTheAppliedStyleButNotTheSnapshot() {
        Fixture f;
        AppModel& model = f.make();
        f.writeStandard("Standard", lookText(model, {{"saturation", 30}}));
        AppModel& fresh = f.make();
        fresh.apply(*f.styleNamed("Стандартный"), true);
        const fs::path cube = f.outside() / "Film.cube";
        writeText(cube, warmCube());
        fresh.importLUT(QString::fromStdString(cube.string()));
        QVERIFY(!fresh.appliedStyle());
        QVERIFY(fresh.styleBefore());
        fresh.turnStyleOff();
        QVERIFY(fresh.lutFile().isEmpty());
        QCOMPARE(engineValue(fresh, "saturation"), 0);
    }
};

QTEST_GUILESS_MAIN(AppModelStylesTest)
#include "app_model_styles_test.moc"
