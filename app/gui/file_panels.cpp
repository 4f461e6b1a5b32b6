#include "app/gui/file_panels.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace tavrilo {

namespace {

bool hasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

QString FilePanels::openFile(const QString& title, const QStringList& filters) const {
    if (!hasWidgets()) return {};
    return QFileDialog::getOpenFileName(nullptr, title, QDir::homePath(), filters.join(QStringLiteral(";;")));
}

QString FilePanels::saveFile(const QString& title, const QString& name, const QStringList& filters) const {
    if (!hasWidgets()) return {};
    // A name is a name, never a path: separators in a style's name do not choose a folder.
    QString proposed = name;
    proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QFileDialog::getSaveFileName(nullptr, title, QDir::home().filePath(proposed),
                                        filters.join(QStringLiteral(";;")));
}

QVariant FilePanels::chooseColor(const QColor& initial, const QString& title) const {
    if (!hasWidgets()) return {};
    const QColor chosen = QColorDialog::getColor(initial, nullptr, title);
    return chosen.isValid() ? QVariant(chosen) : QVariant();
}

} // namespace tavrilo
