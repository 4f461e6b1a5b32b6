// The first-run guide of the application model: where it starts from the stored defaults, how each
// step is finished (by hand and by doing the step's work), closing and restarting across a restart
// of the model over the same defaults.
#include "app/model/app_model.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tavrilo;
namespace fs = std::filesystem;
using Step = AppModel::GuideStep;

namespace {

// A skin-check result with the given zones; the other read-outs do not matter to the guide.
std::shared_ptr<const QLSkinCheck> checkWithZones(int hueZone, int chromaZone) {
    qlet::skin::SkinCheck c;
    c.hueZone = hueZone;
    c.chromaZone = chromaZone;
    return std::make_shared<const QLSkinCheck>(c);
}

// A model over its own defaults and style folder; with `engine`, a real engine on the stand-in
// kernels over a camera system without cameras.
struct Fixture {
    QTemporaryDir folder;
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::unique_ptr<AppModel> model;

    AppModel& make(bool engine = false) {
        model.reset();
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = fs::path(folder.path().toStdString()) / "Styles";
        options.makeupLooksFile = fs::path(folder.path().toStdString()) / "MakeupLooks.json";
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        if (engine)
            options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options o;
                o.kernels = test::kStandInKernels;
                o.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
                o.defaults = defaults;
                o.lowPowerMode = [] { return false; };
                o.thermalState = [] { return 0; };
                o.frameServers = std::make_shared<platform::InProcessFrameServers>();
                test::withoutModels(o);
                return QLCameraEngine::createWithError(o, error);
            };
        model = std::make_unique<AppModel>(std::move(options));
        return *model;
    }

    // A model whose guide shows `step`, as a relaunch finds it.
    AppModel& makeAt(Step step, bool engine = false) {
        defaults->set("guideClosed", false);
        defaults->set("guideStep", int(step));
        return make(engine);
    }

    std::optional<std::int64_t> storedStep() const { return defaults->integerValue("guideStep"); }
    std::optional<bool> storedClosed() const { return defaults->boolValue("guideClosed"); }
};

} // namespace

class AppModelGuideTest : public QObject {
    Q_OBJECT

private slots:
    void startsWhereTheDefaultsLeftIt_data() {
        QTest::addColumn<QVariant>("closed"); // invalid: not stored
        QTest::addColumn<QVariant>("step");
        QTest::addColumn<int>("shown"); // -1: closed
        QTest::newRow("first launch") << QVariant() << QVariant() << 0;
        QTest::newRow("step 2") << QVariant(false) << QVariant(2) << 2;
        QTest::newRow("last step, closed flag absent") << QVariant() << QVariant(3) << 3;
        QTest::newRow("closed at step 2") << QVariant(true) << QVariant(2) << -1;
        QTest::newRow("step 4 is past the end") << QVariant(false) << QVariant(4) << -1;
        QTest::newRow("step 7") << QVariant(false) << QVariant(7) << -1;
        QTest::newRow("negative step") << QVariant(false) << QVariant(-1) << -1;
        QTest::newRow("a text is no step") << QVariant(false) << QVariant(QStringLiteral("2")) << 0;
        QTest::newRow("a text is no closed flag") << QVariant(QStringLiteral("yes")) << QVariant(1) << 1;
    }
    void startsWhereTheDefaultsLeftIt() {
        QFETCH(QVariant, closed);
        QFETCH(QVariant, step);
        QFETCH(int, shown);
        Fixture f;
        const auto store = [&](const char* key, const QVariant& v) {
            if (v.typeId() == QMetaType::Bool)
                f.defaults->set(key, v.toBool());
            else if (v.typeId() == QMetaType::Int)
                f.defaults->set(key, v.toInt());
            else if (v.typeId() == QMetaType::QString)
                f.defaults->set(key, v.toString().toStdString());
        };
        store("guideClosed", closed);
        store("guideStep", step);
        AppModel& model = f.make();
        QCOMPARE(model.guideStep(), shown);
        QCOMPARE(model.currentGuideStep().has_value(), shown >= 0);
        // Reading writes nothing back.
        QCOMPARE(f.defaults->contains("guideStep"), step.isValid());
        QCOMPARE(f.defaults->contains("guideClosed"), closed.isValid());
    }

    void eachStepHasItsHint() {
        Fixture f;
        const QStringList expected{
            QStringLiteral("Нажмите «Авто»: кадр выправится сам."),
            QStringLiteral("Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии."),
            QStringLiteral("Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока "
                           "кожа не станет зелёной в проверке."),
            QStringLiteral("Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.")};
        for (int raw = 0; raw < 4; ++raw) {
            AppModel& model = f.makeAt(Step(raw));
            QCOMPARE(model.guideText(), expected[raw]);
        }
        f.defaults->set("guideClosed", true);
        QCOMPARE(f.make().guideText(), QString());
    }

    // Finishing a step moves the guide on only from that step; what is stored lets a relaunch
    // show the same step.
    void finishingMovesOnOnlyFromTheShownStep_data() {
        QTest::addColumn<Step>("shown");
        QTest::addColumn<Step>("finished");
        QTest::addColumn<int>("after");        // -1: closed
        QTest::addColumn<int>("storedStep");   // "guideStep" afterwards
        QTest::addColumn<bool>("storedClose"); // "guideClosed" afterwards
        QTest::newRow("auto") << Step::auto_ << Step::auto_ << 1 << 1 << false;
        QTest::newRow("check") << Step::check << Step::check << 2 << 2 << false;
        QTest::newRow("fix") << Step::fix << Step::fix << 3 << 3 << false;
        QTest::newRow("save ends the guide") << Step::save << Step::save << -1 << 0 << true;
        QTest::newRow("fix while check shows") << Step::check << Step::fix << 1 << 1 << false;
        QTest::newRow("auto while save shows") << Step::save << Step::auto_ << 3 << 3 << false;
        QTest::newRow("save while auto shows") << Step::auto_ << Step::save << 0 << 0 << false;
    }
    void finishingMovesOnOnlyFromTheShownStep() {
        QFETCH(Step, shown);
        QFETCH(Step, finished);
        QFETCH(int, after);
        QFETCH(int, storedStep);
        QFETCH(bool, storedClose);
        Fixture f;
        AppModel& model = f.makeAt(shown);
        QSignalSpy changed(&model, &AppModel::guideStepChanged);
        model.finishGuideStep(finished);
        QCOMPARE(model.guideStep(), after);
        QCOMPARE(changed.count(), after == int(shown) ? 0 : 1);
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(storedStep));
        QCOMPARE(f.storedClosed().value_or(false), storedClose);
        QCOMPARE(f.make().guideStep(), after); // a relaunch shows the same
    }

    void aFinishedGuideStaysFinishedUntilRestarted() {
        Fixture f;
        AppModel& model = f.make();
        for (Step step : {Step::auto_, Step::check, Step::fix, Step::save})
            model.finishGuideStep(step);
        QCOMPARE(model.guideStep(), -1);
        // Nothing finishes a closed guide's steps or opens it again.
        model.finishGuideStep(Step::auto_);
        QCOMPARE(model.guideStep(), -1);
        QCOMPARE(f.make().guideStep(), -1);

        f.model->restartGuide();
        QCOMPARE(f.model->guideStep(), 0);
        QCOMPARE(f.storedClosed(), std::optional<bool>(false));
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(0));
        QCOMPARE(f.make().guideStep(), 0);
    }

    // The close button hides the guide for good; "guideStep" keeps its value, yet a restart begins
    // at the first step.
    void closingHidesTheGuideAcrossRelaunchesUntilRestarted() {
        Fixture f;
        AppModel& model = f.makeAt(Step::fix);
        QSignalSpy changed(&model, &AppModel::guideStepChanged);
        model.closeGuide();
        QCOMPARE(model.guideStep(), -1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.storedClosed(), std::optional<bool>(true));
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(2));

        AppModel& relaunched = f.make();
        QCOMPARE(relaunched.guideStep(), -1);
        relaunched.setSkinCheckEnabled(true); // the step's work does not reopen it
        relaunched.receiveSkinCheck(checkWithZones(0, 0));
        QCOMPARE(relaunched.guideStep(), -1);

        relaunched.restartGuide();
        QCOMPARE(relaunched.guideStep(), 0);
        QCOMPARE(f.make().guideStep(), 0);
    }

    void restartingAnOpenGuideGoesBackToTheFirstStep() {
        Fixture f;
        AppModel& model = f.makeAt(Step::save);
        model.restartGuide();
        QCOMPARE(model.guideStep(), 0);
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(0));
    }

    // Switching the skin check on finishes the check step, and only that step.
    void theSkinCheckSwitchFinishesTheCheckStep_data() {
        QTest::addColumn<Step>("shown");
        QTest::addColumn<int>("after");
        QTest::newRow("check") << Step::check << 2;
        QTest::newRow("auto") << Step::auto_ << 0;
        QTest::newRow("fix") << Step::fix << 2;
        QTest::newRow("save") << Step::save << 3;
    }
    void theSkinCheckSwitchFinishesTheCheckStep() {
        QFETCH(Step, shown);
        QFETCH(int, after);
        Fixture f;
        AppModel& model = f.makeAt(shown);
        model.setSkinCheckEnabled(false);
        QCOMPARE(model.guideStep(), int(shown));
        model.setSkinCheckEnabled(true);
        QCOMPARE(model.guideStep(), after);
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(after));
    }

    // Skin in both target zones finishes the fix step; a result off target, no result, or a result
    // that comes after the check was switched off does not.
    void aSkinCheckOnTargetFinishesTheFixStep() {
        Fixture f;
        AppModel& model = f.makeAt(Step::fix);
        model.setSkinCheckEnabled(true);
        QCOMPARE(model.guideStep(), 2);
        model.receiveSkinCheck(checkWithZones(1, 0));
        model.receiveSkinCheck(checkWithZones(0, -1));
        model.receiveSkinCheck(nullptr);
        QCOMPARE(model.guideStep(), 2);

        model.setSkinCheckEnabled(false);
        model.receiveSkinCheck(checkWithZones(0, 0));
        QCOMPARE(model.guideStep(), 2);

        model.setSkinCheckEnabled(true);
        model.receiveSkinCheck(checkWithZones(0, 0));
        QCOMPARE(model.guideStep(), 3);
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(3));
        // On the next step a target result moves nothing.
        model.receiveSkinCheck(checkWithZones(0, 0));
        QCOMPARE(model.guideStep(), 3);
    }

    // Saving a style ends the guide at its last step and moves nothing at another; a save that
    // fails does not finish it.
    void savingAStyleFinishesTheLastStep() {
        Fixture f;
        AppModel& atCheck = f.makeAt(Step::check, true);
        QVERIFY(atCheck.hasEngine());
        atCheck.saveStyle(QStringLiteral("Early"));
        QVERIFY(atCheck.appliedStyle());
        QCOMPARE(atCheck.guideStep(), 1);

        AppModel& model = f.makeAt(Step::save, true);
        // A file where the style folder should be: the save fails.
        const fs::path styles = fs::path(f.folder.path().toStdString()) / "Styles";
        fs::remove_all(styles);
        { std::ofstream(styles) << "not a folder"; }
        model.saveStyle(QStringLiteral("Blocked"));
        QVERIFY(!model.errorMessage().isEmpty());
        QCOMPARE(model.guideStep(), 3);

        fs::remove(styles);
        model.saveStyle(QStringLiteral("Mine"));
        QVERIFY(model.appliedStyle());
        QCOMPARE(model.guideStep(), -1);
        QCOMPARE(f.storedClosed(), std::optional<bool>(true));
        QCOMPARE(f.storedStep(), std::optional<std::int64_t>(0));
    }
};

QTEST_GUILESS_MAIN(AppModelGuideTest)
#include "app_model_guide_test.moc"
