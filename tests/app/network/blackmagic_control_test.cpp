// The camera control client against the fake camera on 127.0.0.1: the requests it sends and in what
// order, the certificate pin, redirects, time-outs and every error text, the monitor set-up and its
// restore (also after a killed run), and the video modes.

#include "app/network/blackmagic_stream_control.h"
#include "app/network/pending_restore.h"

#include "fake_camera.h"
#include "qt_test_application.h"
#include "tests/support/hostile_http_server.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using namespace std::chrono_literals;
using Kind = BlackmagicControlError::Kind;

namespace {

const auto* qt = addQtApplication("blackmagic_control_test");

// One certificate for most tests: making one takes a moment.
const Identity& identity() {
    // Made on the first call and shared by every test that uses identity(); a function-local
    // static is initialised once, even across threads.
    static const Identity made = Identity::make("camera");
    return made;
}

// The requests start() sends to an idle camera, in order: read the stream status, read the monitor
// platform, upload the profile only when asked, read the status again, read the active platform
// that restore later puts back, select the monitor and start. With upload the list has seven
// entries, without it six.
QStringList setUpRequests(bool upload) {
    QStringList r = {"GET livestreams/0", "GET livestreams/platforms/Tavrilo Monitor"};
    if (upload) r << "PUT livestreams/customPlatforms/TavriloMonitor.xml";
    r << "GET livestreams/0"
      << "GET livestreams/0/activePlatform"
      << "PUT livestreams/0/activePlatform"
      << "PUT livestreams/0/start";
    return r;
}

// Builds a stored monitor platform with one server named Tavrilo at url; start compares that url
// with its listener to decide whether to upload the profile.
QByteArray monitorPlatform(const QString& url) {
    return QJsonDocument(
               QJsonObject{{"servers", QJsonArray{QJsonObject{{"server", "Tavrilo"}, {"url", url}}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// --- values without a camera

TEST(BlackmagicControlError, DescriptionsAreTheUsersTexts) {
    // Each error must describe itself with exactly the Russian text the user sees.
    struct Case {
        BlackmagicControlError error;
        const char* text;
    };
    const Case cases[] = {
        {BlackmagicControlError::cameraStatus("Interrupted"),
         "Камера сообщила статус «Interrupted». Откройте настройки эфира на iPhone."},
        {BlackmagicControlError::http(302), "Blackmagic Camera ответила HTTP 302."},
        {BlackmagicControlError::cameraAddressUnavailable(),
         "Камера обнаружена, но её сетевой адрес недоступен."},
        {BlackmagicControlError::cameraStreaming(),
         "На камере уже запущен эфир. Остановите его, чтобы открыть монитор."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.description().toStdString(), c.text);
}

// A status word is matched after trimming and regardless of case, so " Streaming\n" and
// "connecting" both mean the camera is streaming, while any other word, Idle included, becomes a
// cameraStatus error carrying that word. A body that is not an object with a string status fails
// to decode.
TEST(BlackmagicStreamControl, StatusDecodingAndItsError) {
    struct Case {
        const char* body;
        std::optional<Kind> error; // of the status; nothing when it does not decode
        const char* text;
    };
    const Case cases[] = {
        {R"({"status":" Streaming\n"})", Kind::cameraStreaming, ""},
        {R"({"status":"connecting"})", Kind::cameraStreaming, ""},
        {R"({"status":"Interrupted","bitrate":5})", Kind::cameraStatus, "Interrupted"},
        {R"({"status":"Idle"})", Kind::cameraStatus, "Idle"},
        {R"({"bitrate":5})", std::nullopt, ""},
        {R"({"status":3})", std::nullopt, ""},
        {R"(["status"])", std::nullopt, ""},
        {R"({"status":)", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        auto status = BlackmagicStreamControl::Status::decode(c.body);
        // A row with no expected kind must fail to decode, and a failure must be a decoding error
        // with a non-empty description.
        ASSERT_EQ(status.ok(), c.error.has_value()) << c.body;
        if (!status) {
            EXPECT_EQ(status.error().kind, Kind::decoding) << c.body;
            EXPECT_FALSE(status.error().description().isEmpty()) << c.body;
            continue;
        }
        EXPECT_EQ(status.value().error().kind, *c.error) << c.body;
        if (*c.error == Kind::cameraStatus) {
            EXPECT_EQ(status.value().error().text.toStdString(), c.text);
        }
    }
}

// A mode is width x height, a lowercase p and a non-zero rate, nothing else: interlaced, missing
// or zero fields, an uppercase X, a third dimension and trailing text give no mode, while a
// leading + is accepted and kept in the name. The rate stays text, such as "29.97".
TEST(BlackmagicVideoMode, Parse) {
    struct Case {
        const char* name;
        std::int64_t width, height;
        const char* rate; // nullptr: no mode
    };
    const Case cases[] = {
        {"1920x1080p30", 1920, 1080, "30"}, {"3840x2160p29.97", 3840, 2160, "29.97"},
        {"1920x1080i50", 0, 0, nullptr},    {"1080p30", 0, 0, nullptr},
        {"1920X1080p30", 0, 0, nullptr},    {"1920x1080p0", 0, 0, nullptr},
        {"1920x1080p", 0, 0, nullptr},      {"0x1080p30", 0, 0, nullptr},
        {"1920x1080p30fps", 0, 0, nullptr}, {"+1920x1080p25", 1920, 1080, "25"},
        {"1920x1080x2p30", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        auto mode = BlackmagicVideoMode::parse(c.name);
        ASSERT_EQ(mode.has_value(), c.rate != nullptr) << c.name;
        if (!mode) continue;
        EXPECT_EQ(mode->name.toStdString(), c.name);
        EXPECT_EQ(mode->width, c.width);
        EXPECT_EQ(mode->height, c.height);
        EXPECT_EQ(mode->frameRate.toStdString(), c.rate);
    }
}

// An address counts as SRT only with the srt scheme in any case, an explicit port and the expected
// host. The profile embeds the given URL and fixes 1080p at 30 fps, 8 000 000 bit/s video and 128
// 000 bit/s audio.
TEST(BlackmagicStreamControl, SRTURLsAndTheProfile) {
    EXPECT_EQ(BlackmagicStreamControl::srtURL("192.168.1.10", 9001).toStdString(), "srt://192.168.1.10:9001");
    EXPECT_TRUE(BlackmagicStreamControl::isSRT("SRT://10.0.0.2:5000", "10.0.0.2"));
    EXPECT_FALSE(BlackmagicStreamControl::isSRT("srt://10.0.0.2", "10.0.0.2")) << "no port";
    EXPECT_FALSE(BlackmagicStreamControl::isSRT("rtmp://10.0.0.2:1935", "10.0.0.2"));
    EXPECT_FALSE(BlackmagicStreamControl::isSRT("srt://10.0.0.3:9001", "10.0.0.2"));
    EXPECT_EQ(BlackmagicStreamControl::profile("srt://192.168.1.10:9001").toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<streaming><service><name>Tavrilo Monitor</name>\n"
              "<servers><server><name>Tavrilo</name><url>srt://192.168.1.10:9001</url></server></servers>\n"
              "<profiles><profile><name>Monitor</name><low-latency/>\n"
              "<config resolution=\"1080p\" fps=\"30\"><bitrate>8000000</bitrate>"
              "<audio-bitrate>128000</audio-bitrate></config>\n"
              "</profile></profiles></service></streaming>");
}

// The first leaf accepted for this host and port is pinned. A different port, the name localhost
// instead of the address, or bytes that are not a certificate are refused and pin nothing; once a
// leaf is pinned, another one is refused even with the last argument true.
TEST(BlackmagicCameraTrust, PinsTheFirstLeafAndComparesHostPortAndBytes) {
    const QByteArray first = identity().certificate.toDer();
    const QByteArray other = Identity::make("other").certificate.toDer();
    BlackmagicCameraTrust trust("127.0.0.1", 4444);
    EXPECT_FALSE(trust.accepts("127.0.0.1", 4445, first, false)) << "another port";
    EXPECT_FALSE(trust.accepts("localhost", 4444, first, false)) << "a host name instead of the address";
    EXPECT_FALSE(trust.accepts("127.0.0.1", 4444, "not a certificate", false));
    EXPECT_TRUE(trust.accepts("127.0.0.1", 4444, first, false)) << "self-signed, pinned on first use";
    EXPECT_TRUE(trust.accepts("127.0.0.1", 4444, first, false));
    EXPECT_FALSE(trust.accepts("127.0.0.1", 4444, other, true))
        << "pinned: even a trusted other leaf is refused";
}

// --- against the fake camera

class ControlTest : public ::testing::Test {
protected:
    // The camera is declared first because control and usersChoice read it while being
    // initialised; usersChoice holds the fake's starting active platform, the bytes a restore must
    // put back.
    FakeCamera camera{identity()};
    std::unique_ptr<BlackmagicStreamControl> control =
        std::make_unique<BlackmagicStreamControl>("127.0.0.1", camera.port());
    const QByteArray usersChoice = camera.activePlatform;
};

// Start, then restore, on an idle camera. Restore reads the active platform to check it is still
// the monitor, reads the status, stops, reads the status again, then writes back the saved bytes;
// after that needsRestore is false, so a second restore sends nothing.
TEST_F(ControlTest, SetsUpAnIdleCameraAndRestoresIt) {
    auto started = control->start("127.0.0.1", 9001);
    ASSERT_TRUE(started) << started.error().description().toStdString();
    EXPECT_EQ(camera.requests, setUpRequests(true));
    // With upload the profile is the third request, so bodies[2] holds its body.
    EXPECT_EQ(camera.bodies[2], BlackmagicStreamControl::profile("srt://127.0.0.1:9001").toUtf8());
    const QJsonObject selection = QJsonDocument::fromJson(camera.activePlatform).object();
    EXPECT_EQ(selection,
              (QJsonObject{{"platform", "Tavrilo Monitor"}, {"server", "Tavrilo"}, {"quality", "Monitor"}}));
    EXPECT_TRUE(camera.started);
    EXPECT_TRUE(control->needsRestore());

    camera.requests.clear();
    auto restored = control->restore();
    ASSERT_TRUE(restored) << restored.error().description().toStdString();
    EXPECT_EQ(camera.requests,
              (QStringList{"GET livestreams/0/activePlatform", "GET livestreams/0", "PUT livestreams/0/stop",
                           "GET livestreams/0", "PUT livestreams/0/activePlatform"}));
    EXPECT_EQ(camera.activePlatform, usersChoice) << "the saved bytes go back unchanged";
    EXPECT_FALSE(camera.started);
    EXPECT_FALSE(control->needsRestore());
    camera.requests.clear();
    EXPECT_TRUE(control->restore());
    EXPECT_TRUE(camera.requests.isEmpty()) << "a second restore sends nothing";
}

TEST_F(ControlTest, TheMonitorPlatformIsUploadedOnlyWhenItLacksThisListener) {
    camera.platforms["Tavrilo Monitor"] = monitorPlatform("srt://127.0.0.1:9001");
    ASSERT_TRUE(control->start("127.0.0.1", 9001));
    EXPECT_EQ(camera.requests, setUpRequests(false));

    FakeCamera other{identity()};
    other.platforms["Tavrilo Monitor"] = monitorPlatform("srt://10.1.1.1:9001");
    BlackmagicStreamControl second("127.0.0.1", other.port());
    ASSERT_TRUE(second.start("127.0.0.1", 9001));
    EXPECT_EQ(other.requests, setUpRequests(true)) << "another Mac's address is replaced";
}

// For each busy status with the started flag set, start fails with the row's kind, takes on no
// restore duty and leaves the active platform untouched.
TEST_F(ControlTest, ABusyCameraIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* status;
        bool started;
        Kind error;
    };
    const Case cases[] = {
        {"Streaming", true, Kind::cameraStreaming},
        {"Connecting", true, Kind::cameraStreaming},
        {"Interrupted", true, Kind::cameraStatus}, // on YouTube: not our monitor
        {"Unexpected", true, Kind::cameraStatus},
    };
    for (const Case& c : cases) {
        camera.status = c.status;
        camera.started = c.started;
        // A new control for each row, so nothing from an earlier failed start carries over.
        BlackmagicStreamControl busy("127.0.0.1", camera.port());
        auto started = busy.start("127.0.0.1", 9001);
        ASSERT_FALSE(started) << c.status;
        EXPECT_EQ(started.error().kind, c.error) << c.status;
        EXPECT_FALSE(busy.needsRestore()) << c.status;
        EXPECT_EQ(camera.activePlatform, usersChoice) << c.status;
    }
    // An unexpected word with the started flag false counts as idle.
    camera.status = "Unexpected";
    camera.started = false;
    EXPECT_TRUE(control->start("127.0.0.1", 9001));
}

// start waits while the camera flushes: with a one-second flush it takes at least a second and
// then succeeds. The second part first resets the flags and active platform that the first part
// changed, then lets the flush last an hour, so start gives up and reports
// cameraStatus("Flushing").
TEST_F(ControlTest, AFlushingCameraIsWaitedFor) {
    camera.status = "Flushing";
    camera.flushFor = 1s;
    camera.requests.clear();
    // With no scripted answers the fake answers from its own state alone.
    camera.scripted.clear();
    // The fake counts the flush from a stop; start it as if the camera had just been stopped.
    ASSERT_TRUE(
        BlackmagicStreamControl("127.0.0.1", camera.port()).send("PUT", {"livestreams", "0", "stop"}));
    const auto begin = std::chrono::steady_clock::now();
    auto started = control->start("127.0.0.1", 9001);
    ASSERT_TRUE(started) << started.error().description().toStdString();
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 1s);
    EXPECT_TRUE(camera.started);

    // One that does not finish within three seconds is reported with its status.
    camera.status = "Flushing";
    camera.started = false;
    camera.flushFor = 1h;
    camera.activePlatform = usersChoice;
    BlackmagicStreamControl stuck("127.0.0.1", camera.port());
    ASSERT_TRUE(stuck.send("PUT", {"livestreams", "0", "stop"}));
    auto failed = stuck.start("127.0.0.1", 9001);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), BlackmagicControlError::cameraStatus("Flushing"));
}

// Every platform name this application's versions have set up on a phone is its own monitor, the
// "Mac" ones included: a phone may still hold one.
TEST(BlackmagicStreamControl, AnInterruptedMonitorOfThisComputerIsStoppedAndSetUp) {
    // For each of these platform names an interrupted stream is not refused: start reads the
    // status, reads the active platform and stops the stream before the set-up, and the camera
    // ends up started.
    for (const char* name :
         {"Mac Monitor", "Mac Monitor SRT", "Tavrilo Monitor", "Tavrilo SRT", "Tavrilo Monitor SRT"}) {
        FakeCamera camera{identity()};
        camera.status = "Interrupted";
        camera.started = true;
        camera.activePlatform =
            QJsonDocument(QJsonObject{{"platform", name}, {"url", "srt://127.0.0.1:5000"}})
                .toJson(QJsonDocument::Compact);
        BlackmagicStreamControl control("127.0.0.1", camera.port());
        auto started = control.start("127.0.0.1", 9001);
        ASSERT_TRUE(started) << name << ": " << started.error().description().toStdString();
        EXPECT_EQ(
            camera.requests.mid(0, 3),
            (QStringList{"GET livestreams/0", "GET livestreams/0/activePlatform", "PUT livestreams/0/stop"}))
            << name;
        EXPECT_TRUE(camera.started) << name;
    }
}

// When the active platform is no longer the monitor, restore only reads it, sends nothing else and
// drops its duty, so the user's new choice stays.
TEST_F(ControlTest, RestoreLeavesAPlatformTheUserChoseMeanwhile) {
    ASSERT_TRUE(control->start("127.0.0.1", 9001));
    camera.activePlatform = R"({"platform":"Twitch","server":"EU"})";
    camera.requests.clear();
    ASSERT_TRUE(control->restore());
    EXPECT_EQ(camera.requests, QStringList{"GET livestreams/0/activePlatform"});
    EXPECT_FALSE(control->needsRestore());
}

// A 503 on writing back the platform is returned as http(503) and needsRestore stays true, so a
// later restore, once the camera answers normally, still puts the user's choice back.
TEST_F(ControlTest, AFailedRestoreKeepsWhatItMustPutBack) {
    ASSERT_TRUE(control->start("127.0.0.1", 9001));
    camera.scripted["PUT livestreams/0/activePlatform"] = {Answer{503}};
    auto failed = control->restore();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), BlackmagicControlError::http(503));
    EXPECT_TRUE(control->needsRestore());
    camera.scripted.clear();
    EXPECT_TRUE(control->restore());
    EXPECT_EQ(camera.activePlatform, usersChoice);
}

// Each row scripts the answer to a status read and uses a fresh control. Decoding rows carry no
// fixed text but still need a non-empty description; the no-answer row ends at the 4-second
// time-out named in its text; a body one byte over kMaxAnswerBytes is refused with the 1 MB
// message.
TEST_F(ControlTest, RequestErrorsEachWithTheirMessage) {
    FakeCamera elsewhere{identity()};
    struct Case {
        const char* name;
        Answer answer;
        Kind kind;
        const char* text;
    };
    // The redirect points at a second fake camera's own status path, so a followed redirect would
    // show up in its requests.
    const QByteArray location =
        "https://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/control/api/v1/livestreams/0";
    const Case cases[] = {
        {"server error", Answer{500, "{}"}, Kind::http, "Blackmagic Camera ответила HTTP 500."},
        {"not found", Answer{404}, Kind::http, "Blackmagic Camera ответила HTTP 404."},
        {"redirect elsewhere", Answer{302, {}, {{"Location", location}}}, Kind::http,
         "Blackmagic Camera ответила HTTP 302."},
        {"malformed JSON", Answer{200, R"({"status": "Idle")"}, Kind::decoding, nullptr},
        {"no status member", Answer{200, R"({"state":"Idle"})"}, Kind::decoding, nullptr},
        {"no answer", Answer{200, {}, {}, true}, Kind::transport, "Камера не ответила за 4 с."},
        {"larger than any answer of the camera",
         Answer{200, QByteArray(BlackmagicStreamControl::kMaxAnswerBytes + 1, ' ')}, Kind::decoding,
         "Ответ камеры больше 1 МБ, так камера не отвечает: чтение прервано."},
    };
    for (const Case& c : cases) {
        camera.scripted["GET livestreams/0"] = {c.answer};
        BlackmagicStreamControl fresh("127.0.0.1", camera.port());
        auto status = fresh.status();
        ASSERT_FALSE(status) << c.name;
        EXPECT_EQ(status.error().kind, c.kind) << c.name;
        if (c.text) {
            EXPECT_EQ(status.error().description().toStdString(), c.text) << c.name;
        }
        EXPECT_FALSE(status.error().description().isEmpty()) << c.name;
    }
    EXPECT_TRUE(elsewhere.requests.isEmpty()) << "the redirect was not followed";

    // A camera that is gone: the connection is refused, in words.
    camera.vanish();
    auto gone = BlackmagicStreamControl("127.0.0.1", camera.port()).status();
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, Kind::transport);
    EXPECT_TRUE(gone.error().description().startsWith("Нет связи с камерой"))
        << gone.error().description().toStdString();
}

// The cap is inclusive: the 17-byte status object plus kMaxAnswerBytes − 17 spaces makes a body of
// exactly kMaxAnswerBytes, which is read and decoded.
TEST_F(ControlTest, AnAnswerUpToTheCapIsRead) {
    QByteArray padded = R"({"status":"Idle"})";
    padded += QByteArray(BlackmagicStreamControl::kMaxAnswerBytes - padded.size(), ' ');
    camera.scripted["GET livestreams/0"] = {Answer{200, padded}};
    auto status = control->status();
    ASSERT_TRUE(status) << status.error().description().toStdString();
    EXPECT_EQ(status.value().status, "Idle");
}

// A device posing as the camera that sends without end, served from a thread of its own so that it
// sends as fast as the connection takes bytes: the answer is refused at the cap, and the socket is
// not read much past it even while the requesting thread is held up, as on a busy machine.
TEST(BlackmagicStreamControl, AnEndlessAnswerIsRefusedAtTheCap) {
    using tavrilo::test::HostileHttpServer;
    constexpr qint64 kMiB = 1 << 20;
    for (const auto body : {HostileHttpServer::Body::huge, HostileHttpServer::Body::endlessChunks}) {
        const char* name = body == HostileHttpServer::Body::huge ? "10 GB body" : "endless chunked body";
        // The hostile server lives on this thread: servingContext is moved there, and each
        // blocking queued call runs on it and waits, so port is set before the control is made.
        QThread serving;
        serving.start();
        QObject servingContext;
        servingContext.moveToThread(&serving);
        std::unique_ptr<HostileHttpServer> server;
        std::uint16_t port = 0;
        QMetaObject::invokeMethod(
            &servingContext,
            [&] {
                server = std::make_unique<HostileHttpServer>(true, body);
                port = server->port();
            },
            Qt::BlockingQueuedConnection);

        BlackmagicStreamControl control("127.0.0.1", port);
        const tavrilo::test::PeakMemory peak;
        // Held up at the first turn of the request's event loop, before the handshake.
        QTimer::singleShot(0ms, [] { std::this_thread::sleep_for(200ms); });
        auto answer = control.send("GET", {"livestreams", "0"});
        // Growth is read as soon as send returns, before the server is stopped.
        const qint64 growth = peak.growth();

        qint64 sent = 0;
        // The sent count is read, the server destroyed on the thread that made it, and the thread
        // stopped before any assertion, since a failing ASSERT returns from the test and would
        // otherwise leave the thread running.
        QMetaObject::invokeMethod(
            &servingContext,
            [&] {
                sent = server->sent;
                server.reset();
            },
            Qt::BlockingQueuedConnection);
        serving.quit();
        serving.wait();

        ASSERT_FALSE(answer) << name;
        EXPECT_EQ(answer.error().kind, Kind::decoding) << name;
        EXPECT_EQ(answer.error().description().toStdString(),
                  "Ответ камеры больше 1 МБ, так камера не отвечает: чтение прервано.")
            << name;
        std::printf("%s: peak memory grew by %.1f MiB; the server wrote %.1f MiB\n", name,
                    double(growth) / kMiB, double(sent) / kMiB);
        // The cap and what the socket buffers hold.
        if (peak.usable()) {
            EXPECT_LT(growth, 16 * kMiB) << name;
        }
        EXPECT_LT(sent, 16 * kMiB) << name;
    }
}

// The first status pins the original certificate; after the fake switches identity, the same
// control is refused on both attempts with a transport error naming the certificate. Only the new
// control's read reaches the camera, and the refused PUT never changes the active platform.
TEST_F(ControlTest, AChangedCertificateIsRefusedUntilANewConnection) {
    ASSERT_TRUE(control->status());
    camera.setIdentity(Identity::make("reinstalled"));
    camera.requests.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto refused = control->send("PUT", {"livestreams", "0", "activePlatform"}, R"({"platform":"x"})",
                                     "application/json");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, Kind::transport);
        EXPECT_TRUE(refused.error().description().contains("Сертификат"))
            << refused.error().description().toStdString();
    }
    // A new connection pins the new certificate at its first request; the refused ones, even a
    // handshake of theirs that ends late, neither reach the camera nor touch the new request.
    auto again = BlackmagicStreamControl("127.0.0.1", camera.port()).status();
    EXPECT_TRUE(again) << "a new control pins again: "
                       << (again ? std::string() : again.error().description().toStdString());
    EXPECT_EQ(camera.requests, QStringList{"GET livestreams/0"});
    EXPECT_EQ(camera.activePlatform, usersChoice);
}

// The answer never comes; a timer calls cancel() after 200 ms, while status() is still waiting, so
// the result is cancelled and the call ends before kTimeout.
TEST_F(ControlTest, CancellationEndsARequestInFlight) {
    camera.scripted["GET livestreams/0"] = {Answer{200, {}, {}, true}};
    QTimer::singleShot(200ms, [this] { control->cancel(); });
    const auto begin = std::chrono::steady_clock::now();
    auto status = control->status();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().kind, Kind::cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, BlackmagicStreamControl::kTimeout)
        << "not the time-out";
}

// videoModes takes names from a "videoFormats" string array, or else from "formats" objects with a
// "name". Unparsable names are dropped, a videoFormats value that is not an array falls back to
// formats, and JSON with neither list gives an empty list rather than an error; only a body that
// is not JSON fails.
TEST_F(ControlTest, VideoModesFromEitherListAndTheCurrentOne) {
    struct Case {
        const char* body;
        QStringList names; // empty with `fails` for a body that is not JSON
        bool fails = false;
    };
    const Case cases[] = {
        {R"({"videoFormats":["1920x1080p30","3840x2160p25","bad"]})", {"1920x1080p30", "3840x2160p25"}},
        {R"({"formats":[{"name":"1280x720p60"},{"size":"x"}]})", {"1280x720p60"}},
        {R"({"videoFormats":"1920x1080p30","formats":[{"name":"1280x720p60"}]})", {"1280x720p60"}},
        {R"({"videoFormats":"1920x1080p30"})", {}},
        {R"(["1920x1080p30"])", {}},
        {R"(videoFormats)", {}, true},
    };
    for (const Case& c : cases) {
        camera.supportedFormats = c.body;
        auto modes = control->videoModes();
        ASSERT_EQ(modes.ok(), !c.fails) << c.body;
        if (!modes) continue;
        QStringList names;
        for (const auto& mode : modes.value())
            names << mode.name;
        EXPECT_EQ(names, c.names) << c.body;
    }
    // currentVideoMode returns a result holding an optional: the fake's starting format
    // 1920x1080p30 parses, while an interlaced format still succeeds but with an empty optional.
    auto current = control->currentVideoMode();
    ASSERT_TRUE(current);
    ASSERT_TRUE(current.value());
    EXPECT_EQ(current.value()->name, "1920x1080p30");
    camera.videoFormat = "1920x1080i50";
    EXPECT_FALSE(control->currentVideoMode().value()) << "an interlaced name gives no mode";
}

// On our monitor, setVideoMode reads the active platform, stops, reads the status, writes the
// format and starts again. A 400 for a refused format is returned only after the restart; once the
// active platform is the user's again, one read and a cameraStreaming error follow.
TEST_F(ControlTest, ChangingTheVideoModeStopsSetsAndRestarts) {
    ASSERT_TRUE(control->start("127.0.0.1", 9001));
    camera.requests.clear();
    auto changed = control->setVideoMode(*BlackmagicVideoMode::parse("1280x720p30"));
    ASSERT_TRUE(changed) << changed.error().description().toStdString();
    EXPECT_EQ(camera.requests,
              (QStringList{"GET livestreams/0/activePlatform", "PUT livestreams/0/stop", "GET livestreams/0",
                           "PUT system/videoFormat", "PUT livestreams/0/start"}));
    EXPECT_EQ(camera.videoFormat, "1280x720p30");
    EXPECT_TRUE(camera.started);

    // A format the camera refuses: the stream is restarted before the error is reported.
    camera.requests.clear();
    auto refused = control->setVideoMode(*BlackmagicVideoMode::parse("640x480p30"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), BlackmagicControlError::http(400));
    EXPECT_EQ(camera.requests.last(), "PUT livestreams/0/start");
    EXPECT_TRUE(camera.started);

    // The user switched platforms on the phone: nothing but one read.
    camera.activePlatform = usersChoice;
    camera.requests.clear();
    auto notOurs = control->setVideoMode(*BlackmagicVideoMode::parse("1920x1080p30"));
    ASSERT_FALSE(notOurs);
    EXPECT_EQ(notOurs.error(), BlackmagicControlError::cameraStreaming());
    EXPECT_EQ(camera.requests, QStringList{"GET livestreams/0/activePlatform"});
}

// --- what a killed run leaves behind

TEST(PendingRestore, SavesLoadsAndClearsAndReportsDamage) {
    // save creates the missing network folder. A missing file means no record and no error, and
    // clearing a missing file succeeds; each damaged text must give no record and a non-empty
    // error.
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("network/camera-restore.json").toStdString();
    std::string error;
    EXPECT_FALSE(PendingRestore::load(file, &error)) << "no record";
    EXPECT_TRUE(error.empty());
    // The fields are the camera address, the saved active platform bytes and whether a start was
    // tried.
    const PendingRestore record{"192.168.1.20", R"({"platform":"YouTube"})", true};
    ASSERT_TRUE(PendingRestore::save(file, record, &error)) << error;
    EXPECT_EQ(PendingRestore::load(file, &error), record);
    ASSERT_TRUE(PendingRestore::clear(file, &error));
    EXPECT_FALSE(PendingRestore::load(file, &error));
    EXPECT_TRUE(PendingRestore::clear(file, &error)) << "clearing nothing is fine";

    // The texts are cut-off JSON, a record whose previous value the loader refuses, and a record
    // without attemptedStart.
    for (const char* damaged : {"{", R"({"camera":"1.2.3.4","attemptedStart":true,"previous":"%%%"})",
                                R"({"camera":"1.2.3.4","previous":"e30="})"}) {
        std::filesystem::create_directories(file.parent_path());
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(damaged, f);
        std::fclose(f);
        error.clear();
        EXPECT_FALSE(PendingRestore::load(file, &error)) << damaged;
        EXPECT_FALSE(error.empty()) << damaged;
    }
}

// onSetUpChanged writes the record whenever the control holds saved previous bytes and removes the
// file otherwise, so right after start the file names the camera, the user's platform and the
// attempted start. Dropping the control without a restore leaves the camera streaming; a new
// control adopts the record, and its restore puts the platform back and stops the stream.
TEST_F(ControlTest, ARestorePendingFromAKilledRunIsDoneByTheNextOne) {
    QTemporaryDir folder;
    const std::filesystem::path file = folder.filePath("camera-restore.json").toStdString();
    control->onSetUpChanged = [&] {
        if (control->previous())
            PendingRestore::save(file, {control->address(), *control->previous(), control->attemptedStart()},
                                 nullptr);
        else
            PendingRestore::clear(file, nullptr);
    };
    ASSERT_TRUE(control->start("127.0.0.1", 9001));
    // Killed: the control goes without a restore; only the record is left.
    control.reset();
    ASSERT_TRUE(camera.started);

    auto record = PendingRestore::load(file, nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->previous, usersChoice);
    EXPECT_TRUE(record->attemptedStart);
    // The next run reaches the camera only through the record's address, together with the fake's
    // port.
    BlackmagicStreamControl next(record->cameraAddress, camera.port());
    next.adoptSetUp(record->previous, record->attemptedStart);
    ASSERT_TRUE(next.restore());
    EXPECT_EQ(camera.activePlatform, usersChoice);
    EXPECT_FALSE(camera.started);
}
