// Reading and setting one parameter of the live look by its setting key. An edit writes the
// document as a style file, replaces the one member and reads the text back, so it obeys exactly
// the reader's rules (rounding, hue wrap, clamping) and gives the reader's warnings.
#pragma once

#include "core/style/style.h"
#include "platform/text/message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlet::style {

// Sets key to value (a JSON text: "35", "-12.5", "true"). Returns nothing on success or the error;
// on an error neither document nor scene changes and nothing is appended to warnings.
std::optional<std::string> applyOverride(StyleDocument& document, SceneCorrection& scene,
                                         std::string_view key, std::string_view value,
                                         std::vector<tavrilo::text::Message>& warnings);

// The key's value as a whole number (booleans as 1 or 0), or nothing when the key names no
// integer or boolean member.
std::optional<int32_t> readSetting(const StyleDocument& document, const SceneCorrection& scene,
                                   std::string_view key);

} // namespace qlet::style
