// Where the preview puts the picture and where the face-point overlay puts its dots. The picture
// is fitted into the preview with its aspect kept, centred, and mirrored left to right while the
// preview mirrors (a camera that looks at the user, who then sees themselves as in a mirror); the
// dots follow the same rectangle and the same mirror.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace tavrilo {

// The rectangle a frame of `aspect` (width over height) fills in `area`: the full width when the
// area is taller than the frame, else the full height, centred in the other direction. Empty for an
// aspect that is not above 0 (or not a number) and for an empty area.
QRectF fittedFrameRect(QSizeF area, double aspect);

// What the tracker reports for one redraw: points as shares of the frame's width and height, x to
// the right of the unmirrored frame and y downward.
struct FacePointsReading {
    std::vector<QPointF> outline;
    std::vector<QPointF> mesh;
    double visibility = 0;
    double frameAspect = 0;
};

// The dots of one redraw: their centres on the canvas and the opacity of the whole drawing.
struct FacePointsDrawing {
    QList<QPointF> outline;
    QList<QPointF> mesh;
    double opacity = 0;
};

// A face the tracker is losing fades to this and does not vanish.
inline constexpr double kFacePointsMinimumOpacity = 0.15;
// Diameter of one dot.
inline constexpr double kFacePointDiameter = 3;

// Nothing when both lists are empty or the frame's aspect is unknown.
std::optional<FacePointsDrawing> facePointsDrawing(const FacePointsReading& reading, QSizeF canvas,
                                                   bool mirrored = true);

} // namespace tavrilo
