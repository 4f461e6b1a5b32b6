#include "core/update/update_feed.h"

#include <nlohmann/json.hpp>

namespace qlet::update {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// One pass over the text, reading each run of digits into the next of four slots; slots never
// reached stay 0, so "3.1" gives {3, 1, 0, 0}. At most nine digits keeps a part below 10^9 and
// inside uint32_t.
std::optional<std::array<std::uint32_t, 4>> versionParts(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::array<std::uint32_t, 4> parts{0, 0, 0, 0};
    std::size_t index = 0;
    std::size_t at = 0;
    for (;;) {
        // Each part must start with a digit, so "1..2" or a leading "." fails here.
        if (at >= text.size() || !isDigit(text[at])) return std::nullopt;
        int digits = 0;
        std::uint32_t part = 0;
        while (at < text.size() && isDigit(text[at])) {
            if (++digits > 9) return std::nullopt;
            part = part * 10 + std::uint32_t(text[at] - '0');
            ++at;
        }
        parts[index] = part;
        if (at == text.size()) return parts;
        // A fifth part, any other separator, or a trailing "." as in "1.2." is refused.
        if (text[at] != '.' || index == 3 || at + 1 == text.size()) return std::nullopt;
        ++at;
        ++index;
    }
}

bool isSafeLink(std::string_view text) {
    if (text.size() < kMinLinkBytes || text.size() > kMaxLinkBytes) return false;
    if (text.substr(0, 8) != "https://") return false;
    const char first = text[8];
    if (first == '.' || first == '/' || first == ':' || first == '@') return false;
    // Every byte, the prefix included, must be printable ASCII other than space.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E) return false;
        if (c == '"' || c == '<' || c == '>' || c == '\\') return false;
    }
    return true;
}

bool isNewerVersion(std::string_view candidate, std::string_view current) {
    const auto a = versionParts(candidate);
    const auto b = versionParts(current);
    if (!a || !b) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        // The first differing part decides, by number: "1.10" is newer than "1.9" because 10 > 9.
        if ((*a)[i] != (*b)[i]) return (*a)[i] > (*b)[i];
    }
    return false;
}

std::optional<UpdateInfo> parseUpdateInfo(std::string_view text) {
    if (text.size() > kMaxFeedBytes) return std::nullopt;
    // With exceptions off, a parse error gives a discarded value rather than throwing; JSON
    // comments count as errors.
    const nlohmann::json document =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                              /*ignore_comments=*/false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto version = document.find("version");
    const auto url = document.find("url");
    if (version == document.end() || url == document.end()) return std::nullopt;
    if (!version->is_string() || !url->is_string()) return std::nullopt;
    UpdateInfo info;
    info.version = version->get<std::string>();
    info.url = url->get<std::string>();
    if (!versionParts(info.version) || !isSafeLink(info.url)) return std::nullopt;
    // A "notes" member that is not a string is ignored, but a string over kMaxNotesBytes refuses
    // the feed.
    if (const auto notes = document.find("notes"); notes != document.end() && notes->is_string()) {
        info.notes = notes->get<std::string>();
        if (info.notes.size() > kMaxNotesBytes) return std::nullopt;
    }
    return info;
}

} // namespace qlet::update
