#include "app/gui/window_keys.h"

#include "app/gui/view_math.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

#include <algorithm>

namespace tavrilo {

namespace {

// Space as the desktop's button key: pressed and released, so a button clicks and a switch toggles
// exactly as with Space itself.
void pressSpace(QQuickWindow& window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&window, &release);
}

// A slider of the controls library moves by its arrows itself; the longer moves it leaves alone go
// the way the gradient slider takes them, and tell the view as a drag does.
bool moveSlider(QQuickItem& slider, int key) {
    const double from = slider.property("from").toDouble();
    const double to = slider.property("to").toDouble();
    const double step = slider.property("stepSize").toDouble();
    const double lower = std::min(from, to), upper = std::max(from, to);
    const auto next = GradientSliderMath::afterKey(key, slider.property("value").toDouble(), lower, upper,
                                                   step > 0 ? step : (upper - lower) / 100);
    if (!next) return false;
    slider.setProperty("value", *next);
    QMetaObject::invokeMethod(&slider, "moved");
    return true;
}

} // namespace

void WindowKeys::setWindow(QQuickWindow* window) {
    if (window == window_) return;
    if (window_) window_->contentItem()->removeEventFilter(this);
    window_ = window;
    // Keys reach the window's root item only when the focused item and everything between let them
    // pass, so every control keeps the keys it handles itself.
    if (window_) window_->contentItem()->installEventFilter(this);
    emit windowChanged();
}

void WindowKeys::setClosesOnEscape(bool on) {
    if (on == closesOnEscape_) return;
    closesOnEscape_ = on;
    emit closesOnEscapeChanged();
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window_ || watched != window_->contentItem()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    QQuickItem* focus = window_->activeFocusItem();
    switch (key->key()) {
    case Qt::Key_Escape:
        if (!closesOnEscape_) return false;
        window_->close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!focus || !focus->inherits("QQuickAbstractButton") || !focus->isEnabled()) return false;
        if (!key->isAutoRepeat()) pressSpace(*window_);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return focus && focus->inherits("QQuickSlider") && focus->isEnabled() &&
               moveSlider(*focus, key->key());
    default:
        return false;
    }
}

} // namespace tavrilo
