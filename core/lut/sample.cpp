#include "core/lut/sample.h"

#include "qls_lut.h"

#include <cmath>
#include <cstddef>

namespace qlet::lut {

namespace {

// Largest side whose size³ fits comfortably in a size_t on every platform we build for.
constexpr int32_t kLargestAddressableSize = 1 << 20;

struct Axis {
    int index;      // lower grid point, 0..N-2
    float fraction; // 0..1 towards index + 1
};

Axis locate(float value, int size) {
    float clamped = std::isnan(value) ? 0.0f : qls::clamp(value, 0.0f, 1.0f);
    float x = clamped * float(size - 1);
    int index = int(x);
    if (index > size - 2) index = size - 2; // the last cell reaches up to x = N - 1 with fraction 1
    return {index, x - float(index)};
}

qls::float3 lerp(qls::float3 p, qls::float3 q, float f) { return p + f * (q - p); }

} // namespace

bool canSample(const CubeLut& lut) {
    if (lut.size < 1 || lut.size > kLargestAddressableSize) return false;
    size_t n = size_t(lut.size);
    return lut.values.size() >= n * n * n;
}

qls::float3 sample(const CubeLut& lut, qls::float3 encoded) {
    if (!canSample(lut)) return encoded;
    if (lut.size == 1) return lut.values[0];
    const int n = lut.size;
    Axis r = locate(encoded.x, n);
    Axis g = locate(encoded.y, n);
    Axis b = locate(encoded.z, n);
    const auto at = [&](int dr, int dg, int db) -> qls::float3 {
        size_t index =
            size_t(r.index + dr) + size_t(n) * (size_t(g.index + dg) + size_t(n) * size_t(b.index + db));
        return lut.values[index];
    };
    // Red first (four lerps), then green (two), then blue (one).
    qls::float3 c00 = lerp(at(0, 0, 0), at(1, 0, 0), r.fraction);
    qls::float3 c10 = lerp(at(0, 1, 0), at(1, 1, 0), r.fraction);
    qls::float3 c01 = lerp(at(0, 0, 1), at(1, 0, 1), r.fraction);
    qls::float3 c11 = lerp(at(0, 1, 1), at(1, 1, 1), r.fraction);
    qls::float3 c0 = lerp(c00, c10, g.fraction);
    qls::float3 c1 = lerp(c01, c11, g.fraction);
    return lerp(c0, c1, b.fraction);
}

qls::float3 decodeCamera(qls::float3 encoded, const qls::CameraFrameParams& params, const CubeLut* inputLut) {
    // The lookup clamps the codes to 0..1 itself, as the kernels' texel coordinate does.
    if (params.inputLutSize > 0.0f && inputLut && canSample(*inputLut)) {
        return qls::inputLutLinear(sample(*inputLut, encoded), params.inputLutGamma);
    }
    return qls::transferDecode(encoded, params.transfer);
}

} // namespace qlet::lut
