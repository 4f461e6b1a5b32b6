#pragma once

#include <string_view>

namespace tavrilo::platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one line to standard error: local time, level, category and message. Lines from different
// threads never interleave. Control characters in the message are written as \xNN so that one call
// always stays one line. Messages below the minimum level are dropped.
void log(LogLevel level, std::string_view category, std::string_view message);

// The minimum level that is written; Info until changed. Safe to call from any thread.
void setLogLevel(LogLevel minimum);
LogLevel logLevel();

} // namespace tavrilo::platform
