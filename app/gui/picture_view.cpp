/*
 * Paints a QImage stretched over the whole item and clipped to a rounded rectangle of `radius_`.
 * paint keeps no aspect, so a layout sizes the item from aspectRatio (0.5625 for 1920×1080) and
 * from the implicit size that setImage sets.
 */
#include "app/gui/picture_view.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrilo {

PictureView::PictureView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // Not opaque, so the corners outside the clip stay transparent over whatever lies below.
    setOpaquePainting(false);
}

// Unlike setRadius, this emits and repaints on every call, even when the image is the same.
void PictureView::setImage(const QImage& image) {
    image_ = image;
    setImplicitSize(image.width(), image.height());
    emit imageChanged();
    update();
}

void PictureView::setRadius(double radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

double PictureView::aspectRatio() const {
    return image_.isNull() ? 0.0 : double(image_.height()) / double(image_.width());
}

void PictureView::paint(QPainter* painter) {
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(0, 0, width(), height());
    QPainterPath corners;
    corners.addRoundedRect(area, radius_, radius_);
    painter->setClipPath(corners);
    painter->drawImage(area, image_);
}

} // namespace tavrilo
