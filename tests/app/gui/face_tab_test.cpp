// The face tab and its skin check card as the user drives them, over the real application model:
// with an engine over no camera for the switches, and with the file camera on the astronaut's face
// for the whole way from the engine's check to the card.
#include "app/gui/vectorscope_view.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "platform/video/capture_file.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// Tests the face tab and the skin check card inside it, all over a real AppModel that makeModel
// builds with no engine, with an engine on a FakeCaptureSystem, or with one playing a video file.
// showTab shows the QML tab, and if a test has not made a model yet it first makes a default one
// with an engine. Each test then drives controls by objectName through item, click and the text
// helpers. Results are often handed straight to receiveSkinCheck rather than waiting for frames.
// The last test builds its clip from kPicture with ffmpeg and is skipped when that picture or the
// models are not on disk.
const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

} // namespace

// Each test gets a fresh store from init and loses its window, tab pointer and model in cleanup,
// while the one QML engine serves every test.
class FaceTabTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    // Points into the item tree that window_ owns, so cleanup clears it together with the window.
    QQuickItem* tab_ = nullptr;

    // With `camera`, the engine plays that file with the real kernels and models; without, an engine
    // over no camera with stand-in kernels; `withEngine` false: no engine at all.
    AppModel& makeModel(bool withEngine = true, std::filesystem::path camera = {}) {
        // modelOptions points the model at the temporary folder and the fresh defaults store. The
        // 100 ms status interval set next is the interval the scope timer is later expected to run
        // at.
        AppModel::Options options = modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 100;
        if (withEngine)
            options.makeEngine = [this, camera](AppModel::EngineDevice, QLError* error) {
                return QLCameraEngine::createWithError(
                    camera.empty()
                        ? standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(), defaults_)
                        : engineOptions(std::make_shared<platform::FileCaptureSystem>(camera), defaults_),
                    error);
            };
        // Replaces any earlier model; the returned reference stays valid until cleanup resets
        // model_.
        model_ = std::make_unique<AppModel>(std::move(options));
        return *model_;
    }

    QQuickItem* showTab() {
        // Tests that want no engine or a file camera call makeModel first; every other test gets a
        // default model with an engine here.
        if (!model_) makeModel();
        // Hands the model to the QML as its model property in a 300×1000 window; a null result
        // fails each caller's QVERIFY.
        tab_ = showView(engine_, window_, "qrc:/tavrilo/qml/FaceTab.qml",
                        {{"model", objectValue(model_.get())}}, QSize(300, 1000));
        return tab_;
    }

    QQuickItem* item(const char* name) { return child(tab_, name); }
    bool shown(const char* name) { return isShown(tab_, name); }
    QString text(const char* name) { return item(name)->property("text").toString(); }
    // A card row is found by its own name, and its text is read from a child named rowText inside
    // it, so both names must match the QML.
    QString rowText(const char* row) { return child(item(row), "rowText")->property("text").toString(); }
    QColor dotColour(const char* row) {
        // A row's coloured dot is its zoneDot child, compared exactly against the card test's
        // green, yellow and red.
        return child(item(row), "zoneDot")->property("color").value<QColor>();
    }
    // Clicks the named item inside window_, so the tab must already be shown.
    void click(const char* name) { clickOn(*window_, item(name)); }

private slots:
    void initTestCase() { setUpViews(); }

    // Each test starts from a new temporary folder and defaults store; a false return fails the
    // test before any model exists.
    void init() { QVERIFY(freshStore(folder_, defaults_)); }

    // The window goes first because the QML still holds a pointer to the model; resetting the
    // model first would leave the view bound to a destroyed object.
    void cleanup() {
        window_.reset();
        tab_ = nullptr;
        model_.reset();
    }

    // ---- the model ----

    void switchingTheSkinCheckDrivesTheEngineTheTimerAndTheResults() {
        AppModel& model = makeModel();
        // No timer exists until the check is enabled. Enabling creates and starts it, and
        // disabling destroys it rather than merely stopping it.
        QVERIFY(!model.scopeTimer());
        model.setSkinCheckEnabled(true);
        QVERIFY(model.engine()->skinCheckEnabled());
        QVERIFY(model.scopeTimer() && model.scopeTimer()->isActive());
        QCOMPARE(model.scopeTimer()->interval(), 100);
        // A result handed straight to receiveSkinCheck is published at once, without any frame
        // from the engine.
        model.receiveSkinCheck(skinCheck(0, 1, 0, 0, 0));
        QVERIFY(model.live()->skinCheck());

        // Switching off clears the published check, its value and the vectorscope picture, not
        // only the engine's flag.
        model.setSkinCheckEnabled(false);
        QVERIFY(!model.engine()->skinCheckEnabled());
        QVERIFY(!model.scopeTimer());
        QVERIFY(!model.live()->skinCheck());
        QVERIFY(model.live()->skinCheckValue().isNull());
        QVERIFY(model.live()->vectorscope().isNull());
        // A check still in flight when it was switched off does not reappear.
        model.receiveSkinCheck(skinCheck(0, 1, 0, 0, 0));
        QVERIFY(!model.live()->skinCheck());
    }

    void theZoomGoesToTheEngineAsTwoOrOneAndTheOtherSwitchesAsThemselves() {
        AppModel& model = makeModel();
        for (bool on : {true, false}) {
            // Both states are checked in turn, so the engine is shown to follow each switch off as
            // well as on.
            model.setShowFacePoints(on);
            QCOMPARE(model.engine()->facePointsEnabled(), on);
            model.setShowSkinMask(on);
            QCOMPARE(model.engine()->showSkinMask(), on);
        }
        // The zoom starts on, which the engine receives as 2; off reaches it as 1.
        QVERIFY(model.vectorscopeZoomed());
        QCOMPARE(model.engine()->vectorscopeZoom(), 2);
        model.setVectorscopeZoomed(false);
        QCOMPARE(model.engine()->vectorscopeZoom(), 1);
        model.setVectorscopeZoomed(true);
        QCOMPARE(model.engine()->vectorscopeZoom(), 2);
    }

    void withoutAnEngineTheTimerRunsAndPublishesNoPicture() {
        AppModel& model = makeModel(false);
        model.setSkinCheckEnabled(true);
        QVERIFY(model.scopeTimer() && model.scopeTimer()->isActive());
        // Waits three of AppModel's scope intervals so the timer fires several times; with no
        // engine those ticks must publish neither a picture nor a check.
        QTest::qWait(3 * AppModel::kScopeIntervalMilliseconds);
        QVERIFY(model.live()->vectorscope().isNull());
        QVERIFY(!model.live()->skinCheck());
    }

    // ---- the tab ----

    void protectionReadsItsNeutralValueAndDisablesItsControls() {
        QVERIFY(showTab());
        // No "skinProtection" in the values: on, with the transition at 50 and enabled.
        QVERIFY(item("protectionToggle")->property("checked").toBool());
        QCOMPARE(item("slider_skinProtectionTransition")->property("value").toDouble(), 50.0);
        QVERIFY(item("slider_skinProtectionTransition")->isEnabled());

        // setValue takes the value first, then the key. A value of 0 turns protection off, which
        // disables both the transition slider and the skin mask toggle.
        model_->setValue(0, QStringLiteral("skinProtection"));
        // Polls for up to kDeadlineMs until the QML binding follows the model.
        QTRY_VERIFY_WITH_TIMEOUT(!item("protectionToggle")->property("checked").toBool(), kDeadlineMs);
        QVERIFY(!item("slider_skinProtectionTransition")->isEnabled());
        QVERIFY(!item("skinMaskToggle")->isEnabled());
        // The click writes 1.0 back into the model's values, and the mask toggle becomes usable
        // again.
        click("protectionToggle");
        QCOMPARE(model_->values().value(QStringLiteral("skinProtection")), 1.0);
        QVERIFY(item("skinMaskToggle")->isEnabled());
    }

    void slidersShowTheirNeutralValuesAndKeepTheirRanges() {
        makeModel(false); // an engine would fill the values with its look's
        QVERIFY(showTab());
        // shown is the value displayed now, lower the slider's bottom bound and reset the value it
        // returns to. Evenness is the only one shown at 100, and undertone and zone saturation are
        // the only ones that reach down to -100.
        struct Case {
            const char* key;
            double shown, lower, reset;
        };
        for (const Case& c : {Case{"skinTone.clean", 0, 0, 0}, Case{"skinProtectionTransition", 50, 0, 50},
                              Case{"skinTone.undertone", 0, -100, 0}, Case{"skinTone.evenness", 100, 0, 100},
                              Case{"skinTone.shield", 0, 0, 0}, Case{"zones.skin.saturation", 0, -100, 0}}) {
            // Slider items are named slider_ followed by the value key; a null item fails with the
            // key as its message.
            QQuickItem* slider = item((std::string("slider_") + c.key).c_str());
            QVERIFY2(slider, c.key);
            QCOMPARE(slider->property("value").toDouble(), c.shown);
            QCOMPARE(slider->property("lower").toDouble(), c.lower);
            QCOMPARE(slider->property("defaultValue").toDouble(), c.reset);
        }
        // The evenness note is shown while evenness sits at 100 and hides once it is set to 0.
        QVERIFY(shown("evennessNote"));
        model_->setValue(0, QStringLiteral("skinTone.evenness"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown("evennessNote"), kDeadlineMs);
    }

    void theButtonOpensAndClosesTheCheckWithItsCard() {
        QVERIFY(showTab());
        // Before the check, the button is highlighted and shows its open wording, and the card's
        // loader is inactive, so no card item exists.
        QCOMPARE(text("skinCheckButton"), u8("Проверить кожу"));
        QVERIFY(item("skinCheckButton")->property("highlighted").toBool());
        QVERIFY(!item("skinCheckCardLoader")->property("active").toBool());
        // One click enables the check in the model and switches the button to its close wording
        // without highlight. The card appears only once the loader has built it.
        click("skinCheckButton");
        QVERIFY(model_->skinCheckEnabled());
        QCOMPARE(text("skinCheckButton"), u8("Закрыть проверку кожи"));
        QVERIFY(!item("skinCheckButton")->property("highlighted").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(shown("skinCheckCard"), kDeadlineMs);
        // No face yet: the legend, the scope with its zoom and the no-face line only.
        QVERIFY(shown("legend") && shown("vectorscope") && shown("zoomToggle") && shown("noFace"));
        // The hue, chroma and clipping rows and the fix button wait for a check result.
        QVERIFY(!shown("hueRow") && !shown("chromaRow") && !shown("clippingRow") && !shown("hintButton"));
        // The second click reverses all of it, including deactivating the loader.
        click("skinCheckButton");
        QVERIFY(!model_->skinCheckEnabled());
        QCOMPARE(text("skinCheckButton"), u8("Проверить кожу"));
        QVERIFY(!item("skinCheckCardLoader")->property("active").toBool());
    }

    // ---- the card ----

    void theCardWordsEachVerdict() {
        makeModel(false); // an engine's own answers would replace the results handed in
        QVERIFY(showTab());
        // Enabled directly on the model rather than through the button; the card item exists once
        // its loader is active.
        model_->setSkinCheckEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(item("skinCheckCard"), kDeadlineMs);
        struct Case {
            std::shared_ptr<const QLSkinCheck> check;
            const char* hue;
            const char* chroma;
            const char* clipping; // null: no clipping row
            QColor hueDot, chromaDot;
        };
        // The three dot colours the card uses, compared exactly.
        const QColor green("#34c759"), yellow("#ffcc00"), red("#ff3b30");
        // Each case pairs a handed-in check with the expected wording and dots. For example, a
        // first value of 10.6 reads as 11° (8° on the scope), a chroma of 1.10 as +10% and 1.8 as
        // +80%. A third value of 0.011 brings a 1% clipping row, while 0.01 and 0 bring none.
        const Case cases[] = {
            {skinCheck(2, 1.09f, 0.01f, 0, 0), "Оттенок кожи: в норме", "Насыщенность кожи: как снято",
             nullptr, green, green},
            {skinCheck(10.6f, 1.10f, 0.011f, 1, 0),
             "Оттенок кожи: уходит в жёлтый и зелёный на 11° (на вектороскопе 8°)",
             "Насыщенность кожи: +10% к снятому", "Пересвет на лице: 1%", yellow, green},
            {skinCheck(0, 0.8f, 0.2f, 3, 1),
             "Оттенок кожи: уходит в пурпурный и красный на 0° (на вектороскопе 0°)",
             "Насыщенность кожи: -20% к снятому — кожа бледнее, чем снята: проверьте «Насыщенность» и "
             "«Плотность»",
             "Пересвет на лице: 20%", red, yellow},
            {skinCheck(-20, 1.8f, 0, 2, 2),
             "Оттенок кожи: уходит в пурпурный и красный на 20° (на вектороскопе 14°)",
             "Насыщенность кожи: +80% к снятому — кожа насыщеннее, чем снята: проверьте «Температуру» и "
             "«Насыщенность»",
             nullptr, red, red},
        };
        for (const Case& c : cases) {
            // Each new check replaces the last on the same card, so all rows are read again for
            // every case.
            model_->receiveSkinCheck(c.check);
            QTRY_VERIFY_WITH_TIMEOUT(shown("hueRow"), kDeadlineMs);
            QVERIFY(!shown("noFace"));
            QCOMPARE(rowText("hueRow"), u8(c.hue));
            QCOMPARE(rowText("chromaRow"), u8(c.chroma));
            QCOMPARE(dotColour("hueRow"), c.hueDot);
            QCOMPARE(dotColour("chromaRow"), c.chromaDot);
            // The clipping row is shown only for cases that give its text.
            QCOMPARE(shown("clippingRow"), c.clipping != nullptr);
            if (c.clipping) QCOMPARE(rowText("clippingRow"), u8(c.clipping));
            // Checks built from five values carry no fix proposal here, so the fix button and its
            // detail stay hidden.
            QVERIFY(!shown("hintButton") && !shown("hintDetail"));
        }
    }

    void theFixButtonAppliesTheNewestProposal() {
        makeModel(false); // an engine's own answers would replace the results handed in
        QVERIFY(showTab());
        // Tint 10 is the value the first proposal repeats.
        model_->setValue(10, QStringLiteral("tint"));
        model_->setSkinCheckEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(item("skinCheckCard"), kDeadlineMs);
        // The sixth value, 10, is the proposal; the button is still shown although applying it
        // would change nothing.
        model_->receiveSkinCheck(skinCheck(12, 1, 0, 1, 0, 10, false));
        QTRY_VERIFY_WITH_TIMEOUT(shown("hintButton"), kDeadlineMs);
        // A proposal equal to the current value.
        QCOMPARE(text("hintButton"), u8("Ближе к зелёному"));
        // A newer check proposing 13 replaces the old one, changing the button wording and naming
        // tint 13 in the detail.
        model_->receiveSkinCheck(skinCheck(12, 1, 0, 1, 0, 13, true));
        QTRY_COMPARE_WITH_TIMEOUT(text("hintButton"), u8("Ближе к пурпурному"), kDeadlineMs);
        QCOMPARE(text("hintDetail"), u8("Исправит цвет кожи: Оттенок 13"));
        // The click applies the newest proposal, so tint becomes 13, not 10.
        click("hintButton");
        QCOMPARE(model_->value(QStringLiteral("tint")), 13.0);

        // With a trailing true, the proposal of -6 goes to the skin zone's tint instead of the
        // global tint, which keeps the 13 set before.
        model_->receiveSkinCheck(skinCheck(-12, 1, 0, 1, 0, -6, false, true));
        QTRY_COMPARE_WITH_TIMEOUT(text("hintDetail"), u8("Шаг к норме: Оттенок кожи (зона «Кожа») -6"),
                                  kDeadlineMs);
        QCOMPARE(text("hintButton"), u8("Ближе к зелёному"));
        click("hintButton");
        QCOMPARE(model_->value(QStringLiteral("zones.skin.tint")), -6.0);
        QCOMPARE(model_->value(QStringLiteral("tint")), 13.0);
    }

    void theZoomToggleAndTheScopeFollowTheModel() {
        QVERIFY(showTab());
        model_->setSkinCheckEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(item("vectorscope"), kDeadlineMs);
        // The card's scope is a C++ VectorscopeView, so its zoom and target layout are read from
        // it directly.
        auto* scope = qobject_cast<VectorscopeView*>(item("vectorscope"));
        QVERIFY(scope);
        QCOMPARE(scope->zoom(), 2.0);
        QVERIFY(scope->visibleTargets(180, 180).empty()); // at zoom 2 every target lies beyond the limit
        // The toggle writes through the model to the engine and back into the view, each going
        // from 2 to 1.
        click("zoomToggle");
        QVERIFY(!model_->vectorscopeZoomed());
        QCOMPARE(model_->engine()->vectorscopeZoom(), 1);
        QCOMPARE(scope->zoom(), 1.0);
        const auto targets = scope->visibleTargets(180, 180);
        QCOMPARE(int(targets.size()), 6);
        for (const auto& [name, at] : targets) {
            // In the 180×180 view the centre is (90, 90). Each target must lie between 0.75 and
            // 0.9 of that radius with half a pixel of slack, so its distance falls between 67 and
            // 81.5.
            const double distance = std::hypot(at.x() - 90, at.y() - 90);
            QVERIFY2(distance >= 0.75 * 90 - 0.5 && distance <= 0.9 * 90 + 0.5, qPrintable(name));
        }
        // Red sits up and a little left (+Cr up, -Cb left), blue to the right.
        QCOMPARE(targets[0].first, QStringLiteral("R"));
        QVERIFY(targets[0].second.y() < 90 && targets[0].second.x() < 90);
        QCOMPARE(targets[4].first, QStringLiteral("B"));
        QVERIFY(targets[4].second.x() > 90);
    }

    // ---- the whole way, on a real face ----

    void onTheFaceClipTheCardShowsAVerdictAndTheScopeAPicture() {
        // The test runs only where all four perception models and the source picture are on disk;
        // otherwise it is skipped, not failed.
        const std::filesystem::path models = platform::resourcesFolder() / "models";
        for (const char* name : {"blazeface.onnx", "facemesh.onnx", "iris.onnx", "selfie.onnx"})
            if (!std::filesystem::exists(models / name)) QSKIP("the perception models are not installed");
        if (!std::filesystem::exists(kPicture)) QSKIP("the astronaut picture is missing (python3-skimage)");
        // The clip goes into the test's temporary folder, so each run makes its own.
        const std::string clip = folder_->filePath("face.mp4").toStdString();
        // ffmpeg loops the still at 30 frames per second and crops 320×180 from x 150, y 30. It
        // scales that to 640×360 in yuv420p and writes 60 frames, two seconds of H.264.
        const std::string command = "ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 30 -i '" +
                                    kPicture.string() +
                                    "' -vf 'crop=320:180:150:30,scale=640:360,format=yuv420p' -frames:v 60 "
                                    "-c:v libx264 -crf 18 '" +
                                    clip + "'";
        // A non-zero exit, for example when ffmpeg is not on the path, fails the test here.
        QCOMPARE(std::system(command.c_str()), 0);
        makeModel(true, clip);
        QVERIFY(showTab());
        model_->onAppear();
        click("skinCheckButton");
        // Both the check and a 128×128 vectorscope picture must come from the engine itself, since
        // nothing is handed in.
        QTRY_VERIFY_WITH_TIMEOUT(model_->live()->skinCheck(), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->live()->vectorscope().isNull(), kDeadlineMs);
        QCOMPARE(model_->live()->vectorscope().size(), QSize(128, 128));
        QTRY_VERIFY_WITH_TIMEOUT(shown("hueRow") && shown("chromaRow"), kDeadlineMs);
        QVERIFY(!shown("noFace"));
        // The view must hold an image too, not only the model.
        QVERIFY(!qobject_cast<VectorscopeView*>(item("vectorscope"))->image().isNull());
        // The live line of the skin analysis, from the status poll.
        QTRY_VERIFY_WITH_TIMEOUT(text("skinStatusLine").startsWith(u8("Лицо найдено · анализ ")),
                                 kDeadlineMs);
        QVERIFY(shown("skinStatusLine"));
    }
};

// Creates the application object the QML views need and runs each private slot as a test.
QTEST_MAIN(FaceTabTest)
#include "face_tab_test.moc"
