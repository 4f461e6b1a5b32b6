// The row of tool buttons: the tools the current zone offers, in catalogue order, scrolling
// sideways when they do not fit: by dragging, by either wheel, by the arrow, Home and End keys while
// a tool button has the focus (Tab goes from button to button), and by the arrows that show at an
// edge while more tools lie beyond it. Each button opens its tool and shows the tool's summary.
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

    readonly property real maxContentX: Math.max(0, contentWidth - width)
    readonly property bool moreBefore: contentX > 0.5
    readonly property bool moreAfter: contentX < maxContentX - 0.5
    // One press of an arrow key or an edge arrow moves by most of the visible width.
    readonly property real page: Math.max(60, width * 0.8)

    function scrollTo(x) {
        contentX = Math.max(0, Math.min(maxContentX, x));
    }
    function scrollBy(dx) {
        scrollTo(contentX + dx);
    }
    // Brings a button that takes the keyboard focus fully into view.
    function reveal(item) {
        const left = item.mapToItem(root.contentItem, 0, 0).x;
        scrollTo(ViewMath.revealedOffset(contentX, width, left, item.width, contentWidth, 20));
    }

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Left:
        case Qt.Key_PageUp:
            root.scrollBy(-root.page);
            break;
        case Qt.Key_Right:
        case Qt.Key_PageDown:
            root.scrollBy(root.page);
            break;
        case Qt.Key_Home:
            root.scrollTo(0);
            break;
        case Qt.Key_End:
            root.scrollTo(root.maxContentX);
            break;
        default:
            return;
        }
        event.accepted = true;
    }

    // A mouse wheel turns vertically: either direction of either wheel moves the row, and a wheel
    // at the end of the row is passed on to whatever lies under the carousel.
    WheelHandler {
        objectName: "carouselWheel"
        target: null
        onWheel: event => {
            const delta = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y) ? event.angleDelta.x : event.angleDelta.y;
            const pixels = event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0 ? (Math.abs(event.pixelDelta.x) > Math.abs(event.pixelDelta.y) ? event.pixelDelta.x : event.pixelDelta.y) : delta / 120 * 60;
            const before = root.contentX;
            root.scrollBy(-pixels);
            event.accepted = root.contentX !== before;
        }
    }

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
        onActiveFocusChanged: if (activeFocus)
            root.reveal(button)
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

    // An arrow at each edge while more tools lie beyond it; pressing it moves the row that way.
    component EdgeArrow: AbstractButton {
        id: arrow

        required property bool leading

        parent: root
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: leading ? 0 : root.width - width
        width: 28
        focusPolicy: Qt.NoFocus
        onClicked: root.scrollBy(leading ? -root.page : root.page)

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        background: Rectangle {
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: arrow.leading ? arrow.palette.window : Qt.rgba(arrow.palette.window.r, arrow.palette.window.g, arrow.palette.window.b, 0)
                }
                GradientStop {
                    position: 1
                    color: arrow.leading ? Qt.rgba(arrow.palette.window.r, arrow.palette.window.g, arrow.palette.window.b, 0) : arrow.palette.window
                }
            }
        }
        contentItem: Text {
            text: arrow.leading ? "\u2039" : "\u203A"
            horizontalAlignment: arrow.leading ? Text.AlignLeft : Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            leftPadding: 4
            rightPadding: 4
            font.pixelSize: 26
            color: arrow.hovered ? arrow.palette.highlight : arrow.palette.windowText
        }
    }

    EdgeArrow {
        objectName: "moreBefore"
        leading: true
        visible: root.moreBefore
    }
    EdgeArrow {
        objectName: "moreAfter"
        leading: false
        visible: root.moreAfter
    }
}
