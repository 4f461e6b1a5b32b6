// The sidebar's first tab: the picture's source and, for a local camera, its format. The tab keeps
// no state: every control shows the model's values and sends its changes to the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: tab

    required property AppModel model

    readonly property bool continuitySelected: tab.model.selectedCameraID === "iphone-continuity"

    objectName: "frameTab"
    spacing: 14

    CameraPicker {
        Layout.fillWidth: true
        model: tab.model
    }

    Label {
        objectName: "continuityHint"
        Layout.fillWidth: true
        visible: tab.continuitySelected
        text: qsTr("Подключите iPhone к Mac по USB или включите Wi-Fi и Bluetooth. Камера появится автоматически, когда Continuity Camera станет доступна.")
        font.pixelSize: 11
        color: tab.palette.placeholderText
        wrapMode: Text.Wrap
    }

    // The network camera chooses its format in its own controls.
    CameraFormatRow {
        Layout.fillWidth: true
        visible: !tab.continuitySelected && !tab.model.usesBlackmagicCamera
        model: tab.model
    }
}
