// The skin check's vectorscope: the engine's picture of the processed frame's colours inside a round
// graticule with the skin-tone line, its tolerance sectors and the 75% colour-bar targets.
#pragma once

#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QString>

#include <vector>

namespace tavrilo {

class VectorscopeView : public QQuickPaintedItem {
    Q_OBJECT
    // The engine's picture; a null image shows the dark disc and the graticule only.
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    // 1 or 2, the zoom the engine counted the picture with.
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)

public:
    struct Target {
        QString name;
        double cb;
        double cr;
    };
    // The 75% colour bars R, Y, G, C, B, M by the BT.709 weights.
    static const std::vector<Target>& targets();

    explicit VectorscopeView(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    // The targets drawn at this size and zoom, by name, at their view positions.
    std::vector<std::pair<QString, QPointF>> visibleTargets(double width, double height) const;

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void zoomChanged();

private:
    QImage image_;
    double zoom_ = 2;
};

} // namespace tavrilo
