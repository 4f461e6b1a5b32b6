/*
 * Moves an item into dataHome()/Trash. moveToTrash first makes the Trash folders. It then reserves
 * a free name by creating info/<name>.trashinfo exclusively and writes into it the percent-encoded
 * original path and the deletion time. Last, it moves the item to files/<name> with a no-replace
 * rename. A clash in either folder only moves on to the next name from candidateName. When the
 * rename crosses file systems, copyRegularFile copies a regular file and the original is then
 * removed; on failure the reserved record is removed again.
 */
#include "platform/files/files.h"

#include "platform/files/files_internal.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrilo::platform {
namespace {

// Path= holds the original path with every byte outside the URL's unreserved characters and "/"
// written as %XX, so spaces, non-ASCII names and line breaks cannot break the .trashinfo file.
std::string percentEncoded(const std::string& path) {
    // Every other byte becomes '%' and two upper-case hex digits: a space (0x20) becomes "%20", so
    // "/home/u/my file" is written as "/home/u/my%20file".
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') ||
                                std::string_view("-_.!~*'()/").find(c) != std::string_view::npos;
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0f];
        }
    }
    return encoded;
}

// "photo.png", "photo.2.png", "photo.3.png", ...
std::string candidateName(const std::filesystem::path& name, int number) {
    // The number goes before the last extension only: "archive.tar.gz" with 2 gives
    // "archive.tar.2.gz", and "notes" gives "notes.2".
    if (number == 1) return name.string();
    return name.stem().string() + "." + std::to_string(number) + name.extension().string();
}

// The Trash folders are private to the user.
int makePrivateFolder(const std::filesystem::path& folder) {
    // An existing entry is accepted as it is, with its mode unchanged; 0700, less the umask,
    // applies only to folders made here.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    return errno;
}

// Copies a regular file into the Trash when a rename cannot cross file systems; the target name is
// created exclusively and removed again on any failure.
int copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // O_EXCL makes a taken target fail with EEXIST before anything is written, so the unlink below
    // only ever removes a file made here. The copy keeps the source's permission bits, less the
    // umask.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    // Reads 64 KiB at a time and retries EINTR; a zero count marks the end of the file.
    for (;;) {
        const ssize_t count = ::read(in, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (count == 0) break;
        error = detail::writeAll(out, std::string_view(buffer, static_cast<std::size_t>(count)));
        if (error != 0) break;
    }
    if (error == 0) {
        // Keep the times, so the copy in the Trash still shows when it was last changed.
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
        // The copy is fsynced before the caller unlinks the original, so its data is on disk in
        // the Trash first.
        if (::fsync(out) != 0) error = errno;
    }
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    // Any failure, including a failed close, removes the partial copy; the source is left
    // untouched.
    if (error != 0) ::unlink(to.c_str());
    return error;
}

} // namespace

TrashResult moveToTrash(const std::filesystem::path& path) {
    if (path.empty())
        return {false,
                {},
                text::Message(
                    QT_TRANSLATE_NOOP("Message", "Could not move an item without a name to the Trash."))};
    std::error_code ec;
    // Example: "a/./b/../c" run from /home/u becomes /home/u/a/c, so the record holds a normalized
    // path.
    std::filesystem::path source = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec)
        return {false,
                {},
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not move to the Trash “%1”: %2."), path,
                                ec.value())};
    if (!source.has_filename()) source = source.parent_path(); // "folder/" names the folder itself
    // "/" still has no filename after parent_path and is refused with EINVAL.
    if (!source.has_filename() || source.filename() == "..")
        return {false,
                {},
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not move to the Trash “%1”: %2."), path,
                                EINVAL)};

    struct stat sourceInfo {};
    // lstat is used, not stat, so a symbolic link is trashed itself; its type decides below
    // whether a copy across file systems is allowed.
    if (::lstat(source.c_str(), &sourceInfo) != 0)
        return {false,
                {},
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not move to the Trash “%1”: %2."), source,
                                errno)};

    const std::filesystem::path data = dataHome();
    if (data.empty())
        return {false,
                {},
                text::Message(QT_TRANSLATE_NOOP("Message", "Could not find the home folder for the Trash."))};
    const std::filesystem::path trash = data / "Trash";
    const std::filesystem::path files = trash / "files";
    const std::filesystem::path info = trash / "info";
    if (FileResult made = createDirectories(data); !made) return {false, {}, made.error};
    // The folders are made one level at a time in this order: the Trash itself before files and
    // info.
    for (const auto& folder : {trash, files, info}) {
        if (const int error = makePrivateFolder(folder); error != 0)
            return {
                false,
                {},
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create the Trash folder “%1”: %2."),
                                folder, error)};
    }

    // The record is built once, so every numbered attempt records the same path and time.
    const std::string record = "[Trash Info]\nPath=" + percentEncoded(source.string()) +
                               "\nDeletionDate=" + localTimeText("%Y-%m-%dT%H:%M:%S") + "\n";
    const std::filesystem::path name = source.filename();
    // At most 9999 names are tried; when all of them are taken, the result is EEXIST.
    for (int number = 1; number < 10000; ++number) {
        const std::string candidate = candidateName(name, number);
        const std::filesystem::path infoPath = info / (candidate + ".trashinfo");
        const std::filesystem::path target = files / candidate;

        // The .trashinfo file is made first and exclusively: it reserves the name against other
        // programs trashing at the same time.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {
                false,
                {},
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not create the Trash record “%1”: %2."),
                                infoPath, errno)};
        }
        int error = detail::writeAll(fd, record);
        // The record is flushed before the item moves, so its content is on disk first.
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            ::unlink(infoPath.c_str());
            return {
                false,
                {},
                detail::failure(QT_TRANSLATE_NOOP("Message", "Could not write the Trash record “%1”: %2."),
                                infoPath, error)};
        }

        error = detail::renameNoReplace(source, target);
        if (error == EEXIST) { // a leftover without its record: keep it and try the next name
            ::unlink(infoPath.c_str());
            continue;
        }
        // EXDEV means the Trash lies on another file system. When unlinking the original fails
        // after the copy, the copy is removed, so the item stays once, in its old place.
        if (error == EXDEV) {
            if (S_ISREG(sourceInfo.st_mode)) {
                error = copyRegularFile(source, target);
                if (error == 0 && ::unlink(source.c_str()) != 0) {
                    error = errno;
                    ::unlink(target.c_str()); // the original stays; do not keep a second copy
                }
                // EEXIST from the copy means files/<candidate> is taken, so the next name is
                // tried. Other copy errors fall through to the check below.
                if (error == EEXIST) {
                    ::unlink(infoPath.c_str());
                    continue;
                }
            } else {
                ::unlink(infoPath.c_str());
                return {
                    false,
                    {},
                    text::Message(
                        QT_TRANSLATE_NOOP(
                            "Message", "Could not move “%1” to the Trash: it lies on another file system."),
                        text::path(source))};
            }
        }
        // On any other failure the record is removed and the item stays where it was.
        if (error != 0) {
            ::unlink(infoPath.c_str());
            return {false,
                    {},
                    detail::failure(QT_TRANSLATE_NOOP("Message", "Could not move to the Trash “%1”: %2."),
                                    source, error)};
        }
        // The result of the folder flush does not change the outcome; trashedPath is where the
        // item now lies.
        detail::syncFolder(files);
        return {true, target, {}};
    }
    return {false,
            {},
            detail::failure(QT_TRANSLATE_NOOP("Message", "Could not move to the Trash “%1”: %2."), source,
                            EEXIST)};
}

} // namespace tavrilo::platform
