/*
 * Builds the rows of the mask diagnostics log. An "m" row measures a skin map's total,
 * skin-weighted mean column and row, and mean per-cell change against the previous map. It is then
 * formatted together with three numbers of the skin model. An "f" row formats a time and one
 * point, which meanPoint can give as the mean of a point set.
 */
#include "core/skin/mask_log.h"

#include "core/text/printed.h"
#include <algorithm>
#include <cmath>

namespace qlet::skin {

MaskLogRow maskLogRow(double time, const SkinMaps& maps, std::span<const float> previous,
                      const SkinModel& model) {
    MaskLogRow out;
    out.time = time;
    out.model = model;
    const std::span<const float> skin = maps.skin;
    // Clamped to at least 1 so the column and row arithmetic never divides by zero. Cell i lies at
    // column i % size and row i / size; with size 256, cell 513 is column 1, row 2.
    const std::size_t size = std::size_t(std::max(maps.size, 1));
    double sum = 0.0, columns = 0.0, rows = 0.0, change = 0.0;
    // The change is measured only against a previous map of exactly the same cell count; otherwise
    // it stays 0, as in the first row.
    const bool compare = !previous.empty() && previous.size() == skin.size();
    for (std::size_t i = 0; i < skin.size(); ++i) {
        const double v = skin[i];
        sum += v;
        columns += v * double(i % size);
        rows += v * double(i / size);
        if (compare) change += std::fabs(v - double(previous[i]));
    }
    out.sum = sum;
    // A map summing to 0 or less leaves column and row at 0 instead of dividing by that sum.
    if (sum > 0.0) {
        out.column = columns / sum;
        out.row = rows / sum;
    }
    if (compare) out.change = change / double(skin.size());
    return out;
}

std::string maskLogLine(const MaskLogRow& row) {
    // The fields are, in order: time, column, row, sum, change, mean a, mean b and the aa
    // covariance.
    return printedWithPoint("m,%.4f,%.2f,%.2f,%.1f,%.5f,%.4f,%.4f,%.6f\n", row.time, row.column, row.row,
                            row.sum, row.change, double(row.model.meanA), double(row.model.meanB),
                            double(row.model.covarianceAA));
}

qls::float2 meanPoint(std::span<const qls::float2> points) {
    double x = 0.0, y = 0.0;
    for (const qls::float2& p : points) {
        x += p.x;
        y += p.y;
    }
    // An empty span divides by 1 and gives (0, 0).
    const double count = double(points.empty() ? 1 : points.size());
    return qls::float2(float(x / count), float(y / count));
}

std::string maskLogFaceLine(double time, qls::float2 faceCentre) {
    return printedWithPoint("f,%.4f,%.2f,%.2f\n", time, double(faceCentre.x), double(faceCentre.y));
}

} // namespace qlet::skin
