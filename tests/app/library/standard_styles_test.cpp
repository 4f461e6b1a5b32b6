/*
 * Checks the bundled standard style documents. One test runs once for each row of
 * StyleLibrary::standard(): the row's id names the file Styles/<id>.json under the resources
 * folder, which must read, parse with no warnings and carry the row's title as its name. A second
 * test serialises every document with its name and original JSON cleared, and requires that no two
 * results match.
 */
#include "app/library/style_library.h"

#include "core/style/style_json.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrilo::app {

// Prints the id, so gtest shows a row by its id instead of by its raw bytes.
void PrintTo(const StyleLibrary::StandardStyle& style, std::ostream* out) { *out << style.id; }

namespace {

namespace fs = std::filesystem;

class StandardStyle : public ::testing::TestWithParam<StyleLibrary::StandardStyle> {};

TEST_P(StandardStyle, LoadsWithoutWarnings) {
    const fs::path file = platform::resourcesFolder() / "Styles" / (std::string(GetParam().id) + ".json");
    const platform::ReadResult read = platform::readFile(file);
    ASSERT_TRUE(read.ok) << read.error;
    const qlet::style::StyleLoadResult loaded = qlet::style::parseStyle(read.bytes);
    ASSERT_TRUE(loaded.document) << loaded.error;
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
    EXPECT_EQ(loaded.document->name, GetParam().title);
}

// Each instance is named after its style id, so ids must be valid gtest name characters.
INSTANTIATE_TEST_SUITE_P(Table, StandardStyle, ::testing::ValuesIn(StyleLibrary::standard()),
                         [](const auto& info) { return std::string(info.param.id); });

// Each standard style is its own look: no two share the same parameters.
TEST(StandardStyles, AreDistinctLooks) {
    std::set<std::string> params;
    for (const auto& row : StyleLibrary::standard()) {
        const auto read =
            platform::readFile(platform::resourcesFolder() / "Styles" / (std::string(row.id) + ".json"));
        ASSERT_TRUE(read.ok);
        auto document = qlet::style::parseStyle(read.bytes).document;
        ASSERT_TRUE(document);
        // Clearing the name and original text leaves only the parameters. A set as large as the
        // table then means every row's parameters differ.
        document->name.clear();
        document->originalJson.clear();
        params.insert(qlet::style::serializeStyle(*document));
    }
    EXPECT_EQ(params.size(), StyleLibrary::standard().size());
}

} // namespace
} // namespace tavrilo::app
