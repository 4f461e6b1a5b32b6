// Finding and pointing at items of a view under test.
#pragma once

#include <QList>
#include <QPoint>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtDebug>

namespace tavrilo::test {

// How long a view test waits for something it expects, in milliseconds: reached only when it never
// happens, so a busy machine does not fail a test that a quiet one passes.
constexpr int kDeadlineMs = 30000;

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

} // namespace tavrilo::test
