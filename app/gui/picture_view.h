// A still picture the model hands over as a QImage, drawn to fill the item inside rounded corners.
// The item's implicit size is the picture's; `aspectRatio` lets a view size it to the picture's
// proportions at another width.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>

namespace tavrilo {

class PictureView : public QQuickPaintedItem {
    Q_OBJECT
    // A null image draws nothing.
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Height over width of the picture; 0 without one.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY imageChanged)

public:
    explicit PictureView(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    double radius() const { return radius_; }
    void setRadius(double radius);
    double aspectRatio() const;

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void radiusChanged();

private:
    QImage image_;
    double radius_ = 0;
};

} // namespace tavrilo
