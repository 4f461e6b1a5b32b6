// Controls never move under the pointer: the main window over the real model, with an engine that
// plays the astronaut clip as its camera, through one scripted session in each interface language on
// a 1280 by 800 screen. Every control (and every text outside a control) keeps the place it was first
// seen at for as long as it lives; switching the sidebar's tab makes new ones. With
// TAVRILO_VIEW_SCREENSHOTS naming a folder, the window is saved there at each step.
#include "app/gui/app_language.h"
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "platform/video/capture_file.h"
#include "tests/app/gui/notice_servers.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

// What the outputs say at the start on a desktop with neither PipeWire nor v4l2loopback.
const std::vector<text::Message> kOutputNotice = {
    text::Message::engine("PipeWire недоступен: камера «%1» появится, когда он запустится",
                          text::name("Tavrilo")),
    text::Message::engine(
        "Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «%1» не увидят",
        text::name("Tavrilo"))};

// Where each piece of the window was first seen. A piece inside a scrolling area or row is placed
// in that area's content, so that scrolling is no move; a text outside a control may change its width
// with its words (a read-out), so only its line counts.
class Places {
public:
    // Records the pieces under `root` shown now; returns, in words, those seen before that moved.
    QStringList check(QQuickItem* root, const QString& step) {
        for (auto it = seen_.begin(); it != seen_.end();)
            it = it->second.item ? std::next(it) : seen_.erase(it);
        QList<QQuickItem*> pieces;
        collectPieces(root, pieces);
        QStringList moves;
        for (QQuickItem* piece : pieces) {
            const QPointF now = placeOf(piece);
            const auto found = seen_.find(piece);
            if (found == seen_.end()) {
                seen_.emplace(piece, Seen{piece, now, step});
                continue;
            }
            const QPointF was = found->second.place;
            const bool control = piece->inherits("QQuickControl");
            if (std::abs(now.y() - was.y()) > 0.5 || (control && std::abs(now.x() - was.x()) > 0.5))
                moves << QStringLiteral("%1: %2 moved from (%3, %4), where it was at \"%5\", to (%6, %7)")
                             .arg(step, nameOf(piece))
                             .arg(was.x())
                             .arg(was.y())
                             .arg(found->second.step)
                             .arg(now.x())
                             .arg(now.y());
        }
        return moves;
    }

private:
    struct Seen {
        QPointer<QQuickItem> item;
        QPointF place;
        QString step;
    };

    static QPointF placeOf(QQuickItem* item) {
        QPointF place = item->mapToScene(QPointF());
        for (QQuickItem* above = item->parentItem(); above; above = above->parentItem())
            if (above->inherits("QQuickFlickable"))
                place +=
                    QPointF(above->property("contentX").toDouble(), above->property("contentY").toDouble());
        return place;
    }

    std::map<QQuickItem*, Seen> seen_;
};

} // namespace

class ControlPlacesTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::string clip_;

private slots:
    void initTestCase() {
        setUpViews();
        const std::filesystem::path models = platform::resourcesFolder() / "models";
        for (const char* name : {"blazeface.onnx", "facemesh.onnx", "iris.onnx", "selfie.onnx"})
            if (!std::filesystem::exists(models / name)) QSKIP("the perception models are not installed");
        if (!std::filesystem::exists(kPicture)) QSKIP("the astronaut picture is missing (python3-skimage)");
        clip_ = folder_.filePath(QStringLiteral("astronaut.mp4")).toStdString();
        const std::string command = "ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 30 -i '" +
                                    kPicture.string() +
                                    "' -vf 'crop=320:180:150:30,scale=640:360,format=yuv420p' -frames:v 90 "
                                    "-c:v libx264 -crf 18 '" +
                                    clip_ + "'";
        QCOMPARE(std::system(command.c_str()), 0);
    }

    // The first picture and a face found, the skin check's verdicts, Ровность at 0, the outputs'
    // notices, the load warning, "Авто" with its progress, summary and variants, every tool's editor,
    // a slider at both ends, noise reduction on, a LUT import that fails: nothing already shown moves.
    void noControlMovesThroughASession_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"ru", "en", "uk", "de", "es", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void noControlMovesThroughASession() {
        QFETCH(QString, language);
        app_language::Translations translations(language);
        QTemporaryDir folder;
        const auto defaults = std::make_shared<platform::UserDefaults>();
        // The outputs say nothing until the session is on the frame tab.
        const auto servers = std::make_shared<NoticeServers>();
        AppModel::Options options = modelOptions(folder, defaults);
        options.resourcesDirectory = TAVRILO_RESOURCES_DIR;
        // The session polls the status itself, so that each notice comes in a step of its own.
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.makeEngine = [&](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine =
                engineOptions(std::make_shared<platform::FileCaptureSystem>(clip_), defaults);
            engine.frameServers = servers;
            return QLCameraEngine::createWithError(std::move(engine), error);
        };
        AppModel model(std::move(options));
        QVERIFY(model.hasEngine());
        ViewPreferences preferences(defaults);
        // The session starts on the face tab with the skin check open: its status line comes with
        // the first status poll.
        preferences.setSidebarTab(QStringLiteral("face"));
        model.setSkinCheckEnabled(true);

        // The window as the application opens it on this screen.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available, QRect(0, 0, 1280, 800));
        const QRect place = preferences.mainWindowPlace(available);
        QCOMPARE(place, available);
        QQmlEngine engine;
        const std::unique_ptr<QQuickWindow> window =
            createMainWindow(engine, &model, &preferences,
                             {{QStringLiteral("x"), place.x()},
                              {QStringLiteral("y"), place.y()},
                              {QStringLiteral("width"), place.width()},
                              {QStringLiteral("height"), place.height()}});
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), kDeadlineMs));

        Places places;
        QStringList moves;
        int stepNumber = 0;
        const auto step = [&](const QString& what) {
            // Wrapped texts take their height once their width is known: a layout may take a few
            // passes to settle.
            for (int pass = 0; pass < 4; ++pass) {
                if (!QQuickTest::qWaitForPolish(window.get(), kDeadlineMs)) qWarning("never polished");
                QCoreApplication::processEvents();
            }
            // Each move is named in the log; the failure message has room for a few.
            for (const QString& move : places.check(window->contentItem(), what)) {
                qWarning("%s", qPrintable(move));
                moves << move;
            }
            saveViewPicture(*window, QStringLiteral("places-%1-%2-%3")
                                         .arg(language)
                                         .arg(++stepNumber, 2, 10, QLatin1Char('0'))
                                         .arg(QString(what).replace(QLatin1Char(' '), QLatin1Char('-'))));
        };
        const auto poll = [&] {
            model.refreshStatus();
            step(QStringLiteral("status poll"));
        };
        QQuickItem* sidebar = child(window->contentItem(), "sidebar");
        QVERIFY(sidebar);

        step(QStringLiteral("open"));
        // The face tab, with the skin check open, as the first pictures come and the face is found.
        QTRY_VERIFY_WITH_TIMEOUT((poll(), model.engine()->faceDetected()), kDeadlineMs);
        poll();
        // Each check proposes the skin zone's tint (the last argument).
        model.receiveSkinCheck(skinCheck(-20, 1.8f, 0.2f, 2, 2, -6, false, true));
        step(QStringLiteral("skin check with a proposal"));
        model.receiveSkinCheck(skinCheck(10, 1.5f, 0, 1, 1, 3, false, true));
        step(QStringLiteral("skin check without clipping"));
        model.receiveSkinCheck(skinCheck(2, 1, 0, 0, 0, {}, false, true));
        step(QStringLiteral("skin check in the norm"));
        model.receiveSkinCheck(nullptr);
        step(QStringLiteral("skin check without a face"));
        for (double value : {0.0, 100.0}) {
            model.setValue(value, QStringLiteral("skinTone.evenness"));
            step(QStringLiteral("evenness at %1").arg(value));
        }

        // The frame tab as the outputs' notices come.
        preferences.setSidebarTab(QStringLiteral("frame"));
        step(QStringLiteral("frame tab"));
        servers->notice = kOutputNotice;
        QTRY_VERIFY_WITH_TIMEOUT((poll(), !model.live()->outputNotice().isEmpty()), kDeadlineMs);
        // The load warning comes and goes with the machine's load, the longest first.
        QQuickItem* loadNotice = child(sidebar, "formatNotice");
        QVERIFY(loadNotice);
        loadNotice->setProperty("text", model.widestLoadNotice());
        step(QStringLiteral("load warning"));
        loadNotice->setProperty("text", QString());
        step(QStringLiteral("load warning gone"));

        // "Авто" with the real skin stage on the face.
        clickOn(*window, child(sidebar, "autoButton"));
        step(QStringLiteral("auto pressed"));
        while (model.isAutoRunning()) {
            QTest::qWait(100);
            step(QStringLiteral("auto running"));
        }
        step(QStringLiteral("auto done"));
        QVERIFY(!model.autoSummary().isEmpty());

        // Every tool's editor, and a slider at both ends.
        for (const QVariant& tool : CatalogueForViews().toolsIn(QStringLiteral("frame"))) {
            const QString id = tool.toMap().value(QStringLiteral("id")).toString();
            model.select(id);
            step(QStringLiteral("tool ") + id);
        }
        model.select(QStringLiteral("exposure"));
        for (double value : {-100.0, 100.0, 0.0}) {
            model.setValue(value, QStringLiteral("exposure"));
            step(QStringLiteral("exposure at %1").arg(value));
        }

        preferences.setSidebarTab(QStringLiteral("cinema"));
        step(QStringLiteral("cinema tab"));
        model.setDenoiseStrength(AppModel::maxDenoiseStrength());
        step(QStringLiteral("noise reduction on"));
        // The load of the cinema features comes with the next status poll.
        poll();
        model.setDenoiseStrength(0);
        step(QStringLiteral("noise reduction off"));

        // A LUT import that fails, on the styles tab and after switching to another.
        preferences.setSidebarTab(QStringLiteral("styles"));
        step(QStringLiteral("styles tab"));
        QFile broken(folder.filePath(QStringLiteral("broken.cube")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("LUT_3D_SIZE 2\n0 0 0\n");
        broken.close();
        QVERIFY(!model.importLUT(broken.fileName()));
        step(QStringLiteral("LUT import failed"));
        preferences.setSidebarTab(QStringLiteral("frame"));
        step(QStringLiteral("frame tab with the failure"));
        clickOn(*window, child(sidebar, "dismissErrorButton"));
        step(QStringLiteral("failure closed"));
        QCOMPARE(model.errorMessage(), QString());

        QVERIFY2(moves.isEmpty(),
                 qPrintable(QStringLiteral("%1 moves, the first: %2").arg(moves.size()).arg(moves.value(0))));
    }
};

QTEST_MAIN(ControlPlacesTest)
#include "control_places_test.moc"
