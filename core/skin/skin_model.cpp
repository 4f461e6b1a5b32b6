/*
 * Builds and applies the person's skin colour model. detectedFaceRegions turns a detected face box
 * into an oval with holes for the eyes, brows and mouth. sampleFace walks a grid inside that
 * oval's convex hull, reads the Y'CbCr 4:2:0 planes, decodes each point to linear camera colour
 * and converts it to Oklab after exposure, vignette and white balance. estimateSkinModel fits a
 * widened Gaussian to the (a, b) of those colours, and blendSkinModels moves one model toward
 * another. applySkinModel then packs the mean, the inverse covariance and the skin tone's hue and
 * chroma into the pipeline uniforms.
 */
#include "core/skin/skin_model.h"

#include "core/lut/sample.h"

#include <algorithm>
#include <cmath>

namespace qlet::skin {

SkinModel genericSkinModel() {
    return {0.037282467f, 0.05324488f, 0.0010276061f, -0.0002819078f, 0.0008223940f, 0.5f};
}

std::optional<SkinModel> estimateSkinModel(std::vector<qls::float3> samples) {
    constexpr std::size_t kFewest = 50;
    if (samples.size() < kFewest) return std::nullopt;
    // Sorting by x, the Oklab lightness, puts the shadows at the front and the highlights at the
    // back, so each trimmed tenth is a contiguous run at one end.
    std::sort(samples.begin(), samples.end(),
              [](const qls::float3& a, const qls::float3& b) { return a.x < b.x; });
    // The darkest and brightest tenth are shadows, highlights and hair.
    const std::size_t drop = samples.size() / 10;
    const std::size_t first = drop;
    const std::size_t last = samples.size() - drop;
    const std::size_t m = last - first;
    // The trim can undo the first check: 61 samples drop 6 at each end and leave 49, so the
    // smallest input that yields a model is 62 samples (drop 6, m = 50).
    if (m < kFewest) return std::nullopt;
    double sumA = 0, sumB = 0;
    for (std::size_t i = first; i < last; ++i) {
        sumA += samples[i].y;
        sumB += samples[i].z;
    }
    const double meanA = sumA / double(m);
    const double meanB = sumB / double(m);
    // The covariance is the population form, divided by m rather than m − 1.
    double aa = 0, ab = 0, bb = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double da = samples[i].y - meanA;
        const double db = samples[i].z - meanB;
        aa += da * da;
        ab += da * db;
        bb += db * db;
    }
    // Widened by 1.5 in standard deviation, with a floor against a flat patch.
    constexpr double kWiden = 2.25;
    constexpr double kFloor = 0.0001;
    SkinModel model;
    model.meanA = float(meanA);
    model.meanB = float(meanB);
    // The floor is added before widening, so a flat patch still gets 0.000225 on each diagonal. AB
    // gets no floor, so aa·bb ≥ ab² (Cauchy–Schwarz) becomes strictly greater, and the determinant
    // that applySkinModel checks stays positive.
    model.covarianceAA = float((aa / double(m) + kFloor) * kWiden);
    model.covarianceAB = float(ab / double(m) * kWiden);
    model.covarianceBB = float((bb / double(m) + kFloor) * kWiden);
    // A fitted model is fully trusted, while the generic model carries 0.5.
    model.strength = 1.0f;
    return model;
}

SkinModel blendSkinModels(const SkinModel& a, const SkinModel& b, float w) {
    // With w = 0 the result is a and with w = 1 it is b; w is not clamped. For example, meanA 0.02
    // toward 0.04 at w = 0.25 gives 0.025.
    auto mix = [w](float x, float y) { return x + (y - x) * w; };
    return {mix(a.meanA, b.meanA),
            mix(a.meanB, b.meanB),
            mix(a.covarianceAA, b.covarianceAA),
            mix(a.covarianceAB, b.covarianceAB),
            mix(a.covarianceBB, b.covarianceBB),
            mix(a.strength, b.strength)};
}

void applySkinModel(qls::PipelineUniforms& uniforms, const SkinModel& model) {
    // This is the determinant of the 2×2 covariance. The inverse is [[BB, −AB], [−AB, AA]] / d,
    // packed below as (BB/d, −AB/d, AA/d) with the strength in w.
    const double d = double(model.covarianceAA) * double(model.covarianceBB) -
                     double(model.covarianceAB) * double(model.covarianceAB);
    // A non-positive strength or a singular covariance zeros the mean and the inverse and returns
    // early, leaving skinToneHue and skinToneChroma as they were.
    if (model.strength <= 0.0f || d <= 0.0) {
        uniforms.skinMean = qls::float2(0.0f, 0.0f);
        uniforms.skinInverseCov = qls::float4(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    uniforms.skinMean = qls::float2(model.meanA, model.meanB);
    uniforms.skinInverseCov =
        qls::float4(float(double(model.covarianceBB) / d), float(-double(model.covarianceAB) / d),
                    float(double(model.covarianceAA) / d), model.strength);
    // Where the skin lands after the skin zone's own exposure, white balance and saturation.
    const qls::float3 rgb = qls::oklabToLinear(qls::float3(0.7f, model.meanA, model.meanB));
    const qls::float3 lab = qls::linearToOklab(qls::mul(uniforms.zoneSkin, rgb));
    // The hue is atan2(b, a) in degrees, folded into 0..360. For example, a = b = 0.03 gives 45°,
    // and (0, −0.03) gives −90°, which becomes 270°.
    float hue = std::atan2(lab.z, lab.y) * 180.0f / 3.14159265358979f;
    if (hue < 0.0f) hue += 360.0f;
    uniforms.skinToneHue = hue;
    uniforms.skinToneChroma = uniforms.zoneSkinSaturation * std::sqrt(lab.y * lab.y + lab.z * lab.z);
}

namespace {

// Returns the z component of (a − o) × (b − o). It is zero for collinear points, and its sign
// tells which way o→a→b turns.
float cross(qls::float2 o, qls::float2 a, qls::float2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Even-odd rule.
bool inside(const std::vector<qls::float2>& polygon, float x, float y) {
    // A ray is cast toward +x and crossings are counted; j trails i, so every edge, including the
    // closing one from the last vertex to the first, is tested once. The straddle test skips
    // horizontal edges, so the division never meets b.y == a.y.
    bool in = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const qls::float2 a = polygon[i];
        const qls::float2 b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

} // namespace

float readPlane(const std::uint8_t* row, int column, int components, int component, bool sixteenBit) {
    // The index counts elements, not bytes; sixteen-bit planes double it to a byte offset. The
    // value is copied out with copy_n rather than through a uint16_t pointer, so the row needs no
    // 2-byte alignment, and the word is read in native byte order.
    const std::size_t index = std::size_t(column) * std::size_t(components) + std::size_t(component);
    if (sixteenBit) {
        std::uint16_t word;
        std::copy_n(row + index * 2, 2, reinterpret_cast<std::uint8_t*>(&word));
        return float(word) / 65535.0f;
    }
    return float(row[index]) / 255.0f;
}

std::vector<qls::float2> convexHull(std::vector<qls::float2> points) {
    if (points.size() < 3) return points;
    // The points are sorted by x, then y, as the monotone chain requires. Equal points end up
    // adjacent and are dropped as collinear (cross = 0).
    std::sort(points.begin(), points.end(),
              [](qls::float2 a, qls::float2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The hull array is sized 2n because the lower and upper chains can together push at most that
    // many points.
    std::vector<qls::float2> hull(points.size() * 2);
    std::size_t k = 0;
    // The lower chain: any point that would make a non-left turn (cross ≤ 0) is popped.
    for (const qls::float2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // For the upper chain, i starts at n − 2 because the last point already ends the lower chain.
    // `lower` stops the pops from eating into the lower chain. If every point is collinear the
    // result has two points, which sampleFace rejects.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const qls::float2 p = points[i];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    hull.resize(k - 1); // the last point is the first again
    return hull;
}

FaceRegions detectedFaceRegions(qls::float2 center, float width, float height, qls::float2 rightEye,
                                qls::float2 leftEye, qls::float2 mouth) {
    FaceRegions regions;
    // The negated comparisons also reject a NaN width or height, which returns empty regions.
    if (!(width > 0.0f) || !(height > 0.0f)) return regions;
    // The oval sits a little low in the box, whose top reaches the hairline.
    constexpr int kOvalPoints = 36;
    const qls::float2 middle(center.x, center.y + 0.05f * height);
    // Point k sits at angle 2πk/36 clockwise from the top (y grows down). Point 0 is the top of
    // the oval and point 18 (angle π) is the bottom, matching the points faceAxis takes. The radii
    // are 0.36 of the width and 0.40 of the height.
    for (int k = 0; k < kOvalPoints; ++k) {
        const float angle = 6.2831855f * float(k) / float(kOvalPoints);
        regions.outline.emplace_back(middle.x + 0.36f * width * std::sin(angle),
                                     middle.y - 0.40f * height * std::cos(angle));
    }
    const auto box = [](float left, float top, float right, float bottom) {
        return std::vector<qls::float2>{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    };
    // Each eye gets two boxes: a square of half-side 0.09w around the eye, and a 0.26w-wide band
    // from 0.17h to 0.07h above it for the brow.
    for (const qls::float2 eye : {rightEye, leftEye}) {
        const float r = 0.09f * width;
        regions.holes.push_back(box(eye.x - r, eye.y - r, eye.x + r, eye.y + r));
        regions.holes.push_back(box(eye.x - 0.13f * width, eye.y - 0.17f * height, eye.x + 0.13f * width,
                                    eye.y - 0.07f * height));
    }
    regions.holes.push_back(box(mouth.x - 0.18f * width, mouth.y - 0.07f * height, mouth.x + 0.18f * width,
                                mouth.y + 0.07f * height));
    return regions;
}

std::vector<qls::float3> sampleFace(const FaceRegions& regions, const CameraPlanes& planes,
                                    const qls::CameraFrameParams& params,
                                    const qls::PipelineUniforms& uniforms, const lut::CubeLut* inputLut,
                                    std::vector<FaceSample>& faceSamples) {
    std::vector<qls::float3> colours;
    // Only the hull of the outline is sampled, so concave parts of an outline are filled in.
    const std::vector<qls::float2> hull = convexHull(regions.outline);
    if (hull.size() < 3 || planes.luma == nullptr || planes.chroma == nullptr || planes.width < 1 ||
        planes.height < 1)
        return colours;
    // Holes grow by 35 % around their centroid, so eyes, brows and lips stay out with a margin.
    std::vector<std::vector<qls::float2>> holes;
    for (const auto& outline : regions.holes) {
        std::vector<qls::float2> hole = convexHull(outline);
        if (hole.size() < 3) continue;
        // The centre is the mean of the hull's vertices, not its area centroid.
        qls::float2 centre;
        for (const qls::float2& p : hole) {
            centre.x += p.x;
            centre.y += p.y;
        }
        centre.x /= float(hole.size());
        centre.y /= float(hole.size());
        for (qls::float2& p : hole) {
            p.x = centre.x + (p.x - centre.x) * 1.35f;
            p.y = centre.y + (p.y - centre.y) * 1.35f;
        }
        holes.push_back(std::move(hole));
    }
    const float W = float(planes.width);
    const float H = float(planes.height);
    // Starting min at W, H and max at 0 lets the first hull point set each bound, and the bounds
    // are then clamped into the plane.
    float minX = W, minY = H, maxX = 0, maxY = 0;
    for (const qls::float2& p : hull) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    maxX = std::min(maxX, W - 1.0f);
    maxY = std::min(maxY, H - 1.0f);
    minX = std::max(minX, 0.0f);
    minY = std::max(minY, 0.0f);
    // A face wholly or almost wholly off the frame leaves no box area after clamping and returns
    // no samples.
    if (!(maxX > minX) || !(maxY > minY)) return colours;
    // About 1200 grid points in the box, never closer than 2 pixels.
    const float step = std::max(std::sqrt((maxX - minX) * (maxY - minY) / 1200.0f), 2.0f);
    const qls::float2 size(W, H);
    for (float y = minY; y <= maxY; y += step) {
        for (float x = minX; x <= maxX; x += step) {
            if (!inside(hull, x, y)) continue;
            bool inHole = false;
            for (const auto& hole : holes)
                if (inside(hole, x, y)) {
                    inHole = true;
                    break;
                }
            if (inHole) continue;
            // Truncation is in range because x ≤ maxX ≤ W − 1. Chroma is halved in both directions
            // for 4:2:0, and each chroma element is a (Cb, Cr) pair, hence 2 components.
            const int column = int(x);
            const int row = int(y);
            const std::uint8_t* lumaRow = planes.luma + std::size_t(row) * planes.lumaBytesPerRow;
            const std::uint8_t* chromaRow = planes.chroma + std::size_t(row / 2) * planes.chromaBytesPerRow;
            const qls::float3 codes(readPlane(lumaRow, column, 1, 0, planes.sixteenBit),
                                    readPlane(chromaRow, column / 2, 2, 0, planes.sixteenBit),
                                    readPlane(chromaRow, column / 2, 2, 1, planes.sixteenBit));
            const qls::float3 encoded =
                qls::ycbcrToRgb(qls::ycbcrExpand(codes, params.ycbcrRange), params.kr, params.kb);
            const qls::float3 camera = lut::decodeCamera(encoded, params, inputLut);
            // The stored position is the pixel centre. The face sample keeps the colour before
            // exposure, vignette and white balance, while `colours` gets it after them.
            const qls::float2 centre(x + 0.5f, y + 0.5f);
            faceSamples.push_back({camera, centre});
            const float radius = qls::vignetteRadius(centre, size, uniforms);
            const float gain =
                uniforms.exposureGain *
                (1.0f + uniforms.vignetteAmount * qls::smoothstep(uniforms.vignetteStart, 1.0f, radius));
            const qls::float3 balanced = qls::mul(uniforms.whiteBalance, camera * gain);
            // Each pushed colour follows its face sample, so appended entries of faceSamples line
            // up with `colours` by index. faceSamples is appended to, not cleared.
            colours.push_back(qls::linearToOklab(balanced));
        }
    }
    return colours;
}

} // namespace qlet::skin
