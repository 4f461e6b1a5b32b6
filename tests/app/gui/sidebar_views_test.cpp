// The sidebar as the user drives it: the real QML views over the application model and the tab
// preference, both on one in-memory store. The model runs without an engine, or, where a test needs
// cameras, with one over declared capture devices.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "platform/defaults/user_defaults.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/notice_servers.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// A camera whose stream never starts, so no frame runs through the engine: the model lists it and
// reads its formats, and starting it only sets the model's error sentence.
platform::FakeCaptureDevice camera(const char* id, const char* name, bool isContinuity = false,
                                   std::vector<platform::CaptureFormat> formats = {}) {
    platform::FakeCaptureDevice device;
    device.info.uniqueID = id;
    device.info.name = name;
    device.info.isContinuity = isContinuity;
    device.info.formats = std::move(formats);
    device.openError = tavrilo::text::Message("busy");
    return device;
}

platform::CaptureFormat format(int width, int height, std::vector<double> rates) {
    platform::CaptureFormat format;
    format.width = width;
    format.height = height;
    format.mediaSubtype = platform::kPixelFormat420v;
    for (double rate : rates)
        format.frameRateRanges.push_back({rate, rate});
    return format;
}

QVariantList rowValues(QQuickItem* comboBox) {
    QVariantList values;
    for (const QVariant& row : comboBox->property("model").toList())
        values.append(row.toMap().value("value"));
    return values;
}

// A user style file in the styles folder, named `name`.
void writeUserStyle(const QString& folder, const char* file, const char* name) {
    QDir().mkpath(folder);
    QFile out(folder + QLatin1Char('/') + QString::fromUtf8(file));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(R"({"format": "quillet.style", "version": 2, "name": ")") + name +
              R"(", "params": {}})");
}

// The colour panel, answered by the test: each call is recorded and gets `answer` (none: a cancel).
class ScriptedColours : public QObject {
    Q_OBJECT
public:
    QVariant answer;
    QList<QColor> initial;
    QStringList titles;

    Q_INVOKABLE QVariant chooseColor(const QColor& from, const QString& title) {
        initial << from;
        titles << title;
        return answer;
    }
};

} // namespace

class SidebarViewsTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    // Set before the model is made: the model then has an engine over these devices.
    std::shared_ptr<platform::FakeCaptureSystem> captures_;
    std::shared_ptr<NoticeServers> servers_;
    QList<QUrl> opened_; // what the model asked the desktop to open
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* sidebar_ = nullptr;

    // The model over the test's store and folders, with its cameras listed.
    AppModel& makeModel() {
        AppModel::Options options;
        options.defaults = defaults_;
        options.stylesDirectory = folder_->filePath("styles").toStdString();
        options.resourcesDirectory = folder_->filePath("resources").toStdString();
        options.makeupLooksFile = folder_->filePath("looks.json").toStdString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.openUrl = [this](const QUrl& url) {
            opened_.append(url);
            return true;
        };
        if (captures_)
            options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
                QLCameraEngine::Options engine;
                engine.kernels = test::kStandInKernels;
                engine.captureSystem = captures_;
                engine.defaults = defaults_;
                engine.frameServers = servers_;
                engine.thermalState = [] { return 0; };
                engine.lowPowerMode = [] { return false; };
                test::withoutModels(engine);
                return QLCameraEngine::createWithError(engine, error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        model_->refreshCameras();
        if (!test::libraryDone(*model_)) QTest::qFail("The style list did not arrive.", __FILE__, __LINE__);
        return *model_;
    }

    // The sidebar at its fixed width, over the model made so far or a new one.
    QQuickItem* showSidebar() {
        if (!model_) makeModel();
        preferences_ = std::make_unique<ViewPreferences>(defaults_);
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/tavrilo/qml/Sidebar.qml")));
        QObject* object = component.createWithInitialProperties(
            {{"model", QVariant::fromValue(static_cast<QObject*>(model_.get()))},
             {"preferences", QVariant::fromValue(static_cast<QObject*>(preferences_.get()))}});
        if (!object) {
            qWarning() << component.errors();
            return nullptr;
        }
        window_ = std::make_unique<QQuickWindow>();
        sidebar_ = qobject_cast<QQuickItem*>(object);
        sidebar_->setParent(window_.get());
        sidebar_->setParentItem(window_->contentItem());
        sidebar_->setSize(QSize(270, 700));
        window_->resize(270, 700);
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get(), test::kDeadlineMs)) return nullptr;
        return sidebar_;
    }

    QString shownTab() {
        QQuickItem* content = child(sidebar_, "tabContent");
        auto* item = content ? content->property("item").value<QQuickItem*>() : nullptr;
        return item ? item->objectName() : QString();
    }

    int pickerIndex() { return child(sidebar_, "tabPicker")->property("currentIndex").toInt(); }

    // Opens the picker's pop-up and clicks its row.
    void chooseRow(QQuickItem* comboBox, int row) {
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(comboBox));
        auto* popup = comboBox->property("popup").value<QObject*>();
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), test::kDeadlineMs);
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, row));
        QVERIFY(delegate);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(delegate));
        QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), test::kDeadlineMs);
    }

    // Popups live in the window's overlay, beside the content item under the root item.
    QQuickItem* inOverlay(const char* name) {
        QQuickItem* top = window_->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        return child(top, name);
    }

    QObject* dialog(const char* name) { return sidebar_->findChild<QObject*>(QString::fromLatin1(name)); }

    QString shownText(const char* picker) {
        return child(sidebar_, picker)->property("currentText").toString();
    }

private slots:
    void initTestCase() { setUpViews(); }

    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        defaults_ = std::make_shared<platform::UserDefaults>();
        // Deleted styles go to the Trash of this data folder.
        qputenv("XDG_DATA_HOME", folder_->filePath("data").toUtf8());
        servers_ = std::make_shared<NoticeServers>();
        opened_.clear();
    }
    void cleanup() {
        window_.reset();
        sidebar_ = nullptr;
        preferences_.reset();
        model_.reset();
        captures_.reset();
        folder_.reset();
    }

    void fiveTabsInPickerOrder() {
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "tabPicker");
        QVERIFY(picker);
        QCOMPARE(picker->property("count").toInt(), 5);
        const QStringList ids{"frame", "face", "makeup", "cinema", "styles"};
        const QStringList titles{u8("Кадр"), u8("Лицо"), u8("Макияж"), u8("Кино"), u8("Стили")};
        double lastX = -1;
        for (int i = 0; i < ids.size(); ++i) {
            QQuickItem* button = child(sidebar_, qPrintable("tab_" + ids[i]));
            QVERIFY2(button, qPrintable(ids[i]));
            QCOMPARE(button->property("text").toString(), titles[i]);
            // The whole title fits its segment of the 270-point column.
            QVERIFY2(button->property("implicitContentWidth").toDouble() <=
                         button->property("availableWidth").toDouble(),
                     qPrintable(titles[i]));
            const double x = button->mapToScene(QPointF()).x();
            QVERIFY(x > lastX);
            lastX = x;
        }
    }

    // What "sidebarTab" holds before the sidebar loads, and the tab it opens on.
    void storedTabOpensOnLoad_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("index");
        QTest::newRow("nothing stored") << QVariant() << "frameTab" << 0;
        QTest::newRow("cinema") << QVariant("cinema") << "cinemaTab" << 3;
        QTest::newRow("styles") << QVariant("styles") << "stylesTab" << 4;
        QTest::newRow("unknown name") << QVariant("lights") << "frameTab" << 0;
        QTest::newRow("wrong case") << QVariant("Cinema") << "frameTab" << 0;
        QTest::newRow("empty text") << QVariant("") << "frameTab" << 0;
        QTest::newRow("a number") << QVariant(3) << "frameTab" << 0;
    }
    void storedTabOpensOnLoad() {
        QFETCH(QVariant, stored);
        QFETCH(QString, tab);
        QFETCH(int, index);
        if (stored.typeId() == QMetaType::QString)
            defaults_->set("sidebarTab", stored.toString().toStdString());
        else if (stored.isValid())
            defaults_->set("sidebarTab", stored.toInt());
        const auto before = defaults_->value("sidebarTab");
        QVERIFY(showSidebar());
        QCOMPARE(shownTab(), tab);
        QCOMPARE(pickerIndex(), index);
        // Opening writes nothing, not even over a value that names no tab.
        QVERIFY(defaults_->value("sidebarTab") == before);
    }

    void choosingATabStoresIt() {
        defaults_->set("sidebarTab", "lights");
        QVERIFY(showSidebar());
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(child(sidebar_, "tab_makeup")));
        QCOMPARE(defaults_->stringValue("sidebarTab"), std::optional<std::string>("makeup"));
        QTRY_COMPARE_WITH_TIMEOUT(shownTab(), QStringLiteral("makeupTab"), test::kDeadlineMs);
        QCOMPARE(pickerIndex(), 2);

        // Back to the tab an unknown value showed: now stored by name.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(child(sidebar_, "tab_frame")));
        QCOMPARE(defaults_->stringValue("sidebarTab"), std::optional<std::string>("frame"));
        QTRY_COMPARE_WITH_TIMEOUT(shownTab(), QStringLiteral("frameTab"), test::kDeadlineMs);
    }

    // The main window and its banners switch the tab through the same preferences.
    void theSidebarFollowsATabSetElsewhere() {
        QVERIFY(showSidebar());
        preferences_->setSidebarTab(QStringLiteral("cinema"));
        QCOMPARE(pickerIndex(), 3);
        QCOMPARE(shownTab(), QStringLiteral("cinemaTab"));
        // After the user has clicked a tab the picker still follows.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(child(sidebar_, "tab_face")));
        QCOMPARE(pickerIndex(), 1);
        preferences_->setSidebarTab(QStringLiteral("styles"));
        QCOMPARE(pickerIndex(), 4);
        QCOMPARE(shownTab(), QStringLiteral("stylesTab"));

        QTest::ignoreMessage(QtWarningMsg, "no sidebar tab \"settings\"");
        preferences_->setSidebarTab(QStringLiteral("settings"));
        QCOMPARE(defaults_->stringValue("sidebarTab"), std::optional<std::string>("styles"));
        QCOMPARE(shownTab(), QStringLiteral("stylesTab"));
    }

    // The error sentence lies over the foot of the tab area, wrapped in red, and pushes nothing: the
    // tab gets as much more room to scroll. The user can close it.
    void errorLineShowsOnlyWhileTheModelHasAnError() {
        QVERIFY(showSidebar());
        QQuickItem* card = child(sidebar_, "errorCard");
        QQuickItem* line = child(sidebar_, "errorLine");
        QQuickItem* area = child(sidebar_, "tabArea");
        QQuickItem* content = child(sidebar_, "tabContent");
        QVERIFY(card && line && area && content);
        QVERIFY(!card->isVisible());
        const QPointF contentAlone = sceneRect(content).topLeft();
        const double scrollAlone = area->property("contentHeight").toDouble();

        const QString sentence =
            u8("Не удалось переименовать: файл стиля занят другой программой и не может быть перемещён");
        model_->setErrorMessage(sentence);
        QVERIFY(card->isVisible());
        QCOMPARE(line->property("text").toString(), sentence);
        const QColor colour = line->property("color").value<QColor>();
        QVERIFY(colour.redF() > 0.9 && colour.greenF() < 0.4 && colour.blueF() < 0.4);
        QTRY_VERIFY_WITH_TIMEOUT(line->property("lineCount").toInt() > 1, test::kDeadlineMs);
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), test::kDeadlineMs));
        QCOMPARE(line->mapToScene(QPointF()).x(), 16.0);
        const QRectF cardPlace = sceneRect(card);
        QCOMPARE(cardPlace.bottom(), sceneRect(sidebar_).bottom() - 8);
        QVERIFY(sceneRect(line).bottom() <= cardPlace.bottom());
        QCOMPARE(sceneRect(content).topLeft(), contentAlone);
        QCOMPARE(area->property("contentHeight").toDouble(), scrollAlone + cardPlace.height() + 8);

        model_->setErrorMessage(u8("Камера не запустилась: занята"));
        QCOMPARE(line->property("text").toString(), u8("Камера не запустилась: занята"));
        QTRY_COMPARE_WITH_TIMEOUT(line->property("lineCount").toInt(), 1, test::kDeadlineMs);

        // A name inside the sentence shows as typed: its markup neither breaks nor styles the line.
        model_->setErrorMessage(u8("Стиль не открылся: «a<br>b»"));
        QTRY_COMPARE_WITH_TIMEOUT(line->property("lineCount").toInt(), 1, test::kDeadlineMs);

        clickOn(*window_, child(card, "dismissErrorButton"));
        QCOMPARE(model_->errorMessage(), QString());
        QVERIFY(!card->isVisible());
        QCOMPARE(sceneRect(content).topLeft(), contentAlone);
        QCOMPARE(area->property("contentHeight").toDouble(), scrollAlone);
    }

    // The tab's content spans the column less its 16-point margins and scrolls when it is taller
    // than the room under the divider.
    void theTabAreaScrollsItsContent() {
        makeModel().setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        QQuickItem* area = child(sidebar_, "tabArea");
        QQuickItem* content = child(sidebar_, "tabContent");
        QCOMPARE(content->width(), 270.0 - 32);
        QCOMPARE(content->mapToItem(area, QPointF()), QPointF(16, 16));
        // The frame tab keeps room for the load warning: a tall column holds it whole.
        sidebar_->setHeight(1000);
        QTRY_VERIFY_WITH_TIMEOUT(area->property("contentHeight").toDouble() < area->height(),
                                 test::kDeadlineMs);

        sidebar_->setHeight(150);
        QTRY_VERIFY_WITH_TIMEOUT(area->height() < area->property("contentHeight").toDouble(),
                                 test::kDeadlineMs);
        auto* flickable = area->property("contentItem").value<QQuickItem*>();
        QVERIFY(flickable);
        const QPoint inside = area->mapToScene(QPointF(100, area->height() - 5)).toPoint();
        QWheelEvent wheel(inside, window_->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_.get(), &wheel);
        QTRY_VERIFY_WITH_TIMEOUT(flickable->property("contentY").toDouble() > 0, test::kDeadlineMs);
    }

    // Another tab opens at its top, however far down the previous one was scrolled.
    void anotherTabOpensAtItsTop() {
        makeModel().setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        sidebar_->setHeight(300);
        QQuickItem* area = child(sidebar_, "tabArea");
        auto* flickable = area->property("contentItem").value<QQuickItem*>();
        QVERIFY(flickable);
        QTRY_VERIFY_WITH_TIMEOUT(area->height() < area->property("contentHeight").toDouble(),
                                 test::kDeadlineMs);
        flickable->setProperty("contentY", 200.0);
        for (const char* tab : {"cinema", "makeup", "frame"}) {
            preferences_->setSidebarTab(QString::fromLatin1(tab));
            QTRY_COMPARE_WITH_TIMEOUT(shownTab().isEmpty(), false, test::kDeadlineMs);
            QCoreApplication::processEvents();
            QCOMPARE(flickable->property("contentY").toDouble(), 0.0);
            flickable->setProperty("contentY", 120.0);
        }
    }

    // No phone placeholder: no phone camera can appear on this system, so nothing points to one.
    void withoutCamerasThePickerOffersTheNetworkSources() {
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        QVERIFY(picker);
        QCOMPARE(rowTitles(picker),
                 (QStringList{u8("Blackmagic Camera — Log"), u8("Blackmagic Camera — Rec.709")}));
        QCOMPARE(rowValues(picker), (QVariantList{"blackmagic-camera-srt", "blackmagic-camera-rec709"}));
        QVERIFY(itemsNamed(sidebar_, QStringLiteral("continuityHint")).isEmpty());
    }

    // Every row of the open list shows its whole name, the long ones included, and the list stays
    // inside the window.
    void theOpenListShowsWholeNames() {
        captures_ = std::make_shared<platform::FakeCaptureSystem>(std::vector<platform::FakeCaptureDevice>{
            camera("usb-2", "HD Pro Webcam C920 (Logitech, USB 3.0)")});
        QVERIFY(showSidebar());
        // At the window's right edge, as in the main window.
        window_->resize(800, 700);
        sidebar_->setX(800 - 270);
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        auto* popup = qvariant_cast<QObject*>(picker->property("popup"));
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), test::kDeadlineMs);
        auto* list = qvariant_cast<QQuickItem*>(popup->property("contentItem"));
        const auto rows = [list] {
            QList<QQuickItem*> found, pending{list};
            while (!pending.isEmpty()) {
                QQuickItem* item = pending.takeFirst();
                if (item->inherits("QQuickAbstractButton") && item->isVisible() &&
                    !item->property("text").toString().isEmpty())
                    found << item;
                pending << item->childItems();
            }
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 3, test::kDeadlineMs);
        int checked = 0;
        for (QQuickItem* row : rows()) {
            auto* label = qvariant_cast<QQuickItem*>(row->property("contentItem"));
            if (!label) continue;
            ++checked;
            QVERIFY2(label->implicitWidth() <= label->width() + 0.5,
                     qPrintable(QStringLiteral("%1: %2 of %3")
                                    .arg(row->property("text").toString())
                                    .arg(label->implicitWidth())
                                    .arg(label->width())));
        }
        QCOMPARE(checked, 3);
        const QRectF placed = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        QVERIFY(placed.left() >= 0 && placed.right() <= window_->width() + 0.5);
        QMetaObject::invokeMethod(popup, "close");
    }

    // The local cameras follow the fixed rows in the engine's order, named as the system names them;
    // a continuity camera is left out of the model's list.
    void localCamerasFollowTheFixedRows() {
        captures_ = std::make_shared<platform::FakeCaptureSystem>(std::vector<platform::FakeCaptureDevice>{
            camera("usb-2", "HD Pro Webcam C920"), camera("cont-7", "iPhone Ани", true),
            camera("usb-1", "Integrated Camera")});
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        QCOMPARE(rowTitles(picker),
                 (QStringList{u8("Blackmagic Camera — Log"), u8("Blackmagic Camera — Rec.709"),
                              "HD Pro Webcam C920", "Integrated Camera"}));
        QCOMPARE(rowValues(picker),
                 (QVariantList{"blackmagic-camera-srt", "blackmagic-camera-rec709", "usb-2", "usb-1"}));
    }

    // Each row the user chooses is written to the model's selectedCameraID, and the picker shows
    // the model's selection, also when the model changes it itself.
    void pickingARowWritesSelectedCameraID() {
        captures_ = std::make_shared<platform::FakeCaptureSystem>(std::vector<platform::FakeCaptureDevice>{
            camera("usb-1", "Integrated Camera"), camera("usb-2", "HD Pro Webcam C920")});
        makeModel().setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        QSignalSpy changes(model_.get(), &AppModel::selectedCameraIDChanged);
        QStringList selected;
        for (int row : {3, 1, 2, 0}) {
            chooseRow(picker, row);
            selected.append(model_->selectedCameraID());
            QCOMPARE(picker->property("currentIndex").toInt(), row);
        }
        QCOMPARE(selected,
                 (QStringList{"usb-2", "blackmagic-camera-rec709", "usb-1", "blackmagic-camera-srt"}));
        QCOMPARE(changes.count(), 4);
        // The network source is not built yet: the model says so and the error line shows it.
        QCOMPARE(child(sidebar_, "errorLine")->property("text").toString(),
                 u8("Сетевая камера пока недоступна."));

        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QCOMPARE(shownText("cameraPicker"), QStringLiteral("Integrated Camera"));
    }

    // What the frame tab shows under the picker for the selected source.
    void formatRowBySource_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("formatRow");
        QTest::newRow("local camera") << "usb-1" << true;
        QTest::newRow("network, log") << "blackmagic-camera-srt" << false;
        QTest::newRow("network, rec709") << "blackmagic-camera-rec709" << false;
    }
    void formatRowBySource() {
        QFETCH(QString, selected);
        QFETCH(bool, formatRow);
        makeModel().setSelectedCameraID(selected);
        QVERIFY(showSidebar());
        QCOMPARE(child(sidebar_, "cameraFormatRow")->isVisible(), formatRow);
    }

    // The pickers list what the camera offers, send each choice with the other picker's current
    // value, and show what the model kept.
    void formatPickersSetTheCameraFormat() {
        // Heights offered: 720, 1080, 1440, 2160; rates 24 and 30, 24 only at 1080.
        captures_ = std::make_shared<platform::FakeCaptureSystem>(std::vector<platform::FakeCaptureDevice>{
            camera("usb-1", "Integrated Camera", false,
                   {format(1280, 720, {30}), format(1920, 1080, {24, 30}), format(2560, 1440, {30}),
                    format(3840, 2160, {30})})});
        makeModel().setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        QQuickItem* resolution = child(sidebar_, "resolutionPicker");
        QQuickItem* rate = child(sidebar_, "frameRatePicker");
        QQuickItem* warning = child(sidebar_, "fourKWarning");
        QVERIFY(resolution && rate && warning);
        QCOMPARE(rowTitles(resolution), (QStringList{u8("Авто"), "720p", "1080p", "1440p", "4K"}));
        QCOMPARE(rowTitles(rate), (QStringList{u8("Авто"), u8("24 к/с"), u8("30 к/с")}));
        QCOMPARE(shownText("resolutionPicker"), u8("Авто"));
        QCOMPARE(shownText("frameRatePicker"), u8("Авто"));
        const auto stored = [this] {
            const auto format = defaults_->dictionaryValue("cameraFormat.usb-1");
            return format ? QString::fromStdString(format->dump()) : QString();
        };

        chooseRow(resolution, 2);
        QCOMPARE(stored(), QStringLiteral(R"({"rate":0,"resolution":1080})"));
        chooseRow(rate, 1);
        QCOMPARE(stored(), QStringLiteral(R"({"rate":24,"resolution":1080})"));
        QCOMPARE(shownText("resolutionPicker"), QStringLiteral("1080p"));
        QCOMPARE(shownText("frameRatePicker"), u8("24 к/с"));
        QVERIFY(!warning->isVisible());

        // 1440 offers no 24: the model drops the rate and the picker shows "Авто".
        chooseRow(resolution, 3);
        QCOMPARE(stored(), QStringLiteral(R"({"rate":0,"resolution":1440})"));
        QCOMPARE(shownText("resolutionPicker"), QStringLiteral("1440p"));
        QCOMPARE(shownText("frameRatePicker"), u8("Авто"));
        QVERIFY(!warning->isVisible());

        chooseRow(resolution, 4);
        QCOMPARE(shownText("resolutionPicker"), QStringLiteral("4K"));
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->property("color").value<QColor>().name(), QStringLiteral("#ff9f0a"));
    }

    void withNothingOfferedOnlyAutomaticIsLeft() {
        makeModel().setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        for (const char* name : {"resolutionPicker", "frameRatePicker"}) {
            QCOMPARE(rowTitles(child(sidebar_, name)), QStringList{u8("Авто")});
            QCOMPARE(shownText(name), u8("Авто"));
        }
    }

    // The cinema tab's 24 frames per second mode takes the rate picker; the resolution stays free.
    void theCinemaModeTakesTheRatePicker() {
        makeModel().setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        QVERIFY(child(sidebar_, "frameRatePicker")->isEnabled());
        model_->setCinema24Enabled(true);
        QVERIFY(!child(sidebar_, "frameRatePicker")->isEnabled());
        QVERIFY(child(sidebar_, "resolutionPicker")->isEnabled());
    }

    // The rename sheet opens with the name the styles tab put in `newName`, and the model renames
    // the style held in `renaming` to the text the user leaves there, trimmed.
    void renamingAStyle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("new name, save") << u8("Вечер тёплый") << "save" << u8("Вечер тёплый") << false;
        QTest::newRow("new name, return") << u8(" Ночь ") << "return" << u8("Ночь") << false;
        QTest::newRow("spaces only, return") << "   "
                                             << "return" << u8("Вечер") << true;
        QTest::newRow("new name, cancel") << u8("Вечер тёплый") << "cancel" << u8("Вечер") << false;
    }
    void renamingAStyle() {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, listed);
        QFETCH(bool, stillOpen);
        writeUserStyle(folder_->filePath("styles"), "evening.json", "Вечер");
        QVERIFY(showSidebar());
        QCOMPARE(model_->styles().size(), std::size_t(1));
        const QVariantMap evening = AppModel::styleEntry(model_->styles().front());
        sidebar_->setProperty("newName", u8("Вечер"));
        sidebar_->setProperty("renaming", evening);
        QObject* sheet = dialog("renameSheet");
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), test::kDeadlineMs);
        QCOMPARE(sheet->property("title").toString(), u8("Переименовать стиль"));
        QQuickItem* field = inOverlay("nameField");
        QCOMPARE(field->property("text").toString(), u8("Вечер"));

        field->forceActiveFocus();
        QTest::keyClick(window_.get(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, window_.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(sidebar_->property("newName").toString(), typed);
        if (action == u"save")
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(inOverlay("saveButton")));
        else if (action == u"cancel")
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(inOverlay("cancelButton")));
        else
            QTest::keyClick(window_.get(), Qt::Key_Return);

        QVERIFY(test::libraryDone(*model_));
        QCOMPARE(model_->styles().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(model_->styles().front().name), listed);
        // The file keeps its name, so its favourite and applied marks stay.
        QCOMPARE(QString::fromStdString(model_->styles().front().url.filename().string()),
                 u8("evening.json"));
        QCOMPARE(model_->errorMessage(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(sheet->property("visible").toBool(), stillOpen, test::kDeadlineMs);
        QCOMPARE(sidebar_->property("renaming").isNull(), !stillOpen);
    }

    // The alert names the style; "Отмена" and Escape leave it alone, "Удалить" moves its file to
    // the Trash through the model; either way the request is cleared.
    void deletingAStyle_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("delete") << "delete" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("escape") << "escape" << false;
    }
    void deletingAStyle() {
        QFETCH(QString, action);
        QFETCH(bool, deleted);
        writeUserStyle(folder_->filePath("styles"), "evening.json", "Вечер");
        QVERIFY(showSidebar());
        const QVariantMap evening = AppModel::styleEntry(model_->styles().front());
        sidebar_->setProperty("deleting", evening);
        QObject* alert = dialog("deleteAlert");
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), test::kDeadlineMs);
        QCOMPARE(alert->property("title").toString(), u8("Удалить стиль «Вечер»?"));
        QCOMPARE(inOverlay("deleteAlertTitle")->property("text").toString(), u8("Удалить стиль «Вечер»?"));
        QQuickItem* remove = inOverlay("deleteStyleButton");
        QQuickItem* cancel = inOverlay("cancelDeleteButton");
        QVERIFY(remove->mapToScene(QPointF()).x() < cancel->mapToScene(QPointF()).x());

        if (action == u"delete")
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(remove));
        else if (action == u"cancel")
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(cancel));
        else
            QTest::keyClick(window_.get(), Qt::Key_Escape);
        QCOMPARE(model_->styles().empty(), deleted);
        QVERIFY(test::libraryDone(*model_));
        QCOMPARE(QFile::exists(folder_->filePath("styles/evening.json")), !deleted);
        QCOMPARE(QFile::exists(folder_->filePath("data/Trash/files/evening.json")), deleted);
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), test::kDeadlineMs);
        QVERIFY(sidebar_->property("deleting").isNull());
    }

    // ---- output section ----

    void withOutputOffOnlyTheSwitchShows() {
        defaults_->set("syphonEnabled", false);
        QVERIFY(showSidebar());
        QQuickItem* toggle = child(sidebar_, "outputSwitch");
        QQuickItem* details = child(sidebar_, "outputDetails");
        QVERIFY(toggle && details);
        QCOMPARE(toggle->property("text").toString(), u8("Отдавать как камеру «Tavrilo» (PipeWire, V4L2)"));
        QVERIFY(toggle->isVisible());
        QVERIFY(!toggle->property("checked").toBool());
        QVERIFY(!details->isVisible());

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(toggle));
        QVERIFY(model_->syphonEnabled());
        QCOMPARE(defaults_->boolValue("syphonEnabled"), std::optional<bool>(true));
        QVERIFY(details->isVisible());
        QCOMPARE(child(sidebar_, "colorNote")->property("text").toString(),
                 u8("Цвет для OBS настраивается автоматически."));
        QVERIFY(!child(sidebar_, "instructions")->isVisible());
    }

    // "Как подключить" opens the three lines and becomes "Скрыть"; the switch hides them with the
    // rest and keeps them open for its return; a new visit to the tab starts with them closed.
    void theInstructionsOpenAndClose() {
        QVERIFY(showSidebar());
        QQuickItem* help = child(sidebar_, "helpButton");
        QQuickItem* instructions = child(sidebar_, "instructions");
        QVERIFY(help && instructions);
        QCOMPARE(help->property("text").toString(), u8("Как подключить"));
        QVERIFY(!instructions->isVisible());

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(help));
        QVERIFY(instructions->isVisible());
        QCOMPARE(help->property("text").toString(), u8("Скрыть"));
        const QStringList lines = instructions->property("text").toString().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(u8("1. В OBS: Источники → «+» → «Камера PipeWire»")));
        QVERIFY(lines[1].startsWith(u8("2. ")));
        QVERIFY(
            lines[2].contains(QStringLiteral("modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1")));

        model_->setSyphonEnabled(false);
        QVERIFY(!instructions->isVisible());
        model_->setSyphonEnabled(true);
        QVERIFY(instructions->isVisible());

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(help));
        QVERIFY(!instructions->isVisible());
        QCOMPARE(help->property("text").toString(), u8("Как подключить"));

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(help));
        preferences_->setSidebarTab(QStringLiteral("face"));
        preferences_->setSidebarTab(QStringLiteral("frame"));
        QQuickItem* again = child(sidebar_, "instructions");
        QVERIFY(again && again != instructions);
        QVERIFY(!again->isVisible());
    }

    // The dot and its text follow a client of the engine's frame server at the next status poll.
    void theDotFollowsAClientOfTheOutput() {
        captures_ = std::make_shared<platform::FakeCaptureSystem>(
            std::vector<platform::FakeCaptureDevice>{streamingCamera()});
        servers_->notice = {text::Message::engine("Нет устройства v4l2loopback")};
        makeModel().onAppear(); // starts the status poll
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QVERIFY(showSidebar());
        QQuickItem* dot = child(sidebar_, "clientDot");
        QQuickItem* text = child(sidebar_, "clientText");
        QQuickItem* notice = child(sidebar_, "outputNotice");
        QVERIFY(dot && text && notice);
        QCOMPARE(dot->property("color").value<QColor>().name(), QStringLiteral("#8e8e93"));
        QCOMPARE(text->property("text").toString(), u8("Ждёт, когда программа выберет камеру «Tavrilo»"));
        QTRY_COMPARE_WITH_TIMEOUT(notice->property("text").toString(), u8("Нет устройства v4l2loopback"),
                                  test::kDeadlineMs);
        QVERIFY(notice->isVisible());

        std::unique_ptr<platform::FrameClient> client;
        QTRY_VERIFY_WITH_TIMEOUT((client = servers_->servers.connect("Tavrilo")) != nullptr,
                                 test::kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(dot->property("color").value<QColor>().name(), QStringLiteral("#34c759"),
                                  test::kDeadlineMs);
        QCOMPARE(text->property("text").toString(), u8("Программа получает кадры"));
        QTRY_VERIFY_WITH_TIMEOUT(client->frameCount() > 0, test::kDeadlineMs);

        client.reset();
        QTRY_COMPARE_WITH_TIMEOUT(dot->property("color").value<QColor>().name(), QStringLiteral("#8e8e93"),
                                  test::kDeadlineMs);
        QCOMPARE(text->property("text").toString(), u8("Ждёт, когда программа выберет камеру «Tavrilo»"));
    }

    // The button runs the script (never opens it) and the section shows what it said, in red when
    // it failed; without the script there is no button.
    void theSetupButtonRunsTheScriptAndShowsItsOutcome_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("failed");
        QTest::newRow("succeeds") << QByteArray("echo 'started'\necho 'OBS готов'\n") << u8("OBS готов")
                                  << false;
        QTest::newRow("fails") << QByteArray("echo 'нет OBS' >&2\nexit 3\n") << u8("нет OBS") << true;
        QTest::newRow("fails silently")
            << QByteArray("exit 2\n") << u8("Настройка OBS не удалась (код 2).") << true;
        QTest::newRow("no script") << QByteArray() << QString() << false;
    }
    void theSetupButtonRunsTheScriptAndShowsItsOutcome() {
        QFETCH(QByteArray, script);
        QFETCH(QString, outcome);
        QFETCH(bool, failed);
        if (!script.isEmpty()) {
            QVERIFY(QDir().mkpath(folder_->filePath("resources/OBS")));
            QFile file(folder_->filePath("resources/OBS/Setup OBS.sh"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + script); // not executable: it is run with bash
        }
        QVERIFY(showSidebar());
        QQuickItem* button = child(sidebar_, "obsSetupButton");
        QQuickItem* said = child(sidebar_, "obsSetupOutcome");
        QVERIFY(button && said);
        QCOMPARE(button->isVisible(), !script.isEmpty());
        QCOMPARE(said->property("text").toString(), QString()); // its room is kept, empty
        if (script.isEmpty()) return;
        QCOMPARE(button->property("text").toString(), u8("Настроить OBS…"));
        // Below the fold of the 700-point sidebar: scrolled into view, as the user does.
        auto* area = qvariant_cast<QQuickItem*>(child(sidebar_, "tabArea")->property("contentItem"));
        QVERIFY(area);
        area->setProperty("contentY", std::max(0.0, sceneRect(button).bottom() - 600));
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), test::kDeadlineMs));
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(button));
        QTRY_COMPARE_WITH_TIMEOUT(model_->obsSetupState(),
                                  failed ? QStringLiteral("failed") : QStringLiteral("succeeded"),
                                  test::kDeadlineMs);
        QVERIFY(opened_.isEmpty());
        QCOMPARE(said->property("text").toString(), outcome);
        QVERIFY(said->isVisible());
        QCOMPARE(said->property("color").value<QColor>().name() == QStringLiteral("#ff453a"), failed);
        QVERIFY(button->property("enabled").toBool());
    }

    // The makeup tab over the real model: sections only with makeup on, a built-in look applied and
    // undone, the wing sliders following the liner, and a saved look listed under "Мои образы".
    void makeupTabAndItsLooks() {
        defaults_->set("sidebarTab", "makeup");
        QVERIFY(showSidebar());
        QCOMPARE(shownTab(), QStringLiteral("makeupTab"));
        QQuickItem* sections = child(sidebar_, "makeupSections");
        QVERIFY(sections);
        QVERIFY(!sections->isVisible());
        QVERIFY(!child(sidebar_, "myLooksCaption")->isVisible());
        QVERIFY(!child(sidebar_, "undoLookButton")->isVisible());

        model_->setLipsStrength(40.4);
        QQuickItem* red = child(sidebar_, qPrintable(u8("builtInLook_Красные губы")));
        QVERIFY(red);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(red));
        QTRY_VERIFY_WITH_TIMEOUT(model_->makeupEnabled(), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(red->property("worn").toBool(), test::kDeadlineMs);
        QVERIFY(sections->isVisible());
        QVERIFY(!child(sidebar_, qPrintable(u8("builtInLook_Естественный")))->property("worn").toBool());
        QQuickItem* undo = child(sidebar_, "undoLookButton");
        // Laid out beside the save button before it is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(undo->isVisible() && undo->x() > 0, test::kDeadlineMs);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(undo));
        QTRY_VERIFY_WITH_TIMEOUT(!undo->isVisible(), test::kDeadlineMs);
        QCOMPARE(model_->lipsStrength(), 40.0);
        QVERIFY(model_->makeupEnabled());
        QVERIFY(!red->property("worn").toBool());

        // The wing's length needs a liner; its lift and width a length as well.
        model_->setLinerStrength(0);
        model_->setWingLength(40);
        QVERIFY(!child(sidebar_, "wingLengthSlider")->isEnabled());
        QVERIFY(!child(sidebar_, "wingLiftSlider")->isEnabled());
        model_->setLinerStrength(30);
        QVERIFY(child(sidebar_, "wingLengthSlider")->isEnabled());
        QVERIFY(child(sidebar_, "wingWidthSlider")->isEnabled());
        model_->setWingLength(0);
        QVERIFY(child(sidebar_, "wingLengthSlider")->isEnabled());
        QVERIFY(!child(sidebar_, "wingLiftSlider")->isEnabled());

        // A saved look keeps its spaces, is listed and worn, and reaches the file.
        model_->saveLookNamed(u8(" Мой образ "));
        QTRY_VERIFY_WITH_TIMEOUT(child(sidebar_, "myLooksCaption")->isVisible(), test::kDeadlineMs);
        QQuickItem* mine = child(sidebar_, "userLookRow");
        QVERIFY(mine);
        QCOMPARE(mine->property("text").toString(), u8(" Мой образ "));
        QVERIFY(mine->property("worn").toBool());
        QFile file(folder_->filePath("looks.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(u8(" Мой образ ")));
        // Makeup off: nothing is marked.
        model_->setMakeupEnabled(false);
        QVERIFY(!mine->property("worn").toBool());

        // The trash button asks first, naming the look; "Отмена" keeps it, "Удалить" removes it.
        auto* alert = dialog("deleteLookAlert");
        QVERIFY(alert);
        for (const char* answer : {"cancelDeleteLookButton", "confirmDeleteLookButton"}) {
            QQuickItem* trash = child(sidebar_, "trashButton");
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(trash));
            QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), test::kDeadlineMs);
            QCOMPARE(alert->property("title").toString(), u8("Удалить образ « Мой образ »?"));
            QQuickItem* button = inOverlay(answer);
            QVERIFY(button);
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(button));
            QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), test::kDeadlineMs);
            QCOMPARE(model_->myLooks().size(),
                     std::size_t(answer == std::string("cancelDeleteLookButton") ? 1 : 0));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!child(sidebar_, "myLooksCaption")->isVisible(), test::kDeadlineMs);
    }

    // The sections on first launch, their dots, their stored open state, and the sliders' reset values.
    void makeupSectionsDotsAndResets() {
        defaults_->set("sidebarTab", "makeup");
        makeModel();
        model_->setMakeupEnabled(true);
        for (auto set :
             {&AppModel::setLipsStrength, &AppModel::setBlushStrength, &AppModel::setBrowStrength,
              &AppModel::setLinerStrength, &AppModel::setLashStrength, &AppModel::setContourStrength})
            (model_.get()->*set)(0);
        QVERIFY(showSidebar());
        const char* contents[] = {"lipsContent", "eyesContent", "browsContent", "faceContent"};
        const bool open[] = {true, false, false, false};
        for (std::size_t i = 0; i < std::size(contents); ++i)
            QCOMPARE(child(sidebar_, contents[i])->isVisible(), open[i]);
        auto dot = [&](const char* header) {
            return child(child(sidebar_, header), "activeDot")->isVisible();
        };
        for (const char* header : {"lipsHeader", "eyesHeader", "browsHeader", "faceHeader"})
            QVERIFY2(!dot(header), header);
        model_->setLashStrength(20);
        QVERIFY(dot("eyesHeader"));
        QVERIFY(!dot("lipsHeader") && !dot("browsHeader") && !dot("faceHeader"));
        model_->setContourStrength(10);
        QVERIFY(dot("faceHeader"));
        // No load line without a face-points time.
        QVERIFY(!child(sidebar_, "makeupLoadLine")->isVisible());

        // Opening "Брови" is stored at once.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(child(sidebar_, "browsHeader")));
        QTRY_VERIFY_WITH_TIMEOUT(child(sidebar_, "browsContent")->isVisible(), test::kDeadlineMs);
        QCOMPARE(defaults_->boolValue("makeupSectionBrows"), std::optional<bool>(true));

        // A double click resets to these values.
        const std::pair<const char*, double> resets[] = {
            {"lipsStrengthSlider", 40}, {"lipsFeatherSlider", 50}, {"linerSlider", 0},
            {"wingLengthSlider", 0},    {"wingLiftSlider", 50},    {"wingWidthSlider", 50},
            {"lashSlider", 0},          {"browSlider", 0},         {"blushSlider", 0},
            {"contourSlider", 0}};
        for (const auto& [name, value] : resets)
            QCOMPARE(child(sidebar_, name)->property("defaultValue").toDouble(), value);
        model_->setLipsStrength(75);
        QTest::mouseDClick(window_.get(), Qt::LeftButton, {},
                           centreOf(child(child(sidebar_, "lipsStrengthSlider"), "track")));
        QTRY_COMPARE_WITH_TIMEOUT(model_->lipsStrength(), 40.0, test::kDeadlineMs);
        // Makeup off: the sections go, the looks and the face-points switch stay.
        model_->setMakeupEnabled(false);
        QVERIFY(!child(sidebar_, "makeupSections")->isVisible());
        QVERIFY(child(sidebar_, "makeupLooksSection")->isVisible());
        QVERIFY(child(sidebar_, "facePointsSwitch")->isVisible());
    }

    // A colour well opens the colour panel from its colour and writes what it answers; a cancel
    // keeps the colour.
    void makeupColourWellsUseTheColourPanel() {
        defaults_->set("sidebarTab", "makeup");
        defaults_->set("makeupSectionFace", true);
        makeModel();
        model_->setMakeupEnabled(true);
        QVERIFY(showSidebar());
        ScriptedColours colours;
        child(sidebar_, "makeupTab")
            ->setProperty("panels", QVariant::fromValue(static_cast<QObject*>(&colours)));
        const QColor lips = model_->lipsColor();
        auto clickWell = [&](const char* row) {
            QTest::mouseClick(window_.get(), Qt::LeftButton, {},
                              centreOf(child(child(sidebar_, row), "colorWell")));
        };
        clickWell("lipsColorRow");
        QCOMPARE(colours.initial, QList<QColor>{lips});
        QCOMPARE(colours.titles, QStringList{QString::fromUtf8("Цвет губ")});
        QCOMPARE(model_->lipsColor(), lips);

        colours.answer = QColor(51, 102, 204);
        clickWell("blushColorRow");
        QCOMPARE(colours.titles.back(), QString::fromUtf8("Цвет румян"));
        QCOMPARE(model_->blushColor(), QColor(51, 102, 204));
        QCOMPARE(model_->lipsColor(), lips);
        QTRY_COMPARE_WITH_TIMEOUT(child(child(sidebar_, "blushColorRow"), "colorWell")
                                      ->property("background")
                                      .value<QQuickItem*>()
                                      ->property("color")
                                      .value<QColor>(),
                                  QColor(51, 102, 204), test::kDeadlineMs);
    }
};

QTEST_MAIN(SidebarViewsTest)
#include "sidebar_views_test.moc"
