// The tracked face points over the preview: small green dots for the outline and pink-magenta dots
// for the points of the face mesh, placed on the fitted picture as the preview draws it, mirrored
// when the preview mirrors.
// Reads the tracker afresh whenever the preview beneath takes a new picture, so the dots are drawn in
// the same window frame as the picture they belong to, and a few times a second while it takes none;
// the canvas is painted again only when the dots differ from those on show. So the points never cost
// the window frames of their own: an unchanged face costs no redraws, and a window whose buffer swaps
// are not held to the display's rate does not draw as fast as the machine can. It takes no pointer
// events: clicks and drops reach the layers beneath.
#pragma once

#include "app/model/app_model.h"

#include "app/gui/preview_math.h"

#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>

#include <functional>
#include <memory>

class QLCameraEngine;

namespace tavrilo {

using FacePointsSource = std::function<FacePointsReading()>;

// The engine's face points; holds the engine.
FacePointsSource engineFacePoints(std::shared_ptr<QLCameraEngine> engine);

class FacePointsOverlay : public QQuickPaintedItem {
    Q_OBJECT
    // The model whose engine's face points are drawn; without an engine nothing is drawn.
    Q_PROPERTY(tavrilo::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // Follows the preview's mirror.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    // The preview whose new pictures bring the points along; any other item or none: the points are
    // read on their own only.
    Q_PROPERTY(QQuickItem* framePreview READ framePreview WRITE setFramePreview NOTIFY framePreviewChanged)

public:
    explicit FacePointsOverlay(QQuickItem* parent = nullptr);

    AppModel* model() const { return model_; }
    void setModel(AppModel* model);
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);
    QQuickItem* framePreview() const { return framePreview_; }
    void setFramePreview(QQuickItem* preview);

    void setFacePointsSource(FacePointsSource source);
    // What the last redraw drew; nothing when it drew no dots.
    const std::optional<FacePointsDrawing>& lastDrawing() const { return drawing_; }

    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void mirroredChanged();
    void framePreviewChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Reads the tracker; paints again when the dots moved, appeared or went, or when `force`.
    void refresh(bool force = false);
    // The points of the model's engine, taken again whenever the model replaces it.
    void takeEngine();

    QPointer<AppModel> model_;
    QMetaObject::Connection engineConnection_;
    FacePointsSource source_;
    QPointer<QQuickItem> framePreview_;
    QMetaObject::Connection frameConnection_;
    QTimer refreshTimer_;
    // Whether the preview took a picture since the timer's last tick.
    bool tookFrameSinceTick_ = false;
    std::optional<FacePointsDrawing> drawing_;
    bool mirrored_ = true;
};

} // namespace tavrilo
