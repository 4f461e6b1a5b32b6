// The editor of the HSL tool: a row of the eight channel swatches and the shown channel's hue,
// saturation and lightness sliders. The shown channel lives in the value source.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: root

    required property SettingValueSource source

    spacing: 14

    RowLayout {
        objectName: "channelRow"
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        spacing: 22

        Repeater {
            model: ToolCatalogue.hslChannels

            delegate: Column {
                id: swatch
                required property var modelData
                readonly property bool shown: root.source.selectedChannel === modelData.key
                readonly property bool modified: (root.source.revision, root.source.isChannelModified(modelData.key))

                objectName: "swatch_" + modelData.key
                spacing: 4

                Item {
                    width: 28
                    height: 28

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: swatch.modelData.color
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: width / 2
                        visible: swatch.shown
                        color: swatch.modelData.color
                    }
                    MouseArea {
                        id: swatchArea
                        objectName: "swatchButton"
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.source.selectedChannel = swatch.modelData.key
                        // Also the keyboard's way to a channel: Return, Enter or Space shows it.
                        activeFocusOnTab: true
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: swatch.modelData.title
                        Accessible.checked: swatch.shown
                        Keys.onPressed: event => {
                            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space)
                                return;
                            event.accepted = true;
                            root.source.selectedChannel = swatch.modelData.key;
                        }
                    }
                    ToolTip.visible: swatchArea.containsMouse
                    ToolTip.delay: 600
                    ToolTip.text: swatch.modelData.title
                }

                Rectangle {
                    objectName: "dot"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 4
                    height: 4
                    radius: 2
                    color: swatch.modified ? swatch.modelData.color : "transparent"
                }
            }
        }
    }

    Repeater {
        model: ToolCatalogue.hslSliders(root.source.selectedChannel)

        delegate: GradientSlider {
            required property var modelData

            objectName: "slider_" + modelData.key
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            title: modelData.title
            value: (root.source.revision, root.source.value(modelData.key))
            lower: modelData.lower
            upper: modelData.upper
            colors: modelData.colors
            defaultValue: 0
            onEdited: newValue => root.source.setValue(newValue, modelData.key)
        }
    }
}
