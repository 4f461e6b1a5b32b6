// The video monitor's file side: a video file from disk played untouched, with its name and its
// format caption. Files come from the open panel or are dropped anywhere on the side; removing the
// side closes the file.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Item {
    id: side

    required property VideoFileMonitor monitor
    property var panels: FilePanels

    function selectFile() {
        const file = side.panels.openFile(qsTr("Открыть видео"), [qsTr("Видео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)")]);
        if (file)
            side.monitor.open(file);
    }

    objectName: "videoFileSide"
    implicitWidth: 420
    implicitHeight: 280

    Component.onDestruction: side.monitor.close()

    Shortcut {
        sequence: StandardKey.Open
        onActivated: side.selectFile()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 12

            Button {
                objectName: "openVideoButton"
                text: qsTr("Открыть видео…")
                onClicked: side.selectFile()
            }
            BusyIndicator {
                objectName: "openingSpinner"
                visible: side.monitor.isLoading
                running: visible
                implicitWidth: 20
                implicitHeight: 20
                Accessible.name: qsTr("Открываю видео…")
            }
            // Takes the room the row leaves, and shortens the name in its middle only when it must.
            Label {
                objectName: "videoFileName"
                visible: side.monitor.fileName.length > 0
                Layout.fillWidth: true
                text: side.monitor.fileName
                elide: Text.ElideMiddle
                maximumLineCount: 1
                ToolTip.text: side.monitor.fileName
                ToolTip.visible: nameHover.hovered
                HoverHandler {
                    id: nameHover
                }
            }
            Item {
                visible: !side.monitor.fileName
                Layout.fillWidth: true
            }
            Label {
                objectName: "videoFileFormat"
                visible: text.length > 0
                text: side.monitor.formatCaption
                font.pixelSize: 11
                color: side.palette.placeholderText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: side.palette.mid
        }

        Rectangle {
            objectName: "videoFilePicture"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "black"

            Label {
                objectName: "videoFileError"
                visible: side.monitor.errorMessage.length > 0
                anchors.fill: parent
                anchors.margins: 24
                text: side.monitor.errorMessage
                color: "white"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            VideoPlaybackView {
                objectName: "videoPlayback"
                visible: !side.monitor.errorMessage && side.monitor.player.hasItem
                anchors.fill: parent
                player: side.monitor.player
            }
            Label {
                objectName: "videoFileDropHint"
                visible: !side.monitor.errorMessage && !side.monitor.player.hasItem && !side.monitor.isLoading
                anchors.centerIn: parent
                text: qsTr("Перетащите сюда видеофайл")
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
    }

    // Any file is taken, whatever its type; only the first of several, and nothing but files.
    DropArea {
        anchors.fill: parent
        onEntered: drag => drag.accepted = drag.hasUrls
        onDropped: drop => {
            if (drop.hasUrls && side.monitor.openUrl(drop.urls[0]))
                drop.acceptProposedAction();
            else
                drop.accepted = false;
        }
    }
}
