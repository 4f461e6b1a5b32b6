// The engine writes its messages in the interface's source language and knows nothing of Qt; the
// model shows them through engineText, in the interface's language.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace tavrilo {

// `text` in the interface's language: a fixed sentence of the engine by its translation, a line the
// engine fills from one of its templates by the template's translation with the same parts; any
// other text (a name, a system's own message) as it is. Lines of a multi-line text are taken one by one.
QString engineText(const std::string& text);
// A null QString for none.
QString engineText(const std::optional<std::string>& text);

} // namespace tavrilo
