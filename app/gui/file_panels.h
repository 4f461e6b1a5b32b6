// The desktop's open, save and colour panels for the views, run modally: each call returns the chosen
// file's path, or an empty text when the user cancels (the colour panel: the colour, or nothing). The
// panels follow the desktop through Qt's platform theme (the portal or the desktop's own dialog where
// one is installed). Without a widgets application, as in tests, no panel opens and every call
// answers as a cancel.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavrilo {

class FilePanels : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `filters` are name filters such as "Стили (*.json)".
    Q_INVOKABLE QString openFile(const QString& title, const QStringList& filters) const;
    // `name` is the proposed file name.
    Q_INVOKABLE QString saveFile(const QString& title, const QString& name, const QStringList& filters) const;
    // An opaque colour starting from `initial`; undefined for the views when the user cancels.
    Q_INVOKABLE QVariant chooseColor(const QColor& initial, const QString& title) const;
};

} // namespace tavrilo
