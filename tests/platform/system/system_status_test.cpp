/*
 * Checks the status readers against fake sysfs trees built under the test's temporary root.
 * Thermal zones with trip points map to a ThermalState, and the ACPI platform profile file maps to
 * a low-power flag. SystemStatus keeps both readings until a maximum age has passed on a clock the
 * test injects. ThermalZones writes one tree per parameter case, and every reader is pointed at
 * root / "sys". TempHomeTest supplies a fresh root for each test and removes it afterwards.
 */
#include "platform/system/system_status.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tavrilo::platform {
namespace {

// One thermal_zoneN folder as writeZones lays it out; mode defaults to "enabled", so only the
// disabled case has to set it.
struct Zone {
    std::string temp;                               // contents of "temp", millidegrees
    std::vector<std::pair<std::string, int>> trips; // type and temperature
    std::string mode = "enabled";
};

struct ThermalCase {
    const char* name;
    std::vector<Zone> zones;
    ThermalState expected;
};
// Lets gtest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const ThermalCase& c, std::ostream* out) { *out << c.name; }

class ThermalZones : public test::TempHomeTest, public ::testing::WithParamInterface<ThermalCase> {
protected:
    // Zone index z becomes folder thermal_zone<z>, and trip t becomes trip_point_<t>_type and
    // trip_point_<t>_temp; every value is written with a trailing newline, as sysfs files have.
    void writeZones(const std::vector<Zone>& zones) {
        for (std::size_t z = 0; z < zones.size(); ++z) {
            const auto folder = root / "sys/class/thermal" / ("thermal_zone" + std::to_string(z));
            std::filesystem::create_directories(folder);
            test::writeText(folder / "temp", zones[z].temp + "\n");
            test::writeText(folder / "mode", zones[z].mode + "\n");
            for (std::size_t t = 0; t < zones[z].trips.size(); ++t) {
                const std::string prefix = "trip_point_" + std::to_string(t) + "_";
                test::writeText(folder / (prefix + "type"), zones[z].trips[t].first + "\n");
                test::writeText(folder / (prefix + "temp"), std::to_string(zones[z].trips[t].second) + "\n");
            }
        }
        // Cooling devices share the folder and are no zones.
        std::filesystem::create_directories(root / "sys/class/thermal/cooling_device0");
    }
};

// Each case writes into a fresh root, because TempHomeTest makes a new folder per test, so no zone
// from an earlier case remains.
TEST_P(ThermalZones, TheHighestZoneAgainstItsTripPoints) {
    writeZones(GetParam().zones);
    EXPECT_EQ(readThermalState(root / "sys"), GetParam().expected);
}

// Millidegrees, ascending. A zone at 70000 is past active but below passive and still reads
// nominal, so the active trip does not raise the state; 80000 equals passive and reads fair, so
// reaching a trip counts.
const std::vector<std::pair<std::string, int>> kLaptopTrips = {
    {"active", 60000}, {"passive", 80000}, {"hot", 95000}, {"critical", 105000}};

// In the two-zone case, zone 0 at 99000 is hotter but below its only trip (critical at 120000),
// while zone 1 at 82000 is past passive; the expected fair shows each zone judged by its own
// trips. A trip of 0 is ignored, so 50000 against passive 40000 gives fair, not critical.
INSTANTIATE_TEST_SUITE_P(
    Trees, ThermalZones,
    ::testing::Values(
        ThermalCase{"no_zones", {}, ThermalState::nominal},
        ThermalCase{"below_passive_above_active", {{"70000", kLaptopTrips}}, ThermalState::nominal},
        ThermalCase{"at_passive", {{"80000", kLaptopTrips}}, ThermalState::fair},
        ThermalCase{"above_hot", {{"96500", kLaptopTrips}}, ThermalState::serious},
        ThermalCase{"at_critical", {{"105000", kLaptopTrips}}, ThermalState::critical},
        ThermalCase{"only_a_critical_trip", {{"90000", {{"critical", 100000}}}}, ThermalState::nominal},
        ThermalCase{"the_hotter_zone_by_its_own_trips",
                    {{"99000", {{"critical", 120000}}}, {"82000", kLaptopTrips}},
                    ThermalState::fair},
        ThermalCase{"unreadable_temperature", {{"n/a", kLaptopTrips}}, ThermalState::nominal},
        ThermalCase{"broken_sensor", {{"999999", kLaptopTrips}}, ThermalState::nominal},
        ThermalCase{"disabled_zone", {{"110000", kLaptopTrips, "disabled"}}, ThermalState::nominal},
        ThermalCase{
            "trip_at_zero_is_off", {{"50000", {{"critical", 0}, {"passive", 40000}}}}, ThermalState::fair}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs only the temporary root; no zones are written.
class PowerProfile : public test::TempHomeTest {};

// Only the exact content "low-power" (with its newline) yields true; a missing file, "balanced"
// and an empty file all yield false.
TEST_F(PowerProfile, OnlyTheLowPowerProfileCounts) {
    EXPECT_FALSE(readLowPowerMode(root / "sys")) << "no file";
    const auto file = root / "sys/firmware/acpi/platform_profile";
    std::filesystem::create_directories(file.parent_path());
    test::writeText(file, "low-power\n");
    EXPECT_TRUE(readLowPowerMode(root / "sys"));
    test::writeText(file, "balanced\n");
    EXPECT_FALSE(readLowPowerMode(root / "sys"));
    test::writeText(file, "");
    EXPECT_FALSE(readLowPowerMode(root / "sys"));
}

// The clock lambda reads `now` by reference, so time moves without sleeping. With a maximum age of
// 1.0 and a first read at 100, the read at 100.9 still returns the cached nominal although the
// tree now holds 100000, past hot. At 101.0, exactly 1.0 later, the tree is read again and gives
// serious, so an age equal to the maximum already counts as expired.
TEST_F(ThermalZones, TheStatusIsReadAgainOnlyAfterItsMaximumAge) {
    writeZones({{"70000", kLaptopTrips}});
    double now = 100;
    SystemStatus status(root / "sys", 1.0, [&] { return now; });
    EXPECT_EQ(status.thermalState(), ThermalState::nominal);
    EXPECT_FALSE(status.lowPowerMode());
    writeZones({{"100000", kLaptopTrips}});
    now = 100.9;
    EXPECT_EQ(status.thermalState(), ThermalState::nominal) << "still the reading of 100 s";
    now = 101.0;
    EXPECT_EQ(status.thermalState(), ThermalState::serious);
}

} // namespace
} // namespace tavrilo::platform
