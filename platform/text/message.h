// What reaches the user from below the interface: a failure, a warning or a status line, kept as the
// text's source with its parts, not as a finished sentence. The interface shows it in the user's
// language; the log writes it in the source's wording. Plain C++: the layers below the interface have
// no Qt.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Marks a message's source text for the translation tools; the interface translates it in the context
// named (kMessageContext for texts written in English, the engine's context for its Russian ones).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tavrilo::text {

// The interface's catalogue context for the messages whose source is English.
inline constexpr const char* kMessageContext = "Message";
// The context of the engine's messages, whose source is Russian.
inline constexpr const char* kEngineContext = "Engine";

class Message;

// One part of a message, filled into its %1, %2…
struct Argument {
    enum class Kind {
        Name,   // what a user or a file supplied (a style's name, a key, a reader's detail): never translated
        Path,   // a file's path: never translated
        Number, // written by the producer (its digits, sign and unit as the source wants them)
        Message, // a message of its own, shown in the same language
        List,    // messages joined by `text`
        OsError, // an errno value, worded by whoever shows the message
    };
    Kind kind = Kind::Name;
    std::string text;              // the name, the path, the number or the list's separator
    int code = 0;                  // OsError
    std::vector<Message> messages; // Message (one) or List
};

Argument name(std::string_view text);
Argument path(const std::filesystem::path& path);
Argument number(long long value);
// A number the producer formatted itself (decimals, a sign, a unit).
Argument number(std::string formatted);
Argument osError(int code);
Argument list(std::vector<Message> items, std::string separator);
// A message as a part of another, for a part that is sometimes a message and sometimes a name.
Argument nested(Message message);

class Message {
public:
    // No message: empty() is true and it renders as "".
    Message() = default;
    // `source` is a string literal marked with QT_TRANSLATE_NOOP; %1… take the arguments in order.
    template <typename... Arguments>
    explicit Message(const char* source, Arguments&&... arguments)
        : context_(kMessageContext), source_(source) {
        (arguments_.push_back(argument(std::forward<Arguments>(arguments))), ...);
    }

    // The same in another catalogue context, for a source written in Russian.
    template <typename... Arguments>
    static Message inContext(const char* context, const char* source, Arguments&&... arguments) {
        Message made(source, std::forward<Arguments>(arguments)...);
        made.context_ = context;
        return made;
    }
    // The engine's, whose sources are Russian.
    template <typename... Arguments> static Message engine(const char* source, Arguments&&... arguments) {
        return inContext(kEngineContext, source, std::forward<Arguments>(arguments)...);
    }

    bool empty() const { return source_ == nullptr; }
    explicit operator bool() const { return !empty(); }

    const char* context() const { return context_; }
    const char* source() const { return source_; }
    const std::vector<Argument>& arguments() const { return arguments_; }

    // The source wording with its parts filled in, an OS error as the C library words it in English:
    // what the log writes.
    std::string logText() const;

    friend bool operator==(const Message& a, const Message& b);

private:
    static Argument argument(Argument part) { return part; }
    static Argument argument(Message part);

    const char* context_ = nullptr;
    const char* source_ = nullptr;
    std::vector<Argument> arguments_;
};

bool operator==(const Argument& a, const Argument& b);

// The log's text, for test failures and diagnostics.
inline std::ostream& operator<<(std::ostream& out, const Message& message) {
    return out << message.logText();
}

// Fills %1…%9 of `pattern` in one pass with `parts` (so a part that holds a "%2" stays as it is); a
// placeholder without a part stays as written.
std::string fill(std::string_view pattern, const std::vector<std::string>& parts);

// The C library's English wording of an errno value, whatever the process locale.
std::string englishOsError(int code);

} // namespace tavrilo::text
