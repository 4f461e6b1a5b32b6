// The sidebar's first tab: the picture's source, for a local camera its format, automatic
// correction, framing, the before/after split, the output to other programs and snapshots. The tab
// keeps no state: every control shows the model's values and sends its changes to the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: tab

    required property AppModel model

    objectName: "frameTab"
    spacing: 14

    CameraPicker {
        Layout.fillWidth: true
        model: tab.model
    }

    Loader {
        Layout.fillWidth: true
        active: tab.model.usesBlackmagicCamera && tab.model.networkControls !== null
        visible: active
        sourceComponent: BlackmagicCameraControls {
            controls: tab.model.networkControls
            model: tab.model
        }
    }

    // The stream as the camera sends it, in a window of its own; one window at a time.
    Button {
        objectName: "videoMonitorButton"
        visible: tab.model.networkControls !== null
        text: qsTr("Видеомонитор")
        onClicked: VideoMonitor.open(tab.model.networkControls, tab.Window.window)
    }

    // The network camera chooses its format in its own controls.
    CameraFormatRow {
        Layout.fillWidth: true
        visible: !tab.model.usesBlackmagicCamera
        model: tab.model
    }

    AutoCorrectionBlock {
        Layout.fillWidth: true
        model: tab.model
    }

    CompositionSection {
        Layout.fillWidth: true
        model: tab.model
    }

    Switch {
        objectName: "compareSwitch"
        Layout.fillWidth: true
        text: qsTr("До / после")
        checked: tab.model.compare
        onToggled: {
            tab.model.compare = checked;
            checked = Qt.binding(() => tab.model.compare);
        }
    }

    OutputSection {
        Layout.fillWidth: true
        model: tab.model
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Button {
            id: snapshotButton

            objectName: "snapshotButton"
            text: qsTr("Сохранить кадр")
            onClicked: tab.model.saveSnapshot()

            // Beside the button until the files are written: the first snapshot can take a second or
            // two. Outside the layout, so nothing moves for it.
            BusyIndicator {
                objectName: "snapshotBusy"
                x: snapshotButton.width + 8
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                padding: 0
                running: tab.model.isSavingSnapshot
                visible: running
            }
        }

        TextEdit {
            objectName: "snapshotMessage"
            Layout.fillWidth: true
            visible: tab.model.snapshotMessage.length > 0
            text: tab.model.snapshotMessage
            readOnly: true
            selectByMouse: true
            font.pixelSize: 11
            color: tab.palette.placeholderText
            wrapMode: TextEdit.Wrap
        }
    }
}
