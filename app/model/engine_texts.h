// The engine writes its messages in the interface's source language and knows nothing of Qt; the
// model shows them through engineText, in the interface's language.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace tavrilo {

namespace network {
struct VideoMonitorFormat;
}

// `text` in the interface's language: a fixed sentence of the engine by its translation, a line the
// engine fills from one of its templates by the template's translation with the same parts; any
// other text (a name, a system's own message) as it is. Lines of a multi-line text are taken one by one.
QString engineText(const std::string& text);
// A null QString for none.
QString engineText(const std::optional<std::string>& text);

// Likewise for the style library's texts (app/library/style_library.h): its untitled style's name and
// its errors in the interface's language, a file system's message as it is.
QString libraryText(const std::string& text);

// A network stream's format caption with its bit depth in the interface's language.
QString captionText(const network::VideoMonitorFormat& format);

} // namespace tavrilo
