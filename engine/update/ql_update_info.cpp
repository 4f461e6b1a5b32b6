/*
 * Builds update info from a feed text only when it parses and names a version newer than the
 * running one.
 */
#include "engine/update/ql_update_info.h"

#include "core/update/update_feed.h"

std::optional<QLUpdateInfo> QLUpdateInfo::fromFeed(std::string_view json, std::string_view runningVersion) {
    const auto info = qlet::update::parseUpdateInfo(json);
    if (!info || !qlet::update::isNewerVersion(info->version, runningVersion)) return std::nullopt;
    return QLUpdateInfo{info->version.c_str(), info->notes.c_str(), info->url.c_str()};
}
