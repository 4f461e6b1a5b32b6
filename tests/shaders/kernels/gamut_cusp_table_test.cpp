// The lanes' cusp from its table against the reference's exact cusp, on every instruction set this
// machine runs: over the whole hue circle, at the pieces' corners and the signed zeros, the same
// bits whichever way a vector reads the table, and on directions that are not of unit length, where
// the lanes take the exact cusp.
//
// The bound. The exact cusp, worked out in floats, scatters by up to 7e-7 between neighbouring hues
// (1.5e-6 in the red region's last degrees before the blue primary, where its Halley steps meet two
// channels near zero). Each segment's cubic interpolates it at four nodes, so the table is within
// about twice that scatter of it, plus the cubics' own error and their evaluation in floats, both
// far smaller (twice the segments change nothing): 1.5e-6 in lightness and chroma, 3e-6 next to the
// blue primary. Either is far inside what the lane tests allow a graded pixel (2e-4).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tests/shaders/kernels/gamut_cusp_table_test.cpp"
#define QLS_LANES 1
#include <hwy/foreach_target.h> // must come before highway.h

#include <hwy/highway.h>

#include "shaders/kernels/gamut_cusp_table-inl.h"

#include "qls_gamut.h"
#include "qls_lanes.h"

#include <cstddef>
#include <vector>

HWY_BEFORE_NAMESPACE();
namespace cusptabletest {
namespace HWY_NAMESPACE {

using namespace qls::HWY_NAMESPACE;

// The cusps of `count` hue directions (a, b), from the table or exact, into (l, c); count is a
// multiple of LaneCount(). The table is asked for the lanes where `wanted` is not 0. Instruction sets
// without lanes leave (l, c) as they are.
void Cusps(bool tabled, const float* a, const float* b, const float* wanted, std::size_t count, float* l,
           float* c) {
#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const qlet::kernels::GamutCuspTable& table = qlet::kernels::gamutCuspTable();
    for (std::size_t i = 0; i < count; i += laneCount()) {
        const real ra(pv::LoadU(LaneTag(), a + i));
        const real rb(pv::LoadU(LaneTag(), b + i));
        const mask want = real(pv::LoadU(LaneTag(), wanted + i)) != 0.0f;
        const real2 cusp =
            tabled ? qlet::kernels::HWY_NAMESPACE::tabledOklabCusp(ra, rb, want, table) : oklabCusp(ra, rb);
        pv::StoreU(cusp.x.v, LaneTag(), l + i);
        pv::StoreU(cusp.y.v, LaneTag(), c + i);
    }
#else
    (void)tabled, (void)a, (void)b, (void)wanted, (void)count, (void)l, (void)c;
#endif
}

std::size_t LaneCount() { return laneCount(); }

} // namespace HWY_NAMESPACE
} // namespace cusptabletest
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include "shaders/kernels/gamut_cusp_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace cusptabletest {

qls::float2 referenceCusp(float a, float b);

HWY_EXPORT(Cusps);
HWY_EXPORT(LaneCount);

namespace {

constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The blue primary's hue (Oklab of linear (0, 0, 1) by the published matrices in double), and the
// hues before it that the red region's last piece covers.
const double kBluePrimaryDegrees = std::atan2(-0.3115281476783751, -0.0324569841687640) * 180.0 / kPi + 360.0;
double boundAt(double degrees) {
    const bool approach =
        degrees > kBluePrimaryDegrees - qlet::kernels::GamutCuspTable::kBlueApproachDegrees - 0.01 &&
        degrees < kBluePrimaryDegrees + 0.01;
    return approach ? 3e-6 : 1.5e-6;
}

struct Directions {
    std::vector<float> a, b;
    std::vector<float> wanted;   // 0 where the table is not asked for the cusp
    std::vector<double> degrees; // for messages and bounds
    void add(float da, float db, double hue) {
        a.push_back(da);
        b.push_back(db);
        wanted.push_back(1.0f);
        degrees.push_back(hue);
    }
    void addHue(double hue) {
        const double radians = hue * kPi / 180.0;
        add(float(std::cos(radians)), float(std::sin(radians)), hue);
    }
    // The unit direction of an Oklab (a, b), as the frame path finds it.
    void addOklab(float la, float lb) {
        const float inverse = 1.0f / std::sqrt(la * la + lb * lb);
        double hue = std::atan2(double(lb), double(la)) * 180.0 / kPi;
        add(la * inverse, lb * inverse, hue < 0.0 ? hue + 360.0 : hue);
    }
};

// Oklab (a, b) of a linear Rec.709 colour, by the published matrices in double.
std::pair<float, float> oklabOf(double r, double g, double b) {
    const double l = std::cbrt(0.4122214708 * r + 0.5363761794 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {float(1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s),
            float(0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)};
}

struct Cusps {
    std::vector<float> l, c;
};

// The cusps of the directions on one instruction set, tabled or exact, padded to whole vectors
// with hue 0.
Cusps cuspsOf(const Directions& d, bool tabled) {
    const std::size_t lanes = HWY_DYNAMIC_DISPATCH(LaneCount)();
    const std::size_t padded = (d.a.size() + lanes - 1) / lanes * lanes;
    std::vector<float> a(d.a), b(d.b), wanted(d.wanted);
    a.resize(padded, 1.0f);
    b.resize(padded, 0.0f);
    wanted.resize(padded, 1.0f);
    Cusps out{std::vector<float>(padded), std::vector<float>(padded)};
    HWY_DYNAMIC_DISPATCH(Cusps)
    (tabled, a.data(), b.data(), wanted.data(), padded, out.l.data(), out.c.data());
    out.l.resize(d.a.size());
    out.c.resize(d.a.size());
    return out;
}

// Runs check on every instruction set with lanes.
void onEveryLaneTarget(const std::function<void(const std::string&)>& check) {
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        if (target == HWY_SCALAR || target == HWY_EMU128) continue;
        hwy::SetSupportedTargetsForTest(target);
        check(hwy::TargetName(target));
    }
    hwy::SetSupportedTargetsForTest(0);
}

// The table's cusps within the bound of the reference's exact ones.
void expectNearTheReference(const Directions& d) {
    onEveryLaneTarget([&](const std::string& target) {
        const Cusps got = cuspsOf(d, true);
        double worst = 0.0;
        int failures = 0;
        for (std::size_t i = 0; i < d.a.size(); ++i) {
            const qls::float2 exact = referenceCusp(d.a[i], d.b[i]);
            const double error = std::fmax(std::fabs(got.l[i] - exact.x), std::fabs(got.c[i] - exact.y));
            worst = std::fmax(worst, error);
            if (!(error <= boundAt(d.degrees[i])) && failures++ < 10)
                ADD_FAILURE() << target << " hue " << d.degrees[i] << ": L " << got.l[i] << " C " << got.c[i]
                              << ", exact " << exact.x << ", " << exact.y;
        }
        EXPECT_EQ(failures, 0) << target;
        ::testing::Test::RecordProperty("worst " + target, std::to_string(worst));
    });
}

bool sameOrBothNaN(float x, float y) {
    return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
}

} // namespace

TEST(GamutCuspTable, FollowsTheExactCuspOverTheWholeHueCircle) {
    Directions d;
    for (int step = 0; step < 360000; ++step)
        d.addHue(step * 0.001);
    expectNearTheReference(d);
}

TEST(GamutCuspTable, FollowsTheExactCuspAtThePrimariesSecondariesAndSignedZeros) {
    Directions d;
    // The primaries and secondaries at full level and nearly neutral: their directions are the
    // pieces' corners, and the blue primary's is where the cusp jumps.
    const double colours[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
    for (const auto& rgb : colours) {
        for (double grey : {0.0, 0.999}) {
            const auto [la, lb] = oklabOf(rgb[0] + grey * (1 - rgb[0]), rgb[1] + grey * (1 - rgb[1]),
                                          rgb[2] + grey * (1 - rgb[2]));
            d.addOklab(la, lb);
        }
    }
    // The axes with either sign of zero, and a chroma so small its square is near the bottom of floats.
    for (float zero : {0.0f, -0.0f}) {
        d.add(1.0f, zero, 0.0);
        d.add(-1.0f, zero, 180.0);
        d.add(zero, 1.0f, 90.0);
        d.add(zero, -1.0f, 270.0);
    }
    d.addOklab(3e-19f, -2e-19f);
    d.addOklab(-1e-19f, -1e-18f);
    // Either side of each region's edge and the blue primary, within a few ulp of the direction.
    for (double hue : {29.2339, 142.4954, 264.0488, 109.7693, 194.7690, 328.3635})
        for (int ulps = -64; ulps <= 64; ++ulps)
            d.addHue(hue + ulps * 3e-6);
    expectNearTheReference(d);
}

// A vector whose lanes share one segment reads its cubic once; any other gathers the lanes' own.
TEST(GamutCuspTable, ALanesCuspIsTheSameWhetherItsNeighboursShareItsSegmentOrNot) {
    onEveryLaneTarget([&](const std::string& target) {
        const std::size_t lanes = HWY_DYNAMIC_DISPATCH(LaneCount)();
        Directions flat, mixed;
        for (double hue = 0.35; hue < 360.0; hue += 0.7) {
            for (std::size_t k = 0; k < lanes; ++k) {
                flat.addHue(hue);
                mixed.addHue(k == 0 ? hue : hue + 37.0 * double(k));
            }
        }
        const Cusps alone = cuspsOf(flat, true);
        const Cusps among = cuspsOf(mixed, true);
        for (std::size_t i = 0; i < flat.a.size(); i += lanes)
            EXPECT_TRUE(sameOrBothNaN(alone.l[i], among.l[i]) && sameOrBothNaN(alone.c[i], among.c[i]))
                << target << " hue " << flat.degrees[i] << ": " << alone.l[i] << ", " << alone.c[i] << " vs "
                << among.l[i] << ", " << among.c[i];
    });
}

// Directions that are not of unit length: NaN, infinite, (0, 0) and plainly too short or long.
Directions oddDirections() {
    Directions odd;
    for (float a : {kNaN, kInf, -kInf, 0.0f, 0.5f})
        for (float b : {kNaN, 0.0f, -kInf, 2.0f})
            odd.add(a, b, 0.0);
    return odd;
}

// One vector of ordinary hues, every lane asked for: spread over the circle, or one hue (a flat colour).
Directions ordinaryVector(std::size_t lanes, bool flat) {
    Directions d;
    for (std::size_t k = 0; k < lanes; ++k)
        d.addHue(flat ? 200.0 : 37.0 * double(k));
    return d;
}

// `ordinary` with odd direction i in its lane i % lanes, and what a message calls it.
struct OddLane {
    Directions d;
    std::size_t lane;
    std::string what;
};
OddLane withOddDirection(const Directions& ordinary, const Directions& odd, std::size_t i,
                         const std::string& target) {
    OddLane o{ordinary, i % ordinary.a.size(),
              target + " a " + std::to_string(odd.a[i]) + " b " + std::to_string(odd.b[i])};
    o.d.a[o.lane] = odd.a[i];
    o.d.b[o.lane] = odd.b[i];
    return o;
}

// Lane `lane` of d's vector has the exact cusp.
void expectExactCuspIn(const Directions& d, std::size_t lane, const std::string& what) {
    const Cusps tabled = cuspsOf(d, true);
    const Cusps exact = cuspsOf(d, false);
    EXPECT_TRUE(sameOrBothNaN(tabled.l[lane], exact.l[lane]) && sameOrBothNaN(tabled.c[lane], exact.c[lane]))
        << what << ": " << tabled.l[lane] << ", " << tabled.c[lane] << " vs " << exact.l[lane] << ", "
        << exact.c[lane];
}

// Every lane of d's vector but `lane` has the cusp it has in `ordinary`, the same vector without
// lane's odd direction.
void expectOtherLanesAsAlone(const Directions& d, const Directions& ordinary, std::size_t lane,
                             const std::string& what) {
    const Cusps among = cuspsOf(d, true);
    const Cusps alone = cuspsOf(ordinary, true);
    for (std::size_t k = 0; k < among.l.size(); ++k) {
        if (k == lane) continue;
        EXPECT_TRUE(sameOrBothNaN(among.l[k], alone.l[k]) && sameOrBothNaN(among.c[k], alone.c[k]))
            << what << ", lane " << k;
    }
}

TEST(GamutCuspTable, DirectionsNotOfUnitLengthGetTheExactCuspWhateverTheOtherLanesHold) {
    const Directions odd = oddDirections();
    onEveryLaneTarget([&](const std::string& target) {
        const std::size_t lanes = HWY_DYNAMIC_DISPATCH(LaneCount)();
        for (std::size_t i = 0; i < odd.a.size(); ++i) {
            // The odd direction in one lane of a vector of ordinary hues.
            const Directions ordinary = ordinaryVector(lanes, false);
            const OddLane o = withOddDirection(ordinary, odd, i, target);
            expectExactCuspIn(o.d, o.lane, o.what);
            expectOtherLanesAsAlone(o.d, ordinary, o.lane, o.what);
        }
    });
}

// A neutral colour's or a vector's padding lanes, not asked for a cusp, leave the others' as they are:
// the asked lanes' cusps keep their bits whatever the rest hold, an odd direction asked for still
// gets the exact cusp, and asked lanes that share one segment still read it as a flat colour does.
TEST(GamutCuspTable, LanesNotAskedForACuspLeaveTheOthersAsTheyAre) {
    const Directions odd = oddDirections();
    onEveryLaneTarget([&](const std::string& target) {
        const std::size_t lanes = HWY_DYNAMIC_DISPATCH(LaneCount)();
        for (const bool flat : {false, true}) {
            for (std::size_t i = 0; i < odd.a.size(); ++i) {
                const Directions ordinary = ordinaryVector(lanes, flat);
                OddLane o = withOddDirection(ordinary, odd, i, target);
                o.d.wanted[o.lane] = 0.0f;
                expectOtherLanesAsAlone(o.d, ordinary, o.lane, o.what + " not asked for");
                // The odd direction asked for, its neighbours not.
                for (std::size_t k = 0; k < lanes; ++k)
                    o.d.wanted[k] = k == o.lane ? 1.0f : 0.0f;
                expectExactCuspIn(o.d, o.lane, o.what + " asked for alone");
            }
        }
    });
}

} // namespace cusptabletest

#endif
