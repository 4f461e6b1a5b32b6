// The picture of the video monitor's file player: the frame it shows, fitted into the item with its
// aspect kept, over black.
#pragma once

#include "app/model/video_player.h"

#include <QPointer>
#include <QQuickPaintedItem>

namespace tavrilo {

class VideoFrameView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(tavrilo::VideoPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    explicit VideoFrameView(QQuickItem* parent = nullptr);

    VideoPlayer* player() const { return player_; }
    void setPlayer(VideoPlayer* player);
    void paint(QPainter* painter) override;

signals:
    void playerChanged();

private:
    QPointer<VideoPlayer> player_;
    QMetaObject::Connection connection_;
};

} // namespace tavrilo
