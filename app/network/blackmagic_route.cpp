/*
 * Turns the camera's resolved socket addresses into a route. It picks an IPv4 address and asks the
 * kernel which local IPv4 address it would use to reach it on the control port. Both come back as
 * dotted-decimal text; no packet is sent.
 */
#include "app/network/blackmagic_route.h"

#include "app/network/blackmagic_stream_control.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace tavrilo::network {

std::optional<BlackmagicRoute>
BlackmagicRoute::fromAddresses(const std::vector<std::string>& socketAddresses) {
    std::optional<BlackmagicRoute> first;
    for (const std::string& bytes : socketAddresses) {
        // Shorter byte strings cannot hold a sockaddr_in and are skipped; copying the bytes out
        // avoids reading them in place with the wrong alignment.
        if (bytes.size() < sizeof(sockaddr_in)) continue;
        sockaddr_in camera{};
        std::memcpy(&camera, bytes.data(), sizeof camera);
        if (camera.sin_family != AF_INET) continue;
        camera.sin_port = htons(BlackmagicStreamControl::kControlPort);
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        if (s < 0) continue;
        sockaddr_in local{};
        socklen_t length = sizeof local;
        const bool found = ::connect(s, reinterpret_cast<const sockaddr*>(&camera), sizeof camera) == 0 &&
                           ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
                           local.sin_addr.s_addr != htonl(INADDR_ANY);
        ::close(s);
        if (!found || first) continue;
        char cameraText[INET_ADDRSTRLEN] = {};
        char localText[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &camera.sin_addr, cameraText, sizeof cameraText) ||
            !inet_ntop(AF_INET, &local.sin_addr, localText, sizeof localText))
            continue;
        first = BlackmagicRoute{QString::fromLatin1(cameraText), QString::fromLatin1(localText)};
    }
    return first;
}

} // namespace tavrilo::network
