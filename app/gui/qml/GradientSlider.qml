// The one numeric slider: a titled gradient track with a round thumb and a numeric field, editing
// one number in whole steps. It never assigns `value` itself: every change is offered through
// `edited`, and the caller's binding brings the kept value back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Item {
    id: root

    property string title
    property real value: 0
    property real lower: 0
    property real upper: 100
    property var colors: []
    property real defaultValue: 0

    signal edited(real newValue)

    implicitWidth: 380
    implicitHeight: 24

    function pointerAt(x) {
        // A track no wider than the thumb has no travel to map.
        if (track.width <= thumb.width)
            return;
        const v = ViewMath.sliderValueAt(x, track.width, root.lower, root.upper);
        if (v !== root.value)
            root.edited(v);
    }

    function commitText() {
        const v = ViewMath.committedValue(field.text, root.lower, root.upper);
        if (v !== undefined)
            root.edited(v);
        field.text = ViewMath.displayText(root.value);
    }

    RowLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            text: root.title
            Layout.preferredWidth: 96
            Layout.maximumWidth: 96
            horizontalAlignment: Text.AlignLeft
            // A title a little too long for the column in some language or font shows whole, a little
            // smaller, rather than cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            minimumPointSize: 7
            elide: Text.ElideRight
            opacity: 0.7
        }

        Item {
            id: track
            objectName: "track"
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            // A stop of its own on the way through the window: the arrows step the value by one,
            // Page Up and Page Down by a tenth of the range, Home and End go to the ends.
            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: root.title
            Keys.onPressed: event => {
                const v = ViewMath.sliderAfterKey(event.key, root.value, root.lower, root.upper);
                if (v === undefined)
                    return;
                event.accepted = true;
                if (v !== root.value)
                    root.edited(v);
            }

            Rectangle {
                id: capsule
                width: track.width
                height: 5
                radius: height / 2
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    id: trackGradient
                    orientation: Gradient.Horizontal
                }
            }

            // A soft shadow under the thumb.
            Rectangle {
                x: thumb.x - 1
                y: thumb.y - 0.5
                width: thumb.width + 2
                height: thumb.height + 2
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.35)
            }

            Rectangle {
                id: thumb
                objectName: "thumb"
                width: 18
                height: 18
                radius: 9
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
                x: ViewMath.thumbOffset(root.value, track.width, root.lower, root.upper)
            }

            MouseArea {
                anchors.fill: parent
                onPressed: mouse => root.pointerAt(mouse.x)
                onPositionChanged: mouse => root.pointerAt(mouse.x)
                onDoubleClicked: root.edited(root.defaultValue)
            }
        }

        TextField {
            id: field
            objectName: "field"
            Layout.preferredWidth: 52
            horizontalAlignment: Text.AlignHCenter
            placeholderText: ""
            onActiveFocusChanged: {
                if (activeFocus)
                    text = ViewMath.displayText(root.value);
            }
            onEditingFinished: root.commitText()

            // While the field is not being edited it shows the value.
            Binding on text {
                when: !field.activeFocus
                // Gaining the focus keeps the shown number as the text to edit.
                restoreMode: Binding.RestoreNone
                value: ViewMath.displayText(root.value)
            }
        }
    }

    Component {
        id: stopComponent
        GradientStop {
        }
    }

    // Recolours the stops in place when their number stays, so a hue change makes no new objects.
    function rebuildGradient() {
        const n = root.colors.length;
        const old = [];
        for (let k = 0; k < trackGradient.stops.length; ++k)
            old.push(trackGradient.stops[k]);
        if (old.length === n) {
            for (let i = 0; i < n; ++i)
                old[i].color = root.colors[i];
            return;
        }
        const stops = [];
        for (let i = 0; i < n; ++i)
            stops.push(stopComponent.createObject(trackGradient, {
                        "position": n > 1 ? i / (n - 1) : 0,
                        "color": root.colors[i]
                    }));
        trackGradient.stops = stops;
        for (let j = 0; j < old.length; ++j)
            old[j].destroy();
    }
    onColorsChanged: rebuildGradient()
    Component.onCompleted: rebuildGradient()
}
