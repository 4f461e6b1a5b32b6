/*
 * Turns one tracked face into the shape data a makeup renderer reads: lips, blush, brows, contour
 * patches, and eyeliner with lashes and an optional wing, all in frame pixels and scaled by face
 * or eye size. makeMakeupShape runs one builder per product on a value-initialised MakeupShape. A
 * builder whose outlines are missing, or whose strength is 0 or less, returns early and leaves
 * most of its fields as they were. snapLids is a later, separate step: it samples the camera's
 * luma and chroma planes across each upper-lid line and moves the liner points onto the dark lash
 * band it finds. It carries per-eye offsets between frames in LidSnapState, then rebuilds the
 * liner boxes and wings around the moved points.
 */
#include "core/face/makeup_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace qlet::face {

using qls::float2;
using qls::float3;
using qls::float4;
using qls::MakeupShape;

namespace {

using Points = std::vector<float2>;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Never divides by less than 0.001, so a zero vector stays zero instead of becoming NaN.
float2 unit(float2 v) { return v / std::max(qls::length(v), 0.001f); }

float distance(float2 a, float2 b) { return qls::length(a - b); }

// The lipstick and blush take on part of the light that falls on the skin.
float4 litColor(float3 srgb, const qls::float3x3& light, float strength) {
    const float3 decoded = qls::srgbDecode(srgb);
    const float3 lit = qls::mul(light, decoded);
    // Moves 70% of the way from the chosen colour to that colour under the skin's light matrix, in
    // linear light, and clamps negatives before the Oklab conversion; alpha carries the strength.
    const float3 moved = qls::max(decoded + (lit - decoded) * 0.7f, float3(0.0f));
    return float4(qls::linearToOklab(moved), strength);
}

float2 catmullRom(float2 p0, float2 p1, float2 p2, float2 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Uniform Catmull–Rom: t = 0 gives p1 and t = 1 gives p2, so consecutive segments meet at the
    // control points.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p0 * -1.0f + p1 * 3.0f - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// The spline's points go to `out` (room for kMakeupPoints); their count is returned.
int closedSpline(const Points& points, float2* out) {
    const int n = int(points.size());
    if (n <= 2) {
        std::copy(points.begin(), points.end(), out);
        return n;
    }
    // Samples per segment: up to 4, fewer when the output would overflow. For example, 20 lip
    // points with room for at least 80 give 4 each, 80 in all. With more points than room, each
    // gets 1 and the count cap stops at kMakeupPoints.
    const int k = n > qls::kMakeupPoints ? 1 : std::min(qls::kMakeupPoints / n, 4);
    // Wraps indices both ways, so the neighbours of the first and last points come from the other
    // end of the loop.
    auto at = [&](int i) { return points[std::size_t(((i % n) + n) % n)]; };
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < k && count < qls::kMakeupPoints; ++j)
            out[count++] = catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), float(j) / float(k));
    return count;
}

// `m` samples of the points (taken from the last when `reversed`) go to `out`; their count is
// returned: m, or the points themselves when there are fewer than two.
int openSpline(const Points& points, bool reversed, int m, float2* out) {
    const int n = int(points.size());
    auto at = [&](int i) { return points[std::size_t(reversed ? n - 1 - i : i)]; };
    if (n <= 1) {
        for (int i = 0; i < n; ++i)
            out[i] = at(i);
        return n;
    }
    for (int j = 0; j < m; ++j) {
        // Samples spread evenly over the parameter 0 to n − 1: with n = 5 and m = 8, u steps by
        // 4/7, and the first and last samples land on the end points.
        const float u = float(n - 1) * float(j) / float(m - 1);
        // Clamping s to n − 2 keeps the final sample (u = n − 1) on the last segment with t = 1
        // instead of past the end.
        const int s = std::min(int(std::floor(u)), n - 2);
        const float t = u - float(s);
        // End segments repeat the end point as the missing neighbour, so the curve does not
        // overshoot beyond the first and last points.
        out[j] = catmullRom(at(std::max(s, 1) - 1), at(s), at(s + 1), at(std::min(s + 2, n - 1)), t);
    }
    return m;
}

// (minX, minY, maxX, maxY) of the points, widened by `margin`.
float4 boxOf(const float2* points, int count, float margin) {
    // With no points, the box stays inverted (minima above maxima) apart from the margin.
    float4 box(1e9f, 1e9f, -1e9f, -1e9f);
    for (int i = 0; i < count; ++i) {
        box.x = std::min(box.x, points[i].x);
        box.y = std::min(box.y, points[i].y);
        box.z = std::max(box.z, points[i].x);
        box.w = std::max(box.w, points[i].y);
    }
    return float4(box.x - margin, box.y - margin, box.z + margin, box.w + margin);
}

void grow(float4& box, float2 p, float margin) {
    box.x = std::min(box.x, p.x - margin);
    box.y = std::min(box.y, p.y - margin);
    box.z = std::max(box.z, p.x + margin);
    box.w = std::max(box.w, p.y + margin);
}

// Shoelace formula in double; its sign follows the winding, so callers take the magnitude when
// only the size matters.
float signedArea(const float2* points, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const float2 a = points[i];
        const float2 b = points[(i + 1) % count];
        sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return float(sum * 0.5);
}

float2 mean(const Points& points) {
    float2 sum(0.0f);
    for (float2 p : points)
        sum = sum + p;
    // Needs a non-empty list; every caller checks for that first.
    return sum / float(points.size());
}

// The leftmost (the first of equal minima) and the rightmost (the last of equal maxima) point.
std::pair<float2, float2> mouthCorners(const Points& lips) {
    float2 left = lips.front();
    float2 right = lips.front();
    for (float2 p : lips) {
        if (p.x < left.x) left = p;
        if (p.x >= right.x) right = p;
    }
    return {left, right};
}

float xExtent(const Points& points) {
    const auto [lo, hi] =
        std::minmax_element(points.begin(), points.end(), [](float2 a, float2 b) { return a.x < b.x; });
    return hi->x - lo->x;
}

float linerMargin(const MakeupShape& s) {
    // How far the liner and lashes reach from a lid point: the larger of the liner's outer width
    // and the lash length, plus feathering on both sides.
    return std::max(2.0f * s.linerHalfOuter, s.lashReach) + 2.0f * s.linerFeather;
}

void buildWing(MakeupShape& s, const float2* lid, int n, float2 reach, float2* wing, float4& box) {
    if (n < 2) return;
    const float h = s.linerHalfOuter;
    const float2 up = s.eyeUp * (0.4f * h);
    const float2 root = lid[n - 1] + up;
    // Index n − 3, two samples before the outer corner, or 0 when there are only two.
    const float2 start = lid[std::max(n, 3) - 3] + up;
    const float2 tip = root + reach;
    // The wing starts before the outer corner and ends at the corner plus reach, both lifted 0.4
    // half-widths towards eyeUp; the control point, weighted 0.4 to the corner, bends the curve
    // towards it.
    const float2 control = root * 0.4f + start * 0.3f + tip * 0.3f;
    for (int i = 0; i < qls::kWingPoints; ++i) {
        const float t = float(i) / float(qls::kWingPoints - 1);
        // Quadratic Bézier at kWingPoints evenly spaced t; the box grows by the liner width plus
        // feather so the drawn wing fits inside it.
        wing[i] = start * ((1.0f - t) * (1.0f - t)) + control * (2.0f * t * (1.0f - t)) + tip * (t * t);
        grow(box, wing[i], 2.0f * s.linerFeather + h);
    }
}

void addLips(MakeupShape& s, const Landmarks& l, float size, float visibility, const MakeupSettings& m) {
    const Points& raw = l[Landmarks::outerLips];
    float2 outer[qls::kMakeupPoints];
    // The outer spline is built before the checks so that its count can reject a lip outline of
    // fewer than three points.
    const int outerCount = closedSpline(raw, outer);
    if (m.lipsStrength <= 0.0f || outerCount < 3) return;
    s.lipsOuterCount = outerCount;
    std::copy_n(outer, outerCount, s.lipsOuter);
    s.lipsInnerCount = closedSpline(l[Landmarks::innerLips], s.lipsInner);
    // Feather as a share of face size: 0.002 for a negative setting, rising linearly to 0.04 at 1.
    // A setting of 0.5 on a 200 px face gives 0.021 × 200 = 4.2 px, and never less than 1 px.
    const float share = m.lipsFeather < 0.0f ? 0.002f : 0.002f + 0.038f * std::min(m.lipsFeather, 1.0f);
    s.lipsFeather = std::max(size * share, 1.0f);
    s.lipsBox = boxOf(s.lipsOuter, s.lipsOuterCount, 2.0f * s.lipsFeather);
    s.lipsColor = litColor(m.lipsColor, m.light, clamp01(m.lipsStrength) * visibility);
    s.lipsInnerFeather = std::max(0.01f * size, 1.0f);
    const auto [left, right] = mouthCorners(raw);
    s.lipsCorners = float4(left.x, left.y, right.x, right.y);
    // Mesh point 0, the middle of the upper lip.
    s.lipsDip = raw.size() == 20 ? raw[15] : float2(-1000000.0f, -1000000.0f);
    if (s.lipsInnerCount >= 3) {
        // A closed mouth keeps lipstick over its line; an open one leaves the opening out.
        const float outerArea = signedArea(s.lipsOuter, s.lipsOuterCount);
        const float ratio =
            outerArea != 0.0f ? std::fabs(signedArea(s.lipsInner, s.lipsInnerCount) / outerArea) : 0.0f;
        // Inner lip area over outer: below 0.02 the mouth counts as closed (weight 0), above 0.08
        // as open (weight 1); a ratio of 0.05 gives 0.5. Without an inner outline the weight keeps
        // its default.
        s.lipsInnerWeight = qls::smoothstep(0.02f, 0.08f, ratio);
    }
}

void addBlush(MakeupShape& s, const Landmarks& l, float size, float visibility, const MakeupSettings& m) {
    const Points& lips = l[Landmarks::outerLips];
    if (m.blushStrength <= 0.0f || lips.size() < 3 || l[Landmarks::leftEye].empty() ||
        l[Landmarks::rightEye].empty())
        return;
    float2 leftEye = mean(l[Landmarks::leftEye]);
    float2 rightEye = mean(l[Landmarks::rightEye]);
    // Ordering by x pairs each eye with the mouth corner on the same side of the frame, whichever
    // way the face is mirrored.
    if (rightEye.x < leftEye.x) std::swap(leftEye, rightEye);
    const float2 d = rightEye - leftEye;
    s.blushAxis = d / std::max(qls::length(d), 0.001f);
    const auto [leftCorner, rightCorner] = mouthCorners(lips);
    // Each cheek centre lies halfway between an eye and its mouth corner, pushed 0.1 face sizes
    // outward along the eye line. On a 200 px face that is 20 px, with ellipse radii of 32 and 22
    // px.
    const float2 leftCentre = (leftEye + leftCorner) * 0.5f - s.blushAxis * (0.1f * size);
    const float2 rightCentre = (rightEye + rightCorner) * 0.5f + s.blushAxis * (0.1f * size);
    s.blushLeft = float4(leftCentre.x, leftCentre.y, 0.16f * size, 0.11f * size);
    s.blushRight = float4(rightCentre.x, rightCentre.y, 0.16f * size, 0.11f * size);
    s.blushColor = litColor(m.blushColor, m.light, std::min(m.blushStrength, 1.0f) * visibility);
}

// The mean distance between the top and bottom points taken pairwise.
float browThickness(const Points& top, const Points& bottom) {
    const std::size_t n = std::min(top.size(), bottom.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        sum += distance(top[i], bottom[i]);
    // Needs both lists non-empty; addBrows makes sure of at least two points each.
    return sum / float(n);
}

void addBrows(MakeupShape& s, const Landmarks& l, float size, float visibility, const MakeupSettings& m) {
    // Each brow edge needs two points for openSpline to draw a curve; if any edge has fewer, no
    // brow is drawn.
    for (int k : {Landmarks::leftBrowTop, Landmarks::leftBrowBottom, Landmarks::rightBrowTop,
                  Landmarks::rightBrowBottom})
        if (l[k].size() < 2) return;
    if (m.browStrength <= 0.0f) return;
    s.browFeather = std::max(0.006f * size, 1.0f);
    auto outline = [&](int top, int bottom, float2* out, int& count, float4& box) {
        // Over the top edge from the outer end, back along the bottom edge.
        count = openSpline(l[top], false, 8, out);
        float2 back[8];
        // The bottom edge is sampled forward and then appended backwards, so the 16 points go
        // round the brow as one closed outline.
        const int backCount = openSpline(l[bottom], false, 8, back);
        for (int i = backCount - 1; i >= 0; --i)
            out[count++] = back[i];
        box = boxOf(out, count, s.browFeather);
    };
    outline(Landmarks::leftBrowTop, Landmarks::leftBrowBottom, s.browLeft, s.browCountLeft, s.browBoxLeft);
    outline(Landmarks::rightBrowTop, Landmarks::rightBrowBottom, s.browRight, s.browCountRight,
            s.browBoxRight);
    // On a 200 px face, edges 20 px apart give a half-width of 5 px, inside the limits of 1.6 to 5
    // px.
    const float thickness = (browThickness(l[Landmarks::leftBrowTop], l[Landmarks::leftBrowBottom]) +
                             browThickness(l[Landmarks::rightBrowTop], l[Landmarks::rightBrowBottom])) *
                            0.5f;
    // qls::clamp keeps to the limits' order even for a face size below 0.
    s.browHalfWidth = qls::clamp(0.25f * thickness, 0.008f * size, 0.025f * size);
    s.browStrength = std::min(m.browStrength, 1.0f) * visibility;
}

void addContour(MakeupShape& s, const Landmarks& l, float size, float visibility, const MakeupSettings& m) {
    const Points& oval = l[Landmarks::faceOval];
    const Points& lips = l[Landmarks::outerLips];
    const Points& nose = l[Landmarks::nose];
    const Points& leftEye = l[Landmarks::leftEye];
    const Points& rightEye = l[Landmarks::rightEye];
    // The contour needs the full 36-point oval for its fixed indices, and a 4-point nose whose
    // pairs 0–1 and 2–3 give one side stroke each.
    if (m.contourStrength <= 0.0f || oval.size() != 36 || lips.size() < 3 || nose.size() != 4 ||
        leftEye.empty() || rightEye.empty())
        return;
    const float2 centre = mean(oval);
    const auto [leftCorner, rightCorner] = mouthCorners(lips);
    // Moves a point towards the oval's mean by d pixels, so strokes sit inside the face's edge.
    auto inward = [&](float2 p, float d) {
        const float2 v = centre - p;
        return p + v / std::max(qls::length(v), 0.001f) * d;
    };
    // Oval points counted from 1: cheek, three jaw points, two temple points of one half; k <-> 38 - k
    // on the other half. Mesh point 234 (oval point 29) lies on the frame's left unless mirrored.
    constexpr std::array<int, 6> kHalf = {28, 26, 24, 22, 33, 31};
    // Compares the two cheek ends, so side 0 (the frame's left, paired with the left mouth corner)
    // takes the oval points that lie on the frame's left.
    const bool unmirrored = oval[28].x < oval[8].x;
    s.contourBox = float4(1e9f, 1e9f, -1e9f, -1e9f);
    for (int side = 0; side < 2; ++side) {
        const bool ownHalf = (side == 0) == unmirrored;
        float2 p[6];
        for (int i = 0; i < 6; ++i)
            p[i] = oval[std::size_t((ownHalf ? kHalf[std::size_t(i)] : 38 - kHalf[std::size_t(i)]) - 1)];
        const float2 corner = side == 0 ? leftCorner : rightCorner;
        // The cheek stroke starts 0.065 face sizes inside the cheek point and runs 40% of the way
        // towards the mouth corner on its side.
        const float2 a = inward(p[0], 0.065f * size);
        const float2 segments[5][2] = {
            {a, a + (corner - a) * 0.4f},
            {inward(p[1], 0.05f * size), inward(p[2], 0.05f * size)},
            {inward(p[2], 0.05f * size), inward(p[3], 0.05f * size)},
            {inward(p[4], 0.05f * size), inward(p[5], 0.05f * size)},
            {nose[std::size_t(2 * side)], nose[std::size_t(2 * side + 1)]},
        };
        // Per stroke, in the order cheek, two jaw strokes, temple, nose side: radius in face
        // sizes, then darkness.
        constexpr float kRadius[5] = {0.13f, 0.1f, 0.1f, 0.1f, 0.055f};
        constexpr float kDarkness[5] = {0.9f, 0.7f, 0.45f, 0.6f, 0.35f};
        for (int i = 0; i < 5; ++i) {
            // Patches 0–4 belong to side 0 and 5–9 to side 1.
            const int index = side * 5 + i;
            const float radius = kRadius[i] * size;
            s.contourPatches[index] =
                float4(segments[i][0].x, segments[i][0].y, segments[i][1].x, segments[i][1].y);
            s.contourReach[index] = float2(radius, kDarkness[i]);
            grow(s.contourBox, segments[i][0], radius);
            grow(s.contourBox, segments[i][1], radius);
        }
    }
    // The cheek of an eye that narrows as the head turns fades.
    const float wl = xExtent(leftEye);
    const float wr = xExtent(rightEye);
    const float wide = std::max({wl, wr, 0.001f});
    // Each eye's width over the wider one: at or below 0.65 its cheek is off, from 0.8 fully on.
    // Widths 21 and 30 give 0.7 and a weight of about 0.26.
    s.contourSides = float2(qls::smoothstep(0.65f, 0.8f, wl / wide), qls::smoothstep(0.65f, 0.8f, wr / wide));
    s.contourStrength = std::min(m.contourStrength, 1.0f) * visibility;
}

void addLiner(MakeupShape& s, const Landmarks& l, float visibility, const MakeupSettings& m) {
    const Points& leftLid = l[Landmarks::leftUpperLid];
    const Points& rightLid = l[Landmarks::rightUpperLid];
    // Lashes alone still need the lid lines, so the liner is skipped only when both strengths are
    // 0 or less or a lid has fewer than three points.
    if ((m.linerStrength <= 0.0f && m.lashStrength <= 0.0f) || leftLid.size() < 3 || rightLid.size() < 3)
        return;
    // The lids run from the outer corner.
    float2 from = leftLid.front();
    float2 to = rightLid.front();
    if (to.x < from.x) std::swap(from, to);
    const float2 d = to - from;
    // The eye line's normal (d.y, −d.x): for a level line d = (1, 0), it is (0, −1), up in frame
    // pixels.
    s.eyeUp = float2(d.y, -d.x) / std::max(qls::length(d), 0.001f);
    // Each eye's width is its lid's corner-to-corner distance; the same 0.65–0.8 ratio as the
    // contour fades the liner of the eye that narrows.
    const float wl = distance(leftLid.front(), leftLid.back());
    const float wr = distance(rightLid.front(), rightLid.back());
    const float wide = std::max({wl, wr, 0.001f});
    s.linerSides = float2(qls::smoothstep(0.65f, 0.8f, wl / wide), qls::smoothstep(0.65f, 0.8f, wr / wide));
    const bool wing = m.linerStrength > 0.0f && m.wingLength > 0.0f;
    // The wing fades in over the first 0.1 of wing length and stays off without liner.
    s.wingOn = wing ? qls::smoothstep(0.0f, 0.1f, m.wingLength) : 0.0f;
    const float g = clamp01(m.wingWidth);
    // Outer half-width as a share of eye width: 0.02 to 0.045 over the first half of wingWidth,
    // 0.045 to 0.1 over the second. With no wing it stays at 0.025. An eye 60 px wide at wingWidth
    // 1 with a full wing gets 6 px.
    const float t = g < 0.5f ? 0.02f + 0.05f * g : 0.045f + 0.055f * (2.0f * g - 1.0f);
    s.linerHalfInner = 0.008f * wide;
    s.linerHalfOuter = wide * (0.025f + (t - 0.025f) * s.wingOn);
    s.linerFeather = std::max(0.016f * wide, 1.0f);
    s.lashReach = 0.08f * wide;
    auto lidLine = [&](const Points& lid, float2* out, int& count, float4& box) {
        // Inner corner first.
        count = openSpline(lid, true, qls::kLinerPoints, out);
        box = boxOf(out, count, linerMargin(s));
    };
    lidLine(leftLid, s.linerLeft, s.linerCountLeft, s.linerBoxLeft);
    lidLine(rightLid, s.linerRight, s.linerCountRight, s.linerBoxRight);
    s.linerStrength = clamp01(m.linerStrength) * visibility;
    s.lashStrength = clamp01(m.lashStrength) * visibility;
    if (!wing) return;
    auto reach = [&](const float2* p, int n, const Points& browTop, float width, float share) {
        // The wing continues the lid's last third, from sample 2n/3 to the outer end.
        const float2 along = unit(p[n - 1] - p[2 * n / 3]);
        float2 rise = unit(s.eyeUp + along);
        if (!browTop.empty()) {
            // The tail of the brow: its point farthest from the inner corner.
            float2 tail = browTop.front();
            for (float2 q : browTop)
                if (distance(q, p[0]) > distance(tail, p[0])) tail = q;
            // With a brow, the lift aims from the outer corner at the brow's tail; without one, it
            // is halfway between along and eyeUp.
            rise = unit(tail - p[n - 1]);
        }
        const float2 direction = unit(along + (rise - along) * clamp01(m.wingLift));
        // wingLift 0 extends the lid and 1 aims along the rise. The length is 0.35 of the eye
        // width at wingLength 1, shortened by the eye's side fade: a 60 px eye gets up to 21 px.
        return direction * (0.35f * std::min(m.wingLength, 1.0f) * width * share);
    };
    s.wingReachLeft = reach(s.linerLeft, s.linerCountLeft, l[Landmarks::leftBrowTop], wl, s.linerSides.x);
    s.wingReachRight = reach(s.linerRight, s.linerCountRight, l[Landmarks::rightBrowTop], wr, s.linerSides.y);
    // Built here from the unsnapped lid; snapLids builds them again after moving the points.
    buildWing(s, s.linerLeft, s.linerCountLeft, s.wingReachLeft, s.wingLeft, s.linerBoxLeft);
    buildWing(s, s.linerRight, s.linerCountRight, s.wingReachRight, s.wingRight, s.linerBoxRight);
}

// ---- snapping the lid lines ----

// Half-pixel counts of face-relative lengths; at least 3, or 2 when they come out smaller.
int halfPixels(float share, float size) {
    // Share 0.006 on a 200 px face is 2.4 half-pixels, so 2; on a 300 px face it is 3.
    const int n = int(std::floor(2.0f * share * size));
    return n < 3 ? 2 : n;
}

double windowMean(const std::vector<double>& sums, int a, int b) {
    // Mean of samples [a, b) from a prefix-sum array whose entry i holds the sum of the first i
    // samples.
    return (sums[std::size_t(b)] - sums[std::size_t(a)]) / double(b - a);
}

// The lid search's working rows, kept from frame to frame so that the frame loop does not allocate.
struct SnapScratch {
    std::vector<double> luma, cb, cr; // prefix sums of a profile
    std::vector<float> values;        // the luma profile
    std::vector<float> raw, refined, prior, total;
    std::vector<int> from;
};

SnapScratch& snapScratch() {
    // thread_local gives each thread its own buffers, so calls on different threads never share
    // them.
    thread_local SnapScratch scratch;
    return scratch;
}

void snapLid(float2* points, int n, float2 eyeUp, const CameraPlanes& planes, float size,
             std::array<float, qls::kLinerPoints>& offsets, bool& valid) {
    if (n < 3) return;
    const int wa = halfPixels(0.006f, size);
    const int wb = halfPixels(0.012f, size);
    const int wc = halfPixels(0.018f, size);
    const int e = halfPixels(0.005f, size);
    const int f = halfPixels(0.004f, size);
    // Candidates are k + 1 offsets half a pixel apart along the normal, starting 0.012 face sizes
    // towards the eye: on a 200 px face, k = 9 and offsets run from −2.4 to 2.1 px.
    const int k = int(std::floor(0.048f * size));
    // z leading samples give room for the window below candidate 0 and for the two-sample drop
    // test. The tail covers the gap, the widest band and the window above the last candidate.
    const int z = e + f + 2;
    const int samples = k + 2 * e + 2 * f + wc + 3;
    const float start = -0.012f * size;
    const ImagePlane& luma = planes.lumaPlane;
    const ImagePlane& chroma = planes.chromaPlane;
    // Chroma is used only for a two-channel plane and a positive luma width to divide by.
    const bool withChroma = chroma.data != nullptr && chroma.channels == 2 && luma.width >= 1;
    // One factor for both axes: the planes of the frame loop's formats are halved in both.
    const float chromaScale = withChroma ? float(chroma.width) / float(luma.width) : 0.0f;

    // n is at most kLinerPoints (the caller limits it).
    std::array<float2, qls::kLinerPoints> normals{};
    SnapScratch& scratch = snapScratch();
    const std::size_t cells = std::size_t(n * (k + 1));
    std::vector<float>& raw = scratch.raw;
    std::vector<float>& refined = scratch.refined;
    std::vector<float>& prior = scratch.prior;
    raw.assign(cells, 0.0f);
    refined.assign(cells, 0.0f);
    prior.assign(cells, 0.0f);
    std::vector<float>& values = scratch.values;
    values.assign(std::size_t(samples), 0.0f);
    for (int i = 0; i < n; ++i) {
        // The tangent comes from the neighbouring points, one-sided at the ends; the normal is
        // turned to face eyeUp, so positive offsets move towards it.
        const float2 t = points[std::min(i + 1, n - 1)] - points[std::max(i, 1) - 1];
        float2 normal = float2(-t.y, t.x) / std::max(qls::length(t), 0.001f);
        if (qls::dot(normal, eyeUp) < 0.0f) normal = normal * -1.0f;
        normals[std::size_t(i)] = normal;
        const float2 along = unit(t);
        scratch.luma.assign(std::size_t(samples + 1), 0.0);
        scratch.cb.assign(std::size_t(samples + 1), 0.0);
        scratch.cr.assign(std::size_t(samples + 1), 0.0);
        for (int s = 0; s < samples; ++s) {
            const float2 p = points[i] + normal * (start + (float(s - z) + 0.5f) * 0.5f);
            // Each luma sample averages three points one pixel apart along the lid, which damps
            // noise.
            const float y = (luma.at(p, 0) + luma.at(p - along, 0) + luma.at(p + along, 0)) / 3.0f;
            values[std::size_t(s)] = y;
            scratch.luma[std::size_t(s + 1)] = scratch.luma[std::size_t(s)] + y;
            if (withChroma) {
                const float2 c = p * chromaScale;
                scratch.cb[std::size_t(s + 1)] = scratch.cb[std::size_t(s)] + chroma.at(c, 0);
                scratch.cr[std::size_t(s + 1)] = scratch.cr[std::size_t(s)] + chroma.at(c, 1);
            }
        }
        // Scores fade to 0 at the inner corner (sample 0) and count fully from 40% along the lid.
        const float position = qls::smoothstep(0.0f, 0.4f, float(i) / float(n - 1));
        for (int c = 0; c <= k; ++c) {
            const int j = z + c;
            const double below = windowMean(scratch.luma, j - f - e, j - f);
            double best = -1e30;
            int bestAbove = 0;
            // Looks for a dark band starting at the candidate: its mean must sit below both the
            // window past the band and gap and the window below the gap. Three band widths are
            // tried and the best kept.
            for (int w : {wa, wb, wc}) {
                const double above = windowMean(scratch.luma, j + f + w, j + f + w + e);
                const double value = std::min(above, below) - windowMean(scratch.luma, j, j + w);
                if (value > best) {
                    best = value;
                    bestAbove = j + f + w;
                }
            }
            const double above = windowMean(scratch.luma, bestAbove, bestAbove + e);
            // The skin above the band and the eye below it differ in lightness and in colour.
            double score =
                best * qls::smoothstep(6.0f / 255.0f, 16.0f / 255.0f, float(std::fabs(above - below)));
            // The same contrast test on Cb and Cr: a colour difference of 3/255 or less zeroes the
            // score, and 7/255 or more leaves it whole.
            if (withChroma) {
                const double dcb = windowMean(scratch.cb, bestAbove, bestAbove + e) -
                                   windowMean(scratch.cb, j - f - e, j - f);
                const double dcr = windowMean(scratch.cr, bestAbove, bestAbove + e) -
                                   windowMean(scratch.cr, j - f - e, j - f);
                score *=
                    qls::smoothstep(3.0f / 255.0f, 7.0f / 255.0f, float(std::sqrt(dcb * dcb + dcr * dcr)));
            }
            score *= position;
            int refinedIndex = c;
            float largest = 0.02f;
            // Within f half-pixels of the candidate, finds the sharpest darkening between
            // two-sample means. The bound −(e + f) keeps s − 2 at index 0 or more, and without a
            // drop above 0.02 the candidate keeps its own offset.
            for (int q = std::max(c - f, -(e + f)); q <= c + f; ++q) {
                const int s = z + q;
                const float drop = (values[std::size_t(s - 2)] + values[std::size_t(s - 1)]) * 0.5f -
                                   (values[std::size_t(s)] + values[std::size_t(s + 1)]) * 0.5f;
                if (drop > largest) {
                    largest = drop;
                    refinedIndex = q;
                }
            }
            const std::size_t at = std::size_t(i * (k + 1) + c);
            raw[at] = float(score);
            refined[at] = start + float(refinedIndex) * 0.5f;
            // prior subtracts the offset's distance from the mesh lid in face sizes, so equal
            // scores favour staying near the lid.
            prior[at] = float(score) - std::fabs(start + float(c) * 0.5f) / size;
        }
    }

    // The steadiest path of candidates along the line.
    const float stepCost = 5.0f / size;
    std::vector<float>& total = scratch.total;
    total = prior;
    std::vector<int>& from = scratch.from;
    from.assign(cells, 0);
    for (int i = 1; i < n; ++i)
        for (int c = 0; c <= k; ++c) {
            float best = -1e30f;
            for (int q = 0; q <= k; ++q) {
                // Each candidate adds the best previous total minus 5/size per half-pixel of
                // change, 0.025 per step on a 200 px face, so the path moves only when the scores
                // pay for it.
                const float v = total[std::size_t((i - 1) * (k + 1) + q)] - float(std::abs(c - q)) * stepCost;
                if (v > best) {
                    best = v;
                    from[std::size_t(i * (k + 1) + c)] = q;
                }
            }
            total[std::size_t(i * (k + 1) + c)] += best;
        }
    std::array<int, qls::kLinerPoints> chosen{};
    int last = 0;
    // Backtracks from the best final candidate; strict comparisons make ties pick the smallest
    // offset index.
    for (int c = 1; c <= k; ++c)
        if (total[std::size_t((n - 1) * (k + 1) + c)] > total[std::size_t((n - 1) * (k + 1) + last)])
            last = c;
    chosen[std::size_t(n - 1)] = last;
    for (int i = n - 1; i > 0; --i)
        chosen[std::size_t(i - 1)] = from[std::size_t(i * (k + 1) + chosen[std::size_t(i)])];

    // An unreliable frame lets the points drift back to the mesh's lid.
    int counted = 0;
    int strong = 0;
    for (int i = 0; i < n; ++i) {
        // The first 20% from the inner corner, where scores are faded, do not vote.
        if (float(i) / float(n - 1) < 0.2f) continue;
        ++counted;
        if (raw[std::size_t(i * (k + 1) + chosen[std::size_t(i)])] >= 0.04f) ++strong;
    }
    std::array<float, qls::kLinerPoints> targets{};
    float blend = 0.1f;
    // If at least half the counted points score 0.04 or more raw, the targets are the chosen
    // refined offsets smoothed 1-2-1, approached halfway each frame. Otherwise the targets are 0,
    // the mesh's lid, approached 10% per frame.
    if (2 * strong >= counted) {
        blend = 0.5f;
        auto offset = [&](int i) {
            i = std::clamp(i, 0, n - 1);
            return refined[std::size_t(i * (k + 1) + chosen[std::size_t(i)])];
        };
        for (int i = 0; i < n; ++i)
            targets[std::size_t(i)] = 0.25f * offset(i - 1) + 0.5f * offset(i) + 0.25f * offset(i + 1);
    }
    for (int i = 0; i < n; ++i) {
        float& o = offsets[std::size_t(i)];
        // The offsets persist in LidSnapState; on a first frame (valid false), the points take the
        // targets at once.
        o = valid ? o + (targets[std::size_t(i)] - o) * blend : targets[std::size_t(i)];
        points[i] = points[i] + normals[std::size_t(i)] * o;
    }
    valid = true;
}

} // namespace

float ImagePlane::at(float2 position, int channel) const {
    if (!data || width <= 0 || height <= 0) return 0.0f;
    // Pixel centres sit at +0.5; clamping the position to the plane makes samples past an edge
    // repeat the border pixels.
    const float x = std::clamp(position.x - 0.5f, 0.0f, float(width - 1));
    const float y = std::clamp(position.y - 0.5f, 0.0f, float(height - 1));
    const int x0 = int(x);
    const int y0 = int(y);
    const int x1 = std::min(x0 + 1, width - 1);
    const int y1 = std::min(y0 + 1, height - 1);
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    auto sample = [&](int px, int py) {
        const std::uint8_t* row = data + std::int64_t(py) * bytesPerRow;
        const std::int64_t index = std::int64_t(px) * channels + channel;
        // Two-byte samples are read through memcpy, which needs no alignment, and scaled by 65535;
        // one-byte samples are scaled by 255.
        if (wide) {
            std::uint16_t v;
            std::memcpy(&v, row + index * 2, sizeof v);
            return float(v) / 65535.0f;
        }
        return float(row[index]) / 255.0f;
    };
    const float top = sample(x0, y0) + (sample(x1, y0) - sample(x0, y0)) * fx;
    const float bottom = sample(x0, y1) + (sample(x1, y1) - sample(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

MakeupShape makeMakeupShape(const std::optional<FaceTracker::Frame>& frame, const MakeupSettings& settings) {
    MakeupShape shape{};
    // !(visibility > 0) also turns away a NaN visibility.
    if (!frame || !(frame->visibility > 0.0f)) return shape;
    const Landmarks& l = frame->landmarks;
    const float size = l.faceSize;
    const float visibility = frame->visibility;
    addLips(shape, l, size, visibility, settings);
    addBlush(shape, l, size, visibility, settings);
    addBrows(shape, l, size, visibility, settings);
    addContour(shape, l, size, visibility, settings);
    // The liner scales by eye width, so it takes no face size.
    addLiner(shape, l, visibility, settings);
    return shape;
}

void snapLids(MakeupShape& shape, const CameraPlanes& planes, float faceSize, LidSnapState& state) {
    // Without liner or lashes, a usable face size or a luma plane, the carried offsets are reset
    // so the next snap starts afresh.
    if ((shape.linerStrength <= 0.0f && shape.lashStrength <= 0.0f) || !(faceSize > 0.0f) ||
        planes.lumaPlane.data == nullptr) {
        state = LidSnapState{};
        return;
    }
    // Counts are capped at kLinerPoints, the length of the offset arrays.
    snapLid(shape.linerLeft, std::min(shape.linerCountLeft, qls::kLinerPoints), shape.eyeUp, planes, faceSize,
            state.left, state.leftValid);
    snapLid(shape.linerRight, std::min(shape.linerCountRight, qls::kLinerPoints), shape.eyeUp, planes,
            faceSize, state.right, state.rightValid);
    // The boxes are rebuilt around the moved points before the wings grow them, and the wings are
    // rebuilt from the snapped outer corner.
    const float margin = linerMargin(shape);
    shape.linerBoxLeft =
        boxOf(shape.linerLeft, std::clamp(shape.linerCountLeft, 0, qls::kLinerPoints), margin);
    shape.linerBoxRight =
        boxOf(shape.linerRight, std::clamp(shape.linerCountRight, 0, qls::kLinerPoints), margin);
    if (shape.wingOn > 0.0f) {
        buildWing(shape, shape.linerLeft, shape.linerCountLeft, shape.wingReachLeft, shape.wingLeft,
                  shape.linerBoxLeft);
        buildWing(shape, shape.linerRight, shape.linerCountRight, shape.wingReachRight, shape.wingRight,
                  shape.linerBoxRight);
    }
}

} // namespace qlet::face
