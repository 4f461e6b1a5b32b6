// The bar above the preview that, after a style was applied from the list, offers to adapt it to
// the user's camera and light. Shown only while the model asks.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Rectangle {
    id: banner

    required property AppModel model
    required property ViewPreferences preferences

    objectName: "adaptStyleBanner"
    visible: banner.model.asksToAdaptStyle
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.18)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10

        SymbolGlyph {
            name: "wand.and.stars"
            color: banner.palette.highlight
            font.pixelSize: 18
        }
        Label {
            objectName: "adaptStyleText"
            Layout.fillWidth: true
            text: qsTr("Адаптировать настройки под вашу камеру и свет?")
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Button {
            objectName: "adaptStyleNoButton"
            text: qsTr("Нет")
            onClicked: banner.model.asksToAdaptStyle = false
        }
        Button {
            objectName: "adaptStyleButton"
            text: qsTr("Адаптировать")
            highlighted: true
            // Starting the correction drops the question, so the banner goes.
            onClicked: {
                banner.preferences.sidebarTab = "frame";
                banner.model.runAuto();
            }
        }
    }
}
