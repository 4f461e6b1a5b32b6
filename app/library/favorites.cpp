/*
 * Holds a set of favourite ids in memory, loaded once from the defaults when constructed and
 * written back whole after every change that alters it.
 */
#include "app/library/favorites.h"

namespace tavrilo::app {

Favorites::Favorites(std::string key, platform::UserDefaults& defaults)
    : key_(std::move(key)), defaults_(defaults) {
    const std::optional<platform::UserDefaults::Value> stored = defaults_.arrayValue(key_);
    if (!stored) return;
    std::set<std::string> ids;
    for (const auto& element : *stored) {
        // One non-text element discards the whole list: ids_ stays empty rather than keeping the
        // texts read so far.
        if (!element.is_string()) return;
        ids.insert(element.get<std::string>());
    }
    ids_ = std::move(ids);
}

void Favorites::toggle(const std::string& id) {
    // erase returns how many it removed, so 0 means the id was absent and is inserted instead.
    if (!ids_.erase(id)) ids_.insert(id);
    save();
}

void Favorites::remove(const std::string& id) {
    if (ids_.erase(id)) save();
}

void Favorites::save() {
    // std::set orders UTF-8 texts byte by byte, which is code-point order.
    platform::UserDefaults::Value array = platform::UserDefaults::Value::array();
    for (const std::string& id : ids_)
        array.push_back(id);
    defaults_.set(key_, std::move(array));
}

} // namespace tavrilo::app
