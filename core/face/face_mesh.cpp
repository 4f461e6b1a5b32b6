/*
 * Fits the square, rotated crop that feeds the face-mesh model, and picks the drawing outlines out
 * of the mesh points. A crop is seeded from a detected face or from the previous mesh, and
 * steadyCrop damps it against jitter. MeshCrop maps points between frame coordinates and the
 * model's input square. meshLandmarks selects index tables from the full point list and swaps
 * sides when the picture is mirrored. meshYaw estimates the head's turn from the crop-space
 * positions of mirrored point pairs.
 */
#include "core/face/face_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qlet::face {

using qls::float2;

namespace {

float distance(float2 a, float2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The direction of the line from the leftmost of the two points to the other; with equal x, from a to b.
float lineAngle(float2 a, float2 b) {
    // Ordering by x keeps the angle within −π/2..π/2, so the crop's roll does not jump by π when
    // the two points swap sides in a mirrored picture.
    if (a.x <= b.x) return std::atan2(b.y - a.y, b.x - a.x);
    return std::atan2(a.y - b.y, a.x - b.x);
}

template <std::size_t N>
std::vector<float2> pick(const std::vector<float2>& points, const std::array<std::int32_t, N>& table) {
    std::vector<float2> out;
    out.reserve(N);
    for (std::int32_t index : table)
        out.push_back(points[std::size_t(index)]);
    return out;
}

// The closed eye loop: the upper lid from the outer corner to the inner one, then back along the lower
// lid without its two corners.
std::vector<float2> eyeOutline(const std::vector<float2>& points, const MeshSide& side) {
    std::vector<float2> out = pick(points, side.upperLid);
    // Elements 7 down to 1 of lowerLid are walked in reverse, so the loop runs back towards the
    // start of the upper lid.
    for (int i = 7; i >= 1; --i)
        out.push_back(points[std::size_t(side.lowerLid[std::size_t(i)])]);
    return out;
}

} // namespace

float2 MeshCrop::toInput(float2 p) const {
    // The point is moved to the crop centre, rotated by −angle and scaled so the crop side spans
    // kMeshInputSize, then shifted so the centre lands at (half, half). toFrame undoes each step
    // in reverse order.
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float dx = p.x - center.x;
    const float dy = p.y - center.y;
    const float scale = kMeshInputSize / side;
    const float half = kMeshInputSize / 2.0f;
    return float2(scale * (c * dx + s * dy) + half, scale * (-s * dx + c * dy) + half);
}

float2 MeshCrop::toFrame(float2 q) const {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float half = kMeshInputSize / 2.0f;
    const float scale = side / kMeshInputSize;
    const float ex = (q.x - half) * scale;
    const float ey = (q.y - half) * scale;
    return float2(center.x + c * ex - s * ey, center.y + s * ex + c * ey);
}

MeshCrop cropFromFace(float2 center, float size, float2 a, float2 b) {
    // The crop side is 1.5 times the face size, and its roll follows the line through a and b.
    return MeshCrop{center, 1.5f * size, lineAngle(a, b)};
}

MeshCrop cropFromMesh(const std::vector<float2>& points) {
    // Too few points give a default crop.
    if (points.size() < std::size_t(kMeshPointCount)) return MeshCrop{};
    const float angle = lineAngle(points[33], points[263]);
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float2 origin = points[0];
    // Every point is measured along and across the eye-corner line, relative to point 0. The
    // centre of that rotated box is mapped back to frame coordinates. The side is 1.5 times the
    // larger extent, keeping the crop square.
    float minAlong = INFINITY, maxAlong = -INFINITY, minAcross = INFINITY, maxAcross = -INFINITY;
    for (const float2& p : points) {
        const float dx = p.x - origin.x;
        const float dy = p.y - origin.y;
        const float along = c * dx + s * dy;
        const float across = -s * dx + c * dy;
        minAlong = std::min(minAlong, along);
        maxAlong = std::max(maxAlong, along);
        minAcross = std::min(minAcross, across);
        maxAcross = std::max(maxAcross, across);
    }
    const float midAlong = 0.5f * (minAlong + maxAlong);
    const float midAcross = 0.5f * (minAcross + maxAcross);
    const float2 center(origin.x + c * midAlong - s * midAcross, origin.y + s * midAlong + c * midAcross);
    return MeshCrop{center, 1.5f * std::max(maxAlong - minAlong, maxAcross - minAcross), angle};
}

MeshCrop steadyCrop(const MeshCrop& current, const MeshCrop& candidate) {
    // A crop with zero side on either input always yields the candidate. Otherwise the current
    // crop is kept when centre and side moved by at most 2% of its side and the angle moved by at
    // most 0.035 rad; for example, side 200 allows 4 pixels.
    if (current.side > 0.0f && candidate.side > 0.0f) {
        const float tolerance = 0.02f * current.side;
        const bool still = distance(current.center, candidate.center) <= tolerance &&
                           std::fabs(current.side - candidate.side) <= tolerance;
        if (still && std::fabs(current.angle - candidate.angle) <= 0.035f) return current;
    }
    return candidate;
}

Landmarks meshLandmarks(const std::vector<float2>& points) {
    Landmarks out;
    // Too few points leave every outline empty and faceSize at its default.
    if (points.size() < std::size_t(kMeshPointCount)) return out;
    out.faceSize = 1.24f * distance(points[234], points[454]);

    // The person's right eye lies on the frame's left unless the picture is mirrored.
    const bool unmirrored = points[33].x < points[263].x;
    const MeshSide& left = unmirrored ? kModelRight : kModelLeft;
    const MeshSide& right = unmirrored ? kModelLeft : kModelRight;

    out[Landmarks::faceOval] = pick(points, kFaceOval);
    out[Landmarks::outerLips] = pick(points, kOuterLips);
    out[Landmarks::innerLips] = pick(points, kInnerLips);
    out[Landmarks::leftEye] = eyeOutline(points, left);
    out[Landmarks::rightEye] = eyeOutline(points, right);
    // The same four points with their pairs swapped, so their order follows the frame's sides, as
    // left and right do above.
    out[Landmarks::nose] = unmirrored ? pick(points, std::array<std::int32_t, 4>{193, 129, 417, 358})
                                      : pick(points, std::array<std::int32_t, 4>{417, 358, 193, 129});
    // Element 0 of each iris table serves as the pupil.
    out[Landmarks::leftPupil] = {points[std::size_t(left.iris[0])]};
    out[Landmarks::rightPupil] = {points[std::size_t(right.iris[0])]};
    out[Landmarks::leftUpperLid] = pick(points, left.upperLid);
    out[Landmarks::rightUpperLid] = pick(points, right.upperLid);
    out[Landmarks::leftLowerLid] = pick(points, left.lowerLid);
    out[Landmarks::rightLowerLid] = pick(points, right.lowerLid);
    out[Landmarks::leftBrowTop] = pick(points, left.browTop);
    out[Landmarks::rightBrowTop] = pick(points, right.browTop);
    out[Landmarks::leftBrowBottom] = pick(points, left.browBottom);
    out[Landmarks::rightBrowBottom] = pick(points, right.browBottom);
    out[Landmarks::leftIris] = pick(points, left.iris);
    out[Landmarks::rightIris] = pick(points, right.iris);
    return out;
}

std::vector<float2> outlinePoints(const Landmarks& landmarks, int from, int to) {
    std::vector<float2> out;
    // The range is clipped to 0..kOutlineCount, so an empty or inverted range gives no points.
    for (int k = std::max(from, 0); k < std::min(to, int(Landmarks::kOutlineCount)); ++k)
        out.insert(out.end(), landmarks[k].begin(), landmarks[k].end());
    return out;
}

bool hasMeshLids(const Landmarks& landmarks) {
    // A Landmarks left empty by meshLandmarks, because it had too few points, returns false.
    return landmarks[Landmarks::leftUpperLid].size() > 2 && landmarks[Landmarks::rightUpperLid].size() > 2;
}

float meshYaw(const std::vector<qls::float3>& cropPoints) {
    // Fewer than 468 crop points give 0.
    if (cropPoints.size() < 468) return 0.0f;
    // Pairs of points mirrored across the face, its right side's point first: sides of the face at
    // eye height, cheeks, jaw and outer eye corners. On a turned head all their lines turn alike.
    constexpr std::pair<int, int> kAcross[] = {{234, 454}, {127, 356}, {93, 323}, {132, 361}, {33, 263}};
    double x = 0.0, z = 0.0;
    for (const auto& [right, left] : kAcross) {
        x += double(cropPoints[std::size_t(left)].x) - double(cropPoints[std::size_t(right)].x);
        z += double(cropPoints[std::size_t(left)].z) - double(cropPoints[std::size_t(right)].z);
    }
    if (x == 0.0 && z == 0.0) return 0.0f;
    // The nose points along the line's normal towards the camera, whichever way the line runs.
    return float(std::atan2(x < 0.0 ? -z : z, std::abs(x)));
}

} // namespace qlet::face
