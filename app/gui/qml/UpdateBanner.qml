// The bar above the preview that offers a newer release: its version and notes, "Скачать" to open
// its page and "Позже" to put it off for this run. Shown only while the checker has an offer.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Rectangle {
    id: banner

    required property UpdateChecker updates

    objectName: "updateBanner"
    visible: banner.updates.hasAvailable
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    color: Qt.rgba(0.2, 0.78, 0.35, 0.15)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10

        SymbolGlyph {
            name: "arrow.down.circle.fill"
            color: "#34c759"
            font.pixelSize: 18
        }
        Label {
            objectName: "updateTitle"
            text: qsTr("Вышла новая версия %1").arg(banner.updates.availableVersion)
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "updateNotes"
            Layout.fillWidth: true
            text: banner.updates.availableNotes
            textFormat: Text.PlainText
            opacity: 0.7
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Button {
            objectName: "downloadButton"
            text: qsTr("Скачать")
            highlighted: true
            onClicked: banner.updates.download()
        }
        Button {
            objectName: "laterButton"
            text: qsTr("Позже")
            onClicked: banner.updates.dismiss()
        }
    }
}
