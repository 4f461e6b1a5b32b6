// The network camera choice of the frame tab and the video monitor: "Выберите камеру" and one row
// per camera found. Rows stand for the camera's endpoint, not for a place in the list, so a list
// that changes while the user looks at it can neither move the choice nor connect another camera.
// Long names wrap in the list and show whole on hover.
import QtQuick
import QtQuick.Controls
import Tavrilo

ComboBox {
    id: picker

    required property NetworkCameraControls controls
    // The endpoint chosen last; empty for none. Kept while the list changes.
    property string selectedKey: ""

    readonly property var rows: [{
            "name": qsTr("Выберите камеру"),
            "key": ""
        }].concat(picker.controls.cameraRows)

    model: picker.rows
    textRole: "name"
    valueRole: "key"
    currentIndex: Math.max(0, picker.rows.findIndex(r => r.key === picker.selectedKey))
    onActivated: index => {
        picker.selectedKey = picker.rows[index].key;
        if (picker.selectedKey.length > 0)
            picker.controls.chooseCamera(picker.selectedKey);
    }

    ToolTip.visible: hovered && !popup.visible && currentIndex > 0
    ToolTip.delay: 500
    ToolTip.text: displayText

    delegate: ItemDelegate {
        required property var modelData
        required property int index

        width: ListView.view ? ListView.view.width : picker.width
        highlighted: picker.highlightedIndex === index
        contentItem: Label {
            text: modelData.name
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
    }
}
