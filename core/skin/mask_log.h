// The rows of the skin-mask diagnostics log ("mask.csv", no header): how the smoothed skin map moves
// between segmentations ("m" rows) and where the tracked face is meanwhile ("f" rows), so a mask that
// lags or drifts behind the face can be seen afterwards.
#pragma once

#include "core/skin/skin_masks.h"
#include "core/skin/skin_model.h"
#include "qls_compat.h"

#include <span>
#include <string>

namespace qlet::skin {

// One "m" row, written after each upload of the smoothed maps.
struct MaskLogRow {
    double time = 0.0;   // wall clock, seconds
    double column = 0.0; // the skin map's mean column weighted by skin; 0 when the map sums to 0 or less
    double row = 0.0;    // and mean row
    double sum = 0.0;    // of all skin values
    double change = 0.0; // mean absolute difference per cell to the previous "m" row's map; 0 in the first
    SkinModel model;     // the skin model in force (mean a, mean b and aa covariance are written)
};

// Measures the smoothed skin map of `maps` against the skin map of the previous "m" row, `previous`,
// which is empty for the first row.
MaskLogRow maskLogRow(double time, const SkinMaps& maps, std::span<const float> previous,
                      const SkinModel& model);

// The "m" row as one line of the log, newline included.
std::string maskLogLine(const MaskLogRow& row);

// The mean of the points (their sum divided by their count, at least 1).
qls::float2 meanPoint(std::span<const qls::float2> points);

// The "f" row: the wall-clock time and the mean of the tracked face oval's points, newline included.
std::string maskLogFaceLine(double time, qls::float2 faceCentre);

} // namespace qlet::skin
