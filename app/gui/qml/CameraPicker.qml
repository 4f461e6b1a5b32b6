// The picture's source: the network camera in its two input modes, then the local cameras in the
// model's order. Choosing a row only sets
// the model's selectedCameraID; the model starts the source.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

RowLayout {
    id: picker

    required property AppModel model

    // [{title, value}] in picker order.
    readonly property var rows: {
        const cameras = picker.model.cameras;
        const list = [{
                "title": qsTr("Blackmagic Camera — Log"),
                "value": "blackmagic-camera-srt"
            }, {
                "title": qsTr("Blackmagic Camera — Rec.709"),
                "value": "blackmagic-camera-rec709"
            }];
        for (const camera of cameras)
            list.push({
                    "title": camera.isContinuity ? qsTr("Камера iPhone") + " — " + camera.name : camera.name,
                    "value": camera.uniqueID
                });
        return list;
    }

    FontMetrics {
        id: titleMetrics
        font: combo.font
    }
    readonly property real widestTitle: Math.max(0, ...picker.rows.map(r => titleMetrics.advanceWidth(r.title)))

    function indexOf(id) {
        return picker.rows.findIndex(r => r.value === id);
    }

    spacing: 8

    Label {
        text: qsTr("Камера")
    }

    ComboBox {
        id: combo
        objectName: "cameraPicker"
        Layout.fillWidth: true
        textRole: "title"
        valueRole: "value"
        model: picker.rows
        currentIndex: picker.indexOf(picker.model.selectedCameraID)
        // The list is as wide as its longest name, opening leftwards from the box's right edge so it
        // stays in the window; the box itself shows the whole name on hover.
        popup.width: Math.max(combo.width, picker.widestTitle + 48)
        popup.x: combo.width - combo.popup.width
        ToolTip.visible: hovered && !popup.visible
        ToolTip.delay: 500
        ToolTip.text: displayText
        onActivated: index => {
            picker.model.selectedCameraID = picker.rows[index].value;
            // Show what the model kept, which is not always the row chosen.
            currentIndex = Qt.binding(() => picker.indexOf(picker.model.selectedCameraID));
        }
    }
}
