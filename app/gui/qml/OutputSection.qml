// Output of the finished picture to other programs: the switch, whether a program receives frames,
// the outputs' own notices, the OBS set-up script and the written instructions. The section keeps
// only whether the instructions are open; the frame tab makes it anew with them closed.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model
    property bool showHelp: false

    objectName: "outputSection"
    spacing: 4

    Switch {
        id: outputSwitch
        objectName: "outputSwitch"
        Layout.fillWidth: true
        text: qsTr("Отдавать как камеру «Tavrilo» (PipeWire, V4L2)")
        // The sidebar is narrow: the label wraps rather than losing its end.
        contentItem: Text {
            leftPadding: outputSwitch.indicator.width + outputSwitch.spacing
            text: outputSwitch.text
            font: outputSwitch.font
            color: outputSwitch.palette.windowText
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
        checked: section.model.syphonEnabled
        onToggled: {
            section.model.syphonEnabled = checked;
            checked = Qt.binding(() => section.model.syphonEnabled);
        }
    }

    ColumnLayout {
        objectName: "outputDetails"
        Layout.fillWidth: true
        visible: section.model.syphonEnabled
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            // The live read-out: only these two redraw when the status poll changes the connection.
            Rectangle {
                objectName: "clientDot"
                implicitWidth: 7
                implicitHeight: 7
                radius: 3.5
                color: section.model.live.syphonConnected ? "#34c759" : "#8e8e93"
            }

            Label {
                objectName: "clientText"
                text: section.model.live.syphonConnected ? qsTr("Программа получает кадры") : qsTr("Ждёт, когда программа выберет камеру «Tavrilo»")
                font.pixelSize: 11
                color: section.palette.placeholderText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            Button {
                objectName: "helpButton"
                flat: true
                padding: 0
                font.pixelSize: 11
                palette.buttonText: section.palette.highlight
                text: section.showHelp ? qsTr("Скрыть") : qsTr("Как подключить")
                onClicked: section.showHelp = !section.showHelp
            }
        }

        Label {
            objectName: "colorNote"
            Layout.fillWidth: true
            text: qsTr("Цвет для OBS настраивается автоматически.")
            font.pixelSize: 11
            color: section.palette.placeholderText
            wrapMode: Text.Wrap
        }

        // The outputs' notices come with the first status poll after the start.
        ReservedNote {
            objectName: "outputNotice"
            lines: 4
            text: section.model.live.outputNotice
            color: section.palette.placeholderText
        }

        Button {
            id: obsSetupButton
            objectName: "obsSetupButton"
            visible: section.model.obsSetupScript.toString().length > 0
            flat: true
            padding: 0
            palette.buttonText: section.palette.highlight
            text: qsTr("Настроить OBS…")
            enabled: section.model.obsSetupState !== "running"
            onClicked: section.model.runObsSetup()
        }

        // What the set-up script said when it last ran.
        ReservedNote {
            objectName: "obsSetupOutcome"
            visible: obsSetupButton.visible
            text: section.model.obsSetupMessage
            color: section.model.obsSetupState === "failed" ? "#ff453a" : section.palette.placeholderText
        }

        Label {
            objectName: "instructions"
            Layout.fillWidth: true
            visible: section.showHelp
            text: qsTr("1. В OBS: Источники → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Где её нет — «Устройство захвата видео (V4L2)», устройство «Tavrilo».\n2. В Zoom, Meet, Discord и браузере выберите камеру «Tavrilo»: браузеры и портал камер видят её через PipeWire, остальные программы — через v4l2loopback.\n3. Устройство v4l2loopback: sudo apt install v4l2loopback-dkms, затем sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.")
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: section.palette.placeholderText
            wrapMode: Text.Wrap
        }
    }
}
