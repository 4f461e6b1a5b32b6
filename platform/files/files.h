#pragma once

#include "platform/text/message.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// File-system helpers that never throw: every failure comes back as a result with one message that
// names the path and the system's reason.
namespace tavrilo::platform {

struct FileResult {
    bool ok = false;
    text::Message error; // empty when ok

    explicit operator bool() const { return ok; }
};

struct TrashResult {
    bool ok = false;
    std::filesystem::path trashedPath; // where the item now lies inside the Trash's files/ folder
    text::Message error;

    explicit operator bool() const { return ok; }
};

// Replaces the file at `path` with `bytes` so that readers see the old content or the new one, never a
// mix: the bytes go to a hidden temporary file in the same folder (".<name>.tmp-XXXXXX"), which is
// flushed to disk and renamed over the target; the folder is flushed last. On any failure the temporary
// file is removed and the old file is left as it was. The folder must exist. A symbolic link at `path`
// is replaced by a regular file. New files get mode 0666 less the umask.
FileResult atomicWrite(const std::filesystem::path& path, std::string_view bytes);
FileResult atomicWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Makes a write past the file-size limit (`ulimit -f`) fail with EFBIG ("File too large"), so the
// writes above report it like any other failure, instead of the kernel ending the process with
// SIGXFSZ. Called once at start by every program that saves files.
void ignoreFileSizeLimitSignal();

// Creates `path` with `bytes` only when nothing exists under that name yet; an existing file (or
// link, or folder) is never touched and makes the call fail. The content is written aside and moved into
// place in one step, so a crash never leaves a half-written file under the final name. Meant for stores
// whose files are named by their content.
FileResult createExclusive(const std::filesystem::path& path, std::string_view bytes);
FileResult createExclusive(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Creates a set of files that belong together, all or none: every content is written aside first, and
// only when all of it is on disk are the files moved into place, each only when nothing exists under
// its name. When any step fails, the files already moved are removed again and no temporary stays, so
// a full disk or an existing name leaves nothing of the set behind. The error names the file that
// failed and the system's reason. The temporaries of one set share their tag (".<name>.tmp-<tag>"): a
// process killed between the moves leaves the set half in place, and finishInterruptedSets completes it.
struct NewFile {
    std::filesystem::path path;
    std::string_view bytes;
};
FileResult createExclusiveSet(std::span<const NewFile> files);

// Copies the regular file `from` to `to` only when nothing exists under `to` yet, streaming it in chunks
// (a large video is never held in memory). Like createExclusive, the copy is written aside and moved
// into place in one step; an existing target is never touched and makes the call fail with `exists`.
struct CopyResult {
    bool ok = false;
    bool exists = false; // the target was already there
    text::Message error;

    explicit operator bool() const { return ok; }
};
CopyResult copyExclusive(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes from `folder` the temporary files that the writes above leave behind when their process is
// killed: regular files named exactly ".<name>.tmp-XXXXXX" (six letters or digits), nothing else, and
// not in sub-folders. A temporary counts as stale when no process holds it (writers lock it for its
// whole life) and it has not changed for a minute; where the file system offers no locks, when it has
// not changed for a day. Returns how many were removed; failures are logged. A missing folder is fine.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

// Finishes in `folder` the sets of files (see createExclusiveSet) whose writer was killed while moving
// them into place: a set is the files "<base><suffix>" for each of `suffixes`. When some members of a
// set are in place and the others are still temporaries that no process holds, those are moved into
// place too, so a killed writer leaves whole sets only. Meant for the start of the application, before
// removeStaleTemporaries discards what is left. Returns how many files it moved.
std::size_t finishInterruptedSets(const std::filesystem::path& folder,
                                  std::span<const std::string_view> suffixes);

// Creates the folder and its missing parents; succeeds when the folder already exists.
FileResult createDirectories(const std::filesystem::path& path);

// Opens the diagnostics log `name` in `folder` (made with its parents) for writing, emptied. When it
// cannot, writes one warning naming the file and the reason and returns null: that log is then off.
// The caller closes the file.
std::FILE* openLogFile(const std::filesystem::path& folder, std::string_view name);

// Reads a whole file. `error` is set (and `ok` false) when it cannot be read; `missing` tells a file
// that does not exist apart from one that cannot be read.
struct ReadResult {
    bool ok = false;
    bool missing = false;
    std::string bytes;
    text::Message error;
};
ReadResult readFile(const std::filesystem::path& path);

// Moves a file or folder into the user's home Trash ($XDG_DATA_HOME/Trash) the way desktop file
// managers do: files/<name> holds the item and info/<name>.trashinfo records where it came from and
// when, so it can be restored. A name already in the Trash gets a number ("photo.2.png"). When the
// Trash lies on another file system, a regular file is copied there and then removed; anything else
// that would cross file systems fails and stays where it is.
TrashResult moveToTrash(const std::filesystem::path& path);

// The user's folders. The XDG variables count only when they hold an absolute path; otherwise the
// defaults under the home folder apply. The home folder is $HOME when absolute, else the password
// database's entry; an empty path when neither is known.
// The current local time written with strftime's `format` (for names and records made now).
std::string localTimeText(const char* format);

std::filesystem::path homeFolder();
std::filesystem::path dataHome();   // $XDG_DATA_HOME, default ~/.local/share ("Application Support")
std::filesystem::path configHome(); // $XDG_CONFIG_HOME, default ~/.config
std::filesystem::path stateHome();  // $XDG_STATE_HOME, default ~/.local/state
std::filesystem::path cacheHome();  // $XDG_CACHE_HOME, default ~/.cache
// XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an absolute path), default
// ~/Pictures.
std::filesystem::path picturesFolder();
std::filesystem::path logsFolder(); // stateHome()/Quillet/Logs

// The application's read-only resources (standard styles, built-in tables and pictures):
// <folder of the executable>/../share/tavrilo/resources when that folder exists (an installed build),
// else the source tree's resources folder (a build run from its build folder, and the tests).
std::filesystem::path resourcesFolder();

} // namespace tavrilo::platform
