/*
 * Works out the user's folders from the environment, the home folder and user-dirs.dirs, and also
 * gives the local time as text and the resources folder. Each XDG folder goes through xdgFolder.
 * It uses the variable only when absoluteEnvironment accepts it, and otherwise joins a default to
 * homeFolder(). When the home folder is unknown, those folders, logsFolder and picturesFolder all
 * return an empty path. Nothing is cached, so every call reads the environment and files again.
 */
#include "platform/files/files.h"
#include <ctime>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavrilo::platform {
namespace {

// An environment value counts only when it is an absolute path; relative and empty ones are ignored.
std::filesystem::path absoluteEnvironment(const char* name) {
    // Only a leading '/' is tested, so "relative/dir" and "" give an empty path, the same as an
    // unset variable.
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return std::filesystem::path(value);
}

// Example: with XDG_CACHE_HOME unset and HOME=/home/u, the result is /home/u/.cache. With no home
// known, the result is empty rather than a relative ".cache".
std::filesystem::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
    std::filesystem::path folder = absoluteEnvironment(variable);
    if (!folder.empty()) return folder;
    const std::filesystem::path home = homeFolder();
    if (home.empty()) return {};
    return home / fallbackUnderHome;
}

// Reads one value of user-dirs.dirs: a shell assignment KEY="value" where the value is "$HOME/..." or
// an absolute path, with backslash escapes. Returns an empty path when the key is absent or unusable.
std::filesystem::path userDirsValue(const std::string& text, std::string_view key) {
    // found keeps the latest usable assignment; a later unusable one (relative, or with an
    // unclosed quote) leaves an earlier good one in place.
    std::filesystem::path found;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        // The key must be followed at once by '=', so "XDG_PICTURES_DIRS=" is skipped. A line
        // shorter than the key fails the first test, so the second substr never starts past the
        // end.
        if (line.substr(0, key.size()) != key || line.substr(key.size(), 1) != "=") continue;
        line.remove_prefix(key.size() + 1);
        if (line.empty() || line.front() != '"') continue;
        line.remove_prefix(1);

        std::string value;
        bool closed = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A backslash takes the next character literally, so \" does not close the value; a
            // backslash at the end of the line is kept and leaves the value unclosed.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;

        std::filesystem::path candidate;
        // Example: "$HOME/Pictures" leaves rest as "/Pictures" and gives home/Pictures, while
        // "$HOME" and "$HOME/" give the home folder itself. "$HOMEX/a" fails both tests and is
        // skipped.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            const std::filesystem::path home = homeFolder();
            if (home.empty()) continue;
            const std::string rest = value.substr(5);
            candidate = rest.size() > 1 ? home / rest.substr(1) : home;
        } else if (!value.empty() && value.front() == '/') {
            candidate = value;
        } else {
            continue;
        }
        found = candidate; // the last assignment wins, as in the shell
    }
    return found;
}

} // namespace

std::string localTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, or when it is empty, and then ""
    // is returned.
    return std::strftime(text, sizeof text, format, &local) > 0 ? text : "";
}

std::filesystem::path homeFolder() {
    std::filesystem::path home = absoluteEnvironment("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with found null means this user has no entry; a relative pw_dir is refused
    // like a relative $HOME.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    return {};
}

std::filesystem::path dataHome() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path configHome() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path stateHome() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path cacheHome() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path picturesFolder() {
    const std::filesystem::path config = configHome();
    if (!config.empty()) {
        const ReadResult dirs = readFile(config / "user-dirs.dirs");
        if (dirs.ok) {
            std::filesystem::path pictures = userDirsValue(dirs.bytes, "XDG_PICTURES_DIR");
            if (!pictures.empty()) return pictures;
        }
    }
    const std::filesystem::path home = homeFolder();
    return home.empty() ? home : home / "Pictures";
}

std::filesystem::path logsFolder() {
    const std::filesystem::path state = stateHome();
    return state.empty() ? state : state / "Quillet" / "Logs";
}

std::filesystem::path resourcesFolder() {
    std::error_code ec;
    // For /opt/app/bin/tool the installed folder is /opt/app/share/tavrilo/resources. When the
    // link cannot be read or that folder is absent, TAVRILO_SOURCE_RESOURCES is returned
    // unchecked.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            executable.parent_path().parent_path() / "share" / "tavrilo" / "resources";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return std::filesystem::path(TAVRILO_SOURCE_RESOURCES);
}

} // namespace tavrilo::platform
