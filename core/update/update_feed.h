// The update feed: a small JSON document naming the newest release (its version, download page and
// optional notes), and the order of version texts. Every rule is a rejection rule: a document that
// breaks one is treated like a document announcing nothing newer, and nothing says why.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlet::update {

inline constexpr std::size_t kMaxFeedBytes = 65536;
inline constexpr std::size_t kMaxNotesBytes = 1000;
inline constexpr std::size_t kMinLinkBytes = 9;
inline constexpr std::size_t kMaxLinkBytes = 2000;

struct UpdateInfo {
    std::string version;
    std::string notes; // empty when the feed has none
    std::string url;
};

// Present only when the document passes every rule.
std::optional<UpdateInfo> parseUpdateInfo(std::string_view text);

// True only when both are valid version texts and the candidate orders after the current one.
bool isNewerVersion(std::string_view candidate, std::string_view current);

// One to four "."-separated parts of one to nine ASCII digits; missing parts are 0.
std::optional<std::array<std::uint32_t, 4>> versionParts(std::string_view text);

// An "https://" address of printable ASCII whose host does not start with ".", "/", ":" or "@".
bool isSafeLink(std::string_view text);

} // namespace qlet::update
