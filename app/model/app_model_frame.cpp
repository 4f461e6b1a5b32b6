// Automatic framing (the per-camera record, the status read-outs) and snapshots.
#include "app/library/makeup_look.h"
#include "app/library/style_library.h"
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"

#include <QMetaObject>

#include <cmath>
#include <numbers>

namespace tavrilo {

namespace {

constexpr const char* kSnapshotsFolder = "Tavrilo Snapshots";
// A stored framing is rewritten once any of its values has moved this far.
constexpr double kStoredFramingTolerance = 0.002;

// True once the values leave the neutral framing: the first (the angle shown in degrees below)
// away from 0, the second (the zoom) away from 1, or either of the last two away from 0.5, each
// with its own small margin.
bool framed(const std::array<double, 4>& v) {
    return std::fabs(v[0]) > 0.0005 || std::fabs(v[1] - 1.0) > 0.002 || std::fabs(v[2] - 0.5) > 0.001 ||
           std::fabs(v[3] - 0.5) > 0.001;
}

} // namespace

// One defaults record per camera, keyed by the selected camera's ID after "composition.".
std::string AppModel::compositionKey() const { return "composition." + selectedCameraID_.toStdString(); }

// The signal fires only on a real change, but the engine is told and the record saved on every
// call.
void AppModel::setCompositionAuto(bool on) {
    if (compositionAuto_ != on) {
        compositionAuto_ = on;
        emit compositionAutoChanged();
    }
    if (engine_) engine_->setCompositionAuto(on);
    saveComposition();
}

// Both one-time actions first turn automatic framing off, which also saves the record, before
// asking the engine.
void AppModel::composeOnce() {
    setCompositionAuto(false);
    if (engine_) engine_->composeOnce();
}

void AppModel::resetComposition() {
    setCompositionAuto(false);
    if (engine_) engine_->resetComposition();
}

void AppModel::saveComposition() {
    // Nothing is stored without a camera ID or an engine; afterwards storedComposition_ holds
    // exactly what was written, which refreshComposition compares against.
    if (selectedCameraID_.isEmpty() || !engine_) return;
    const std::array<double, 4> values = engine_->compositionValues();
    storedComposition_.assign(values.begin(), values.end());
    platform::UserDefaults::Value record = platform::UserDefaults::Value::object();
    record["auto"] = compositionAuto_;
    record["view"] = storedComposition_;
    defaults_->set(compositionKey(), record);
}

void AppModel::loadComposition() {
    std::vector<double> view;
    std::optional<bool> autoMode;
    // A view with any non-numeric entry is dropped whole; a missing or malformed record leaves
    // view empty and autoMode unset.
    if (const auto record = defaults_->dictionaryValue(compositionKey())) {
        if (const auto found = record->find("view"); found != record->end() && found->is_array()) {
            for (const auto& number : *found) {
                if (!number.is_number()) {
                    view.clear();
                    break;
                }
                view.push_back(number.get<double>());
            }
        }
        if (const auto found = record->find("auto"); found != record->end() && found->is_boolean())
            autoMode = found->get<bool>();
    }
    if (engine_) {
        // Only a four-value view is applied; anything else puts the engine back to its reset
        // framing.
        if (view.size() == 4)
            engine_->setCompositionAngle(view[0], view[1], view[2], view[3]);
        else
            engine_->resetComposition();
    }
    storedComposition_ = view;
    // A missing auto flag means off; this call also saves, so a malformed record is rewritten from
    // the engine's current values.
    setCompositionAuto(autoMode.value_or(false));
}

void AppModel::refreshComposition() {
    const std::array<double, 4> values = engine_->compositionValues();
    const bool changed = framed(values);
    live_.set(&LiveStatus::compositionChanged_, changed, &LiveStatus::compositionChangedChanged);

    // Checked in order: measuring, then face missing, then a changed framing, else empty. Example:
    // values {0.1, 1.25, …} read about 5.7° and 1.25×.
    QString status;
    if (engine_->compositionMeasuring())
        status = tr("Смотрю на лицо…");
    else if (engine_->compositionFaceMissing())
        status = tr("Лицо не найдено: сядьте в кадр и нажмите ещё раз.");
    else if (changed)
        status = tr("Поворот %1°, приближение %2×")
                     .arg(values[0] * 180.0 / std::numbers::pi, 0, 'f', 1)
                     .arg(values[1], 0, 'f', 2);
    live_.set(&LiveStatus::compositionStatus_, status, &LiveStatus::compositionStatusChanged);

    // The record is rewritten once any value drifts past the tolerance, or while nothing four-long
    // is stored; with an empty stored view the loop does not run and the size test forces the
    // save.
    bool moved = false;
    for (std::size_t i = 0; i < std::min(values.size(), storedComposition_.size()); ++i)
        if (std::fabs(values[i] - storedComposition_[i]) > kStoredFramingTolerance) moved = true;
    if (moved || storedComposition_.size() != 4) saveComposition();
}

std::filesystem::path AppModel::snapshotsFolder() { return platform::picturesFolder() / kSnapshotsFolder; }

void AppModel::removeLeftOverTemporaries() {
    platform::removeStaleTemporaries(platform::UserDefaults::standardFile().parent_path());
    app::StyleLibrary().removeStaleTemporaries();
    platform::removeStaleTemporaries(app::MakeupLookLibrary::standardFile().parent_path());
    // A snapshot whose writer was killed while placing its files is completed before its temporaries
    // could count as stale.
    QLCameraEngine::finishInterruptedSnapshots(snapshotsFolder());
    platform::removeStaleTemporaries(snapshotsFolder());
}

void AppModel::saveSnapshot() {
    if (!engine_) return;
    const std::filesystem::path folder = snapshotsFolder();
    QPointer<AppModel> self(this);
    // A newer request replaces a pending one, whose answer then never comes: one answer ends the wait.
    if (!isSavingSnapshot_) {
        isSavingSnapshot_ = true;
        emit isSavingSnapshotChanged();
    }
    // The engine calls back on the thread that wrote the files; the model takes it on its own.
    engine_->saveSnapshotToDirectory(folder, [self](std::optional<std::string> base, text::Message error) {
        // Runs on the model's thread: the busy flag is cleared by whichever request answers, then
        // the base name or the engine's error is reported.
        post(self, [base = std::move(base), error = std::move(error)](AppModel& model) {
            if (model.isSavingSnapshot_) {
                model.isSavingSnapshot_ = false;
                emit model.isSavingSnapshotChanged();
            }
            if (base) {
                // The base name is followed by a wildcard for the files written under it.
                model.snapshotMessage_ = tr("Кадр сохранён: %1-*.png").arg(QString::fromStdString(*base));
                emit model.snapshotMessageChanged();
            } else {
                model.setErrorMessage(tr("Кадр не сохранён: %1").arg(messageText(error)));
            }
        });
    });
}

} // namespace tavrilo
