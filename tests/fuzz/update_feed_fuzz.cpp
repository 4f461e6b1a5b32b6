// libFuzzer target: any bytes as the update feed, through the reader and the checker's view of it.
// Traps when an accepted feed breaks one of the feed's rules, or when the two readers disagree.
#include "core/update/update_feed.h"
#include "engine/update/ql_update_info.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto info = qlet::update::parseUpdateInfo(text);
    const auto offered = QLUpdateInfo::fromFeed(text, "0");
    if (!info) {
        if (offered) __builtin_trap();
        return 0;
    }
    if (size > qlet::update::kMaxFeedBytes || !qlet::update::versionParts(info->version) ||
        !qlet::update::isSafeLink(info->url) || info->notes.size() > qlet::update::kMaxNotesBytes)
        __builtin_trap();
    // A version orders after itself never, and after "0" unless it is zero.
    if (qlet::update::isNewerVersion(info->version, info->version)) __builtin_trap();
    if (offered.has_value() != qlet::update::isNewerVersion(info->version, "0")) __builtin_trap();
    if (offered && offered->version != info->version) __builtin_trap();
    return 0;
}
