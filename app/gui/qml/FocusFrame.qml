// The keyboard focus of a window, drawn once for every control: a ring over the focused item, inside
// its bounds and cut where the item is scrolled out of sight, so no control grows or moves for it.
// Only focus that came from the keyboard shows; a click focuses without a ring.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: frame

    // The window whose focus is drawn; the frame lies on its overlay, above popups too.
    required property var window

    // The focused item when its focus is shown, else null.
    readonly property Item target: {
        const item = frame.window ? frame.window.activeFocusItem : null;
        if (!item || item === frame.window.contentItem || !item.visible)
            return null;
        // A control knows how it was focused; an item the pointer never focuses shows always.
        if (item.visualFocus !== undefined)
            return item.visualFocus ? item : null;
        if (item.focusReason !== undefined)
            return item.focusReason === Qt.TabFocusReason || item.focusReason === Qt.BacktabFocusReason || item.focusReason === Qt.ShortcutFocusReason ? item : null;
        return item;
    }

    function place() {
        const item = frame.target;
        if (!item || !item.visible || item.width <= 0 || item.height <= 0) {
            frame.visible = false;
            return;
        }
        let rect = item.mapToItem(frame.parent, 0, 0, item.width, item.height);
        // Cut to every clipping item on the way up, so a ring never shows over the tab header.
        for (let p = item.parent; p; p = p.parent) {
            if (!p.clip)
                continue;
            const c = p.mapToItem(frame.parent, 0, 0, p.width, p.height);
            const left = Math.max(rect.x, c.x), top = Math.max(rect.y, c.y);
            const right = Math.min(rect.x + rect.width, c.x + c.width), bottom = Math.min(rect.y + rect.height, c.y + c.height);
            rect = Qt.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top));
        }
        frame.x = rect.x;
        frame.y = rect.y;
        frame.width = rect.width;
        frame.height = rect.height;
        frame.visible = rect.width > 0 && rect.height > 0;
    }

    objectName: "focusFrame"
    parent: frame.window ? frame.window.Overlay.overlay : null
    z: 1000000
    visible: false
    color: "transparent"
    radius: 4
    border.width: 2
    border.color: frame.window ? frame.window.palette.highlight : "#2f7de1"

    onTargetChanged: place()
    // The focused item moves with scrolling and layouts: the ring follows on every frame drawn.
    Connections {
        target: frame.window
        function onAfterAnimating() {
            frame.place();
        }
    }
}
