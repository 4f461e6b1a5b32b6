#pragma once

// Helpers shared by the files module's sources; not part of its interface.

#include "platform/text/message.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrilo::platform::detail {

// The message `source` ("… “%1”: %2.") with the path and errno value `error`.
text::Message failure(const char* source, const std::filesystem::path& path, int error);
// "<action> “<path>”: <reason>." for the log alone, the reason in English.
std::string logFailure(std::string_view action, const std::filesystem::path& path, int error);

// Writes every byte to `fd`, retrying short writes and interruptions. Returns 0 or an errno value.
int writeAll(int fd, std::string_view bytes);

// Renames `from` to `to` only when `to` does not exist. Returns 0 or an errno value (EEXIST when the
// target exists). Falls back to link-and-unlink on file systems without no-replace renames.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a folder's entries to disk after a rename. Returns 0 or an errno value.
int syncFolder(const std::filesystem::path& folder);

// Six random letters or digits, the part of a temporary's name that tells it from others for the same
// target.
std::string temporaryTag();

// ".<name>.tmp-<tag>" next to `target`.
std::filesystem::path temporaryBeside(const std::filesystem::path& target, std::string_view tag);

// Creates a new hidden file ".<name>.tmp-XXXXXX" next to `target`, opened for writing; returns its
// descriptor (and path in `temporary`) or -1 with errno set. The file is locked (flock) while the
// descriptor is open, which tells removeStaleTemporaries that its writer is alive: close it only after
// the temporary name is gone.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary);
// The same with the given tag for XXXXXX; fails with EEXIST when that name is taken.
int createTemporaryBeside(const std::filesystem::path& target, std::string_view tag,
                          std::filesystem::path& temporary);

} // namespace tavrilo::platform::detail
