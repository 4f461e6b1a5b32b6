// The skin check's switches, its results and the vectorscope picture on the live status.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

#include <QTimer>

namespace tavrilo {

QVariant LiveStatus::skinCheckValue() const {
    if (!skinCheck_) return {};
    const QLSkinCheck& c = *skinCheck_;
    const bool hasHint = c.tintHint() != QLSkinCheck::kNotFound;
    return QVariantMap{{"hueOffset", c.hueOffset()},
                       {"chromaRatio", c.chromaRatio()},
                       {"clippedShare", c.clippedShare()},
                       {"hueZone", qint64(c.hueZone())},
                       {"chromaZone", qint64(c.chromaZone())},
                       {"hasTintHint", hasHint},
                       {"tintHint", hasHint ? QVariant(qint64(c.tintHint())) : QVariant()},
                       {"tintHintReachesGreen", c.tintHintReachesGreen()},
                       {"tintHintOnSkinZone", c.tintHintOnSkinZone()}};
}

void AppModel::setSkinCheckEnabled(bool on) {
    skinCheckEnabled_ = on;
    if (engine_) engine_->setSkinCheckEnabled(on);
    if (on) finishGuideStep(GuideStep::check);
    if (!on && live_.skinCheck_) {
        live_.skinCheck_.reset();
        emit live_.skinCheckChanged();
    }
    refreshSkinCheck();
    // Every switch clears the picture and restarts the refresh.
    delete scopeTimer_;
    scopeTimer_ = nullptr;
    clearVectorscope();
    if (on) {
        scopeTimer_ = new QTimer(this);
        scopeTimer_->setInterval(kScopeIntervalMilliseconds);
        connect(scopeTimer_, &QTimer::timeout, this,
                [self = QPointer(this)] { post(self, [](AppModel& model) { model.refreshVectorscope(); }); });
        scopeTimer_->start();
    }
    emit viewSwitchesChanged();
}

void AppModel::clearVectorscope() {
    if (live_.vectorscope_.isNull()) return;
    live_.vectorscope_ = QImage();
    emit live_.vectorscopeChanged();
}

void AppModel::refreshVectorscope() {
    if (!engine_) return;
    const std::optional<QLVectorscopeImage> picture = engine_->vectorscopeImage();
    if (!picture) {
        clearVectorscope();
        return;
    }
    // The image copies the pixels, so the engine's picture may go.
    const QImage image =
        QImage(picture->pixels.data(), QLVectorscopeImage::kSize, QLVectorscopeImage::kSize,
               qsizetype(QLVectorscopeImage::kBytesPerRow), QImage::Format_RGBA8888_Premultiplied)
            .copy();
    live_.vectorscope_ = image;
    emit live_.vectorscopeChanged();
}

void AppModel::setVectorscopeZoomed(bool on) {
    vectorscopeZoomed_ = on;
    if (engine_) engine_->setVectorscopeZoom(on ? 2 : 1);
    emit viewSwitchesChanged();
}

void AppModel::refreshSkinCheck() {
    if (!skinCheckEnabled_ || !engine_) return;
    // The engine may call back on its own queue: the result is handed to the main thread, and
    // dropped there when the model is gone or the check was switched off meanwhile.
    QPointer<AppModel> self(this);
    engine_->checkSkinWithCompletion([self](std::shared_ptr<const QLSkinCheck> result) {
        post(self, [result = std::move(result)](AppModel& model) { model.receiveSkinCheck(result); });
    });
}

void AppModel::refreshSkinStatus() {
    if (!engine_) return;
    QString text = tr("%1 · анализ %2 мс")
                       .arg(engine_->faceDetected() ? tr("Лицо найдено") : tr("Лицо не найдено"))
                       .arg(engine_->perceptionMilliseconds(), 0, 'f', 0);
    // Without a skin segmentation model the person mask is the skin map by design: only a missing
    // person model is a fault worth a warning.
    if (const auto failure = engine_->personSegmentationFailure())
        text += tr(" · сегментация: ") + messageText(*failure);
    else if (engine_->segmenterFailure())
        text += tr(" · карта кожи — по силуэту человека");
    else if (const double ms = engine_->segmenterMilliseconds(); ms > 0)
        text += tr(" · сегментация %1 мс").arg(ms, 0, 'f', 1);
    live_.set(&LiveStatus::skinStatus_, text, &LiveStatus::skinStatusChanged);
}

void AppModel::receiveSkinCheck(std::shared_ptr<const QLSkinCheck> result) {
    // A result that arrives after the check was switched off is dropped.
    if (!skinCheckEnabled_) return;
    // Skin in both target zones is what the guide's fix step asks for.
    const bool onTarget = result && result->hueZone() == 0 && result->chromaZone() == 0;
    live_.skinCheck_ = std::move(result);
    emit live_.skinCheckChanged();
    if (onTarget) finishGuideStep(GuideStep::fix);
}

} // namespace tavrilo
