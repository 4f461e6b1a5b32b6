// One row of the face-tracking diagnostics log ("face.csv"): what each analysis did and how long it took.
#pragma once

#include <string>

namespace qlet::face {

inline constexpr const char* kFaceLogHeader =
    "time,vision_ran,vision_face,crop_from_vision,mesh_found,mesh_score,crop_side,ms,vision_check_ms,"
    "vision_reset\n";

struct FaceLogRow {
    double time = 0.0;              // frame time, seconds
    bool visionRan = false;         // the face detector ran to find a crop
    bool visionFace = false;        // and found a face
    bool cropFromVision = false;    // the crop came from the detector
    bool meshFound = false;         // landmarks were found
    double meshScore = -1.0;        // -1 when the mesh did not run
    double cropSide = 0.0;          // after the mesh step, frame pixels
    double milliseconds = 0.0;      // the analysis
    double checkMilliseconds = 0.0; // the face-box check, 0 when it did not run
    bool visionReset = false;       // the face-box check replaced the crop
};

// The row as one line of the log, newline included.
std::string faceLogLine(const FaceLogRow& row);

} // namespace qlet::face
