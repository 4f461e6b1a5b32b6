#include "platform/files/files.h"

#include "platform/files/files_internal.h"
#include "platform/log/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrilo::platform {
namespace detail {

text::Message failure(const char* source, const std::filesystem::path& path, int error) {
    return text::Message(source, text::path(path), text::osError(error));
}

std::string logFailure(std::string_view action, const std::filesystem::path& path, int error) {
    std::string sentence(action);
    sentence += " \u201c";
    sentence += path.string();
    sentence += "\u201d: ";
    sentence += text::englishOsError(error);
    sentence += '.';
    return sentence;
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return error;
    // Some file systems (network and FUSE ones) lack the flag; a hard link is just as exclusive.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) return errno;
    // Folders cannot be linked: check, then rename. Only a name made in between could be replaced.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::fsync(fd) != 0) error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; the rename itself has happened.
    return error == EINVAL ? 0 : error;
}

std::string temporaryTag() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string tag(6, ' ');
    for (char& c : tag)
        c = letters[random() % (sizeof letters - 1)];
    return tag;
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target, std::string_view tag) {
    std::string name(1, '.');
    name += target.filename().string();
    name += ".tmp-";
    name += tag;
    return target.parent_path() / name;
}

int createTemporaryBeside(const std::filesystem::path& target, std::string_view tag,
                          std::filesystem::path& temporary) {
    temporary = temporaryBeside(target, tag);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Marks the file as in use until the descriptor closes, even when the process is killed. Without
    // lock support it is only judged by its age.
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = createTemporaryBeside(target, temporaryTag(), temporary);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace detail

namespace {

// Closes a temporary file's descriptor after its name is gone, so that a cleaner never finds the name
// unlocked. The content was flushed by fsync, so a failing close loses nothing.
void closeTemporary(int fd) { ::close(fd); }

void discardTemporary(const std::filesystem::path& temporary, int fd) {
    ::unlink(temporary.c_str());
    closeTemporary(fd);
}

// Writes `bytes` to a new temporary file beside `path`, flushed to disk, and leaves it open in `fd` so
// that it stays locked until the caller has moved it into place. An empty `tag` takes any free name.
// On failure nothing is left.
FileResult writeTemporary(const std::filesystem::path& path, std::string_view bytes, std::string_view tag,
                          std::filesystem::path& temporary, int& fd) {
    fd = tag.empty() ? detail::createTemporaryBeside(path, temporary)
                     : detail::createTemporaryBeside(path, tag, temporary);
    if (fd < 0)
        return {false, detail::failure(
                           QT_TRANSLATE_NOOP("Message", "Could not create a temporary file for “%1”: %2."),
                           path, errno)};
    int error = detail::writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error != 0) {
        discardTemporary(temporary, fd);
        return {false,
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not write “%1”: %2."), path, error)};
    }
    return {true, {}};
}

void syncFolderAfterRename(const std::filesystem::path& path) {
    // The new content is in place already; a folder that cannot be flushed only weakens the
    // guarantee after a power loss, so it is reported in the log and not as a failed write.
    if (const int error = detail::syncFolder(path.parent_path()); error != 0)
        log(LogLevel::Warning, "files", detail::logFailure("Could not flush the folder of", path, error));
}

std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

FileResult atomicWrite(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename())
        return {false, text::Message(QT_TRANSLATE_NOOP("Message", "Could not write a file without a name."))};

    std::filesystem::path temporary;
    int fd = -1;
    if (FileResult written = writeTemporary(path, bytes, {}, temporary, fd); !written) return written;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        discardTemporary(temporary, fd);
        return {false,
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not replace “%1”: %2."), path, error)};
    }
    closeTemporary(fd);
    syncFolderAfterRename(path);
    return {true, {}};
}

FileResult atomicWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return atomicWrite(path, asChars(bytes));
}

void ignoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

FileResult createExclusive(const std::filesystem::path& path, std::string_view bytes) {
    const NewFile file{path, bytes};
    return createExclusiveSet(std::span(&file, 1));
}

FileResult createExclusiveSet(std::span<const NewFile> files) {
    std::error_code ec;
    for (const NewFile& file : files) {
        if (file.path.empty() || !file.path.has_filename())
            return {false,
                    text::Message(QT_TRANSLATE_NOOP("Message", "Could not create a file without a name."))};
        if (std::filesystem::exists(std::filesystem::symlink_status(file.path, ec)))
            return {false, detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create “%1”: %2."),
                                           file.path, EEXIST)};
    }
    struct Written {
        std::filesystem::path temporary;
        int fd = -1;
        bool placed = false;
    };
    std::vector<Written> written;
    written.reserve(files.size());
    // Undoes the set: the files already placed were made by this call, so removing them loses nothing.
    const auto undo = [&](FileResult failed) {
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i].placed) {
                ::unlink(files[i].path.c_str());
                closeTemporary(written[i].fd);
            } else {
                discardTemporary(written[i].temporary, written[i].fd);
            }
        }
        return failed;
    };
    // One tag for the whole set, so that the temporaries a killed writer leaves are known as one set's.
    std::string tag = detail::temporaryTag();
    const auto tagTaken = [&] {
        return std::any_of(files.begin(), files.end(), [&](const NewFile& file) {
            return std::filesystem::exists(
                std::filesystem::symlink_status(detail::temporaryBeside(file.path, tag), ec));
        });
    };
    for (int attempt = 0; attempt < 100 && tagTaken(); ++attempt)
        tag = detail::temporaryTag();
    for (const NewFile& file : files) {
        Written next;
        if (FileResult result = writeTemporary(file.path, file.bytes, tag, next.temporary, next.fd); !result)
            return undo(std::move(result));
        written.push_back(std::move(next));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const int error = detail::renameNoReplace(written[i].temporary, files[i].path); error != 0)
            return undo({false, detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create “%1”: %2."),
                                                files[i].path, error)});
        written[i].placed = true;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        closeTemporary(written[i].fd);
        // One flush per folder: a set lies in one folder as a rule.
        if (i == 0 || files[i].path.parent_path() != files[i - 1].path.parent_path())
            syncFolderAfterRename(files[i].path);
    }
    return {true, {}};
}

FileResult createExclusive(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return createExclusive(path, asChars(bytes));
}

CopyResult copyExclusive(const std::filesystem::path& from, const std::filesystem::path& to) {
    CopyResult result;
    if (to.empty() || !to.has_filename()) {
        result.error =
            text::Message(QT_TRANSLATE_NOOP("Message", "Could not copy to a file without a name."));
        return result;
    }
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
        result.exists = true;
        result.error =
            detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create “%1”: %2."), to, EEXIST);
        return result;
    }
    const int source = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) {
        result.error = detail::failure(QT_TRANSLATE_NOOP("Message", "Could not open “%1”: %2."), from, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(source, &info) == 0 && !S_ISREG(info.st_mode)) {
        ::close(source);
        result.error = detail::failure(QT_TRANSLATE_NOOP("Message", "Could not read “%1”: %2."), from,
                                       S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        return result;
    }
    std::filesystem::path temporary;
    const int target = detail::createTemporaryBeside(to, temporary);
    if (target < 0) {
        result.error = detail::failure(
            QT_TRANSLATE_NOOP("Message", "Could not create a temporary file for “%1”: %2."), to, errno);
        ::close(source);
        return result;
    }
    int readError = 0;
    int writeError = 0;
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const ssize_t count = ::read(source, chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            readError = errno;
            break;
        }
        if (count == 0) break;
        writeError =
            detail::writeAll(target, std::string_view(chunk.data(), static_cast<std::size_t>(count)));
        if (writeError != 0) break;
    }
    ::close(source);
    if (readError == 0 && writeError == 0 && ::fsync(target) != 0) writeError = errno;
    if (readError != 0 || writeError != 0) {
        discardTemporary(temporary, target);
        result.error =
            readError != 0
                ? detail::failure(QT_TRANSLATE_NOOP("Message", "Could not read “%1”: %2."), from, readError)
                : detail::failure(QT_TRANSLATE_NOOP("Message", "Could not write “%1”: %2."), to, writeError);
        return result;
    }
    if (const int error = detail::renameNoReplace(temporary, to); error != 0) {
        discardTemporary(temporary, target);
        result.exists = error == EEXIST;
        result.error = detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create “%1”: %2."), to, error);
        return result;
    }
    closeTemporary(target);
    syncFolderAfterRename(to);
    result.ok = true;
    return result;
}

namespace {

// The parts of a name ".<target>.tmp-<tag>" as createTemporaryBeside makes it: a target that is not
// "." or "..", and a tag of six letters or digits. Empty for any other name.
struct TemporaryName {
    std::string_view target;
    std::string_view tag;
};
std::optional<TemporaryName> temporaryName(std::string_view name) {
    constexpr std::string_view marker = ".tmp-";
    constexpr std::size_t tagLength = 6;
    if (name.size() < 1 + marker.size() + tagLength || name.front() != '.') return std::nullopt;
    const std::string_view tag = name.substr(name.size() - tagLength);
    for (const char c : tag) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return std::nullopt;
    }
    const std::string_view rest = name.substr(1, name.size() - 1 - tagLength);
    if (!rest.ends_with(marker)) return std::nullopt;
    const std::string_view target = rest.substr(0, rest.size() - marker.size());
    if (target.empty() || target == "." || target == "..") return std::nullopt;
    return TemporaryName{target, tag};
}

enum class Writer { alive, gone, unknown };

// Whether the writer of the temporary open as `fd` still runs: writers lock theirs for its whole life,
// and the system lets the lock go when they end, however they end. Unknown without lock support.
Writer writerOf(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Writer::gone;
    return errno == EWOULDBLOCK ? Writer::alive : Writer::unknown;
}

// A temporary whose writer is alive is locked. An unlocked one may have been made this instant, before
// its writer locked it, so it must also be a minute old. Where locks are not offered nothing tells a
// live writer apart, and only a day without a change makes one stale: a copy writes every megabyte.
constexpr std::time_t kUnlockedStaleSeconds = 60;
constexpr std::time_t kLocklessStaleSeconds = 24 * 60 * 60;

bool isStaleTemporary(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool stale = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const Writer writer = writerOf(fd);
        if (writer != Writer::alive) {
            const std::time_t age = std::time(nullptr) - info.st_mtim.tv_sec;
            stale = age >= (writer == Writer::gone ? kUnlockedStaleSeconds : kLocklessStaleSeconds);
        }
    }
    ::close(fd);
    return stale;
}

// A regular file whose writer is known to have ended.
bool isAbandonedTemporary(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool abandoned = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && writerOf(fd) == Writer::gone;
    ::close(fd);
    return abandoned;
}

// The folder's entries; none, with a warning that starts with `failing`, when it cannot be read. A
// missing folder has nothing left over in it, so it gets no warning.
std::filesystem::directory_iterator listFolder(const std::filesystem::path& folder, const char* failing) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        log(LogLevel::Warning, "files", detail::logFailure(failing, folder, ec.value()));
    return ec ? std::filesystem::directory_iterator() : entries;
}

} // namespace

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator entries =
        listFolder(folder, "Could not look for left-over temporary files in");
    std::size_t removed = 0;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::filesystem::path path = entries->path();
        if (!temporaryName(path.filename().string())) continue;
        if (!isStaleTemporary(path)) continue;
        if (::unlink(path.c_str()) == 0)
            ++removed;
        else if (errno != ENOENT)
            log(LogLevel::Warning, "files",
                detail::logFailure("Could not remove the left-over temporary file", path, errno));
    }
    if (removed > 0)
        log(LogLevel::Info, "files",
            "Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                " left by interrupted writes in \u201c" + folder.string() + "\u201d.");
    return removed;
}

std::size_t finishInterruptedSets(const std::filesystem::path& folder,
                                  std::span<const std::string_view> suffixes) {
    std::error_code ec;
    std::filesystem::directory_iterator entries =
        listFolder(folder, "Could not look for interrupted sets of files in");
    // Left-over temporaries by the set they were written for (its base name and its writer's tag), then
    // by member.
    std::map<std::pair<std::string, std::string>, std::map<std::size_t, std::filesystem::path>> sets;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        const std::optional<TemporaryName> parts = temporaryName(name);
        if (!parts) continue;
        for (std::size_t i = 0; i < suffixes.size(); ++i) {
            if (parts->target.size() <= suffixes[i].size() || !parts->target.ends_with(suffixes[i])) continue;
            const std::string_view base = parts->target.substr(0, parts->target.size() - suffixes[i].size());
            sets[{std::string(base), std::string(parts->tag)}][i] = entries->path();
            break;
        }
    }
    std::size_t placed = 0;
    std::filesystem::path lastPlaced;
    for (const auto& [set, temporaries] : sets) {
        const auto finalPath = [&](std::size_t i) { return folder / (set.first + std::string(suffixes[i])); };
        const auto inPlace = [&](std::size_t i) {
            return std::filesystem::exists(std::filesystem::symlink_status(finalPath(i), ec));
        };
        // Its writer had begun moving it into place: every member without a temporary is in place. A
        // set still being written has its temporaries locked, or none of its members in place.
        bool interrupted = temporaries.size() < suffixes.size();
        for (std::size_t i = 0; i < suffixes.size() && interrupted; ++i) {
            const auto temporary = temporaries.find(i);
            interrupted = temporary == temporaries.end()
                              ? inPlace(i)
                              : !inPlace(i) && isAbandonedTemporary(temporary->second);
        }
        if (!interrupted) continue;
        // Every temporary was on disk in full before the first member moved.
        for (const auto& [i, temporary] : temporaries) {
            if (const int error = detail::renameNoReplace(temporary, finalPath(i)); error != 0) {
                log(LogLevel::Warning, "files", detail::logFailure("Could not finish", finalPath(i), error));
                continue;
            }
            ++placed;
            lastPlaced = finalPath(i);
        }
    }
    if (placed > 0) {
        syncFolderAfterRename(lastPlaced);
        log(LogLevel::Info, "files",
            "Finished " + std::to_string(placed) + " file" + (placed == 1 ? "" : "s") +
                " of sets whose writing was interrupted in \u201c" + folder.string() + "\u201d.");
    }
    return placed;
}

FileResult createDirectories(const std::filesystem::path& path) {
    if (path.empty())
        return {false,
                text::Message(QT_TRANSLATE_NOOP("Message", "Could not create a folder without a name."))};
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        return {false, detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create the folder “%1”: %2."),
                                       path, ec.value())};
    // create_directories reports success for an existing non-folder on some library versions.
    if (!std::filesystem::is_directory(path, ec))
        return {false, detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create the folder “%1”: %2."),
                                       path, ENOTDIR)};
    return {true, {}};
}

std::FILE* openLogFile(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path path = folder / name;
    const FileResult made = createDirectories(folder);
    std::FILE* file = made ? std::fopen(path.c_str(), "w") : nullptr;
    if (!file) {
        const std::string reason =
            made ? detail::logFailure("Could not open", path, errno) : made.error.logText();
        log(LogLevel::Warning, "files", reason + " The log " + std::string(name) + " is off.");
    }
    return file;
}

ReadResult readFile(const std::filesystem::path& path) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.error = detail::failure(QT_TRANSLATE_NOOP("Message", "Could not open “%1”: %2."), path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = detail::failure(QT_TRANSLATE_NOOP("Message", "Could not read “%1”: %2."), path,
                                       S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error =
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not read “%1”: %2."), path, errno);
            ::close(fd);
            result.bytes.clear();
            return result;
        }
        if (count == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    result.ok = true;
    return result;
}

} // namespace tavrilo::platform
