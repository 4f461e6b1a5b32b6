// Pictures handed to the views as one object: QML drops a QImage it holds in a list once the
// binding that read it is done, so the views ask for each picture where they draw it.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>

namespace tavrilo {

class PictureList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count CONSTANT)

public:
    explicit PictureList(QList<QImage> pictures, QObject* parent = nullptr)
        : QObject(parent), pictures_(std::move(pictures)) {}

    int count() const { return int(pictures_.size()); }
    // A null image outside the list.
    Q_INVOKABLE QImage at(int index) const { return pictures_.value(index); }

private:
    QList<QImage> pictures_;
};

} // namespace tavrilo
