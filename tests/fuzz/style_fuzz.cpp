// libFuzzer target: any bytes given to the style reader, and what it accepts through the writer,
// the reader again and an edit by key. Traps when the writer's text does not read back.
#include "core/style/settings.h"
#include "core/style/style_json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qlet::style::StyleLoadResult result = qlet::style::parseStyle(text);
    if (!result.document) {
        if (!result.warnings.empty()) __builtin_trap();
        return 0;
    }
    std::string written = qlet::style::serializeStyle(*result.document);
    qlet::style::StyleLoadResult again = qlet::style::parseStyle(written);
    if (!again.document) __builtin_trap();
    if (qlet::style::serializeStyle(*again.document) != written) __builtin_trap();

    qlet::style::SceneCorrection scene;
    std::vector<tavrilo::text::Message> warnings;
    qlet::style::StyleDocument document = *again.document;
    (void)qlet::style::readSetting(document, scene, "contrast");
    (void)qlet::style::applyOverride(document, scene, "toning.shadowsHue", "-30.5", warnings);
    (void)qlet::style::applyOverride(document, scene, "lut.amount", "1e300", warnings);
    return 0;
}
