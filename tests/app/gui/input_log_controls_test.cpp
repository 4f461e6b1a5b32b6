// The input-Log panel's import button as the user drives it: the real panel over the application model
// with an engine (stand-in kernels) on a folder of its own. The desktop's open panel is replaced by
// answers the test gives.
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/scripted_panels.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace tavrilo;
using namespace tavrilo::test;
namespace fs = std::filesystem;

namespace {

// Drives the QML input-Log panel over an AppModel whose engine runs on a FakeCaptureSystem, with
// styles, looks and the LUT folder all under a temporary folder. The panel's open dialogs go to a
// ScriptedPanels object set as its panels property. Its answer is the path returned, where empty
// acts as a cancel, and it records the filters offered and how often it opened. outside writes
// source files next to the Styles folder, and folderNames reads back what an import copied into
// Styles/LUTs. Each test checks the model, the engine, the stored defaults keys and the panel's
// wording together.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A 3D cube of size 2, eight rows, small enough to write inline and accepted by the imports here.
const char* kCube = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// The files of the LUT folder, by name.
QStringList folderNames(const fs::path& folder) {
    // The error_code overload turns a LUT folder that does not exist yet into an empty list
    // instead of an exception; sorting makes comparisons independent of directory order.
    QStringList names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

} // namespace

class InputLogControlsTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* panel_ = nullptr;
    ScriptedPanels panels_;

    // Everything the test writes lives under the temporary folder; the LUT folder is Styles/LUTs
    // below it, matching stylesDirectory in show.
    fs::path root() const { return fs::path(folder_->path().toStdString()); }
    fs::path luts() const { return root() / "Styles" / "LUTs"; }

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its path is returned.
    QString outside(const char* name, const char* text) const {
        std::ofstream(root() / name) << text;
        return QString::fromStdString((root() / name).string());
    }

    bool show() {
        // Options are filled by hand rather than through modelOptions: camera access is always
        // authorised, deviceFolder is empty, and the hour-long status interval means status never
        // refreshes on a timer.
        AppModel::Options options;
        options.defaults = defaults_;
        options.stylesDirectory = root() / "Styles";
        options.makeupLooksFile = root() / "looks.json";
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.statusIntervalMilliseconds = 3600 * 1000;
        // Each engine shares defaults_, so the keys it writes are the ones the tests read back.
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine;
            engine.kernels = test::kStandInKernels;
            engine.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
            engine.defaults = defaults_;
            engine.thermalState = [] { return 0; };
            engine.lowPowerMode = [] { return false; };
            engine.frameServers = std::make_shared<platform::InProcessFrameServers>();
            test::withoutModels(engine);
            return QLCameraEngine::createWithError(engine, error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        panel_ = showView(engine_, window_, "qrc:/tavrilo/qml/InputLogControls.qml",
                          {{"model", objectValue(model_.get())}}, QSize(280, 700));
        if (!panel_) return false;
        // From here on the panel's imports open panels_, so each answer comes from the test.
        panel_->setProperty("panels", objectValue(&panels_));
        return true;
    }

    void clickImport() {
        // Records a failure and returns without clicking if the button is absent or hidden;
        // otherwise clicks its centre.
        QQuickItem* button = child(panel_, "importInputLUTButton");
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(button));
    }

    // The picker's current text names the chosen input LUT or the no-LUT entry.
    QString pickerText() { return child(panel_, "inputLUTPicker")->property("currentText").toString(); }

private slots:
    void initTestCase() { setUpViews(); }
    // Each test gets a new folder, an empty defaults store, and a scripted panel with no answer,
    // no filters and an open count of zero.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        defaults_ = std::make_shared<platform::UserDefaults>();
        panels_.answer.clear();
        panels_.filters.clear();
        panels_.opened = 0;
    }
    // The window goes first since the QML holds the model and the panels; the folder goes last,
    // after everything that points into it.
    void cleanup() {
        window_.reset();
        panel_ = nullptr;
        model_.reset();
        folder_.reset();
    }

    void importingStoresTheLUTAndLoadsItAtTheInput() {
        QVERIFY(show());
        // A cancel changes nothing.
        clickImport();
        // The panel opened once, offering only the .cube filter, yet the empty answer leaves no
        // file, error or selection.
        QCOMPARE(panels_.opened, 1);
        QCOMPARE(panels_.filters, QStringList{u8("LUT (*.cube)")});
        QVERIFY(model_->inputLUTFile().isEmpty());
        QVERIFY(model_->errorMessage().isEmpty());
        QCOMPARE(pickerText(), u8("Без входного LUT"));

        // The import copies the file into the LUT folder. inputLUTFile holds the stored file name,
        // and the picker shows it without .cube.
        panels_.answer = outside("Мой Log.cube", kCube);
        clickImport();
        QVERIFY2(!model_->inputLUTFile().isEmpty(), qPrintable(model_->errorMessage()));
        const QString stored = model_->inputLUTFile();
        QVERIFY(model_->errorMessage().isEmpty());
        QVERIFY(model_->inputLUTNotice().isEmpty());
        // Stored in the LUT folder, offered, chosen, and kept for the custom profile under both keys.
        QCOMPARE(folderNames(luts()), QStringList{stored});
        QTRY_COMPARE_WITH_TIMEOUT(pickerText(), u8("Мой Log"), kDeadlineMs);
        // The file is kept for the custom profile with a gamma of 2.4, and the same name also goes
        // under blackmagic.inputLUT.
        QCOMPARE(defaults_->stringValue("camera.inputLog.custom.file"), std::optional(stored.toStdString()));
        QCOMPARE(defaults_->doubleValue("camera.inputLog.custom.gamma"), std::optional(2.4));
        QCOMPARE(defaults_->stringValue("blackmagic.inputLUT"), std::optional(stored.toStdString()));
        QVERIFY(child(panel_, "inputLUTGammaPicker")->isVisible());

        saveViewPicture(*window_, QStringLiteral("input_log_imported"));

        // A file that is no 3D .cube says so and leaves the LUT, the folder and the keys as they were.
        panels_.answer = outside("flat.cube", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n");
        clickImport();
        QVERIFY2(model_->errorMessage().startsWith(u8("LUT не импортирован: ")),
                 qPrintable(model_->errorMessage()));
        QCOMPARE(model_->inputLUTFile(), stored);
        QCOMPARE(folderNames(luts()), QStringList{stored});
        QCOMPARE(defaults_->stringValue("camera.inputLog.custom.file"), std::optional(stored.toStdString()));
        QCOMPARE(pickerText(), u8("Мой Log"));
    }

    void aProfileWithItsOwnFileRefusesAnother() {
        QVERIFY(show());
        // This profile expects one particular file, so a notice shows until that file is given.
        model_->setInputLogProfile(QStringLiteral("xiaomiLog"));
        QTRY_VERIFY_WITH_TIMEOUT(child(panel_, "inputLUTNotice")->isVisible(), kDeadlineMs);
        panels_.answer = outside("Other.cube", kCube);
        clickImport();
        // Any other name is refused with the profile's wording; nothing is copied, chosen or
        // stored.
        QCOMPARE(model_->errorMessage(),
                 u8("Для этого профиля выберите файл Mi-LogTo709_3DLUT.cube из официального пакета. "
                    "Для другого LUT выберите «Свой LUT»."));
        QVERIFY(model_->inputLUTFile().isEmpty());
        QVERIFY(folderNames(luts()).isEmpty());
        QVERIFY(!defaults_->stringValue("camera.inputLog.xiaomiLog.file"));
        saveViewPicture(*window_, QStringLiteral("input_log_refused"));

        // The expected name, in any case, is taken and its title shown.
        panels_.answer = outside("mi-logto709_3dlut.cube", kCube);
        // The lower-case spelling of the expected name is accepted: the title replaces the notice,
        // and the profile's own key stores the file.
        clickImport();
        QVERIFY2(!model_->inputLUTFile().isEmpty(), qPrintable(model_->errorMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(child(panel_, "inputLUTTitle")->isVisible(), kDeadlineMs);
        QVERIFY(!child(panel_, "inputLUTNotice")->isVisible());
        QCOMPARE(defaults_->stringValue("camera.inputLog.xiaomiLog.file"),
                 std::optional(model_->inputLUTFile().toStdString()));
    }

    // The look's output LUT moves to the camera input, and only one from the LUT folder.
    void theLooksLUTMovesToTheInput() {
        QVERIFY(show());
        QVERIFY2(!isShown(panel_, "useLookLUTButton"), "the look has no LUT");
        // The built-in look is found by its exact name; its protected LUT means the move is still
        // not offered.
        const auto teal =
            std::find_if(model_->styles().begin(), model_->styles().end(),
                         [](const auto& style) { return style.name == "Teal Hour · Apple Log"; });
        QVERIFY(teal != model_->styles().end());
        model_->toggleStyle(AppModel::styleEntry(*teal));
        QCOMPARE(model_->protectedLUTTitle(), QStringLiteral("Teal Hour"));
        QVERIFY2(!isShown(panel_, "useLookLUTButton"), "a built-in LUT look stays with the look");

        // Importing a user LUT makes it the look's output LUT and clears the protected title,
        // which lets the button appear.
        model_->importLUT(outside("Плёнка.cube", kCube));
        const QString look = model_->lutFile();
        QVERIFY2(!look.isEmpty() && model_->protectedLUTTitle().isEmpty(),
                 qPrintable(model_->errorMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(isShown(panel_, "useLookLUTButton"), kDeadlineMs);
        // Another profile is chosen first, so the move can be seen to switch it to custom.
        model_->setInputLogProfile(QStringLiteral("filmicLogV3"));
        saveViewPicture(*window_, QStringLiteral("input_log_look_lut"));

        // The move sets the custom profile and loads the file as the engine's input table. It also
        // clears the output LUT in both the model and the engine.
        clickOn(*window_, child(panel_, "useLookLUTButton"));
        QCOMPARE(model_->inputLogProfile(), QStringLiteral("custom"));
        QCOMPARE(model_->inputLUTFile(), look);
        QVERIFY(model_->engine()->inputLutTable());
        QVERIFY(model_->lutFile().isEmpty());
        QCOMPARE(model_->engine()->lutFile(), std::nullopt);
        QVERIFY(model_->errorMessage().isEmpty());
        QCOMPARE(defaults_->stringValue("camera.inputLog.custom.file"), std::optional(look.toStdString()));
        QTRY_COMPARE_WITH_TIMEOUT(pickerText(), u8("Плёнка"), kDeadlineMs);
        QVERIFY(!isShown(panel_, "useLookLUTButton"));
        saveViewPicture(*window_, QStringLiteral("input_log_look_lut_moved"));
    }

    void aLUTThatDoesNotLoadAtTheInputStaysWithTheLook_data() {
        // Each row damages the imported file in its own way and names the notice expected; an
        // empty notice only requires that some notice appears.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("notice");
        QTest::newRow("gone") << QStringLiteral("remove") << u8("Входной LUT не найден");
        QTest::newRow("not a .cube") << QStringLiteral("overwrite") << QString();
    }
    void aLUTThatDoesNotLoadAtTheInputStaysWithTheLook() {
        QFETCH(QString, damage);
        QFETCH(QString, notice);
        QVERIFY(show());
        model_->importLUT(outside("Плёнка.cube", kCube));
        const QString look = model_->lutFile();
        QVERIFY(!look.isEmpty());
        // The LUT amount is read now so the failed move can be shown to leave it unchanged.
        const double amount = model_->value(QStringLiteral("lut.amount"));
        // The engine holds the loaded LUT; the file behind it is damaged afterwards.
        if (damage == "remove")
            fs::remove(luts() / look.toStdString());
        else
            std::ofstream(luts() / look.toStdString()) << "LUT_3D_SIZE 2\n0 0 0\n";
        // The button is offered even though the file behind the look's LUT is now damaged.
        QTRY_VERIFY_WITH_TIMEOUT(isShown(panel_, "useLookLUTButton"), kDeadlineMs);

        // The move fails: the look keeps its file and amount in the model and the engine, no input
        // table is set, and the notice doubles as the error message.
        clickOn(*window_, child(panel_, "useLookLUTButton"));
        QCOMPARE(model_->lutFile(), look);
        QCOMPARE(model_->engine()->lutFile(), std::optional(look.toStdString()));
        QCOMPARE(model_->value(QStringLiteral("lut.amount")), amount);
        QVERIFY(model_->inputLUTFile().isEmpty());
        QVERIFY(!model_->engine()->inputLutTable());
        QVERIFY(!model_->inputLUTNotice().isEmpty());
        if (!notice.isEmpty()) QCOMPARE(model_->inputLUTNotice(), notice);
        QCOMPARE(model_->errorMessage(), model_->inputLUTNotice());
        // No key is written for the custom profile, and both the notice and the button stay on the
        // panel.
        QVERIFY2(!defaults_->stringValue("camera.inputLog.custom.file"), "nothing stored");
        QTRY_VERIFY_WITH_TIMEOUT(isShown(panel_, "inputLUTNotice"), kDeadlineMs);
        QVERIFY(isShown(panel_, "useLookLUTButton"));
    }
};

QTEST_MAIN(InputLogControlsTest)
#include "input_log_controls_test.moc"
