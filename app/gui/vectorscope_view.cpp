/*
 * Draws the vectorscope in paint, in this order: a dark disc filling the item's ellipse, the
 * engine's picture clipped to it, two skin-tone sectors, the graticule with the orange skin line,
 * and the colour-bar targets. The targets are computed once from the 75% bars, and visibleTargets
 * places them at the current zoom. Setting the image or the zoom repaints.
 */
#include "app/gui/vectorscope_view.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrilo {

namespace {

// A rim point at angle θ from +Cb (right) towards +Cr (up).
QPointF rimPoint(QPointF centre, double radius, double degrees) {
    // Angles grow anticlockwise on screen, so the sine is subtracted from y, whose axis points
    // down.
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// A fan from the centre through `points` rim points `step` degrees apart, closed back to the
// centre; 21 points at 1 degree span 113 to 133.
QPainterPath wedge(QPointF centre, double radius, double from, double step, int points) {
    QPainterPath path(centre);
    for (int i = 0; i < points; ++i)
        path.lineTo(rimPoint(centre, radius, from + step * i));
    path.closeSubpath();
    return path;
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

const std::vector<VectorscopeView::Target>& VectorscopeView::targets() {
    static const std::vector<Target> list = [] {
        struct Bar {
            const char* name;
            double r, g, b;
        };
        std::vector<Target> made;
        for (const Bar& bar : {Bar{"R", 0.75, 0, 0}, Bar{"Y", 0.75, 0.75, 0}, Bar{"G", 0, 0.75, 0},
                               Bar{"C", 0, 0.75, 0.75}, Bar{"B", 0, 0, 0.75}, Bar{"M", 0.75, 0, 0.75}}) {
            // Luma by the BT.709 weights; Cb and Cr divide by 2(1 − 0.0722) and 2(1 − 0.2126),
            // which bring the colour differences to ±0.5. The red bar gives Y 0.15945, Cb −0.0859
            // and Cr 0.375.
            const double y = 0.2126 * bar.r + 0.7152 * bar.g + 0.0722 * bar.b;
            made.push_back({QString::fromLatin1(bar.name), (bar.b - y) / 1.8556, (bar.r - y) / 1.5748});
        }
        return made;
    }();
    return list;
}

VectorscopeView::VectorscopeView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

// Emits and repaints on every set, even for the same image.
void VectorscopeView::setImage(const QImage& image) {
    image_ = image;
    emit imageChanged();
    update();
}

void VectorscopeView::setZoom(double zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    emit zoomChanged();
    update();
}

std::vector<std::pair<QString, QPointF>> VectorscopeView::visibleTargets(double width, double height) const {
    const QPointF centre(width / 2, height / 2);
    const double radius = std::min(width, height) / 2;
    std::vector<std::pair<QString, QPointF>> shown;
    for (const Target& t : targets()) {
        // A Cb or Cr of ±0.5 reaches the rim at zoom 1, and Cr grows upward. At zoom 1, red lands
        // at (−0.17r, −0.75r) from the centre and shows; at zoom 2 it is 1.5r up and is dropped.
        const QPointF at(centre.x() + radius * 2 * zoom_ * t.cb, centre.y() - radius * 2 * zoom_ * t.cr);
        const QPointF d = at - centre;
        // Kept only within about 0.95 of the radius (squared distance under 0.9 r²), so no target
        // sits on or past the rim.
        if (d.x() * d.x() + d.y() * d.y() < 0.9 * radius * radius) shown.emplace_back(t.name, at);
    }
    return shown;
}

void VectorscopeView::paint(QPainter* painter) {
    const double w = width(), h = height();
    const QPointF centre(w / 2, h / 2);
    const double radius = std::min(w, h) / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    // The disc and the picture are the view's own ellipse; the graticule is round.
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, w, h));
    painter->fillPath(disc, QColor::fromRgbF(0.08f, 0.08f, 0.08f));
    // The picture is stretched over the whole item and clipped to the disc; save and restore keep
    // the clip from reaching the graticule.
    if (!image_.isNull()) {
        painter->save();
        painter->setClipPath(disc);
        painter->drawImage(QRectF(0, 0, w, h), image_);
        painter->restore();
    }

    painter->setPen(Qt::NoPen);
    // The wide sector spans 113 to 133 degrees, and the narrow one 118 to 128 (21 points half a
    // degree apart); both are centred on the 123-degree line drawn below.
    painter->fillPath(wedge(centre, radius, 113, 1, 21), withOpacity(Qt::yellow, 0.1));
    painter->fillPath(wedge(centre, radius, 118, 0.5, 21), withOpacity(Qt::green, 0.16));

    const QColor line = withOpacity(Qt::white, 0.18);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(line, 1));
    // Inset by half a pixel, so the one-pixel rim lies wholly inside the item.
    painter->drawEllipse(QRectF(0.5, 0.5, w - 1, h - 1));
    painter->setPen(QPen(line, 0.5));
    painter->drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    painter->drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
    painter->setPen(QPen(withOpacity(QColor(255, 149, 0), 0.8), 1));
    painter->drawLine(centre, rimPoint(centre, radius, 123));

    QFont font = painter->font();
    font.setPixelSize(8);
    painter->setFont(font);
    for (const auto& [name, at] : visibleTargets(w, h)) {
        painter->setPen(QPen(withOpacity(Qt::white, 0.5), 0.8));
        painter->drawRect(QRectF(at.x() - 4, at.y() - 4, 8, 8));
        painter->setPen(withOpacity(Qt::white, 0.6));
        // A 20 by 12 box centred 9 pixels right of and 7 above the target, so the label sits past
        // the upper right corner of its 8-pixel square.
        painter->drawText(QRectF(at.x() + 9 - 10, at.y() - 7 - 6, 20, 12), Qt::AlignCenter, name);
    }
}

} // namespace tavrilo
