/*
 * Formats log lines and writes them to standard error. A process-wide atomic holds the minimum
 * level, and `log` checks it before doing any work. It then builds one string from a millisecond
 * timestamp, the level name, the bracketed category and the message, escaping control bytes.
 * Finally it writes that string under a shared mutex.
 */
#include "platform/log/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace tavrilo::platform {
namespace {

std::atomic<LogLevel> minimumLevel{LogLevel::Info};

// A function-local static is constructed on its first call, so the mutex exists before any use,
// whatever order static objects are initialised in.
std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return "?";
}

void appendEscaped(std::string& line, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and DEL are escaped; bytes 0x80 and above pass through, so UTF-8
        // text stays intact. A newline (0x0a) becomes \x0a: hex[0] is '0' and hex[10] is 'a'.
        if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += hex[byte >> 4];
            line += hex[byte & 0x0f];
        } else {
            line += c;
        }
    }
}

} // namespace

void setLogLevel(LogLevel minimum) { minimumLevel.store(minimum, std::memory_order_relaxed); }

LogLevel logLevel() { return minimumLevel.load(std::memory_order_relaxed); }

void log(LogLevel level, std::string_view category, std::string_view message) {
    // The comparison relies on the enumerators' order, Debug < Info < Warning < Error.
    if (level < logLevel()) return;

    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below one second is kept: 1234567 ms since the epoch gives 567.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[40];
    // The returned length is where the milliseconds go. The 40-byte buffer leaves room for ".mmm"
    // and the terminator.
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // millis lies in 0..999, so %03d always gives exactly three digits.
    std::snprintf(stamp + length, sizeof stamp - length, ".%03d", static_cast<int>(millis));

    std::string line;
    // The 48 covers the stamp, the level name and the separators. Escaping can make the line
    // longer, and the string then grows as usual.
    line.reserve(48 + category.size() + message.size());
    line += stamp;
    line += ' ';
    line += levelName(level);
    line += " [";
    appendEscaped(line, category);
    line += "] ";
    appendEscaped(line, message);
    line += '\n';

    // One write per line under one lock: lines stay whole even when stderr is unbuffered.
    const std::lock_guard lock(outputMutex());
    std::fwrite(line.data(), 1, line.size(), stderr);
    // Flushing before the lock is released puts the whole line out before another thread writes.
    std::fflush(stderr);
}

} // namespace tavrilo::platform
