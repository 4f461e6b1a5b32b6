// What the camera needs put back, kept on disk from the moment the monitor set-up changes the
// camera's streaming choice until it is restored, so that a run that was killed meanwhile is
// followed by a restore at the next start.
#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace tavrilo::network {

struct PendingRestore {
    QString cameraAddress;       // dotted decimal
    QByteArray previous;         // the camera's active-platform answer before the set-up
    bool attemptedStart = false; // the set-up asked the camera to start streaming

    bool operator==(const PendingRestore&) const = default;

    // Replaces the record atomically: a reader sees the old one or the new one.
    static bool save(const std::filesystem::path& file, const PendingRestore& record, std::string* error);
    // Nothing when there is no record; a damaged record is reported and gives nothing.
    static std::optional<PendingRestore> load(const std::filesystem::path& file, std::string* error);
    // Removes the record; a missing one is fine.
    static bool clear(const std::filesystem::path& file, std::string* error);
};

} // namespace tavrilo::network
