#include "shaders/kernels/gamut_cusp_table.h"

#include "qls_gamut.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace qlet::kernels {

namespace {

using Table = GamutCuspTable;

constexpr int countSegments() {
    int sum = 0;
    for (int n : Table::kSegmentsPerPiece)
        sum += n;
    return sum;
}
static_assert(countSegments() == Table::kSegments);

qls::float2 directionAt(double angle) { return qls::float2(float(std::cos(angle)), float(std::sin(angle))); }

int regionAt(double angle) {
    const qls::float2 d = directionAt(angle);
    const bool red = qls::oklabRedRegion(d.x, d.y);
    return red ? 0 : qls::oklabGreenRegion(d.x, d.y, red) ? 1 : 2;
}

// The channel at one in the cusp's colour.
int brightestAt(double angle) {
    const qls::float2 d = directionAt(angle);
    const float s = qls::oklabMaxSaturation(d.x, d.y);
    const qls::float3 rgb = qls::oklabToLinear(qls::float3(1.0f, s * d.x, s * d.y));
    return rgb.x >= rgb.y && rgb.x >= rgb.z ? 0 : rgb.y >= rgb.z ? 1 : 2;
}

// The angle between lo and hi where key changes, to well below a float's resolution.
template <class Key> double edgeBetween(double lo, double hi, const Key& key) {
    const int atLo = key(lo);
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        (key(mid) == atLo ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Every angle in [from, to) where key changes, looking at steps of a quarter degree.
template <class Key, size_t kMost>
int edgesIn(double from, double to, const Key& key, double (&edges)[kMost]) {
    const double step = std::numbers::pi / 720.0;
    int count = 0;
    for (double lo = from; lo < to; lo += step) {
        const double hi = std::fmin(lo + step, to);
        if (key(lo) != key(hi) && count < int(kMost)) edges[count++] = edgeBetween(lo, hi, key);
    }
    return count;
}

// The cubic in t through the cusp at four Chebyshev nodes of the segment from angle `middle` +
// asin(sine0) to asin(sine1): no node lies on the segment's ends, which may be a region's edge.
void fitSegment(double middle, double sine0, double sine1, Table& table, int segment) {
    constexpr int kNodes = 4;
    double m[kNodes][kNodes + 2];
    for (int k = 0; k < kNodes; ++k) {
        const double t = 0.5 - 0.5 * std::cos((2 * k + 1) * std::numbers::pi / (2 * kNodes));
        const double angle = middle + std::asin(sine0 + t * (sine1 - sine0));
        const qls::float2 d = directionAt(angle);
        const qls::float2 cusp = qls::oklabCusp(d.x, d.y);
        for (int j = 0; j < kNodes; ++j)
            m[k][j] = std::pow(t, j);
        m[k][kNodes] = cusp.x;
        m[k][kNodes + 1] = cusp.y;
    }
    // Gaussian elimination with partial pivoting on the Vandermonde system, both right-hand sides.
    for (int col = 0; col < kNodes; ++col) {
        int pivot = col;
        for (int row = col + 1; row < kNodes; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
        std::swap(m[col], m[pivot]);
        for (int row = 0; row < kNodes; ++row) {
            if (row == col) continue;
            const double f = m[row][col] / m[col][col];
            for (int j = col; j < kNodes + 2; ++j)
                m[row][j] -= f * m[col][j];
        }
    }
    for (int j = 0; j < kNodes; ++j) {
        const std::uint64_t lightness = std::bit_cast<std::uint32_t>(float(m[j][kNodes] / m[j][j]));
        const std::uint64_t chroma = std::bit_cast<std::uint32_t>(float(m[j][kNodes + 1] / m[j][j]));
        table.cubics[j][segment] = lightness | chroma << 32;
    }
}

// The piece from angle `from` to `to` (counterclockwise), its segments from `segment` on.
void addPiece(Table& table, int piece, double from, double to, int& segment) {
    const int count = Table::kSegmentsPerPiece[piece];
    const double middle = 0.5 * (from + to);
    const double halfSine = std::sin(0.5 * (to - from));
    table.middleA[piece] = float(std::cos(middle));
    table.middleB[piece] = float(std::sin(middle));
    table.start[piece] = float(-halfSine);
    table.segmentsPerSine[piece] = float(count / (2.0 * halfSine));
    table.firstSegment[piece] = float(segment);
    table.lastSegment[piece] = float(count - 1);
    const double step = 2.0 * halfSine / count;
    for (int i = 0; i < count; ++i, ++segment)
        fitSegment(middle, -halfSine + i * step, -halfSine + (i + 1) * step, table, segment);
}

Table build() {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    constexpr int kRed = 0;
    Table table{};
    // Where each region begins, counterclockwise.
    double edges[Table::kRegions] = {};
    [[maybe_unused]] const int found = edgesIn(0.0, kTurn, regionAt, edges);
    assert(found == Table::kRegions);
    double regionStart[Table::kRegions] = {};
    for (double edge : edges)
        regionStart[regionAt(edge + 1e-6)] = edge;
    int segment = 0;
    for (int region = 0; region < Table::kRegions; ++region) {
        // A region ends where the next one counterclockwise begins.
        const double from = regionStart[region];
        double to = from + kTurn;
        for (double other : regionStart)
            to = std::fmin(to, other > from ? other : other + kTurn);
        double secondary[1] = {};
        [[maybe_unused]] const int corners = edgesIn(from + 1e-6, to - 1e-6, brightestAt, secondary);
        assert(corners == 1);
        table.secondaryA[region] = float(std::cos(secondary[0]));
        table.secondaryB[region] = float(std::sin(secondary[0]));
        int piece = Table::kFirstPiece[region];
        addPiece(table, piece++, from, secondary[0], segment);
        if (region == kRed) {
            // The red region ends at the blue primary.
            const double approach = to - Table::kBlueApproachDegrees * std::numbers::pi / 180.0;
            table.blueApproachA = float(std::cos(approach));
            table.blueApproachB = float(std::sin(approach));
            addPiece(table, piece++, secondary[0], approach, segment);
            addPiece(table, piece++, approach, to, segment);
        } else {
            addPiece(table, piece++, secondary[0], to, segment);
        }
    }
    assert(segment == Table::kSegments);
    return table;
}

} // namespace

const GamutCuspTable& gamutCuspTable() {
    static const GamutCuspTable table = build();
    return table;
}

} // namespace qlet::kernels
