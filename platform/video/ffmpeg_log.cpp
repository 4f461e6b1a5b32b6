#include "platform/video/ffmpeg_log.h"

#include "platform/log/log.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

extern "C" {
#include <libavutil/log.h>
}

namespace tavrilo::platform {
namespace {

// Bounds on what the bridge keeps: the causes already logged (forgotten all at once when full, so a
// cause may return once after that many others) and the text of one line.
constexpr std::size_t kMaxRememberedCauses = 1024;
constexpr std::size_t kMaxLineBytes = 1024;

LogLevel levelFor(int ffmpegLevel) {
    if (ffmpegLevel <= AV_LOG_ERROR) return LogLevel::Error;
    if (ffmpegLevel <= AV_LOG_WARNING) return LogLevel::Warning;
    if (ffmpegLevel <= AV_LOG_INFO) return LogLevel::Info;
    return LogLevel::Debug;
}

// FFmpeg's least severe level that is shown. Its information lines describe every file opened and its
// debug lines every packet.
int shownLevel() { return logLevel() == LogLevel::Debug ? AV_LOG_VERBOSE : AV_LOG_WARNING; }

// A message with each run of digits (hexadecimal ones after "0x" included) written as "#", so that
// "error in MB 12 34" and "error in MB 7 9" are one cause.
std::string causeOf(std::string_view message) {
    std::string cause;
    cause.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        const auto isDigit = [&](std::size_t at) { return message[at] >= '0' && message[at] <= '9'; };
        if (!isDigit(i)) {
            cause += message[i++];
            continue;
        }
        const bool hex = message[i] == '0' && i + 1 < message.size() && message[i + 1] == 'x';
        if (hex) i += 2;
        while (i < message.size() &&
               (isDigit(i) || (hex && std::isxdigit(static_cast<unsigned char>(message[i])))))
            ++i;
        cause += '#';
    }
    return cause;
}

bool firstTime(const std::string& cause) {
    static std::mutex mutex;
    static std::unordered_set<std::string> seen;
    const std::lock_guard lock(mutex);
    if (seen.contains(cause)) return false;
    if (seen.size() >= kMaxRememberedCauses) seen.clear();
    seen.insert(cause);
    return true;
}

// A line FFmpeg writes in several calls, gathered per thread until its line break.
struct PendingLine {
    std::string text;
    std::string part; // the name of the part of FFmpeg that wrote it
    int level = AV_LOG_TRACE;
};

void emit(PendingLine& line) {
    while (!line.text.empty() &&
           (line.text.back() == '\n' || line.text.back() == '\r' || line.text.back() == ' '))
        line.text.pop_back();
    if (!line.text.empty()) {
        std::string message = "FFmpeg: ";
        if (!line.part.empty()) message += "[" + line.part + "] ";
        message += line.text;
        if (firstTime(causeOf(message))) log(levelFor(line.level), "video", message);
    }
    line = PendingLine();
}

void bridge(void* context, int level, const char* format, va_list arguments) {
    level &= 0xff; // higher bits may carry a colour
    if (level > shownLevel()) return;
    thread_local PendingLine pending;
    if (pending.text.empty() && context != nullptr) {
        const AVClass* type = *static_cast<const AVClass* const*>(context);
        const char* name = type == nullptr   ? nullptr
                           : type->item_name ? type->item_name(context)
                                             : type->class_name;
        if (name != nullptr) pending.part = name;
    }
    // Only the message: the context's prefix would hold its address, which differs every time.
    char text[kMaxLineBytes] = "";
    int printPrefix = 0;
    av_log_format_line2(nullptr, level, format, arguments, text, sizeof text, &printPrefix);
    pending.text += text;
    pending.level = std::min(pending.level, level);
    if (pending.text.ends_with('\n') || pending.text.size() >= kMaxLineBytes) emit(pending);
}

} // namespace

void installFfmpegLogBridge() {
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(bridge); });
}

} // namespace tavrilo::platform
