// The row of tool buttons: the tools the current zone offers, in catalogue order, scrolling
// sideways when they do not fit. Each button opens its tool and shows the tool's summary.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Flickable {
    id: root

    required property AppModel model
    readonly property var tools: ToolCatalogue.toolsIn(root.model.zone)

    implicitHeight: row.implicitHeight
    contentWidth: Math.max(width, row.implicitWidth + 40)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // One tool: a round badge with the tool's symbol, its title and its summary line.
    component ToolButton: AbstractButton {
        id: button

        required property var tool
        required property AppModel appModel
        readonly property bool hovering: hovered
        readonly property bool selected: appModel.activeTool !== "" && appModel.activeTool === tool.id
        // Read anew whenever a value or the zone changes.
        readonly property string summary: (appModel.revision, appModel.zone, appModel.summary(tool.id))
        readonly property bool modified: summary !== ""
        readonly property string helpText: modified ? tool.title + ": " + summary : qsTr("%1: не изменено").arg(tool.title)
        readonly property color accent: palette.highlight

        function withAlpha(c, a) {
            return Qt.rgba(c.r, c.g, c.b, a);
        }

        objectName: "tool_" + tool.id
        hoverEnabled: true
        topPadding: 4
        bottomPadding: 4
        leftPadding: 6
        rightPadding: 6
        onClicked: appModel.select(tool.id)

        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: helpText

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        background: Rectangle {
            radius: 10
            color: button.selected ? button.withAlpha(button.accent, 0.08) : "transparent"
        }

        contentItem: Column {
            spacing: 4

            Item {
                objectName: "badge"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44
                height: 44

                Rectangle {
                    objectName: "badgeFill"
                    anchors.fill: parent
                    radius: width / 2
                    color: button.selected ? button.withAlpha(button.accent, 0.3) : Qt.rgba(0.5, 0.5, 0.5, button.hovering ? 0.28 : 0.15)
                }
                Rectangle {
                    objectName: "ring"
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: button.modified ? button.accent : "transparent"
                }
                SymbolGlyph {
                    anchors.centerIn: parent
                    visible: button.tool.symbol !== ""
                    name: button.tool.symbol
                    font.pixelSize: 18
                    color: button.modified ? button.accent : button.palette.windowText
                }
                Text {
                    anchors.centerIn: parent
                    visible: button.tool.symbol === ""
                    text: "HSL"
                    font.pixelSize: 13
                    font.bold: true
                    color: button.modified ? button.accent : button.palette.windowText
                }
            }

            Text {
                objectName: "title"
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.tool.title
                font.pixelSize: 10
                color: button.palette.windowText
                opacity: button.selected ? 1 : 0.6
            }

            // A space when there is no summary, so every button keeps the same height.
            Text {
                objectName: "summary"
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.summary !== "" ? button.summary : " "
                font.pixelSize: 10
                color: button.accent
            }
        }
    }

    Row {
        id: row
        objectName: "toolRow"
        x: Math.max(20, (root.width - implicitWidth) / 2)
        height: root.height
        spacing: 14

        Repeater {
            model: root.tools

            delegate: ToolButton {
                required property var modelData
                anchors.verticalCenter: parent.verticalCenter
                tool: modelData
                appModel: root.model
            }
        }
    }
}
