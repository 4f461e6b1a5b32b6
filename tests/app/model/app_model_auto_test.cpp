// Automatic correction in the model over a real engine that plays a warm-tinted picture as its
// camera: the analysis applied and undone, the skin stage's outcomes, the variants and the undo
// record kept per camera. The skin step's answers come from the test (no face is in the picture).
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "platform/video/capture_file.h"
#include "tests/support/app_model_fixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>

using namespace tavrilo;
using test::u8;

namespace {

constexpr int kDeadlineMs = 30000;

using Changes = std::map<std::string, std::int64_t>;
using Json = platform::UserDefaults::Value;

// One answer of the skin step: a change map or none (no face measured), and the done flag.
struct Answer {
    std::optional<Changes> changes;
    bool done = false;
};

Answer done(Changes changes = {}) { return {std::move(changes), true}; }
Answer notDone(Changes changes = {}) { return {std::move(changes), false}; }
const Answer kMiss{std::nullopt, false};

const QString kStillSkin = u8("Кожа в норме, не менял.");
const QString kSkinFixed = u8("Кожу довёл до нормы.");
const QString kNoFace = u8("Лицо не найдено: кожу не правил.");
const QString kTimeOut =
    u8("За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на вкладке «Лицо».");

} // namespace

Q_DECLARE_METATYPE(Answer)

class AppModelAutoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    QString camera_;
    // The skin step's answers in order; once they run out, a measurement that changes nothing and
    // is not done. While `holding`, the step's completions wait in `pending_`.
    std::deque<Answer> answers_;
    std::vector<QLCameraEngine::SkinStepCompletion> pending_;
    bool holding_ = false;
    int asked_ = 0;

    // 64 × 36 steps of grey from dark to light under warm light: red up, blue down.
    QString warmPicture() {
        const QString file = folder_->filePath("warm.png");
        QImage picture(64, 36, QImage::Format_RGB888);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 64; ++x) {
                const double grey = 40 + 2.5 * x;
                picture.setPixelColor(x, y, QColor(int(grey * 1.1), int(grey), int(grey * 0.85)));
            }
        return picture.save(file) ? file : QString();
    }

    AppModel& makeModel(int stageMs = 5000, int variantsMs = 15000) {
        AppModel::Options options = test::modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.skinStageMilliseconds = stageMs;
        options.skinStagePauseMilliseconds = 10;
        options.variantsMilliseconds = variantsMs;
        options.skinStep = [this](QLCameraEngine::SkinStepCompletion completion) {
            ++asked_;
            if (holding_) {
                pending_.push_back(std::move(completion));
                return;
            }
            const Answer answer = answers_.empty() ? notDone() : answers_.front();
            if (!answers_.empty()) answers_.pop_front();
            completion(answer.changes, answer.done);
        };
        const std::string picture = warmPicture().toStdString();
        camera_ = QString::fromStdString("file:" + picture);
        options.makeEngine = [this, picture](AppModel::EngineDevice, QLError* error) {
            return QLCameraEngine::createWithError(
                test::standInEngineOptions(std::make_shared<platform::FileCaptureSystem>(picture),
                                           std::make_shared<platform::UserDefaults>()),
                error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        model_->onAppear();
        return *model_;
    }

    // Presses "Авто" and waits until the correction, skin stage included, has ended.
    void runToTheEnd() {
        model_->runAuto();
        QVERIFY(model_->isAutoRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isAutoRunning(), kDeadlineMs);
    }

    // Presses "Авто" and waits until the skin stage runs.
    void runIntoTheSkinStage() {
        model_->runAuto();
        QTRY_VERIFY_WITH_TIMEOUT(model_->isSkinStageRunning(), kDeadlineMs);
    }

    // The engine's own proposal for the picture, asked for directly.
    Changes proposal() {
        std::optional<Changes> values;
        model_->engine()->runAutoWithCompletion(
            [&values](Changes v, text::Message, std::shared_ptr<const QLAutoVariants>) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [&values, v] { values = v; }, Qt::QueuedConnection);
            });
        if (!QTest::qWaitFor([&] { return values.has_value(); }, kDeadlineMs)) return {};
        return *values;
    }

    // Every setting the correction may touch, as the model and the engine hold it.
    QHash<QString, double> look() const {
        QHash<QString, double> all;
        for (const QString& key : StyleKeys::all() + StyleKeys::correction()) {
            all.insert(key, model_->value(key));
            if (const auto engine = model_->engine()->valueForSetting(key.toStdString()))
                all.insert(QStringLiteral("engine:") + key, double(*engine));
        }
        return all;
    }

    std::optional<Json> storedRecord() const {
        return defaults_->dictionaryValue("autoUndo." + camera_.toStdString());
    }

    QString stageOutcome() const { return model_->autoSummary().section(QLatin1Char('\n'), 1); }
    QString analysisSummary() const { return model_->autoSummary().section(QLatin1Char('\n'), 0, 0); }

private slots:
    void init() {
        QVERIFY(test::freshStore(folder_, defaults_));
        answers_.clear();
        pending_.clear();
        holding_ = false;
        asked_ = 0;
    }
    void cleanup() {
        model_.reset();
        folder_.reset();
    }

    // The stage ends on the second done answer in a row, on the second miss in a row, or at its
    // time limit; variants are offered only when it changed nothing.
    void theSkinStageEndsAsItsAnswersSay_data() {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("stageMs");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("asked"); // -1: as many as the time allows
        QTest::addColumn<bool>("variants");
        QTest::addColumn<double>("skinTint");
        QTest::newRow("done twice, nothing to change")
            << QList<Answer>{done(), done()} << 5000 << kStillSkin << 2 << true << 0.0;
        QTest::newRow("changed, then done twice")
            << QList<Answer>{notDone({{"zones.skin.tint", 6}}), done(), done()} << 5000 << kSkinFixed << 3
            << false << 6.0;
        QTest::newRow("done interrupted by a miss starts counting again")
            << QList<Answer>{done(), kMiss, done(), done()} << 5000 << kStillSkin << 4 << true << 0.0;
        QTest::newRow("two misses in a row")
            << QList<Answer>{kMiss, kMiss} << 5000 << kNoFace << 2 << true << 0.0;
        QTest::newRow("single misses between measurements")
            << QList<Answer>{kMiss, notDone(), kMiss, done(), done()} << 5000 << kStillSkin << 5 << true
            << 0.0;
        QTest::newRow("never done: the time limit")
            << QList<Answer>{} << 300 << kTimeOut << -1 << true << 0.0;
        QTest::newRow("the time limit keeps what was written")
            << QList<Answer>{notDone({{"zones.skin.tint", -4}})} << 300 << kTimeOut << -1 << false << -4.0;
    }
    void theSkinStageEndsAsItsAnswersSay() {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, stageMs);
        QFETCH(QString, outcome);
        QFETCH(int, asked);
        QFETCH(bool, variants);
        QFETCH(double, skinTint);
        answers_.assign(answers.begin(), answers.end());
        makeModel(stageMs);
        runToTheEnd();
        QCOMPARE(stageOutcome(), outcome);
        QVERIFY2(analysisSummary().startsWith(u8("Авто: ")), qPrintable(model_->autoSummary()));
        QVERIFY(!model_->isSkinStageRunning());
        if (asked >= 0) QCOMPARE(asked_, asked);
        QCOMPARE(model_->autoVariants() != nullptr, variants);
        QCOMPARE(model_->autoVariantsValue().isNull(), !variants);
        if (variants) QCOMPARE(model_->selectedVariant(), 1);
        QCOMPARE(model_->value(QStringLiteral("zones.skin.tint")), skinTint);
        QCOMPARE(*model_->engine()->valueForSetting("zones.skin.tint"), std::int64_t(skinTint));
    }

    // The whole road: the engine's proposal lands in the model and the engine, the guide and the
    // adapt question move on, and undo brings back exactly the look from before.
    void aCorrectionIsAppliedAndUndoneExactly() {
        defaults_->set("guideStep", 0);
        answers_ = {notDone({{"zones.skin.tint", 5}}), done(), done()};
        makeModel();
        const Changes proposed = proposal();
        QVERIFY(!proposed.empty());
        // A warm card must be cooled.
        QVERIFY(proposed.count("temperature") && proposed.at("temperature") < 0);
        model_->setValue(12, QStringLiteral("contrast"));
        const QHash<QString, double> before = look();

        model_->runAuto();
        QCOMPARE(model_->autoSummary(), u8("Авто: анализ кадров…"));
        QCOMPARE(model_->guideStep(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isAutoRunning(), kDeadlineMs);
        for (const auto& [key, number] : proposed) {
            const QString name = QString::fromStdString(key);
            QCOMPARE(model_->value(name), double(number));
            QCOMPARE(*model_->engine()->valueForSetting(key), number);
            QCOMPARE(model_->valuesBeforeAuto().value(name), before.value(name));
        }
        QCOMPARE(model_->valuesBeforeAuto().value(QStringLiteral("zones.skin.tint")), 0.0);
        QCOMPARE(stageOutcome(), kSkinFixed);
        QVERIFY(storedRecord());

        model_->undoAuto();
        QCOMPARE(look(), before);
        QVERIFY(model_->valuesBeforeAuto().isEmpty());
        QVERIFY(!storedRecord());
        QCOMPARE(model_->autoSummary(), QString());
        QVERIFY(!model_->hasAutoSummary());
    }

    // "Вернуть баланс белого" takes back the three balance keys only, then has nothing left to do.
    void undoingTheBalanceKeepsTheRest() {
        answers_ = {notDone({{"zones.skin.tint", 7}, {"zones.skin.saturation", 9}}), done(), done()};
        makeModel();
        const QHash<QString, double> before = look();
        runToTheEnd();
        const QHash<QString, double> corrected = look();
        QVERIFY(model_->canUndoAutoBalance());

        model_->undoAutoBalance();
        QVERIFY(!model_->canUndoAutoBalance());
        for (const QString& key : AppModel::autoBalanceKeys()) {
            QCOMPARE(model_->value(key), before.value(key));
            QVERIFY(!model_->valuesBeforeAuto().contains(key));
        }
        QCOMPARE(model_->value(QStringLiteral("zones.skin.saturation")), 9.0);
        QVERIFY(model_->valuesBeforeAuto().contains(QStringLiteral("zones.skin.saturation")));
        const auto stored = storedRecord();
        QVERIFY(stored && !stored->contains("temperature") && stored->contains("zones.skin.saturation"));
        for (auto entry = corrected.constBegin(); entry != corrected.constEnd(); ++entry)
            if (!AppModel::autoBalanceKeys().contains(entry.key()) &&
                !entry.key().startsWith(QStringLiteral("engine:")))
                QCOMPARE(model_->value(entry.key()), entry.value());

        model_->undoAuto();
        QCOMPARE(look(), before);
        QVERIFY(!storedRecord());
    }

    // A slider moved during the stage ends it at once; the stage's late answers change nothing.
    void aSliderMovedDuringTheStageStopsIt() {
        answers_ = {notDone({{"zones.skin.tint", 3}})};
        makeModel();
        runIntoTheSkinStage();
        QTRY_VERIFY_WITH_TIMEOUT(asked_ >= 2, kDeadlineMs);
        holding_ = true;
        QTRY_VERIFY_WITH_TIMEOUT(!pending_.empty(), kDeadlineMs);
        QVERIFY(model_->isSkinStageRunning());
        const QString summary = analysisSummary();

        model_->setValue(20, QStringLiteral("contrast"));
        QVERIFY(!model_->isAutoRunning());
        QVERIFY(!model_->isSkinStageRunning());
        QCOMPARE(model_->autoSummary(), summary);
        QVERIFY(!model_->autoVariants());

        for (auto& completion : pending_)
            completion(Changes{{"zones.skin.tint", 30}}, true);
        QTest::qWait(200);
        QCOMPARE(model_->value(QStringLiteral("zones.skin.tint")), 3.0);
        QCOMPARE(model_->autoSummary(), summary);
        QVERIFY(!model_->autoVariants());
        QVERIFY(model_->valuesBeforeAuto().contains(QStringLiteral("zones.skin.tint")));
    }

    // A variant sets its value and restarts the row's time-out; an index outside the row does nothing.
    void choosingAVariantAppliesItAndRestartsTheTimeOut() {
        answers_ = {done(), done()};
        makeModel();
        runToTheEnd();
        const auto variants = model_->autoVariants();
        QVERIFY(variants);
        QCOMPARE(variants->values.size(), std::size_t(3));
        const QString key = QString::fromStdString(variants->key);
        QVERIFY(model_->valuesBeforeAuto().contains(key));

        model_->applyVariant(3);
        model_->applyVariant(-1);
        QCOMPARE(model_->selectedVariant(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(model_->variantsTimer()->remainingTime() < 14000, kDeadlineMs);
        model_->applyVariant(0);
        QVERIFY(model_->variantsTimer()->remainingTime() > 14000);
        QCOMPARE(model_->value(key), double(variants->values[0]));
        QCOMPARE(*model_->engine()->valueForSetting(key.toStdString()), variants->values[0]);
        QCOMPARE(model_->selectedVariant(), 0);
        QCOMPARE(model_->autoVariants(), variants);
        QCOMPARE(model_->autoVariantsValue().toMap().value("values").toList().value(0).toLongLong(),
                 qint64(variants->values[0]));
    }

    void theRowHidesByItselfOrWhenDismissed() {
        answers_ = {done(), done(), done(), done()};
        makeModel(5000, 300);
        runToTheEnd();
        QVERIFY(model_->autoVariants());
        QTRY_VERIFY_WITH_TIMEOUT(!model_->autoVariants(), kDeadlineMs);
        QVERIFY(model_->autoVariantsValue().isNull());

        runToTheEnd();
        QVERIFY(model_->autoVariants());
        model_->dismissVariants();
        QVERIFY(!model_->autoVariants());
        QVERIFY(!model_->variantsTimer());
        model_->applyVariant(0);
        QCOMPARE(model_->selectedVariant(), 1);
    }

    // A second analysis replaces the record: undo goes back to the look before it.
    void aSecondCorrectionReplacesTheRecord() {
        answers_ = {done(), done(), done(), done()};
        makeModel();
        runToTheEnd();
        model_->setValue(55, QStringLiteral("temperature"));
        model_->setValue(-30, QStringLiteral("highlights"));
        const QHash<QString, double> beforeSecond = look();
        runToTheEnd();
        QCOMPARE(model_->valuesBeforeAuto().value(QStringLiteral("temperature")), 55.0);
        model_->undoAuto();
        QCOMPARE(look(), beforeSecond);
    }

    // Each camera keeps its own record, across a camera switch and a restart; a record that is not
    // all numbers reads as none.
    void theRecordIsKeptPerCamera_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariantMap>("loaded");
        QTest::newRow("numbers") << QVariant::fromValue(Json{{"temperature", 12.5}, {"zones.skin.tint", -3}})
                                 << QVariantMap{{"temperature", 12.5}, {"zones.skin.tint", -3.0}};
        QTest::newRow("a text among numbers")
            << QVariant::fromValue(Json{{"temperature", 12.5}, {"tint", "warm"}}) << QVariantMap{};
        QTest::newRow("not a dictionary") << QVariant::fromValue(Json::array({1, 2})) << QVariantMap{};
    }
    void theRecordIsKeptPerCamera() {
        QFETCH(QVariant, stored);
        QFETCH(QVariantMap, loaded);
        makeModel();
        const std::string key = "autoUndo." + camera_.toStdString();
        defaults_->set(key, stored.value<Json>());
        defaults_->set("autoUndo.usb-9", Json{{"tint", 4}});
        model_->setSelectedCameraID(QStringLiteral("usb-9"));
        QCOMPARE(model_->valuesBeforeAutoMap(), (QVariantMap{{"tint", 4.0}}));
        model_->setSelectedCameraID(camera_);
        QCOMPARE(model_->valuesBeforeAutoMap(), loaded);

        model_.reset();
        makeModel();
        QCOMPARE(model_->selectedCameraID(), camera_);
        QCOMPARE(model_->valuesBeforeAutoMap(), loaded);
    }

    // An analysis that ends after another camera was chosen measured the first one: nothing of it
    // lands on the new camera, neither values nor an undo record.
    void anAnalysisOfTheCameraLeftBehindChangesNothing() {
        makeModel();
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->framesPerSecond() > 0, kDeadlineMs);
        model_->runAuto();
        model_->setSelectedCameraID(QStringLiteral("usb-9"));
        const QStringList keys{"temperature", "tint", "exposure", "highlights", "shadows", "contrast"};
        QList<double> before;
        for (const QString& key : keys)
            before << model_->value(key);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isAutoRunning(), kDeadlineMs);
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(model_->value(keys[i]), before[i]);
        QVERIFY(model_->valuesBeforeAutoMap().isEmpty());
        QVERIFY(!defaults_->dictionaryValue("autoUndo.usb-9"));
        QVERIFY(!model_->hasAutoSummary());
        QCOMPARE(asked_, 0);
    }

    // Applying, turning off or resetting a style leaves only the camera's correction keys to undo.
    void aStyleLeavesOnlyTheCorrectionKeys() {
        answers_ = {notDone({{"zones.skin.tint", 5}}), done(), done()};
        makeModel();
        runToTheEnd();
        model_->setValue(40, QStringLiteral("contrast"));
        QVERIFY(model_->valuesBeforeAuto().contains(QStringLiteral("zones.skin.tint")));
        model_->resetStyle();
        for (const QString& key : model_->valuesBeforeAuto().keys())
            QVERIFY2(StyleKeys::correction().contains(key), qPrintable(key));
        QVERIFY(!model_->valuesBeforeAuto().isEmpty());
        const auto stored = storedRecord();
        QVERIFY(stored && !stored->contains("zones.skin.tint"));
    }

    // "Адаптировать" runs the correction with no face feature on, so no face tracker runs: the skin
    // stage must still find the face, with the installed models, on the astronaut portrait of
    // Debian's python3-skimage.
    void theSkinStageFindsTheFaceWithoutAFaceFeatureOn() {
        const std::filesystem::path portrait = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";
        const std::filesystem::path models = platform::resourcesFolder() / "models";
        for (const char* name : {"blazeface.onnx", "selfie.onnx"})
            if (!std::filesystem::exists(models / name)) QSKIP("the perception models are not installed");
        if (!std::filesystem::exists(portrait)) QSKIP("the astronaut portrait is missing (python3-skimage)");
        AppModel::Options options = test::modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.skinStagePauseMilliseconds = 10;
        camera_ = QString::fromStdString("file:" + portrait.string());
        options.makeEngine = [portrait](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine =
                test::standInEngineOptions(std::make_shared<platform::FileCaptureSystem>(portrait),
                                           std::make_shared<platform::UserDefaults>());
            // The installed models, as the application has them.
            engine.loadPersonModel = {};
            engine.loadFaceDetector = {};
            engine.makeFaceTracking = {};
            return QLCameraEngine::createWithError(engine, error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        model_->onAppear();
        QVERIFY(!model_->showFacePoints() && !model_->makeupEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->framesPerSecond() > 0, kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->faceDetected(), kDeadlineMs);
        runToTheEnd();
        QVERIFY2(!stageOutcome().isEmpty() && stageOutcome() != kNoFace, qPrintable(model_->autoSummary()));
        QCOMPARE(model_->engine()->frameAspect(), 0.0); // no face tracker ran
    }

    void withoutAnEngineNothingRuns() {
        AppModel model(test::modelOptions(*folder_, defaults_));
        model.runAuto();
        QVERIFY(!model.isAutoRunning());
        QVERIFY(!model.hasAutoSummary());
    }

    // A press while a correction runs is ignored, in the analysis and in the skin stage: one
    // analysis, one skin stage.
    void aSecondPressIsIgnored() {
        answers_ = {done(), done()};
        makeModel();
        model_->runAuto();
        model_->runAuto();
        holding_ = true;
        QTRY_VERIFY_WITH_TIMEOUT(!pending_.empty(), kDeadlineMs);
        const QString summary = model_->autoSummary();
        model_->runAuto(); // would start a second analysis beside the running stage
        QVERIFY(model_->isSkinStageRunning());
        QCOMPARE(model_->autoSummary(), summary);
        holding_ = false;
        for (auto& completion : std::exchange(pending_, {}))
            completion(done().changes, done().done);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isAutoRunning(), kDeadlineMs);
        QTest::qWait(200);
        QVERIFY(!model_->isAutoRunning());
        QCOMPARE(stageOutcome(), kStillSkin);
        QCOMPARE(asked_, 2);
    }
};

QTEST_MAIN(AppModelAutoTest)
#include "app_model_auto_test.moc"
