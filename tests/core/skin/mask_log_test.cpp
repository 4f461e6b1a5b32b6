#include "core/skin/mask_log.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using qlet::skin::SkinMaps;
using qlet::skin::SkinModel;

namespace {

constexpr std::size_t kCells = 256 * 256;

std::vector<float> filled(float value) { return std::vector<float>(kCells, value); }

// Skin 1 at row 10, column 20 and 0.5 at row 30, column 60; nothing elsewhere.
std::vector<float> twoCells() {
    std::vector<float> map = filled(0);
    map[10 * 256 + 20] = 1.0f;
    map[30 * 256 + 60] = 0.5f;
    return map;
}

const SkinModel kFitted{0.04567f, -0.01234f, 0.0012346f, 0.0002f, 0.0009f, 1.0f};

struct MapRowCase {
    const char* name;
    std::function<std::vector<float>()> skin;
    std::function<std::vector<float>()> previous; // empty: the first row
    SkinModel model;
    double time;
    const char* line;
};

class MaskLogMapRow : public ::testing::TestWithParam<MapRowCase> {};

// Golden lines worked out by hand:
// two cells: sum 1.5, column (20 x 1 + 60 x 0.5) / 1.5 = 33.333, row (10 x 1 + 30 x 0.5) / 1.5 = 16.667;
// against 0.25 everywhere: (65534 x 0.25 + 0.75 + 0.25) / 65536 = 0.2500076;
// the generic model (0.037282467, 0.05324488, aa 0.0010276061) to four and six places.
const MapRowCase kMapRowCases[] = {
    {"FirstRowComparesWithNothing", twoCells, [] { return std::vector<float>(); },
     qlet::skin::genericSkinModel(), 12.5, "m,12.5000,33.33,16.67,1.5,0.00000,0.0373,0.0532,0.001028\n"},
    {"ChangeIsTheMeanAbsoluteDifferencePerCell", twoCells, [] { return filled(0.25f); }, kFitted, 1234.56789,
     "m,1234.5679,33.33,16.67,1.5,0.25001,0.0457,-0.0123,0.001235\n"},
    {"AnEmptyMapHasItsCentreAtZero", [] { return filled(0); }, [] { return filled(0); }, kFitted, 3,
     "m,3.0000,0.00,0.00,0.0,0.00000,0.0457,-0.0123,0.001235\n"},
    {"AFullMapCentresInTheMiddle", [] { return filled(1); }, [] { return filled(0.5f); }, kFitted, 3,
     "m,3.0000,127.50,127.50,65536.0,0.50000,0.0457,-0.0123,0.001235\n"},
};

} // namespace

TEST_P(MaskLogMapRow, WritesTheMapsCentreSumChangeAndModel) {
    const MapRowCase& c = GetParam();
    SkinMaps maps;
    maps.skin = c.skin();
    maps.bodySkin = filled(0.75f); // other maps play no part
    maps.hair = filled(0.75f);
    const std::vector<float> previous = c.previous();
    EXPECT_EQ(qlet::skin::maskLogLine(qlet::skin::maskLogRow(c.time, maps, previous, c.model)), c.line);
}

INSTANTIATE_TEST_SUITE_P(Rows, MaskLogMapRow, ::testing::ValuesIn(kMapRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaskLogFaceRow, WritesTheMeanOfTheOvalsPoints) {
    const std::vector<qls::float2> triangle{{0, 0}, {3, 0}, {0, 7}};
    EXPECT_EQ(qlet::skin::maskLogFaceLine(7.25, qlet::skin::meanPoint(triangle)), "f,7.2500,1.00,2.33\n");
    const std::vector<qls::float2> left{{-2.5f, 4}, {-1.5f, 5}};
    EXPECT_EQ(qlet::skin::maskLogFaceLine(0, qlet::skin::meanPoint(left)), "f,0.0000,-2.00,4.50\n");
    // No points: divided by one, not by zero.
    EXPECT_EQ(qlet::skin::maskLogFaceLine(1, qlet::skin::meanPoint({})), "f,1.0000,0.00,0.00\n");
}

// The log is a CSV that programs read: a user's decimal-comma locale must not turn its numbers into
// "12,5000" (which would also split every number into two columns).
TEST(MaskLogLocale, ADecimalCommaLocaleKeepsThePoints) {
    tavrilo::test::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale is installed";
    EXPECT_EQ(qlet::skin::maskLogFaceLine(7.25, {1.5f, -2.25f}), "f,7.2500,1.50,-2.25\n");
    SkinMaps maps;
    maps.skin = twoCells();
    EXPECT_EQ(qlet::skin::maskLogLine(qlet::skin::maskLogRow(12.5, maps, {}, qlet::skin::genericSkinModel())),
              "m,12.5000,33.33,16.67,1.5,0.00000,0.0373,0.0532,0.001028\n");
}
