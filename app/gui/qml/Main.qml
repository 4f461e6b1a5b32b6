// The main window: on the left the preview area and under it the correction panel, on the right
// the sidebar column. There is no engine yet: the preview is the black fill it shows without one,
// and the sidebar column stays empty. The correction panel's tool row is not built yet either, so
// the two editors that exist are opened from a row of their two tools.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ApplicationWindow {
    id: window

    required property SettingValueSource values
    // The open tool of the correction panel, by its raw value.
    property string activeTool: "toning"

    visible: true
    title: qsTr("Tavrilo")
    minimumWidth: 1000
    minimumHeight: 700
    width: 1200
    height: 800

    // A dark window, so the picture and the white rings of the selected swatches stand out.
    palette.window: "#262628"
    palette.windowText: "#e8e8e8"
    palette.base: "#1c1c1e"
    palette.alternateBase: "#2c2c2e"
    palette.text: "#e8e8e8"
    palette.button: "#3a3a3c"
    palette.buttonText: "#e8e8e8"
    palette.mid: "#48484a"
    palette.dark: "#1c1c1e"
    palette.light: "#58585a"
    palette.highlight: "#2f7de1"
    palette.highlightedText: "#ffffff"
    palette.toolTipBase: "#3a3a3c"
    palette.toolTipText: "#e8e8e8"
    palette.placeholderText: "#8e8e93"
    palette.disabled.buttonText: "#6e6e73"
    palette.disabled.windowText: "#6e6e73"
    palette.disabled.text: "#6e6e73"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "leftColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 720
            spacing: 0

            Rectangle {
                objectName: "preview"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 180
                color: "black"
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: window.palette.mid
            }

            Item {
                objectName: "correctionPanel"
                Layout.fillWidth: true
                Layout.preferredHeight: window.activeTool === "toning" || window.activeTool === "hsl" ? 350 : 290

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 10
                        Layout.bottomMargin: 10
                        spacing: 14

                        Repeater {
                            model: ["toning", "hsl"]

                            delegate: Button {
                                required property string modelData
                                text: ToolCatalogue.toolTitle(modelData)
                                checkable: true
                                checked: window.activeTool === modelData
                                onClicked: window.activeTool = modelData
                            }
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        color: window.palette.mid
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        ToningPanel {
                            objectName: "toningEditor"
                            anchors.centerIn: parent
                            width: parent.width
                            visible: window.activeTool === "toning"
                            source: window.values
                        }
                        HSLPanel {
                            objectName: "hslEditor"
                            anchors.centerIn: parent
                            width: parent.width
                            visible: window.activeTool === "hsl"
                            source: window.values
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: window.palette.mid
        }

        Item {
            objectName: "sidebar"
            Layout.fillHeight: true
            Layout.preferredWidth: 270
            Layout.minimumWidth: 270
            Layout.maximumWidth: 270
        }
    }
}
