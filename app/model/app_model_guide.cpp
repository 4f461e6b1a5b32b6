// The first-run guide: four steps shown one at a time by the guide banner, each finished by doing
// what it describes (anywhere in the window) or by acknowledging it. Its place survives relaunches
// through "guideStep" and "guideClosed".
#include "app/model/app_model.h"

namespace tavrilo {

std::optional<AppModel::GuideStep> AppModel::guideStepFromRawValue(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue >= kGuideStepCount) return std::nullopt;
    return GuideStep(rawValue);
}

QString AppModel::guideStepText(GuideStep step) {
    switch (step) {
    case GuideStep::auto_:
        return tr("Нажмите «Авто»: кадр выправится сам.");
    case GuideStep::check:
        return tr("Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии.");
    case GuideStep::fix:
        return tr("Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока кожа не "
                  "станет зелёной в проверке.");
    case GuideStep::save:
        return tr("Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.");
    }
    return {};
}

void AppModel::setGuideStep(std::optional<GuideStep> step) {
    if (guideStep_ == step) return;
    guideStep_ = step;
    emit guideStepChanged();
}

void AppModel::finishGuideStep(GuideStep step) {
    if (guideStep_ != step) return;
    if (step == GuideStep::save) {
        // Done: a later restart begins at the first step.
        defaults_->set("guideStep", 0);
        defaults_->set("guideClosed", true);
        setGuideStep(std::nullopt);
        return;
    }
    const auto next = GuideStep(int(step) + 1);
    defaults_->set("guideStep", int(next));
    setGuideStep(next);
}

void AppModel::restartGuide() {
    defaults_->set("guideClosed", false);
    defaults_->set("guideStep", 0);
    setGuideStep(GuideStep::auto_);
}

void AppModel::closeGuide() {
    // "guideStep" keeps its value; a restart begins at the first step anyway.
    defaults_->set("guideClosed", true);
    setGuideStep(std::nullopt);
}

} // namespace tavrilo
