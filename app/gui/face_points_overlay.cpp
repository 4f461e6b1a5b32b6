/*
 * Draws the tracked face points as dots over the preview, repainting only when what would be drawn
 * changes. A FacePointsSource reads the tracker, and setModel supplies it from the model's engine.
 * Each picture the FramePreview takes triggers a read. A 100 ms timer, running only while the item
 * is in a window, reads when no picture came since its last tick. refresh turns a reading into a
 * FacePointsDrawing for the current size and mirror, and paint fills it as one path per colour.
 */
#include "app/gui/face_points_overlay.h"

#include "app/gui/frame_preview.h"
#include "app/model/app_model.h"
#include "backends/gpu/camera_engine.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrilo {

namespace {

// Converts the engine's points to Qt points one for one, keeping their order and values.
std::vector<QPointF> toPoints(const std::vector<QLFacePoint>& points) {
    std::vector<QPointF> result;
    result.reserve(points.size());
    for (const QLFacePoint& p : points)
        result.emplace_back(p.x, p.y);
    return result;
}

// How often the points are read while the preview takes no pictures: slower than any camera, so that
// while pictures arrive the points are read only with them and never cost the window a frame of its
// own (a software-rendered window pays a whole redraw for each).
constexpr int kIdleRefreshMs = 100;

bool sameDrawing(const std::optional<FacePointsDrawing>& a, const std::optional<FacePointsDrawing>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Two empty drawings are equal; otherwise the opacity and every point of both lists must match
    // exactly, so any move, however small, counts as a change.
    return !a || (a->opacity == b->opacity && a->outline == b->outline && a->mesh == b->mesh);
}

} // namespace

FacePointsSource engineFacePoints(std::shared_ptr<QLCameraEngine> engine) {
    // The lambda holds its own shared reference, keeping the engine alive while the source is
    // held; a null engine gives an empty reading.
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
    refreshTimer_.setTimerType(Qt::PreciseTimer);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        // The points were read with the preview's picture since the last tick.
        if (std::exchange(tookFrameSinceTick_, false)) return;
        refresh();
    });
}

void FacePointsOverlay::setFacePointsSource(FacePointsSource source) {
    source_ = std::move(source);
    // Forced, so a new source repaints even when its dots match the old ones.
    refresh(true);
}

void FacePointsOverlay::setModel(AppModel* model) {
    if (model == model_) return;
    // Drops the old model's signal before watching the new one, so only the current model can
    // replace the source.
    disconnect(engineConnection_);
    model_ = model;
    if (model)
        engineConnection_ = connect(model, &AppModel::engineChanged, this, &FacePointsOverlay::takeEngine);
    // Also runs for a null model, which leaves an empty source and so no dots.
    takeEngine();
    emit modelChanged();
}

void FacePointsOverlay::takeEngine() {
    setFacePointsSource(model_ && model_->engine() ? engineFacePoints(model_->engine()) : FacePointsSource());
}

void FacePointsOverlay::setMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    refresh(true);
    emit mirroredChanged();
}

void FacePointsOverlay::setFramePreview(QQuickItem* preview) {
    if (preview == framePreview_) return;
    disconnect(frameConnection_);
    framePreview_ = preview;
    // Only a FramePreview brings pictures; any other item leaves the connection empty, and the
    // timer alone drives reads.
    if (auto* frames = qobject_cast<FramePreview*>(preview))
        frameConnection_ = connect(frames, &FramePreview::frameTaken, this, [this] {
            tookFrameSinceTick_ = true;
            refresh();
        });
    emit framePreviewChanged();
}

void FacePointsOverlay::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    // Leaving a window stops the timer; entering one restarts it and repaints at once.
    refreshTimer_.stop();
    if (value.window) {
        refreshTimer_.start(kIdleRefreshMs);
        refresh(true);
    }
}

void FacePointsOverlay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change moves the dots, since the drawing is fitted to the item's size; a move
    // alone does not.
    if (newGeometry.size() != oldGeometry.size()) refresh(true);
}

void FacePointsOverlay::refresh(bool force) {
    std::optional<FacePointsDrawing> drawing =
        source_ ? facePointsDrawing(source_(), size(), mirrored_) : std::nullopt;
    // Unforced calls from each picture or tick cost nothing when the dots are unchanged: no
    // update() is scheduled.
    if (!force && sameDrawing(drawing, drawing_)) return;
    drawing_ = std::move(drawing);
    update();
}

void FacePointsOverlay::paint(QPainter* painter) {
    // Nothing to draw: there is no source, or the reading produced no drawing.
    if (!drawing_) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setOpacity(drawing_->opacity);
    const double r = kFacePointDiameter / 2;
    const auto dots = [&](const QList<QPointF>& points, const QColor& colour) {
        QPainterPath path;
        // Winding fill keeps overlapping dots solid instead of cutting holes where they meet.
        path.setFillRule(Qt::WindingFill);
        for (const QPointF& p : points)
            path.addEllipse(p, r, r);
        painter->fillPath(path, colour);
    };
    // Outline dots are filled first and the mesh dots over them, both at the drawing's opacity.
    dots(drawing_->outline, QColor(Qt::green));
    dots(drawing_->mesh, QColor::fromRgbF(1.0f, 0.2f, 1.0f));
}

} // namespace tavrilo
