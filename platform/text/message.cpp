/*
 * Builds message arguments and turns a message into the text the log writes. Each factory fills
 * only the Argument fields its kind uses. logText turns every argument into a string, calling
 * itself for nested messages and list items and using the English C locale for OS errors, then
 * hands the strings to fill to substitute into the source pattern. Equality compares context and
 * source by their text, not by pointer.
 */
#include "platform/text/message.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace tavrilo::text {

Argument name(std::string_view text) { return {Argument::Kind::Name, std::string(text), 0, {}}; }

Argument path(const std::filesystem::path& path) { return {Argument::Kind::Path, path.string(), 0, {}}; }

// The value is kept as decimal text, so the log prints it exactly as written.
Argument number(long long value) { return {Argument::Kind::Number, std::to_string(value), 0, {}}; }

Argument number(std::string formatted) { return {Argument::Kind::Number, std::move(formatted), 0, {}}; }

Argument osError(int code) { return {Argument::Kind::OsError, {}, code, {}}; }

// The separator is stored in text and the items in messages, and logText joins them.
Argument list(std::vector<Message> items, std::string separator) {
    return {Argument::Kind::List, std::move(separator), 0, std::move(items)};
}

// messages holds exactly one message here, which logText reads with front().
Argument nested(Message message) { return {Argument::Kind::Message, {}, 0, {std::move(message)}}; }

Argument Message::argument(Message part) { return nested(std::move(part)); }

std::string englishOsError(int code) {
    // strerror follows LC_MESSAGES, which the interface sets to the user's; the log stays English.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t{});
    return english ? strerror_l(code, english) : std::strerror(code);
}

std::string fill(std::string_view pattern, const std::vector<std::string>& parts) {
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        // Only one digit follows %, so "%10" reads as %1 followed by a literal "0".
        if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[at + 1] - '1');
            // A placeholder beyond the parts, such as %3 with two parts, falls through and is
            // copied as written.
            if (index < parts.size()) {
                filled += parts[index];
                // This skips the digit, and the loop's own increment then moves past it.
                ++at;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

std::string Message::logText() const {
    // An empty message renders as "" without looking at its arguments.
    if (empty()) return {};
    std::vector<std::string> parts;
    parts.reserve(arguments_.size());
    for (const Argument& part : arguments_) {
        switch (part.kind) {
        case Argument::Kind::Message:
            parts.push_back(part.messages.front().logText());
            break;
        case Argument::Kind::List: {
            std::string joined;
            for (const Message& item : part.messages)
                joined += (joined.empty() ? "" : part.text) + item.logText();
            parts.push_back(std::move(joined));
            break;
        }
        case Argument::Kind::OsError:
            parts.push_back(englishOsError(part.code));
            break;
        default:
            parts.push_back(part.text);
        }
    }
    return fill(source_, parts);
}

bool operator==(const Argument& a, const Argument& b) {
    return a.kind == b.kind && a.text == b.text && a.code == b.code && a.messages == b.messages;
}

bool operator==(const Message& a, const Message& b) {
    const auto same = [](const char* x, const char* y) {
        // The pointers are equal, or both are non-null with the same text. A null pointer matches
        // only another null one.
        return x == y || (x != nullptr && y != nullptr && std::strcmp(x, y) == 0);
    };
    return same(a.context_, b.context_) && same(a.source_, b.source_) && a.arguments_ == b.arguments_;
}

} // namespace tavrilo::text
