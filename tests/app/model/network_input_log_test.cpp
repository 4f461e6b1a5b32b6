// The Log source's input LUT as the application model keeps it: profiles, stored choices per
// profile and their older keys, the offered files, importing, and the problems shown, over a real
// engine with stand-in kernels.
#include "app/model/app_model.h"
#include "app/model/network_input_log.h"
#include "platform/defaults/user_defaults.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/support/bounded_child.h"
#include "tests/support/russian_messages.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tavrilo;

namespace {

// A size-2 3D identity cube with all 8 corners listed. Every file the fixture writes uses it
// unless a test passes other text.
const char* kCube = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Gives each test its own temporary folder and a UserDefaults object shared with the model. Tests
// can seed keys before make and read back what the model stored.
struct Fixture {
    QTemporaryDir folder;
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::unique_ptr<AppModel> model;
    // This member is declared after folder, so folder already exists and has a path when this
    // initializer runs.
    std::filesystem::path styles = std::filesystem::path(folder.path().toStdString()) / "Styles";

    // The model is built only when make is called. Tests therefore write defaults and LUT files
    // first, and the fixture owns the model until it is destroyed.
    AppModel& make() {
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = styles;
        options.makeupLooksFile = std::filesystem::path(folder.path().toStdString()) / "MakeupLooks.json";
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        // With one status tick per hour, the periodic update does not fire during a test.
        options.statusIntervalMilliseconds = 3600 * 1000;
        // The engine gets the same defaults object as the model, so keys written by one are read
        // by the other.
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engineOptions;
            engineOptions.kernels = test::kStandInKernels;
            engineOptions.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
            engineOptions.defaults = defaults;
            // Fixed power and thermal answers keep the engine's behaviour the same on every
            // machine.
            engineOptions.lowPowerMode = [] { return false; };
            engineOptions.thermalState = [] { return 0; };
            engineOptions.frameServers = std::make_shared<platform::InProcessFrameServers>();
            test::withoutModels(engineOptions);
            return QLCameraEngine::createWithError(engineOptions, error);
        };
        model = std::make_unique<AppModel>(std::move(options));
        return *model;
    }

    // Writes into Styles/LUTs, the folder the offered choices come from. The folder is created
    // first if needed.
    void lutFile(const std::string& name, const std::string& text = kCube) {
        std::filesystem::create_directories(styles / "LUTs");
        std::ofstream(styles / "LUTs" / name) << text;
    }
    // Writes straight into the temporary folder, outside Styles, as an import source, and returns
    // the path.
    std::string outside(const std::string& name, const std::string& text = kCube) {
        const auto path = std::filesystem::path(folder.path().toStdString()) / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

// Takes the "value" field of each row in order. A row without that field gives an empty string.
QStringList values(const QVariantList& rows) {
    QStringList out;
    for (const QVariant& row : rows)
        out << row.toMap().value("value").toString();
    return out;
}

} // namespace

class NetworkInputLogTest : public QObject {
    Q_OBJECT

    const test::RussianMessages russian_;

private slots:
    void profilesAndTheirImportRule() {
        // The model offers 9 profiles.
        QCOMPARE(values(Fixture().make().inputLogProfiles()).size(), 9);
        // The required file name matches regardless of case: the lower-case name passes, although
        // the message spells it in mixed case.
        QCOMPARE(importProblem(InputLogProfile::xiaomiLog, "mi-logto709_3dlut.CUBE"), std::nullopt);
        QCOMPARE(*importProblem(InputLogProfile::xiaomiLog, "other.cube"),
                 QString::fromUtf8(
                     "Для этого профиля выберите файл Mi-LogTo709_3DLUT.cube из официального пакета. "
                     "Для другого LUT выберите «Свой LUT»."));
        QCOMPARE(importProblem(InputLogProfile::appleLog2, "anything.cube"), std::nullopt);
        QCOMPARE(importProblem(InputLogProfile::custom, "anything.cube"), std::nullopt);
        // lutPack and officialSource are separate flags. A profile can have an official source
        // without a pack, and custom has neither.
        QVERIFY(lutPack(InputLogProfile::filmicLogV3) && officialSource(InputLogProfile::filmicLogV3));
        QVERIFY(!lutPack(InputLogProfile::samsungLog) && officialSource(InputLogProfile::samsungLog));
        QVERIFY(!lutPack(InputLogProfile::custom) && !officialSource(InputLogProfile::custom));
    }

    // Hidden files and non-.cube files are left out, and the extension matches in any case. User
    // files sort case-sensitively, so "B upper.cube" comes before "a.cube", and the two built-in
    // looks follow them.
    void theOfferedFilesAreSortedWithTheBuiltInLogLooksLast() {
        Fixture f;
        f.lutFile("b.CUBE");
        f.lutFile("a.cube");
        f.lutFile(".hidden.cube");
        f.lutFile("notes.txt");
        f.lutFile("B upper.cube");
        AppModel& model = f.make();
        // Rescans the LUT folder before the list is read.
        model.refreshInputLUTChoices();
        QCOMPARE(values(model.inputLUTChoices()),
                 (QStringList{"B upper.cube", "a.cube", "b.CUBE", "Amber Log.cube", "Portrait Log.cube"}));
    }

    void aProfileWithoutItsLUTSaysSoAndCustomSaysNothing() {
        Fixture f;
        AppModel& model = f.make();
        // A profile whose LUT is not installed shows a notice but sets no error. The choice is
        // still stored under camera.inputLogProfile.
        model.setInputLogProfile("samsungLog");
        QCOMPARE(model.inputLogProfile(), QStringLiteral("samsungLog"));
        QCOMPARE(model.inputLUTNotice(),
                 QString::fromUtf8(
                     "LUT не установлен. Скачайте его из официального источника и импортируйте .cube."));
        QVERIFY(model.errorMessage().isEmpty());
        QCOMPARE(f.defaults->stringValue("camera.inputLogProfile"), std::optional<std::string>("samsungLog"));
        model.setInputLogProfile("custom");
        QVERIFY(model.inputLUTNotice().isEmpty());
        // An unknown profile name is ignored, and the previous profile stays.
        model.setInputLogProfile("noSuchProfile");
        QCOMPARE(model.inputLogProfile(), QStringLiteral("custom"));
    }

    void importingChecksTheNameStoresAndLoads() {
        Fixture f;
        AppModel& model = f.make();
        model.setInputLogProfile("xiaomiLog");
        // A wrong name is refused before copying. The error is set, no file is selected, and
        // nothing lands in Styles/LUTs.
        model.importInputLUT(QString::fromStdString(f.outside("Other.cube")));
        QVERIFY(model.errorMessage().startsWith(
            QString::fromUtf8("Для этого профиля выберите файл Mi-LogTo709_3DLUT.cube")));
        QVERIFY(model.inputLUTFile().isEmpty());
        QVERIFY(!std::filesystem::exists(f.styles / "LUTs" / "Other.cube"));

        // Import takes a file URL as well as a plain path.
        model.importInputLUT(
            QUrl::fromLocalFile(QString::fromStdString(f.outside("mi-logto709_3dlut.cube"))).toString());
        QVERIFY2(!model.inputLUTFile().isEmpty(), qPrintable(model.errorMessage()));
        QVERIFY(model.errorMessage().isEmpty());
        QVERIFY(model.inputLUTNotice().isEmpty());
        // The choice is stored per profile under camera.inputLog.<profile>.file, with gamma 2.4
        // beside it.
        QCOMPARE(f.defaults->stringValue("camera.inputLog.xiaomiLog.file"),
                 std::optional<std::string>(model.inputLUTFile().toStdString()));
        QCOMPARE(f.defaults->doubleValue("camera.inputLog.xiaomiLog.gamma"), std::optional<double>(2.4));
        // The older keys belong to custom.
        QVERIFY(!f.defaults->stringValue("blackmagic.inputLUT"));

        model.setInputLogProfile("custom");
        // The custom profile has no name rule, but a 1D table is still refused with the generic
        // not-imported message.
        model.importInputLUT(QString::fromStdString(f.outside("flat.cube", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n")));
        QVERIFY(model.errorMessage().startsWith(QString::fromUtf8("LUT не импортирован: ")));
    }

    // Like the look's LUT, the input LUT is read only up to what the engine reads, and only as UTF-8
    // text: a 300 MB file is refused unread, a table whose title is not text is not stored.
    void theInputLUTIsReadBoundedAndAsText() {
        Fixture f;
        AppModel& model = f.make();
        model.setInputLogProfile("custom");
        const std::string huge = f.outside("huge.cube");
        // resize_file extends the file to 300 MiB (300 << 20 bytes) without writing content, so
        // only a size check can refuse it cheaply.
        std::filesystem::resize_file(huge, std::uintmax_t(300) << 20);
        // Measures memory growth from this point. Staying under 64 * 1024 kilobytes shows the file
        // was not read in.
        const test::PeakMemory peak;
        model.importInputLUT(QString::fromStdString(huge));
        QVERIFY2(peak.addedKilobytes() < 64 * 1024, qPrintable(QString::number(peak.addedKilobytes())));
        QVERIFY2(model.errorMessage().startsWith(QString::fromUtf8("LUT не импортирован: ")) &&
                     model.errorMessage().contains(QString::fromUtf8("больше 16 МиБ, он не прочитан")),
                 qPrintable(model.errorMessage()));

        // Clears the previous error, so the next check cannot pass on the old message.
        model.setErrorMessage({});
        // The title holds one byte above 0x7F with no continuation bytes, which is not valid
        // UTF-8.
        model.importInputLUT(
            QString::fromStdString(f.outside("latin1.cube", std::string("TITLE \"Caf\xe9\"\n") + kCube)));
        QVERIFY2(model.errorMessage().contains(QString::fromUtf8("— не текст в UTF-8")),
                 qPrintable(model.errorMessage()));
        QVERIFY(model.inputLUTFile().isEmpty());
        // Either the folder was never created or it is still empty, so the refused file was not
        // stored.
        QVERIFY(!std::filesystem::exists(f.styles / "LUTs") || std::filesystem::is_empty(f.styles / "LUTs"));
    }

    void theStoredChoiceComesBackWithItsGamma() {
        Fixture f;
        f.lutFile("mine.cube");
        // Only the older keys, with a gamma that is neither 0 nor 2.4.
        f.defaults->set("blackmagic.inputLUT", std::string("mine.cube"));
        // A stored gamma of 0 is kept as 0, unlike the 2.2 below.
        f.defaults->set("blackmagic.inputLUTGamma", 0.0);
        AppModel& model = f.make();
        // With only the older keys present, loading resolves the profile to custom and copies the
        // values into the camera.inputLog.custom keys.
        model.loadInputLUT();
        QCOMPARE(model.inputLogProfile(), QStringLiteral("custom"));
        QCOMPARE(model.inputLUTFile(), QStringLiteral("mine.cube"));
        QCOMPARE(model.inputLUTGamma(), 0.0);
        QCOMPARE(f.defaults->stringValue("camera.inputLog.custom.file"),
                 std::optional<std::string>("mine.cube"));
        QCOMPARE(f.defaults->doubleValue("camera.inputLog.custom.gamma"), std::optional<double>(0.0));

        // Writing defaults directly does not notify the model. Selecting the profile again
        // re-reads its keys.
        f.defaults->set("camera.inputLog.custom.gamma", 2.2);
        QSignalSpy changed(&model, &AppModel::inputLUTChanged);
        model.setInputLogProfile("custom");
        // A stored 2.2 is sent, and kept, as 2.4.
        QCOMPARE(model.inputLUTGamma(), 2.4);
        // The rewritten gamma is announced through inputLUTChanged.
        QVERIFY(!changed.isEmpty());
    }

    void aFailedLoadKeepsTheStoredChoice() {
        Fixture f;
        f.lutFile("good.cube");
        AppModel& model = f.make();
        model.setInputLogProfile("custom");
        model.setInputLUT("good.cube");
        QCOMPARE(model.inputLUTFile(), QStringLiteral("good.cube"));
        // A missing file clears the loaded file and shows the notice as the error. The stored
        // choice still names good.cube.
        model.setInputLUT("gone.cube");
        QCOMPARE(model.inputLUTNotice(), QString::fromUtf8("Входной LUT не найден"));
        QCOMPARE(model.errorMessage(), model.inputLUTNotice());
        QVERIFY(model.inputLUTFile().isEmpty());
        QCOMPARE(f.defaults->stringValue("camera.inputLog.custom.file"),
                 std::optional<std::string>("good.cube"));
        // A name with a leading dot is refused and gets its own notice.
        model.setInputLUT(".hidden.cube");
        QCOMPARE(model.inputLUTNotice(), QString::fromUtf8("Некорректное имя входного LUT"));
        // Switching profiles drops the engine's input LUT first.
        model.setInputLUT("good.cube");
        // A non-null table shows the engine holds the input LUT after a successful selection.
        QVERIFY(model.engine()->inputLutTable());
        model.setInputLogProfile("appleLog");
        QVERIFY(!model.engine()->inputLutTable());
    }
};

QTEST_GUILESS_MAIN(NetworkInputLogTest)
#include "network_input_log_test.moc"
