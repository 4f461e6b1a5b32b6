/*
 * Tests the .cube reader and writer. parseCube turns text into a CubeLoadResult that holds either
 * a table (size, title, values with red varying fastest) or an error whose logText is compared
 * word for word. writeCube turns a table back into text. Parameterised suites cover titles and
 * refused texts; the writing tests check exact output and round trips, and a locale fixture checks
 * that the process locale changes nothing. The large-file tests map about 100 MB of text and count
 * heap bytes through a replaced global operator new, so bad input must be refused without memory
 * that grows with the text.
 */
#include "core/lut/cube.h"
#include "tests/support/comma_locale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace qlet::lut;

// ---- counting what the reader allocates ----

// The replacements below pair malloc with free; the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Only requests made while gCounting is set are added; parseCounting clears gAllocatedBytes before
// each counted call.
bool gCounting = false;
size_t gAllocatedBytes = 0;
} // namespace

// This replaces new for the whole test binary, including gtest itself, so counting is switched on
// only around parseCube. A zero-byte request asks malloc for 1 byte, so a null return always means
// failure and becomes bad_alloc.
void* operator new(size_t bytes) {
    if (gCounting) gAllocatedBytes += bytes;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
// Both the plain and the sized delete must hand memory back to free, because the replacement new
// took it from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Eight rows of a size-2 table, one per line, red fastest.
std::string rows(int count, const char* row = "0.5 0.25 1") {
    // Each row ends in a line feed. rows(8) fills a size-2 table exactly, since 2³ = 8; rows(7)
    // and rows(9) build the too-few and too-many cases.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(row) + "\n";
    return text;
}

std::string size2(const std::string& body = rows(8)) { return "LUT_3D_SIZE 2\n" + body; }

// ---- reading ----

TEST(CubeRead, UntidyFormReadsLikeTheTidyOne) {
    const std::string tidy =
        "TITLE \"T\"\nLUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    // Carriage returns, tabs, padding, comment and blank lines between rows, and a missing final
    // line feed must all read exactly like the tidy form.
    const std::string untidy =
        "\r\n# comment\r\n  TITLE \"T\"  \r\n\r\n\tLUT_3D_SIZE\t2\r\n  0\t0 0\r\n1  0 0\r\n"
        "0 1 0 \r\n\n1 1 0\r\n0 0 1\r\n#x\r\n1 0 1\r\n0 1 1\r\n1 1 1";
    CubeLoadResult a = parseCube(tidy);
    CubeLoadResult b = parseCube(untidy);
    ASSERT_TRUE(a.lut) << a.error;
    ASSERT_TRUE(b.lut) << b.error;
    EXPECT_EQ(a.lut->title, "T");
    EXPECT_EQ(b.lut->title, "T");
    ASSERT_EQ(a.lut->size, 2);
    ASSERT_EQ(b.lut->size, 2);
    ASSERT_EQ(a.lut->values.size(), 8u);
    ASSERT_EQ(b.lut->values.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(a.lut->values[i][c], b.lut->values[i][c]);
    }
    // Red runs fastest: entry 1 is (1, 0, 0), entry 2 is (0, 1, 0).
    EXPECT_EQ(a.lut->values[1].x, 1.0f);
    EXPECT_EQ(a.lut->values[2].y, 1.0f);
    // For size 2 the index is r + 2·g + 4·b, so entry 4 is (0, 0, 1).
    EXPECT_EQ(a.lut->values[4].z, 1.0f);
}

struct TitleCase {
    std::string name;
    std::string lines;
    std::string title;
};
// Gives gtest the case name to print instead of dumping the struct's bytes.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class CubeTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CubeTitle, ReadsTheTitle) {
    // The title lines go ahead of the size line, joined to it by a line feed.
    CubeLoadResult result = parseCube(GetParam().lines + "\n" + size2());
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->title, GetParam().title);
}

// Quotes are stripped only when a pair surrounds the text, so a lone or opening-only quote stays.
// The keyword is matched without a following space ("TITLEX" gives "X"), unquoted text loses its
// outer blanks, and a later TITLE replaces an earlier one.
INSTANTIATE_TEST_SUITE_P(Titles, CubeTitle,
                         ::testing::Values(TitleCase{"InnerQuotes", R"(TITLE "a "b" c")", R"(a "b" c)"},
                                           TitleCase{"SingleQuote", R"(TITLE ")", R"(")"},
                                           TitleCase{"Nothing", "TITLE", ""},
                                           TitleCase{"Unquoted", "TITLE   plain words \t", "plain words"},
                                           TitleCase{"NoSpace", "TITLEX", "X"},
                                           TitleCase{"OpenQuoteOnly", R"(TITLE "abc)", R"("abc)"},
                                           TitleCase{"LaterWins", "TITLE \"a\"\nTITLE \"b\"", "b"}),
                         [](const auto& info) { return info.param.name; });

struct ErrorCase {
    std::string name;
    std::string text;
    std::string error;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CubeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CubeErrors, RefusedWithTheSentence) {
    CubeLoadResult result = parseCube(GetParam().text);
    EXPECT_FALSE(result.lut.has_value());
    // The exact sentence, including the line prefix, is what is checked, so any change to the
    // wording or to line counting breaks these cases.
    EXPECT_EQ(result.error.logText(), GetParam().error);
}

const std::string kBadSize = "LUT_3D_SIZE must be a whole number from 2 to 65";
const std::string kThree = "expected three numbers";

INSTANTIATE_TEST_SUITE_P(
    Texts, CubeErrors,
    ::testing::Values(
        ErrorCase{"Empty", "", "no LUT_3D_SIZE: not a 3D .cube"},
        ErrorCase{"OnlyComments", "# a\n\n# b\n", "no LUT_3D_SIZE: not a 3D .cube"},
        ErrorCase{"OneDimensional", "LUT_1D_SIZE 4\n",
                  "a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported"},
        ErrorCase{"OneDimensionalLater", size2() + "LUT_1D_SIZE 4\n",
                  "a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported"},
        ErrorCase{"SizeOne", "# x\nLUT_3D_SIZE 1\n", "line 2: " + kBadSize},
        ErrorCase{"Size66", "LUT_3D_SIZE 66\n", "line 1: " + kBadSize},
        ErrorCase{"SizeZero", "LUT_3D_SIZE 0\n", "line 1: " + kBadSize},
        ErrorCase{"SizeNegative", "LUT_3D_SIZE -2\n", "line 1: " + kBadSize},
        ErrorCase{"SizeFraction", "LUT_3D_SIZE 2.5\n", "line 1: " + kBadSize},
        ErrorCase{"SizeTwoNumbers", "LUT_3D_SIZE 2 2\n", "line 1: " + kBadSize},
        ErrorCase{"SizeComment", "LUT_3D_SIZE 2 # two\n", "line 1: " + kBadSize},
        ErrorCase{"SizeMissing", "\n\nLUT_3D_SIZE\n", "line 3: " + kBadSize},
        ErrorCase{"SizeHuge", "LUT_3D_SIZE 1e30\n", "line 1: " + kBadSize},
        ErrorCase{"SizeNan", "LUT_3D_SIZE nan\n", "line 1: " + kBadSize},
        ErrorCase{"LowerCaseKeyword", "title \"x\"\n" + size2(), "line 1: " + kThree},
        ErrorCase{"OtherWord", size2() + "LUT_3D_SPEED 2\n", "line 10: " + kThree},
        ErrorCase{"ValuesBeforeSize", "# c\n0 0 0\nLUT_3D_SIZE 2\n", "line 2: values before LUT_3D_SIZE"},
        ErrorCase{"TooFew", size2(rows(7)), "LUT_3D_SIZE 2 needs 8 values, the file has 7"},
        ErrorCase{"TooMany", size2(rows(9)), "line 10: more values than LUT_3D_SIZE³"},
        ErrorCase{"SizeChangedLater", size2() + "LUT_3D_SIZE 3\n",
                  "LUT_3D_SIZE 3 needs 27 values, the file has 8"},
        ErrorCase{"TruncatedRow", size2(rows(7) + "0.5 0.2"), "line 9: " + kThree},
        ErrorCase{"TruncatedNumber", size2(rows(7) + "0.5 0.25 1e"), "line 9: " + kThree},
        ErrorCase{"TrailingComment", size2(rows(7) + "0.5 0.25 1 # c\n"), "line 9: " + kThree},
        ErrorCase{"FourNumbers", size2("1 1 1 1\n"), "line 2: " + kThree},
        ErrorCase{"Nan", size2("nan 0 0\n"), "line 2: " + kThree},
        ErrorCase{"Infinity", size2("0 inf 0\n"), "line 2: " + kThree},
        ErrorCase{"Overflow", size2("0 0 1e39\n"), "line 2: " + kThree},
        ErrorCase{"DecimalComma", size2("0,5 0 0\n"), "line 2: " + kThree},
        ErrorCase{"TrailingCommaOnNumber", size2("0.5, 0 0\n"), "line 2: " + kThree},
        ErrorCase{"Fraction", size2("1/2 0 0\n"), "line 2: " + kThree},
        ErrorCase{"TwoSigns", size2("+-1 0 0\n"), "line 2: " + kThree},
        ErrorCase{"LongToken", size2("0." + std::string(46, '5') + " 0 0\n"), "line 2: " + kThree},
        ErrorCase{"NulByte", size2(std::string("0 0 0\0\n", 7)), "line 2: " + kThree},
        ErrorCase{"CommaSeparated", size2("0,0,0\n"), "line 2: " + kThree},
        ErrorCase{"DomainMinTwo", "DOMAIN_MIN 0 0\n" + size2(), "line 1: DOMAIN_MIN needs three numbers"},
        ErrorCase{"DomainMaxFour", size2() + "DOMAIN_MAX 1 1 1 1\n",
                  "line 10: DOMAIN_MAX needs three numbers"},
        ErrorCase{"DomainMaxWord", "DOMAIN_MAX one 1 1\n" + size2(),
                  "line 1: DOMAIN_MAX needs three numbers"},
        ErrorCase{"DomainEmpty", "DOMAIN_MAX 1 0 1\n" + size2(), "DOMAIN_MAX must be above DOMAIN_MIN"},
        ErrorCase{"DomainReversed", "DOMAIN_MIN 1 1 1\nDOMAIN_MAX 0 0 0\n" + size2(),
                  "DOMAIN_MAX must be above DOMAIN_MIN"},
        // The first error ends the reading, ahead of any error at the end of the text.
        ErrorCase{"FirstErrorWins", "LUT_3D_SIZE 2\nx\nLUT_1D_SIZE 3\n", "line 2: " + kThree}),
    [](const auto& info) { return info.param.name; });

// These forms are accepted: an exponent, an explicit plus, negative zero with its sign kept, the
// hex float 0x1p-2 = 0.25, and a bare leading or trailing dot. 1e-50 underflows to 0 and is
// accepted, while 1e39 overflows float and is refused. rows(5) fills entries 2–6, so v[7] is the
// last line.
TEST(CubeRead, NumberForms) {
    CubeLoadResult result = parseCube(size2("1e-3 +0.5 -0\n0x1p-2 .5 5.\n" + rows(5) + "1E0 1e-50 -1e-3\n"));
    ASSERT_TRUE(result.lut) << result.error;
    const auto& v = result.lut->values;
    EXPECT_EQ(v[0].x, 0.001f);
    EXPECT_EQ(v[0].y, 0.5f);
    EXPECT_EQ(v[0].z, 0.0f);
    EXPECT_TRUE(std::signbit(v[0].z));
    EXPECT_EQ(v[1].x, 0.25f);
    EXPECT_EQ(v[1].y, 0.5f);
    EXPECT_EQ(v[1].z, 5.0f);
    EXPECT_EQ(v[7].x, 1.0f);
    EXPECT_EQ(v[7].y, 0.0f);
    EXPECT_EQ(v[7].z, -0.001f);
}

TEST(CubeRead, WholeSizesWithAFractionPartAndRangeKeywords) {
    // A whole size written as 3.0 is accepted. LUT_3D_INPUT_RANGE and the two video-range keywords
    // are skipped whatever follows them.
    std::string text = "LUT_3D_SIZE 3.0\nLUT_3D_INPUT_RANGE anything at all\nLUT_IN_VIDEO_RANGE\n"
                       "LUT_OUT_VIDEO_RANGE 1 2\n" +
                       rows(27, "0 0 0");
    CubeLoadResult result = parseCube(text);
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->size, 3);
    EXPECT_EQ(result.lut->values.size(), 27u);

    std::string big = "LUT_3D_SIZE 33.0\n" + rows(33 * 33 * 33, "0.1 0.2 0.3");
    CubeLoadResult large = parseCube(big);
    ASSERT_TRUE(large.lut) << large.error;
    EXPECT_EQ(large.lut->size, 33);
}

TEST(CubeRead, LargestSize) {
    // 65 is the largest size allowed, giving 65³ = 274625 entries.
    std::string text = "LUT_3D_SIZE 65\n" + rows(65 * 65 * 65, "1 0 0.5");
    CubeLoadResult result = parseCube(text);
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->values.size(), 274625u);
}

TEST(CubeRead, DomainRescalesValues) {
    // Each channel becomes (v − min) / (max − min). With min 0 and max 2, the row 1 0.5 2 gives
    // 0.5 0.25 1.
    CubeLoadResult result =
        parseCube("DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\n" + size2(rows(7, "1 0.5 2") + "-2 4 0.25\n"));
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->values[0].x, 0.5f);
    EXPECT_EQ(result.lut->values[0].y, 0.25f);
    EXPECT_EQ(result.lut->values[0].z, 1.0f);
    EXPECT_EQ(result.lut->values[7].x, -1.0f); // nothing clamps
    EXPECT_EQ(result.lut->values[7].y, 2.0f);
    EXPECT_EQ(result.lut->values[7].z, 0.125f);

    CubeLoadResult shifted =
        parseCube("DOMAIN_MIN -1 0 0.5\nDOMAIN_MAX 1 4 1\n" + size2(rows(8, "0 1 0.75")));
    ASSERT_TRUE(shifted.lut) << shifted.error;
    EXPECT_EQ(shifted.lut->values[3].x, 0.5f);  // (0 - -1) / 2
    EXPECT_EQ(shifted.lut->values[3].y, 0.25f); // 1 / 4
    EXPECT_EQ(shifted.lut->values[3].z, 0.5f);  // (0.75 - 0.5) / 0.5
}

// ---- writing ----

TEST(CubeWrite, ExactText) {
    // Quotes in the title come out as single quotes. A fixed comment line and default domain lines
    // are written. Values have six decimals: 0.0000004 → 0.000000, 0.0000006 → 0.000001, 0.9999996
    // → 1.000000, and −0.0 keeps its sign as -0.000000.
    CubeLut lut;
    lut.size = 2;
    lut.title = R"(My "best" look)";
    lut.values = {{0.0f, 1.0f, 0.5f},
                  {1.0f / 3.0f, 2.0f / 3.0f, -0.25f},
                  {1.5f, 0.0000004f, 0.0000006f},
                  {-0.0f, 0.1f, 0.9999996f},
                  {0, 0, 0},
                  {0, 0, 0},
                  {0, 0, 0},
                  {1, 1, 1}};
    // float(1/3) = 0.33333334326..., float(2/3) = 0.66666668653..., float(0.0000004) = 3.99999989e-7,
    // float(0.0000006) = 6.00000021e-7, float(0.9999996) = 0.99999958276...
    EXPECT_EQ(writeCube(lut), "TITLE \"My 'best' look\"\n"
                              "# Tavrilo\n"
                              "LUT_3D_SIZE 2\n"
                              "DOMAIN_MIN 0.0 0.0 0.0\n"
                              "DOMAIN_MAX 1.0 1.0 1.0\n"
                              "0.000000 1.000000 0.500000\n"
                              "0.333333 0.666667 -0.250000\n"
                              "1.500000 0.000000 0.000001\n"
                              "-0.000000 0.100000 1.000000\n"
                              "0.000000 0.000000 0.000000\n"
                              "0.000000 0.000000 0.000000\n"
                              "0.000000 0.000000 0.000000\n"
                              "1.000000 1.000000 1.000000\n");
}

TEST(CubeWrite, UntitledStartsWithTheComment) {
    CubeLut lut;
    lut.size = 2;
    lut.values.assign(8, qls::float3(0.5f));
    std::string text = writeCube(lut);
    // rfind with start 0 returns 0 only when the text begins with the given prefix.
    EXPECT_EQ(text.rfind("# Tavrilo\nLUT_3D_SIZE 2\n", 0), 0u);
    EXPECT_THAT(text, ::testing::EndsWith("\n0.500000 0.500000 0.500000\n"));
    // Exactly one line feed ends the text.
    EXPECT_THAT(text, ::testing::Not(::testing::EndsWith("\n\n")));
}

TEST(CubeWrite, ReadBackGivesTheSameTable) {
    CubeLut lut;
    lut.size = 5;
    lut.title = "Say \"cheese\"";
    uint32_t state = 12345;
    for (int i = 0; i < 125; ++i) {
        qls::float3 v;
        for (int c = 0; c < 3; ++c) {
            // A fixed linear congruential sequence keeps the table the same on every run. The top
            // 24 bits give [0, 1), which is scaled to −0.1..1.1 so values outside 0..1 round-trip
            // too.
            state = state * 1664525u + 1013904223u;
            v[c] = float(state >> 8) / float(1 << 24) * 1.2f - 0.1f;
        }
        lut.values.push_back(v);
    }
    CubeLoadResult result = parseCube(writeCube(lut));
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->size, 5);
    EXPECT_EQ(result.lut->title, "Say 'cheese'");
    ASSERT_EQ(result.lut->values.size(), 125u);
    for (size_t i = 0; i < 125; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Reading back gives the written value rounded to six decimals, within 1e-7.
            double expected = std::round(double(lut.values[i][c]) * 1e6) / 1e6;
            EXPECT_NEAR(result.lut->values[i][c], expected, 1e-7) << i << " " << c;
        }
    }
    // A second round gives the very same text.
    EXPECT_EQ(writeCube(*result.lut), writeCube(*parseCube(writeCube(*result.lut)).lut));
}

TEST(CubeWrite, LineFeedInATitleDoesNotSplitTheFile) {
    CubeLut lut;
    lut.size = 2;
    // A line feed in the title is written as a space, so reading back gives one title line and not
    // an unknown second line.
    lut.title = "two\nlines";
    lut.values.assign(8, qls::float3(0.0f));
    CubeLoadResult result = parseCube(writeCube(lut));
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->title, "two lines");
}

// ---- the process locale ----

class CubeLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Without such a locale installed, the fixture cannot change anything, so the test is
        // skipped rather than passed.
        if (!locale_.active()) GTEST_SKIP() << "no decimal-comma locale is installed";
    }
    tavrilo::test::CommaLocale locale_;
};

TEST_F(CubeLocale, DecimalCommaLocaleChangesNothing) {
    // With a comma as the process decimal point, dots must still read, commas must still be
    // refused, and the writer must still print dots.
    CubeLoadResult result = parseCube(size2(rows(8, "0.5 0.25 1.75")));
    ASSERT_TRUE(result.lut) << result.error;
    EXPECT_EQ(result.lut->values[3].x, 0.5f);
    EXPECT_EQ(result.lut->values[3].z, 1.75f);
    EXPECT_EQ(parseCube(size2(rows(8, "0,5 0 0"))).error.logText(), "line 2: expected three numbers");
    std::string text = writeCube(*result.lut);
    EXPECT_NE(text.find("\n0.500000 0.250000 1.750000\n"), std::string::npos) << text;
}

// ---- large inputs: refused with bounded memory ----

// Writes about 100 MB made by `fill` into a temporary file and maps it, so the text reaches the
// reader without passing through the heap that the test counts.
class LargeFile : public ::testing::Test {
protected:
    // 100 MiB: far larger than any accepted table, so memory that grows with the text would show
    // in the count.
    static constexpr size_t kBytes = 100u << 20;

    std::string_view mapFile(const std::string& name, const std::function<void(std::ofstream&)>& fill) {
        // The process id and the case name keep runs and cases from sharing a file.
        path_ =
            std::filesystem::temp_directory_path() / ("tavrilo-cube-" + std::to_string(::getpid()) + name);
        {
            // The inner scope closes the stream, so every byte is on disk before file_size and
            // mmap read it.
            std::ofstream out(path_, std::ios::binary);
            fill(out);
        }
        int fd = ::open(path_.c_str(), O_RDONLY);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
        EXPECT_GE(fd, 0);
        size_ = std::filesystem::file_size(path_);
        // The descriptor is closed right after mapping; the private read-only mapping stays valid
        // until munmap.
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        EXPECT_NE(data_, MAP_FAILED);
        return {static_cast<const char*>(data_), size_};
    }

    void TearDown() override {
        // Only a successful mapping is unmapped; a leftover file is removed, with errors ignored.
        if (data_ && data_ != MAP_FAILED) ::munmap(data_, size_);
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    // The reader's result, with the heap bytes it allocated.
    CubeLoadResult parseCounting(std::string_view text, size_t& allocated) {
        // Anything parseCube allocates for its result, including the table, falls inside the
        // counted window.
        gAllocatedBytes = 0;
        gCounting = true;
        CubeLoadResult result = parseCube(text);
        gCounting = false;
        allocated = gAllocatedBytes;
        return result;
    }

    std::filesystem::path path_;
    void* data_ = nullptr;
    size_t size_ = 0;
};

// The whole table of the largest size, with room to spare; nothing in proportion to the text.
constexpr size_t kLargestTableBytes = 65 * 65 * 65 * sizeof(qls::float3) + (1u << 20);

TEST_F(LargeFile, RandomBytes) {
    // Arbitrary bytes from an xorshift generator must fail on some line, with under 4 KiB
    // allocated.
    std::string_view text = mapFile("random", [](std::ofstream& out) {
        std::vector<char> chunk(1 << 20);
        uint64_t state = 88172645463325252ull;
        for (size_t written = 0; written < kBytes; written += chunk.size()) {
            for (char& c : chunk) {
                state ^= state << 13, state ^= state >> 7, state ^= state << 17;
                c = char(state);
            }
            out.write(chunk.data(), std::streamsize(chunk.size()));
        }
    });
    ASSERT_EQ(text.size(), kBytes);
    size_t allocated = 0;
    CubeLoadResult result = parseCounting(text, allocated);
    EXPECT_FALSE(result.lut);
    EXPECT_THAT(result.error.logText(), ::testing::StartsWith("line "));
    EXPECT_LT(allocated, 4096u);
}

TEST_F(LargeFile, EndlessRowsStopAtTheTableSize) {
    std::string_view text = mapFile("rows", [](std::ofstream& out) {
        out << "LUT_3D_SIZE 65\n";
        std::string block;
        for (int i = 0; i < 4096; ++i)
            block += "0.123456 0.654321 0.500000\n";
        for (size_t written = 0; written < kBytes; written += block.size())
            out << block;
    });
    size_t allocated = 0;
    CubeLoadResult result = parseCounting(text, allocated);
    EXPECT_FALSE(result.lut);
    EXPECT_EQ(result.error.logText(), "line 274627: more values than LUT_3D_SIZE³");
    EXPECT_LT(allocated, kLargestTableBytes);
}

TEST_F(LargeFile, EndlessCommentsAndBlankLines) {
    // "LUT_3D_SIZE" appears only inside comments, so it is never taken as the keyword however
    // often it repeats.
    std::string_view text = mapFile("comments", [](std::ofstream& out) {
        std::string block;
        for (int i = 0; i < 4096; ++i)
            block += "# LUT_3D_SIZE 2 \r\n  \t\n";
        for (size_t written = 0; written < kBytes; written += block.size())
            out << block;
    });
    size_t allocated = 0;
    CubeLoadResult result = parseCounting(text, allocated);
    EXPECT_EQ(result.error.logText(), "no LUT_3D_SIZE: not a 3D .cube");
    EXPECT_LT(allocated, 4096u);
}

TEST_F(LargeFile, OneEndlessLine) {
    std::string_view text = mapFile("line", [](std::ofstream& out) {
        out << "LUT_3D_SIZE 2\n";
        std::string block(1 << 20, '7');
        for (size_t written = 0; written < kBytes; written += block.size())
            out << block;
    });
    size_t allocated = 0;
    CubeLoadResult result = parseCounting(text, allocated);
    EXPECT_EQ(result.error.logText(), "line 2: expected three numbers");
    EXPECT_LT(allocated, 4096u);
}

} // namespace
