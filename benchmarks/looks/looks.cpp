/*
 * Builds the uniforms and the makeup shape the benchmarks grade with. The heavy and typical
 * settings lists go through uniformsOfSettings, while the new style is buildUniforms of empty
 * inputs plus the skin model. syntheticFace draws each landmark outline as an ellipse arc scaled
 * by 0.6 of the frame's height around the frame's centre. fullMakeupShape hands that face, fully
 * visible, to makeMakeupShape with its makeup strengths at 0.8.
 */
#include "benchmarks/looks/looks.h"

#include "core/face/makeup_shape.h"
#include "core/pipeline/every_stage_look.h"
#include "core/pipeline/uniforms.h"
#include "core/style/setting_keys.h"

#include <cmath>
#include <string>
#include <vector>

namespace tavrilo::bench {

std::span<const std::pair<std::string, int>> heavyLookSettings() {
    return qlet::pipeline::everyStageLookSettings();
}

// benchmarks/app/under_xvfb.sh starts the application in the same look: keep the two alike.
std::span<const std::pair<std::string, int>> typicalLookSettings() {
    // Static, so the returned span still points at live storage after the call returns.
    static const std::vector<std::pair<std::string, int>> settings = {
        {"exposure", 15}, {"temperature", 20}, {"tint", 5}, {"contrast", 25}, {"saturation", 15}};
    return settings;
}

void addSkinModel(qls::PipelineUniforms& u) { qlet::pipeline::addTypicalSkinModel(u); }

qls::PipelineUniforms newStyleUniforms() {
    qls::PipelineUniforms u = qlet::pipeline::buildUniforms({}, {});
    addSkinModel(u);
    return u;
}

qls::PipelineUniforms heavyLookUniforms() { return qlet::pipeline::uniformsOfSettings(heavyLookSettings()); }

qls::PipelineUniforms typicalLookUniforms() {
    return qlet::pipeline::uniformsOfSettings(typicalLookSettings());
}

namespace {

// Points on an ellipse around (cx, cy) from angle a0 to a1 (degrees; y down), `count` of them.
std::vector<qls::float2> arc(float cx, float cy, float rx, float ry, float a0, float a1, int count,
                             bool closed) {
    std::vector<qls::float2> points;
    for (int i = 0; i < count; ++i) {
        // A closed ring divides by count so its last point stops one step short of the first
        // instead of repeating it (36 points over 360 degrees, 10 apart); an open arc divides by
        // count - 1 so it ends exactly on a1.
        const float t = closed ? float(i) / float(count) : float(i) / float(count - 1);
        const float a = (a0 + (a1 - a0) * t) * 3.14159265f / 180.0f;
        points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return points;
}

} // namespace

qlet::face::Landmarks syntheticFace(int width, int height) {
    using L = qlet::face::Landmarks;
    const float s = 0.6f * float(height);
    const float cx = float(width) / 2;
    const float cy = float(height) / 2;
    L l;
    l.faceSize = s;
    // Starts at -90 degrees, which is the top of the face because y grows downward.
    l[L::faceOval] = arc(cx, cy, 0.4f * s, 0.55f * s, -90.0f, 270.0f, 36, true);
    // A full turn starting at 180 degrees, the left mouth corner.
    l[L::outerLips] = arc(cx, cy + 0.3f * s, 0.12f * s, 0.05f * s, 180.0f, 540.0f, 20, true);
    l[L::innerLips] = arc(cx, cy + 0.3f * s, 0.1f * s, 0.015f * s, 180.0f, 540.0f, 20, true);
    for (int side = 0; side < 2; ++side) {
        const float ex = cx + (side == 0 ? -0.17f : 0.17f) * s;
        const float ey = cy - 0.08f * s;
        // Lids and brows from the outer end: the frame's left eye from 180 degrees, the right from 0.
        const float outer = side == 0 ? 180.0f : 0.0f;
        l[side == 0 ? L::leftEye : L::rightEye] = arc(ex, ey, 0.08f * s, 0.03f * s, 0.0f, 360.0f, 16, true);
        // Both arcs pass through the top of the ellipse: 180 to 360 via 270 on the left, 0 to -180
        // via -90 on the right, so each lid and brow runs over the eye from its outer corner
        // inward.
        l[side == 0 ? L::leftUpperLid : L::rightUpperLid] =
            arc(ex, ey, 0.08f * s, 0.035f * s, outer, side == 0 ? 360.0f : -180.0f, 9, false);
        l[side == 0 ? L::leftBrowTop : L::rightBrowTop] =
            arc(ex, ey - 0.06f * s, 0.1f * s, 0.04f * s, outer, side == 0 ? 360.0f : -180.0f, 5, false);
        l[side == 0 ? L::leftBrowBottom : L::rightBrowBottom] =
            arc(ex, ey - 0.04f * s, 0.1f * s, 0.035f * s, outer, side == 0 ? 360.0f : -180.0f, 5, false);
    }
    l[L::nose] = {{cx - 0.04f * s, cy - 0.02f * s},
                  {cx - 0.06f * s, cy + 0.12f * s},
                  {cx + 0.04f * s, cy - 0.02f * s},
                  {cx + 0.06f * s, cy + 0.12f * s}};
    return l;
}

qls::MakeupShape fullMakeupShape(int width, int height) {
    qlet::face::FaceTracker::Frame face;
    // Full visibility.
    face.visibility = 1.0f;
    face.landmarks = syntheticFace(width, height);
    qlet::face::MakeupSettings m;
    m.lipsStrength = m.blushStrength = m.browStrength = m.linerStrength = m.lashStrength = 0.8f;
    m.wingLength = 0.8f;
    m.contourStrength = 0.8f;
    return qlet::face::makeMakeupShape(face, m);
}

} // namespace tavrilo::bench
