// The file panels a view asks for, answered by the test: each call is recorded and gets `answer`.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavrilo::test {

class ScriptedPanels : public QObject {
    Q_OBJECT
public:
    QString answer;
    int opened = 0;
    QStringList titles;        // of the open panels, in order
    QStringList filters;       // the last open panel's
    QStringList proposedNames; // of the save panels, in order

    Q_INVOKABLE QString openFile(const QString& title, const QStringList& offered) {
        ++opened;
        titles << title;
        filters = offered;
        return answer;
    }
    Q_INVOKABLE QString saveFile(const QString&, const QString& name, const QStringList&) {
        proposedNames << name;
        return answer;
    }
};

} // namespace tavrilo::test
