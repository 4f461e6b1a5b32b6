// The segmented choice of the edit zone. The skin and rest zones carry a bullet while any of their
// settings differs from its neutral value; the whole frame never does.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Item {
    id: root

    required property AppModel model

    implicitWidth: 330
    implicitHeight: row.implicitHeight

    Accessible.name: qsTr("Зона")
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Кожа и всё, кроме кожи, — своя экспозиция, баланс белого и насыщенность. Вес зон в сумме 1: пиксель не получает обе правки сразу.")

    HoverHandler {
        id: hover
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: ToolCatalogue.zones

            delegate: Button {
                required property var modelData
                readonly property bool current: root.model.zone === modelData.id
                readonly property bool marked: modelData.id !== "frame" && (root.model.revision, root.model.isZoneModified(modelData.id))

                objectName: "zone_" + modelData.id
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 22
                topInset: 0
                bottomInset: 0
                text: modelData.title + (marked ? " \u2022" : "")
                highlighted: current
                flat: !current
                onClicked: root.model.zone = modelData.id
            }
        }
    }
}
