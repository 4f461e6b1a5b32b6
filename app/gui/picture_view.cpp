#include "app/gui/picture_view.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrilo {

PictureView::PictureView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

void PictureView::setImage(const QImage& image) {
    image_ = image;
    setImplicitSize(image.width(), image.height());
    emit imageChanged();
    update();
}

void PictureView::setRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

void PictureView::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const QRectF area(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(area, radius_, radius_);
    painter->setClipPath(clip);
    painter->drawImage(area, image_);
}

} // namespace tavrilo
