// Automatic framing on the frame tab: frame once, follow the face, or go back to the untouched
// picture. Only the reset button and the status line follow the status poll.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model

    objectName: "compositionSection"
    spacing: 4

    Label {
        text: qsTr("Композиция")
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        // Gives up the end of its text, not its place, when "Сбросить" comes beside it.
        ElidingButton {
            objectName: "composeOnceButton"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: qsTr("Выровнять и кадрировать")
            font.pixelSize: 11
            onClicked: section.model.composeOnce()
        }

        Button {
            objectName: "resetCompositionButton"
            visible: section.model.live.compositionChanged
            text: qsTr("Сбросить")
            font.pixelSize: 11
            onClicked: section.model.resetComposition()
        }
    }

    Switch {
        id: autoSwitch
        objectName: "compositionAutoSwitch"
        Layout.fillWidth: true
        text: qsTr("Авто: следить за лицом")
        checked: section.model.compositionAuto
        onToggled: {
            section.model.compositionAuto = checked;
            checked = Qt.binding(() => section.model.compositionAuto);
        }
    }

    Label {
        Layout.fillWidth: true
        text: qsTr("Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.")
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
    }

    Label {
        objectName: "compositionStatus"
        Layout.fillWidth: true
        visible: text.length > 0
        text: section.model.live.compositionStatus
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
    }
}
