// The file player's picture with its controls floating over it: a frame back, play and pause, a frame
// forward, the position with seeking, and full screen for the window that holds it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Tavrilo

Item {
    id: view

    required property VideoPlayer player

    // White on the dark bar, hover and press as a faint light, so the glyph stays readable.
    component ControlButton: ToolButton {
        id: button
        palette.buttonText: "white"
        background: Rectangle {
            implicitWidth: 28
            implicitHeight: 28
            radius: 4
            color: button.down ? Qt.rgba(1, 1, 1, 0.25) : button.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        }
    }

    function timeText(seconds) {
        const whole = Math.max(0, Math.floor(seconds));
        const s = whole % 60;
        return Math.floor(whole / 60) + ":" + (s < 10 ? "0" : "") + s;
    }

    VideoFrameView {
        objectName: "videoFrame"
        anchors.fill: parent
        player: view.player
    }

    Rectangle {
        objectName: "playbackControls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        implicitHeight: controlsRow.implicitHeight + 8
        radius: 8
        color: Qt.rgba(0.12, 0.12, 0.12, 0.78)

        RowLayout {
            id: controlsRow
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 4

            ControlButton {
                objectName: "stepBackwardButton"
                text: "|\u25C0"
                Accessible.name: qsTr("Кадр назад")
                onClicked: view.player.stepBackward()
            }
            ControlButton {
                objectName: "playPauseButton"
                text: view.player.playing ? "\u275A\u275A" : "\u25B6"
                Accessible.name: view.player.playing ? qsTr("Пауза") : qsTr("Воспроизвести")
                onClicked: view.player.playing ? view.player.pause() : view.player.play()
            }
            ControlButton {
                objectName: "stepForwardButton"
                text: "\u25B6|"
                Accessible.name: qsTr("Кадр вперёд")
                onClicked: view.player.stepForward()
            }
            Label {
                text: view.timeText(view.player.position)
                color: "white"
                font.pixelSize: 11
            }
            Slider {
                id: positionSlider
                objectName: "positionSlider"
                Layout.fillWidth: true
                from: 0
                to: Math.max(view.player.duration, 0.001)
                enabled: view.player.duration > 0
                Accessible.name: qsTr("Позиция")
                // Follows the player except while the user holds it.
                Binding on value  {
                    when: !positionSlider.pressed
                    value: view.player.position
                }
                onMoved: view.player.seek(positionSlider.value)
            }
            Label {
                text: view.timeText(view.player.duration)
                color: "white"
                font.pixelSize: 11
            }
            ControlButton {
                objectName: "fullScreenButton"
                readonly property bool fullScreen: view.Window.window && view.Window.window.visibility === Window.FullScreen
                text: fullScreen ? "\u2199" : "\u2197"
                Accessible.name: fullScreen ? qsTr("Выйти из полноэкранного режима") : qsTr("Во весь экран")
                onClicked: view.Window.window.visibility = fullScreen ? Window.Windowed : Window.FullScreen
            }
        }
    }
}
