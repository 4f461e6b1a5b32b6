/*
 * Formats one FaceLogRow as a CSV line whose columns follow kFaceLogHeader.
 */
#include "core/face/face_log.h"

#include "core/text/printed.h"

namespace qlet::face {

std::string faceLogLine(const FaceLogRow& row) {
    constexpr const char* kFormat = "%.4f,%d,%d,%d,%d,%.3f,%.0f,%.1f,%.1f,%d\n";
    // The arguments must stay in the header's column order, and the bools are passed as int to
    // match %d.
    return printedWithPoint(kFormat, row.time, int(row.visionRan), int(row.visionFace),
                            int(row.cropFromVision), int(row.meshFound), row.meshScore, row.cropSide,
                            row.milliseconds, row.checkMilliseconds, int(row.visionReset));
}

} // namespace qlet::face
