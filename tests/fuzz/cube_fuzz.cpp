// libFuzzer target: any bytes given to the .cube reader; a table it accepts is looked up and
// written, and the written text must read back as a table of the same size.
#include "core/lut/cube.h"
#include "core/lut/sample.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qlet::lut::CubeLoadResult result = qlet::lut::parseCube(text);
    if (!result.lut) {
        if (result.error.empty()) __builtin_trap();
        return 0;
    }
    const qlet::lut::CubeLut& lut = *result.lut;
    if (lut.size < qlet::lut::kMinCubeSize || lut.size > qlet::lut::kMaxCubeSize) __builtin_trap();
    (void)qlet::lut::sample(lut, qls::float3(0.0f));
    (void)qlet::lut::sample(lut, qls::float3(0.3f, 1.0f, -2.0f));
    (void)qlet::lut::sample(lut, qls::float3(1.0f));
    qlet::lut::CubeLoadResult again = qlet::lut::parseCube(qlet::lut::writeCube(lut));
    // Values beyond what six decimals can write back (huge or not finite) may be refused; a table
    // of ordinary values must survive.
    bool ordinary = true;
    for (const qls::float3& v : lut.values) {
        for (int c = 0; c < 3; ++c)
            ordinary = ordinary && v[c] > -1e6f && v[c] < 1e6f;
    }
    if (ordinary &&
        (!again.lut || again.lut->size != lut.size || again.lut->values.size() != lut.values.size())) {
        __builtin_trap();
    }
    return 0;
}
