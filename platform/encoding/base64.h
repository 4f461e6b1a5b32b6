#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Strict base64 (RFC 4648, standard alphabet): padded, no white space or line breaks, and the unused
// bits of the last group zero, so every byte sequence has exactly one text form and every text that
// decodes has exactly one meaning.
namespace tavrilo::platform {

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);

// The number of bytes a text of `textLength` characters decodes to at most; lets a caller refuse an
// oversized text before decoding it.
constexpr std::size_t base64DecodedSizeLimit(std::size_t textLength) { return textLength / 4 * 3; }

// Nothing when the text is not strict base64. The empty text decodes to no bytes.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace tavrilo::platform
