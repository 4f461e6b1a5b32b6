// The face mesh's geometry: the square, turned crop the mesh model sees, the rules that place it, and
// the tables that turn the 478 mesh points into the face outlines the rest of the system reads.
//
// The 478 points follow the public face-mesh topology with iris refinement: 0-467 the face,
// 468-472 and 473-477 the two irises, each centre first. Frame pixels: origin at the top-left corner
// of the full-resolution frame, x to the right, y down. Input pixels: the same in the 256 × 256 model
// input that the crop maps onto.
#pragma once

#include "qls_compat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qlet::face {

inline constexpr int kMeshPointCount = 478;
inline constexpr float kMeshInputSize = 256.0f;

// A square region of the frame, possibly turned. A side of 0 or less means no crop; the all-zero
// value is the no-crop value.
struct MeshCrop {
    qls::float2 center; // frame pixels
    float side = 0.0f;  // frame pixels
    float angle = 0.0f; // radians; the crop's x axis points along this angle

    qls::float2 toInput(qls::float2 p) const; // frame pixels to input pixels
    qls::float2 toFrame(qls::float2 q) const; // input pixels to frame pixels

    friend bool operator==(const MeshCrop& a, const MeshCrop& b) {
        return a.center.x == b.center.x && a.center.y == b.center.y && a.side == b.side && a.angle == b.angle;
    }
};

// Twenty outlines in frame pixels. Left and right are the frame's sides (smaller and larger x), not
// the person's. An empty outline is valid everywhere: that part of the face is absent.
struct Landmarks {
    enum Outline : int {
        faceOval = 0,
        leftEye = 1,
        rightEye = 2,
        // 3 and 4 are always empty
        nose = 5,
        outerLips = 6,
        innerLips = 7,
        leftPupil = 8,
        rightPupil = 9,
        leftUpperLid = 10,
        rightUpperLid = 11,
        leftLowerLid = 12,
        rightLowerLid = 13,
        leftBrowTop = 14,
        rightBrowTop = 15,
        leftBrowBottom = 16,
        rightBrowBottom = 17,
        leftIris = 18,
        rightIris = 19,
    };
    static constexpr int kOutlineCount = 20;
    // Outlines 0-9 are the face points of the overlay, 10-19 the points derived from the mesh.
    static constexpr int kFirstMeshOutline = 10;

    std::array<std::vector<qls::float2>, kOutlineCount> outlines;
    // 1.24 × the distance between mesh points 234 and 454; 0 or less means no face.
    float faceSize = 0.0f;

    std::vector<qls::float2>& operator[](int outline) { return outlines[std::size_t(outline)]; }
    const std::vector<qls::float2>& operator[](int outline) const { return outlines[std::size_t(outline)]; }
};

// One eye's indices into the mesh points.
struct MeshSide {
    std::array<std::int32_t, 9> upperLid; // outer corner first
    std::array<std::int32_t, 9> lowerLid; // outer corner first
    std::array<std::int32_t, 5> browTop;  // outer end first
    std::array<std::int32_t, 5> browBottom;
    std::array<std::int32_t, 5> iris; // centre, then four edge points
};

inline constexpr std::array<std::int32_t, 36> kFaceOval = {
    10,  338, 297, 332, 284, 251, 389, 356, 454, 323, 361, 288, 397, 365, 379, 378, 400, 377,
    152, 148, 176, 149, 150, 136, 172, 58,  132, 93,  234, 127, 162, 21,  54,  103, 67,  109};
inline constexpr std::array<std::int32_t, 20> kOuterLips = {61,  146, 91,  181, 84,  17, 314, 405, 321, 375,
                                                            291, 409, 270, 269, 267, 0,  37,  39,  40,  185};
inline constexpr std::array<std::int32_t, 20> kInnerLips = {78,  95,  88,  178, 87,  14, 317, 402, 318, 324,
                                                            308, 415, 310, 311, 312, 13, 82,  81,  80,  191};
// The person's right eye (the model's right), and the left.
inline constexpr MeshSide kModelRight = {{33, 246, 161, 160, 159, 158, 157, 173, 133},
                                         {33, 7, 163, 144, 145, 153, 154, 155, 133},
                                         {70, 63, 105, 66, 107},
                                         {46, 53, 52, 65, 55},
                                         {468, 469, 470, 471, 472}};
inline constexpr MeshSide kModelLeft = {{263, 466, 388, 387, 386, 385, 384, 398, 362},
                                        {263, 249, 390, 373, 374, 380, 381, 382, 362},
                                        {300, 293, 334, 296, 336},
                                        {276, 283, 282, 295, 285},
                                        {473, 474, 475, 476, 477}};

// The crop around a detected face: side 1.5 × `size`, turned along the line from the leftmost of a
// and b to the other (the two pupils).
MeshCrop cropFromFace(qls::float2 center, float size, qls::float2 a, qls::float2 b);

// The crop that holds the mesh points, turned along the eye line; the no-crop value for fewer than 478
// points.
MeshCrop cropFromMesh(const std::vector<qls::float2>& points);

// Keeps the current crop while the candidate is within 2% of its side in place and size and within
// 0.035 rad in angle, so a still head gives the model a still input.
MeshCrop steadyCrop(const MeshCrop& current, const MeshCrop& candidate);

// The outlines of 478 mesh points; empty landmarks (faceSize 0) for fewer.
Landmarks meshLandmarks(const std::vector<qls::float2>& points);

// The points of outlines [from, to) in outline order: (0, 10) the face points, (10, 20) the mesh points.
std::vector<qls::float2> outlinePoints(const Landmarks& landmarks, int from, int to);

// True when both upper lids hold more than two points (the outlines came from the mesh).
bool hasMeshLids(const Landmarks& landmarks);

// The head's turn about its vertical axis, in radians, from the face-mesh points in the crop's input
// coordinates (x to the crop's right, y down, z away from the camera, all in one unit): the direction
// of the line across the face (cheeks, jaw, eye corners) in the x-z plane. Positive when the face
// turns towards larger x; 0 for fewer than 468 points.
float meshYaw(const std::vector<qls::float3>& cropPoints);

} // namespace qlet::face
