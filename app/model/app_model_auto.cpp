// Automatic correction: the engine's proposal applied with an undo record kept per camera, the skin
// stage that nudges the skin afterwards, and the white-balance variants on offer for a while.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "app/model/picture_list.h"

#include <QImage>
#include <QMetaObject>
#include <QTimer>

namespace tavrilo {

namespace {

using Json = platform::UserDefaults::Value;
using Changes = std::map<std::string, std::int64_t>;

// Converts a packed 8-bit RGB buffer, three bytes per pixel with no row padding, into a QImage. It
// returns a null image when either side is not positive or the buffer is too short: a 4×2 picture
// needs at least 24 bytes.
QImage pictureOf(const qlet::analysis::Image8& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.bytes.size() < std::size_t(image.width) * std::size_t(image.height) * 3)
        return {};
    // The copy owns its pixels, so the engine's picture may go.
    return QImage(image.bytes.data(), image.width, image.height, qsizetype(image.width) * 3,
                  QImage::Format_RGB888)
        .copy();
}

// Builds the map the views bind to. It holds the key as a QString, the values as a qint64 list and
// the titles passed through messageText. The PictureList pointer is wrapped in a QVariant, and the
// model keeps ownership of it.
QVariant variantsForViews(const QLAutoVariants& variants, PictureList* pictures) {
    QVariantList values;
    for (std::int64_t value : variants.values)
        values << qint64(value);
    QStringList titles;
    for (const text::Message& title : variants.titles)
        titles << messageText(title);
    return QVariantMap{{QStringLiteral("key"), QString::fromStdString(variants.key)},
                       {QStringLiteral("values"), values},
                       {QStringLiteral("titles"), titles},
                       {QStringLiteral("images"), QVariant::fromValue(pictures)}};
}

} // namespace

// Holds the three keys that undoAutoBalance restores and canUndoAutoBalance checks. The list is a
// function-local static, built once on the first call.
const QStringList& AppModel::autoBalanceKeys() {
    static const QStringList keys{QStringLiteral("temperature"), QStringLiteral("tint"),
                                  QStringLiteral("zones.skin.tint")};
    return keys;
}

// Copies the undo record, entry by entry, into a QVariantMap for the views.
QVariantMap AppModel::valuesBeforeAutoMap() const {
    QVariantMap map;
    for (auto entry = valuesBeforeAuto_.constBegin(); entry != valuesBeforeAuto_.constEnd(); ++entry)
        map.insert(entry.key(), entry.value());
    return map;
}

// True only when a balance key has a recorded earlier value that differs from the current one.
// With temperature recorded as 5000 and now at 5600, it is true. Once temperature is set back to
// 5000 and no other balance key is recorded, it is false.
bool AppModel::canUndoAutoBalance() const {
    for (const QString& key : autoBalanceKeys()) {
        const auto before = valuesBeforeAuto_.constFind(key);
        if (before != valuesBeforeAuto_.constEnd() && *before != value(key)) return true;
    }
    return false;
}

// Emits the single change signal only when at least one of the two flags actually changes.
void AppModel::setAutoRunning(bool autoRunning, bool skinStageRunning) {
    if (isAutoRunning_ == autoRunning && isSkinStageRunning_ == skinStageRunning) return;
    isAutoRunning_ = autoRunning;
    isSkinStageRunning_ = skinStageRunning;
    emit autoRunningChanged();
}

// Emits even when the text is unchanged; nullopt clears the summary.
void AppModel::setAutoSummary(std::optional<QString> summary) {
    autoSummary_ = std::move(summary);
    emit autoSummaryChanged();
}

// ---- the analysis ----

void AppModel::runAuto() {
    // The engine collects frames for one analysis at a time and drops a second request unanswered.
    if (!engine_ || isAutoRunning_ || isTransferRunning_) return;
    setAsksToAdaptStyle(false);
    setAutoRunning(true, false);
    // The camera is remembered so that receiveAuto can drop an answer that arrives after the
    // selection has moved.
    autoCameraID_ = selectedCameraID_;
    setAutoSummary(tr("Авто: анализ кадров…"));
    finishGuideStep(GuideStep::auto_);
    // Variants left over from an earlier run are dismissed, along with their timer, before the new
    // analysis starts.
    dismissVariants();
    QPointer<AppModel> self(this);
    engine_->runAutoWithCompletion([self](std::map<std::string, std::int64_t> values, text::Message summary,
                                          std::shared_ptr<const QLAutoVariants> variants) {
        // The engine may answer on its own queue: the model takes the answer on its thread.
        post(self, [values = std::move(values), summary = std::move(summary), variants = std::move(variants)](
                       AppModel& model) { model.receiveAuto(values, messageText(summary), variants); });
    });
}

void AppModel::receiveAuto(const std::map<std::string, std::int64_t>& values, const QString& summary,
                           std::shared_ptr<const QLAutoVariants> variants) {
    if (selectedCameraID_ != autoCameraID_) {
        // Measured on another camera: its values and undo record do not belong to this one.
        setAutoSummary(std::nullopt);
        // Clearing the running flag lets a later runAuto go ahead.
        setAutoRunning(false, false);
        return;
    }
    if (values.empty()) {
        // Nothing was measured: nothing to undo, nothing to choose from.
        variants.reset();
    } else {
        // Every proposed key's current value is captured before setValues overwrites it. The
        // variants key is added as well, so choosing a variant stays undoable even when the
        // proposal leaves that key alone.
        QHash<QString, double> before;
        for (const auto& [key, number] : values)
            before.insert(QString::fromStdString(key), value(QString::fromStdString(key)));
        if (variants) {
            const QString key = QString::fromStdString(variants->key);
            if (!before.contains(key)) before.insert(key, value(key));
        }
        // The record is replaced, not merged. A second run therefore starts from values that may
        // already hold the first run's result.
        valuesBeforeAuto_ = std::move(before);
        emit autoUndoChanged();
        QList<std::pair<QString, double>> proposal;
        for (const auto& [key, number] : values)
            proposal.append({QString::fromStdString(key), double(number)});
        setValues(proposal);
        saveAutoUndo();
    }
    // The analysis summary is kept so that the skin outcome can be appended to it later.
    summaryBeforeSkinStage_ = summary;
    setAutoSummary(summary + QLatin1Char('\n') + tr("Подстраиваю кожу…"));
    // The skin stage runs even when nothing was measured; in that case there are no variants.
    runSkinStage(std::move(variants));
}

// ---- the skin stage ----

void AppModel::runSkinStage(std::shared_ptr<const QLAutoVariants> variants) {
    SkinStage stage;
    stage.deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.skinStageMilliseconds);
    stage.variants = std::move(variants);
    skinStage_ = std::move(stage);
    // Raising the stage number makes every check of the form stage != skinStageNumber_ ignore
    // answers and pauses left from earlier stages.
    const std::uint64_t number = ++skinStageNumber_;
    setAutoRunning(true, true);
    nextSkinStep(number);
}

void AppModel::nextSkinStep(std::uint64_t stage) {
    if (!skinStage_ || stage != skinStageNumber_) return;
    if (std::chrono::steady_clock::now() >= skinStage_->deadline) {
        finishSkinStage(tr("За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на "
                           "вкладке «Лицо»."));
        return;
    }
    QPointer<AppModel> self(this);
    // Each answer carries the stage number it was asked for and is posted back to the model.
    QLCameraEngine::SkinStepCompletion answer = [self, stage](std::optional<Changes> changes, bool done) {
        post(self, [stage, changes = std::move(changes), done](AppModel& model) {
            model.receiveSkinStep(stage, changes, done);
        });
    };
    // A step function set in the options is used before the engine. With neither, the step answers
    // itself with no changes, which counts as a miss.
    if (options_.skinStep)
        options_.skinStep(std::move(answer));
    else if (engine_)
        engine_->autoSkinStepWithCompletion(std::move(answer));
    else
        answer(std::nullopt, false);
}

void AppModel::receiveSkinStep(std::uint64_t stage, std::optional<Changes> changes, bool done) {
    // A stopped stage ends here without touching anything.
    if (!skinStage_ || stage != skinStageNumber_) return;
    SkinStage& current = *skinStage_;
    if (changes) {
        // done must come on two answered steps in a row. The sequence done, done finishes the
        // stage; done, not done, done leaves the count at 1. A done answer with empty changes
        // still counts.
        current.doneCount = done ? current.doneCount + 1 : 0;
        // changed stays true once any step has written something, and it decides whether the
        // variants are shown at the end.
        if (!changes->empty()) current.changed = true;
        writeSkinStep(*changes);
        if (current.doneCount >= 2) {
            finishSkinStage(current.changed ? tr("Кожу довёл до нормы.") : tr("Кожа в норме, не менял."));
            return;
        }
        // An answered step clears the misses, so only consecutive misses count.
        current.missCount = 0;
    } else {
        ++current.missCount;
        current.doneCount = 0;
    }
    QPointer<AppModel> self(this);
    // The timer has the model as its context, so Qt drops the callback if the model is destroyed
    // first.
    QTimer::singleShot(options_.skinStagePauseMilliseconds, this, [self, stage] {
        post(self, [stage](AppModel& model) { model.afterSkinPause(stage); });
    });
}

void AppModel::afterSkinPause(std::uint64_t stage) {
    if (!skinStage_ || stage != skinStageNumber_) return;
    // One miss is retried; a second consecutive miss (missCount 2) ends the stage.
    if (skinStage_->missCount > 1) {
        finishSkinStage(tr("Лицо не найдено: кожу не правил."));
        return;
    }
    // nextSkinStep ends the stage with the time-out text once the deadline has passed.
    nextSkinStep(stage);
}

// Callers check skinStage_ before calling, and the code dereferences it without a check. The stage
// is moved out before reset because its flags are still needed below.
void AppModel::finishSkinStage(const QString& outcome) {
    const SkinStage stage = std::move(*skinStage_);
    skinStage_.reset();
    // The number is bumped so that any pause or answer still pending for this stage returns early.
    ++skinStageNumber_;
    // The outcome is appended to the saved analysis summary, or stands alone if there is none.
    setAutoSummary(summaryBeforeSkinStage_ ? *summaryBeforeSkinStage_ + QLatin1Char('\n') + outcome
                                           : outcome);
    setAutoRunning(false, false);
    // A stage that changed the skin has moved the balance the variants were drawn with.
    if (!stage.changed) showVariants(stage.variants);
}

// A key is recorded only if it is absent, so the record keeps its value from before the whole run.
// With skin tint at 10 before auto, step one writing 14 and step two writing 16, the record still
// holds 10.
void AppModel::writeSkinStep(const Changes& changes) {
    if (changes.empty()) return;
    QList<std::pair<QString, double>> step;
    for (const auto& [name, number] : changes) {
        const QString key = QString::fromStdString(name);
        if (!valuesBeforeAuto_.contains(key)) valuesBeforeAuto_.insert(key, value(key));
        step.append({key, double(number)});
    }
    // The flag is true only for the duration of this setValues call.
    isSkinStageWriting_ = true;
    setValues(step);
    isSkinStageWriting_ = false;
    emit autoUndoChanged();
    saveAutoUndo();
}

// Puts back the summary from before the stage, without any outcome line, and shows no variants.
void AppModel::stopSkinStage() {
    if (!skinStage_) return;
    skinStage_.reset();
    ++skinStageNumber_;
    setAutoSummary(summaryBeforeSkinStage_);
    setAutoRunning(false, false);
}

// ---- the variants ----

void AppModel::showVariants(std::shared_ptr<const QLAutoVariants> variants) {
    // The same pointer keeps the selection and the view and only restarts the timer. A new set
    // resets the selection to 1 and rebuilds the pictures.
    const bool fresh = variants != autoVariants_;
    if (fresh) {
        selectedVariant_ = 1;
        autoVariants_ = std::move(variants);
        setAutoVariantsView();
    }
    // The old timer is deleted and a new one made, so each call restarts the full interval;
    // applyVariant relies on this.
    delete variantsTimer_;
    variantsTimer_ = new QTimer(this);
    variantsTimer_->setSingleShot(true);
    variantsTimer_->setInterval(options_.variantsMilliseconds);
    connect(variantsTimer_, &QTimer::timeout, this,
            [self = QPointer(this)] { post(self, [](AppModel& model) { model.dismissVariants(); }); });
    variantsTimer_->start();
    emit autoVariantsChanged();
}

void AppModel::setAutoVariantsView() {
    // A view may still hold the old pictures until its bindings let go of them.
    if (autoVariantPictures_) autoVariantPictures_->deleteLater();
    autoVariantPictures_ = nullptr;
    autoVariantsView_ = QVariant();
    if (!autoVariants_) return;
    QList<QImage> pictures;
    for (const qlet::analysis::Image8& image : autoVariants_->images)
        pictures << pictureOf(image);
    // The list is parented to the model, which owns it until setAutoVariantsView hands it to
    // deleteLater.
    autoVariantPictures_ = new PictureList(std::move(pictures), this);
    autoVariantsView_ = variantsForViews(*autoVariants_, autoVariantPictures_);
}

void AppModel::dismissVariants() {
    delete variantsTimer_;
    variantsTimer_ = nullptr;
    // The timer is always dropped, but the signal fires only if variants were actually shown.
    if (!autoVariants_) return;
    autoVariants_.reset();
    setAutoVariantsView();
    emit autoVariantsChanged();
}

void AppModel::applyVariant(int index) {
    // The index must fall within values: with three values, index 3 is ignored.
    if (!autoVariants_ || index < 0 || std::size_t(index) >= autoVariants_->values.size()) return;
    // The earlier value of this key was recorded in receiveAuto, so undo covers the chosen
    // variant.
    setValue(double(autoVariants_->values[std::size_t(index)]), QString::fromStdString(autoVariants_->key));
    selectedVariant_ = index;
    showVariants(autoVariants_);
}

// ---- undo ----

void AppModel::undoAuto() {
    // The stage is stopped first so that no late step writes over the restored values.
    stopSkinStage();
    QList<std::pair<QString, double>> before;
    for (auto entry = valuesBeforeAuto_.constBegin(); entry != valuesBeforeAuto_.constEnd(); ++entry)
        before.append({entry.key(), entry.value()});
    setValues(before);
    // The record is now empty, so saveAutoUndo removes the stored entry for this camera.
    valuesBeforeAuto_.clear();
    emit autoUndoChanged();
    saveAutoUndo();
    setAutoSummary(std::nullopt);
    dismissVariants();
}

// Restores only the balance keys that have a record and removes them from it. Other recorded keys
// stay undoable through undoAuto.
void AppModel::undoAutoBalance() {
    stopSkinStage();
    QList<std::pair<QString, double>> balance;
    for (const QString& key : autoBalanceKeys()) {
        const auto before = valuesBeforeAuto_.constFind(key);
        if (before == valuesBeforeAuto_.constEnd()) continue;
        balance.append({key, *before});
        valuesBeforeAuto_.erase(before);
    }
    setValues(balance);
    emit autoUndoChanged();
    saveAutoUndo();
    dismissVariants();
}

// ---- the stored record ----

std::string AppModel::autoUndoKey() const { return "autoUndo." + selectedCameraID_.toStdString(); }

// The record is stored under a key built from the camera ID. With no camera selected nothing is
// stored, and an empty record removes the stored entry.
void AppModel::saveAutoUndo() {
    if (selectedCameraID_.isEmpty()) return;
    if (valuesBeforeAuto_.isEmpty()) {
        defaults_->remove(autoUndoKey());
        return;
    }
    Json record = Json::object();
    for (auto entry = valuesBeforeAuto_.constBegin(); entry != valuesBeforeAuto_.constEnd(); ++entry)
        record[entry.key().toStdString()] = entry.value();
    defaults_->set(autoUndoKey(), std::move(record));
}

void AppModel::loadAutoUndo() {
    // Clearing first means that a camera with no stored record starts with an empty one.
    valuesBeforeAuto_.clear();
    if (const auto stored = defaults_->dictionaryValue(autoUndoKey())) {
        for (const auto& [key, entry] : stored->items()) {
            if (!entry.is_number()) {
                // One entry that is not a number spoils the record.
                valuesBeforeAuto_.clear();
                break;
            }
            valuesBeforeAuto_.insert(QString::fromStdString(key), entry.get<double>());
        }
    }
    emit autoUndoChanged();
}

// Keeps only the keys listed in StyleKeys::correction() and erases every other entry. The stored
// record is not rewritten here.
void AppModel::forgetAutoUndoOfStyleKeys() {
    const QStringList kept = StyleKeys::correction();
    for (auto entry = valuesBeforeAuto_.begin(); entry != valuesBeforeAuto_.end();) {
        if (kept.contains(entry.key()))
            ++entry;
        else
            entry = valuesBeforeAuto_.erase(entry);
    }
    emit autoUndoChanged();
}

} // namespace tavrilo
