// Small CPU-side values that the perception analyses and depth hand to each other.
#pragma once

#include <vector>

namespace qlet::pipeline {

// A CPU image: width x height values, row by row from the top.
template <class T> struct Plane {
    int width = 0;
    int height = 0;
    std::vector<T> values;
};

// A face rectangle in shares of the frame, origin at the top left.
struct FaceBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// What depth of field focuses on. The tracker that smooths it over time comes with depth of field;
// until then only its result travels.
struct FocusTracker {
    struct Result {
        float far = 0;      // disparity mapped to 0
        float near = 1;     // disparity mapped to 1
        float focus = 0.5f; // the focus, 0..1 between far and near
    };
};

} // namespace qlet::pipeline
