/*
 * Turns the smoothed segmentation maps into a mask of four bytes per cell. The first two bytes
 * hold skin, the third holds body skin, and the fourth holds the complement of any keep-out
 * regions. The 36-point face outline is filled by scanline and softened with a repeated separable
 * box blur; inside it, skin is raised where there is little hair. The older maps are warped by a
 * turn, scale and shift so their face axis lines up with the current one, an effect that fades out
 * beyond the face's ellipse. Working rows live in per-thread scratch. maskEdgeShare and
 * softenSkinEdge set how wide the skin map's soft edge is.
 */
#include "core/skin/skin_masks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qlet::skin {

namespace {

// Working rows of the compositions on this thread, kept so a composition allocates nothing once
// the sizes are known.
struct Scratch {
    std::vector<float> line;
    std::vector<float> sums;
    std::vector<float> copy;
    // The x positions, in cells, where one scanline cuts an outline.
    std::vector<float> crossings;
    // Stays filled after fillOutlines so composeSkinMasks can read it in its cell loop.
    std::vector<float> keepOutFill;
};

Scratch& scratch() {
    // One Scratch per thread, so compositions running on different threads never share rows.
    thread_local Scratch s;
    return s;
}

// One running-sum box pass of radius r along every row, in place; positions outside the grid take the
// nearest edge value. Each row is padded with its edge values, so the sums read without clamping.
void boxRows(std::vector<float>& grid, int size, int radius, std::vector<float>& line) {
    // The last slot lets the final slide read `line[size + 2r]` without leaving the buffer.
    line.resize(std::size_t(size) + 2 * std::size_t(radius) + 1);
    const float scale = 1.0f / float(2 * radius + 1);
    for (int k = 0; k < size; ++k) {
        float* row = grid.data() + std::size_t(k) * std::size_t(size);
        // line[j] is the row's value at j - radius.
        std::fill(line.begin(), line.begin() + radius, row[0]);
        std::copy(row, row + size, line.begin() + radius);
        std::fill(line.begin() + radius + size, line.end(), row[size - 1]);
        float sum = 0.0f;
        // The first window covers the row's values at -r..r around position 0.
        for (int j = 0; j <= 2 * radius; ++j)
            sum += line[std::size_t(j)];
        for (int i = 0; i < size; ++i) {
            row[i] = sum * scale;
            // Slides the window: the value at i + r + 1 enters and the value at i - r leaves.
            sum += line[std::size_t(i + 2 * radius + 1)] - line[std::size_t(i)];
        }
    }
}

// The same pass along every column, with the columns' running sums advanced a whole row at a time
// (each column's sum takes the same values in the same order as one column at a time would).
void boxColumns(std::vector<float>& grid, int size, int radius, std::vector<float>& sums,
                std::vector<float>& copy) {
    const std::size_t n = std::size_t(size);
    // The sums read this unmodified copy while `grid` is overwritten row by row.
    copy.assign(grid.begin(), grid.end());
    sums.assign(n, 0.0f);
    const float scale = 1.0f / float(2 * radius + 1);
    // Clamping the row index repeats the edge rows beyond the grid.
    auto row = [&](int i) { return copy.data() + std::size_t(std::clamp(i, 0, size - 1)) * n; };
    float* s = sums.data();
    for (int i = -radius; i <= radius; ++i) {
        const float* in = row(i);
        for (std::size_t k = 0; k < n; ++k)
            s[k] += in[k];
    }
    for (int i = 0; i < size; ++i) {
        float* out = grid.data() + std::size_t(i) * n;
        const float* enter = row(i + radius + 1);
        const float* leave = row(i - radius);
        for (std::size_t k = 0; k < n; ++k) {
            out[k] = s[k] * scale;
            s[k] += enter[k] - leave[k];
        }
    }
}

// Two box passes in each direction give a triangle-shaped kernel rather than a flat one.
void boxBlur(std::vector<float>& grid, int size, int rx, int ry) {
    Scratch& s = scratch();
    boxRows(grid, size, rx, s.line);
    boxColumns(grid, size, ry, s.sums, s.copy);
    boxRows(grid, size, rx, s.line);
    boxColumns(grid, size, ry, s.sums, s.copy);
}

int blurRadius(float x) {
    const int r = int(x + 0.5f);
    // Rounds to the nearest integer with a minimum of 1, so 1.4 gives 1 and 2.6 gives 3.
    return r < 2 ? 1 : r;
}

float smoothstep(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Reads in cell-index coordinates, clamped to the grid. At x = 2.25 it mixes cells 2 and 3 with
// weights 0.75 and 0.25.
float bilinear(const std::vector<float>& map, int size, float x, float y) {
    x = std::clamp(x, 0.0f, float(size - 1));
    y = std::clamp(y, 0.0f, float(size - 1));
    const int x0 = int(x);
    const int y0 = int(y);
    const int x1 = std::min(x0 + 1, size - 1);
    const int y1 = std::min(y0 + 1, size - 1);
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    auto at = [&](int cx, int cy) { return map[std::size_t(cy) * std::size_t(size) + std::size_t(cx)]; };
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

} // namespace

float maskEdgeShare(int skinExposure, int restExposure) {
    // Subtracts in 64 bits so extreme settings cannot overflow. A skin exposure of -30 against 20
    // gives a difference of 50 and a share of 0.012 + 0.068 × 0.5 = 0.046. Any difference of 100
    // or more gives about 0.08.
    const float difference = float(std::llabs(std::int64_t(skinExposure) - std::int64_t(restExposure)));
    return 0.012f + 0.067999996f * std::min(difference / 100.0f, 1.0f);
}

void softenSkinEdge(std::vector<float>& map, int size, int frameWidth, int frameHeight, float edgeShare) {
    if (frameHeight < 1 || frameWidth < 1 || size < 3 || map.size() != std::size_t(size) * std::size_t(size))
        return;
    // Both radii are a share of the frame width. Share 0.046 and size 256 give 8.24 cells, hence a
    // radius of 8, across. For a 1280x720 frame they give 14.65 cells, hence 15, down.
    const float x = edgeShare * float(frameWidth) * 0.7f * float(size);
    boxBlur(map, size, blurRadius(x / float(frameWidth)), blurRadius(x / float(frameHeight)));
    // Re-sharpens the blurred edge: values up to 0.1 become 0 and values of 0.9 or more become 1.
    for (float& v : map)
        v = smoothstep(0.1f, 0.9f, v);
}

FaceAxis faceAxis(Outline outline) {
    // Only a 36-point outline has an axis, from point 0 to point 18; anything else gives the
    // default FaceAxis.
    if (outline.size() != 36) return {};
    return {outline[0], outline[18]};
}

void fillOutlines(std::span<const Outline> outlines, int size, float scaleX, float scaleY, float softness,
                  std::vector<float>& out) {
    // The output is reset to zeros on every call.
    out.assign(std::size_t(std::max(size, 0)) * std::size_t(std::max(size, 0)), 0.0f);
    if (size <= 0) return;
    std::vector<float>& crossings = scratch().crossings;
    for (const Outline& outline : outlines) {
        if (outline.size() <= 2) continue;
        for (int r = 0; r < size; ++r) {
            // The scanline runs through the row's centre in frame units; the crossings are scaled
            // back to cells.
            const float y = (float(r) + 0.5f) / scaleY;
            crossings.clear();
            for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
                const qls::float2 pi = outline[i];
                const qls::float2 pj = outline[j];
                // The half-open test counts a vertex on the scanline once and skips horizontal
                // edges, so their zero height is never divided by.
                if ((y < pj.y) != (y < pi.y))
                    crossings.push_back((pi.x + (y - pi.y) / (pj.y - pi.y) * (pj.x - pi.x)) * scaleX);
            }
            std::sort(crossings.begin(), crossings.end());
            // Even-odd filling between pairs of crossings. Several outlines add up as a union,
            // since every covered cell is set to 1.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                // A cell is covered when its centre lies inside the span: crossings 3.2 and 7.6
                // cover cells 3 to 7.
                const int from = std::clamp(int(std::ceil(crossings[k] - 0.5f)), 0, size);
                const int to = std::clamp(int(std::ceil(crossings[k + 1] - 0.5f)), 0, size);
                for (int n = from; n < to; ++n)
                    out[std::size_t(r) * std::size_t(size) + std::size_t(n)] = 1.0f;
            }
        }
    }
    // `softness` is in frame pixels; 0.7 of it, scaled to cells, sets each blur radius.
    boxBlur(out, size, blurRadius(0.7f * softness * scaleX), blurRadius(0.7f * softness * scaleY));
}

void composeSkinMasks(const SkinMaps& maps, int frameWidth, int frameHeight,
                      const std::vector<qls::float2>* faceOutline, const std::optional<FaceAxis>& axisAtMaps,
                      float edgeShare, std::vector<std::uint8_t>& out, std::vector<float>& faceFill,
                      std::span<const Outline> keepOut) {
    const int size = maps.size;
    const std::size_t cells = std::size_t(std::max(size, 0)) * std::size_t(std::max(size, 0));
    // The output always has four bytes per cell; invalid input leaves it all zeros.
    out.resize(cells * 4);
    if (size <= 0 || frameWidth < 1 || frameHeight < 1 || maps.skin.size() != cells) {
        std::fill(out.begin(), out.end(), std::uint8_t(0));
        return;
    }
    const float sx = float(size) / float(frameWidth);
    const float sy = float(size) / float(frameHeight);

    // Without a 36-point outline, `faceFill` is neither filled nor read.
    const bool face = faceOutline != nullptr && faceOutline->size() == 36;
    if (face) {
        const Outline outline(*faceOutline);
        fillOutlines(std::span<const Outline>(&outline, 1), size, sx, sy, edgeShare * float(frameWidth),
                     faceFill);
    }
    std::vector<float>& keepOutFill = scratch().keepOutFill;
    keepOutFill.clear();
    // Keep-out regions are softened by 0.5% of the frame width; the face is softened by the edge
    // share of it.
    if (!keepOut.empty()) fillOutlines(keepOut, size, sx, sy, 0.005f * float(frameWidth), keepOutFill);

    // The face as an ellipse, and the turn and scale that carry the current face axis onto the axis at
    // the maps' time, so the older maps move with the face.
    bool aligned = false;
    // These defaults are the identity turn with no shift, and `aligned` stays false unless the
    // test below passes.
    float c = 1, s = 0, halfLength = 1, halfWidth = 1, h = 1, g = 0, tx = 0, ty = 0;
    qls::float2 m;
    if (face) {
        const qls::float2 p0 = (*faceOutline)[0];
        const qls::float2 p18 = (*faceOutline)[18];
        const qls::float2 a(p18.x - p0.x, p18.y - p0.y);
        const float a2 = a.x * a.x + a.y * a.y;
        // The length is kept at least 1 so `c` and `s` stay finite for a degenerate axis.
        const float length = std::sqrt(std::max(a2, 1.0f));
        c = a.x / length;
        s = a.y / length;
        m = qls::float2((p0.x + p18.x) * 0.5f, (p0.y + p18.y) * 0.5f);
        halfLength = length * 0.5f;
        halfWidth = 1.0f;
        for (const qls::float2& p : *faceOutline)
            halfWidth = std::max(halfWidth, std::abs((p.x - m.x) * s - (p.y - m.y) * c));
        if (axisAtMaps && a2 >= 1.0f) {
            const qls::float2 b(axisAtMaps->end.x - axisAtMaps->start.x,
                                axisAtMaps->end.y - axisAtMaps->start.y);
            // `h` and `g` form the turn and scale that carry axis `a` onto axis `b`; when `b`
            // equals `a`, h = 1 and g = 0. `tx` and `ty` then send point 0 onto the start of the
            // older axis.
            h = (b.x * a.x + b.y * a.y) / a2;
            g = (b.y * a.x - b.x * a.y) / a2;
            const float scale = std::sqrt(h * h + g * g);
            const float mx = (axisAtMaps->start.x + axisAtMaps->end.x) * 0.5f;
            const float my = (axisAtMaps->start.y + axisAtMaps->end.y) * 0.5f;
            const float distance = std::sqrt((m.x - mx) * (m.x - mx) + (m.y - my) * (m.y - my));
            // The maps move only when the scale is between 0.7 and 1.4 and the midpoints lie
            // within 1.5 axis lengths; otherwise every cell reads the maps unmoved.
            aligned = scale > 0.7f && scale < 1.4f && distance < 1.5f * length;
            tx = axisAtMaps->start.x - (h * p0.x - g * p0.y);
            ty = axisAtMaps->start.y - (g * p0.x + h * p0.y);
        }
    }

    // The maps follow the face only inside 1.6 times its ellipse; the cells of the box around that
    // (with a cell and a hundredth to spare for rounding) are the only ones that can move.
    int firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
    if (aligned) {
        // These are the half extents of the bounding box of the face ellipse turned by (c, s),
        // enlarged 1.6 times.
        const float reachX =
            1.6f * 1.01f * std::sqrt(halfWidth * s * halfWidth * s + halfLength * c * halfLength * c);
        const float reachY =
            1.6f * 1.01f * std::sqrt(halfWidth * c * halfWidth * c + halfLength * s * halfLength * s);
        // Not finite (a broken face): every cell is tried, as the test itself decides.
        auto first = [size](float x) { return x > 0.0f ? int(std::min(x, float(size))) : 0; };
        auto end = [size](float x) { return x < float(size) ? std::max(int(std::ceil(x)), 0) : size; };
        firstColumn = first((m.x - reachX) * sx - 1.5f);
        endColumn = end((m.x + reachX) * sx + 1.5f);
        firstRow = first((m.y - reachY) * sy - 1.5f);
        endRow = end((m.y + reachY) * sy + 1.5f);
    }

    // Plain pointers: the byte stores could otherwise alias every vector's own pointer.
    const bool hasHair = maps.hair.size() == cells;
    const float* const skinMap = maps.skin.data();
    const float* const hairMap = hasHair ? maps.hair.data() : nullptr;
    const float* const bodyMap = maps.bodySkin.size() == cells ? maps.bodySkin.data() : nullptr;
    const float* const fill = face ? faceFill.data() : nullptr;
    const float* const keep = keepOutFill.empty() ? nullptr : keepOutFill.data();
    std::uint8_t* const bytes = out.data();
    for (int i = 0; i < size; ++i) {
        const bool rowMoves = i >= firstRow && i < endRow;
        for (int n = 0; n < size; ++n) {
            const std::size_t cell = std::size_t(i) * std::size_t(size) + std::size_t(n);
            // Unmoved, a cell reads the maps at its own centre: exactly its own values.
            float skin = skinMap[cell];
            bool moved = false;
            float readX = 0, readY = 0;
            if (rowMoves && n >= firstColumn && n < endColumn) {
                const float X = float(n) + 0.5f;
                const float Y = float(i) + 0.5f;
                const float fx = X / sx - m.x;
                const float fy = Y / sy - m.y;
                // `u` runs across the axis and `v` along it, each in units of the ellipse's half
                // size, so 1 is the ellipse's border.
                const float u = (fx * s - fy * c) / halfWidth;
                const float v = (fx * c + fy * s) / halfLength;
                // The weight is 1 out to 1.15 ellipse radii and fades to 0 at 1.6.
                const float k = 1.0f - smoothstep(1.15f, 1.6f, std::sqrt(u * u + v * v));
                if (k > 0.0f) {
                    const float Fx = X / sx;
                    const float Fy = Y / sy;
                    // The read point moves from the cell's own centre towards its transformed
                    // position by the weight `k`. The -0.5 turns a centre into the index
                    // coordinates bilinear expects, so the identity transform reads exactly cell
                    // n.
                    readX = X + k * ((h * Fx - g * Fy + tx) * sx - X) - 0.5f;
                    readY = Y + k * ((g * Fx + h * Fy + ty) * sy - Y) - 0.5f;
                    moved = true;
                    skin = bilinear(maps.skin, size, readX, readY);
                }
            }
            if (fill && fill[cell] > 0.0f) {
                // Hair is read at the same moved point as skin, so both maps follow the face
                // together.
                const float hair = !hasHair ? 0.0f
                                   : moved  ? bilinear(maps.hair, size, readX, readY)
                                            : hairMap[cell];
                // Hair of 0.3 or less keeps the full face fill; hair of 0.7 or more removes it.
                // The max only ever raises skin.
                skin = std::max(skin, fill[cell] * (1.0f - smoothstep(0.3f, 0.7f, hair)));
            }
            const float body = bodyMap ? bodyMap[cell] : 0.0f;
            const std::uint8_t skinByte = maskByte(skin);
            bytes[cell * 4 + 0] = skinByte;
            bytes[cell * 4 + 1] = skinByte;
            bytes[cell * 4 + 2] = maskByte(body);
            // Keep-out regions lower the fourth byte; with none, it is 255.
            bytes[cell * 4 + 3] = keep ? maskByte(1.0f - keep[cell]) : 255;
        }
    }
}

} // namespace qlet::skin
