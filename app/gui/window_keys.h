// The keys a desktop window answers for whatever control has the focus and leaves them unanswered:
// Return and Enter press the focused button as Space does, Page Up, Page Down, Home and End move the
// focused slider, and Escape closes a secondary window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace tavrilo {

class WindowKeys : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool closesOnEscape READ closesOnEscape WRITE setClosesOnEscape NOTIFY closesOnEscapeChanged)

public:
    using QObject::QObject;

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    bool closesOnEscape() const { return closesOnEscape_; }
    void setClosesOnEscape(bool on);

signals:
    void windowChanged();
    void closesOnEscapeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> window_;
    bool closesOnEscape_ = false;
};

} // namespace tavrilo
