#pragma once

#include <filesystem>
#include <functional>
#include <mutex>

namespace tavrilo::platform {

// The machine's thermal pressure on the four-level scale the engine budgets with.
enum class ThermalState : int { nominal = 0, fair = 1, serious = 2, critical = 3 };

// The thermal state from the kernel's thermal zones under `sysfsRoot` (class/thermal/thermal_zone*):
// each enabled zone is placed against its own trip points (at or above a passive trip: fair, a hot
// trip: serious, the critical trip: critical), and the highest zone wins. Zones, temperatures or
// trip points that are missing or unreadable count as nominal.
ThermalState readThermalState(const std::filesystem::path& sysfsRoot = "/sys");

// Whether the platform power profile (firmware/acpi/platform_profile) is "low-power"; off when the
// file is missing.
bool readLowPowerMode(const std::filesystem::path& sysfsRoot = "/sys");

// Both readings, read again at most once per `maximumAge` seconds, so the frame loop may ask on every
// frame. Thread-safe.
class SystemStatus {
public:
    using Clock = std::function<double()>; // seconds, monotonic

    explicit SystemStatus(std::filesystem::path sysfsRoot = "/sys", double maximumAge = 1.0,
                          Clock clock = {});

    ThermalState thermalState();
    bool lowPowerMode();

private:
    void refreshLocked();

    const std::filesystem::path root_;
    const double maximumAge_;
    const Clock clock_;
    std::mutex lock_;
    bool read_ = false;
    double readAt_ = 0;
    ThermalState thermal_ = ThermalState::nominal;
    bool lowPower_ = false;
};

} // namespace tavrilo::platform
