// The network source end to end on 127.0.0.1: a camera listed by discovery is connected on its own,
// set up over HTTPS, streams over SRT into the frame handler, changes its video mode, vanishes, and
// is put back as it was, also by the next run when this one could not.

#include "app/model/network_monitor.h"
#include "app/network/pending_restore.h"
#include "platform/defaults/user_defaults.h"

#include "fake_camera.h"
#include "qt_test_application.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>

using namespace tavrilo;
using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using namespace std::chrono_literals;

namespace {

// Runs at namespace scope, so the application is set up when the binary loads, before any test
// body.
const auto* qt = addQtApplication("network_monitor_test");

// Reached only when what is awaited never happens.
constexpr int kDeadlineMs = 60000;

// Returns whatever processEventsUntil reports, so ASSERT_TRUE(waitFor(...)) fails when the
// deadline passes. With a predicate that is always false, it simply lets events run for the given
// time, and the result is ignored.
template <class Done> bool waitFor(Done done, int milliseconds = kDeadlineMs) {
    return processEventsUntil(done, milliseconds);
}

// The single discovered camera used by most tests; its display name and service name are the same.
const BlackmagicCamera kCamera{"iPhone Test", {"iPhone Test", "_http._tcp", "local", 1, 0}};

// Per-test state: a temporary folder for the restore record, and the camera-list callback the
// monitor hands to its browse option.
struct Fixture {
    QTemporaryDir folder;
    // Declared after folder, so the folder already exists when this initializer asks it for a
    // path.
    std::filesystem::path restoreFile = folder.filePath("camera-restore.json").toStdString();
    // Filled only once the monitor calls the browse option, which is why each test calls
    // monitor.browse() before listing cameras through it.
    BlackmagicDiscovery::Cameras listCameras;

    SRTMonitor::Options options(std::uint16_t controlPort) {
        SRTMonitor::Options o;
        o.restoreFile = restoreFile;
        o.listenPort = freeLoopbackPort();
        o.controlPort = controlPort;
        // Keeps the monitor's callback for the test to call later and reports browsing at once.
        o.browse = [this](BlackmagicDiscovery::Cameras cameras, BlackmagicDiscovery::StateChanged state) {
            listCameras = std::move(cameras);
            state(BlackmagicDiscovery::State::browsing);
        };
        // Every endpoint resolves immediately to the loopback address, so a listed camera is
        // reached at controlPort on this machine.
        o.resolve = [](const BlackmagicEndpoint&, BlackmagicDiscovery::Resolved done) {
            done(std::vector<std::string>{loopbackAddress()});
        };
        return o;
    }
};

} // namespace

TEST(SRTMonitor, ConnectsStreamsChangesModeAndPutsTheCameraBack) {
    // The streaming steps need an ffmpeg that can send SRT, so the test is skipped without one.
    if (!ffmpegHasSRT()) GTEST_SKIP() << "ffmpeg with SRT output not found";
    Fixture f;
    FakeCamera camera;
    camera.streams = true;
    camera.videoFormat = "320x240p25";
    camera.supportedFormats = R"({"videoFormats":["320x240p25","480x272p30"]})";
    // The platform the camera had before the monitor changed it; every restore below is checked
    // against it.
    const QByteArray usersChoice = camera.activePlatform;

    SRTMonitor monitor(f.options(camera.port()));
    int frames = 0;
    int lastWidth = 0;
    monitor.setFrameHandler([&](const std::shared_ptr<tavrilo::platform::PixelBuffer>& picture) {
        ++frames;
        lastWidth = picture->width();
    });
    // The search notice is already shown before browsing starts.
    EXPECT_EQ(
        monitor.notice().toStdString(),
        "Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.");
    monitor.browse();
    f.listCameras({kCamera});
    // One camera listed: it is connected on its own, set up, and streams.
    ASSERT_TRUE(waitFor([&] { return monitor.isShowing() && frames >= 5; }))
        << monitor.notice().toStdString() << " / " << camera.requests.join(", ").toStdString();
    // 320 is the width of the camera's starting format, "320x240p25".
    EXPECT_EQ(lastWidth, 320);
    ASSERT_TRUE(monitor.format());
    EXPECT_EQ(monitor.format()->caption(), "H.264 · 8 бит");
    EXPECT_EQ(monitor.decodedDepth(), 8);
    ASSERT_EQ(monitor.videoModes().size(), 2u);
    ASSERT_TRUE(monitor.cameraMode());
    EXPECT_EQ(monitor.cameraMode()->name, "320x240p25");
    // While the camera streams for the monitor, its earlier platform is owed back. That shows as
    // pending work and as a record on disk holding the same value.
    EXPECT_TRUE(monitor.hasPendingWork()) << "the camera needs its choice back";
    auto record = PendingRestore::load(f.restoreFile, nullptr);
    ASSERT_TRUE(record) << "what must be put back is on disk while the camera streams for us";
    EXPECT_EQ(record->previous, usersChoice);

    // A new video mode: the camera stops, changes and calls again in the new size.
    monitor.setVideoMode(monitor.videoModes()[1]);
    EXPECT_TRUE(monitor.changingVideoMode());
    // The change counts as done only when the monitor leaves the changing state and a frame of the
    // new width arrives. On failure, the video mode notice is printed if there is one.
    ASSERT_TRUE(waitFor([&] { return !monitor.changingVideoMode() && lastWidth == 480; }))
        << (monitor.videoModeNotice() ? monitor.videoModeNotice()->toStdString()
                                      : monitor.notice().toStdString());
    EXPECT_EQ(monitor.cameraMode()->name, "480x272p30");
    EXPECT_EQ(camera.videoFormat, "480x272p30");

    // The user disconnects: the previous choice goes back and the record goes.
    monitor.disconnectCamera();
    // Disconnection is reported at once and finishes asynchronously, ending in ready.
    EXPECT_EQ(monitor.status(), SRTMonitor::Status::disconnecting);
    ASSERT_TRUE(waitFor([&] { return monitor.status() == SRTMonitor::Status::ready; }));
    EXPECT_FALSE(monitor.activeCamera());
    EXPECT_FALSE(monitor.error());
    EXPECT_EQ(camera.activePlatform, usersChoice);
    EXPECT_FALSE(camera.started);
    EXPECT_FALSE(monitor.hasPendingWork());
    // After a clean restore, the record file is deleted.
    EXPECT_FALSE(std::filesystem::exists(f.restoreFile));
    // Automatic connection stays off after the user's own disconnection.
    f.listCameras({kCamera});
    QElapsedTimer pause;
    pause.start();
    // Lets events run for 1.5 s so any automatic connection would have time to start.
    waitFor([] { return false; }, 1500);
    EXPECT_FALSE(monitor.activeCamera());
}

TEST(SRTMonitor, ACameraThatVanishesIsRestoredByTheNextRun) {
    if (!ffmpegHasSRT()) GTEST_SKIP() << "ffmpeg with SRT output not found";
    Fixture f;
    // Kept on the heap so vanish() can be called on it and the object outlives the inner block.
    auto camera = std::make_unique<FakeCamera>();
    camera->streams = true;
    camera->videoFormat = "320x240p25";
    const QByteArray usersChoice = camera->activePlatform;
    const std::uint16_t port = camera->port();
    {
        SRTMonitor monitor(f.options(port));
        int frames = 0;
        monitor.setFrameHandler([&](const auto&) { ++frames; });
        monitor.browse();
        f.listCameras({kCamera});
        ASSERT_TRUE(waitFor([&] { return frames >= 3; })) << monitor.notice().toStdString();

        // The phone goes away mid-stream: the source waits for it to call again.
        camera->vanish();
        ASSERT_TRUE(waitFor([&] { return monitor.status() == SRTMonitor::Status::waiting; }));
        // Quitting now cannot put the camera back: the failed clean-up ends the wait well before
        // the bound, and the record stays.
        const auto begin = std::chrono::steady_clock::now();
        // With the camera gone, the restore fails. closeAndWait then returns false and must return
        // well under its 600 s bound.
        EXPECT_FALSE(monitor.closeAndWait(600s));
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 300s) << "waited for the bound, not the clean-up";
        EXPECT_EQ(monitor.status(), SRTMonitor::Status::failed);
        EXPECT_TRUE(monitor.error()->startsWith("Не удалось вернуть прежний профиль камеры: "))
            << monitor.error()->toStdString();
        EXPECT_TRUE(std::filesystem::exists(f.restoreFile));
    }
    // The camera is back, still on our platform, and the next run puts it back at start.
    FakeCamera back;
    // The returning camera still reports the monitor's platform and an active stream, as the
    // vanished one left it.
    back.activePlatform = R"({"platform":"Tavrilo Monitor","server":"Tavrilo","quality":"Monitor"})";
    back.status = "Streaming";
    back.started = true;
    // A new monitor with the same restore file finds the record at construction, before any
    // browse, and works on it on its own.
    SRTMonitor next(f.options(back.port()));
    EXPECT_TRUE(next.hasPendingWork());
    ASSERT_TRUE(waitFor([&] { return !next.hasPendingWork(); }));
    EXPECT_EQ(back.activePlatform, usersChoice);
    EXPECT_FALSE(back.started);
    EXPECT_FALSE(std::filesystem::exists(f.restoreFile));
}

// Needs no SRT: the camera is refused before any stream starts.
TEST(SRTMonitor, AFailedConnectionIsReportedAndNotRetriedOnItsOwn) {
    Fixture f;
    FakeCamera camera;
    // A camera that is already streaming makes the connection fail with the notice checked below.
    camera.status = "Streaming";
    camera.started = true;
    SRTMonitor monitor(f.options(camera.port()));
    monitor.setFrameHandler([](const auto&) {});
    monitor.browse();
    f.listCameras({kCamera});
    ASSERT_TRUE(waitFor([&] { return monitor.status() == SRTMonitor::Status::failed; }));
    EXPECT_EQ(
        monitor.notice().toStdString(),
        "Не удалось подключить Blackmagic Camera: На камере уже запущен эфир. Остановите его, чтобы открыть "
        "монитор.");
    EXPECT_FALSE(monitor.activeCamera());
    // The livestream requests made so far. Listing the camera again and waiting 1.5 s must add
    // none.
    const auto tries = camera.requests.count("GET livestreams/0");
    f.listCameras({kCamera});
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(camera.requests.count("GET livestreams/0"), tries) << "the failed camera is left alone";

    // The user retries once the camera is free.
    camera.status = "Idle";
    camera.started = false;
    monitor.retryConnection();
    ASSERT_TRUE(waitFor([&] { return monitor.status() == SRTMonitor::Status::waiting; }))
        << monitor.notice().toStdString();
    // The camera is not streaming for the monitor at this point, so closing cleanly returns true
    // and ends in ready.
    EXPECT_TRUE(monitor.closeAndWait(30s));
    EXPECT_EQ(monitor.status(), SRTMonitor::Status::ready);
}

TEST(SRTMonitor, AutomaticConnectionChoosesTheCameraItCanTellApart) {
    struct Case {
        const char* name;
        // A null address marks a service whose resolution fails.
        std::vector<std::pair<const char*, const char*>> cameras; // service name, its address
        std::optional<std::string> preferred;
        std::optional<std::string> connected;
    };
    // Services with equal addresses count as one phone, and the first listed name wins. Two
    // distinct phones without a matching preference, or any camera that does not resolve, leave
    // the choice open and nothing connects. A preferred name that nobody has does not stop the
    // only camera from connecting.
    const Case cases[] = {
        {"the only camera", {{"iPhone A", "127.0.0.2"}}, std::nullopt, "iPhone A"},
        {"the preferred among several",
         {{"iPhone A", "127.0.0.2"}, {"iPhone B", "127.0.0.3"}},
         "iPhone B",
         "iPhone B"},
        {"two services of one phone",
         {{"iPhone A", "127.0.0.2"}, {"iPhone A (2)", "127.0.0.2"}},
         std::nullopt,
         "iPhone A"},
        {"two phones, none preferred",
         {{"iPhone A", "127.0.0.2"}, {"iPhone B", "127.0.0.3"}},
         std::nullopt,
         std::nullopt},
        {"a preferred name nobody has", {{"iPhone A", "127.0.0.2"}}, "iPhone Z", "iPhone A"},
        {"a camera that does not resolve",
         {{"iPhone A", "127.0.0.2"}, {"iPhone B", nullptr}},
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Nothing answers on this port; the test only watches which camera becomes active, not
        // whether it streams.
        SRTMonitor::Options options = f.options(freeLoopbackPort()); // nothing answers there
        // Fresh defaults, so the preferred-camera key holds a value only when the case sets one.
        options.defaults = std::make_shared<tavrilo::platform::UserDefaults>();
        if (c.preferred) options.defaults->set(SRTMonitor::kPreferredCameraKey, *c.preferred);
        // Declared before the monitor, so it outlives the resolve callback that captures it by
        // reference.
        std::map<QString, const char*> addresses;
        std::vector<BlackmagicCamera> list;
        for (const auto& [name, address] : c.cameras) {
            list.push_back({name, {name, "_http._tcp", "local", 1, 0}});
            addresses[name] = address;
        }
        options.resolve = [&addresses](const BlackmagicEndpoint& endpoint,
                                       BlackmagicDiscovery::Resolved done) {
            const char* text = addresses[endpoint.name];
            if (!text) return done(std::nullopt);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            inet_pton(AF_INET, text, &a.sin_addr);
            done(std::vector<std::string>{std::string(reinterpret_cast<const char*>(&a), sizeof a)});
        };
        SRTMonitor monitor(std::move(options));
        std::optional<std::string> connected;
        // Records only the first camera that becomes active; later changes do not overwrite it.
        QObject::connect(&monitor, &SRTMonitor::changed, [&] {
            if (!connected && monitor.activeCamera()) connected = monitor.activeCamera()->name.toStdString();
        });
        monitor.browse();
        f.listCameras(list);
        if (c.connected) {
            EXPECT_TRUE(waitFor([&] { return connected.has_value(); })) << c.name;
            EXPECT_EQ(connected, c.connected) << c.name;
        } else {
            // Well past the choice's delay, with every resolution answered at once.
            waitFor([] { return false; }, 2000);
            EXPECT_EQ(connected, std::nullopt) << c.name;
        }
        // Each iteration closes its monitor before its Fixture and map go out of scope.
        monitor.closeAndWait(30s);
    }
}

TEST(SRTMonitor, ADisconnectionWaitsForAVideoModeChangeBeforePuttingTheCameraBack) {
    Fixture f;
    FakeCamera camera;
    // The change stops the stream and waits this long for the camera to be idle again.
    camera.flushFor = 1500ms;
    const QByteArray usersChoice = camera.activePlatform;
    SRTMonitor monitor(f.options(camera.port()));
    monitor.setFrameHandler([](const auto&) {});
    monitor.browse();
    f.listCameras({kCamera});
    // Waits until the current mode and the list of modes are known, because setVideoMode needs an
    // entry from that list.
    ASSERT_TRUE(waitFor([&] { return monitor.cameraMode() && !monitor.videoModes().empty(); }))
        << monitor.notice().toStdString();
    const auto modes = monitor.videoModes();
    const auto target =
        std::find_if(modes.begin(), modes.end(), [](const auto& m) { return m.name == "1280x720p30"; });
    ASSERT_NE(target, modes.end());

    monitor.setVideoMode(*target);
    // The disconnection is made only after the stop request has been sent, so it lands while the
    // mode change is waiting for the camera to be idle.
    ASSERT_TRUE(waitFor([&] { return camera.requests.contains("PUT livestreams/0/stop"); }));
    monitor.disconnectCamera();
    EXPECT_EQ(monitor.status(), SRTMonitor::Status::disconnecting);
    ASSERT_TRUE(waitFor([&] { return monitor.status() == SRTMonitor::Status::ready; }))
        << monitor.notice().toStdString();
    // The change ran to its end, and only then was the user's choice put back.
    EXPECT_EQ(camera.videoFormat, "1280x720p30") << camera.requests.join(", ").toStdString();
    // The first videoFormat request must come before the last activePlatform request. That order
    // proves the restore waited for the change to finish.
    const auto changed = camera.requests.indexOf("PUT system/videoFormat");
    ASSERT_GE(changed, 0);
    EXPECT_LT(changed, camera.requests.lastIndexOf("PUT livestreams/0/activePlatform"));
    EXPECT_EQ(camera.activePlatform, usersChoice);
    EXPECT_FALSE(camera.started);
    EXPECT_FALSE(monitor.error());
    EXPECT_FALSE(monitor.cameraMode());
}

TEST(SRTMonitor, ASearchThatFindsNothingSaysSoAfterAWhile) {
    Fixture f;
    SRTMonitor::Options options = f.options(freeLoopbackPort());
    // Shortened so the "nobody answered" notice appears within the test.
    options.searchPatience = 300ms;
    SRTMonitor monitor(std::move(options));
    const std::string searching =
        "Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.";
    const std::string nobody = "Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на "
                               "iPhone, HTTP Server включён, а телефон и этот компьютер в одной сети.";
    monitor.browse();
    // An empty list: no camera answers.
    f.listCameras({});
    EXPECT_EQ(monitor.notice().toStdString(), searching);
    ASSERT_TRUE(waitFor([&] { return monitor.notice().toStdString() == nobody; }))
        << monitor.notice().toStdString();
    // A new search starts patient again.
    monitor.browse();
    EXPECT_EQ(monitor.notice().toStdString(), searching);
    // Closing leaves the searching notice as it was.
    monitor.close();
    EXPECT_EQ(monitor.notice().toStdString(), searching);
}
