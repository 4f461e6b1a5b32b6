// Making, showing, finding and pointing at items of a view under test, and the files and answers
// the views are given.
#pragma once

#include "app/gui/qml_types.h"
#include "backends/gpu/ql_skin_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRectF>
#include <QSGRendererInterface>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <QtDebug>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <optional>

namespace tavrilo::test {

// How long a view test waits for something it expects, in milliseconds: reached only when it never
// happens, so a busy machine does not fail a test that a quiet one passes.
constexpr int kDeadlineMs = 30000;

// What every view test sets up first: the Fusion style and the application's QML types.
inline void setUpViews() {
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    registerQmlTypes();
}

// The same with Qt Quick drawing on the processor, as the main window's tests have it.
inline void setUpSoftwareViews() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    setUpViews();
}

// Writes `bytes` to `path`, making its folder first.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(path));
    out.write(bytes);
}

// The text of a style file named `name` with these parameters.
inline QByteArray styleText(const QString& name, const char* params = "{}") {
    return QByteArray(R"({"format": "quillet.style", "version": 2, "name": ")") + name.toUtf8() +
           R"(", "params": )" + params + "}";
}

// A skin check's result as the engine hands it to the model.
inline std::shared_ptr<const QLSkinCheck> skinCheck(float hueOffset, float ratio, float clipped, int hueZone,
                                                    int chromaZone, std::optional<int> hint = {},
                                                    bool reachesGreen = false, bool onSkinZone = false) {
    qlet::skin::SkinCheck check;
    check.hueOffset = hueOffset;
    check.chromaRatio = ratio;
    check.clippedShare = clipped;
    check.hueZone = hueZone;
    check.chromaZone = chromaZone;
    check.tintHint = hint;
    check.reachesGreen = reachesGreen;
    check.onSkinZone = onSkinZone;
    return std::make_shared<const QLSkinCheck>(check);
}

// Every item under `root` in the visual tree with this object name, which also finds the
// delegates of repeaters.
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    for (QQuickItem* item : root->childItems()) {
        if (item->objectName() == name) found.append(item);
        found += itemsNamed(item, name);
    }
    return found;
}

// The first such item, or null with a warning that names it.
inline QQuickItem* child(QQuickItem* root, const QString& name) {
    const auto found = itemsNamed(root, name);
    if (found.isEmpty()) qWarning() << "no item" << name;
    return found.isEmpty() ? nullptr : found.front();
}

inline QQuickItem* child(QQuickItem* root, const char* name) { return child(root, QString::fromUtf8(name)); }

inline QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

inline QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The object the QML file at `url` makes with these initial properties, or null with the errors as
// warnings.
inline QObject* createView(QQmlEngine& engine, const char* url, const QVariantMap& properties) {
    QQmlComponent component(&engine, QUrl(QString::fromUtf8(url)));
    QObject* object = component.createWithInitialProperties(properties);
    if (!object) qWarning() << component.errors();
    return object;
}

// Puts `view` into `window`, which it then belongs to, shows the window at `size` and waits until
// it is exposed.
inline bool showInWindow(QQuickItem* view, QQuickWindow& window, QSize size) {
    view->setParent(&window);
    view->setParentItem(window.contentItem());
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window, kDeadlineMs);
}

// Makes the item at `url` with these properties, `size.width()` wide, and shows it in a new `window`;
// null when it cannot be made or shown.
inline QQuickItem* showView(QQmlEngine& engine, std::unique_ptr<QQuickWindow>& window, const char* url,
                            const QVariantMap& properties, QSize size) {
    window = std::make_unique<QQuickWindow>();
    auto* view = qobject_cast<QQuickItem*>(createView(engine, url, properties));
    if (!view) return nullptr;
    view->setWidth(size.width());
    return showInWindow(view, *window, size) ? view : nullptr;
}

// The rows of a picker as the user reads them.
inline QStringList rowTitles(QQuickItem* comboBox) {
    QStringList titles;
    const int count = comboBox->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QString title;
        QMetaObject::invokeMethod(comboBox, "textAt", Q_RETURN_ARG(QString, title), Q_ARG(int, i));
        titles.append(title);
    }
    return titles;
}

inline QVariant objectValue(QObject* object) { return QVariant::fromValue(object); }

// The application's main window over `model` and `preferences`, with these other initial properties;
// null, with the errors as warnings, when it cannot be made.
inline std::unique_ptr<QQuickWindow> createMainWindow(QQmlEngine& engine, QObject* model,
                                                      QObject* preferences, QVariantMap properties = {}) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tavrilo/qml/Main.qml")));
    if (!component.isReady()) {
        qWarning() << component.errorString(); // creating a broken component crashes
        return nullptr;
    }
    properties.insert(QStringLiteral("model"), objectValue(model));
    properties.insert(QStringLiteral("preferences"), objectValue(preferences));
    std::unique_ptr<QQuickWindow> window(
        qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties)));
    if (!window) qWarning() << component.errors();
    return window;
}

// With TAVRILO_VIEW_SCREENSHOTS naming a folder, saves the window there as <name>.png, so the views
// can be looked at as the tests see them.
inline void saveViewPicture(QQuickWindow& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TAVRILO_VIEW_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QCoreApplication::processEvents();
    window.grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Whether an item of that name is there and seen: visible, and not see-through as an item that keeps
// its room while it has nothing to show.
inline bool isShown(QQuickItem* root, const char* name) {
    QQuickItem* item = child(root, name);
    if (!item || !item->isVisible()) return false;
    for (; item; item = item->parentItem())
        if (item->opacity() == 0) return false;
    return true;
}

// An item as a failure message names it: its object name or class, and the start of its text.
inline QString nameOf(const QQuickItem* item) {
    if (!item) return QStringLiteral("(none)");
    const QString name = item->objectName();
    const QString text = item->property("text").toString();
    return (name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name) +
           (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text.left(40)));
}

// The pieces a user sees and points at: controls taken whole, and texts outside controls.
inline void collectPieces(QQuickItem* item, QList<QQuickItem*>& found) {
    if (!item->isVisible() || item->opacity() == 0) return;
    // Frames, pages and scroll views hold pieces; they are not pieces themselves.
    const bool control = item->inherits("QQuickControl") && !item->inherits("QQuickPane") &&
                         !item->inherits("QQuickContainer");
    const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
    if ((control || text) && item->width() > 0 && item->height() > 0) {
        if (!text || !item->property("text").toString().isEmpty()) found.append(item);
        if (control) return;
    }
    for (QQuickItem* child : item->childItems())
        collectPieces(child, found);
}

// Drags `urls` onto the middle of `area` and drops them there; whether the drop was taken.
inline bool dropOn(QQuickWindow& window, QQuickItem* area, const QList<QUrl>& urls) {
    if (!area) return false;
    const QPointF at = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

inline void clickOn(QQuickWindow& window, QQuickItem* item) {
    // Layouts place new items when the window is next polished; until then a busy machine would have
    // the click land where the item is not yet.
    if (!QQuickTest::qWaitForPolish(&window, kDeadlineMs)) QFAIL("the window was never polished");
    QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
}

} // namespace tavrilo::test
