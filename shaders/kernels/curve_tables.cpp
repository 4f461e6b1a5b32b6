// The lane kernels' curve tables, sampled from the scalar reference's own curves.
#include "qls_color.h"
#include "qls_curve_tables.h"
#include "qls_pipeline.h"

#include <array>
#include <bit>
#include <vector>

namespace qls {

namespace {

struct Sampled {
    std::vector<float> pairs;
    CurveTable table{};
};

template <class Curve> void sample(float low, float high, bool lineToZero, Curve curve, Sampled& s) {
    const std::int32_t first = std::bit_cast<std::int32_t>(low) >> kCurveSegmentBits;
    const std::int32_t end = std::bit_cast<std::int32_t>(high) >> kCurveSegmentBits;
    s.pairs.clear();
    float start = curve(low);
    for (std::int32_t segment = first; segment < end; ++segment) {
        const float next = curve(std::bit_cast<float>((segment + 1) << kCurveSegmentBits));
        s.pairs.push_back(start);
        s.pairs.push_back(next);
        start = next;
    }
    s.table = {s.pairs.data(), first, end - first, low, high, lineToZero, s.pairs[0] / low};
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

float greyToneExact(const PipelineUniforms& u, float y) { return stageTone(float3(y), u).x; }

const CurveTable& curveTable(int curve) {
    static const std::array<Sampled, kCurveCount>* const tables = [] {
        auto* all = new std::array<Sampled, kCurveCount>; // never freed: the kernels may run until exit
        for (int k = 0; k < kCurveCount; ++k)
            sample(
                1.0f / 65536.0f, 2.0f, true, [k](float v) { return curveExact(k, v); },
                (*all)[std::size_t(k)]);
        return all;
    }();
    return (*tables)[std::size_t(curve < 0 || curve >= kCurveCount ? 0 : curve)].table;
}

const CurveTable& toneCurveTable(const PipelineUniforms& u) {
    // A few settings at once, so kernels of differently graded frames that share a thread (a still
    // photo beside the camera) do not sample the curve again at every row.
    struct Entry {
        float slope = -1.0f; // no slider gives a falling curve
        float shadows = 0.0f;
        float highlights = 0.0f;
        Sampled sampled;
    };
    thread_local std::array<Entry, 4> entries;
    thread_local std::size_t next = 0;
    for (const Entry& e : entries) {
        if (e.slope == u.contrastSlope && e.shadows == u.shadows && e.highlights == u.highlights)
            return e.sampled.table;
    }
    Entry& e = entries[next];
    next = (next + 1) % entries.size();
    // From just below the curve's floor (1e-6) to 64.
    sample(
        1.0f / 1048576.0f, 64.0f, false, [&u](float y) { return toneCurve(y, u); }, e.sampled);
    e.slope = u.contrastSlope;
    e.shadows = u.shadows;
    e.highlights = u.highlights;
    return e.sampled.table;
}

} // namespace qls
