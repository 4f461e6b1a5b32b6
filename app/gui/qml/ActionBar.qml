// Cancel, reset, save as style and apply for the open tool; all disabled while no tool is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Item {
    id: root

    required property AppModel model

    implicitHeight: row.implicitHeight + 20
    enabled: root.model.activeTool !== ""

    component ActionButton: AbstractButton {
        id: button

        property string symbol
        property string help

        implicitWidth: 36
        implicitHeight: 28
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: help

        contentItem: SymbolGlyph {
            name: button.symbol
            font.pixelSize: 18
            font.weight: Font.Medium
            color: button.palette.windowText
            opacity: button.enabled ? 1 : 0.35
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 0

        ActionButton {
            objectName: "cancelButton"
            symbol: "xmark"
            help: qsTr("Отменить изменения инструмента")
            onClicked: root.model.cancelTool()
        }
        Item {
            Layout.fillWidth: true
        }
        ActionButton {
            objectName: "resetButton"
            symbol: "arrow.counterclockwise"
            help: qsTr("Сбросить")
            onClicked: root.model.resetTool()
        }
        Item {
            Layout.fillWidth: true
        }
        ActionButton {
            objectName: "saveStyleButton"
            symbol: "checkmark.circle.badge.plus"
            help: qsTr("Сохранить как стиль")
            onClicked: root.model.isSavingStyle = true
        }
        Item {
            Layout.fillWidth: true
        }
        ActionButton {
            objectName: "applyButton"
            symbol: "checkmark"
            help: qsTr("Применить")
            // Closing the tool keeps its values.
            onClicked: root.model.activeTool = ""
        }
    }
}
