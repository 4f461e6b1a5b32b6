// The engine writes its messages in the interface's source language, the core, the style library and
// the file layer in English, and none of them knows Qt; the model shows every such text through
// engineText, in the interface's language.
#pragma once

#include "platform/text/message.h"

#include <QString>

#include <optional>
#include <string>

namespace tavrilo {

namespace network {
struct VideoMonitorFormat;
}

// `text` in the interface's language: a fixed sentence of the engine or the style library by its
// translation, a line filled from one of the engine's templates by the template's translation with
// the same parts, and a sentence the core, the style library or the file layer writes in English
// (a file that could not be read, with the system's reason) by the Russian text shown for it; a part
// of a template is taken the same way. Any other text (a name, a message of another program) is
// shown as it is. Lines of a multi-line text are taken one by one.
QString engineText(const std::string& text);
// A null QString for none.
QString engineText(const std::optional<std::string>& text);

// `message` in the interface's language: its source translated in its context, and its parts put in
// their places: a nested message shown the same way, an OS error by its code in the interface's
// wording (the C library's English for a code it has none for), and a name, a path or a number exactly
// as given. A null QString for no message.
QString messageText(const text::Message& message);
QString messageText(const std::optional<text::Message>& message);

// A network stream's format caption with its bit depth in the interface's language.
QString captionText(const network::VideoMonitorFormat& format);

} // namespace tavrilo
