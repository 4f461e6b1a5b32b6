#include "app/library/texture_item.h"

namespace tavrilo::app {

std::string TextureItem::id() const {
    if (!file) return "builtin:" + std::to_string(static_cast<int32_t>(source));
    return "file:" + file->string();
}

} // namespace tavrilo::app
