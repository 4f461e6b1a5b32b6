// The desktop's open and save panels for the views, run modally: each call returns the chosen file's
// path, or an empty text when the user cancels. The panels follow the desktop through Qt's platform
// theme (the portal or the desktop's own dialog where one is installed). Without a widgets
// application, as in tests, no panel opens and every call returns an empty text.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavrilo {

class FilePanels : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `filters` are name filters such as "Стили (*.json)".
    Q_INVOKABLE QString openFile(const QString& title, const QStringList& filters) const;
    // `name` is the proposed file name.
    Q_INVOKABLE QString saveFile(const QString& title, const QString& name, const QStringList& filters) const;
};

} // namespace tavrilo
