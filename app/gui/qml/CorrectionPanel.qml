// The band under the preview where the look is edited one tool at a time: the zone switch, the
// tool row, the open tool's editor and the action bar. It keeps no state of its own: everything
// it shows is read from the model and every change goes through the model's operations.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Item {
    id: root

    required property AppModel model
    readonly property string activeTool: root.model.activeTool

    // The height the main window gives the panel: the room the toning and HSL editors need, for
    // every tool, so the tool row and the button just pressed never move when an editor opens.
    implicitHeight: 350
    implicitWidth: 720

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ZoneSwitch {
            objectName: "zoneSwitch"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.preferredWidth: 330
            model: root.model
        }

        ToolCarousel {
            objectName: "toolCarousel"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            model: root.model
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: root.palette.mid
        }

        Item {
            id: editorArea
            objectName: "editorArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                objectName: "editorLoader"
                anchors.centerIn: parent
                width: parent.width
                sourceComponent: root.activeTool === "" ? hint : root.activeTool === "toning" ? toning : root.activeTool === "hsl" ? hsl : sliders
            }
        }

        ActionBar {
            objectName: "actionBar"
            Layout.fillWidth: true
            model: root.model
        }
    }

    Component {
        id: hint
        Label {
            objectName: "hint"
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Нажмите на инструмент выше, чтобы настроить его")
            opacity: 0.6
        }
    }

    Component {
        id: toning
        ToningPanel {
            objectName: "toningEditor"
            source: root.model
        }
    }

    Component {
        id: hsl
        HSLPanel {
            objectName: "hslEditor"
            source: root.model
        }
    }

    Component {
        id: sliders
        SliderEditor {
            objectName: "sliderEditor"
            model: root.model
            toolId: root.activeTool
            zoneId: root.model.zone
        }
    }
}
