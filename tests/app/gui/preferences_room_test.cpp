// The room a full preferences file keeps for the application's own keys names every key the
// application writes: the real model with an engine and the views' preferences, on a store in a
// temporary file made as the application makes it, go through their saving paths, and each key the
// file then holds must be one the room names.
#include "app/gui/view_preferences.h"
#include "app/model/app_model.h"
#include "app/model/preferences_room.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// Whether the room names `key`, itself or by a prefix ending in ".".
bool hasRoom(const platform::UserDefaults::Room& room, const std::string& key) {
    for (const std::string& own : room.keys)
        if (own.ends_with('.') ? key.starts_with(own) : key == own) return true;
    return false;
}

// A value for `property` other than the one it has, in its own type; its own value where there is no
// other to give.
QVariant otherValue(const QMetaProperty& property, const QObject& object) {
    const QVariant now = property.read(&object);
    switch (now.typeId()) {
    case QMetaType::Bool:
        return !now.toBool();
    case QMetaType::QColor:
        return now.value<QColor>() == QColor(Qt::red) ? QColor(Qt::blue) : QColor(Qt::red);
    default:
        return now;
    }
}

// Writes every writable property of `object` that tells of its change with `signal`.
void writeEveryProperty(QObject& object, const QByteArray& signal) {
    const QMetaObject* meta = object.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && property.notifySignal().name() == signal)
            QVERIFY2(property.write(&object, otherValue(property, object)), property.name());
    }
}

} // namespace

class PreferencesRoomTest : public QObject {
    Q_OBJECT

private slots:
    void everyKeyTheApplicationWritesHasRoom() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath("config/defaults.json");
        const platform::UserDefaults::Room room = preferencesRoom();
        auto defaults = std::make_shared<platform::UserDefaults>(file.toStdString(), room);
        AppModel::Options options = modelOptions(folder, defaults);
        options.makeEngine = [defaults](AppModel::EngineDevice, QLError* error) {
            return QLCameraEngine::createWithError(
                standInEngineOptions(std::make_shared<platform::FakeCaptureSystem>(
                                         std::vector<platform::FakeCaptureDevice>{streamingCamera()}),
                                     defaults),
                error);
        };
        AppModel model(std::move(options));
        model.onAppear();
        model.setSelectedCameraID(QStringLiteral("usb-1"));
        QTRY_VERIFY_WITH_TIMEOUT(model.engine() && model.engine()->framesPerSecond() > 0, kDeadlineMs);

        // The stored settings, each through its property, and the look's values.
        writeEveryProperty(model, "storedSettingsChanged");
        model.confirmDepthOfField(true);
        model.setValue(12, QStringLiteral("contrast"));
        model.setCameraFormat(model.cameraResolution(), model.cameraFrameRate());
        model.setCompositionAuto(true);
        // A saved style applied from the list, with the question of adapting it, and made a favourite.
        model.saveStyle(QStringLiteral("Warm"));
        model.saveStyle(QStringLiteral("Cool"));
        QVERIFY(libraryDone(model));
        for (const QVariant& entry : model.styleEntries())
            if (entry.toMap().value(QStringLiteral("name")).toString() == QLatin1String("Warm")) {
                model.toggleStyle(entry);
                model.toggleFavoriteStyle(entry);
            }
        QVERIFY(model.appliedStyle() && model.appliedStyle()->name == "Warm");
        // A texture of the user's.
        const QString texture = folder.filePath("grain.png");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(texture));
        QVERIFY(model.useTextureFile(texture));
        // The camera's log profile and its input LUT.
        const QString lut = folder.filePath("in.cube");
        writeFile(lut, "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
        model.setInputLogProfile(QStringLiteral("custom"));
        model.setInputLUT(lut);
        // The guide through its steps, closed and started again.
        model.finishGuideStep(AppModel::GuideStep::auto_);
        model.closeGuide();
        model.restartGuide();

        // The windows' own state and the language.
        ViewPreferences preferences(defaults);
        preferences.setSidebarTab(QStringLiteral("styles"));
        preferences.setSettingsTab(QStringLiteral("about"));
        preferences.setAppLanguage(QStringLiteral("en"));
        preferences.setMainWindowGeometry(QRect(10, 20, 1300, 820));
        preferences.setMainWindowMaximized(true);

        defaults->flush();
        QVERIFY(defaults->writeError().empty());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QJsonObject keys = QJsonDocument::fromJson(written.readAll()).object();
        // The paths above were taken: their keys are there.
        for (const char* key :
             {"lipsStrength", "depthWarningAccepted", "appliedStyle", "styleBefore", "favoriteStyles",
              "myTextureFiles", "guideStep", "sidebarTab", "appLanguage", "mainWindowGeometry"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        for (const QString& key : keys.keys())
            QVERIFY2(hasRoom(room, key.toStdString()),
                     qPrintable(QStringLiteral("no room kept for \"%1\"").arg(key)));
    }
};

QTEST_MAIN(PreferencesRoomTest)
#include "preferences_room_test.moc"
