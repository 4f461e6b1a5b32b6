// The video monitor: the network camera's stream as the camera sends it, or a video file, without
// the grading of the main window. It opens on the network side, which starts discovery; leaving
// that side closes the network source unless the frame engine takes its pictures.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Tavrilo

ApplicationWindow {
    id: monitorWindow

    required property NetworkCameraControls controls

    objectName: "videoMonitorWindow"
    title: qsTr("Видеомонитор")
    width: 840
    height: 520
    minimumWidth: 520
    minimumHeight: 340
    color: palette.window

    // True while the network side is chosen; each opening starts there.
    property bool showLive: true

    // Before it opens: centred over `over` and on its screen.
    function placeOver(over) {
        ViewMath.placeOver(monitorWindow, over);
    }

    onVisibleChanged: {
        if (visible && !showLive)
            showLive = true;
        else if (visible)
            controls.browse();
        else if (showLive)
            controls.closeUnlessUsed();
    }
    onShowLiveChanged: {
        if (visible)
            showLive ? controls.browse() : controls.closeUnlessUsed();
    }

    VideoFileMonitor {
        id: fileMonitor
        objectName: "videoFileMonitor"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "videoSourcePicker"
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 8
            spacing: 0
            Accessible.name: qsTr("Источник видео")

            ButtonGroup {
                id: sourceGroup
            }
            Button {
                objectName: "liveSourceButton"
                text: qsTr("Blackmagic Camera · SRT")
                checkable: true
                checked: monitorWindow.showLive
                ButtonGroup.group: sourceGroup
                onClicked: monitorWindow.showLive = true
            }
            Button {
                objectName: "fileSourceButton"
                text: qsTr("Видеофайл")
                checkable: true
                checked: !monitorWindow.showLive
                ButtonGroup.group: sourceGroup
                onClicked: monitorWindow.showLive = false
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: palette.mid
        }

        Loader {
            objectName: "videoFileSideLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: !monitorWindow.showLive && monitorWindow.visible
            visible: active
            sourceComponent: VideoFileSide {
                monitor: fileMonitor
            }
        }

        ColumnLayout {
            objectName: "liveSide"
            visible: monitorWindow.showLive
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12

                Label {
                    objectName: "monitorCameraLabel"
                    visible: !pickerColumn.visible
                    text: (monitorWindow.controls.activeCameraName.length > 0 ? monitorWindow.controls.activeCameraName : qsTr("Blackmagic Camera"))
                }
                RowLayout {
                    id: pickerColumn
                    visible: monitorWindow.controls.activeCameraName.length === 0 && monitorWindow.controls.showsCameraPicker
                    Label {
                        text: qsTr("Камера Blackmagic")
                    }
                    NetworkCameraPicker {
                        objectName: "monitorCameraPicker"
                        controls: monitorWindow.controls
                        implicitContentWidthPolicy: ComboBox.WidestText
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "monitorConnectionButton"
                    highlighted: true
                    visible: monitorWindow.controls.hasActiveCamera || monitorWindow.controls.canRetry
                    enabled: !monitorWindow.controls.disconnecting
                    text: monitorWindow.controls.hasActiveCamera ? qsTr("Отключить камеру") : qsTr("Повторить подключение")
                    onClicked: monitorWindow.controls.hasActiveCamera ? monitorWindow.controls.disconnectCamera() : monitorWindow.controls.retryConnection()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: palette.mid
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                SRTDisplayView {
                    objectName: "monitorPicture"
                    anchors.fill: parent
                    controls: monitorWindow.controls
                }
                Label {
                    objectName: "monitorOverlay"
                    anchors.fill: parent
                    anchors.margins: 24
                    visible: !monitorWindow.controls.showing
                    text: monitorWindow.controls.notice
                    color: Qt.rgba(1, 1, 1, 0.85)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: palette.mid
                visible: bottomBar.visible
            }

            RowLayout {
                id: bottomBar
                objectName: "monitorBottomBar"
                Layout.fillWidth: true
                Layout.margins: 9
                visible: monitorWindow.controls.showing || monitorWindow.controls.formatCaption.length > 0

                Label {
                    text: monitorWindow.controls.showing ? qsTr("Прямой эфир SRT") : ""
                    font.pixelSize: 11
                    color: palette.placeholderText
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "monitorFormat"
                    text: monitorWindow.controls.formatCaption
                    font.pixelSize: 11
                    color: palette.placeholderText
                }
                Label {
                    objectName: "monitorDecoderDepth"
                    visible: text.length > 0
                    text: monitorWindow.controls.decoderDepthText
                    font.pixelSize: 11
                    color: palette.placeholderText
                }
            }
        }
    }

    // Escape closes the window, as any secondary window; Return presses the focused button.
    WindowKeys {
        window: monitorWindow
        closesOnEscape: true
    }

    FocusFrame {
        window: monitorWindow
    }
}
