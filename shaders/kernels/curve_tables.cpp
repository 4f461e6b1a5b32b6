// The lane kernels' transfer-curve tables, sampled from the scalar reference's own curves.
#include "qls_color.h"
#include "qls_curve_tables.h"

#include <array>
#include <bit>
#include <vector>

namespace qls {

namespace {

struct Sampled {
    std::vector<float> values;
    CurveTable table{};
};

void sample(int curve, Sampled& s) {
    const std::int32_t first = std::bit_cast<std::int32_t>(kCurveTableLow) >> kCurveSegmentBits;
    const std::int32_t end = std::bit_cast<std::int32_t>(kCurveTableHigh) >> kCurveSegmentBits;
    for (std::int32_t segment = first; segment <= end; ++segment)
        s.values.push_back(curveExact(curve, std::bit_cast<float>(segment << kCurveSegmentBits)));
    s.table = {s.values.data(), first, end - first, s.values[0] / kCurveTableLow};
}

} // namespace

float curveExact(int curve, float v) {
    switch (curve) {
    case kCurveSrgbDecode:
        return srgbDecode(v);
    case kCurveSrgbEncode:
        return srgbEncode(v);
    case kCurveBt709Decode:
        return bt709Decode(v);
    default:
        return bt709Encode(v);
    }
}

const CurveTable& curveTable(int curve) {
    static const std::array<Sampled, kCurveCount>* const tables = [] {
        auto* all = new std::array<Sampled, kCurveCount>; // never freed: the kernels may run until exit
        for (int k = 0; k < kCurveCount; ++k)
            sample(k, (*all)[std::size_t(k)]);
        return all;
    }();
    return (*tables)[std::size_t(curve < 0 || curve >= kCurveCount ? 0 : curve)].table;
}

} // namespace qls
