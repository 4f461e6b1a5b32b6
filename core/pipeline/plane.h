// Small CPU-side values that the perception analyses and depth hand to each other.
#pragma once

#include <optional>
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

// What depth of field focuses on: the disparity range of the scene and the disparity in focus,
// smoothed over time. Fed after every depth estimate; the range follows the scene over about ten
// estimates, the focus follows the face with a time constant of 0.4 s whatever the estimate rate.
class FocusTracker {
public:
    struct Result {
        float far = 0;      // disparity mapped to 0
        float near = 1;     // disparity mapped to 1
        float focus = 0.5f; // the focus, 0..1 between far and near
    };

    // The next update starts afresh from its own samples.
    void reset() { initialized_ = false; }
    // `personMask` may be null or empty; `time` in seconds. An empty disparity plane changes nothing
    // and gives the current result.
    Result update(const Plane<float>& disparity, const Plane<float>* personMask,
                  const std::optional<FaceBox>& face, double time);

private:
    Result result() const;

    bool initialized_ = false;
    float far_ = 0;
    float near_ = 1;
    float focus_ = 0.5f; // raw disparity
    double lastTime_ = 0;
    std::vector<float> scratch_;
};

} // namespace qlet::pipeline
