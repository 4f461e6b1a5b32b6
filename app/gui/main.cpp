// Tavrilo: the application's entry. Opens the main window over values held in memory; the engine
// and the application model join later.
#include "app/gui/qml_types.h"
#include "app/model/setting_value_source.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tavrilo"));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    tavrilo::registerQmlTypes();

    tavrilo::LocalSettingValues values;
    QQmlApplicationEngine engine;
    engine.setInitialProperties(
        {{QStringLiteral("values"), QVariant::fromValue(static_cast<QObject*>(&values))}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return app.exec();
}
