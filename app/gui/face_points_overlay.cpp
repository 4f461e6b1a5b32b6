#include "app/gui/face_points_overlay.h"

#include "app/model/app_model.h"
#include "backends/gpu/camera_engine.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace tavrilo {

namespace {

std::vector<QPointF> toPoints(const std::vector<QLFacePoint>& points) {
    std::vector<QPointF> result;
    result.reserve(points.size());
    for (const QLFacePoint& p : points)
        result.emplace_back(p.x, p.y);
    return result;
}

} // namespace

FacePointsSource engineFacePoints(std::shared_ptr<QLCameraEngine> engine) {
    return [engine = std::move(engine)]() -> FacePointsReading {
        if (!engine) return {};
        return {toPoints(engine->facePoints()), toPoints(engine->faceMeshPoints()),
                engine->facePointsVisibility(), engine->frameAspect()};
    };
}

FacePointsOverlay::FacePointsOverlay(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void FacePointsOverlay::setFacePointsSource(FacePointsSource source) {
    source_ = std::move(source);
    refresh();
}

void FacePointsOverlay::setModel(AppModel* model) {
    if (model == model_) return;
    disconnect(engineConnection_);
    model_ = model;
    if (model)
        engineConnection_ = connect(model, &AppModel::engineChanged, this, &FacePointsOverlay::takeEngine);
    takeEngine();
    emit modelChanged();
}

void FacePointsOverlay::takeEngine() {
    setFacePointsSource(model_ && model_->engine() ? engineFacePoints(model_->engine()) : FacePointsSource());
}

void FacePointsOverlay::setMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    refresh();
    emit mirroredChanged();
}

void FacePointsOverlay::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    disconnect(frameConnection_);
    if (value.window) {
        // Each shown frame asks for the next one: a redraw on every display refresh while the
        // overlay exists. Queued, so the tracker is read on the main thread.
        frameConnection_ = connect(value.window, &QQuickWindow::frameSwapped, this,
                                   &FacePointsOverlay::refresh, Qt::QueuedConnection);
        update();
    }
}

void FacePointsOverlay::refresh() {
    drawing_ = source_ ? facePointsDrawing(source_(), size(), mirrored_) : std::nullopt;
    update();
}

void FacePointsOverlay::paint(QPainter* painter) {
    if (!drawing_) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setOpacity(drawing_->opacity);
    const double r = kFacePointDiameter / 2;
    const auto dots = [&](const QList<QPointF>& points, const QColor& colour) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const QPointF& p : points)
            path.addEllipse(p, r, r);
        painter->fillPath(path, colour);
    };
    dots(drawing_->outline, QColor(Qt::green));
    dots(drawing_->mesh, QColor::fromRgbF(1.0f, 0.2f, 1.0f));
}

} // namespace tavrilo
