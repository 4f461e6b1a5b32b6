/*
 * Reads the kernel's thermal zones and the platform power profile from a sysfs tree, and caches
 * both readings behind a lock. firstLine reads one trimmed line and millidegrees parses it as a
 * bounded integer. zoneState grades one zone against its trip points, and readThermalState keeps
 * the highest grade over all zones. SystemStatus reads both values together in refreshLocked, at
 * most once per maximumAge by its clock. Each getter refreshes under the same mutex before it
 * returns its cached value.
 */
#include "platform/system/system_status.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>

namespace tavrilo::platform {

namespace {

std::optional<std::string> firstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // Trailing CR, spaces and tabs are trimmed so that "disabled\r" or "low-power " still compare
    // equal, while leading whitespace is kept.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// Millidegrees Celsius; a reading outside -100..300 °C is a broken sensor, not a temperature.
std::optional<long long> millidegrees(const std::filesystem::path& path) {
    const std::optional<std::string> line = firstLine(path);
    if (!line || line->empty()) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), value);
    // The parse must use the whole line, so a reading with anything after its digits counts as
    // unreadable instead of being cut short.
    if (error != std::errc() || end != line->data() + line->size()) return std::nullopt;
    // Example: 85000 is 85 °C and is kept, while 350000 gives nullopt, so its zone or trip is
    // skipped as unreadable.
    if (value < -100000 || value > 300000) return std::nullopt;
    return value;
}

ThermalState zoneState(const std::filesystem::path& zone) {
    if (firstLine(zone / "mode") == std::optional<std::string>("disabled")) return ThermalState::nominal;
    const std::optional<long long> temperature = millidegrees(zone / "temp");
    if (!temperature) return ThermalState::nominal;
    ThermalState state = ThermalState::nominal;
    // Trip points are read from 0 upward until the first one with no type file, and at most 64 are
    // read.
    for (int trip = 0; trip < 64; ++trip) {
        const std::string prefix = "trip_point_" + std::to_string(trip) + "_";
        const std::optional<std::string> type = firstLine(zone / (prefix + "type"));
        if (!type) break;
        const std::optional<long long> limit = millidegrees(zone / (prefix + "temp"));
        // A trip counts once the temperature is at or above its limit: 90000 against a hot trip at
        // 90000 reaches serious.
        if (!limit || *limit <= 0 || *temperature < *limit) continue; // disabled trips read as 0
        ThermalState reached = ThermalState::nominal;
        // Any other type, such as active, reaches nothing and leaves the state as it was.
        if (*type == "passive")
            reached = ThermalState::fair;
        else if (*type == "hot")
            reached = ThermalState::serious;
        else if (*type == "critical")
            reached = ThermalState::critical;
        // The enum's order nominal < fair < serious < critical lets std::max keep the highest trip
        // reached, whatever order the trips come in.
        state = std::max(state, reached);
    }
    return state;
}

} // namespace

ThermalState readThermalState(const std::filesystem::path& sysfsRoot) {
    ThermalState state = ThermalState::nominal;
    std::error_code error;
    // An error opening or advancing the folder ends the loop quietly and keeps what was found so
    // far, so a missing thermal folder reads as nominal.
    for (std::filesystem::directory_iterator it(sysfsRoot / "class" / "thermal", error), end;
         !error && it != end; it.increment(error)) {
        // rfind at position 0 is a prefix test, so only thermal_zone* entries are graded.
        if (it->path().filename().string().rfind("thermal_zone", 0) != 0) continue;
        state = std::max(state, zoneState(it->path()));
    }
    return state;
}

bool readLowPowerMode(const std::filesystem::path& sysfsRoot) {
    return firstLine(sysfsRoot / "firmware" / "acpi" / "platform_profile") ==
           std::optional<std::string>("low-power");
}

SystemStatus::SystemStatus(std::filesystem::path sysfsRoot, double maximumAge, Clock clock)
    : root_(std::move(sysfsRoot)), maximumAge_(maximumAge), clock_(clock ? std::move(clock) : Clock([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      })) {}

void SystemStatus::refreshLocked() {
    const double now = clock_();
    // The first call always reads because read_ is false. With maximumAge 1.0 and a read at 10.0,
    // a call at 10.6 returns the cached values and a call at 11.0 reads again.
    if (read_ && now - readAt_ < maximumAge_) return;
    thermal_ = readThermalState(root_);
    lowPower_ = readLowPowerMode(root_);
    readAt_ = now;
    read_ = true;
}

ThermalState SystemStatus::thermalState() {
    std::lock_guard guard(lock_);
    refreshLocked();
    return thermal_;
}

bool SystemStatus::lowPowerMode() {
    std::lock_guard guard(lock_);
    refreshLocked();
    return lowPower_;
}

} // namespace tavrilo::platform
