// A look from a reference picture, the last block of the styles tab: choosing the picture, the
// picture itself, the strength of the transferred settings, what the analysis found, and undo. The
// section keeps no state; the model runs the transfer.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model
    // The open panel; tests put their own in place.
    property var panels: FilePanels
    readonly property color secondary: section.palette.placeholderText

    function choosePicture() {
        const file = section.panels.openFile(qsTr("Выберите картинку, стиль которой нужно перенести"), [qsTr("Картинки (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)")]);
        if (file)
            section.model.transferStyle(file);
    }

    objectName: "referenceSection"
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        // Gives up the end of its text, not its place, when "Отменить" comes beside it.
        ElidingButton {
            objectName: "choosePictureButton"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            // Automatic correction's analysis collects frames too; its skin stage does not.
            enabled: !section.model.isTransferRunning && !(section.model.isAutoRunning && !section.model.isSkinStageRunning)
            symbol: "photo.on.rectangle.angled"
            text: qsTr("Стиль с картинки…")
            onClicked: section.choosePicture()
        }

        Button {
            objectName: "undoTransferButton"
            visible: section.model.canUndoTransfer
            text: qsTr("Отменить")
            onClicked: section.model.undoTransfer()
        }

        Item {
            Layout.fillWidth: true
        }
    }

    // Fitted to the column's width, at most 90 high, its aspect kept.
    PictureView {
        id: picture

        readonly property real aspect: implicitHeight > 0 ? implicitWidth / implicitHeight : 1
        readonly property real shownHeight: Math.min(90, section.width / aspect)

        objectName: "referencePicture"
        visible: section.model.hasReferenceImage
        image: section.model.referenceImage
        radius: 6
        Layout.preferredWidth: shownHeight * aspect
        Layout.preferredHeight: shownHeight
    }

    GradientSlider {
        objectName: "transferStrengthSlider"
        Layout.fillWidth: true
        visible: section.model.canUndoTransfer
        title: qsTr("Сила")
        value: section.model.transferStrength
        lower: 0
        upper: 100
        colors: [Qt.rgba(0.4, 0.4, 0.4, 1), section.palette.highlight]
        defaultValue: 75
        onEdited: newValue => section.model.transferStrength = newValue
    }

    Label {
        objectName: "transferSummary"
        Layout.fillWidth: true
        visible: section.model.transferSummary.length > 0
        text: section.model.transferSummary
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: section.secondary
        wrapMode: Text.Wrap
    }
}
