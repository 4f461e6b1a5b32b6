// The cinema mode's part of the model: the confirmation before depth of field or 24 fps, the
// resumption after a thermal suspension and the panel's status lines. The settings themselves are
// stored and forwarded with the others.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

namespace tavrilo {

void AppModel::request(CinemaFeature feature, bool on) {
    if (on && !defaults_->boolValue("depthWarningAccepted").value_or(false)) {
        pendingFeature_ = feature;
        setShowsDepthWarning(true);
        return;
    }
    if (feature == CinemaFeature::frames24)
        setCinema24Enabled(on);
    else
        setDepthOfFieldEnabled(on);
}

void AppModel::confirmDepthOfField(bool remember) {
    if (remember) defaults_->set("depthWarningAccepted", true);
    if (pendingFeature_ == CinemaFeature::frames24)
        setCinema24Enabled(true);
    else
        setDepthOfFieldEnabled(true);
    pendingFeature_.reset();
}

void AppModel::setShowsDepthWarning(bool shown) {
    if (showsDepthWarning_ == shown) return;
    showsDepthWarning_ = shown;
    emit showsDepthWarningChanged();
}

int AppModel::maxDenoiseStrength() { return QLCameraEngine::maxDenoiseStrength(); }

void AppModel::resumeCinemaMode() {
    if (engine_) engine_->resumeCinemaMode();
    live_.set(&LiveStatus::cinemaSuspended_, false, &LiveStatus::cinemaSuspendedChanged);
    live_.set(&LiveStatus::cinemaNotice_, QString(), &LiveStatus::cinemaNoticeChanged);
}

void AppModel::pollCinemaStatus() {
    if (!engine_) return;
    live_.set(&LiveStatus::depthStatus_, messageText(engine_->depthStatus()),
              &LiveStatus::depthStatusChanged);
    live_.set(&LiveStatus::motionStatus_, messageText(engine_->motionStatus()),
              &LiveStatus::motionStatusChanged);
}

} // namespace tavrilo
