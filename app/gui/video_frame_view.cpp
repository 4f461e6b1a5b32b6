/*
 * Paints the player's current frame. Setting the player connects its frameChanged to a repaint,
 * and paint draws the frame into the rectangle fittedFrameRect gives for the item's size and the
 * frame's aspect, over the black fill.
 */
#include "app/gui/video_frame_view.h"

#include "app/gui/preview_math.h"

#include <QPainter>

namespace tavrilo {

VideoFrameView::VideoFrameView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setFillColor(Qt::black);
    setOpaquePainting(true);
}

void VideoFrameView::setPlayer(VideoPlayer* player) {
    if (player == player_) return;
    QObject::disconnect(connection_);
    player_ = player;
    if (player_) connection_ = connect(player_, &VideoPlayer::frameChanged, this, [this] { update(); });
    emit playerChanged();
    update();
}

void VideoFrameView::paint(QPainter* painter) {
    // The null check also protects the aspect division below, since a non-null image has a
    // non-zero height.
    if (!player_ || player_->frame().isNull()) return;
    const QImage& frame = player_->frame();
    const QRectF target = fittedFrameRect(size(), double(frame.width()) / frame.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, frame);
}

} // namespace tavrilo
