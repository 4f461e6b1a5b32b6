#pragma once

#include "platform/defaults/user_defaults.h"

#include <set>
#include <string>
#include <vector>

namespace tavrilo::app {

// A set of favourite ids kept in the user defaults under one key, as an array of texts in ascending
// code-point order. A missing value, or one that is not an array of texts, reads as an empty set. Ids
// of items that no longer exist stay until they are removed by id.
class Favorites {
public:
    Favorites(std::string key, platform::UserDefaults& defaults);

    const std::string& key() const { return key_; }
    const std::set<std::string>& ids() const { return ids_; }
    bool contains(const std::string& id) const { return ids_.count(id) != 0; }

    // Inserts the id, or removes it when it was there; then saves.
    void toggle(const std::string& id);
    // Removes the id and saves, only when it was there.
    void remove(const std::string& id);

    // The favourites in input order, then (unless onlyFavorites) the others in input order.
    template <typename Item, typename IdOf>
    std::vector<Item> ordered(const std::vector<Item>& items, IdOf idOf, bool onlyFavorites) const {
        std::vector<Item> result;
        for (const Item& item : items)
            if (contains(idOf(item))) result.push_back(item);
        if (onlyFavorites) return result;
        for (const Item& item : items)
            if (!contains(idOf(item))) result.push_back(item);
        return result;
    }

private:
    void save();

    std::string key_;
    platform::UserDefaults& defaults_;
    std::set<std::string> ids_;
};

} // namespace tavrilo::app
