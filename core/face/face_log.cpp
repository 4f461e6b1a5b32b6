#include "core/face/face_log.h"

#include <cstdio>

namespace qlet::face {

std::string faceLogLine(const FaceLogRow& row) {
    constexpr const char* kFormat = "%.4f,%d,%d,%d,%d,%.3f,%.0f,%.1f,%.1f,%d\n";
    auto print = [&](char* to, std::size_t size) {
        return std::snprintf(to, size, kFormat, row.time, int(row.visionRan), int(row.visionFace),
                             int(row.cropFromVision), int(row.meshFound), row.meshScore, row.cropSide,
                             row.milliseconds, row.checkMilliseconds, int(row.visionReset));
    };
    const int length = print(nullptr, 0);
    if (length <= 0) return {};
    std::string line(std::size_t(length) + 1, '\0');
    print(line.data(), line.size());
    line.pop_back();
    return line;
}

} // namespace qlet::face
