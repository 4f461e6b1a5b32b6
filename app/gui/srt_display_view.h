// The video monitor's picture of the network stream: the newest picture the network source kept
// (while the frame engine does not take them), converted as the camera sends it and fitted into
// the item with its aspect kept, over black.
#pragma once

#include "app/model/network_controls.h"
#include "app/network/picture_image.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>

#include <cstdint>
#include <vector>

namespace tavrilo {

class SRTDisplayView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(
        tavrilo::NetworkCameraControls* controls READ controls WRITE setControls NOTIFY controlsChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    explicit SRTDisplayView(QQuickItem* parent = nullptr);

    NetworkCameraControls* controls() const { return controls_; }
    void setControls(NetworkCameraControls* controls);
    bool hasPicture() const { return !image_.isNull(); }
    void paint(QPainter* painter) override;

signals:
    void controlsChanged();
    void pictureChanged();

private:
    void takePicture();

    QPointer<NetworkCameraControls> controls_;
    QMetaObject::Connection connection_;
    network::PictureConverter converter_;
    std::vector<std::uint8_t> pixels_;
    QImage image_;
};

} // namespace tavrilo
