// Style transfer on the model's side: the engine proposes values from a reference picture, the model
// keeps the proposal and the values it replaced, applies it at the chosen strength and undoes it.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "platform/picture/picture_reader.h"

#include <QThreadPool>

#include <cmath>

namespace fs = std::filesystem;

namespace tavrilo {

namespace {

// The picture at `file` scaled down to fit the section's box; a null image when it does not open.
// The same checked reader as the transfer's: bounded memory and time whatever the file holds.
QImage readScaledPicture(const fs::path& file) {
    text::Message error;
    const std::optional<platform::CheckedPicture> picture = platform::openPicture(file, error);
    if (!picture) return {};
    const int sizes[] = {
        platform::sideToFit(*picture, AppModel::kReferencePictureWidth, AppModel::kReferencePictureHeight)};
    std::optional<platform::RgbaPicture> scaled = std::move(platform::decodeScaled(*picture, sizes).front());
    if (!scaled) return {};
    return QImage(scaled->bytes.data(), scaled->width, scaled->height, qsizetype(scaled->width) * 4,
                  QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

} // namespace

void AppModel::setTransferStrength(double strength) {
    if (!std::isfinite(strength) || strength == transferStrength_) return;
    transferStrength_ = strength;
    emit transferStrengthChanged();
    applyTransferStrength();
}

void AppModel::transferStyle(const QString& file) { transferStyle(localPath(file)); }

void AppModel::transferStyle(const fs::path& file) {
    // The engine collects frames for one analysis at a time and drops a second request unanswered;
    // the correction's skin stage collects none.
    if (!engine_ || isTransferRunning_ || (isAutoRunning_ && !isSkinStageRunning_)) return;
    isTransferRunning_ = true;
    readReferenceImage(file);
    transferSummary_ = tr("Анализ референса и кадров…");
    emit transferChanged();
    // The engine may answer on its own queue: the answer is handed to the main thread and dropped
    // there when the model is gone.
    QPointer<AppModel> self(this);
    engine_->transferStyleFromImageAtURL(
        file, [self](std::optional<std::map<std::string, std::int64_t>> values,
                     std::optional<text::Message> summary, std::optional<std::string> thumbnail,
                     std::optional<text::Message> error) {
            post(self, [values = std::move(values), summary = std::move(summary),
                        thumbnail = std::move(thumbnail), error = std::move(error)](AppModel& model) mutable {
                model.receiveTransfer(std::move(values), std::move(summary), std::move(thumbnail),
                                      std::move(error));
            });
        });
}

void AppModel::receiveTransfer(std::optional<std::map<std::string, std::int64_t>> values,
                               std::optional<text::Message> summary, std::optional<std::string> thumbnail,
                               std::optional<text::Message> error) {
    isTransferRunning_ = false;
    if (!values || error) {
        transferSummary_ = error ? messageText(*error) : tr("Перенос не удался");
        emit transferChanged();
        return;
    }
    // A transfer on top of one not undone keeps the values from before the first.
    if (!canUndoTransfer_) {
        valuesBeforeTransfer_.clear();
        for (const auto& [key, full] : *values) {
            const QString name = QString::fromStdString(key);
            valuesBeforeTransfer_.insert(name, value(name));
        }
    }
    transferFull_.clear();
    for (const auto& [key, full] : *values)
        transferFull_.insert(QString::fromStdString(key), double(full));
    transferSummary_ = messageText(summary);
    if (transferSummary_->isNull()) transferSummary_.reset();
    canUndoTransfer_ = true;
    emit transferChanged();
    applyTransferStrength();
    if (engine_) {
        engine_->setStyleReferenceThumbnail(std::move(thumbnail));
        // The stored look follows the live one, thumbnail included.
        saveCurrentStyle();
    }
}

void AppModel::applyTransferStrength() {
    QList<std::pair<QString, double>> changes;
    for (auto it = transferFull_.cbegin(); it != transferFull_.cend(); ++it) {
        // The toning hues are angles: a weaker transfer keeps the colour and scales its amount.
        const double target = it.key().endsWith(QLatin1String("Hue"))
                                  ? it.value()
                                  : double(roundedForEngine(it.value() * transferStrength_ / 100.0));
        if (target != value(it.key())) changes.append({it.key(), target});
    }
    setValues(changes);
}

void AppModel::undoTransfer() {
    QList<std::pair<QString, double>> before;
    for (auto it = valuesBeforeTransfer_.cbegin(); it != valuesBeforeTransfer_.cend(); ++it)
        before.append({it.key(), it.value()});
    setValues(before);
    if (engine_) {
        engine_->setStyleReferenceThumbnail(std::nullopt);
        saveCurrentStyle();
    }
    forgetTransfer();
}

void AppModel::forgetTransfer() {
    transferFull_.clear();
    valuesBeforeTransfer_.clear();
    canUndoTransfer_ = false;
    // A transfer still running keeps its progress text and picture; its answer starts afresh.
    if (!isTransferRunning_) {
        transferSummary_.reset();
        ++referenceRead_; // a picture still being read is no longer wanted
        setReferenceImage(QImage());
    }
    emit transferChanged();
}

void AppModel::readReferenceImage(const fs::path& file) {
    const std::uint64_t read = ++referenceRead_;
    QPointer<AppModel> self(this);
    QThreadPool::globalInstance()->start([self, read, file] {
        QImage image = readScaledPicture(file);
        post(self, [read, image = std::move(image)](AppModel& model) {
            if (model.referenceRead_ == read) model.setReferenceImage(image);
        });
    });
}

void AppModel::setReferenceImage(const QImage& image) {
    if (image.isNull() && referenceImage_.isNull()) return;
    referenceImage_ = image;
    emit referenceImageChanged();
}

} // namespace tavrilo
