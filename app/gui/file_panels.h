// The desktop's open, save and colour panels for the views, run modally: each call returns the chosen
// file's path, or an empty text when the user cancels (the colour panel: the colour, or nothing). The
// panels follow the desktop through Qt's platform theme (the portal or the desktop's own dialog where
// one is installed). Without a widgets application, as in tests, no panel opens and every call
// answers as a cancel.
#pragma once

#include <QColor>
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavrilo {

// Qt's own file dialog (where the desktop offers none) lists its entries' kinds and dates in the
// interface's language; the panels below call it on every dialog they run.
void speakInterfaceLanguage(QFileDialog& dialog);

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
