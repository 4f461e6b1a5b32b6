// Every writer of the style library over the largest style the reader takes, and over one that is a
// value or a byte beyond: what it writes reads again, or it fails, says why and leaves the style as
// it was. Also the names an import gives, and the bound on a style's texts.
#include "app/library/style_library.h"

#include "core/style/style_json.h"
#include "engine/style/ql_style_file.h"
#include "platform/encoding/base64.h"
#include "tests/app/library/library_fixture.h"
#include "tests/app/library/pictures.h"
#include "tests/core/style/style_edge.h"
#include "tests/support/bounded_child.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace tavrilo::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test::readText;
using test::writeText;

std::string flatCube() {
    std::string text = "LUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i)
        text +=
            std::to_string(i & 1) + " " + std::to_string((i >> 1) & 1) + " " + std::to_string(i >> 2) + "\n";
    return text;
}

Json styleJson(const std::string& name) {
    return {{"format", "quillet.style"}, {"version", 2}, {"name", name}, {"params", {{"contrast", 10}}}};
}

class StyleWritersTest : public test::LibraryTest {
public:
    fs::path outside(const std::string& name) const { return root / "outside" / name; }
    fs::path inFolder(const std::string& name) const { return stylesFolder() / name; }

    // The stored texture and LUT a style in the folder names, for export to embed.
    Json withStoredParts(Json style) const {
        const std::vector<std::uint8_t> png = test::makePng(16, 8);
        const auto texture = library().storeTexture(png, "png");
        const auto lut = library().storeLUT(flatCube(), "Flat.cube");
        EXPECT_TRUE(texture && lut);
        style["params"]["texture"] = {{"source", "file"}, {"file", texture.value}};
        style["params"]["lut"] = {{"file", lut.value}, {"amount", 80}};
        return style;
    }
};

// One writer: where its style lies, what it is made of, and the writing, which gives the written
// file or the failure.
struct Writer {
    const char* name;
    std::function<Json(const StyleWritersTest&)> style;
    bool inFolder; // the style lies in the styles folder, else outside it
    std::function<LibraryResult<fs::path>(const StyleLibrary&, const fs::path& style, const fs::path& target)>
        write;
};
void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

const Writer kWriters[] = {
    {"Rename", [](const StyleWritersTest&) { return styleJson("Edge"); }, true,
     [](const StyleLibrary& library, const fs::path& style, const fs::path&) {
         const LibraryStatus renamed = library.rename(SavedStyle{style, "Edge", false}, "Renamed");
         return renamed ? LibraryResult<fs::path>::success(style)
                        : LibraryResult<fs::path>::failure(renamed.error);
     }},
    {"ImportWithItsParts",
     [](const StyleWritersTest&) {
         Json style = styleJson("Edge");
         style["params"]["texture"] = {{"source", "file"},
                                       {"file", "grain.png"},
                                       {"data", platform::base64Encode(test::makePng(16, 8))}};
         style["params"]["lut"] = {{"file", "Flat.cube"}, {"data", flatCube()}};
         return style;
     },
     false,
     [](const StyleLibrary& library, const fs::path& style, const fs::path&) {
         const auto imported = library.importFile(style);
         return imported ? LibraryResult<fs::path>::success(imported.value.url)
                         : LibraryResult<fs::path>::failure(imported.error);
     }},
    {"ExportWithItsParts",
     [](const StyleWritersTest& test) { return test.withStoredParts(styleJson("Edge")); }, true,
     [](const StyleLibrary& library, const fs::path& style, const fs::path& target) {
         const LibraryStatus exported = library.exportFile(SavedStyle{style, "Edge", false}, target);
         return exported ? LibraryResult<fs::path>::success(target)
                         : LibraryResult<fs::path>::failure(exported.error);
     }},
};

class EveryWriter : public StyleWritersTest, public ::testing::WithParamInterface<Writer> {
protected:
    // Writes `text` where the writer finds its style, runs it, and checks that a failure wrote
    // nothing and left the style as it was; the written file when it succeeded.
    std::optional<fs::path> written(const std::string& text, std::string& error) {
        const Writer& writer = GetParam();
        const fs::path style = writer.inFolder ? inFolder("A1B2.json") : outside("edge.json");
        fs::create_directories(style.parent_path());
        writeText(style, text);
        const fs::path target = outside("exported.json");
        fs::create_directories(target.parent_path());
        std::error_code ec;
        fs::remove(target, ec);
        const std::size_t filesBefore = filesInFolder();
        const LibraryResult<fs::path> result = writer.write(library(), style, target);
        if (result) return result.value;
        error = result.error.logText();
        EXPECT_TRUE(readText(style) == text) << "the style was changed";
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(filesInFolder(), filesBefore) << "a style was added";
        return std::nullopt;
    }

    std::size_t filesInFolder() const {
        std::error_code ec;
        std::size_t files = 0;
        for (fs::directory_iterator it(stylesFolder(), ec), end; !ec && it != end; it.increment(ec))
            files += it->is_regular_file() ? 1 : 0;
        return files;
    }
};

TEST_P(EveryWriter, RewritesTheLargestStyleTheReaderTakesIntoOneThatReadsAndRefusesOneValueMore) {
    const Json style = GetParam().style(*this);
    const std::size_t edge = test::largestAcceptedElements(style);
    std::string error;
    const std::optional<fs::path> file = written(test::withElements(style, edge), error);
    ASSERT_TRUE(file) << error;
    tavrilo::text::Message readError;
    EXPECT_TRUE(QLStyleFile::nameOfStyleJSON(readText(*file), &readError)) << readError;

    EXPECT_FALSE(written(test::withElements(style, edge + 1), error));
    // A rename has the library's own refusal of a file that is not a style; the others the reader's.
    const std::string notAStyle =
        StyleLibraryError{StyleLibraryError::Kind::NotAStyle, {}}.errorDescription().logText();
    EXPECT_EQ(error, std::string(GetParam().name) == "Rename" ? notAStyle
                                                               : qlet::style::tooManyMembersError().logText());
}

TEST_P(EveryWriter, RefusesToWriteAStyleLargerThanAListingReads) {
    // Nearly the bound in bytes as the file holds it, with values nested so deep that their
    // indentation, once written, takes it past the bound.
    Json style = GetParam().style(*this);
    Json deep = Json::array();
    for (int i = 0; i < 19'000; ++i)
        deep.push_back(0);
    for (int level = 0; level < 200; ++level)
        deep = Json::array({std::move(deep)});
    style["params"]["deep"] = std::move(deep);
    style["params"]["blob"] = "";
    std::string text = style.dump(-1);
    text.insert(text.rfind("\"\"") + 1, kMaxStyleFileBytes - 4096 - text.size(), 'b');
    ASSERT_LE(text.size(), kMaxStyleFileBytes);
    std::string error;
    EXPECT_FALSE(written(text, error));
    EXPECT_EQ(error,
              "The written style would be larger than 64 MiB, more than the library reads, and was not "
              "written.");
}

INSTANTIATE_TEST_SUITE_P(Library, EveryWriter, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StyleWritersTest, AnImportNamedLikeAListedStyleGetsTheNextFreeNumber) {
    const fs::path file = outside("trip.json");
    fs::create_directories(file.parent_path());
    writeText(file, styleJson("Trip").dump());
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const auto imported = library().importFile(file);
        ASSERT_TRUE(imported) << imported.error;
        names.push_back(*QLStyleFile::nameOfStyleJSON(readText(imported.value.url), nullptr));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Trip", "Trip (2)", "Trip (3)"}));

    // A name at the text bound is cut to make room for its number, and still reads.
    const std::string longest(qlet::style::kMaxStyleTextBytes, 'n');
    writeText(file, styleJson(longest).dump());
    ASSERT_TRUE(library().importFile(file));
    const auto again = library().importFile(file);
    ASSERT_TRUE(again) << again.error;
    const std::optional<std::string> name = QLStyleFile::nameOfStyleJSON(readText(again.value.url), nullptr);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, longest.substr(0, longest.size() - 4) + " (2)");
}

TEST_F(StyleWritersTest, ANameOverTheTextBoundIsRefusedByRenameAndItsStyleIsNotListed) {
    fs::create_directories(stylesFolder());
    writeText(inFolder("A1B2.json"), styleJson("Kept").dump());
    const SavedStyle kept = library().userStyles().at(0);
    const LibraryStatus renamed =
        library().rename(kept, std::string(qlet::style::kMaxStyleTextBytes + 1, 'n'));
    EXPECT_FALSE(renamed);
    EXPECT_EQ(renamed.error.logText(), "The name is longer than 4096 bytes.");
    EXPECT_EQ(library().userStyles().at(0).name, "Kept");

    writeText(inFolder("C3D4.json"), styleJson(std::string(qlet::style::kMaxStyleTextBytes + 1, 'n')).dump());
    EXPECT_EQ(library().userStyles().size(), 1u);
    const auto imported = library().importFile(inFolder("C3D4.json"));
    EXPECT_FALSE(imported);
    EXPECT_EQ(imported.error.logText(), "name: longer than 4096 bytes");
}

TEST_F(StyleWritersTest, AListingHoldsNothingOfNamesBeyondTheBound) {
    // Eight styles with names of 8 MB each: a listing that kept them would hold 64 MB and more.
    fs::create_directories(stylesFolder());
    for (int i = 0; i < 8; ++i)
        writeText(inFolder("L" + std::to_string(i) + ".json"), styleJson(std::string(8 << 20, 'n')).dump());
    writeText(inFolder("Short.json"), styleJson("Short").dump());
    const auto outcome = test::runInChild(
        [&] {
            const StyleLibrary styles = library();
            const std::vector<SavedStyle> listed = styles.list();
            const std::vector<SavedStyle> again = styles.list();
            return again.size() == listed.size() && styles.userStyles().size() == 1 ? 0 : 1;
        },
        std::size_t(2) << 30);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.addedKilobytes, 48 * 1024);
}

} // namespace
} // namespace tavrilo::app
