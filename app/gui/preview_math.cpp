/*
 * Places the preview's picture and its face dots. Both go through the same fitted rectangle and
 * the same mirror, so the dots stay on the face.
 */
#include "app/gui/preview_math.h"

#include <algorithm>
#include <cmath>

namespace tavrilo {

QRectF fittedFrameRect(QSizeF area, double aspect) {
    const double w = area.width();
    const double h = area.height();
    if (!(aspect > 0) || !std::isfinite(aspect) || !(w > 0) || !(h > 0)) return {};
    // Example: for a 1000×500 area and aspect 16/9, 500×1.78 = 889 is less than 1000, so the frame
    // is 889×500 at x = 55.6, y = 0.
    const double fw = h * aspect < w ? h * aspect : w;
    const double fh = fw / aspect;
    return QRectF((w - fw) / 2, (h - fh) / 2, fw, fh);
}

std::optional<FacePointsDrawing> facePointsDrawing(const FacePointsReading& reading, QSizeF canvas,
                                                   bool mirrored) {
    if (reading.outline.empty() && reading.mesh.empty()) return std::nullopt;
    const QRectF frame = fittedFrameRect(canvas, reading.frameAspect);
    if (frame.isEmpty()) return std::nullopt;

    FacePointsDrawing drawing;
    // A NaN or infinite visibility counts as 0, so the face draws at the minimum opacity, 0.15.
    const double visibility = std::isfinite(reading.visibility) ? reading.visibility : 0;
    drawing.opacity = std::clamp(visibility, kFacePointsMinimumOpacity, 1.0);
    const auto place = [&frame, mirrored](const QPointF& p) {
        // Mirroring maps x to 1 − x, so a point at 0.25 lands three quarters of the way across the
        // frame.
        const double x = mirrored ? 1 - p.x() : p.x();
        return QPointF(frame.x() + frame.width() * x, frame.y() + frame.height() * p.y());
    };
    for (const QPointF& p : reading.outline)
        drawing.outline.append(place(p));
    for (const QPointF& p : reading.mesh)
        drawing.mesh.append(place(p));
    return drawing;
}

} // namespace tavrilo
