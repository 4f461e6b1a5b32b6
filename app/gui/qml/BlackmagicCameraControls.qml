// The network camera's section of the frame tab: how to prepare the iPhone, the camera choice when
// several are found, the status line, disconnect or retry, and the camera's resolution and frame
// rate. It keeps only the camera picker's choice; everything else comes from the network source.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property NetworkCameraControls controls
    required property AppModel model

    objectName: "networkCameraControls"
    spacing: 8

    Label {
        objectName: "networkInstructions"
        Layout.fillWidth: true
        text: qsTr("На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone к Wi-Fi той же локальной сети, что и этот компьютер, и оставьте приложение открытым.")
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: section.controls.showsCameraPicker
        spacing: 2

        Label {
            text: qsTr("Камера Blackmagic")
        }
        NetworkCameraPicker {
            objectName: "networkCameraPicker"
            Layout.fillWidth: true
            controls: section.controls
        }
    }

    Label {
        objectName: "networkStatusLine"
        Layout.fillWidth: true
        text: section.controls.statusLine
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }

    Button {
        objectName: "networkConnectionButton"
        visible: section.controls.hasActiveCamera || section.controls.canRetry
        enabled: !section.controls.disconnecting
        text: section.controls.hasActiveCamera ? qsTr("Отключить камеру") : qsTr("Повторить подключение")
        onClicked: section.controls.hasActiveCamera ? section.controls.disconnectCamera() : section.controls.retryConnection()
    }

    GridLayout {
        objectName: "networkVideoModes"
        Layout.fillWidth: true
        visible: section.controls.showsVideoModes
        enabled: section.controls.videoModesEnabled
        columns: 2
        columnSpacing: 8
        rowSpacing: 4

        Label {
            text: qsTr("Разрешение")
        }
        ComboBox {
            objectName: "networkResolutionPicker"
            Layout.fillWidth: true
            model: section.controls.resolutionLabels
            currentIndex: section.controls.resolutionLabels.indexOf(section.controls.currentResolution)
            onActivated: index => section.controls.chooseResolution(section.controls.resolutionLabels[index])
        }
        Label {
            text: qsTr("Частота")
        }
        ComboBox {
            objectName: "networkFrameRatePicker"
            Layout.fillWidth: true
            model: section.controls.frameRateLabels
            currentIndex: section.controls.frameRateNames.indexOf(section.controls.currentModeName)
            onActivated: index => section.controls.chooseMode(section.controls.frameRateNames[index])
        }
    }

    Label {
        objectName: "networkModesPlaceholder"
        Layout.fillWidth: true
        visible: !section.controls.showsVideoModes
        text: qsTr("Разрешение и частота появятся после подключения камеры.")
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
    }

    Label {
        objectName: "networkModeNotice"
        Layout.fillWidth: true
        visible: section.controls.videoModeNotice.length > 0
        text: section.controls.videoModeNotice
        font.pixelSize: 11
        color: "orange"
        wrapMode: Text.Wrap
    }

    // The Log source's development; the Rec.709 source needs none.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        visible: inputLog.visible
        color: section.palette.mid
    }
    InputLogControls {
        id: inputLog
        Layout.fillWidth: true
        visible: section.model.selectedCameraID === "blackmagic-camera-srt"
        model: section.model
    }
}
