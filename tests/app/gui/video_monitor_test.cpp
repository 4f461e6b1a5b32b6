// The video monitor's file side: the monitor and its player over small clips the test makes with the
// ffmpeg command, and the file side of the real monitor window over the real application model's
// network controls (discovery stubbed, nothing on the network). Set TAVRILO_VIEW_SCREENSHOTS to a
// folder to keep pictures of the window.
#include "app/model/app_model.h"
#include "app/model/network_monitor.h"
#include "app/model/video_monitor.h"
#include "tests/app/gui/scripted_panels.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

const QString kReadError = u8("Не удалось воспроизвести видео. Проверьте файл и его кодек.");

// One solid colour per frame, 10 frames a second: the frame a player shows is known by its colour.
constexpr std::array<std::array<int, 3>, 8> kFrameColours{{{200, 40, 40},
                                                           {40, 200, 40},
                                                           {40, 40, 200},
                                                           {200, 200, 40},
                                                           {40, 200, 200},
                                                           {200, 40, 200},
                                                           {120, 120, 120},
                                                           {230, 230, 230}}};
constexpr int kClipWidth = 64, kClipHeight = 48;

bool run(const QString& command) { return std::system(command.toLocal8Bit().constData()) == 0; }

// Which frame of the clip `image` shows at its centre: the index of the colour within 12 levels per
// channel (4:2:0 and the Y'CbCr round trip move a solid colour by a few), or -1.
int frameShown(const QImage& image) {
    if (image.isNull()) return -1;
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    for (int i = 0; i < int(kFrameColours.size()); ++i) {
        const auto& e = kFrameColours[std::size_t(i)];
        if (std::abs(c.red() - e[0]) <= 12 && std::abs(c.green() - e[1]) <= 12 &&
            std::abs(c.blue() - e[2]) <= 12)
            return i;
    }
    qWarning() << "a colour of no frame:" << c;
    return -1;
}

} // namespace

class VideoMonitorTest : public QObject {
    Q_OBJECT

    QTemporaryDir clips_;

    QString clip(const char* name) const { return clips_.filePath(QString::fromLatin1(name)); }

    // Waits until the monitor has settled: loaded and playing, or failed.
    static bool settled(VideoMonitor& monitor) {
        return QTest::qWaitFor([&] { return !monitor.isLoading(); }, kDeadlineMs);
    }

    static bool showsFrame(VideoPlayer& player, int index) {
        return QTest::qWaitFor([&] { return frameShown(player.frame()) == index; }, kDeadlineMs);
    }

    // Calls `act` once, as frame `index` comes on screen, after the main thread stood still for a
    // quarter second: the press comes at a known frame while the next frames are already on their
    // way, as on a busy machine.
    static void whenShown(VideoPlayer& player, int index, std::function<void()> act) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&player, &VideoPlayer::frameChanged, &player,
                                       [&player, index, act = std::move(act), connection] {
                                           if (frameShown(player.frame()) != index) return;
                                           QObject::disconnect(*connection);
                                           QThread::msleep(250);
                                           act();
                                       });
    }

    // A player with the clip open and ready, paused on its first frame.
    static bool openReady(VideoPlayer& player, const QString& file) {
        QSignalSpy status(&player, &VideoPlayer::itemStatusChanged);
        player.replaceCurrentItem(file);
        return QTest::qWaitFor([&] { return player.status() == VideoPlayer::ItemStatus::readyToPlay; },
                               kDeadlineMs) &&
               showsFrame(player, 0);
    }

private slots:
    void initTestCase() {
        setUpViews();
        if (!run(QStringLiteral("ffmpeg -version > /dev/null 2>&1")))
            QSKIP("the ffmpeg command is not available");
        // The frames as raw RGB, then encoded: a key frame every 4 frames, so stepping back crosses one.
        QFile raw(clip("frames.rgb"));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        for (const auto& colour : kFrameColours)
            for (int i = 0; i < kClipWidth * kClipHeight; ++i)
                for (int c : colour)
                    raw.putChar(char(c));
        raw.close();
        const QString input =
            QStringLiteral("ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 "
                           "-s %1x%2 -r 10 -i '%3' ")
                .arg(kClipWidth)
                .arg(kClipHeight)
                .arg(clip("frames.rgb"));
        QVERIFY(run(input +
                    QStringLiteral("-c:v libx264 -pix_fmt yuv420p -g 4 -qp 0 '%1'").arg(clip("h264.mp4"))));
        QVERIFY(run(input + QStringLiteral("-c:v libx265 -x265-params log-level=error -pix_fmt yuv420p10le "
                                           "-profile:v main10 -g 4 -tag:v hvc1 '%1'")
                                .arg(clip("main10.mp4"))));
        // A transport stream keeps its parameter sets in the stream, not in a configuration record.
        QVERIFY(run(input + QStringLiteral("-c:v libx265 -x265-params log-level=error -pix_fmt yuv420p10le "
                                           "-profile:v main10 -g 4 '%1'")
                                .arg(clip("main10.ts"))));
        // Y'CbCr by the HD matrix, and said so in the stream: the colours come back only when the
        // player decodes with the matrix the stream names.
        QVERIFY(run(input +
                    QStringLiteral("-vf scale=out_color_matrix=bt709:out_range=tv -colorspace bt709 "
                                   "-color_primaries bt709 -color_trc bt709 -c:v libx264 -pix_fmt yuv420p "
                                   "-g 4 -qp 0 '%1'")
                        .arg(clip("bt709.mp4"))));
        // The same stream under the other HEVC sample description, which has no caption.
        QVERIFY(
            run(input +
                QStringLiteral("-c:v libx265 -x265-params log-level=error -g 4 '%1'").arg(clip("hev1.mp4"))));
        QVERIFY(
            run(QStringLiteral("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=d=0.5 -c:a aac '%1'")
                    .arg(clip("audio.m4a"))));
        QFile random(clip("random.mp4"));
        QVERIFY(random.open(QIODevice::WriteOnly));
        std::mt19937 bytes(7);
        for (int i = 0; i < 8192; ++i)
            random.putChar(char(bytes() & 0xff));
        random.close();
        // Cut before the index the encoder writes last.
        QFile whole(clip("h264.mp4"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile truncated(clip("truncated.mp4"));
        QVERIFY(truncated.open(QIODevice::WriteOnly));
        truncated.write(whole.read(whole.size() / 2));
        truncated.close();
        // Motion JPEG whose pictures from the fifth on hold nothing but their start and end markers:
        // it opens and plays, then breaks.
        QVERIFY(run(input + QStringLiteral("-c:v mjpeg -q:v 3 '%1'").arg(clip("mjpeg.avi"))));
        QFile motion(clip("mjpeg.avi"));
        QVERIFY(motion.open(QIODevice::ReadOnly));
        QByteArray jpegs = motion.readAll();
        const QByteArray start("\xff\xd8\xff", 3), end("\xff\xd9", 2);
        int pictures = 0;
        for (qsizetype at = jpegs.indexOf(start); at >= 0; at = jpegs.indexOf(start, at + 2)) {
            const qsizetype stop = jpegs.indexOf(end, at + 2);
            if (++pictures > 4 && stop > at) std::fill(jpegs.begin() + at + 2, jpegs.begin() + stop, '\0');
        }
        QCOMPARE(pictures, int(kFrameColours.size()));
        QFile broken(clip("breaks.avi"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        QCOMPARE(broken.write(jpegs), jpegs.size());
    }

    // --- the monitor

    void opensAndPlaysWithTheStreamsCaption_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("H.264") << "h264.mp4" << u8("H.264 · 8 бит");
        QTest::newRow("HEVC Main 10") << "main10.mp4" << u8("HEVC Main 10 · 10 бит");
        QTest::newRow("HEVC Main 10 in a transport stream") << "main10.ts" << u8("HEVC Main 10 · 10 бит");
        QTest::newRow("HEVC without a usable description") << "hev1.mp4" << QString();
    }
    void opensAndPlaysWithTheStreamsCaption() {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        VideoMonitor monitor;
        monitor.open(clip(file.toLatin1().constData()));
        // Opening: the name at once, no item yet.
        QCOMPARE(monitor.fileName(), file);
        QVERIFY(monitor.isLoading());
        QVERIFY(!monitor.player()->hasItem());
        QVERIFY(settled(monitor));
        QCOMPARE(monitor.errorMessage(), QString());
        QCOMPARE(monitor.formatCaption(), caption);
        QVERIFY(monitor.player()->hasItem());
        QVERIFY(monitor.player()->isPlaying());
        QVERIFY(QTest::qWaitFor([&] { return !monitor.player()->frame().isNull(); }, kDeadlineMs));
        QCOMPARE(monitor.player()->videoSize(), QSize(kClipWidth, kClipHeight));
    }

    void filesThatCannotPlayShowTheErrorAndKeepTheirName_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("only audio") << "audio.m4a";
        QTest::newRow("random bytes") << "random.mp4";
        QTest::newRow("truncated") << "truncated.mp4";
        QTest::newRow("missing") << "nothing-here.mp4";
    }
    void filesThatCannotPlayShowTheErrorAndKeepTheirName() {
        QFETCH(QString, file);
        VideoMonitor monitor;
        monitor.open(clip(file.toLatin1().constData()));
        QVERIFY(settled(monitor));
        QCOMPARE(monitor.errorMessage(), kReadError);
        QCOMPARE(monitor.fileName(), file);
        QCOMPARE(monitor.formatCaption(), QString());
        QVERIFY(!monitor.player()->hasItem());
    }

    // A file that breaks while it plays fails as one that cannot open does, after its good pictures.
    void aFileThatBreaksWhilePlayingShowsTheError() {
        VideoMonitor monitor;
        monitor.open(clip("breaks.avi"));
        QVERIFY(settled(monitor));
        QCOMPARE(monitor.errorMessage(), QString());
        QVERIFY(QTest::qWaitFor([&] { return !monitor.errorMessage().isEmpty(); }, kDeadlineMs));
        QCOMPARE(monitor.errorMessage(), kReadError);
        QCOMPARE(monitor.fileName(), QStringLiteral("breaks.avi"));
        QVERIFY(!monitor.player()->hasItem());
    }

    void aSecondOpenWhileTheFirstLoadsShowsOnlyTheSecond_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("error");
        QTest::newRow("a good file, then a bad one") << "h264.mp4"
                                                     << "audio.m4a" << kReadError;
        QTest::newRow("a bad file, then a good one") << "random.mp4"
                                                     << "main10.mp4" << QString();
    }
    void aSecondOpenWhileTheFirstLoadsShowsOnlyTheSecond() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, error);
        VideoMonitor monitor;
        monitor.open(clip(first.toLatin1().constData()));
        monitor.open(clip(second.toLatin1().constData()));
        QVERIFY(settled(monitor));
        // The first load ends before the second (one queue), so by now it has had its say.
        QCOMPARE(monitor.fileName(), second);
        QCOMPARE(monitor.errorMessage(), error);
        QCOMPARE(monitor.player()->hasItem(), error.isEmpty());
        QCOMPARE(monitor.formatCaption(), error.isEmpty() ? u8("HEVC Main 10 · 10 бит") : QString());
    }

    void closeEmptiesAndALateLoadChangesNothing() {
        VideoMonitor monitor;
        monitor.open(clip("h264.mp4"));
        QVERIFY(settled(monitor));
        monitor.open(clip("main10.mp4"));
        monitor.close();
        QTest::qWait(200); // the cancelled load and any late picture arrive here, and must be dropped
        QCOMPARE(monitor.fileName(), QString());
        QCOMPARE(monitor.formatCaption(), QString());
        QCOMPARE(monitor.errorMessage(), QString());
        QVERIFY(!monitor.isLoading());
        QVERIFY(!monitor.player()->hasItem());
        QVERIFY(monitor.player()->frame().isNull());
    }

    void aSecondReadyStatusDoesNotRestartPlayback() {
        VideoMonitor monitor;
        monitor.open(clip("h264.mp4"));
        QVERIFY(settled(monitor));
        VideoPlayer& player = *monitor.player();
        player.pause();
        emit player.itemStatusChanged(player.currentItem(), VideoPlayer::ItemStatus::readyToPlay);
        QVERIFY(!player.isPlaying());
        QCOMPARE(monitor.formatCaption(), u8("H.264 · 8 бит"));
        // A failure of the current item after it played still shows the error.
        emit player.itemStatusChanged(player.currentItem(), VideoPlayer::ItemStatus::failed);
        QCOMPARE(monitor.errorMessage(), kReadError);
        QCOMPARE(monitor.fileName(), u8("h264.mp4"));
    }

    // --- the player

    void framesKeepTheirColourAndStepOneAtATime_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("H.264 8 bits") << "h264.mp4";
        QTest::newRow("HEVC 10 bits") << "main10.mp4";
        QTest::newRow("H.264 by the HD matrix") << "bt709.mp4";
    }
    void framesKeepTheirColourAndStepOneAtATime() {
        QFETCH(QString, file);
        VideoPlayer player;
        QVERIFY(openReady(player, clip(file.toLatin1().constData())));
        QVERIFY(!player.isPlaying()); // ready, but waits for play()
        QCOMPARE(player.videoSize(), QSize(kClipWidth, kClipHeight));
        for (int i = 1; i <= 5; ++i) {
            player.stepForward();
            QVERIFY(showsFrame(player, i));
        }
        QCOMPARE(player.position(), 0.5);
        // Back over the key frame at frame 4 to frame 3, which only a seek to frame 0 reaches.
        player.stepBackward();
        QVERIFY(showsFrame(player, 4));
        player.stepBackward();
        QVERIFY(showsFrame(player, 3));
        player.seek(0.6);
        QVERIFY(showsFrame(player, 6));
    }

    // A step pressed while the clip plays moves one frame on from the one on screen, not two: neither
    // the frame already made for its time nor one already sent but not yet shown counts as a step.
    void aStepWhilePlayingMovesOneFrame() {
        VideoPlayer player;
        QVERIFY(openReady(player, clip("h264.mp4")));
        whenShown(player, 2, [&] { player.stepForward(); });
        player.play();
        QVERIFY(showsFrame(player, 3));
        QVERIFY(!player.isPlaying());
        QTest::qWait(400); // a frame played past the step would land here
        QCOMPARE(frameShown(player.frame()), 3);
    }

    void pauseHoldsAndTheEndStopsWithoutLooping() {
        VideoPlayer player;
        QVERIFY(openReady(player, clip("h264.mp4")));
        whenShown(player, 2, [&] { player.pause(); });
        player.play();
        QVERIFY(QTest::qWaitFor([&] { return !player.isPlaying(); }, kDeadlineMs));
        QCOMPARE(frameShown(player.frame()), 2);
        QTest::qWait(400); // a frame played past the pause would land here
        QCOMPARE(frameShown(player.frame()), 2);
        QVERIFY(!player.isPlaying());

        player.play();
        QVERIFY(QTest::qWaitFor([&] { return !player.isPlaying(); }, kDeadlineMs));
        QCOMPARE(frameShown(player.frame()), 7);
        QTest::qWait(400);
        QCOMPARE(frameShown(player.frame()), 7);
        QVERIFY(!player.isPlaying());
        // Play at the end plays again from the start.
        player.play();
        QVERIFY(QTest::qWaitFor([&] { return frameShown(player.frame()) < 7; }, kDeadlineMs));
    }

    // --- the file side of the window

    void theFileSideOpensDropsAndSwitches() {
        auto defaults = std::make_shared<platform::UserDefaults>();
        SRTMonitor::Options networkOptions;
        networkOptions.restoreFile = clip("camera-restore.json").toStdString();
        networkOptions.listenPort = 0;
        int browsing = 0; // how often discovery started
        networkOptions.browse = [&browsing](network::BlackmagicDiscovery::Cameras,
                                            network::BlackmagicDiscovery::StateChanged state) {
            ++browsing;
            state(network::BlackmagicDiscovery::State::browsing);
        };
        networkOptions.resolve = [](const network::BlackmagicEndpoint&,
                                    network::BlackmagicDiscovery::Resolved) {};
        auto network = std::make_shared<SRTMonitor>(std::move(networkOptions));
        AppModel::Options options = modelOptions(clips_, defaults);
        options.network = network;
        AppModel model(std::move(options));

        QQmlEngine engine;
        std::unique_ptr<QQuickWindow> window(
            qobject_cast<QQuickWindow*>(createView(engine, "qrc:/tavrilo/qml/VideoMonitorWindow.qml",
                                                   {{"controls", objectValue(model.networkControls())}})));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), kDeadlineMs));
        QQuickItem* root = window->contentItem();
        QVERIFY(isShown(root, "liveSide"));
        QVERIFY(QTest::qWaitFor([&] { return browsing == 1; }, kDeadlineMs));

        clickOn(*window, child(root, "fileSourceButton"));
        QVERIFY(QTest::qWaitFor([&] { return isShown(root, "videoFileSide"); }, kDeadlineMs));
        QVERIFY(!isShown(root, "liveSide"));
        QQuickItem* side = child(root, "videoFileSide");
        auto* monitor = qobject_cast<VideoMonitor*>(side->property("monitor").value<QObject*>());
        QVERIFY(monitor);
        ScriptedPanels panels;
        side->setProperty("panels", QVariant::fromValue(static_cast<QObject*>(&panels)));
        QVERIFY(isShown(root, "videoFileDropHint"));

        // The open panel with Ctrl+O: video files only.
        panels.answer = clip("h264.mp4");
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), kDeadlineMs));
        // The spinner shows exactly while the file opens, however soon that ends: each change of the
        // monitor's state is checked against the spinner as it happens.
        QList<std::pair<bool, bool>> loadingAndSpinner;
        const auto watch = connect(monitor, &VideoMonitor::changed, this, [&] {
            loadingAndSpinner.append({monitor->isLoading(), isShown(root, "openingSpinner")});
        });
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(panels.opened, 1);
        QVERIFY(panels.filters.join(' ').contains(QStringLiteral("*.mp4")));
        QVERIFY(!panels.filters.join(' ').contains(QStringLiteral("*.*")));
        QVERIFY(settled(*monitor));
        disconnect(watch);
        QVERIFY2(std::any_of(loadingAndSpinner.begin(), loadingAndSpinner.end(),
                             [](const auto& state) { return state.first; }),
                 "opening a file goes through its loading");
        for (const auto& [loading, spinner] : loadingAndSpinner)
            QCOMPARE(spinner, loading);
        QVERIFY(!isShown(root, "openingSpinner"));
        saveViewPicture(*window, QStringLiteral("video-monitor-file-playing"));
        QVERIFY(isShown(root, "videoPlayback"));
        QVERIFY(!isShown(root, "videoFileDropHint"));
        QCOMPARE(child(root, "videoFileName")->property("text").toString(), u8("h264.mp4"));
        QCOMPARE(child(root, "videoFileName")->property("elide").toInt(), int(Qt::ElideMiddle));
        QCOMPARE(child(root, "videoFileFormat")->property("text").toString(), u8("H.264 · 8 бит"));
        // Paused on a known frame, the view shows that frame's colour in its middle.
        monitor->player()->pause();
        monitor->player()->seek(0.2);
        QVERIFY(showsFrame(*monitor->player(), 2));
        QQuickItem* frame = child(root, "videoFrame");
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage shot = window->grabWindow();
                const QPoint middle =
                    frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 4)).toPoint();
                return frameShown(shot.copy(QRect(middle, QSize(1, 1)))) == 2;
            },
            kDeadlineMs));
        saveViewPicture(*window, QStringLiteral("video-monitor-file-paused"));

        // A cancelled panel changes nothing.
        panels.answer.clear();
        clickOn(*window, child(root, "openVideoButton"));
        QCOMPARE(panels.opened, 2);
        QCOMPARE(monitor->fileName(), u8("h264.mp4"));
        QVERIFY(monitor->player()->hasItem());

        // A dropped URL that is not a file is refused and changes nothing; a file of any type is taken.
        const auto drop = [&](const QUrl& url) {
            QMimeData data;
            data.setUrls({url});
            const QPointF at = centreOf(side);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &enter);
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &dropped);
            return dropped.isAccepted();
        };
        QVERIFY(!drop(QUrl(QStringLiteral("https://example.org/clip.mp4"))));
        QCOMPARE(monitor->fileName(), u8("h264.mp4"));
        QVERIFY(drop(QUrl::fromLocalFile(clip("random.mp4"))));
        QVERIFY(settled(*monitor));
        QVERIFY(isShown(root, "videoFileError"));
        QCOMPARE(child(root, "videoFileError")->property("text").toString(), kReadError);
        QVERIFY(!isShown(root, "videoPlayback"));
        QCOMPARE(child(root, "videoFileName")->property("text").toString(), u8("random.mp4"));
        QVERIFY(!isShown(root, "videoFileFormat"));
        saveViewPicture(*window, QStringLiteral("video-monitor-file-error"));

        // Away to the network side and back: the file is closed, the side empty again.
        QCOMPARE(browsing, 1);
        clickOn(*window, child(root, "liveSourceButton"));
        QVERIFY(QTest::qWaitFor([&] { return isShown(root, "liveSide"); }, kDeadlineMs));
        QVERIFY(QTest::qWaitFor([&] { return browsing == 2; }, kDeadlineMs));
        QCOMPARE(monitor->fileName(), QString());
        QCOMPARE(monitor->errorMessage(), QString());
        clickOn(*window, child(root, "fileSourceButton"));
        QVERIFY(QTest::qWaitFor([&] { return isShown(root, "videoFileDropHint"); }, kDeadlineMs));
        QVERIFY(!isShown(root, "videoFileName"));

        // Closing the window from the file side closes the file; reopening starts on the network side.
        monitor->open(clip("h264.mp4"));
        QVERIFY(settled(*monitor));
        window->hide();
        QVERIFY(QTest::qWaitFor([&] { return !monitor->player()->hasItem(); }, kDeadlineMs));
        window->show();
        QVERIFY(QTest::qWaitFor([&] { return isShown(root, "liveSide"); }, kDeadlineMs));
        QVERIFY(child(root, "liveSourceButton")->property("checked").toBool());
        network->closeAndWait(std::chrono::seconds(30));
    }
};

QTEST_MAIN(VideoMonitorTest)
#include "video_monitor_test.moc"
