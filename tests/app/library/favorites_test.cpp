/*
 * Checks Favorites, a set of ids kept under one key of UserDefaults. ordered() either puts
 * favourites first or keeps only them, in the input's order. toggle() adds or removes an id and
 * writes the whole set back, sorted by code point, and a new Favorites over the same key reads
 * that array back. The tests also cover a stored value that is not an array of texts, which reads
 * as empty, and remove() of an absent id, which writes nothing. They check the ids that built-in
 * styles and texture items give, and a reload from a defaults file under a temporary home.
 */
#include "app/library/favorites.h"

#include "app/library/style_library.h"
#include "app/library/texture_item.h"
#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

namespace tavrilo::app {
namespace {

using Value = platform::UserDefaults::Value;

// Key function for ordered() that makes each item its own id.
std::string self(const std::string& id) { return id; }

TEST(Favorites, OrderingPutsFavouritesFirstInInputOrder) {
    platform::UserDefaults defaults;
    Favorites favorites("favoriteStyles", defaults);
    const std::vector<std::string> items = {"A", "B", "C", "D"};
    // With no favourites the input comes back unchanged, and asking for favourites only gives an
    // empty list.
    EXPECT_EQ(favorites.ordered(items, self, false), items);
    EXPECT_TRUE(favorites.ordered(items, self, true).empty());

    // C is toggled before A, yet A leads below: favourites follow the order of the input, not the
    // order of toggling.
    favorites.toggle("C");
    favorites.toggle("A");
    EXPECT_EQ(favorites.ordered(items, self, false), (std::vector<std::string>{"A", "C", "B", "D"}));
    EXPECT_EQ(favorites.ordered(items, self, true), (std::vector<std::string>{"A", "C"}));
}

TEST(Favorites, StoredSortedByCodePointAndReadBack) {
    platform::UserDefaults defaults;
    {
        Favorites favorites("favoriteTextures", defaults);
        // The inner scope ends this Favorites before the stored array is read and a new object is
        // built from it.
        for (const char* id : {"b", "a", "C"})
            favorites.toggle(id);
    }
    // Code-point order puts the upper-case C before a and b.
    EXPECT_EQ(defaults.arrayValue("favoriteTextures"), Value::parse(R"(["C", "a", "b"])"));
    EXPECT_EQ(Favorites("favoriteTextures", defaults).ids(), (std::set<std::string>{"C", "a", "b"}));
}

TEST(Favorites, ToggleTwiceWritesBothTimesAndRemoveOfAnAbsentIdWritesNothing) {
    platform::UserDefaults defaults;
    Favorites favorites("favoriteStyles", defaults);
    favorites.toggle("x");
    EXPECT_EQ(defaults.arrayValue("favoriteStyles"), Value::parse(R"(["x"])"));
    // The second toggle removes x and still writes, leaving an empty array rather than the old
    // one.
    favorites.toggle("x");
    EXPECT_EQ(defaults.arrayValue("favoriteStyles"), Value::array());
    EXPECT_TRUE(favorites.ids().empty());

    // Written straight into defaults, behind the object's back, so any needless save of its empty
    // set would overwrite it.
    defaults.set("favoriteStyles", Value::parse(R"(["kept"])"));
    favorites.remove("absent"); // would have written [] had it saved
    EXPECT_EQ(defaults.arrayValue("favoriteStyles"), Value::parse(R"(["kept"])"));
}

TEST(Favorites, AStoredValueThatIsNotAnArrayOfTextsReadsEmpty) {
    platform::UserDefaults defaults;
    // A bare text, an array holding a number, an object and a number each make the whole value
    // unusable, not just a bad member.
    for (const char* stored : {R"("text")", R"(["a", 1])", R"({"a": 1})", "5"}) {
        defaults.set("favoriteStyles", Value::parse(stored));
        EXPECT_TRUE(Favorites("favoriteStyles", defaults).ids().empty()) << stored;
    }
}

TEST(Favorites, StandardStyleWithOlderIdAndTextureItemIds) {
    platform::UserDefaults defaults;
    Favorites styles("favoriteStyles", defaults);
    const SavedStyle redEdy{"/res/Styles/RedEdy.json", "Red Edy · Apple Log", true};
    // A built-in style's preferenceID() is an older id that is not its path's file name, as the
    // stored array shows.
    styles.toggle(redEdy.preferenceID());
    EXPECT_EQ(defaults.arrayValue("favoriteStyles"), Value::parse(R"(["ZTRec709.json"])"));
    EXPECT_TRUE(Favorites("favoriteStyles", defaults).contains(redEdy.preferenceID()));

    // Built-in textures are named by a number after builtin:, and file textures by their path
    // after file:.
    EXPECT_EQ((TextureItem{TextureSource::Grain2K, std::nullopt}).id(), "builtin:6");
    EXPECT_EQ((TextureItem{TextureSource::File, std::filesystem::path("/home/u/clip.mov")}).id(),
              "file:/home/u/clip.mov");
}

class FavoritesOnDisk : public test::TempHomeTest {};

TEST_F(FavoritesOnDisk, SurviveAReload) {
    const auto file = root / "defaults.json";
    {
        platform::UserDefaults defaults(file);
        // The temporary Favorites writes through defaults, which ends with the block, before a
        // second UserDefaults reads the same file.
        Favorites("favoriteStyles", defaults).toggle("A.json");
    }
    platform::UserDefaults defaults(file);
    EXPECT_TRUE(Favorites("favoriteStyles", defaults).contains("A.json"));
}

} // namespace
} // namespace tavrilo::app
