// The way to a discovered camera: its IPv4 address and the local IPv4 address that faces it.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tavrilo::network {

struct BlackmagicRoute {
    QString cameraAddress; // dotted decimal
    QString macAddress;    // ours on the way to the camera, dotted decimal

    // The first of the camera's socket addresses (raw sockaddr bytes, in the order the service gave
    // them) that is IPv4 and for which the kernel names a local address; IPv6 is never used.
    // Nothing sent: a connected UDP socket only makes the kernel choose the route.
    static std::optional<BlackmagicRoute> fromAddresses(const std::vector<std::string>& socketAddresses);
    bool operator==(const BlackmagicRoute&) const = default;
};

} // namespace tavrilo::network
