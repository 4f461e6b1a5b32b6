// Discovery's filter and order, its state without an Avahi daemon and with a private one it publishes on,
// and the route to an address.

#include "app/network/blackmagic_discovery.h"
#include "app/network/blackmagic_route.h"

#include "private_avahi.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;

namespace {

// Held in a namespace-scope constant so the call runs during static initialisation, before any
// test body needs Qt.
const auto* qt = addQtApplication("blackmagic_discovery_test");

// Returns the raw bytes of a sockaddr_in as a string, the form in which discovery hands out
// addresses; the port is stored in network byte order.
std::string ipv4Bytes(const char* text, std::uint16_t port = 80) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, text, &a.sin_addr);
    return std::string(reinterpret_cast<const char*>(&a), sizeof a);
}

// Same as ipv4Bytes for a sockaddr_in6, always on port 80.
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
    // The cases expect cameraControl to count only as a whole, case-sensitive token: commas,
    // spaces and semicolons separate tokens, so "media cameraControl;x" lists it, while
    // "cameraControlV2", "CameraControl" and "camera Control" do not.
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
    // Expected: "iPhone 2" before "iPhone 10" because the number compares by value, and the two
    // "Alpha" entries keep their input order, interface 2 before 1.
    std::vector<BlackmagicCamera> cameras = {camera("iPhone 10", 1), camera("studio", 1),
                                             camera("iPhone 2", 1), camera("Alpha", 2), camera("Alpha", 1)};
    BlackmagicDiscovery::sort(cameras);
    std::vector<std::pair<std::string, int>> order;
    for (const auto& c : cameras)
        order.emplace_back(c.name.toStdString(), c.endpoint.interface);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                         {"Alpha", 2}, {"Alpha", 1}, {"iPhone 2", 1}, {"iPhone 10", 1}, {"studio", 1}}));
}

// On a bus of the test's own: no daemon at first, then a private one, a camera published on it and
// leaving, and the daemon going away.
TEST(BlackmagicDiscovery, WaitsForTheDaemonAndListsWhatItPublishes) {
    PrivateAvahi avahi;
    // A set optional carries the reason the private bus could not start; without a bus the test
    // cannot run, so it is skipped rather than failed.
    if (auto why = avahi.startBus()) GTEST_SKIP() << "no private D-Bus: " << why->toStdString();
    QObject context;
    BlackmagicDiscovery discovery(&context);
    // Stays empty until discovery reports its first state, so the comparisons below fail until a
    // report arrives.
    std::optional<BlackmagicDiscovery::State> state;
    std::vector<BlackmagicCamera> cameras;
    discovery.start([&](const std::vector<BlackmagicCamera>& list) { cameras = list; },
                    [&](BlackmagicDiscovery::State s) { state = s; });
    // Runs the Qt event loop until the last reported state equals the wanted one or the shared
    // deadline passes.
    const auto reaches = [&](BlackmagicDiscovery::State wanted) {
        return processEventsUntil([&] { return state == wanted; }, PrivateAvahi::kDeadlineMs);
    };
    ASSERT_TRUE(reaches(BlackmagicDiscovery::State::daemonNotRunning));
    ASSERT_TRUE(BlackmagicDiscovery::stateText(*state));
    EXPECT_TRUE(BlackmagicDiscovery::stateText(*state)->contains("Avahi"));
    EXPECT_TRUE(cameras.empty());

    // If only the daemon fails to start, the checks so far have already passed and the rest is
    // skipped.
    if (auto why = avahi.startDaemon())
        GTEST_SKIP() << "only the missing daemon was checked, not a published camera: " << why->toStdString();
    ASSERT_TRUE(reaches(BlackmagicDiscovery::State::browsing)) << "a daemon that comes later is found";

    // One camera and one plain web server.
    QProcess camera, web;
    // The TXT record lists cameraControl among other capabilities, so this service qualifies; the
    // web server's record has no capabilities at all.
    camera.start("avahi-publish",
                 {"-s", "Test Camera 7", "_http._tcp", "4444", "capabilities=cameraControl,media"});
    web.start("avahi-publish", {"-s", "Test Web 7", "_http._tcp", "8080", "path=/"});
    ASSERT_TRUE(camera.waitForStarted(PrivateAvahi::kDeadlineMs));
    ASSERT_TRUE(web.waitForStarted(PrivateAvahi::kDeadlineMs));
    const auto listed = [&](const char* name) {
        return std::any_of(cameras.begin(), cameras.end(), [name](const auto& c) { return c.name == name; });
    };
    // The absence check below means something only after the camera, published at the same time,
    // has been listed.
    ASSERT_TRUE(processEventsUntil([&] { return listed("Test Camera 7"); }, PrivateAvahi::kDeadlineMs));
    // The web server was published with the camera and would have been resolved by now.
    EXPECT_FALSE(listed("Test Web 7"));
    ASSERT_EQ(cameras.size(), 1u);
    // Its address, and the route to it: the daemon's loopback.
    std::optional<std::optional<std::vector<std::string>>> resolved;
    discovery.resolve(cameras.front().endpoint, [&](auto addresses) { resolved = std::move(addresses); });
    ASSERT_TRUE(processEventsUntil([&] { return resolved.has_value(); }, PrivateAvahi::kDeadlineMs));
    ASSERT_TRUE(*resolved);
    const auto route = BlackmagicRoute::fromAddresses(**resolved);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->cameraAddress.toStdString(), "127.0.0.1");

    // Killing the publisher withdraws its service from the daemon, which discovery has to notice
    // as a removal.
    camera.kill();
    camera.waitForFinished();
    EXPECT_TRUE(processEventsUntil([&] { return !listed("Test Camera 7"); }, PrivateAvahi::kDeadlineMs))
        << "a camera that leaves is no longer listed";

    // The daemon going away is said, and nothing stays listed.
    camera.start("avahi-publish",
                 {"-s", "Test Camera 8", "_http._tcp", "4444", "capabilities=cameraControl"});
    // A camera must be listed again before the daemon stops; otherwise the empty-list check after
    // the stop would pass without testing anything.
    ASSERT_TRUE(processEventsUntil([&] { return listed("Test Camera 8"); }, PrivateAvahi::kDeadlineMs));
    EXPECT_FALSE(listed("Test Web 7"));
    avahi.stopDaemon();
    EXPECT_TRUE(reaches(BlackmagicDiscovery::State::daemonNotRunning));
    EXPECT_TRUE(cameras.empty());
    // Both publishers are reaped, so no child process outlives the test.
    camera.kill();
    web.kill();
    camera.waitForFinished();
    web.waitForFinished();
}

TEST(BlackmagicDiscovery, ALookupCutShortByARestartIsFreedAndStillAnswered) {
    PrivateAvahi avahi;
    if (auto why = avahi.startBus()) GTEST_SKIP() << "no private D-Bus: " << why->toStdString();
    if (auto why = avahi.startDaemon()) GTEST_SKIP() << "no private Avahi daemon: " << why->toStdString();
    QObject context;
    BlackmagicDiscovery discovery(&context);
    std::optional<BlackmagicDiscovery::State> state;
    discovery.start([](const auto&) {}, [&](BlackmagicDiscovery::State s) { state = s; });
    ASSERT_TRUE(processEventsUntil([&] { return state == BlackmagicDiscovery::State::browsing; },
                                   PrivateAvahi::kDeadlineMs));

    // A service nobody publishes: Avahi is still asking when the browse restarts.
    const int before = BlackmagicDiscovery::resolutionsInFlight();
    // Counts callback calls, so an answer delivered twice shows up as 2.
    int answers = 0;
    // Starts as a set, empty vector, so the EXPECT_FALSE below proves the callback replaced it
    // with an empty optional and did not leave it untouched.
    std::optional<std::vector<std::string>> addresses{std::vector<std::string>{}};
    discovery.resolve({"Nobody Here", "_http._tcp", "local", -1, 0}, [&](auto found) {
        ++answers;
        addresses = std::move(found);
    });
    // The counter is static, so it is compared with the value taken before the lookup rather than
    // with zero.
    EXPECT_EQ(BlackmagicDiscovery::resolutionsInFlight(), before + 1);
    // A second start restarts the browse while the lookup above is still pending, with callbacks
    // that ignore everything.
    discovery.start([](const auto&) {}, [](BlackmagicDiscovery::State) {});
    EXPECT_EQ(BlackmagicDiscovery::resolutionsInFlight(), before) << "the old browse's lookup is freed";
    // The caller still hears, once, that nothing was found.
    ASSERT_TRUE(processEventsUntil([&] { return answers > 0; }, PrivateAvahi::kDeadlineMs));
    EXPECT_FALSE(addresses);
    // The predicate never holds, so this simply pumps events for 200 ms, giving a duplicate answer
    // the chance to arrive before the count is checked.
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(answers, 1);
    // Stops the browse before the private daemon and bus are torn down.
    discovery.stop();
}

TEST(BlackmagicRoute, TheFirstIPv4AddressWithALocalAddressFacingIt) {
    struct Case {
        const char* name;
        std::vector<std::string> addresses;
        std::optional<BlackmagicRoute> route;
    };
    // Each case gives the route expected for the camera's address and the local address facing it;
    // the "too short" case keeps 8 bytes, fewer than a sockaddr_in holds, so it is rejected like
    // having no address.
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
