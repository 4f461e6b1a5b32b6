#pragma once

#include <optional>
#include <string>
#include <string_view>

// A newer release named by the update feed, for the update checker.
struct QLUpdateInfo {
    std::string version;
    std::string notes;
    std::string url;

    // Present when `json` is a valid feed whose version is newer than `runningVersion`. The texts are
    // handed over as zero-terminated strings, so notes holding an escaped NUL end there.
    static std::optional<QLUpdateInfo> fromFeed(std::string_view json, std::string_view runningVersion);
};
