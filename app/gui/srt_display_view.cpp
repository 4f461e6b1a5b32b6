/*
 * Shows the monitor's newest network picture. Setting the controls connects to the monitor's
 * pictureChanged, and each change converts the picture into an ARGB32 buffer the item owns. paint
 * draws it scaled to fit and centred over the black fill.
 */
#include "app/gui/srt_display_view.h"

#include "app/model/network_monitor.h"

#include <QPainter>

namespace tavrilo {

SRTDisplayView::SRTDisplayView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setFillColor(Qt::black);
    setOpaquePainting(true);
}

void SRTDisplayView::setControls(NetworkCameraControls* controls) {
    if (controls == controls_) return;
    // The old connection goes first, so controls that have been replaced no longer drive this
    // item.
    QObject::disconnect(connection_);
    controls_ = controls;
    if (controls_)
        connection_ =
            connect(&controls_->monitor(), &SRTMonitor::pictureChanged, this, &SRTDisplayView::takePicture);
    emit controlsChanged();
    // Takes the current picture at once, or clears it when the controls are null, instead of
    // waiting for the next change.
    takePicture();
}

void SRTDisplayView::takePicture() {
    const auto& picture = controls_ ? controls_->monitor().latestPicture() : nullptr;
    // A flushed source (a new listening, a disconnection) clears the picture; a picture the
    // converter does not take leaves the last one.
    if (!picture) {
        image_ = QImage();
    } else if (converter_.convert(*picture, pixels_)) {
        // The QImage wraps pixels_ without copying, four bytes a pixel, so pixels_ has to stay as
        // it is while image_ uses it.
        image_ = QImage(pixels_.data(), picture->width(), picture->height(), picture->width() * 4,
                        QImage::Format_ARGB32);
    }
    // Emitted on every call, whether or not hasPicture changed.
    emit pictureChanged();
    update();
}

void SRTDisplayView::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const QSizeF fitted = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

} // namespace tavrilo
