// The Russian interface's catalogue of the messages written in English below the interface, installed
// while the object lives, as the application installs it when it speaks Russian.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace tavrilo::test {

class RussianMessages {
public:
    RussianMessages() {
        if (translator_.load(QStringLiteral(":/i18n/tavrilo_ru.qm")))
            QCoreApplication::installTranslator(&translator_);
        else
            qWarning("the Russian catalogue is not built in");
    }
    ~RussianMessages() { QCoreApplication::removeTranslator(&translator_); }
    RussianMessages(const RussianMessages&) = delete;
    RussianMessages& operator=(const RussianMessages&) = delete;

private:
    QTranslator translator_;
};

} // namespace tavrilo::test
