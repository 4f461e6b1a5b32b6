// What reaches the user from below the interface comes as a message (its source text and its parts),
// since none of those layers knows Qt; the model shows each in the interface's language.
#pragma once

#include "platform/text/message.h"

#include <QString>

#include <optional>

namespace tavrilo {

namespace network {
struct VideoMonitorFormat;
}

// `message` in the interface's language: its source translated in its context, and its parts put in
// their places: a nested message shown the same way, an OS error by its code in the interface's
// wording (the C library's English for a code it has none for), and a name, a path or a number exactly
// as given. A null QString for no message.
QString messageText(const text::Message& message);
QString messageText(const std::optional<text::Message>& message);

// A network stream's format caption with its bit depth in the interface's language.
QString captionText(const network::VideoMonitorFormat& format);

} // namespace tavrilo
