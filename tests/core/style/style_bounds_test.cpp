// Style texts that are large in members rather than bytes, read by the real reader in a child
// process: each is read or refused within a memory bound. A text that once took minutes is stopped
// by a generous CPU-time guard in the child, so it fails the test instead of hanging the suite.
#include "core/style/setting_keys.h"
#include "core/style/settings.h"
#include "core/style/style_json.h"
#include "tests/core/style/style_edge.h"
#include "tests/support/bounded_child.h"
#include "tests/support/hostile_json.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

using namespace qlet::style;

namespace {

// What any input of 10 MB or less may cost. A sanitizer's allocator keeps freed memory in quarantine,
// so a style that is read whole (not refused) takes several times its release build's figure there.
constexpr long kMemoryBoundKilobytes = 256 * 1024;
constexpr std::size_t kChildAddressSpace = std::size_t(2) << 30;
// Far beyond what a bounded read takes on a busy machine under a sanitizer; far below the minutes
// an unbounded one took.
constexpr rlim_t kCpuGuardSeconds = 30;

int guarded(const std::function<int()>& work) {
    const rlimit cpu{kCpuGuardSeconds, kCpuGuardSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    return work();
}

struct BigStyleCase {
    const char* name;
    std::function<std::string()> text;
    bool refused; // with the reader's error naming the bound; else read, with contrast 10
};
void PrintTo(const BigStyleCase& c, std::ostream* os) { *os << c.name; }

class BigStyle : public ::testing::TestWithParam<BigStyleCase> {};

// Reading a style is what applying, listing, importing and the stored look at start all do; an
// applied look is then read setting by setting, as the window does after every apply.
TEST_P(BigStyle, IsReadOrRefusedWithinBoundsAndItsSettingsReadFromTheDocument) {
    const std::string text = GetParam().text();
    const bool refused = GetParam().refused;
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            return guarded([&] {
                const StyleLoadResult read = parseStyle(text);
                if (refused) return !read.document && read.error == tooManyMembersError() ? 0 : 1;
                if (!read.document) return 2;
                const SceneCorrection scene;
                for (const SettingKeyInfo& info : allSettingKeys())
                    (void)readSetting(*read.document, scene, info.key);
                return readSetting(*read.document, scene, "contrast") == 10 ? 0 : 3;
            });
        },
        kChildAddressSpace);
    ASSERT_TRUE(outcome.exited) << "killed: past the CPU guard or the address space";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.addedKilobytes, kMemoryBoundKilobytes);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BigStyle,
    ::testing::Values(BigStyleCase{"TenThousandUnknownMembers",
                                   [] { return tavrilo::test::styleWithUnknownMembers(10'000); }, false},
                      BigStyleCase{"HundredThousandMembers",
                                   [] { return tavrilo::test::styleWithUnknownMembers(100'000); }, true},
                      BigStyleCase{"MillionMembers",
                                   [] { return tavrilo::test::styleWithUnknownMembers(1'000'000); }, true},
                      BigStyleCase{"TenMegabytesOfEmptyArrays",
                                   [] { return tavrilo::test::styleWithEmptyArrays(10 << 20); }, true}),
    [](const ::testing::TestParamInfo<BigStyleCase>& info) { return std::string(info.param.name); });

TEST(StyleBounds, TheBoundCountsEveryValueAtAnyDepthWithWhatTheWriterMayAdd) {
    // The root, "format", "params", its "contrast" and its "x" with its elements, and then every
    // member and section a writer may add: at the edge the fullest rewrite holds exactly the bound.
    const nlohmann::ordered_json style = {{"format", "quillet.style"}, {"params", {{"contrast", 10}}}};
    const std::size_t edge = tavrilo::test::elementsAtTheEdge(style);
    EXPECT_EQ(tavrilo::test::largestAcceptedElements(style), edge);
    const StyleLoadResult atTheBound = parseStyle(tavrilo::test::withElements(style, edge));
    ASSERT_TRUE(atTheBound.document) << atTheBound.error;
    EXPECT_EQ(atTheBound.document->params.contrast, 10);
    EXPECT_EQ(parseStyle(tavrilo::test::withElements(style, edge + 1)).error, tooManyMembersError());
    EXPECT_EQ(tooManyMembersError().logText(), "style has too many members (more than 20000)");
}

// Every writer of the core over the largest text the reader takes: what it writes reads again.
TEST(StyleBounds, EveryWriterRewritesTheLargestStyleTheReaderTakesIntoOneThatReads) {
    const nlohmann::ordered_json style = {{"format", "quillet.style"}, {"params", {{"contrast", 10}}}};
    const std::string text =
        tavrilo::test::withElements(style, tavrilo::test::largestAcceptedElements(style));
    const StyleLoadResult read = parseStyle(text);
    ASSERT_TRUE(read.document) << read.error;

    StyleDocument full = *read.document; // as the engine saves a look with its parts and a thumbnail
    full.referenceThumbnail = "thumbnail";
    full.params.makeup.emplace();
    full.params.cinema.emplace();
    full.params.texture = StyleTexture{5, "grain.png", 0, 50, 50, true, "iVBORw0K"};
    full.params.lut = StyleLut{"Film.cube", 80, "LUT_3D_SIZE 2\n"};
    const std::optional<std::string> renamed = editStyle(text, [](StyleDocument& document) {
        document.name = "Renamed";
        return true;
    });
    ASSERT_TRUE(renamed);
    StyleDocument edited = *read.document;
    SceneCorrection scene;
    std::vector<tavrilo::text::Message> warnings;
    ASSERT_EQ(applyOverride(edited, scene, "toning.shadowsHue", "40", warnings), std::nullopt);

    for (const std::string& written : {serializeStyle(full), *renamed, serializeStyle(edited)}) {
        const StyleLoadResult again = parseStyle(written);
        ASSERT_TRUE(again.document) << again.error;
        EXPECT_EQ(again.document->params.contrast, 10);
    }
}

struct LongTextCase {
    const char* name;
    nlohmann::ordered_json style; // "LONG" in a text stands for the long text
    std::string path;             // empty: the text is embedded data, taken whatever its length
};
void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }

class LongText : public ::testing::TestWithParam<LongTextCase> {};

nlohmann::ordered_json withText(nlohmann::ordered_json value, const std::string& text) {
    if (value.is_structured()) {
        for (auto& child : value)
            child = withText(child, text);
    } else if (value.is_string() && value.get<std::string>() == "LONG") {
        value = text;
    }
    return value;
}

TEST_P(LongText, IsTakenUpToTheBoundAndRefusesTheStyleByItsPathBeyond) {
    const LongTextCase& c = GetParam();
    for (const std::size_t length : {kMaxStyleTextBytes, kMaxStyleTextBytes + 1}) {
        const StyleLoadResult read = parseStyle(withText(c.style, std::string(length, 'n')).dump());
        if (length <= kMaxStyleTextBytes || c.path.empty()) {
            EXPECT_TRUE(read.document) << length << ": " << read.error;
        } else {
            EXPECT_FALSE(read.document) << length;
            EXPECT_EQ(read.error.logText(), c.path + ": longer than 4096 bytes");
        }
    }
}

nlohmann::ordered_json styleWith(nlohmann::ordered_json members) {
    nlohmann::ordered_json style = {{"format", "quillet.style"}};
    style.update(members);
    return style;
}

INSTANTIATE_TEST_SUITE_P(
    Members, LongText,
    ::testing::Values(
        LongTextCase{"Name", styleWith({{"name", "LONG"}}), "name"},
        LongTextCase{"CreatedAt", styleWith({{"createdAt", "LONG"}}), "createdAt"},
        LongTextCase{"SourceType", styleWith({{"source", {{"type", "LONG"}}}}), "source.type"},
        LongTextCase{"TextureFile", styleWith({{"params", {{"texture", {{"file", "LONG"}}}}}}),
                     "params.texture.file"},
        LongTextCase{"TextureSource", styleWith({{"params", {{"texture", {{"source", "LONG"}}}}}}),
                     "params.texture.source"},
        LongTextCase{"LutFile", styleWith({{"params", {{"lut", {{"file", "LONG"}}}}}}), "params.lut.file"},
        LongTextCase{"TextureData",
                     styleWith({{"params", {{"texture", {{"file", "a.png"}, {"data", "LONG"}}}}}}), ""},
        LongTextCase{"LutData", styleWith({{"params", {{"lut", {{"file", "a.cube"}, {"data", "LONG"}}}}}}),
                     ""}),
    [](const ::testing::TestParamInfo<LongTextCase>& info) { return std::string(info.param.name); });

TEST(StyleBounds, ARepeatedMemberKeepsItsFirstPlaceAndItsLastValueInAnObjectOfAnySize) {
    // Small objects are searched, large ones indexed: both must read a repeated key alike.
    for (const std::size_t members : {3, 5000}) {
        std::string text = R"({"format": "quillet.style", "params": {"contrast": 10)";
        for (std::size_t i = 0; i < members; ++i)
            text += ",\"u" + std::to_string(i) + "\":1";
        text += R"(, "contrast": 20, "u0": 2}})";
        const StyleLoadResult read = parseStyle(text);
        ASSERT_TRUE(read.document) << members;
        EXPECT_EQ(read.document->params.contrast, 20) << members;
        const std::string written = serializeStyle(*read.document);
        const std::size_t contrast = written.find("\"contrast\": 20");
        const std::size_t repeated = written.find("\"u0\": 2");
        ASSERT_NE(contrast, std::string::npos) << members;
        ASSERT_NE(repeated, std::string::npos) << members;
        EXPECT_LT(contrast, repeated) << members;
        EXPECT_EQ(written.find("\"u0\": 1"), std::string::npos) << members;
    }
}

} // namespace
