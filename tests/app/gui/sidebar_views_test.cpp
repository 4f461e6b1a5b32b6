// The sidebar as the user drives it: the real QML views over a model that follows the application
// model's interface, and the tab preference kept in an in-memory store.
#include "app/gui/qml_types.h"
#include "app/gui/view_preferences.h"
#include "platform/defaults/user_defaults.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace tavrilo;

namespace {

// What the sidebar reads and writes of the application model, held in memory: every write of
// selectedCameraID and every setCameraFormat call is recorded.
class ContractModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString errorMessage MEMBER errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QVariantList cameras MEMBER cameras NOTIFY camerasChanged)
    Q_PROPERTY(QString selectedCameraID READ selectedCameraID WRITE setSelectedCameraID NOTIFY
                   selectedCameraIDChanged)
    Q_PROPERTY(bool usesBlackmagicCamera READ usesBlackmagicCamera NOTIFY selectedCameraIDChanged)
    Q_PROPERTY(int cameraResolution MEMBER cameraResolution NOTIFY cameraFormatChanged)
    Q_PROPERTY(int cameraFrameRate MEMBER cameraFrameRate NOTIFY cameraFormatChanged)
    Q_PROPERTY(QVariantList availableResolutions MEMBER availableResolutions NOTIFY cameraFormatChanged)
    Q_PROPERTY(QVariantList availableFrameRates MEMBER availableFrameRates NOTIFY cameraFormatChanged)

public:
    QString errorMessage;
    QVariantList cameras;
    QString selected;
    QStringList cameraWrites;
    int cameraResolution = 0;
    int cameraFrameRate = 0;
    QVariantList availableResolutions;
    QVariantList availableFrameRates;
    QList<QPair<int, int>> formatCalls;

    QString selectedCameraID() const { return selected; }
    void setSelectedCameraID(const QString& id) {
        cameraWrites.append(id);
        if (id == selected) return;
        selected = id;
        emit selectedCameraIDChanged();
    }
    bool usesBlackmagicCamera() const {
        return selected == u"blackmagic-camera-srt" || selected == u"blackmagic-camera-rec709";
    }
    Q_INVOKABLE void setCameraFormat(int resolution, int frameRate) {
        formatCalls.append({resolution, frameRate});
    }

    void setErrorMessage(const QString& text) {
        errorMessage = text;
        emit errorMessageChanged();
    }
    void setCameras(const QVariantList& list) {
        cameras = list;
        emit camerasChanged();
    }

signals:
    void errorMessageChanged();
    void camerasChanged();
    void selectedCameraIDChanged();
    void cameraFormatChanged();
};

QVariantMap camera(const char* id, const char* name, bool isContinuity = false) {
    return {{"uniqueID", QString::fromUtf8(id)},
            {"name", QString::fromUtf8(name)},
            {"isBuiltIn", false},
            {"isContinuity", isContinuity}};
}

QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    for (QQuickItem* item : root->childItems()) {
        if (item->objectName() == name) found.append(item);
        found += itemsNamed(item, name);
    }
    return found;
}

QQuickItem* child(QQuickItem* root, const char* name) {
    const auto found = itemsNamed(root, QString::fromLatin1(name));
    return found.isEmpty() ? nullptr : found.front();
}

QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The rows of a picker as the user reads them.
QStringList rowTitles(QQuickItem* comboBox) {
    QStringList titles;
    const int count = comboBox->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QString title;
        QMetaObject::invokeMethod(comboBox, "textAt", Q_RETURN_ARG(QString, title), Q_ARG(int, i));
        titles.append(title);
    }
    return titles;
}

QVariantList rowValues(QQuickItem* comboBox) {
    QVariantList values;
    for (const QVariant& row : comboBox->property("model").toList())
        values.append(row.toMap().value("value"));
    return values;
}

QString u8(const char* text) { return QString::fromUtf8(text); }

} // namespace

class SidebarViewsTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<ViewPreferences> preferences_;
    std::unique_ptr<ContractModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* sidebar_ = nullptr;

    // The sidebar at its fixed width, made after the store and the model are set up.
    QQuickItem* showSidebar() {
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
        if (!QTest::qWaitForWindowExposed(window_.get())) return nullptr;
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
        QTRY_VERIFY(popup->property("opened").toBool());
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, row));
        QVERIFY(delegate);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(delegate));
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        registerQmlTypes();
    }

    void init() {
        defaults_ = std::make_shared<platform::UserDefaults>();
        model_ = std::make_unique<ContractModel>();
    }
    void cleanup() {
        window_.reset();
        sidebar_ = nullptr;
        preferences_.reset();
        model_.reset();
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
        QTRY_COMPARE(shownTab(), QStringLiteral("makeupTab"));
        QCOMPARE(pickerIndex(), 2);

        // Back to the tab an unknown value showed: now stored by name.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(child(sidebar_, "tab_frame")));
        QCOMPARE(defaults_->stringValue("sidebarTab"), std::optional<std::string>("frame"));
        QTRY_COMPARE(shownTab(), QStringLiteral("frameTab"));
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

    void errorLineShowsOnlyWhileTheModelHasAnError() {
        QVERIFY(showSidebar());
        QQuickItem* line = child(sidebar_, "errorLine");
        QQuickItem* divider = child(sidebar_, "divider");
        QVERIFY(line && divider);
        QVERIFY(!line->isVisible());
        const double dividerAlone = divider->mapToScene(QPointF()).y();

        model_->setErrorMessage(
            u8("Не удалось переименовать: файл стиля занят другой программой и не может быть перемещён"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->property("text").toString(), model_->errorMessage);
        const QColor colour = line->property("color").value<QColor>();
        QVERIFY(colour.redF() > 0.9 && colour.greenF() < 0.4 && colour.blueF() < 0.4);
        // Wrapped over several lines within the 16-point margins, pushing the divider down.
        QTRY_VERIFY(line->property("lineCount").toInt() > 1);
        QCOMPARE(line->mapToScene(QPointF()).x(), 16.0);
        QCOMPARE(line->width(), 270.0 - 32);
        QTRY_COMPARE(divider->mapToScene(QPointF()).y(), dividerAlone + line->height() + 8);

        model_->setErrorMessage({});
        QVERIFY(!line->isVisible());
        QTRY_COMPARE(divider->mapToScene(QPointF()).y(), dividerAlone);
    }

    void sourcePickerRows_data() {
        QTest::addColumn<QVariantList>("cameras");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QVariantList>("values");
        const QString log = u8("Blackmagic Camera — Log"), rec709 = u8("Blackmagic Camera — Rec.709"),
                      iphone = u8("Камера iPhone");
        QTest::newRow("no cameras") << QVariantList{} << QStringList{log, rec709, iphone}
                                    << QVariantList{"blackmagic-camera-srt", "blackmagic-camera-rec709",
                                                    "iphone-continuity"};
        QTest::newRow("two local cameras")
            << QVariantList{camera("usb-2", "HD Pro Webcam C920"), camera("usb-1", "Integrated Camera")}
            << QStringList{log, rec709, iphone, "HD Pro Webcam C920", "Integrated Camera"}
            << QVariantList{"blackmagic-camera-srt", "blackmagic-camera-rec709", "iphone-continuity", "usb-2",
                            "usb-1"};
        QTest::newRow("a continuity camera")
            << QVariantList{camera("usb-1", "Integrated Camera"), camera("cont-7", "iPhone Ани", true)}
            << QStringList{log, rec709, "Integrated Camera", u8("Камера iPhone — iPhone Ани")}
            << QVariantList{"blackmagic-camera-srt", "blackmagic-camera-rec709", "usb-1", "cont-7"};
    }
    void sourcePickerRows() {
        QFETCH(QVariantList, cameras);
        QFETCH(QStringList, titles);
        QFETCH(QVariantList, values);
        model_->setCameras(cameras);
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        QVERIFY(picker);
        QCOMPARE(rowTitles(picker), titles);
        QCOMPARE(rowValues(picker), values);
    }

    void theRowsFollowTheCameraList() {
        model_->setCameras({camera("usb-1", "Integrated Camera")});
        model_->selected = QStringLiteral("usb-1");
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Integrated Camera"));
        // A continuity camera appears: the placeholder goes, the shown row stays the chosen one.
        model_->setCameras({camera("cont-7", "iPhone", true), camera("usb-1", "Integrated Camera")});
        QCOMPARE(rowTitles(picker).size(), 4);
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Integrated Camera"));
        QVERIFY(model_->cameraWrites.isEmpty());
    }

    // Each row chosen by the user writes its value to the model, and the picker shows the model's.
    void pickingARowWritesSelectedCameraID() {
        model_->setCameras({camera("usb-1", "Integrated Camera"), camera("usb-2", "HD Pro Webcam C920")});
        model_->selected = QStringLiteral("usb-1");
        QVERIFY(showSidebar());
        QQuickItem* picker = child(sidebar_, "cameraPicker");
        chooseRow(picker, 4);
        chooseRow(picker, 1);
        chooseRow(picker, 2);
        QCOMPARE(model_->cameraWrites,
                 (QStringList{"usb-2", "blackmagic-camera-rec709", "iphone-continuity"}));
        QCOMPARE(picker->property("currentIndex").toInt(), 2);

        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QCOMPARE(picker->property("currentIndex").toInt(), 3);
    }

    // What the frame tab shows under the picker for the selected source.
    void hintOrFormatRowBySource_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("formatRow");
        QTest::newRow("local camera") << "usb-1" << false << true;
        QTest::newRow("iphone placeholder") << "iphone-continuity" << true << false;
        QTest::newRow("network, log") << "blackmagic-camera-srt" << false << false;
        QTest::newRow("network, rec709") << "blackmagic-camera-rec709" << false << false;
    }
    void hintOrFormatRowBySource() {
        QFETCH(QString, selected);
        QFETCH(bool, hint);
        QFETCH(bool, formatRow);
        model_->setCameras({camera("usb-1", "Integrated Camera")});
        model_->selected = selected;
        QVERIFY(showSidebar());
        QCOMPARE(child(sidebar_, "continuityHint")->isVisible(), hint);
        QCOMPARE(child(sidebar_, "cameraFormatRow")->isVisible(), formatRow);
    }

    // Each picker sends the chosen value with the other picker's current one, and keeps showing the
    // model's values.
    void formatPickersCallSetCameraFormat() {
        model_->setCameras({camera("usb-1", "Integrated Camera")});
        model_->selected = QStringLiteral("usb-1");
        model_->availableResolutions = {720, 1080, 2160};
        model_->availableFrameRates = {24, 30, 60};
        model_->cameraResolution = 1080;
        model_->cameraFrameRate = 30;
        QVERIFY(showSidebar());
        QQuickItem* resolution = child(sidebar_, "resolutionPicker");
        QQuickItem* rate = child(sidebar_, "frameRatePicker");
        QVERIFY(resolution && rate);
        QCOMPARE(rowTitles(resolution), (QStringList{u8("Авто"), "720p", "1080p", "4K"}));
        QCOMPARE(rowTitles(rate), (QStringList{u8("Авто"), u8("24 к/с"), u8("30 к/с"), u8("60 к/с")}));
        QCOMPARE(resolution->property("currentText").toString(), QStringLiteral("1080p"));
        QCOMPARE(rate->property("currentText").toString(), u8("30 к/с"));

        chooseRow(resolution, 3);
        chooseRow(rate, 0);
        QCOMPARE(model_->formatCalls, (QList<QPair<int, int>>{{2160, 30}, {1080, 0}}));
        // The model kept neither: the pickers show its values.
        QCOMPARE(resolution->property("currentText").toString(), QStringLiteral("1080p"));
        QCOMPARE(rate->property("currentText").toString(), u8("30 к/с"));

        // A rate the model dropped shows as automatic.
        model_->cameraResolution = 2160;
        model_->cameraFrameRate = 0;
        emit model_->cameraFormatChanged();
        QCOMPARE(resolution->property("currentText").toString(), QStringLiteral("4K"));
        QCOMPARE(rate->property("currentText").toString(), u8("Авто"));
    }

    void formatRowWithNothingOffered() {
        model_->selected = QStringLiteral("usb-1");
        QVERIFY(showSidebar());
        for (const char* name : {"resolutionPicker", "frameRatePicker"}) {
            QQuickItem* picker = child(sidebar_, name);
            QCOMPARE(rowTitles(picker), QStringList{u8("Авто")});
            QCOMPARE(picker->property("currentText").toString(), u8("Авто"));
        }
    }

    void fourKWarning_data() {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<bool>("warning");
        QTest::newRow("automatic") << 0 << false;
        QTest::newRow("1440") << 1440 << false;
        QTest::newRow("2160") << 2160 << true;
        QTest::newRow("above 2160") << 2880 << true;
    }
    void fourKWarning() {
        QFETCH(int, resolution);
        QFETCH(bool, warning);
        model_->selected = QStringLiteral("usb-1");
        model_->cameraResolution = resolution;
        QVERIFY(showSidebar());
        QCOMPARE(child(sidebar_, "fourKWarning")->isVisible(), warning);
    }
};

QTEST_MAIN(SidebarViewsTest)
#include "sidebar_views_test.moc"
