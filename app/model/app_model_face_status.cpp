// The makeup tab's two live lines: the cost of the face points and the face tracker's state.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

namespace tavrilo {

void AppModel::refreshFaceStatus() {
    if (!engine_) return;
    const double milliseconds = engine_->facePointsMilliseconds();
    live_.set(&LiveStatus::makeupLoad_,
              makeupEnabled_ && milliseconds > 0
                  ? tr("Нагрузка: точки лица %1 мс на кадр — процессор; кадр ждёт их не дольше 20 мс")
                        .arg(milliseconds, 0, 'f', 1)
                  : QString(),
              &LiveStatus::makeupLoadChanged);

    // While the points are hidden the line keeps what it last said.
    if (!showFacePoints_) return;
    QString text;
    if (const auto failure = engine_->faceMeshFailure())
        text = QStringLiteral("MediaPipe: ") + messageText(*failure);
    else if (engine_->facePointsFound())
        text = tr("MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · дрожание век и бровей %4 px (без "
                  "сглаживания %5 px)")
                   .arg(engine_->facePointsRate(), 0, 'f', 0)
                   .arg(milliseconds, 0, 'f', 1)
                   .arg(engine_->faceMeshMilliseconds(), 0, 'f', 1)
                   .arg(engine_->faceMeshFilteredStep(), 0, 'f', 2)
                   .arg(engine_->faceMeshRawStep(), 0, 'f', 2);
    else
        text = tr("Лицо не найдено · %1 кадр/с").arg(engine_->facePointsRate(), 0, 'f', 0);
    live_.set(&LiveStatus::facePointsStatus_, text, &LiveStatus::facePointsStatusChanged);
}

} // namespace tavrilo
