// A still picture filling the item, with rounded corners. The item's implicit size is the picture's,
// so a view sizes it to the picture's aspect.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>

namespace tavrilo {

class PictureView : public QQuickPaintedItem {
    Q_OBJECT
    // A null image draws nothing.
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit PictureView(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    double radius() const { return radius_; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void radiusChanged();

private:
    QImage image_;
    double radius_ = 0;
};

} // namespace tavrilo
