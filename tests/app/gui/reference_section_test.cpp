// The styles tab's reference section as the user drives it: the real views in the sidebar over the
// real model and engine with a streaming test camera, on temporary folders. Only the desktop's open
// panel is replaced, by answers the test gives.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/scripted_panels.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// A picture of `size` in warm tones with a cold block, unlike the test camera's grey ramps.
QImage reference(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ramp(0, 0, size.width(), size.height());
    ramp.setColorAt(0, QColor(50, 15, 0));
    ramp.setColorAt(1, QColor(255, 200, 120));
    painter.fillRect(image.rect(), ramp);
    painter.fillRect(QRect(0, 0, size.width() / 3, size.height() / 3), QColor(20, 50, 170));
    return image;
}

} // namespace

class ReferenceSectionTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQuickWindow> window_;
    ScriptedPanels panels_;
    QQuickItem* section_ = nullptr;

    // The sidebar on its styles tab over a model with an engine and a running camera, or with none.
    bool show(bool withEngine = true) {
        AppModel::Options options = modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 3600 * 1000;
        if (withEngine)
            options.makeEngine = [defaults = defaults_](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options engine =
                    engineOptions(std::make_shared<platform::FakeCaptureSystem>(
                                      std::vector<platform::FakeCaptureDevice>{streamingCamera()}),
                                  defaults);
                withoutModels(engine);
                return QLCameraEngine::createWithError(engine, error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        if (withEngine) {
            model_->onAppear();
            model_->setSelectedCameraID(QStringLiteral("usb-1"));
            if (!QTest::qWaitFor([this] { return model_->engine()->framesPerSecond() > 0; }, kDeadlineMs))
                return false;
        }
        defaults_->set("sidebarTab", "styles");
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        window_ = std::make_unique<QQuickWindow>();
        QQuickItem* sidebar = qobject_cast<QQuickItem*>(createView(
            engine_, "qrc:/tavrilo/qml/Sidebar.qml",
            {{"model", objectValue(model_.get())}, {"preferences", objectValue(preferences_.get())}}));
        if (!sidebar) return false;
        sidebar->setSize(QSize(270, 1200));
        if (!showInWindow(sidebar, *window_, QSize(270, 1200))) return false;
        QQuickItem* tab = child(sidebar, "stylesTab");
        if (!tab) return false;
        tab->setProperty("panels", objectValue(&panels_));
        section_ = child(tab, "referenceSection");
        return section_ != nullptr;
    }

    QString writePicture(const char* name, const QImage& image) {
        const QString path = folder_->filePath(QString::fromLatin1(name));
        return image.save(path) ? path : QString();
    }

    bool shows(const char* name) { return isShown(section_, name); }
    QString summary() { return child(section_, "transferSummary")->property("text").toString(); }
    bool choosing() { return child(section_, "choosePictureButton")->isEnabled(); }

    // Clicks `item` where it is laid out now: a control that just appeared takes its place in the row
    // only at the next polish, and until then covers its neighbour.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), kDeadlineMs));
        clickOn(*window_, item);
    }

    // Chooses `file` through the section's button.
    void choose(const QString& file) {
        panels_.answer = file;
        click(child(section_, "choosePictureButton"));
    }

    // Chooses a picture and waits for the transfer's end.
    void transfer(const QString& file) {
        choose(file);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isTransferRunning(), kDeadlineMs);
    }

private slots:
    void initTestCase() { setUpViews(); }

    void init() {
        QVERIFY(freshStore(folder_, defaults_));
        qputenv("XDG_DATA_HOME", folder_->filePath("data").toUtf8());
        panels_.answer.clear();
        panels_.titles.clear();
    }

    void cleanup() {
        window_.reset();
        section_ = nullptr;
        preferences_.reset();
        model_.reset();
        folder_.reset();
    }

    void aTransferGoesFromAnalysingToAppliedAndUndoReturnsToIdle() {
        QVERIFY(show());
        // Idle: the button alone.
        QVERIFY(shows("choosePictureButton") && choosing());
        QVERIFY(!shows("undoTransferButton") && !shows("referencePicture"));
        QVERIFY(!shows("transferStrengthSlider") && !shows("transferSummary"));

        // A cancelled panel changes nothing.
        choose(QString());
        QCOMPARE(panels_.titles, QStringList{u8("Выберите картинку, стиль которой нужно перенести")});
        QVERIFY(choosing() && !shows("transferSummary"));

        // Analysing: the button waits and the summary says what runs.
        choose(writePicture("warm.png", reference(QSize(400, 250))));
        QVERIFY(!choosing());
        QCOMPARE(summary(), u8("Анализ референса и кадров…"));
        QVERIFY(!shows("undoTransferButton") && !shows("transferStrengthSlider"));
        saveViewPicture(*window_, QStringLiteral("reference-analysing"));

        // Applied: undo and the strength at 75, the picture and the result's summary.
        QTRY_VERIFY_WITH_TIMEOUT(choosing(), kDeadlineMs);
        QVERIFY2(model_->canUndoTransfer(), qPrintable(summary()));
        QTRY_VERIFY_WITH_TIMEOUT(shows("referencePicture"), kDeadlineMs);
        QVERIFY(shows("undoTransferButton") && shows("transferStrengthSlider"));
        QCOMPARE(child(section_, "transferStrengthSlider")->property("value").toDouble(), 75.0);
        QVERIFY(summary() != u8("Анализ референса и кадров…") && !summary().isEmpty());
        saveViewPicture(*window_, QStringLiteral("reference-applied"));

        // The slider's middle is 50, and the look follows at once.
        QHash<QString, double> full = model_->transferFull();
        click(child(child(section_, "transferStrengthSlider"), "track"));
        QCOMPARE(model_->transferStrength(), 50.0);
        for (auto it = full.cbegin(); it != full.cend(); ++it)
            if (!it.key().endsWith(QLatin1String("Hue")))
                QCOMPARE(model_->value(it.key()), double(std::llround(it.value() / 2)));

        click(child(section_, "undoTransferButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!shows("undoTransferButton"), kDeadlineMs);
        QVERIFY(!shows("transferStrengthSlider") && !shows("referencePicture") && !shows("transferSummary"));
        for (auto it = full.cbegin(); it != full.cend(); ++it)
            QCOMPARE(model_->value(it.key()), 0.0);
    }

    void aFailedTransferShowsWhyAndKeepsAnEarlierResult() {
        QVERIFY(show());
        const QString broken = folder_->filePath("broken.png");
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        transfer(broken);
        QCOMPARE(summary(), u8("Картинка не открылась"));
        QVERIFY(choosing() && !shows("undoTransferButton") && !shows("transferStrengthSlider"));
        QVERIFY(!shows("referencePicture"));

        transfer(writePicture("warm.png", reference(QSize(400, 250))));
        QVERIFY(model_->canUndoTransfer());
        transfer(broken);
        // The earlier result stays applied and undoable, beside the failure.
        QCOMPARE(summary(), u8("Картинка не открылась"));
        QVERIFY(shows("undoTransferButton") && shows("transferStrengthSlider"));
        saveViewPicture(*window_, QStringLiteral("reference-failed"));
    }

    void thePictureFitsTheColumnAndIsAtMost90High_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(800, 200);
        QTest::newRow("tall") << QSize(200, 800);
    }
    void thePictureFitsTheColumnAndIsAtMost90High() {
        QFETCH(QSize, size);
        QVERIFY(show());
        choose(writePicture("reference.png", reference(size)));
        QTRY_VERIFY_WITH_TIMEOUT(shows("referencePicture"), kDeadlineMs);
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), kDeadlineMs));
        QQuickItem* picture = child(section_, "referencePicture");
        const double column = section_->width();
        const double aspect = double(size.width()) / size.height();
        // Wide: the column's width, its height in proportion. Tall: 90 high, its width in proportion.
        const double height = std::min(90.0, column / aspect);
        QCOMPARE(picture->height(), height);
        QCOMPARE(picture->width(), height * aspect);
        // Rounded corners: the very corner shows the sidebar, a little inside the picture's blue block.
        const QImage shown = window_->grabWindow();
        const QPoint corner = sceneRect(picture).topLeft().toPoint();
        const auto isBlock = [&](QPoint at) {
            const QColor c = shown.pixelColor(at * shown.devicePixelRatio());
            return c.blue() > 120 && c.red() < 80;
        };
        QVERIFY(!isBlock(corner));
        QVERIFY(isBlock(corner + QPoint(6, 6)));
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isTransferRunning(), kDeadlineMs);
    }

    void withoutAnEngineChoosingChangesNothing() {
        QVERIFY(show(false));
        choose(writePicture("warm.png", reference(QSize(400, 250))));
        QCOMPARE(panels_.titles.size(), 1);
        QTest::qWait(200); // a picture read would have landed by now
        QVERIFY(choosing());
        QVERIFY(!shows("referencePicture") && !shows("transferSummary"));
    }
};

QTEST_MAIN(ReferenceSectionTest)
#include "reference_section_test.moc"
