/*
 * Builds a texture item's favourites id from its built-in source or its file path, and checks
 * whether a file item's file is gone.
 */
#include "app/library/texture_item.h"

namespace tavrilo::app {

std::string TextureItem::id() const {
    if (!file) return "builtin:" + std::to_string(static_cast<int32_t>(source));
    return "file:" + file->string();
}

bool TextureItem::isMissing() const {
    if (!file) return false;
    std::error_code error;
    return !std::filesystem::exists(*file, error);
}

} // namespace tavrilo::app
