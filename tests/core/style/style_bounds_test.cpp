// Style texts that are large in members rather than bytes, read by the real reader in a child
// process: each is read or refused within a memory bound. A text that once took minutes is stopped
// by a generous CPU-time guard in the child, so it fails the test instead of hanging the suite.
#include "core/style/setting_keys.h"
#include "core/style/settings.h"
#include "core/style/style_json.h"
#include "tests/support/bounded_child.h"
#include "tests/support/hostile_json.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <string>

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

TEST(StyleBounds, TheBoundCountsEveryValueAtAnyDepth) {
    // The root, "format", "params", its "contrast" and its "x" are five values: with the array's
    // elements the text holds exactly the bound, one more element passes it.
    const auto withElements = [](std::size_t elements) {
        std::string text = R"({"format": "quillet.style", "params": {"contrast": 10, "x": [0)";
        for (std::size_t i = 1; i < elements; ++i)
            text += ",0";
        return text + "]}}";
    };
    const StyleLoadResult atTheBound = parseStyle(withElements(kMaxStyleJsonValues - 5));
    ASSERT_TRUE(atTheBound.document) << atTheBound.error;
    EXPECT_EQ(atTheBound.document->params.contrast, 10);
    EXPECT_EQ(parseStyle(withElements(kMaxStyleJsonValues - 4)).error, tooManyMembersError());
    EXPECT_EQ(tooManyMembersError().logText(), "style has too many members (more than 20000)");
}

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
        EXPECT_LT(written.find("\"contrast\": 20"), written.find("\"u0\": 2")) << members;
        EXPECT_EQ(written.find("\"u0\": 1"), std::string::npos) << members;
    }
}

} // namespace
