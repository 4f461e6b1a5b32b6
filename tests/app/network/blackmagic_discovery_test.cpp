// Discovery's filter and order, its state without an Avahi daemon, a real daemon when one runs,
// and the route to an address.

#include "app/network/blackmagic_discovery.h"
#include "app/network/blackmagic_route.h"

#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;

namespace {

const auto* qt = addQtApplication("blackmagic_discovery_test");

std::string ipv4Bytes(const char* text, std::uint16_t port = 80) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, text, &a.sin_addr);
    return std::string(reinterpret_cast<const char*>(&a), sizeof a);
}

std::string ipv6Bytes(const char* text) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(80);
    inet_pton(AF_INET6, text, &a.sin6_addr);
    return std::string(reinterpret_cast<const char*>(&a), sizeof a);
}

} // namespace

TEST(BlackmagicDiscovery, CapabilitiesMustListCameraControlAsAToken) {
    struct Case {
        const char* value;
        bool listed;
    };
    const Case cases[] = {
        {"cameraControl", true},
        {"recording,cameraControl", true},
        {"media cameraControl;x", true},
        {"cameraControlV2", false},
        {"CameraControl", false},
        {"camera Control", false},
        {"", false},
        {"recording", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlackmagicDiscovery::hasCameraControl(c.value), c.listed) << c.value;
}

TEST(BlackmagicDiscovery, CamerasSortByNameWithNumbersByValue) {
    const auto camera = [](const char* name, int interface) {
        return BlackmagicCamera{name, {name, "_http._tcp", "local", interface, 0}};
    };
    std::vector<BlackmagicCamera> cameras = {camera("iPhone 10", 1), camera("studio", 1),
                                             camera("iPhone 2", 1), camera("Alpha", 2), camera("Alpha", 1)};
    BlackmagicDiscovery::sort(cameras);
    std::vector<std::pair<std::string, int>> order;
    for (const auto& c : cameras)
        order.emplace_back(c.name.toStdString(), c.endpoint.interface);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                         {"Alpha", 2}, {"Alpha", 1}, {"iPhone 2", 1}, {"iPhone 10", 1}, {"studio", 1}}));
}

TEST(BlackmagicDiscovery, WithoutTheDaemonItSaysSoOrFindsAPublishedCamera) {
    QObject context;
    BlackmagicDiscovery discovery(&context);
    std::optional<BlackmagicDiscovery::State> state;
    std::vector<BlackmagicCamera> cameras;
    discovery.start([&](const std::vector<BlackmagicCamera>& list) { cameras = list; },
                    [&](BlackmagicDiscovery::State s) { state = s; });
    ASSERT_TRUE(processEventsUntil([&] { return state.has_value(); }, 30000));
    if (*state == BlackmagicDiscovery::State::daemonNotRunning) {
        EXPECT_EQ(discovery.state(), BlackmagicDiscovery::State::daemonNotRunning);
        ASSERT_TRUE(BlackmagicDiscovery::stateText(*state));
        EXPECT_TRUE(BlackmagicDiscovery::stateText(*state)->contains("Avahi"));
        EXPECT_TRUE(cameras.empty());
        GTEST_SKIP() << "no Avahi daemon runs here: only its absence was checked, not a published camera";
    }
    ASSERT_EQ(*state, BlackmagicDiscovery::State::browsing);
    // A daemon runs: publish one camera and one plain web server on it.
    QProcess camera, web;
    camera.start("avahi-publish",
                 {"-s", "Test Camera 7", "_http._tcp", "4444", "capabilities=cameraControl,media"});
    web.start("avahi-publish", {"-s", "Test Web 7", "_http._tcp", "8080", "path=/"});
    if (!camera.waitForStarted(5000)) GTEST_SKIP() << "avahi-publish is not installed";
    const auto listed = [&] {
        return std::any_of(cameras.begin(), cameras.end(),
                           [](const auto& c) { return c.name == "Test Camera 7"; });
    };
    EXPECT_TRUE(processEventsUntil(listed, 30000));
    EXPECT_FALSE(
        std::any_of(cameras.begin(), cameras.end(), [](const auto& c) { return c.name == "Test Web 7"; }));
    camera.kill();
    web.kill();
    camera.waitForFinished();
    web.waitForFinished();
    EXPECT_TRUE(processEventsUntil([&] { return !listed(); }, 30000))
        << "a camera that leaves is no longer listed";
}

TEST(BlackmagicRoute, TheFirstIPv4AddressWithALocalAddressFacingIt) {
    struct Case {
        const char* name;
        std::vector<std::string> addresses;
        std::optional<BlackmagicRoute> route;
    };
    const std::vector<Case> cases = {
        {"IPv6 first is skipped",
         {ipv6Bytes("::1"), ipv4Bytes("127.0.0.5")},
         BlackmagicRoute{"127.0.0.5", "127.0.0.1"}},
        {"only IPv6", {ipv6Bytes("::1")}, std::nullopt},
        {"too short", {ipv4Bytes("127.0.0.5").substr(0, 8)}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"the first of two",
         {ipv4Bytes("127.0.0.9"), ipv4Bytes("127.0.0.5")},
         BlackmagicRoute{"127.0.0.9", "127.0.0.1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlackmagicRoute::fromAddresses(c.addresses), c.route) << c.name;
}
